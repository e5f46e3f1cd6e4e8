// Entering and leaving the selected view: the view's block is exchanged with
// the master's, and the page, the match and the caption follow.

#include <algorithm>
#include <utility>

#include "app/app.h"
#include "app/screen.h"

namespace tarvello {

void switch_text_view(App& app) {
    MasterText& m = app.master;
    PageView& pv = app.page;
    SelectedView& v = app.view;
    // By reference: the renderer and the searches read the marked lines as the text.
    std::swap(m.text, v.selected_text);
    // A match found in one text means nothing in the other, nor does the
    // line the marking keys were on.
    clear_match(app.search);
    app.selection.key_line.reset();
    if (v.viewing_selected) {
        v.saved_last_line = m.last_line;
        v.saved_top_line = pv.top_line;
        v.saved_lines_per_page = pv.lines_per_page;
        v.saved_bottom_line = pv.bottom_line;
        m.last_line = selected_count(app) - 1;
        pv.top_line = 0;
        pv.lines_per_page = std::min(m.last_line, 27);
        pv.bottom_line = pv.lines_per_page;
        app.platform.set_caption("Viewing Selected Lines");
    } else {
        m.last_line = v.saved_last_line;
        pv.top_line = v.saved_top_line;
        pv.bottom_line = v.saved_bottom_line;
        pv.lines_per_page = v.saved_lines_per_page;
        app.platform.set_caption(m.master_name);
    }
}

void view_selected_text(App& app) {
    if (selected_count(app) == 0) {
        report_no_selection(app, "View ");
        return;
    }
    if (app.view.viewing_selected) return;
    if (!memory_for(app, marked_text_bytes(app) + 4 * std::int64_t{marked_line_count(app)},
                    "show the marked lines"))
        return;
    recount_totals(app);
    // The counts may only have overstated the marks; an empty view has no rows to show.
    if (selected_count(app) == 0) {
        report_no_selection(app, "View ");
        return;
    }
    build_selected_text(app.view, app.selection, app.totals, app.master);
    app.view.viewing_selected = true;
    switch_text_view(app);
    show_changes(app, {.text_area = true});
}

void leave_selected_view(App& app) {
    if (!app.view.viewing_selected) return;
    app.view.viewing_selected = false;
    switch_text_view(app);
    // The view's totals were those of the lines it held; the master shows every mark.
    if (marked_line_count(app) > listed_limit(app.master))
        count_marked_totals(app.totals, app.selection, app.master);
    show_changes(app, {.page = true, .strip = true});
}

void view_master_text(App& app) {
    if (app.view.viewing_selected) leave_selected_view(app);
    else show_changes(app, {.text_area = true});
}

}  // namespace tarvello
