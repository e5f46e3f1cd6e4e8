/*
 * Checks case folding on single bytes, then on all 256 values at shifting positions. The first
 * test uses a fixed table and runs both the in-place and the copying function; the second works
 * out each result from two byte ranges.
 */
#include <gtest/gtest.h>

#include "master_text/text_search.h"

namespace tarvello::testing {
namespace {

TEST(CaseFold, LowerCaseLettersOfTheLatinSetBecomeUpperCase) {
    // Folding takes 0x20 off, so 0xE9 gives 0xC9. The rule goes by range: 0xF7 moves too, while
    // 0xB5, 0xDF and 0xFF stay.
    const std::vector<std::pair<unsigned char, unsigned char>> cases = {
        {0x00, 0x00}, {'0', '0'},   {'@', '@'},   {'A', 'A'},   {'Z', 'Z'},   {'[', '['},
        {'`', '`'},   {'a', 'A'},   {'m', 'M'},   {'z', 'Z'},   {'{', '{'},   {0x7F, 0x7F},
        {0x8A, 0x8A}, {0x9A, 0x9A}, {0xB5, 0xB5}, {0xC0, 0xC0}, {0xDF, 0xDF}, {0xE0, 0xC0},
        {0xE9, 0xC9}, {0xF6, 0xD6}, {0xF7, 0xD7}, {0xFE, 0xDE}, {0xFF, 0xFF},
    };
    for (const auto& [from, to] : cases) {
        std::string s(1, static_cast<char>(from));
        fold_case(s);
        EXPECT_EQ(static_cast<unsigned char>(s[0]), to) << std::hex << int{from};
        EXPECT_EQ(folded(std::string(1, static_cast<char>(from))), std::string(1, static_cast<char>(to)));
    }
}

TEST(CaseFold, FoldsEveryByteWhereverItStands) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // Every byte at every offset, and texts that end part way through a word of eight.
    for (std::size_t offset = 0; offset < 9; ++offset) {
        SCOPED_TRACE(offset);
        // Offset 3 gives 3 + 256 + 3 = 262 bytes, which leaves six after the last full eight.
        const std::string text = std::string(offset, 'q') + all + all.substr(0, offset);
        const std::string upper = folded(text);
        ASSERT_EQ(upper.size(), text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto in = static_cast<unsigned char>(text[i]);
            const bool lower = (in >= 0x61 && in <= 0x7A) || (in >= 0xE0 && in <= 0xFE);
            ASSERT_EQ(static_cast<unsigned char>(upper[i]), lower ? in - 0x20 : in) << i;
        }
        // Folded bytes lie outside both lower-case ranges, so a second pass must change nothing.
        EXPECT_EQ(folded(upper), upper);
    }
    std::string empty;
    fold_case(empty);
    EXPECT_EQ(empty, "");
}

}  // namespace
}  // namespace tarvello::testing
