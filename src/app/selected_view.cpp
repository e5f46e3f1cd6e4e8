// Entering and leaving the selected view: the view's block is exchanged with
// the master's, and the page, the match and the caption follow.

#include "app/app.h"
#include "app/routines.h"
#include "app/screen.h"

namespace tarvello {

namespace {

// A match found in one text means nothing in the other, nor does the line
// the marking keys were on.
void forget_place_in_text(App& app) {
    clear_match(app.search);
    move_key_line(app.selection, std::nullopt);
}

}  // namespace

void view_selected_text(App& app) {
    if (selected_count(app.totals) == 0) {
        report_no_selection(app, "View ");
        return;
    }
    if (app.view.viewing_selected) return;
    if (!memory_for(app,
                    marked_text_bytes(app) + 4 * std::int64_t{marked_line_count(app.selection, app.master)},
                    "show the marked lines"))
        return;
    recount_totals(app.totals, app.selection, app.master);
    show_changes(app, {.totals = true});
    // The counts may only have overstated the marks; an empty view has no rows to show.
    if (selected_count(app.totals) == 0) {
        report_no_selection(app, "View ");
        return;
    }
    build_selected_text(app.view, app.selection, app.totals, app.master);
    forget_place_in_text(app);
    // By reference: the renderer and the searches read the marked lines as the text.
    enter_view_text(app.view, app.master, selected_count(app.totals));
    app.master_page = page_place(app.page);
    start_page(app.page, app.master.last_line);
    app.platform.set_caption("Viewing Selected Lines");
    show_changes(app, {.text_area = true});
}

void leave_selected_view(App& app) {
    if (!app.view.viewing_selected) return;
    forget_place_in_text(app);
    leave_view_text(app.view, app.master);
    return_to_place(app.page, app.master_page);
    app.platform.set_caption(app.master.master_name);
    // The view's totals were those of the lines it held; the master shows every mark.
    if (marked_line_count(app.selection, app.master) > listed_limit(app.master))
        count_marked_totals(app.totals, app.selection, app.master);
    show_changes(app, {.page = true, .strip = true});
}

void view_master_text(App& app) {
    if (app.view.viewing_selected) leave_selected_view(app);
    else show_changes(app, {.text_area = true});
}

}  // namespace tarvello
