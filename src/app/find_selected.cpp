/*
 * Moves the page to another selected line, forward or backward as the view's
 * find_selected_backward flag says. The selected view is left first, since the search runs over
 * the master text's lines and page. With nothing selected, or no line further on, a box says so
 * and the page stays where it is.
 */
#include "app/app.h"
#include "app/screen.h"

namespace tarvello {

namespace {

void report_none_further(App& app, bool backward) {
    const std::string text = backward ? "No other Selected Lines before this Page!\r\n\r\n"
                                        "Use End Key to Search from Last Page.\r\n\r\n"
                                        "Use the S Key to Search Forward."
                                      : "No other Selected Lines from this Page on!\r\n\r\n"
                                        "Use Home Key to Search from Page One.\r\n\r\n"
                                        "Use the B Key at anytime to Back Up.";
    app.platform.message_box(text, "Find Selected Lines", Buttons::ok, Icon::information);
}

}  // namespace

void find_selected(App& app) {
    SelectedView& v = app.view;
    PageView& pv = app.page;
    leave_selected_view(app);
    if (selected_count(app.totals) == 0) {
        report_no_selection(app, "Find ");
        return;
    }
    const std::vector<int>& list = app.selection.selected_list;
    // An empty list, or one starting with -1, holds no line numbers to search, so it is built
    // before next_selected runs.
    if (list.empty() || list[0] == -1) build_selected_list(app.selection, app.master);

    const int last = app.master.last_line;
    const int found = next_selected(v, app.selection, pv.top_line, pv.bottom_line, last);
    if (found == -1) {
        report_none_further(app, v.find_selected_backward);
        return;
    }
    if (!v.find_selected_backward) page_line_near_top(pv, found, last);
    else page_line_near_bottom(pv, found, last);
    show_changes(app, {.page = true});
    clear_match(app.search);
}

}  // namespace tarvello
