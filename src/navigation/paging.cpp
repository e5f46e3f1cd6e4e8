#include <algorithm>

#include "navigation/navigation.h"

namespace tarvello {

namespace {

// The page moved; Home and End also say which way the next search goes.
Paging page_moved(std::optional<bool> search_upward = std::nullopt) {
    Paging paging;
    paging.changes.page = true;
    paging.search_upward = search_upward;
    return paging;
}

}  // namespace

Paging page_down(PageView& pv, const MasterText& m) {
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
    return page_moved();
}

Paging page_up(PageView& pv) {
    if (pv.top_line <= 0) return {};
    if (pv.top_line >= pv.lines_per_page) {
        pv.bottom_line = pv.top_line;
        pv.top_line -= pv.lines_per_page;
    } else {
        pv.top_line = 0;
        pv.bottom_line = pv.lines_per_page;
    }
    return page_moved();
}

Paging first_page(PageView& pv) {
    pv.top_line = 0;
    pv.bottom_line = pv.lines_per_page;
    return page_moved(false);
}

Paging last_page(PageView& pv, const MasterText& m) {
    pv.bottom_line = m.last_line;
    pv.top_line = pv.bottom_line - pv.lines_per_page;
    // With nothing loaded the span is wider than the text: the page starts
    // at line 0 as Home's does, never before it.
    if (pv.top_line < 0) {
        pv.top_line = 0;
        pv.bottom_line = pv.lines_per_page;
    }
    return page_moved(true);
}

Paging scroll_right(PageView& pv) {
    if (pv.first_column >= MAX_FIRST_COLUMN) return {};
    pv.first_column += 1;
    return page_moved();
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
