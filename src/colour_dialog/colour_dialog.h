#pragma once
// The colour dialog: its panel of swatches and samples, the clicks that
// choose the colours, and the help box it lays on the main window.

#include <string>

#include "colour_scheme/colour_scheme.h"
#include "page_view/changes.h"
#include "platform/platform.h"

namespace tarvello {

// The colour dialog's number; the program's four dialogs are 1 to 4 (app/app.h).
inline constexpr int COLOUR_DIALOG = 3;
// Control ids of the colour dialog.
inline constexpr int COLOUR_SAVE_ID = 100;
inline constexpr int COLOUR_USE_ID = 101;
inline constexpr int COLOUR_CANCEL_ID = 102;
inline constexpr int COLOUR_HELP_ID = 103;
inline constexpr int COLOUR_NOW_ID = 104;

// The help box drawn on the main window, y of its top edge; the dialog stands
// above it so that every help line shows.
inline constexpr int COLOUR_HELP_TOP = 289;
// Room above the dialog's panel for its title bar and frame.
inline constexpr int DIALOG_TITLE_ROOM = 49;

// Creates the dialog over the main window; the caller holds the one-dialog flag.
void open_colour_dialog(Platform& p, ColourDialog& d, const ColourScheme& live);
void draw_colour_dialog(DrawingSurface& p, ColourDialog& d, const ColourScheme& live);
void draw_element_boxes(DrawingSurface& p, const ColourDialog& d);
void draw_element_box(DrawingSurface& p, const ColourDialog& d, const std::string& label, int x, int y,
                      int text, int background, int surround);
void draw_element_frame(DrawingSurface& p, int element, int colour_position);
// A left or right press or double click at (x, y) of the dialog's client
// area. True when it changed the live colours, which the main window then shows.
bool colour_dialog_click(DrawingSurface& p, ColourDialog& d, ColourScheme& live, bool right_button, int x,
                         int y);
void show_colour_help(DrawingSurface& p, ColourDialog& d);
// Takes the help box off the main window. With `page_under` the rows of a
// text lie under the box, and the page is to be drawn again; otherwise the
// box becomes plain background here. Nothing changes when it was not shown.
Changes hide_colour_help(DrawingSurface& p, ColourDialog& d, const ColourScheme& live, bool page_under);

}  // namespace tarvello
