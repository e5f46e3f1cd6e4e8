#include <algorithm>

#include "navigation/navigation.h"

namespace tarvello {

void page_down(const SearchScope& sc) {
    PageView& pv = sc.page;
    clear_match(sc.search);
    const int last = sc.shown.text.last_line;
    if (pv.bottom_line >= last) return;
    if (pv.bottom_line + pv.lines_per_page < last) {
        pv.top_line = pv.bottom_line;
        pv.bottom_line += pv.lines_per_page;
    } else {
        // The last page is aligned to the end, not a full step.
        pv.bottom_line = last;
        pv.top_line = last - pv.lines_per_page;
    }
    draw_page(sc.surface, pv, sc.shown);
}

void page_up(const SearchScope& sc) {
    PageView& pv = sc.page;
    clear_match(sc.search);
    if (pv.top_line <= 0) return;
    if (pv.top_line >= pv.lines_per_page) {
        pv.bottom_line = pv.top_line;
        pv.top_line -= pv.lines_per_page;
    } else {
        pv.top_line = 0;
        pv.bottom_line = pv.lines_per_page;
    }
    draw_page(sc.surface, pv, sc.shown);
}

void first_page(const SearchScope& sc) {
    PageView& pv = sc.page;
    clear_match(sc.search);
    pv.top_line = 0;
    pv.bottom_line = pv.lines_per_page;
    draw_page(sc.surface, pv, sc.shown);
    sc.search.search_upward = false;
}

void last_page(const SearchScope& sc) {
    PageView& pv = sc.page;
    clear_match(sc.search);
    pv.bottom_line = sc.shown.text.last_line;
    pv.top_line = pv.bottom_line - pv.lines_per_page;
    // With nothing loaded the span is wider than the text: the page starts
    // at line 0 as Home's does, never before it.
    if (pv.top_line < 0) {
        pv.top_line = 0;
        pv.bottom_line = pv.lines_per_page;
    }
    draw_page(sc.surface, pv, sc.shown);
    sc.search.search_upward = true;
}

void scroll_right(const SearchScope& sc) {
    clear_match(sc.search);
    if (sc.page.first_column >= MAX_FIRST_COLUMN) return;
    sc.page.first_column += 1;
    draw_page(sc.surface, sc.page, sc.shown);
}

void scroll_left(const SearchScope& sc) {
    // The match stays, so a search continued after it still starts below it.
    if (sc.page.first_column <= 1) return;
    sc.page.first_column -= 1;
    draw_page(sc.surface, sc.page, sc.shown);
}

Changes scroll_by_line(PageView& pv, const MasterText& m, int direction) {
    Changes changes;
    if (direction < 0) {
        if (pv.top_line <= 0) return changes;
        pv.top_line -= 1;
        pv.bottom_line = pv.top_line + pv.lines_per_page;
    } else {
        if (pv.bottom_line >= m.last_line) return changes;
        pv.bottom_line += 1;
        pv.top_line = pv.bottom_line - pv.lines_per_page;
    }
    changes.scrolled = direction < 0 ? -1 : 1;
    return changes;
}

}  // namespace tarvello
