#pragma once
// The colour scheme of the six screen elements, and the table the colour
// dialog edits it in.

#include <array>
#include <cstddef>
#include <cstdint>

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

// The colour dialog's slots: the text and the background of each of the six
// elements, in the order of its table. The two status elements share one
// background, the strip's, so status_bg and data_bg stand for one colour.
enum class SchemeSlot {
    normal_fg,
    match_fg,
    label_fg,
    selected_fg,
    view_fg,
    data_fg,
    normal_bg,
    match_bg,
    status_bg,
    selected_bg,
    view_bg,
    data_bg,
};
inline constexpr int SCHEME_SLOTS = 12;
constexpr std::size_t slot_index(SchemeSlot slot) { return static_cast<std::size_t>(slot); }
// The slots of element 0..5 of the dialog (Normal Text, Search Match, Status
// Labels, Selected Text, View Selected, Status Data).
constexpr SchemeSlot text_of(int element) { return static_cast<SchemeSlot>(element); }
constexpr SchemeSlot background_of(int element) { return static_cast<SchemeSlot>(element + 6); }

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

// The live colours from column 0 (working) or 1 (as at opening) of the table.
void apply_scheme(ColourScheme& live, const ColourDialog& d, int column);
void load_scheme_table(ColourDialog& d, const ColourScheme& live);
// The colours the program starts in, as near as the display has them.
void set_start_colours(ColourScheme& c, std::uint8_t normal_bg, std::uint8_t match_fg, std::uint8_t match_bg);
// How many colours the display shows, which the panel's places follow.
void set_display_colours(ColourDialog& d, int colours);
// The dialog's Now! box: the main window follows each choice at once.
void set_instant_update(ColourDialog& d, bool on);

}  // namespace tarvello
