/*
 * Runs searches the way a user does, through the Find dialog and then single keys, on a test
 * platform whose pixels, message boxes and dialogs can be read back. A typical test loads a text,
 * sets the page, sends events and compares the match, the page position and the painted cells with
 * values worked out by hand. Lines, screen rows and screen columns count from 0, but a match's
 * column counts from 1. The closing test, on the SearchValue alias, bypasses the keys and checks
 * what search_again itself returns.
 */
#include <set>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// A key code rather than a character: it is sent with key_down_event, while letters go through
// press_char.
constexpr int END = 0x4F;

// The pixel helpers share one geometry: a cell is 8 pixels wide and 15 high, and the first starts
// at x 3, y 2. Row 5, column 2 therefore starts at x 19, y 77.
class SearchEngine : public AppTest {
protected:
    // Types `text` into a fresh Find dialog with the two options set and presses OK.
    void find_text(const std::string& text, bool match_case, bool all_on_page) {
        press_char('F');
        // A failed ASSERT in a helper returns from the helper only; the calling test goes on.
        ASSERT_TRUE(platform.dialog_exists(FIND_DIALOG));
        // Options and text go in before control 102, because that event starts the search. The
        // search is a real one, so on return the caller already has the first match or a not-found
        // box.
        click_box(101, match_case);
        click_box(104, all_on_page);
        platform.set_control_text(FIND_DIALOG, 100, text);
        send(control_event(FIND_DIALOG, 102));
    }
    void click_box(int id, bool ticked) {
        // The tick is stored before the event is sent, so whatever handles the click sees the new
        // state.
        platform.set_control_checked(FIND_DIALOG, id, ticked);
        send(control_event(FIND_DIALOG, id));
    }
    // Places the page at `top` as a paging key would, with no current match.
    void place_page(int top) {
        // lines_per_page is the distance from the top row to the bottom row, 27 in these tests, so
        // a page shows 28 lines: top 72 gives bottom 99.
        app->page.top_line = top;
        app->page.bottom_line = top + app->page.lines_per_page;
        // A match left in place would make the next search go on from that match instead of from
        // the page set here.
        app->search.match.reset();
        show_changes(*app, {.page = true});
    }
    // Screen columns of page row `row` whose cell has the match background.
    std::set<int> painted_columns(int row) const {
        // One pixel, the top left corner, stands for the whole cell, so the result tells where the
        // match background lies but not which letters are on it.
        std::set<int> columns;
        const Rgb match_bg = platform.palette_entry(Surface::main, app->colours.match_bg);
        for (int c = 0; c < VISIBLE_COLUMNS; ++c)
            if (platform.pixel(3 + 8 * c, 2 + 15 * row) == match_bg) columns.insert(c);
        return columns;
    }
    // Stricter than painted_columns: the letters and both colours must agree. The column is a
    // 0-based screen column, so a match at column 3 of an unscrolled line is passed as 2.
    bool shows_match(int row, int column, const std::string& text) const {
        return platform.shows_text(3 + 8 * column, 2 + 15 * row, text, app->colours.match_fg,
                                   app->colours.match_bg);
    }
    // The row exactly as the page draws it, nothing painted over it.
    bool row_is_plain(int row) const {
        return platform.shows_text(3, 2 + 15 * row,
                                   row_text(app->page, app->master, app->page.top_line + row),
                                   app->colours.normal_fg, app->colours.normal_bg);
    }
    std::set<int> painted_rows() const {
        // bottom_line - top_line is the index of the last row, hence the <=. PAGE_ROWS is a second
        // limit, so no row outside the window is probed.
        std::set<int> rows;
        for (int r = 0; r <= app->page.bottom_line - app->page.top_line && r < PAGE_ROWS; ++r)
            if (!painted_columns(r).empty()) rows.insert(r);
        return rows;
    }
    std::size_t not_found_boxes() const {
        // Counts what has piled up in platform.boxes since it was last cleared, which is why tests
        // expect 1, then 2, then 3.
        std::size_t n = 0;
        for (const ShownBox& b : platform.boxes) n += b.caption == "Text Not Found!";
        return n;
    }
    // "line 1" ... "line N", with " key" after the lines listed (0-based).
    void load_with_key(int count, const std::set<int>& key_lines, const std::string& key = "key") {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back("line " + std::to_string(i + 1) + (key_lines.count(i) ? " " + key : ""));
        load_lines(lines);
    }
};

