#include <gtest/gtest.h>

#include "selection_files/selection_files.h"

namespace tarvello::testing {
namespace {

TEST(SavedFileText, DateHasNoLeadingZeros) {
    EXPECT_EQ(date_text({2026, 12, 21}), "12-21-2026");
    EXPECT_EQ(date_text({1996, 1, 5}), "1-5-1996");
    EXPECT_EQ(date_text({2000, 10, 1}), "10-1-2000");
}

TEST(SavedFileText, MasterNameUpperCase) {
    struct Case {
        std::string name, upper;
    } cases[] = {
        {"list.txt", "LIST.TXT"},
        {"Mixed-Case_09.Txt", "MIXED-CASE_09.TXT"},
        {"", ""},
        // UTF-8: the letters a-z only; the multi-byte characters stay whole.
        {"li\xC3\xA9ste.txt", "LI\xC3\xA9STE.TXT"},
        {"\xE2\x82\xAC-list.txt", "\xE2\x82\xAC-LIST.TXT"},
        // Not UTF-8 (Latin-1 bytes): 0xE0-0xFE lose bit 5, 0xFF and others stay.
        {"li\xE9ste.txt", "LI\xC9STE.TXT"},
        {"\xE0\xF7\xFE\xFF\xDF", "\xC0\xD7\xDE\xFF\xDF"},
        // Overlong and surrogate forms are not UTF-8.
        {"\xC0\xAF\xE0", "\xC0\xAF\xC0"},
        {"\xED\xA0\x80x", "\xCD\xA0\x80X"},
        // Cut off in the middle of a character.
        {"ab\xE2\x82", "AB\xC2\x82"},
    };
    for (const Case& c : cases) EXPECT_EQ(upper_master_name(c.name), c.upper) << c.name;
}

}  // namespace
}  // namespace tarvello::testing
