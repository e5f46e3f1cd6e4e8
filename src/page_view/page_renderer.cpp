#include "frame/app.h"

namespace tarvello {

std::string row_text(App& app, int line) {
    const MasterText& m = app.master;
    std::string_view shown = get_line(m, line);
    std::string expanded;
    if (m.display_tabs && shown.find('\t') != std::string_view::npos) {
        expanded.assign(shown);
        expand_tabs(expanded);
        shown = expanded;
    }
    const auto from = static_cast<std::size_t>(app.page.first_column - 1);
    std::string row = from < shown.size() ? std::string(shown.substr(from, VISIBLE_COLUMNS)) : std::string();
    row.resize(VISIBLE_COLUMNS, ' ');
    return row;
}

void draw_line(App& app, int line, int y) {
    const ColourScheme& c = app.colours;
    Paint fg = c.normal_fg, bg = c.normal_bg;
    if (app.view.viewing_selected) {
        fg = c.view_fg;
        bg = c.view_bg;
    } else if (is_marked(app, line)) {
        fg = c.selected_fg;
        bg = c.selected_bg;
    }
    // Lines outside the text (a page before line 0 with nothing loaded) show as blank rows.
    const std::string row = (line >= 0 && line <= std::max(app.master.last_line, 0))
                                ? row_text(app, line)
                                : std::string(VISIBLE_COLUMNS, ' ');
    app.platform.draw_text(Surface::main, TEXT_LEFT, y, row, fg, bg);
}

void draw_page(App& app) {
    PageView& pv = app.page;
    int y = TEXT_TOP;
    for (int line = pv.top_line; line <= pv.bottom_line && y <= pv.page_bottom_y; ++line) {
        draw_line(app, line, y);
        y += pv.line_height;
    }
    draw_page_numbers(app);
}

void redraw_text_area(App& app) {
    const std::uint8_t bg = app.colours.normal_bg;
    if (app.master.last_line > 26) {
        app.platform.frame_rect(Surface::main, {1, 1, 636, 422}, bg, 3);
        // The wide frame stops at x 637; the last two columns are margin too.
        app.platform.fill_rect(Surface::main, {638, 0, 639, 423}, bg);
    } else app.platform.fill_rect(Surface::main, {0, 0, 639, 423}, bg);
    draw_page(app);
    draw_status_strip(app);
}

void repaint_main_window(App& app) {
    if (app.master.file_loaded) {
        draw_page(app);
    } else {
        app.platform.fill_rect(Surface::main, {0, 0, CLIENT_WIDTH - 1, CLIENT_HEIGHT - 1},
                               app.colours.normal_bg);
    }
    draw_status_strip(app);
}

}  // namespace tarvello