struct CaseSearch {
    bool match_case;
    std::vector<int> found;         // lines found by successive Search Downs
    std::vector<std::string> seen;  // the painted text of each, in its own case
};

TEST_F(SearchEngine, MatchCaseDecidesWhichSpellingsAreFound) {
    const std::vector<CaseSearch> cases = {
        {false, {0, 1, 2}, {"ABC", "aBc", "abc"}},
        {true, {2}, {"abc"}},
    };
    for (const CaseSearch& c : cases) {
        SCOPED_TRACE(c.match_case);
        platform.boxes.clear();
        load_lines({"xx ABC", "aBc yy", "abc", "ABD"});
        find_text("abc", c.match_case, false);
        for (std::size_t i = 0; i < c.found.size(); ++i) {
            // The OK in find_text has already made the first search, so D is pressed only from the
            // second expected line on.
            if (i > 0) press_char('D');
            const int line = c.found[i];
            EXPECT_EQ(match_line(app->search), line);
            EXPECT_EQ(matched_text(app->master, *app->search.match), c.seen[i]);
            // In "xx ABC" the match starts at screen column 3; in the other two lines it opens the
            // line.
            const int column = line == 0 ? 3 : 0;
            EXPECT_TRUE(shows_match(line, column, c.seen[i]));
        }
        EXPECT_EQ(not_found_boxes(), 0u);
        // One search more than there are matches: it has to report the failure instead of starting
        // over from the top.
        press_char('D');
        ASSERT_EQ(not_found_boxes(), 1u);
        // The text as typed, in double quotes, whatever the key was folded to.
        EXPECT_EQ(platform.last_box()->text, "\"abc\"");
        EXPECT_EQ(platform.last_box()->buttons, Buttons::ok);
        EXPECT_EQ(platform.last_box()->icon, Icon::information);
    }
}

struct PageMove {
    const char* name;
    int match;  // the one line holding the key, in a text of 1000 lines
    bool upward;
    int start_top;  // the page before the search
    int top;        // the page after it
    int row;        // the row the match is painted on
};

TEST_F(SearchEngine, AFoundLineIsBroughtOntoThePage) {
    const std::vector<PageMove> cases = {
        {"down, far below", 500, false, 0, 498, 2},
        {"up, far above", 500, true, 972, 475, 25},
        {"down, inside the page", 10, false, 0, 0, 10},
        {"down, on the bottom row", 27, false, 0, 25, 2},
        {"down, near the top of the text", 2, false, 2, 2, 0},
        {"down, first line", 0, false, 0, 0, 0},
        {"down, on the last page", 980, false, 0, 972, 8},
        {"down, last line", 999, false, 500, 972, 27},
        {"up, first line", 0, true, 972, 0, 0},
        {"up, line lines_per_page", 27, true, 500, 0, 27},
        {"up, line after it", 28, true, 500, 3, 25},
        {"up, on the top row", 400, true, 400, 375, 25},
        {"up, inside the last page", 998, true, 972, 972, 26},
        {"up, last line", 999, true, 972, 972, 27},
    };
    for (const PageMove& c : cases) {
        SCOPED_TRACE(c.name);
        load_with_key(1000, {c.match});
        // This search only puts the key and options in place. The page and match it leaves are
        // replaced by place_page, so the key press below starts from start_top.
        find_text("KEY", false, false);  // nothing at all on the first page unless the match is
        platform.boxes.clear();
        place_page(c.start_top);
        send(c.upward ? char_event('U') : char_event('D'));
        ASSERT_TRUE(platform.boxes.empty());
        EXPECT_EQ(app->page.top_line, c.top);
        EXPECT_EQ(app->page.bottom_line, c.top + 27);
        EXPECT_EQ(match_line(app->search), c.match);
        EXPECT_EQ(row_y(app->page, app->search.match->line), 2 + 15 * c.row);
        const int column = static_cast<int>(("line " + std::to_string(c.match + 1) + " ").size());
        EXPECT_TRUE(shows_match(c.row, column, "key"));
        EXPECT_EQ(painted_rows(), (std::set<int>{c.row}));
        // The other rows must look untouched, which catches stray paint as well as a page drawn
        // from the wrong top line.
        for (int r = 0; r < PAGE_ROWS; ++r) {
            if (r != c.row) {
                EXPECT_TRUE(row_is_plain(r)) << r;
            }
        }
    }
}

