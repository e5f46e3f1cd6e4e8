#include "page_view/page_view.h"

namespace tarvello {

void shift_text_area(DrawingSurface& d, InputState& input, const PageView& pv, int dy) {
    d.scroll_rect(Surface::main, 0, dy, pv.scroll_area, pv.scroll_clip);
    // One pending message gets its default handling; the strip the scroll
    // uncovered is not repainted by the normal repaint.
    input.pump_one_message();
    input.validate_client();
}

}  // namespace tarvello
