// Commands whose steps reach into more than one subsystem: each subsystem
// changes its own state, and the command redraws what shows it.

#include "frame/app.h"
#include "platform/files.h"

namespace tarvello {

void select_colours(App& app) {
    Search& s = app.search;
    if (s.dialog_open) return;
    s.dialog_open = true;
    s.open_dialog = COLOUR_DIALOG;
    open_colour_dialog(app.platform, app.colour_dialog, app.colours);
}

void remove_colour_help(App& app) {
    // Rows of a loaded text lie under the box whatever its length; only an
    // empty window is plain background there.
    const bool page_under = app.master.last_line > 25 || app.master.file_loaded;
    if (hide_colour_help(app.platform, app.colour_dialog, app.colours, page_under) && page_under)
        draw_page(app);
}

void colour_dialog_control(App& app, int id) {
    ColourDialog& d = app.colour_dialog;
    if (id == COLOUR_USE_ID || id == COLOUR_CANCEL_ID) {
        remove_colour_help(app);
        apply_scheme(app.colours, d, id == COLOUR_USE_ID ? 0 : 1);
        redraw_text_area(app);
        close_dialog(app, COLOUR_DIALOG);
    } else if (id == COLOUR_HELP_ID) {
        if (d.colour_help_shown) remove_colour_help(app);
        else show_colour_help(app.platform, d);
    } else if (id == COLOUR_NOW_ID) {
        remove_colour_help(app);
        d.instant_update = app.platform.control_checked(COLOUR_DIALOG, COLOUR_NOW_ID);
        if (d.instant_update) {
            apply_scheme(app.colours, d, 0);
            redraw_text_area(app);
        }
    }
}

void colour_dialog_press(App& app, bool right_button, int x, int y) {
    remove_colour_help(app);
    if (colour_dialog_click(app.platform, app.colour_dialog, app.colours, right_button, x, y))
        redraw_text_area(app);
}

void print_command(App& app) {
    if (!dos_print(app.platform, app.printing, app.frame.text_filters, app.master.browse_dir)) return;
    app.search.print_pending = true;
    app.search.number_text = std::to_string(PRINT_LINES_DEFAULT);
    show_number_dialog(app);
}

void number_dialog_ok(App& app) {
    if (const auto lines_per_page = accept_number_dialog(app)) write_print_file(app, *lines_per_page);
}

void write_print_file(App& app, int n) {
    Printing& pr = app.printing;
    app.search.print_pending = false;
    // A file that vanished or cannot be read since it was chosen is told
    // about; the program and its marks carry on.
    int error = 0;
    bool more = false;
    if (!read_text_file(pr.print_file_path, PRINT_MAX_LINES, pr.print_lines, error, &more)) {
        report_print_failure(app.platform, pr.print_file_path, error);
        return;
    }
    if (more && !agree_to_print_first(app.platform, lines_left_out(pr.print_file_path, PRINT_MAX_LINES)))
        return;
    print_page_break_copy(app.platform, pr, app.frame.print_temp_path, n);
}

void run_notepad(App& app) {
    std::string& saved = app.files.last_saved_file;
    const bool nothing_saved = saved.empty();
    const Answer a = ask_run_notepad(app.platform, saved);
    if (a != Answer::yes && a != Answer::no) return;
    // Yes saves first when nothing is saved yet; No starts the editor empty.
    if (nothing_saved) {
        if (a == Answer::yes) save_selected_lines(app);
    } else if (a == Answer::no) {
        saved.clear();
    }
    start_text_editor(app.platform, saved);
}

void run_program(App& app) {
    Frame& f = app.frame;
    f.run_file = reduced_file_field(f.run_file, "*.EXE");
    // Programs have no extension here: none is added to a typed name.
    FileDialogSpec request;
    request.title = "Choose a Program to Run...";
    request.initial_dir = f.run_dir;
    request.file_field = f.run_file;
    request.filters = dialog_filters(f.exe_filters);
    const auto chosen = app.platform.open_file_dialog(request);
    f.run_file = chosen ? *chosen : std::string();
    // The next dialog opens where this program was found.
    if (f.run_file.empty()) return;
    f.run_dir = path_before_last_slash(f.run_file);
    start_chosen_program(app.platform, f.run_file, path_after_last_slash(f.run_file),
                         app.files.last_saved_file);
}

}  // namespace tarvello
