#include <algorithm>

#include "navigation/navigation.h"

namespace tarvello {

Changes page_down(PageView& pv, Search& s, const MasterText& m) {
    clear_match(s);
    const int last = m.last_line;
    if (pv.bottom_line >= last) return {};
    if (pv.bottom_line + pv.lines_per_page < last) {
        pv.top_line = pv.bottom_line;
        pv.bottom_line += pv.lines_per_page;
    } else {
        // The last page is aligned to the end, not a full step.
        pv.bottom_line = last;
        pv.top_line = last - pv.lines_per_page;
    }
    return {.page = true};
}

Changes page_up(PageView& pv, Search& s) {
    clear_match(s);
    if (pv.top_line <= 0) return {};
    if (pv.top_line >= pv.lines_per_page) {
        pv.bottom_line = pv.top_line;
        pv.top_line -= pv.lines_per_page;
    } else {
        pv.top_line = 0;
        pv.bottom_line = pv.lines_per_page;
    }
    return {.page = true};
}

Changes first_page(PageView& pv, Search& s) {
    clear_match(s);
    pv.top_line = 0;
    pv.bottom_line = pv.lines_per_page;
    s.search_upward = false;
    return {.page = true};
}

Changes last_page(PageView& pv, Search& s, const MasterText& m) {
    clear_match(s);
    pv.bottom_line = m.last_line;
    pv.top_line = pv.bottom_line - pv.lines_per_page;
    // With nothing loaded the span is wider than the text: the page starts
    // at line 0 as Home's does, never before it.
    if (pv.top_line < 0) {
        pv.top_line = 0;
        pv.bottom_line = pv.lines_per_page;
    }
    s.search_upward = true;
    return {.page = true};
}

Changes scroll_right(PageView& pv, Search& s) {
    clear_match(s);
    if (pv.first_column >= MAX_FIRST_COLUMN) return {};
    pv.first_column += 1;
    return {.page = true};
}

Changes scroll_left(PageView& pv) {
    // The match stays, so a search continued after it still starts below it.
    if (pv.first_column <= 1) return {};
    pv.first_column -= 1;
    return {.page = true};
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
