#pragma once
// Printing and outside programs: the print routine, the text editor, Run
// Program, help, hot keys and About.

#include <string>
#include <vector>

namespace tarvello {

struct App;

inline constexpr int PRINT_LINES_MIN = 40;
inline constexpr int PRINT_LINES_MAX = 88;
inline constexpr int PRINT_LINES_DEFAULT = 62;
inline constexpr int PRINT_MAX_LINES = 16190;

struct Printing {
    std::string print_file_path;
    int print_line_count = 0;
    std::vector<std::string> print_lines;  // the print routine's own scratch table
};

// The page-break copy of `lines` with `n` lines per page.
std::string format_print_file(const std::vector<std::string>& lines, int n);

void dos_print(App& app);
void write_print_file(App& app, int n);
void run_dos_command(App& app, const std::string& command);
// False when the program could not be found or started.
bool start_program(App& app, const std::string& name, const std::string& parameters);
// The box for a program that could not be found or started, with what to
// install or set.
void report_cannot_start(App& app, const std::string& program, const std::string& advice);
// xdg-open with the file; `advice` goes into the box when it cannot start.
void start_desktop_opener(App& app, const std::string& file, const std::string& advice);
void show_hot_keys(App& app);
void show_help(App& app);
void show_about(App& app);
void run_notepad(App& app);
void run_program(App& app);

// The user's text editor: the program named by TARVELLO_EDITOR, else the
// desktop's default application for the file. `file` empty starts it empty.
// A program that cannot be started is told about.
void start_text_editor(App& app, const std::string& file);

}  // namespace tarvello