TEST_F(SearchEngine, ARepeatedSearchStartsAfterTheMatchAndClearsItsPaint) {
    load_with_key(100, {10, 11, 40});
    place_page(0);
    find_text("key", true, false);
    EXPECT_EQ(match_line(app->search), 10);
    EXPECT_EQ(app->page.top_line, 0);
    EXPECT_EQ(painted_rows(), (std::set<int>{10}));
    press_char(' ');
    EXPECT_EQ(match_line(app->search), 11);
    EXPECT_EQ(app->page.top_line, 0);
    // Without All on Page the page is drawn again: only the new match shows.
    EXPECT_EQ(painted_rows(), (std::set<int>{11}));
    // Character 13 repeats the search just as the space did.
    press_char(13);
    EXPECT_EQ(match_line(app->search), 40);
    EXPECT_EQ(app->page.top_line, 38);
}

struct Repeat {
    const char* name;
    int lines;
    std::set<int> key_lines;
    bool all_on_page;
    bool upward;
    int start_top;
    std::vector<int> found;  // match_line after each search; then "Text Not Found!"
};

// match_line 0 alone cannot tell "no match" from "a match on line 0", and the
// plain start rules restart at a match on the page's edge row. A repeated
// search in one direction must move past the current match every time.
TEST_F(SearchEngine, ARepeatedSearchNeverFindsTheCurrentMatchAgain) {
    const std::vector<Repeat> cases = {
        {"line 0 downward", 100, {0}, false, false, 0, {0}},
        {"line 0 downward, All on Page", 100, {0}, true, false, 0, {0}},
        {"line 0 upward", 100, {0, 50}, false, true, 0, {0}},
        {"line 0 upward, All on Page", 100, {0}, true, true, 0, {0}},
        {"lines 1 and 2 on the top row", 100, {1, 2}, false, false, 1, {1, 2}},
        {"first line of the last page", 100, {72, 80}, false, false, 0, {72, 80}},
        {"last three lines upward", 100, {97, 98, 99}, false, true, 72, {99, 98, 97}},
        {"line lines_per_page upward", 100, {5, 27}, false, true, 50, {27, 5}},
        {"a short text, every line", 4, {0, 1, 2, 3}, false, false, 0, {0, 1, 2, 3}},
        {"a short text upward, every line", 4, {0, 1, 2, 3}, false, true, 0, {3, 2, 1, 0}},
        {"page edges with All on Page", 100, {27, 54, 55}, true, false, 0, {27, 55}},
    };
    for (const Repeat& c : cases) {
        SCOPED_TRACE(c.name);
        load_with_key(c.lines, c.key_lines);
        // The dialog is used only to set the options, with a text that matches nothing. The key is
        // then written straight into the search state, so the first real search is the first space
        // below.
        find_text("nothing like it", true, c.all_on_page);
        app->search.search_key = app->search.search_text = "key";
        // The previous direction is the one searched, so no direction change interferes.
        app->search.previous_search_upward = c.upward;
        app->search.search_upward = c.upward;
        place_page(c.start_top);
        // Drops the not-found box that the setup search raised; otherwise the assertion in the
        // loop would fail at once.
        platform.boxes.clear();
        for (const int line : c.found) {
            press_char(' ');
            ASSERT_TRUE(platform.boxes.empty()) << "before line " << line;
            EXPECT_EQ(match_line(app->search), line);
            EXPECT_TRUE(match_line(app->search).has_value());
            EXPECT_LE(app->page.top_line, line);
            EXPECT_GE(app->page.bottom_line, line);
        }
        // Page and match are noted before the search that must fail, since a failure may change
        // neither.
        const int top = app->page.top_line;
        const int match = match_line(app->search).value();
        press_char(' ');
        EXPECT_EQ(not_found_boxes(), 1u);
        EXPECT_EQ(app->page.top_line, top);
        EXPECT_EQ(match_line(app->search), match);
    }
}

