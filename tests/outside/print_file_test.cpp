/*
 * Checks the exact bytes format_print_file builds from a list of lines and a page length.
 */
#include <gtest/gtest.h>

#include "outside/outside.h"

namespace tarvello::testing {
namespace {

TEST(FormatPrintFile, WritesLinesWithAFormFeedLineAfterEveryPage) {
    struct Case {
        std::vector<std::string> lines;
        int n;
        std::string expected;
    };
    // Each page opens with CR LF. A last page that is exactly full is followed by an empty one:
    // three lines at three a page give two form feeds, two lines give one.
    const std::vector<Case> cases = {
        {{}, 3, "\r\n\x0C"},
        {{"a"}, 3, "\r\na\r\n\x0C"},
        {{"a", "b", "c"}, 3, "\r\na\r\nb\r\nc\r\n\x0C\r\n\x0C"},
        {{"a", "b", "c", "d"}, 3, "\r\na\r\nb\r\nc\r\n\x0C\r\nd\r\n\x0C"},
        {{"a", "b"}, 1, "\r\na\r\n\x0C\r\nb\r\n\x0C\r\n\x0C"},
        // Bytes go through untouched: tabs, empty lines, 8-bit characters.
        {{"", "x\ty", "\xE9\xFF"}, 40, "\r\n\r\nx\ty\r\n\xE9\xFF\r\n\x0C"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_print_file(c.lines, c.n), c.expected) << c.lines.size();
}

}  // namespace
}  // namespace tarvello::testing
