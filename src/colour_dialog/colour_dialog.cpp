/*
 * Paints the colour dialog's panel and turns presses on it into edits of the scheme table. Opening
 * creates the dialog, then draw_colour_dialog fills the table from the live colours and paints
 * swatches, samples and frame. After that colour_dialog_click either moves the frame or stores a
 * palette position for the chosen element and repaints the samples from the table. The live
 * colours change here only while instant_update is on. Samples use panel positions, the live
 * scheme uses main window indexes, and set_slot keeps the two in step.
 */
#include <algorithm>

#include "colour_dialog/colour_dialog.h"
#include "platform/plain_text.h"

namespace tarvello {

namespace {

constexpr Rgb LIGHT_GREY{192, 192, 192};
constexpr Rgb SHADOW_GREY{128, 128, 128};
constexpr Rgb WHITE{255, 255, 255};
constexpr Rgb BLACK{0, 0, 0};

int panel_position(const DrawingSurface& p, Rgb colour) {
    return p.nearest_palette_index(Surface::colour_panel, colour);
}

// A position of the panel's palette; a live colour without a swatch carries a
// position past 19 and is shown in its real colour from the window palette.
Paint panel_paint(const DrawingSurface& p, const ColourDialog& d, int position) {
    if (position >= 0 && position <= 19) return Paint(static_cast<std::uint8_t>(position));
    // The mask undoes the wrap made by index_to_position: with 256 colours index 100 becomes
    // position 120, and 120 + 236 = 356 masks back to 100.
    const int index = position_to_index(position, d.display_colours) & 0xFF;
    return Paint::of_rgb(p.palette_entry(Surface::main, index));
}

int slot_position(const ColourDialog& d, SchemeSlot slot) { return d.scheme_table[slot_index(slot)][2]; }

// Column 0 and 2 of one slot take palette position p.
void set_slot(ColourDialog& d, SchemeSlot slot, int position) {
    // Column 1 stays untouched, so apply_scheme with column 1 can still bring back the colours
    // held at opening.
    auto& row = d.scheme_table[slot_index(slot)];
    row[2] = static_cast<std::uint8_t>(position);
    // With more than 16 display colours position 12 is stored as index 248, while position 5 stays
    // 5.
    row[0] = static_cast<std::uint8_t>(position_to_index(position, d.display_colours));
}

// With Now! checked the live colours follow every choice.
bool follow_on_main_window(ColourDialog& d, ColourScheme& live) {
    // False tells the caller that the choice so far lives only in the table and the main window
    // needs no redraw.
    if (!d.instant_update) return false;
    apply_scheme(live, d, 0);
    return true;
}

}  // namespace

void open_colour_dialog(Platform& p, ColourDialog& d, const ColourScheme& live) {
    const Point client = p.client_size();
    DialogSpec request;
    request.number = COLOUR_DIALOG;
    request.caption = "Select the Colors for Text and Background";
    request.width = PANEL_WIDTH;
    request.height = PANEL_HEIGHT;
    request.x = (client.x - PANEL_WIDTH) / 2;
    // Centred it would cover the help lines it draws on the main window.
    request.y = std::min((client.y - PANEL_HEIGHT) / 2, COLOUR_HELP_TOP - PANEL_HEIGHT - DIALOG_TITLE_ROOM);
    request.background = LIGHT_GREY;
    request.panel = true;
    request.controls = {
        {COLOUR_SAVE_ID, ControlKind::default_push_button, "&Save", 300, 13, 70, 28},
        {COLOUR_USE_ID, ControlKind::push_button, "&Use", 300, 47, 70, 28},
        {COLOUR_CANCEL_ID, ControlKind::push_button, "&Cancel", 300, 81, 70, 28},
        {COLOUR_HELP_ID, ControlKind::push_button, "&Help", 300, 115, 70, 28},
        {COLOUR_NOW_ID, ControlKind::check_box, "&Now!", 310, 145, 70, 28},
    };
    p.create_dialog(request);
    // The whole client area is the panel picture, so its grey background is ours to paint.
    p.fill_rect(Surface::colour_panel, {0, 0, PANEL_WIDTH - 1, PANEL_HEIGHT - 1},
                Paint(static_cast<std::uint8_t>(panel_position(p, LIGHT_GREY))));
    // Saving a scheme was never built; the button stays greyed.
    p.enable_control(COLOUR_DIALOG, COLOUR_SAVE_ID, false);
    // The flag outlives the dialog in d, so the new check box has to be set to match it.
    if (d.instant_update) p.set_control_checked(COLOUR_DIALOG, COLOUR_NOW_ID, true);
    p.focus_control(COLOUR_DIALOG, COLOUR_USE_ID);
    draw_colour_dialog(p, d, live);
}

// Starts a fresh edit: loading the table overwrites both the working and the opening column, so
// choices not yet applied are lost. To repaint during an edit use draw_element_boxes, which only
// reads the table.
void draw_colour_dialog(DrawingSurface& p, ColourDialog& d, const ColourScheme& live) {
    load_scheme_table(d, live);
    const Paint grey(static_cast<std::uint8_t>(panel_position(p, LIGHT_GREY)));
    const Paint black(static_cast<std::uint8_t>(panel_position(p, BLACK)));
    p.fill_rect(Surface::colour_panel, {2, 8, 298, 166}, grey);
    // Swatch c shows position c above and c + 10 below. The spacing must agree with the division
    // in colour_dialog_click: swatch 3 spans x 95 to 119, and both ends give column 3 there.
    for (int c = 0; c < 10; ++c) {
        const int x = 11 + 28 * c;
        const Rect upper{x, 109, x + 24, 133};
        const Rect lower{x, 141, x + 24, 165};
        p.fill_rect(Surface::colour_panel, upper, Paint(static_cast<std::uint8_t>(c)));
        p.fill_rect(Surface::colour_panel, lower, Paint(static_cast<std::uint8_t>(c + 10)));
        p.frame_rect(Surface::colour_panel, upper, black, 1);
        p.frame_rect(Surface::colour_panel, lower, black, 1);
    }
    draw_element_boxes(p, d);
    draw_element_frame(p, d.chosen_element, panel_position(p, WHITE));
}

void draw_element_boxes(DrawingSurface& p, const ColourDialog& d) {
    using S = SchemeSlot;
    struct Box {
        const char* label;
        int x, y;
        SchemeSlot text, background, surround;
    };
    // Surround fills the sample behind its label, so the match and selected samples sit on the
    // normal background. The samples stay inside the element frames, which is why redrawing them
    // leaves the white frame intact.
    static constexpr Box boxes[] = {
        {" Normal Text ", 12, 18, S::normal_fg, S::normal_bg, S::normal_bg},
        {" Search,Match", 12, 50, S::match_fg, S::match_bg, S::normal_bg},
        {" Status Labels ", 12, 82, S::label_fg, S::status_bg, S::status_bg},
        {" Selected Text ", 156, 18, S::selected_fg, S::selected_bg, S::normal_bg},
        {" View Selected ", 156, 50, S::view_fg, S::view_bg, S::view_bg},
        {" Status Data ", 156, 82, S::data_fg, S::data_bg, S::data_bg},
    };
    for (const Box& b : boxes)
        draw_element_box(p, d, b.label, b.x, b.y, slot_position(d, b.text), slot_position(d, b.background),
                         slot_position(d, b.surround));
}

// The three colours are palette positions, not main window indexes; panel_paint resolves them.
void draw_element_box(DrawingSurface& p, const ColourDialog& d, const std::string& label, int x, int y,
                      int text, int background, int surround) {
    const Paint black(static_cast<std::uint8_t>(panel_position(p, BLACK)));
    // shadow
    p.fill_rect(Surface::colour_panel, {x + 8, y - 4, x + 131, y + 15},
                Paint(static_cast<std::uint8_t>(panel_position(p, SHADOW_GREY))));
    // The shadow must come first: the box painted next covers all but a strip along its top and
    // right.
    p.frame_rect(Surface::colour_panel, {x + 7, y - 5, x + 132, y + 16}, black, 1);
    // box
    p.fill_rect(Surface::colour_panel, {x, y, x + 124, y + 18}, panel_paint(p, d, surround));
    p.frame_rect(Surface::colour_panel, {x - 1, y - 1, x + 124, y + 19}, black, 1);
    // A label with a comma shows its first word as ordinary text and the rest
    // as a match inside that text.
    const auto comma = label.find(',');
    if (comma != std::string::npos) {
        // In " Search,Match" the comma is at 7, so the second word starts 7 character widths plus
        // 10 pixels from x, past the inset and the added space.
        const int before = static_cast<int>(comma);
        p.draw_text(Surface::colour_panel, x + 2, y + 2, label.substr(0, comma) + " ",
                    panel_paint(p, d, slot_position(d, SchemeSlot::normal_fg)),
                    panel_paint(p, d, slot_position(d, SchemeSlot::normal_bg)));
        p.draw_text(Surface::colour_panel, x + before * CHAR_WIDTH_PX + 10, y + 2, label.substr(comma + 1),
                    panel_paint(p, d, text), panel_paint(p, d, background));
    } else {
        p.draw_text(Surface::colour_panel, x + 2, y + 2, label, panel_paint(p, d, text),
                    panel_paint(p, d, background));
    }
}

// Elements 0 to 2 stand in the left column and 3 to 5 in the right; element 4 gets x 152, y 42.
// Drawing with the panel's grey erases a frame.
void draw_element_frame(DrawingSurface& p, int element, int colour_position) {
    const int x = element < 3 ? 8 : 152;
    const int y = 32 * (element < 3 ? element : element - 3) + 10;
    p.frame_rect(Surface::colour_panel, {x, y, x + 139, y + 30},
                 Paint(static_cast<std::uint8_t>(colour_position)), 1);
}

bool colour_dialog_click(DrawingSurface& p, ColourDialog& d, ColourScheme& live, bool right_button, int x,
                         int y) {
    // A press at (100, 150) gives column 118 / 28 - 1 = 3 and row 173 / 32 - 1 = 4, hence position
    // 13. Rows 0 to 2 are the samples, 3 and 4 the swatches.
    d.click_column = floor_div(x + 18, 28) - 1;
    d.click_row = floor_div(y + 23, 32) - 1;
    const bool palette_row = d.click_row == 3 || d.click_row == 4;
    // Only the ten swatch columns name a colour; the rest of the band is ignored.
    const bool on_swatch = palette_row && d.click_column >= 0 && d.click_column <= 9;
    const int position = (d.click_row - 3) * 10 + d.click_column;

    if (!right_button && on_swatch) {
        set_slot(d, text_of(d.chosen_element), position);
        draw_element_boxes(p, d);
        return follow_on_main_window(d, live);
    } else if (!right_button && d.click_row >= 0 && d.click_row <= 2) {
        // Columns below 5 end at x 149, in the gap between the left and right frames.
        d.chosen_element = d.click_column < 5 ? d.click_row : d.click_row + 3;
        // framed_element remembers where the white frame was drawn, so the old one can be painted
        // out before the new one appears.
        if (d.framed_element != d.chosen_element) {
            draw_element_frame(p, d.framed_element, panel_position(p, LIGHT_GREY));
            d.framed_element = d.chosen_element;
        }
        draw_element_frame(p, d.chosen_element, panel_position(p, WHITE));
    } else if (right_button && on_swatch) {
        const SchemeSlot background = background_of(d.chosen_element);
        set_slot(d, background, position);
        // The two status elements share one background.
        if (background == SchemeSlot::status_bg) set_slot(d, SchemeSlot::data_bg, position);
        // Both slots feed live.status_bg and apply_scheme copies data_bg last, so without the
        // pairing a choice made for Status Labels would be overwritten by the old data_bg.
        if (background == SchemeSlot::data_bg) set_slot(d, SchemeSlot::status_bg, position);
        draw_element_boxes(p, d);
        return follow_on_main_window(d, live);
    }
    return false;
}

}  // namespace tarvello
