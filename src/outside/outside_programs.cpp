// Handing work to other programs: the text editor with the last saved file,
// and any program the user picks.

#include "outside/outside.h"
#include "platform/files.h"

namespace tarvello {

namespace {

const std::string DESKTOP_OPENER = "xdg-open";

StartFailure cannot_start(const std::string& program, const std::string& advice) {
    return StartFailure{StartProblem::not_started, program, advice};
}

}  // namespace

std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool start_program(SystemServices& p, const std::string& name, const std::string& parameters) {
    // No shell: the program and its parameter are separate arguments, each
    // whole, as a cut path would name no file.
    return p.start_program(name, parameters.empty() ? std::nullopt : std::optional(parameters));
}

std::optional<StartFailure> start_desktop_opener(SystemServices& p, const std::string& file,
                                                 const std::string& advice) {
    // Watched: xdg-open ends at once, and says by its status whether it found a program.
    if (!p.start_watched_program(DESKTOP_OPENER, file)) return cannot_start(DESKTOP_OPENER, advice);
    return std::nullopt;
}

std::string opener_advice(const ProgramFailed& failed) {
    const std::string name = lower_ascii(path_after_last_slash(failed.argument));
    const bool page = name.ends_with(".html") || name.ends_with(".htm");
    return page ? "Your desktop has no program for HTML pages. Install a web browser\r\n"
                  "(for example the firefox-esr package), or make one the default for them."
                : "Your desktop has no program for text files. Install a text editor\r\n"
                  "(for example the mousepad or gedit package), or set TARVELLO_EDITOR to one.";
}

std::optional<StartFailure> start_text_editor(SystemServices& p, const std::string& file) {
    const auto chosen = p.environment("TARVELLO_EDITOR");
    const bool has_editor = chosen && chosen->find_first_not_of(" \t") != std::string::npos;
    if (has_editor) {
        // A name is found on PATH, a path must be whole: a relative one would
        // be taken from whatever folder the program was started in.
        const bool relative = chosen->find('/') != std::string::npos && chosen->front() != '/';
        if (relative || !start_program(p, *chosen, file))
            return cannot_start(*chosen,
                                "Set TARVELLO_EDITOR to a text editor on your PATH, or to its full path.");
        return std::nullopt;
    }
    // The desktop opens files, not an empty editor.
    if (file.empty()) return StartFailure{StartProblem::no_editor_set, DESKTOP_OPENER, {}};
    return start_desktop_opener(p, file, "Install xdg-utils, or set TARVELLO_EDITOR to your text editor.");
}

std::optional<StartFailure> start_chosen_program(SystemServices& p, const std::string& chosen,
                                                 const std::string& name, const std::string& argument) {
    // A typed name that is no file here may be a program on PATH.
    std::string program = chosen;
    if (!p.is_executable(program)) {
        const std::string on_path =
            p.file_exists(program) || p.directory_exists(program) ? std::string() : p.find_program(name);
        if (on_path.empty()) return StartFailure{StartProblem::not_a_program, chosen, {}};
        program = on_path;
    }
    if (!start_program(p, program, argument))
        return cannot_start(program, "Check that it is a program for this system and that you may run it.");
    return std::nullopt;
}

}  // namespace tarvello
