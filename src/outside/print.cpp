// The print routine's copy: a text file goes to the default printer as it
// is, or as a copy with a form feed after every n lines.

#include <utility>

#include "outside/outside.h"

namespace tarvello {

void set_print_file(Printing& pr, std::string path) { pr.print_file_path = std::move(path); }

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

std::string page_break_copy(const Printing& pr, int n) {
    if (n > PRINT_LINES_MAX || n < PRINT_LINES_MIN) n = PRINT_LINES_DEFAULT;
    return format_print_file(pr.print_lines, n);
}

bool printer_available(const SystemServices& p) { return !p.find_program(PRINTER_PROGRAM).empty(); }

bool print_file(SystemServices& p, const std::string& path) { return p.start_program(PRINTER_PROGRAM, path); }

}  // namespace tarvello
