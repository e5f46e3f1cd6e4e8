#pragma once
// Printing and outside programs: the print routine, the text editor, Run
// Program, help, hot keys and About.

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tarvello {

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

// The print routine's questions and its file dialog; a file chosen to print
// as it is goes to the printer. True when it is to get page breaks: the
// lines per page are asked next. `text_filters` is the filter table of the
// text-file dialogs.
bool dos_print(Platform& p, Printing& pr, const std::vector<std::string>& text_filters,
               const std::string& browse_dir);
// The print file has more lines than a copy with page breaks holds; `left_out`
// says so. True when the first ones are to be printed.
bool agree_to_print_first(StandardDialogs& p, const std::string& left_out, int most = PRINT_MAX_LINES);
// The page-break copy of pr.print_lines, `n` lines a page. A number of lines
// out of range takes the default.
std::string page_break_copy(Printing& pr, int n);
// Prints the copy written to `temp_path`.
void print_copy(Platform& p, const std::string& temp_path);
// A file that could not be read or written: nothing is printed.
void report_print_failure(StandardDialogs& p, const std::string& path, int error);
void report_print_failure(StandardDialogs& p, const std::string& path, const std::string& description);
void run_dos_command(Platform& p, const std::string& command);

// False when the program could not be found or started.
bool start_program(SystemServices& p, const std::string& name, const std::string& parameters);
// The box for a program that could not be found or started, with what to
// install or set.
void report_cannot_start(StandardDialogs& p, const std::string& program, const std::string& advice);
// xdg-open with the file; `advice` goes into the box when it cannot start.
void start_desktop_opener(Platform& p, const std::string& file, const std::string& advice);
// xdg-open started but found no program for the file: what to install.
void report_opener_failure(StandardDialogs& p, const ProgramFailed& failed);
void show_hot_keys(StandardDialogs& p);
void show_help(Platform& p, const std::string& help_path, const std::string& text_help_path);
void show_about(StandardDialogs& p);
// The question before the text editor starts, with the last saved file, if any.
Answer ask_run_notepad(StandardDialogs& p, const std::string& last_saved_file);
// Starts the program the user chose, found by `name` on PATH when `chosen`
// is no program itself, with `argument`; what stands in the way is told.
void start_chosen_program(Platform& p, const std::string& chosen, const std::string& name,
                          const std::string& argument);

// The user's text editor: the program named by TARVELLO_EDITOR, else the
// desktop's default application for the file. `file` empty starts it empty.
// A program that cannot be started is told about.
void start_text_editor(Platform& p, const std::string& file);

}  // namespace tarvello
