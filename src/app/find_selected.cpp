#include "app/app.h"
#include "app/screen.h"

namespace tarvello {

namespace {

int list_entry(const App& app, int index) {
    const auto& list = app.selection.selected_list;
    if (index < 0 || index >= static_cast<int>(list.size())) return -1;
    return list[static_cast<std::size_t>(index)];
}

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
    if (selected_count(app) == 0) {
        report_no_selection(app, "Find ");
        return;
    }
    if (list_entry(app, 0) == -1) build_selected_list(app);

    if (!v.find_selected_backward) {
        // The first marked line at or after the page's bottom line.
        v.find_selected_pos = 0;
        v.find_selected_line = list_entry(app, 0);
        while (v.find_selected_line >= 0 && v.find_selected_line < pv.bottom_line)
            v.find_selected_line = list_entry(app, ++v.find_selected_pos);
        v.find_selected_prev = v.find_selected_pos;
    } else {
        v.find_selected_pos = app.selection.selected_list_last;
        v.find_selected_line = list_entry(app, v.find_selected_pos);
        while (v.find_selected_pos > 0 && v.find_selected_line > pv.top_line)
            v.find_selected_line = list_entry(app, --v.find_selected_pos);
        // Only a smaller index than last time counts, except on the last page.
        if (v.find_selected_line >= 0) {
            if (v.find_selected_pos < v.find_selected_prev) v.find_selected_prev = v.find_selected_pos;
            else if (pv.bottom_line < app.master.last_line) v.find_selected_line = -1;
        }
    }

    if (v.find_selected_line == -1) {
        report_none_further(app, v.find_selected_backward);
        return;
    }
    const int found = v.find_selected_line;
    const int last = app.master.last_line;
    if (!v.find_selected_backward) {
        // Third row from the top, or the last page.
        if (last - pv.lines_per_page > found) pv.top_line = found > 1 ? found - 2 : found;
        else pv.top_line = last - pv.lines_per_page;
        pv.bottom_line = pv.top_line + pv.lines_per_page;
    } else if (found > pv.lines_per_page) {
        // Third row from the bottom, or the first page.
        pv.bottom_line = last - 2 > found ? found + 2 : found;
        pv.top_line = pv.bottom_line - pv.lines_per_page;
    } else {
        pv.top_line = 0;
        pv.bottom_line = pv.lines_per_page;
    }
    show_changes(app, {.page = true});
    clear_match(app.search);
}

}  // namespace tarvello
