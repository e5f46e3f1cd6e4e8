#include <cstdlib>

#include "app/app.h"
#include "app/routines.h"

namespace tarvello {

void exit_command(App& app) {
    Platform& p = app.platform;
    if (selected_count(app.totals) >= 1 && app.selection.selection_changed) {
        const Answer a = p.message_box("Do you want to SAVE selected lines?", "Exit Tarvello!",
                                       Buttons::yes_no_cancel, Icon::none);
        if (a == Answer::cancel) return;
        // Marks that were to be saved and are not stay with the running program.
        if (a == Answer::yes && !save_selected_lines(app)) return;
        shut_down(app);
    }
    if (p.message_box("Do you really want to Quit? ", "Exit Tarvello!", Buttons::yes_no, Icon::question) ==
        Answer::yes)
        shut_down(app);
}

void shut_down(App& app) {
    for (const int n : PROGRAM_DIALOGS)
        if (app.platform.dialog_exists(n)) {
            app.open_dialog = n;  // close_dialog acts only on an open dialog
            close_dialog(app, n);
        }
    release_text(app.master);
    clear_view_text(app.view);
    release_marks(app.selection);
    app.platform.set_cursor(Cursor::arrow);
    app.ended = true;
    throw ProgramEnded{};
}

std::string error_report_text(int code) {
    const int magnitude = std::abs(code) % 1000;
    std::string digits = std::to_string(magnitude);
    digits.insert(0, 3 - digits.size(), '0');
    return std::string("Runtime Error ") + (code < 0 ? "-" : " ") + digits;
}

void error_trap(App& app, int code) {
    app.platform.set_cursor(Cursor::arrow);
    // An open program dialog is modal and would stand in front of the report.
    close_dialog(app, app.open_dialog != 0 ? app.open_dialog : NUMBER_DIALOG);
    app.platform.message_box(error_report_text(code), "Program Error!", Buttons::ok, Icon::stop);
    shut_down(app);
}

}  // namespace tarvello
