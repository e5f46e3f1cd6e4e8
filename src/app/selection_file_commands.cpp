// The saved-selection file's commands: what they need of the view, the page
// and the dialogs' filters, the app hands them.

#include "app/app.h"

namespace tarvello {

bool save_selected_lines(App& app) {
    // The lines are read from the master text, not the view's table.
    if (app.view.viewing_selected) leave_selected_view(app);
    if (!memory_for(app, 2 * marked_text_bytes(app), "save the marked lines")) return false;
    return save_selected_lines(app.platform, app.files, app.selection, app.totals, app.master,
                               FileCommandScreen{app.page, app.colours, TEXT_FILTERS});
}

void reselect_lines(App& app) {
    MasterText& m = app.master;
    const auto end =
        reselect_lines(app.platform, app.files, app.selection, app.totals, m,
                       DialogPaths{m.master_path, m.previous_path, m.browse_dir}, app.view.selected_text,
                       FileCommandScreen{app.page, app.colours, TEXT_FILTERS}, !app.search.match_case);
    if (!end) return;
    // The next Space opens the Find dialog; the report stays on screen.
    Search& s = app.search;
    if (end->match_column) s.match_column = *end->match_column;
    s.search_key.clear();
    s.search_upward = false;
    s.previous_search_upward = false;
    clear_match(s);
}

}  // namespace tarvello
