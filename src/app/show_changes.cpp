/*
 * Redraws only what a command reports as changed, reading state that must already be updated.
 * Larger redraws absorb smaller ones: the text area replaces page, scroll, lines and strip, and
 * the strip replaces totals and page numbers.
 */
#include "app/app.h"
#include "app/screen.h"

namespace tarvello {

void show_changes(App& app, const Changes& c) {
    Platform& p = app.platform;
    const PageView& pv = app.page;
    const PageSource src = page_source(app);
    const MasterText& m = app.master;
    if (c.window)
        p.fill_rect(Surface::main, {0, 0, CLIENT_WIDTH - 1, CLIENT_HEIGHT - 1}, app.colours.normal_bg);
    // The text area draws the page and the strip with its frame.
    const bool area = c.text_area;
    if (area) redraw_text_area(p, pv, src, app.totals);
    const bool page = !area && (c.page || c.lines.whole_page());
    bool numbers = c.page_numbers;
    if (c.scrolled != 0 && !area) {
        // The page is already where the scroll took it: the pixels follow,
        // then the row they uncovered.
        shift_text_area(p, p, pv, c.scrolled > 0 ? -pv.line_height : pv.line_height);
        // A whole page redraw would cover the uncovered row anyway. Otherwise a positive scroll
        // moves the pixels up and leaves the bottom row to draw, a negative one the top.
        if (!page) {
            if (c.scrolled > 0) draw_line(p, pv, src, pv.bottom_line, pv.page_bottom_y);
            else draw_line(p, pv, src, pv.top_line, TEXT_TOP);
        }
        numbers = true;
    }
    if (page) {
        draw_page(p, pv, src);
        // Drops even the number redraw that a scroll asked for.
        numbers = false;
    } else if (!area) {
        for (const int line : c.lines)
            if (line >= pv.top_line && line <= pv.bottom_line)
                draw_line(p, pv, src, line, TEXT_TOP + (line - pv.top_line) * pv.line_height);
    }
    // Painted after the text, which would otherwise cover them.
    for (const Match& match : c.matches) paint_match(p, pv, src, match);
    if (!area) {
        if (c.strip) {
            draw_status_strip(p, pv, app.colours, app.totals, m.last_line);
        } else {
            if (c.totals) draw_status_totals(p, pv, app.colours, app.totals);
            if (numbers) draw_page_numbers(p, pv, app.colours, m.last_line);
        }
    }
    if (c.caption) p.set_caption(app.view.viewing_selected ? "Viewing Selected Lines" : m.master_name);
}

}  // namespace tarvello
