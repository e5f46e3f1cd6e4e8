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

}  // namespace tarvello
