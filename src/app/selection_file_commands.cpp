// The saved-selection file's commands: the save's questions, its dialog, the
// wait for a slow reader and its failure boxes; re-select.

#include <new>

#include "app/app.h"
#include "app/routines.h"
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

bool ask_to_reselect(App& app) {
    const std::string text = selected_count(app.totals) >= 1
                                 ? "Do you want to Re-Select the Lines from a File\r\n"
                                   "previously saved?  Current Selected Lines will\r\n"
                                   "remain unchanged.  If unsure, Save the Current\r\n"
                                   "Lines first.  Then you can Undo by UnSelecting\r\n"
                                   "All Lines and Re-Selecting those just Saved!"
                                 : "Do you want to Re-Select the Lines\r\n"
                                   "from a File previously saved?";
    return app.platform.message_box(text, "Re-Select Lines", Buttons::yes_no, Icon::question) == Answer::yes;
}

// The lines of the chosen file in `lines`, or a box saying why there are
// none. A file too long for the buffer is said so, and the user may stop
// there.
bool read_reselect_lines(App& app, const std::string& path, TextBlock& lines, int most_lines) {
    const ReselectFile read = read_reselect_file(path, lines, most_lines);
    Platform& p = app.platform;
    switch (read.result) {
        case ReselectRead::read: return true;
        case ReselectRead::not_found:
            p.message_box(path, "File Not Found!", Buttons::ok, Icon::exclamation);
            // A file that is not there empties the dialog's field (the path is that field).
            name_master_file(app.master, "*.*");
            return false;
        case ReselectRead::cannot_open:
            p.message_box(path + "\r\n\r\n" + read.reason, "Cannot Open File!", Buttons::ok,
                          Icon::exclamation);
            return false;
        case ReselectRead::too_long: break;
    }
    const std::string limit = std::to_string(most_lines);
    return p.message_box(lines_left_out(path, most_lines) + "\r\nOnly the first " + limit +
                             " can be re-selected.\r\n\r\n"
                             "Choose OK to re-select from them.\r\n"
                             "Choose Cancel to re-select nothing.",
                         "Re-Select Lines", Buttons::ok_cancel, Icon::exclamation) == Answer::ok;
}

// What the run found since the last frame reaches the screen.
void show_report(App& app, const ReportRows& report) {
    for (const auto& [row, key] : report.rows)
        draw_report_key_row(app.platform, app.page, app.master.encoding, row, key);
    if (report.totals) show_changes(app, {.totals = true});
}

// Marks the master lines a saved file names, listing the lines not found on
// the page. False when no file was matched (no master text, refused,
// cancelled or not read).
bool reselect_from_file(App& app) {
    Platform& p = app.platform;
    MasterText& m = app.master;
    if (!m.file_loaded) {
        p.message_box("You must Open the Master File first!", "Cannot Re-Select!  No Master File!",
                      Buttons::ok, Icon::exclamation);
        return false;
    }
    if (!ask_to_reselect(app)) return false;
    // The dialog shares the master's field and folder. The field shows only
    // the name; Cancel brings back what was there.
    const auto chosen = p.open_file_dialog(text_file_dialog(TEXT_FILTERS, "Open Text File to Re-Select From!",
                                                            m.browse_dir, offer_master_field(m)));
    if (!chosen) {
        restore_master_field(m);
        return false;
    }
    name_master_file(m, *chosen);
    const std::string& field = m.master_path;
    set_browse_dir(m, path_before_last_slash(field));
    TextBlock& saved = app.view.selected_text;
    clear_view_text(app.view);
    // Only an Esc typed from now on stops the run.
    p.discard_key_presses();
    const int most_lines = limits_lifted(m) ? m.most_lines : RESELECT_MAX_LINES;
    if (!read_reselect_lines(app, field, saved, most_lines)) {
        clear_view_text(app.view);
        return false;
    }
    p.set_cursor(Cursor::hourglass);
    start_reselect_report(app.files, field);
    draw_report_row(p, TEXT_TOP,
                    "  PROCESSING: " + app.files.reselect_file_title +
                        "  ESC KEY TO ABORT.  LINES NOT FOUND LISTED BELOW.");
    p.present();
    if (saved.empty()) {
        draw_report_no_lines(p, app.page, app.colours);
        p.present();
    } else {
        ReselectRun run(app.files, app.selection, app.totals, m, saved, !app.search.match_case, app.page);
        // Once a frame: what changed reaches the screen, and an Esc typed meanwhile ends the run.
        FramePacer pacer(p);
        while (run.run_until(p, pacer.frame_end_us())) {
            show_report(app, run.take_report());
            p.present();
            if (esc_typed(p)) break;
            pacer.start_frame();
        }
        show_report(app, run.take_report());
        int y = run.report_y();
        draw_report_row(p, y, "  ALL DONE!  REDRAW THE SCREEN WITH 'VIEW:MASTER TEXT' OR PAGE UP/DN, ETC.");
        p.present();
        if (y < app.page.page_bottom_y) {
            y += app.page.line_height;
            draw_report_row(p, y,
                            "  USE 'VIEW:SELECTED TEXT' TO SEE LINES.  PRESS <S> TO JUMP TO SELECTIONS.");
            p.present();
        }
    }
    p.set_cursor(Cursor::arrow);
    return true;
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
    if (!reselect_from_file(app)) return;
    // The next Space opens the Find dialog; the report stays on screen.
    forget_search_key(app.search);
}

}  // namespace tarvello