// With the key on all 100 lines, a skipped or repeated line shows at once as a wrong number. The
// walk down crosses several page moves, and so does the walk back up.
TEST_F(SearchEngine, EveryLineHoldingTheKeyIsFoundOnceInEachDirection) {
    std::set<int> all;
    for (int i = 0; i < 100; ++i) all.insert(i);
    load_with_key(100, all);
    find_text("KEY", false, false);
    for (int expected = 0; expected < 100; ++expected) {
        if (expected > 0) press_char('d');
        ASSERT_EQ(match_line(app->search), expected);
        // The row is taken from the page as it stands after the search, so the check holds whether
        // or not the page moved.
        const int row = expected - app->page.top_line;
        ASSERT_TRUE(row >= 0 && row < PAGE_ROWS);
        EXPECT_EQ(row_y(app->page, app->search.match->line), 2 + 15 * row);
        EXPECT_EQ(painted_rows(), (std::set<int>{row}));
    }
    press_char('d');
    EXPECT_EQ(not_found_boxes(), 1u);
    place_page(72);
    for (int expected = 99; expected >= 0; --expected) {
        press_char('u');
        ASSERT_EQ(match_line(app->search), expected);
        EXPECT_EQ(painted_rows(), (std::set<int>{expected - app->page.top_line}));
    }
    press_char('u');
    // Two because the box from the downward walk is still in the list.
    EXPECT_EQ(not_found_boxes(), 2u);
}

TEST_F(SearchEngine, AllOnPagePaintsDownToTheBottomAndContinuesBelow) {
    load_with_key(100, {3, 10, 27, 30, 60});
    place_page(0);
    find_text("key", true, true);
    EXPECT_EQ(app->page.top_line, 0);
    EXPECT_EQ(painted_rows(), (std::set<int>{3, 10, 27}));
    EXPECT_EQ(match_line(app->search), 27);
    for (int r : {3, 10, 27})
        EXPECT_TRUE(shows_match(r, static_cast<int>(("line " + std::to_string(r + 1) + " ").size()), "key"));
    press_char('D');
    EXPECT_EQ(match_line(app->search), 30);
    EXPECT_EQ(app->page.top_line, 28);
    EXPECT_EQ(painted_rows(), (std::set<int>{2}));
    press_char('D');
    EXPECT_EQ(match_line(app->search), 60);
    EXPECT_EQ(app->page.top_line, 58);
    press_char('D');
    EXPECT_EQ(not_found_boxes(), 1u);
}

TEST_F(SearchEngine, AllOnPagePaintsUpToTheTopAndContinuesAbove) {
    load_with_key(100, {60, 80, 85, 95});
    find_text("key", true, true);  // downward: 60, then the rest of its page
    send(key_down_event(END));     // the last page, searching upward from now on
    press_char(' ');
    EXPECT_EQ(app->page.top_line, 72);
    EXPECT_EQ(painted_rows(), (std::set<int>{8, 13, 23}));
    EXPECT_EQ(match_line(app->search), 80);
    press_char(' ');
    EXPECT_EQ(match_line(app->search), 60);
    // 60 - 25 = 35, the upward placing on row 25.
    EXPECT_EQ(app->page.top_line, 35);
    EXPECT_EQ(painted_rows(), (std::set<int>{25}));
    press_char(' ');
    EXPECT_EQ(not_found_boxes(), 1u);
    EXPECT_EQ(painted_rows(), (std::set<int>{25}));
}

TEST_F(SearchEngine, AllOnPageKeepsEarlierPaintForAMatchInsideThePage) {
    load_with_key(100, {40, 45, 70});
    place_page(30);
    find_text("key", true, true);
    EXPECT_EQ(painted_rows(), (std::set<int>{10, 15}));
    EXPECT_EQ(match_line(app->search), 45);
    press_char('D');
    EXPECT_EQ(match_line(app->search), 70);
}

// The first search paints 40, 45 and 56 on page 30..57 and leaves 56 as the match. Going up from
// there would meet 45 and 40 again, so a change of direction starts at the page's far edge
// instead.
TEST_F(SearchEngine, AllOnPageStartsAChangedDirectionAtThePageEdge) {
    load_with_key(100, {20, 40, 45, 56, 70});
    place_page(30);
    find_text("key", true, true);
    EXPECT_EQ(painted_rows(), (std::set<int>{10, 15, 26}));
    // Upward after a downward page: from the row below the top, so 40 is not found again.
    press_char('U');
    EXPECT_EQ(match_line(app->search), 20);
    EXPECT_EQ(app->page.top_line, 0);
    // Downward again: from the row above the bottom.
    press_char('D');
    EXPECT_EQ(match_line(app->search), 56);
    EXPECT_EQ(app->page.top_line, 38);
    EXPECT_EQ(painted_rows(), (std::set<int>{2, 7, 18}));
}

