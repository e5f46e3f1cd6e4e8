// PLACEHOLDER: replaced when the colour dialog lands.
#include "frame/app.h"

namespace tarvello {
// Position and index are one numbering here and the display's colour count is ignored: position 12
// gives 12.
int position_to_index(int position, int) { return position; }
int index_to_position(int index, int) { return index; }
// The empty bodies accept the calls and leave app unchanged.
void open_colour_dialog(App&) {}
void apply_scheme(App&, int) {}
void load_scheme_table(App&) {}
void draw_colour_dialog(App&) {}
void draw_element_boxes(App&) {}
void draw_element_box(App&, const std::string&, int, int, int, int, int) {}
void draw_element_frame(App&, int, int) {}
void colour_dialog_click(App&, bool, int, int) {}
void show_colour_help(App&) {}
void hide_colour_help(App&) {}
}  // namespace tarvello
