/*
 * Checks scan_down and scan_up directly on a MasterText and a Search. Both scans take the line to
 * begin at and the last line to look at, and answer with a TextStop: the line they stopped on and
 * a column counted from 1, with 0 for no match and -1 for a range that is empty in the scan's
 * direction. One test compares them with a simple search over random lines, the other with a table
 * of fixed answers. Each test loads its lines through the fixture before it sets the key and
 * scans.
 */
#include <gtest/gtest.h>

#include <random>

#include "master_text/master_text.h"
#include "search/search.h"
#include "support/test_files.h"

namespace tarvello::testing {
namespace {

// A text as a load leaves it, and the search's settings.
class LineScan : public ::testing::Test {
protected:
    // last_line is the index of the last line, not the count: four lines give 3.
    void load_lines(const std::vector<std::string>& lines) {
        const std::string data = join_lines(lines);
        master.text = split_block(data, MAX_MASTER_LINES);
        master.last_line = master.text.size() - 1;
        master.encoding = encoding_of(data);
        master.file_loaded = true;
    }

    MasterText master;
    Search search;
};

// The scans must give what a plain line-by-line fold and look-up gives.
TEST_F(LineScan, AgreesWithAPlainFoldAndFind) {
    // The fixed seed repeats the same rounds on each run, so a failing round can be run again.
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
    const int last = master.last_line;
    // Had a line been split or lost, indexes into `lines` and into the master text would no longer
    // agree.
    ASSERT_EQ(last, 399);

    // Folds the line but not the key, so the caller folds the key first when case is ignored.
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
        search.match_case = match_case;
        search.search_key = key;
        const int a = static_cast<int>(random() % 400), b = static_cast<int>(random() % 400);
        SCOPED_TRACE(::testing::Message() << "round " << round << " lines " << a << ".." << b);

        int line = a, expected = 0;
        for (; line <= b; ++line)
            if ((expected = reference(line, key, match_case)) > 0) break;
        // Without a match the loop leaves `line` at b + 1, but the scan reports the last line it
        // looked at, b.
        if (a <= b && expected == 0) line = b;
        const TextStop down = scan_down(search, master, a, b);
        EXPECT_EQ(down.column, a > b ? -1 : expected);
        if (a <= b) {
            EXPECT_EQ(down.line, line);
        }

        line = b;
        expected = 0;
        for (; line >= a; --line)
            if ((expected = reference(line, key, match_case)) > 0) break;
        if (a <= b && expected == 0) line = a;
        const TextStop up = scan_up(search, master, b, a);
        EXPECT_EQ(up.column, a > b ? -1 : expected);
        if (a <= b) {
            EXPECT_EQ(up.line, line);
        }
    }
}

TEST_F(LineScan, ReportsWhereItStopped) {
    load_lines({"alpha", "beta", "gamma beta", "delta"});
    search.search_key = "beta";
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
        const TextStop stop =
            c.down ? scan_down(search, master, c.start, c.end) : scan_up(search, master, c.start, c.end);
        EXPECT_EQ(stop.column, c.column);
        if (c.column >= 0) {
            EXPECT_EQ(stop.line, c.line);
        }
    }
}

}  // namespace
}  // namespace tarvello::testing