struct LinePaint {
    const char* name;
    std::string line;
    std::string key;
    int first_column;
    bool display_tabs;
    std::set<int> painted;  // screen columns in the match colours
    int last_start;         // 1-based start of the last occurrence painted
};

// A start column minus first_column gives the screen column: start 30 with first_column 20 is
// painted from column 10. Occurrences may overlap, so "aa" in "aaaa" starts at 1, 2 and 3 and
// covers columns 0 to 3. With starts 5, 10 and 33, painting ends at 10, still left of column 20,
// and 33 stays unpainted. A shown tab runs to the next multiple of 8, moving the second "abc" to
// start 17; otherwise it takes one column and the start is 8.
TEST_F(SearchEngine, EveryOccurrenceInTheMatchLineIsPainted) {
    // Both ends are included: cols(2, 4) is three columns, the width of "abc".
    auto cols = [](int from, int to) {
        std::set<int> s;
        for (int c = from; c <= to; ++c) s.insert(c);
        return s;
    };
    auto join = [](std::set<int> a, const std::set<int>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const std::string pad20(20, '.');
    const std::vector<LinePaint> cases = {
        {"three times", "x abc y abc z abc", "abc", 1, false,
         join(join(cols(2, 4), cols(8, 10)), cols(14, 16)), 15},
        {"overlapping in aaaa", "aaaa", "aa", 1, false, cols(0, 3), 3},
        {"overlapping in aaab", "aaab", "aa", 1, false, cols(0, 2), 2},
        {"left of first_column", "....abc" + pad20 + "..abc", "abc", 20, false, cols(10, 12), 30},
        {"stops at one left of first_column", "....abc..abc" + pad20 + "abc", "abc", 20, false, {}, 10},
        {"all right of first_column", pad20 + "....abc" + pad20 + "abc", "abc", 20, false,
         join(cols(5, 7), cols(28, 30)), 48},
        {"tabs shown", "ab\tabc\tabc", "abc", 1, true, join(cols(8, 10), cols(16, 18)), 17},
        {"tabs not shown", "ab\tabc\tabc", "abc", 1, false, join(cols(3, 5), cols(7, 9)), 8},
        {"tab first, shown", "\tabc", "abc", 1, true, cols(8, 10), 9},
    };
    for (const LinePaint& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines(40, "plain");
        lines[5] = c.line;
        load_lines(lines);
        // The command switches the setting over, so it is chosen only when the current state
        // differs from the wanted one.
        if (c.display_tabs != app->master.display_tabs) choose(Command::display_tabs);
        // Set before the search, because the paint is placed by the scroll position at that
        // moment.
        app->page.first_column = c.first_column;
        find_text(c.key, true, false);
        ASSERT_EQ(match_line(app->search), 5);
        EXPECT_EQ(painted_columns(5), c.painted);
        EXPECT_EQ(app->search.match->column, c.last_start);
        // With tabs shown the column counts in the expanded line, and matched_text must still give
        // back the key from it.
        EXPECT_EQ(matched_text(app->master, *app->search.match), c.key);
        for (int r = 0; r < PAGE_ROWS; ++r) {
            if (r != 5) {
                EXPECT_TRUE(row_is_plain(r)) << r;
            }
        }
    }
}

TEST_F(SearchEngine, NothingFoundMovesNothingAndRepeats) {
    load_with_key(100, {10});
    place_page(50);
    find_text("Zebra", false, false);
    // Noted after the first failure, so that the repeat can be shown to draw nothing on the main
    // surface.
    const auto drawn = platform.main_surface.generation();
    ASSERT_EQ(not_found_boxes(), 1u);
    EXPECT_EQ(platform.last_box()->text, "\"Zebra\"");
    EXPECT_EQ(app->page.top_line, 50);
    EXPECT_FALSE(match_line(app->search).has_value());
    press_char(' ');
    EXPECT_EQ(not_found_boxes(), 2u);
    EXPECT_EQ(app->page.top_line, 50);
    EXPECT_EQ(platform.main_surface.generation(), drawn);

    // After a match, a fruitless search keeps the match and its paint.
    find_text("key", true, false);  // downward from line 50: not found
    EXPECT_EQ(not_found_boxes(), 3u);
    press_char('U');
    ASSERT_EQ(match_line(app->search), 10);
    const int top = app->page.top_line;
    press_char('U');
    EXPECT_EQ(not_found_boxes(), 4u);
    EXPECT_EQ(match_line(app->search), 10);
    EXPECT_EQ(app->page.top_line, top);
    EXPECT_EQ(painted_rows(), (std::set<int>{10 - top}));
}

// Switching to the selected lines and back moves the page under the match.
TEST_F(SearchEngine, AMatchLeftBehindByAViewSwitchDoesNotHideThePage) {
    load_with_key(100, {5, 60, 61});
    for (int line : {5, 60, 62}) {
        mark_line(*app, line);
    }
    find_text("key", true, false);
    press_char('D');
    ASSERT_EQ(match_line(app->search), 60);
    choose(Command::view_selected);  // the three marked lines, on one page
    ASSERT_TRUE(app->view.viewing_selected);
    press_char('D');
    EXPECT_EQ(not_found_boxes(), 0u);
    EXPECT_EQ(match_line(app->search), 0);
    press_char('D');
    EXPECT_EQ(match_line(app->search), 1);
    choose(Command::view_master);  // back to the whole text, on the page it had
    ASSERT_FALSE(app->view.viewing_selected);
    press_char('D');
    EXPECT_EQ(match_line(app->search), 60);
}

TEST_F(SearchEngine, AKeyWithATabIsFoundButNotPaintedOverExpandedTabs) {
    load_lines({"one", "a\tb here", "three"});
    choose(Command::display_tabs);
    find_text("a\tb", true, false);
    EXPECT_EQ(match_line(app->search), 1);
    EXPECT_TRUE(painted_rows().empty());
}

}  // namespace
}  // namespace tarvello::testing

