#include <cstddef>

#include "page_view/page_view.h"

namespace tarvello {

Rect layout_rect(const PageView& pv, int k) {
    const auto& r = pv.layout_rects;
    const auto i = static_cast<std::size_t>(k) * 4;
    // stored with right and bottom exclusive
    return {r[i], r[i + 1], r[i + 2] - 1, r[i + 3] - 1};
}

void shift_text_area(DrawingSurface& d, InputState& input, const PageView& pv, int dy) {
    d.scroll_rect(Surface::main, 0, dy, layout_rect(pv, 0), layout_rect(pv, 1));
    // One pending message gets its default handling; the strip the scroll
    // uncovered is not repainted by the normal repaint.
    input.pump_one_message();
    input.validate_client();
}

bool scroll_line_up(DrawingSurface& d, InputState& input, PageView& pv, const PageSource& src) {
    if (pv.top_line <= 0) return false;
    shift_text_area(d, input, pv, pv.line_height);
    pv.top_line -= 1;
    pv.bottom_line = pv.top_line + pv.lines_per_page;
    draw_line(d, pv, src, pv.top_line, TEXT_TOP);
    draw_page_numbers(d, pv, src.colours, src.text.last_line);
    return true;
}

bool scroll_line_down(DrawingSurface& d, InputState& input, PageView& pv, const PageSource& src) {
    if (pv.bottom_line >= src.text.last_line) return false;
    shift_text_area(d, input, pv, -pv.line_height);
    pv.bottom_line += 1;
    pv.top_line = pv.bottom_line - pv.lines_per_page;
    draw_line(d, pv, src, pv.bottom_line, pv.page_bottom_y);
    draw_page_numbers(d, pv, src.colours, src.text.last_line);
    return true;
}

}  // namespace tarvello
