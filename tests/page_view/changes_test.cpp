/*
 * Checks how pending screen changes are gathered and joined, and how a match's column is turned
 * into a place on the screen. Changes are collected line by line until they amount to the whole
 * page, either through too many lines or through two scrolls.
 */
#include <gtest/gtest.h>

#include "page_view/changes.h"
#include "page_view/page_view.h"

namespace tarvello::testing {
namespace {

std::vector<int> lines_of(const RowSet& rows) { return {rows.begin(), rows.end()}; }

TEST(RowSet, HoldsEachLineOnceInTheOrderAddedAndAPageMoreIsThePage) {
    RowSet rows;
    EXPECT_TRUE(rows.empty());
    // The repeated 7 and 3 are dropped and keep their first places.
    for (const int line : {7, 3, 7, 9, 3}) rows.add(line);
    EXPECT_EQ(lines_of(rows), (std::vector<int>{7, 3, 9}));
    EXPECT_TRUE(rows.contains(9));
    EXPECT_FALSE(rows.contains(8));
    EXPECT_FALSE(rows.whole_page());

    RowSet full;
    // PAGE_ROWS different lines are not yet the whole page. It takes one more different line, and
    // a repeat doesn't count.
    for (int line = 0; line < PAGE_ROWS; ++line) full.add(line);
    EXPECT_FALSE(full.whole_page());
    full.add(PAGE_ROWS - 1);  // one already held is no more
    EXPECT_FALSE(full.whole_page());
    full.add(PAGE_ROWS);
    EXPECT_TRUE(full.whole_page());
    EXPECT_FALSE(full.empty());

    rows |= full;
    EXPECT_TRUE(rows.whole_page());
}

TEST(Changes, JoinTheirFlagsLinesAndMatchesAndTwoScrollsAreThePage) {
    Changes a;
    a.lines.add(4);
    a.totals = true;
    a.scrolled = 1;
    a.matches.push_back({4, 2, 3});
    Changes b;
    b.lines.add(5);
    b.caption = true;
    b.matches.push_back({5, 1, 3});
    a |= b;
    EXPECT_EQ(lines_of(a.lines), (std::vector<int>{4, 5}));
    EXPECT_TRUE(a.totals && a.caption);
    EXPECT_FALSE(a.page || a.strip || a.window);
    EXPECT_EQ(a.scrolled, 1);
    EXPECT_EQ(a.matches, (std::vector<Match>{{4, 2, 3}, {5, 1, 3}}));

    Changes up;
    // Scrolls of 1 and -1 don't cancel out to nothing: the scroll is dropped and the whole page is
    // asked for.
    up.scrolled = -1;
    a |= up;
    EXPECT_EQ(a.scrolled, 0);
    EXPECT_TRUE(a.page);

    EXPECT_TRUE(Changes{}.empty());
    EXPECT_FALSE(b.empty());
}

TEST(ScreenColumn, CountsFromTheFirstColumnInBytesOrInCells) {
    struct Case {
        TextEncoding encoding;
        std::string shown;
        int column;
        int first_column;
        int expected;
    };
    // Column counts from 1 in bytes, while the first column counts in cells. In the last case byte
    // 4 follows a character two cells wide, and starting at cell 2 takes one off, which gives 1. A
    // negative result lies left of the view.
    const std::vector<Case> cases = {
        {TextEncoding::windows_1252, "abcdef", 1, 1, 0},
        {TextEncoding::windows_1252, "abcdef", 5, 1, 4},
        {TextEncoding::windows_1252, "abcdef", 5, 3, 2},
        {TextEncoding::windows_1252, "abcdef", 2, 3, -1},
        // "é" is two bytes and one cell; the wide "中" three bytes and two cells.
        {TextEncoding::utf8,
         "\xC3\xA9"
         "ab",
         3, 1, 1},
        {TextEncoding::utf8,
         "\xE4\xB8\xAD"
         "ab",
         4, 1, 2},
        {TextEncoding::utf8,
         "\xE4\xB8\xAD"
         "ab",
         4, 2, 1},
    };
    PageView pv;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown + " " + std::to_string(c.column));
        pv.first_column = c.first_column;
        EXPECT_EQ(screen_column(pv, c.encoding, c.shown, c.column), c.expected);
    }
}

}  // namespace
}  // namespace tarvello::testing
