#include "frame/app.h"

namespace tarvello {

Rect layout_rect(const App& app, int k) {
    const auto& r = app.page.layout_rects;
    const auto i = static_cast<std::size_t>(k * 4);
    // stored with right and bottom exclusive
    return {r[i], r[i + 1], r[i + 2] - 1, r[i + 3] - 1};
}

namespace {

void shift_text_area(App& app, int dy) {
    app.platform.scroll_rect(Surface::main, 0, dy, layout_rect(app, 0), layout_rect(app, 1));
    // One pending message gets its default handling; the strip the scroll
    // uncovered is not repainted by the normal repaint.
    app.platform.pump_one_message();
    app.platform.validate_client();
}

}  // namespace

void scroll_line_up(App& app) {
    PageView& pv = app.page;
    if (pv.top_line <= 0) return;
    app.view.find_selected_pos = 0;
    app.search.match_line = 0;
    app.search.has_match = false;
    shift_text_area(app, pv.line_height);
    pv.top_line -= 1;
    pv.bottom_line = pv.top_line + pv.lines_per_page;
    draw_line(app, pv.top_line, TEXT_TOP);
    draw_page_numbers(app);
}

void scroll_line_down(App& app) {
    PageView& pv = app.page;
    if (pv.bottom_line >= app.master.last_line) return;
    app.view.find_selected_pos = 0;
    app.search.match_line = 0;
    app.search.has_match = false;
    shift_text_area(app, -pv.line_height);
    pv.bottom_line += 1;
    pv.top_line = pv.bottom_line - pv.lines_per_page;
    draw_line(app, pv.bottom_line, pv.page_bottom_y);
    draw_page_numbers(app);
}

}  // namespace tarvello
