#include "page_view/page_view.h"

namespace tarvello {

std::string right_aligned(std::int64_t value, int width) {
    std::string text = std::to_string(value);
    const auto w = static_cast<std::size_t>(width);
    if (text.size() > w) return text.substr(text.size() - w);
    return std::string(w - text.size(), ' ') + text;
}

namespace {

void draw_field(DrawingSurface& d, const PageView& pv, const ColourScheme& c, int offset,
                const std::string& text, std::uint8_t fg) {
    d.draw_text(Surface::main, pv.status_x + offset, pv.status_y, text, fg, c.status_bg);
}

}  // namespace

void draw_status_strip(DrawingSurface& d, const PageView& pv, const ColourScheme& c, const Totals& t,
                       int last_line) {
    d.draw_line(Surface::main, 0, pv.status_y - 1, pv.status_right, pv.status_y - 1, Paint(palette::BLACK));
    d.fill_rect(Surface::main, {0, pv.status_y, pv.status_right, pv.status_y + 14}, c.status_bg);
    draw_field(d, pv, c, 0, "BYTES:", c.label_fg);
    draw_field(d, pv, c, 144, "$", c.label_fg);
    draw_field(d, pv, c, 216, "FILES:", c.label_fg);
    draw_field(d, pv, c, 312, "TOP:", c.label_fg);
    draw_field(d, pv, c, 408, "BOT:", c.label_fg);
    draw_field(d, pv, c, 504, "LINES:", c.label_fg);
    draw_field(d, pv, c, 560, right_aligned(last_line + 1, 5), c.data_fg);
    d.draw_text(Surface::main, 2, pv.status_y, t.medium_letter, c.data_fg, c.status_bg);
    draw_status_totals(d, pv, c, t);
    draw_page_numbers(d, pv, c);
}

void draw_status_totals(DrawingSurface& d, const PageView& pv, const ColourScheme& c, const Totals& t) {
    draw_field(d, pv, c, 56, right_aligned(t.selected_bytes, 9), c.data_fg);
    draw_field(d, pv, c, 152, t.cost_text, c.data_fg);
    draw_field(d, pv, c, 264, right_aligned(t.selected_files, 4), c.data_fg);
}

void draw_page_numbers(DrawingSurface& d, const PageView& pv, const ColourScheme& c) {
    draw_field(d, pv, c, 352, right_aligned(pv.top_line + 1, 5), c.data_fg);
    draw_field(d, pv, c, 448, right_aligned(pv.bottom_line + 1, 5), c.data_fg);
}

}  // namespace tarvello
