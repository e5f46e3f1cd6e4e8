/*
 * Draws the load's progress on the status strip. draw_load_strip has to come first, as it sets the
 * divisor, colour and start that draw_load_bar then uses and advances in pv.load_bar.
 */
#include <algorithm>

#include "page_view/page_view.h"

namespace tarvello {

void draw_load_strip(DrawingSurface& d, PageView& pv, const ColourScheme& c, std::int64_t size) {
    LoadBar& bar = pv.load_bar;
    // The 1 added keeps the divisor above zero and a full read within 512 pixels: 1024000 bytes
    // give 2001, so the end lies at 122 + 511 = 633, PROGRESS_RIGHT.
    bar.divisor = size / PROGRESS_BLOCK + 1;
    const int y = pv.status_y;
    const Paint background(c.status_bg);
    d.fill_rect(Surface::main, {0, y, pv.status_right, y + STRIP_HEIGHT - 1}, background);
    d.draw_text(Surface::main, LOAD_LABEL_X, y, "LOAD PROGRESS:", Paint(palette::BLACK), background);
    bar.colour = Paint(palette::YELLOW);
    bar.x = PROGRESS_LEFT;
}

void redden_load_bar(const DrawingSurface& d, PageView& pv) {
    pv.load_bar.colour =
        Paint(static_cast<std::uint8_t>(d.nearest_palette_index(Surface::main, {255, 0, 0})));
}

bool draw_load_bar(DrawingSurface& d, PageView& pv, std::int64_t consumed) {
    LoadBar& bar = pv.load_bar;
    // A file that grows while it is read must not draw past the strip.
    const std::int64_t x64 = consumed / bar.divisor + PROGRESS_LEFT;
    const int x = static_cast<int>(std::min<std::int64_t>(x64, PROGRESS_RIGHT));
    if (x == bar.x) return false;
    const int y = pv.status_y;
    // A step of one pixel is drawn as a single vertical line, a longer one as a block.
    if (bar.x + 1 < x) d.fill_rect(Surface::main, {bar.x, y + BAR_TOP, x, y + BAR_BOTTOM}, bar.colour);
    else d.draw_line(Surface::main, x, y + BAR_TOP, x, y + BAR_BOTTOM, bar.colour);
    bar.x = x;
    return true;
}

}  // namespace tarvello
