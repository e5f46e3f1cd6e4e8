// Where the page stands when a text is shown afresh or a line is brought into view.

#include <algorithm>

#include "page_view/page_view.h"

namespace tarvello {

// lines_per_page is the distance from the first row to the last, one less than the rows shown: a
// last_line of 10 gives 0 to 10, one of 100 gives 0 to 27.
void start_page(PageView& pv, int last_line) {
    pv.top_line = 0;
    pv.lines_per_page = std::min(last_line, LAST_ROW);
    pv.bottom_line = pv.lines_per_page;
}

void start_new_text_page(PageView& pv, int last_line) {
    start_page(pv, last_line);
    pv.first_column = 1;
}

void page_line_near_top(PageView& pv, int line, int last_line) {
    if (last_line - pv.lines_per_page > line) pv.top_line = line > 1 ? line - 2 : line;
    else pv.top_line = last_line - pv.lines_per_page;
    pv.bottom_line = pv.top_line + pv.lines_per_page;
}

void page_line_near_bottom(PageView& pv, int line, int last_line) {
    if (line > pv.lines_per_page) {
        pv.bottom_line = last_line - 2 > line ? line + 2 : line;
        pv.top_line = pv.bottom_line - pv.lines_per_page;
    } else {
        pv.top_line = 0;
        pv.bottom_line = pv.lines_per_page;
    }
}

PagePlace page_place(const PageView& pv) { return {pv.top_line, pv.lines_per_page, pv.bottom_line}; }

void return_to_place(PageView& pv, const PagePlace& place) {
    pv.top_line = place.top_line;
    pv.lines_per_page = place.lines_per_page;
    pv.bottom_line = place.bottom_line;
}

}  // namespace tarvello
