/*
 * Turns lines of the text into rows of fixed width and paints them, from a single row up to the
 * whole main window. draw_page walks from top_line to bottom_line; for each, draw_line picks the
 * colours, row_text cuts out the visible columns, and draw_row sends them to the surface by
 * encoding. redraw_text_area and repaint_main_window put the background and the status strip round
 * that. Nothing here changes the page position or the text.
 */
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "page_view/page_view.h"
#include "platform/unicode.h"

namespace tarvello {

std::string cells_from(std::string_view text, int first_cell, int cells) {
    std::string row;
    int cell = 0, shown = 0;
    bool base_shown = false;  // a mark goes with the character before it
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char ch = decode_utf8(text, at);
        const int w = cell_width(ch.code);
        const std::string_view bytes = text.substr(at, ch.length);
        at += ch.length;
        if (w == 0) {
            // A mark of no width stays with its base character: if the base was left of the page
            // or cut by the edge, the mark is dropped too, so it can't land on a blank.
            if (base_shown) row.append(bytes);
            continue;
        }
        base_shown = false;
        if (cell < first_cell) {
            // A wide character cut by the left edge shows its right half as a blank.
            if (cell + w > first_cell && shown < cells) {
                // With first_cell 1 and a two-cell character at cell 0, 0 + 2 - 1 = 1 blank is
                // added, which keeps the characters after it in their columns.
                row.append(static_cast<std::size_t>(cell + w - first_cell), ' ');
                shown += cell + w - first_cell;
            }
            cell += w;
            continue;
        }
        // One that would cross the right edge leaves its cell blank.
        if (shown + w > cells) break;
        row.append(bytes);
        shown += w;
        cell += w;
        base_shown = true;
    }
    // Padding to the full width lets a short row paint over whatever stood there before.
    row.append(static_cast<std::size_t>(std::max(cells - shown, 0)), ' ');
    return row;
}

void draw_row(DrawingSurface& d, TextEncoding encoding, int x, int y, std::string_view row, Paint fg,
              Paint bg) {
    if (encoding == TextEncoding::utf8) d.draw_cells(Surface::main, x, y, row, fg, bg);
    else d.draw_text(Surface::main, x, y, row, fg, bg);
}

std::string row_text(const PageView& pv, const MasterText& m, int line) {
    std::string_view shown = get_line(m, line);
    std::string expanded;
    // Tabs are expanded in a copy, leaving the stored line as it is; the copy is declared outside
    // this block because shown goes on pointing into it.
    if (m.display_tabs && shown.find('\t') != std::string_view::npos) {
        expanded.assign(shown);
        expand_tabs(expanded, m.encoding);
        shown = expanded;
    }
    if (m.encoding == TextEncoding::utf8) return cells_from(shown, pv.first_column - 1, VISIBLE_COLUMNS);
    // A start past the end of the line must be tested first, since substr would throw; such a line
    // gives a row of blanks.
    const auto from = static_cast<std::size_t>(pv.first_column - 1);
    std::string row = from < shown.size() ? std::string(shown.substr(from, VISIBLE_COLUMNS)) : std::string();
    row.resize(VISIBLE_COLUMNS, ' ');
    return row;
}

void draw_line(DrawingSurface& d, const PageView& pv, const PageSource& src, int line, int y) {
    const ColourScheme& c = src.colours;
    Paint fg = c.normal_fg, bg = c.normal_bg;
    // The selected view comes before the marks, so a marked line has the view's colours there.
    if (src.viewing_selected) {
        fg = c.view_fg;
        bg = c.view_bg;
    } else if (is_marked(src.marks, line)) {
        fg = c.selected_fg;
        bg = c.selected_bg;
    }
    // Lines outside the text (a page before line 0 with nothing loaded) show as blank rows.
    const std::string row = (line >= 0 && line <= std::max(src.text.last_line, 0))
                                ? row_text(pv, src.text, line)
                                : std::string(VISIBLE_COLUMNS, ' ');
    draw_row(d, src.text.encoding, TEXT_LEFT, y, row, fg, bg);
    // The outline goes on after the row, whose background would otherwise cover it.
    if (src.outlined_line != nullptr && *src.outlined_line == line)
        d.frame_rect(Surface::main,
                     {TEXT_LEFT, y, TEXT_LEFT + VISIBLE_COLUMNS * CHAR_WIDTH_PX - 1, y + pv.line_height - 1},
                     fg, 1);
}

void draw_page(DrawingSurface& d, const PageView& pv, const PageSource& src) {
    int y = TEXT_TOP;
    // The y test also ends the page: at a line height of 15 the 28th row is at 2 + 27 * 15 = 407,
    // the default page_bottom_y, and a further row would run into the strip.
    for (int line = pv.top_line; line <= pv.bottom_line && y <= pv.page_bottom_y; ++line) {
        draw_line(d, pv, src, line, y);
        y += pv.line_height;
    }
    draw_page_numbers(d, pv, src.colours, src.text.last_line);
}

void redraw_text_area(DrawingSurface& d, const PageView& pv, const PageSource& src, const Totals& t) {
    const std::uint8_t bg = src.colours.normal_bg;
    // A full page paints its own rows, so clearing the margin is enough; a shorter text needs the
    // whole area cleared, or old rows would remain below its last line.
    if (src.text.last_line >= LAST_ROW) {
        d.frame_rect(Surface::main, {1, 1, 636, 422}, bg, 3);
        // The wide frame stops at x 637; the last two columns are margin too.
        d.fill_rect(Surface::main, {638, 0, 639, 423}, bg);
    } else d.fill_rect(Surface::main, {0, 0, 639, 423}, bg);
    draw_page(d, pv, src);
    draw_status_strip(d, pv, src.colours, t, src.text.last_line);
}

void repaint_main_window(DrawingSurface& d, const PageView& pv, const PageSource& src, const Totals& t) {
    if (src.text.file_loaded) {
        draw_page(d, pv, src);
    } else {
        d.fill_rect(Surface::main, {0, 0, CLIENT_WIDTH - 1, CLIENT_HEIGHT - 1}, src.colours.normal_bg);
    }
    draw_status_strip(d, pv, src.colours, t, src.text.last_line);
}

}  // namespace tarvello
