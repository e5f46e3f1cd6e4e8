/*
 * Draws report rows straight onto the main surface in place of page rows. The page position and
 * the text are left alone, so drawing the page again replaces the reports.
 */
#include "page_view/page_view.h"

namespace tarvello {

namespace {

std::string padded(std::string text) {
    // Short text is padded to cover the row beneath it; longer text is passed on uncut.
    if (text.size() < static_cast<std::size_t>(VISIBLE_COLUMNS)) text.resize(VISIBLE_COLUMNS, ' ');
    return text;
}

}  // namespace

void draw_report_row(DrawingSurface& d, int y, const std::string& text) {
    d.draw_text(Surface::main, TEXT_LEFT, y, padded(text), palette::YELLOW, palette::BLACK);
}

void draw_report_key_row(DrawingSurface& d, const PageView& pv, TextEncoding encoding, int row,
                         std::string_view key) {
    // Rows count from 0: at a line height of 15, row 3 is at 2 + 45 = 47.
    const int y = TEXT_TOP + row * pv.line_height;
    std::string text = "--> ";
    text.append(key);
    if (encoding == TextEncoding::utf8) {
        // Here cells_from both pads and cuts to 79 cells, since a byte count would misjudge the
        // width.
        d.draw_cells(Surface::main, TEXT_LEFT, y, cells_from(text, 0, VISIBLE_COLUMNS), palette::BLACK,
                     palette::YELLOW);
        return;
    }
    d.draw_text(Surface::main, TEXT_LEFT, y, padded(std::move(text)), palette::BLACK, palette::YELLOW);
}

void draw_report_no_lines(DrawingSurface& d, const PageView& pv, const ColourScheme& c) {
    d.draw_text(Surface::main, TEXT_LEFT, TEXT_TOP + pv.line_height,
                "ERROR!  NO LINES TO TRY AND MATCH!   ALL DONE!", c.match_fg, c.match_bg);
}

}  // namespace tarvello
