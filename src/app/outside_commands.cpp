// Printing, the text editor, Run Program, help, the hot keys and About: the
// questions, the dialogs and every box they show. What is started, and how,
// is outside's.

#include <cstring>

#include "app/app.h"
#include "app/routines.h"
#include "app/write_wait.h"
#include "platform/files.h"

namespace tarvello {

namespace {

void report_cannot_start(App& app, const std::string& program, const std::string& advice) {
    app.platform.message_box("\"" + program + "\" could not be found or started.\r\n\r\n" + advice,
                             "Cannot Start Program!", Buttons::ok, Icon::exclamation);
}

void report_start_failure(App& app, const std::optional<StartFailure>& failure) {
    if (!failure) return;
    switch (failure->problem) {
        case StartProblem::not_started: report_cannot_start(app, failure->program, failure->advice); break;
        case StartProblem::no_editor_set:
            app.platform.message_box(
                "No text editor is set to start without a file.\r\n\r\n"
                "Set TARVELLO_EDITOR to your text editor, for example TARVELLO_EDITOR=gedit.",
                "Cannot Start Program!", Buttons::ok, Icon::exclamation);
            break;
        case StartProblem::not_a_program:
            app.platform.message_box(
                failure->program +
                    "\r\n\r\nThis is not a program: there is no file of that name with the "
                    "permission to run, here or on your PATH.",
                "Cannot Run Program!", Buttons::ok, Icon::exclamation);
            break;
    }
}

void report_no_printer_program(App& app) {
    report_cannot_start(app, PRINTER_PROGRAM,
                        "Install the cups-client package, which provides lp.\r\n\r\nNothing was printed.");
}

// The printer is not watched, but without lp nothing was printed at all.
void print_or_report(App& app, const std::string& path) {
    if (!print_file(app.platform, path)) report_no_printer_program(app);
}

void report_print_failure(App& app, const std::string& path, const std::string& description) {
    app.platform.message_box(path + "\r\n\r\n" + description + "\r\n\r\nNothing was printed.",
                             "Cannot Print File!", Buttons::ok, Icon::exclamation);
}

void report_print_failure(App& app, const std::string& path, int error) {
    report_print_failure(app, path,
                         error == ERROR_CHANGED_BY_READING ? std::string(CHANGED_BY_READING)
                                                           : std::string(std::strerror(error)));
}

// The print file has more lines than a copy with page breaks holds; `left_out`
// says so. True when the first ones are to be printed.
bool agree_to_print_first(App& app, const std::string& left_out, int most) {
    return app.platform.message_box(left_out + "\r\nOnly the first " + std::to_string(most) +
                                        " can be printed with page breaks.\r\n\r\n"
                                        "Choose OK to print them.\r\n"
                                        "Choose Cancel to print nothing.",
                                    "Temporary DOS Printing Routine", Buttons::ok_cancel,
                                    Icon::exclamation) == Answer::ok;
}

// The print routine's questions and its file dialog; a file chosen to print
// as it is goes to the printer. True when it is to get page breaks: the
// lines per page are asked next.
bool choose_what_to_print(App& app) {
    Platform& p = app.platform;
    Printing& pr = app.printing;
    // Without lp nothing can be printed: said before any question is asked.
    if (!printer_available(p)) {
        report_no_printer_program(app);
        return false;
    }
    if (p.message_box("Choose Yes to Select and Print any File.\r\n"
                      "Prints File with DOS after Prompting for\r\n"
                      "Insert Page Breaks and Lines Per Page.",
                      "Temporary DOS Printing Routine", Buttons::yes_no, Icon::question) != Answer::yes)
        return false;
    set_print_file(pr, "*.*");
    const auto chosen = p.open_file_dialog(
        text_file_dialog(TEXT_FILTERS, "Open Text File to Print", app.master.browse_dir, pr.print_file_path));
    set_print_file(pr, chosen ? *chosen : std::string());
    // A name typed for a file that is not there prints nothing.
    if (pr.print_file_path.empty() || !p.file_exists(pr.print_file_path)) return false;
    // As-is goes straight to the printer; with breaks, the lines per page are asked first.
    const Answer breaks = p.message_box(
        "Select Yes to Insert Page Breaks (Dot Matrix).\r\n"
        "Select No to Print File As-Is (HP Inkjet).\r\n"
        "Select Cancel to Abort Printing.",
        "Insert Page Breaks before Printing?", Buttons::yes_no_cancel, Icon::question);
    if (breaks == Answer::no) print_or_report(app, pr.print_file_path);
    return breaks == Answer::yes;
}

// The question before the text editor starts, with the last saved file, if any.
Answer ask_run_notepad(App& app, const std::string& last_saved_file) {
    std::string text = last_saved_file.empty() ? "Choose YES to SAVE selected lines first!\r\n"
                                                 "Then the File will be sent to NotePad.\r\n"
                                               : "Choose YES to send last SAVED file to NotePad!\r\n"
                                                 "File: " +
                                                     lower_ascii(last_saved_file) + "\r\n";
    text +=
        "Choose NO to run Notepad without a file.\r\n"
        "Choose Cancel to Exit and Not Run NotePad.";
    return app.platform.message_box(text, "Running NOTEPAD for Edit and Printing!", Buttons::yes_no_cancel,
                                    Icon::none);
}

}  // namespace

void print_command(App& app) {
    if (!choose_what_to_print(app)) return;
    ask_print_lines(app.number_dialog, PRINT_LINES_DEFAULT);
    show_number_dialog(app);
}

void write_print_file(App& app, int n) {
    Printing& pr = app.printing;
    end_print_request(app.number_dialog);
    // A file that vanished or cannot be read since it was chosen is told
    // about; the program and its marks carry on.
    int error = 0;
    bool more = false;
    // With the limits lifted, every line of the file is printed: its lines and its copy are held at once.
    const int most = limits_lifted(app.master) ? app.master.most_lines : PRINT_MAX_LINES;
    std::int64_t size = 0;
    try {
        if (const auto info = file_info(pr.print_file_path)) size = info->size;
    } catch (const FileError&) {
        // The read below says what is wrong.
    }
    if (!memory_for(app, 3 * size, "print the file")) return;
    if (!read_text_file(pr.print_file_path, static_cast<std::size_t>(most), pr.print_lines, error, &more)) {
        report_print_failure(app, pr.print_file_path, error);
        return;
    }
    if (more && !agree_to_print_first(app, lines_left_out(pr.print_file_path, most), most)) return;
    const std::string& temp_path = app.program_files.print_temp_path;
    const std::string copy = page_break_copy(pr, n);
    // Where it can, the copy is written beside the old one and renamed over
    // it, so a printer job still reading the previous copy keeps its own.
    try {
        WriteWait wait(app.platform, "Writing the copy to print to\r\n" + temp_path);
        write_private_file(temp_path, copy, wait.options());
    } catch (const FileError& e) {
        report_print_failure(app, temp_path, e.what());
        return;
    }
    print_or_report(app, temp_path);
}

void run_notepad(App& app) {
    std::string& saved = app.files.last_saved_file;
    const bool nothing_saved = saved.empty();
    const Answer a = ask_run_notepad(app, saved);
    if (a != Answer::yes && a != Answer::no) return;
    // Yes saves first when nothing is saved yet; No starts the editor empty.
    if (nothing_saved) {
        if (a == Answer::yes) save_selected_lines(app);
    } else if (a == Answer::no) {
        forget_saved_file(app.files);
    }
    start_text_editor(app, saved);
}

void run_program(App& app) {
    RunProgram& f = app.run;
    f.run_file = reduced_file_field(f.run_file, "*.EXE");
    // Programs have no extension here: none is added to a typed name.
    FileDialogSpec request;
    request.title = "Choose a Program to Run...";
    request.initial_dir = f.run_dir;
    request.file_field = f.run_file;
    request.filters = dialog_filters(PROGRAM_FILTERS);
    const auto chosen = app.platform.open_file_dialog(request);
    f.run_file = chosen ? *chosen : std::string();
    // The next dialog opens where this program was found.
    if (f.run_file.empty()) return;
    f.run_dir = path_before_last_slash(f.run_file);
    report_start_failure(app,
                         start_chosen_program(app.platform, f.run_file, path_after_last_slash(f.run_file),
                                              app.files.last_saved_file));
}

void start_text_editor(App& app, const std::string& file) {
    report_start_failure(app, start_text_editor(app.platform, file));
}

void report_opener_failure(App& app, const ProgramFailed& failed) {
    app.platform.message_box("\"" + failed.program + "\" could not open\r\n" + failed.argument + "\r\n\r\n" +
                                 opener_advice(failed) + "\r\n\r\n(" + failed.program +
                                 " ended with status " + std::to_string(failed.status) + ".)",
                             "Cannot Start Program!", Buttons::ok, Icon::exclamation);
}

void show_help(App& app) {
    const ProgramFiles& files = app.program_files;
    switch (help_to_open(app.platform, files.help_path, files.text_help_path)) {
        case HelpToOpen::page:
            // The desktop's viewer for the help page.
            report_start_failure(
                app, start_desktop_opener(app.platform, files.help_path,
                                          "Install xdg-utils to open the help in your desktop's viewer."));
            break;
        case HelpToOpen::text: start_text_editor(app, files.text_help_path); break;
        case HelpToOpen::none:
            app.platform.message_box(files.text_help_path, "Cannot Find Help File!", Buttons::ok,
                                     Icon::exclamation);
            break;
    }
}

void show_hot_keys(App& app) {
    // Its lines are columns lined up with blanks.
    app.platform.message_box_in_columns(
        "F: Find Text    D: Search Down   U: Search Up\r\n"
        "G: Goto Line   S: Jump to Next Selected Lines\r\n"
        "Space or Enter:  Continue Search Up or Down\r\n"
        "Home: PageOne    End: LastPage    Esc: Quit",
        "Hot Keys - Tarvello", Buttons::ok, Icon::none);
}

void show_about(App& app) {
    app.platform.message_box("Tarvello  Version " TARVELLO_VERSION
                             "\r\n"
                             "\r\n"
                             "Browses large text listings page by page,\r\n"
                             "totals and prices the files you mark.\r\n"
                             "\r\n"
                             "Copyright (C) 2026 The Tarvello developers.\r\n"
                             "Free to use and share.",
                             "About Tarvello", Buttons::ok, Icon::information);
}

}  // namespace tarvello
