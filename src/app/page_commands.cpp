// The page view's drawing for the folders that still take the whole
// program, and the line scroll, which also ends the match and Find Selected's walk.

#include "app/app.h"

namespace tarvello {

PageSource page_source(const App& app) {
    // The marking keys work on the master text only.
    return {app.master, app.selection, app.colours, app.view.viewing_selected,
            app.view.viewing_selected ? nullptr : &app.search.key_line};
}

void draw_page(App& app) { draw_page(app.platform, app.page, page_source(app)); }
void draw_line(App& app, int line, int y) { draw_line(app.platform, app.page, page_source(app), line, y); }
void redraw_text_area(App& app) { redraw_text_area(app.platform, app.page, page_source(app), app.totals); }
void repaint_main_window(App& app) {
    repaint_main_window(app.platform, app.page, page_source(app), app.totals);
}

void draw_status_strip(App& app) {
    draw_status_strip(app.platform, app.page, app.colours, app.totals, app.master.last_line);
}

void draw_status_totals(App& app) { draw_status_totals(app.platform, app.page, app.colours, app.totals); }

namespace {

// A line that moved ends the shown match and restarts Find Selected's walk.
void after_line_scroll(App& app) {
    app.view.find_selected_pos = 0;
    clear_match(app.search);
}

}  // namespace

void scroll_line_up(App& app) {
    if (scroll_line_up(app.platform, app.platform, app.page, page_source(app))) after_line_scroll(app);
}

void scroll_line_down(App& app) {
    if (scroll_line_down(app.platform, app.platform, app.page, page_source(app))) after_line_scroll(app);
}

}  // namespace tarvello
