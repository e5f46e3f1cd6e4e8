// Handing work to other programs: the text editor with the last saved file,
// and any program the user picks.

#include "outside/outside.h"

namespace tarvello {

namespace {

const std::string DESKTOP_OPENER = "xdg-open";

std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string path_after_slash(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool start_program(SystemServices& p, const std::string& name, const std::string& parameters) {
    // No shell: the program and its parameter are separate arguments, each
    // whole, as a cut path would name no file.
    return p.start_program(name, parameters.empty() ? std::nullopt : std::optional(parameters));
}

void report_cannot_start(StandardDialogs& p, const std::string& program, const std::string& advice) {
    p.message_box("\"" + program + "\" could not be found or started.\r\n\r\n" + advice,
                  "Cannot Start Program!", Buttons::ok, Icon::exclamation);
}

void start_desktop_opener(Platform& p, const std::string& file, const std::string& advice) {
    // Watched: xdg-open ends at once, and says by its status whether it found a program.
    if (!p.start_watched_program(DESKTOP_OPENER, file)) report_cannot_start(p, DESKTOP_OPENER, advice);
}

void report_opener_failure(StandardDialogs& p, const ProgramFailed& failed) {
    const std::string name = lower_ascii(path_after_slash(failed.argument));
    const bool page = name.ends_with(".html") || name.ends_with(".htm");
    const std::string advice =
        page ? "Your desktop has no program for HTML pages. Install a web browser\r\n"
               "(for example the firefox-esr package), or make one the default for them."
             : "Your desktop has no program for text files. Install a text editor\r\n"
               "(for example the mousepad or gedit package), or set TARVELLO_EDITOR to one.";
    p.message_box("\"" + failed.program + "\" could not open\r\n" + failed.argument + "\r\n\r\n" + advice +
                      "\r\n\r\n(" + failed.program + " ended with status " + std::to_string(failed.status) +
                      ".)",
                  "Cannot Start Program!", Buttons::ok, Icon::exclamation);
}

void start_text_editor(Platform& p, const std::string& file) {
    const auto chosen = p.environment("TARVELLO_EDITOR");
    const bool has_editor = chosen && chosen->find_first_not_of(" \t") != std::string::npos;
    if (has_editor) {
        // A name is found on PATH, a path must be whole: a relative one would
        // be taken from whatever folder the program was started in.
        const bool relative = chosen->find('/') != std::string::npos && chosen->front() != '/';
        if (relative || !start_program(p, *chosen, file))
            report_cannot_start(p, *chosen,
                                "Set TARVELLO_EDITOR to a text editor on your PATH, or to its full path.");
        return;
    }
    // The desktop opens files, not an empty editor.
    if (file.empty()) {
        p.message_box(
            "No text editor is set to start without a file.\r\n\r\n"
            "Set TARVELLO_EDITOR to your text editor, for example TARVELLO_EDITOR=gedit.",
            "Cannot Start Program!", Buttons::ok, Icon::exclamation);
        return;
    }
    start_desktop_opener(p, file, "Install xdg-utils, or set TARVELLO_EDITOR to your text editor.");
}

Answer ask_run_notepad(StandardDialogs& p, const std::string& last_saved_file) {
    std::string text = last_saved_file.empty() ? "Choose YES to SAVE selected lines first!\r\n"
                                                 "Then the File will be sent to NotePad.\r\n"
                                               : "Choose YES to send last SAVED file to NotePad!\r\n"
                                                 "File: " +
                                                     lower_ascii(last_saved_file) + "\r\n";
    text +=
        "Choose NO to run Notepad without a file.\r\n"
        "Choose Cancel to Exit and Not Run NotePad.";
    return p.message_box(text, "Running NOTEPAD for Edit and Printing!", Buttons::yes_no_cancel, Icon::none);
}

void start_chosen_program(Platform& p, const std::string& chosen, const std::string& name,
                          const std::string& argument) {
    // A typed name that is no file here may be a program on PATH.
    std::string program = chosen;
    if (!p.is_executable(program)) {
        const std::string on_path =
            p.file_exists(program) || p.directory_exists(program) ? std::string() : p.find_program(name);
        if (on_path.empty()) {
            p.message_box(chosen +
                              "\r\n\r\nThis is not a program: there is no file of that name with the "
                              "permission to run, here or on your PATH.",
                          "Cannot Run Program!", Buttons::ok, Icon::exclamation);
            return;
        }
        program = on_path;
    }
    if (!start_program(p, program, argument))
        report_cannot_start(p, program,
                            "Check that it is a program for this system and that you may run it.");
}

}  // namespace tarvello
