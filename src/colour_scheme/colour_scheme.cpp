#include "colour_scheme/colour_scheme.h"

namespace tarvello {

namespace {

// The live field each slot stands for; status_bg and data_bg both carry the
// one background of the two status elements. For the live scheme and a
// read-only one alike.
template <typename Scheme>
auto& slot_field(Scheme& c, SchemeSlot slot) {
    switch (slot) {
        case SchemeSlot::normal_fg: return c.normal_fg;
        case SchemeSlot::match_fg: return c.match_fg;
        case SchemeSlot::label_fg: return c.label_fg;
        case SchemeSlot::selected_fg: return c.selected_fg;
        case SchemeSlot::view_fg: return c.view_fg;
        case SchemeSlot::data_fg: return c.data_fg;
        case SchemeSlot::normal_bg: return c.normal_bg;
        case SchemeSlot::match_bg: return c.match_bg;
        case SchemeSlot::status_bg: return c.status_bg;
        case SchemeSlot::selected_bg: return c.selected_bg;
        case SchemeSlot::view_bg: return c.view_bg;
        case SchemeSlot::data_bg: return c.status_bg;
    }
    return c.status_bg;
}

}  // namespace

// The lower palette row sits at the top of a 256-entry system palette.
int position_to_index(int position, int display_colours) {
    if (position > 9 && display_colours > 16) return position + 236;
    return position;
}

int index_to_position(int index, int display_colours) {
    if (index <= 19) return index;
    if (display_colours > 16) return ((index - 236) % 256 + 256) % 256;
    return 0;
}

void apply_scheme(ColourScheme& live, const ColourDialog& d, int column) {
    const auto& table = d.scheme_table;
    for (int slot = 0; slot < SCHEME_SLOTS; ++slot)
        slot_field(live, static_cast<SchemeSlot>(slot)) =
            table[static_cast<std::size_t>(slot)][static_cast<std::size_t>(column)];
}

void load_scheme_table(ColourDialog& d, const ColourScheme& live) {
    for (int slot = 0; slot < SCHEME_SLOTS; ++slot) {
        auto& row = d.scheme_table[static_cast<std::size_t>(slot)];
        row[0] = slot_field(live, static_cast<SchemeSlot>(slot));
        row[1] = row[0];
        row[2] = static_cast<std::uint8_t>(index_to_position(row[0], d.display_colours));
    }
}

void set_start_colours(ColourScheme& c, std::uint8_t normal_bg, std::uint8_t match_fg,
                       std::uint8_t match_bg) {
    c.normal_bg = normal_bg;
    c.match_fg = match_fg;
    c.match_bg = match_bg;
}

void set_display_colours(ColourDialog& d, int colours) { d.display_colours = colours; }

void set_instant_update(ColourDialog& d, bool on) { d.instant_update = on; }

}  // namespace tarvello