namespace tarvello::testing {
namespace {

using SearchValue = AppTest;

// The search returns what it found and what is to be drawn; the screen is
// the app's.
TEST_F(SearchValue, ReturnsTheMatchAndThePaintsOverTwoPages) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 60; ++i) lines.push_back("line " + std::to_string(i));
    lines[4] = "a key and key";
    lines[40] = "key";
    load_lines(lines);
    Search& s = app->search;
    // Set without the dialog, so both the typed text and the key actually searched for have to be
    // filled in.
    s.search_text = s.search_key = "key";
    s.all_on_page = true;

    SearchResult r = search_again(s, app->page, app->master, app->selection.key_line);
    EXPECT_EQ(r.end, SearchEnd::found);
    // A Match here is line, column and length. In "a key and key" the key starts at 3 and 11; both
    // are returned for painting, and the last is the match.
    EXPECT_EQ(r.match, (Match{4, 11, 3}));
    EXPECT_EQ(r.changes.matches, (std::vector<Match>{{4, 3, 3}, {4, 11, 3}}));
    EXPECT_TRUE(r.changes.page);
    EXPECT_EQ(app->page.top_line, 0);

    r = search_again(s, app->page, app->master, app->selection.key_line);
    EXPECT_EQ(r.end, SearchEnd::found);
    EXPECT_EQ(r.match, (Match{40, 1, 3}));
    EXPECT_EQ(r.changes.matches, (std::vector<Match>{{40, 1, 3}}));
    // Row 2 would need top 38, but 60 lines of 28 to a page allow 32 at most.
    EXPECT_EQ(app->page.top_line, 32);
    EXPECT_EQ(matched_text(app->master, *r.match), "key");

    r = search_again(s, app->page, app->master, app->selection.key_line);
    EXPECT_EQ(r.end, SearchEnd::not_found);
    EXPECT_TRUE(r.changes.empty());
    EXPECT_EQ(match_line(s), 40);

    s.search_key.clear();
    // An empty key has its own result, so a caller can tell it from a key that was not found.
    EXPECT_EQ(search_again(s, app->page, app->master, app->selection.key_line).end, SearchEnd::no_key);
}

}  // namespace
}  // namespace tarvello::testing
