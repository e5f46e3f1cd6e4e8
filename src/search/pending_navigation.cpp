// PLACEHOLDER: replaced when paging and Goto land.
#include "frame/app.h"

namespace tarvello {
std::int32_t read_number(std::string_view) { return 0; }
void goto_line_command(App&) {}
void show_number_dialog(App&) {}
void accept_number_dialog(App&) {}
void cancel_number_dialog(App&) {}
void page_down(App&) {}
void page_up(App&) {}
void first_page(App&) {}
void last_page(App&) {}
void scroll_right(App&) {}
void scroll_left(App&) {}
void click_paging(App&) {}
}  // namespace tarvello
