// The saved-selection file's commands: what they need of the view, the page
// and the dialogs' filters, the frame hands them.

#include "frame/app.h"

namespace tarvello {

bool save_selected_lines(App& app) {
    // The lines are read from the master text, not the view's table.
    if (app.view.viewing_selected) leave_selected_view(app);
    return save_selected_lines(app.platform, app.files, app.selection, app.totals, app.master,
                               SaveScreen{app.page, app.colours, app.frame.text_filters});
}

}  // namespace tarvello
