// The print routine: a text file goes to the default printer as it is, or as a
// copy with a form feed after every n lines.

#include <cstring>

#include "outside/outside.h"
#include "platform/files.h"

namespace tarvello {

namespace {

const std::string PRINT_COMMAND_HEAD = "TYPE ";
const std::string PRINT_COMMAND_TAIL = " > PRN";
const std::string PRINTER_PROGRAM = "lp";

void report_no_printer_program(StandardDialogs& p) {
    report_cannot_start(p, PRINTER_PROGRAM,
                        "Install the cups-client package, which provides lp.\r\n\r\nNothing was printed.");
}

}  // namespace

void report_print_failure(StandardDialogs& p, const std::string& path, int error) {
    report_print_failure(p, path,
                         error == ERROR_CHANGED_BY_READING ? std::string(CHANGED_BY_READING)
                                                           : std::string(std::strerror(error)));
}

void report_print_failure(StandardDialogs& p, const std::string& path, const std::string& description) {
    p.message_box(path + "\r\n\r\n" + description + "\r\n\r\nNothing was printed.", "Cannot Print File!",
                  Buttons::ok, Icon::exclamation);
}

std::string format_print_file(const std::vector<std::string>& lines, int n) {
    std::size_t size = 3;
    for (const auto& line : lines) size += line.size() + 2;
    if (n > 0) size += 3 * (lines.size() / static_cast<std::size_t>(n));
    std::string out;
    out.reserve(size);
    out += "\r\n";
    int count = 0;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
        if (++count == n) {
            out += "\x0C\r\n";
            count = 0;
        }
    }
    out += '\x0C';
    return out;
}

bool dos_print(Platform& p, Printing& pr, const std::vector<std::string>& text_filters,
               const std::string& browse_dir) {
    // Without lp nothing can be printed: said before any question is asked.
    if (p.find_program(PRINTER_PROGRAM).empty()) {
        report_no_printer_program(p);
        return false;
    }
    if (p.message_box("Choose Yes to Select and Print any File.\r\n"
                      "Prints File with DOS after Prompting for\r\n"
                      "Insert Page Breaks and Lines Per Page.",
                      "Temporary DOS Printing Routine", Buttons::yes_no, Icon::question) != Answer::yes)
        return false;
    pr.print_file_path = "*.*";
    const auto chosen = p.open_file_dialog(
        text_file_dialog(text_filters, "Open Text File to Print", browse_dir, pr.print_file_path));
    pr.print_file_path = chosen ? *chosen : std::string();
    // A name typed for a file that is not there prints nothing.
    if (pr.print_file_path.empty() || !p.file_exists(pr.print_file_path)) return false;
    // As-is goes straight to the printer; with breaks, the lines per page are asked first.
    const Answer breaks = p.message_box(
        "Select Yes to Insert Page Breaks (Dot Matrix).\r\n"
        "Select No to Print File As-Is (HP Inkjet).\r\n"
        "Select Cancel to Abort Printing.",
        "Insert Page Breaks before Printing?", Buttons::yes_no_cancel, Icon::question);
    if (breaks == Answer::no)
        run_dos_command(p, PRINT_COMMAND_HEAD + pr.print_file_path + PRINT_COMMAND_TAIL);
    return breaks == Answer::yes;
}

bool agree_to_print_first(StandardDialogs& p, const std::string& left_out, int most) {
    return p.message_box(left_out + "\r\nOnly the first " + std::to_string(most) +
                             " can be printed with page breaks.\r\n\r\n"
                             "Choose OK to print them.\r\n"
                             "Choose Cancel to print nothing.",
                         "Temporary DOS Printing Routine", Buttons::ok_cancel,
                         Icon::exclamation) == Answer::ok;
}

std::string page_break_copy(Printing& pr, int n) {
    if (n > PRINT_LINES_MAX || n < PRINT_LINES_MIN) n = PRINT_LINES_DEFAULT;
    std::string copy = format_print_file(pr.print_lines, n);
    pr.print_line_count = static_cast<int>(pr.print_lines.size() % static_cast<std::size_t>(n));
    return copy;
}

void print_copy(Platform& p, const std::string& temp_path) {
    run_dos_command(p, PRINT_COMMAND_HEAD + temp_path + PRINT_COMMAND_TAIL);
}

void run_dos_command(Platform& p, const std::string& command) {
    // The command names one file; the path between the fixed head and tail is
    // taken whole, whatever blanks, quotes or ">" it holds, and reaches the
    // printer program as one argument, never through a shell.
    const std::size_t head = PRINT_COMMAND_HEAD.size();
    const std::size_t tail = PRINT_COMMAND_TAIL.size();
    if (command.size() <= head + tail || command.compare(0, head, PRINT_COMMAND_HEAD) != 0 ||
        command.compare(command.size() - tail, tail, PRINT_COMMAND_TAIL) != 0)
        return;
    // The printer is not watched, but without lp nothing was printed at all.
    if (!p.start_program(PRINTER_PROGRAM, command.substr(head, command.size() - head - tail)))
        report_no_printer_program(p);
}

}  // namespace tarvello
