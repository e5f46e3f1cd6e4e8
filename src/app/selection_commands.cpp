// The selection's commands: they change the marks and the totals, and the
// app draws what changed.

#include "app/app.h"
#include "app/routines.h"
#include "app/screen.h"

namespace tarvello {

void report_no_selection(App& app, const std::string& prefix) {
    app.platform.message_box("Sorry, No Lines are Selected!", prefix + "Selected Lines", Buttons::ok,
                             Icon::information);
}

void copy_selected_lines(App& app) {
    // The desktop takes the text in copies of its own, UTF-16 among them.
    if (!memory_for(app, 4 * marked_text_bytes(app), "copy the marked lines")) return;
    const std::string text = copy_text(app.selection, app.totals, app.view, app.master);
    // The counts may overstate the marks; an empty copy would say nothing.
    if (text.empty()) {
        report_no_selection(app, "Copy ");
        return;
    }
    app.platform.set_clipboard_text(text);
}

void unselect_all_lines(App& app) {
    if (selected_count(app.totals) == 0 || !app.master.file_loaded) return;
    const Answer a = app.platform.message_box("Are you sure?  Can't UNDO!", "UnSelect All Lines",
                                              Buttons::yes_no, Icon::question);
    if (a != Answer::yes) return;
    leave_selected_view(app);
    clear_selection(app.selection, app.totals);
    show_changes(app, {.page = true, .strip = true});
}

void select_medium(App& app, int medium) {
    static constexpr Command items[] = {Command::medium_qic80, Command::medium_zip, Command::medium_cd};
    for (int m = MEDIUM_QIC80; m <= MEDIUM_CD; ++m)
        set_item_check(app, items[m - 1], m == medium ? MenuItemState::checked : MenuItemState::unchecked);
    set_other_medium_check(app, medium == MEDIUM_OTHER);
    set_medium(app.totals, medium);
    show_changes(app, {.strip = true});
}

}  // namespace tarvello
