// Handing work to other programs: the text editor with the last saved file,
// and any program the user picks.

#include "frame/app.h"

namespace tarvello {

namespace {

const std::string DESKTOP_OPENER = "xdg-open";

std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

bool start_program(App& app, const std::string& name, const std::string& parameters) {
    // No shell: the program and its parameter are separate arguments, each
    // whole, as a cut path would name no file.
    return app.platform.start_program(name, parameters.empty() ? std::nullopt : std::optional(parameters));
}

void report_cannot_start(App& app, const std::string& program, const std::string& advice) {
    app.platform.message_box("\"" + program + "\" could not be found or started.\r\n\r\n" + advice,
                             "Cannot Start Program!", Buttons::ok, Icon::exclamation);
}

void start_desktop_opener(App& app, const std::string& file, const std::string& advice) {
    if (!start_program(app, DESKTOP_OPENER, file)) report_cannot_start(app, DESKTOP_OPENER, advice);
}

void start_text_editor(App& app, const std::string& file) {
    const auto chosen = app.platform.environment("TARVELLO_EDITOR");
    const bool has_editor = chosen && chosen->find_first_not_of(" \t") != std::string::npos;
    if (has_editor) {
        if (!start_program(app, *chosen, file))
            report_cannot_start(app, *chosen,
                                "Set TARVELLO_EDITOR to a text editor on your PATH, or to its full path.");
        return;
    }
    // The desktop opens files, not an empty editor.
    if (file.empty()) {
        app.platform.message_box(
            "No text editor is set to start without a file.\r\n\r\n"
            "Set TARVELLO_EDITOR to your text editor, for example TARVELLO_EDITOR=gedit.",
            "Cannot Start Program!", Buttons::ok, Icon::exclamation);
        return;
    }
    start_desktop_opener(app, file, "Install xdg-utils, or set TARVELLO_EDITOR to your text editor.");
}

void run_notepad(App& app) {
    std::string& saved = app.files.last_saved_file;
    const bool nothing_saved = saved.empty();
    std::string text = nothing_saved ? "Choose YES to SAVE selected lines first!\r\n"
                                       "Then the File will be sent to NotePad.\r\n"
                                     : "Choose YES to send last SAVED file to NotePad!\r\n"
                                       "File: " +
                                           lower_ascii(saved) + "\r\n";
    text +=
        "Choose NO to run Notepad without a file.\r\n"
        "Choose Cancel to Exit and Not Run NotePad.";
    const Answer a = app.platform.message_box(text, "Running NOTEPAD for Edit and Printing!",
                                              Buttons::yes_no_cancel, Icon::none);
    if (a != Answer::yes && a != Answer::no) return;
    // Yes saves first when nothing is saved yet; No starts the editor empty.
    if (nothing_saved) {
        if (a == Answer::yes) save_selected_lines(app);
    } else if (a == Answer::no) {
        saved.clear();
    }
    start_text_editor(app, saved);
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
    // A typed name that is no file here may be a program on PATH.
    std::string program = f.run_file;
    if (!app.platform.is_executable(program)) {
        const std::string on_path =
            app.platform.file_exists(program) || app.platform.directory_exists(program)
                ? std::string()
                : app.platform.find_program(path_after_last_slash(program));
        if (on_path.empty()) {
            app.platform.message_box(
                f.run_file +
                    "\r\n\r\nThis is not a program: there is no file of that name with the "
                    "permission to run, here or on your PATH.",
                "Cannot Run Program!", Buttons::ok, Icon::exclamation);
            return;
        }
        program = on_path;
    }
    if (!start_program(app, program, app.files.last_saved_file))
        report_cannot_start(app, program,
                            "Check that it is a program for this system and that you may run it.");
}

}  // namespace tarvello
