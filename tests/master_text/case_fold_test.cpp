#include <random>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

TEST(CaseFold, LowerCaseLettersOfTheLatinSetBecomeUpperCase) {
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
        const std::string text = std::string(offset, 'q') + all + all.substr(0, offset);
        const std::string upper = folded(text);
        ASSERT_EQ(upper.size(), text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto in = static_cast<unsigned char>(text[i]);
            const bool lower = (in >= 0x61 && in <= 0x7A) || (in >= 0xE0 && in <= 0xFE);
            ASSERT_EQ(static_cast<unsigned char>(upper[i]), lower ? in - 0x20 : in) << i;
        }
        EXPECT_EQ(folded(upper), upper);
    }
    std::string empty;
    fold_case(empty);
    EXPECT_EQ(empty, "");
}

using LineScan = AppTest;

// The scans must give what a plain line-by-line fold and look-up gives.
TEST_F(LineScan, AgreesWithAPlainFoldAndFind) {
    std::mt19937 random(20261221);
    // Few distinct bytes, so that partial and overlapping matches are common.
    const std::string alphabet = "aAbB \xE0\xC0\xF7\xD7\xFF\xDF\t";
    auto pick = [&](int length) {
        std::string s;
        for (int i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
        return s;
    };
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i) lines.push_back(pick(static_cast<int>(random() % 40)));
    load_lines(lines);
    const int last = app->master.last_line;
    ASSERT_EQ(last, 399);

    auto reference = [&](int line, const std::string& key, bool match_case) {
        const std::string text = match_case ? lines[static_cast<std::size_t>(line)]
                                            : folded(lines[static_cast<std::size_t>(line)]);
        const auto at = text.find(key);
        return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
    };
    for (int round = 0; round < 600; ++round) {
        const bool match_case = round % 2 == 0;
        std::string key = pick(1 + static_cast<int>(random() % 5));
        if (!match_case) fold_case(key);
        app->search.match_case = match_case;
        app->search.search_key = key;
        const int a = static_cast<int>(random() % 400), b = static_cast<int>(random() % 400);
        SCOPED_TRACE(::testing::Message() << "round " << round << " lines " << a << ".." << b);

        int line = a, expected = 0;
        for (; line <= b; ++line)
            if ((expected = reference(line, key, match_case)) > 0) break;
        if (a <= b && expected == 0) line = b;
        const TextStop down = scan_down(app->search, app->master, a, b);
        EXPECT_EQ(down.column, a > b ? -1 : expected);
        if (a <= b) {
            EXPECT_EQ(down.line, line);
        }

        line = b;
        expected = 0;
        for (; line >= a; --line)
            if ((expected = reference(line, key, match_case)) > 0) break;
        if (a <= b && expected == 0) line = a;
        const TextStop up = scan_up(app->search, app->master, b, a);
        EXPECT_EQ(up.column, a > b ? -1 : expected);
        if (a <= b) {
            EXPECT_EQ(up.line, line);
        }
    }
}

TEST_F(LineScan, ReportsWhereItStopped) {
    load_lines({"alpha", "beta", "gamma beta", "delta"});
    app->search.search_key = "beta";
    struct Case {
        bool down;
        int start, end;
        int line, column;
    };
    const std::vector<Case> cases = {
        {true, 0, 3, 1, 1},  {true, 2, 3, 2, 7},  {true, 3, 3, 3, 0},  {true, 3, 2, 3, -1},
        {false, 3, 0, 2, 7}, {false, 0, 0, 0, 0}, {false, 1, 1, 1, 1}, {false, 0, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.down << " " << c.start << " " << c.end);
        const TextStop stop = c.down ? scan_down(app->search, app->master, c.start, c.end)
                                     : scan_up(app->search, app->master, c.start, c.end);
        EXPECT_EQ(stop.column, c.column);
        if (c.column >= 0) {
            EXPECT_EQ(stop.line, c.line);
        }
    }
}

}  // namespace
}  // namespace tarvello::testing
