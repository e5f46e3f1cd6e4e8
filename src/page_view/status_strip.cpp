#include "frame/app.h"

namespace tarvello {

std::string right_aligned(std::int64_t value, int width) {
    std::string text = std::to_string(value);
    const auto w = static_cast<std::size_t>(width);
    if (text.size() > w) return text.substr(text.size() - w);
    return std::string(w - text.size(), ' ') + text;
}

namespace {

void draw_field(App& app, int offset, const std::string& text, std::uint8_t fg) {
    app.platform.draw_text(Surface::main, app.page.status_x + offset, app.page.status_y, text, fg,
                           app.colours.status_bg);
}

}  // namespace

void draw_status_strip(App& app) {
    Platform& p = app.platform;
    const PageView& pv = app.page;
    const ColourScheme& c = app.colours;
    p.draw_line(Surface::main, 0, pv.status_y - 1, pv.status_right, pv.status_y - 1, Paint(0));
    p.fill_rect(Surface::main, {0, pv.status_y, pv.status_right, pv.status_y + 14}, c.status_bg);
    draw_field(app, 0, "BYTES:", c.label_fg);
    draw_field(app, 144, "$", c.label_fg);
    draw_field(app, 216, "FILES:", c.label_fg);
    draw_field(app, 312, "TOP:", c.label_fg);
    draw_field(app, 408, "BOT:", c.label_fg);
    draw_field(app, 504, "LINES:", c.label_fg);
    draw_field(app, 560, right_aligned(app.master.last_line + 1, 5), c.data_fg);
    p.draw_text(Surface::main, 2, pv.status_y, app.totals.medium_letter, c.data_fg, c.status_bg);
    draw_status_totals(app);
    draw_page_numbers(app);
}

void draw_status_totals(App& app) {
    const std::uint8_t fg = app.colours.data_fg;
    draw_field(app, 56, right_aligned(app.totals.selected_bytes, 9), fg);
    draw_field(app, 152, app.totals.cost_text, fg);
    draw_field(app, 264, right_aligned(app.totals.selected_files, 4), fg);
}

void draw_page_numbers(App& app) {
    const std::uint8_t fg = app.colours.data_fg;
    draw_field(app, 352, right_aligned(app.page.top_line + 1, 5), fg);
    draw_field(app, 448, right_aligned(app.page.bottom_line + 1, 5), fg);
}

}  // namespace tarvello
