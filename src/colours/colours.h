#pragma once
// Colours: the colour scheme of the six screen elements and the colour dialog.

#include <array>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace tarvello {

// The live colours, palette indexes of the main window.
struct ColourScheme {
    std::uint8_t normal_fg = palette::BLACK;
    std::uint8_t normal_bg = palette::WHITE;
    std::uint8_t match_fg = palette::YELLOW;
    std::uint8_t match_bg = palette::RED;
    std::uint8_t label_fg = palette::DARK_RED;
    std::uint8_t data_fg = palette::BLACK;
    std::uint8_t status_bg = palette::LIGHT_GREY;
    std::uint8_t selected_fg = palette::MONEY_GREEN;
    std::uint8_t selected_bg = palette::DARK_RED;
    std::uint8_t view_fg = palette::BLACK;
    std::uint8_t view_bg = palette::MONEY_GREEN;
};

// Control ids of the colour dialog.
inline constexpr int COLOUR_SAVE_ID = 100;
inline constexpr int COLOUR_USE_ID = 101;
inline constexpr int COLOUR_CANCEL_ID = 102;
inline constexpr int COLOUR_HELP_ID = 103;
inline constexpr int COLOUR_NOW_ID = 104;

inline constexpr int SCHEME_SLOTS = 12;
// The help box drawn on the main window, y of its top edge; the dialog stands
// above it so that every help line shows.
inline constexpr int COLOUR_HELP_TOP = 289;
// Room above the dialog's panel for its title bar and frame.
inline constexpr int DIALOG_TITLE_ROOM = 49;

struct ColourDialog {
    // slot x column: 0 working index, 1 index at opening, 2 position of the working colour
    std::array<std::array<std::uint8_t, 3>, SCHEME_SLOTS> scheme_table{};
    int chosen_element = 0;
    int framed_element = 0;
    bool instant_update = false;
    bool colour_help_shown = false;
    int click_column = 0;
    int click_row = 0;
    int display_colours = 256;
};

int position_to_index(int position, int display_colours);
int index_to_position(int index, int display_colours);

// Creates the dialog over the main window; the caller holds the one-dialog flag.
void open_colour_dialog(Platform& p, ColourDialog& d, const ColourScheme& live);
// The live colours from column 0 (working) or 1 (as at opening) of the table.
void apply_scheme(ColourScheme& live, const ColourDialog& d, int column);
void load_scheme_table(ColourDialog& d, const ColourScheme& live);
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
// Takes the help box off the main window; false when it was not shown. With
// `page_under` the rows of a text lie under the box and the caller draws the
// page again; otherwise the box becomes plain background here.
bool hide_colour_help(DrawingSurface& p, ColourDialog& d, const ColourScheme& live, bool page_under);

}  // namespace tarvello
