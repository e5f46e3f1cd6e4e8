// The saved-selection file's commands: the save's questions, its dialog, the
// wait for a slow reader and its failure boxes; re-select.

#include <new>

#include "app/app.h"
#include "app/screen.h"
#include "app/write_wait.h"

namespace tarvello {

namespace {

void report_save_failure(App& app, const std::string& description) {
    app.platform.set_cursor(Cursor::arrow);
    app.platform.message_box("Please Write Down Error for Programmer!\r\n" + description,
                             "Whoops! Sorry! Error!", Buttons::ok, Icon::stop);
}

// More marked lines than a file holds: asks whether to save the first ones.
bool agree_to_leave_out(App& app) {
    const int marked = marked_line_count(app.selection, app.master);
    if (marked <= listed_limit(app.master)) return true;
    const std::string limit = std::to_string(MAX_LISTED);
    return app.platform.message_box(std::to_string(marked) + " lines are marked, but a saved file holds " +
                                        limit + ".\r\n" + std::to_string(marked - MAX_LISTED) +
                                        " marked lines would be left out.\r\n\r\n"
                                        "Choose OK to save the first " +
                                        limit +
                                        " lines.\r\n"
                                        "Choose Cancel to save nothing.",
                                    "Save Selected Lines", Buttons::ok_cancel,
                                    Icon::exclamation) == Answer::ok;
}

}  // namespace

bool save_selected_lines(App& app) {
    // The lines are read from the master text, not the view's table.
    if (app.view.viewing_selected) leave_selected_view(app);
    if (!memory_for(app, 2 * marked_text_bytes(app), "save the marked lines")) return false;
    SelectionFiles& f = app.files;
    if (selected_count(app.totals) < 1) {
        report_no_selection(app, "Save ");
        return false;
    }
    // Asked before anything is recounted, so Cancel leaves the strip as it was.
    if (!agree_to_leave_out(app)) return false;
    try {
        FileDialogSpec request =
            text_file_dialog(TEXT_FILTERS, "Save Text File", f.save_dir, save_dialog_field(f));
        request.overwrite_prompt = true;
        const auto chosen = app.platform.save_file_dialog(request);
        if (!chosen) {
            save_cancelled(f);
            return false;
        }
        save_chosen(f, *chosen);
        app.platform.set_cursor(Cursor::hourglass);
        const SaveCount count = count_for_save(app.selection, app.totals, app.master);
        show_changes(app, {.totals = true});
        const Date today = app.platform.today();
        {
            // A pipe that takes its time keeps the window alive, and the user may stop it.
            WriteWait wait(app.platform, "Saving the selected lines to\r\n" + f.save_file_name);
            write_saved_selection(f, app.selection, app.master, count, today, wait.options());
        }
        app.platform.set_cursor(Cursor::arrow);
        return true;
    } catch (const FileError& e) {
        report_save_failure(app, std::string(e.what()) + " (error " + std::to_string(e.error()) + ") " +
                                     e.doing() + " " + f.save_file_name);
    } catch (const std::bad_alloc&) {
        report_save_failure(app, "Out of memory (error " + std::to_string(ERROR_OUT_OF_MEMORY) + ")");
    } catch (const std::exception& e) {
        report_save_failure(app, std::string(e.what()) + " (error " + std::to_string(ERROR_UNEXPECTED) + ")");
    }
    return false;
}

void reselect_lines(App& app) {
    MasterText& m = app.master;
    const bool matched =
        reselect_lines(app.platform, app.files, app.selection, app.totals, m,
                       DialogPaths{m.master_path, m.previous_path, m.browse_dir}, app.view.selected_text,
                       FileCommandScreen{app.page, app.colours, TEXT_FILTERS}, !app.search.match_case);
    if (!matched) return;
    // The next Space opens the Find dialog; the report stays on screen.
    Search& s = app.search;
    s.search_key.clear();
    s.search_upward = false;
    s.previous_search_upward = false;
    clear_match(s);
}

}  // namespace tarvello
