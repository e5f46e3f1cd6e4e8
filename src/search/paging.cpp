#include <algorithm>

#include "frame/app.h"

namespace tarvello {

namespace {

void clear_match(App& app) {
    app.search.match_line = 0;
    app.search.has_match = false;
}

}  // namespace

void page_down(App& app) {
    PageView& pv = app.page;
    clear_match(app);
    app.view.find_selected_pos = 0;
    const int last = app.master.last_line;
    if (pv.bottom_line >= last) return;
    if (pv.bottom_line + pv.lines_per_page < last) {
        pv.top_line = pv.bottom_line;
        pv.bottom_line += pv.lines_per_page;
    } else {
        // The last page is aligned to the end, not a full step.
        pv.bottom_line = last;
        pv.top_line = last - pv.lines_per_page;
    }
    draw_page(app);
}

void page_up(App& app) {
    PageView& pv = app.page;
    clear_match(app);
    app.view.find_selected_pos = 0;
    if (pv.top_line <= 0) return;
    if (pv.top_line >= pv.lines_per_page) {
        pv.bottom_line = pv.top_line;
        pv.top_line -= pv.lines_per_page;
    } else {
        pv.top_line = 0;
        pv.bottom_line = pv.lines_per_page;
    }
    draw_page(app);
}

void first_page(App& app) {
    PageView& pv = app.page;
    app.view.find_selected_prev = 0;
    clear_match(app);
    pv.top_line = 0;
    pv.bottom_line = pv.lines_per_page;
    draw_page(app);
    app.search.search_upward = false;
}

void last_page(App& app) {
    PageView& pv = app.page;
    app.view.find_selected_prev = app.master.last_line;
    clear_match(app);
    pv.bottom_line = app.master.last_line;
    pv.top_line = pv.bottom_line - pv.lines_per_page;
    // With nothing loaded the span is wider than the text: the page starts
    // at line 0 as Home's does, never before it.
    if (pv.top_line < 0) {
        pv.top_line = 0;
        pv.bottom_line = pv.lines_per_page;
    }
    draw_page(app);
    app.search.search_upward = true;
}

void scroll_right(App& app) {
    clear_match(app);
    if (app.page.first_column >= MAX_FIRST_COLUMN) return;
    app.page.first_column += 1;
    draw_page(app);
}

void scroll_left(App& app) {
    // The match stays, so a search continued after it still starts below it.
    if (app.page.first_column <= 1) return;
    app.page.first_column -= 1;
    draw_page(app);
}

}  // namespace tarvello
