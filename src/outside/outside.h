#pragma once
// Printing and outside programs: the print copy and lp, the text editor, Run
// Program and the help file. What they could not start comes back as a
// value; the app tells the user.

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tarvello {

inline constexpr int PRINT_LINES_MIN = 40;
inline constexpr int PRINT_LINES_MAX = 88;
inline constexpr int PRINT_LINES_DEFAULT = 62;
inline constexpr int PRINT_MAX_LINES = 16190;
inline constexpr const char* PRINTER_PROGRAM = "lp";

struct Printing {
    std::string print_file_path;
    std::vector<std::string> print_lines;  // the print routine's own scratch table
};

// The file File > Print... prints, as its dialog chose it.
void set_print_file(Printing& pr, std::string path);
// The page-break copy of `lines` with `n` lines per page.
std::string format_print_file(const std::vector<std::string>& lines, int n);
// The page-break copy of pr.print_lines, `n` lines a page. A number of lines
// out of range takes the default.
std::string page_break_copy(const Printing& pr, int n);

// Whether lp is there to print with.
bool printer_available(const SystemServices& p);
// Hands the file at `path` to lp, as its one argument and never through a
// shell, whatever blanks or shell characters the name holds. False when lp
// could not be started; the printer itself is not watched.
bool print_file(SystemServices& p, const std::string& path);

// What stood in the way of starting a program.
enum class StartProblem {
    not_started,    // the program could not be found or started
    no_editor_set,  // the text editor was to start without a file, which only TARVELLO_EDITOR can
    not_a_program,  // the file chosen to run is no program, here or on PATH
};
struct StartFailure {
    StartProblem problem = StartProblem::not_started;
    std::string program;
    std::string advice;  // what to install or set (not_started)
};

// False when the program could not be found or started.
bool start_program(SystemServices& p, const std::string& name, const std::string& parameters);
// xdg-open with the file; `advice` is what to install when it cannot start.
std::optional<StartFailure> start_desktop_opener(SystemServices& p, const std::string& file,
                                                 const std::string& advice);
// xdg-open started but found no program for the file: what to install.
std::string opener_advice(const ProgramFailed& failed);
// Starts the program the user chose, found by `name` on PATH when `chosen`
// is no program itself, with `argument`.
std::optional<StartFailure> start_chosen_program(SystemServices& p, const std::string& chosen,
                                                 const std::string& name, const std::string& argument);
// The user's text editor: the program named by TARVELLO_EDITOR, else the
// desktop's default application for the file. `file` empty starts it empty.
std::optional<StartFailure> start_text_editor(SystemServices& p, const std::string& file);

// Which help there is to open: the page, else the text, else none.
enum class HelpToOpen { page, text, none };
HelpToOpen help_to_open(const SystemServices& p, const std::string& help_path,
                        const std::string& text_help_path);

// The name of a file shown in a box: A to Z in lower case, the rest as it is.
std::string lower_ascii(std::string text);

}  // namespace tarvello
