// The page-break print copy of any lines with any page length.

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int n = static_cast<int>(static_cast<std::int8_t>(data[0]));
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string> lines = tarvello::split_lines(rest, tarvello::PRINT_MAX_LINES);
    const std::string copy = tarvello::format_print_file(lines, n);
    // Each line with its CR LF, a form-feed line after every n, a form feed at the end.
    std::string expected = "\r\n";
    int count = 0;
    for (const std::string& line : lines) {
        expected += line + "\r\n";
        if (++count == n) {
            expected += "\x0C\r\n";
            count = 0;
        }
    }
    expected += '\x0C';
    tarvello::fuzzing::require(copy == expected, "print copy differs");
    return 0;
}
