/*
 * Drives the viewer with key presses and checks where the page stands, whether anything was drawn
 * and what the search remembers. A fixture test loads text, sets page or search state directly,
 * sends a scan code, then reads the state and the scripted screen. The page's top and bottom lines
 * count from 0 and are set together as a pair, while the numbers on the screen count from 1. The
 * last test calls the line scroll on plain structs, with no application or screen around it.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

constexpr int HOME = 0x47, PAGE_UP = 0x49, LEFT = 0x4B, RIGHT = 0x4D, END = 0x4F, PAGE_DOWN = 0x51;

// Rows are looked for at their full width, so the expected text needs the same trailing blanks; a
// longer string would be cut.
std::string padded(std::string s) {
    s.resize(VISIBLE_COLUMNS, ' ');
    return s;
}

using Paging = AppTest;

struct Step {
    int scan;
    int top, bottom;
    // Checked apart from the position, because END on the last page moves nothing and still draws.
    bool drawn;
};

struct PagingCase {
    const char* name;
    int lines;
    int start_top;  // placed before the keys, with the page drawn
    std::vector<Step> steps;
};

TEST_F(Paging, KeysMoveThePageBySharedLinesAndStopAtTheEnds) {
    const std::vector<PagingCase> cases = {
        {"down to the end",
         100,
         0,
         {{PAGE_DOWN, 27, 54, true},
          {PAGE_DOWN, 54, 81, true},
          {PAGE_DOWN, 72, 99, true},
          {PAGE_DOWN, 72, 99, false}}},
        {"up to the start",
         100,
         72,
         {{PAGE_UP, 45, 72, true}, {PAGE_UP, 18, 45, true}, {PAGE_UP, 0, 27, true}, {PAGE_UP, 0, 27, false}}},
        {"end and home",
         1000,
         500,
         {{END, 972, 999, true}, {END, 972, 999, true}, {HOME, 0, 27, true}, {HOME, 0, 27, true}}},
        {"ten lines",
         10,
         0,
         {{PAGE_DOWN, 0, 9, false}, {PAGE_UP, 0, 9, false}, {HOME, 0, 9, true}, {END, 0, 9, true}}},
        {"one line",
         1,
         0,
         {{PAGE_DOWN, 0, 0, false}, {PAGE_UP, 0, 0, false}, {END, 0, 0, true}, {HOME, 0, 0, true}}},
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.name);
        load_numbered(c.lines);
        app->page.top_line = c.start_top;
        app->page.bottom_line = c.start_top + app->page.lines_per_page;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.scan);
            // Comparing the generation around the key press also notices a redraw that leaves the
            // same picture, which comparing the text could not.
            const auto before = platform.main_surface.generation();
            press_scan(s.scan);
            EXPECT_EQ(app->page.top_line, s.top);
            EXPECT_EQ(app->page.bottom_line, s.bottom);
            EXPECT_EQ(platform.main_surface.generation() != before, s.drawn);
        }
    }
}

TEST_F(Paging, TheDrawnPageShowsItsLinesAndNumbers) {
    load_numbered(100);
    press_scan(PAGE_DOWN);
    const ColourScheme& c = app->colours;
    EXPECT_TRUE(platform.shows_text(3, 2, padded("line 28"), c.normal_fg, c.normal_bg));
    EXPECT_TRUE(platform.shows_text(3, 407, padded("line 55"), c.normal_fg, c.normal_bg));
    EXPECT_TRUE(platform.shows_text(371, 425, "   28", c.data_fg, c.status_bg));
    EXPECT_TRUE(platform.shows_text(467, 425, "   55", c.data_fg, c.status_bg));
}

struct StateCase {
    int scan;
    bool clears_match;
    int find_selected_pos;
    int find_selected_prev;
    bool search_upward;
};

// The page keys restart the scan index, HOME and END move the previous find to the first or last
// line, and HOME also turns the search downward. LEFT alone keeps the match.
TEST_F(Paging, EachKeyResetsItsOwnShareOfTheSearchState) {
    // Starting values: match on line 40, scan index 3, previous find 7, searching up.
    const std::vector<StateCase> cases = {
        {PAGE_DOWN, true, 0, 7, true}, {PAGE_UP, true, 0, 7, true}, {HOME, true, 3, 0, false},
        {END, true, 3, 99, true},      {RIGHT, true, 3, 7, true},   {LEFT, false, 3, 7, true},
    };
    load_numbered(100);
    for (const StateCase& c : cases) {
        // Mid-text and mid-row, and at both ends, so that moving and not moving both count.
        for (const int top : {27, 0, 72}) {
            SCOPED_TRACE(::testing::Message() << "scan " << c.scan << " top " << top);
            app->page.top_line = top;
            app->page.bottom_line = top + 27;
            // The column goes to its own limit together with the page: at top 0 neither PAGE_UP
            // nor LEFT can move, at top 72 neither PAGE_DOWN nor RIGHT.
            app->page.first_column = top == 0 ? 1 : top == 72 ? MAX_FIRST_COLUMN : 5;
            app->search.match = Match{40};
            app->view.find_selected_pos = 3;
            app->view.find_selected_prev = 7;
            app->search.search_upward = true;
            press_scan(c.scan);
            EXPECT_EQ(match_line(app->search), c.clears_match ? std::nullopt : std::optional<int>(40));
            EXPECT_EQ(app->view.find_selected_pos, c.find_selected_pos);
            EXPECT_EQ(app->view.find_selected_prev, c.find_selected_prev);
            EXPECT_EQ(app->search.search_upward, c.search_upward);
        }
    }
}

TEST_F(Paging, ColumnsStopAtOneAndAtTheLimit) {
    std::string wide;
    // At the right limit 126 characters are skipped and 79 compared, 205 in all, so 250 still fill
    // the row with text.
    for (int i = 0; i < 250; ++i) wide += static_cast<char>('a' + i % 26);
    load_lines({wide, "x"});
    const ColourScheme& c = app->colours;
    // Only 126 of the 130 presses can move the column. The last four must draw nothing yet still
    // clear the match, which is why it is set anew before each press.
    for (int i = 0; i < 130; ++i) {
        app->search.match = Match{1};
        const auto before = platform.main_surface.generation();
        press_scan(RIGHT);
        EXPECT_EQ(match_line(app->search), std::nullopt) << "press " << i;
        EXPECT_EQ(platform.main_surface.generation() != before, i < 126) << "press " << i;
    }
    EXPECT_EQ(app->page.first_column, MAX_FIRST_COLUMN);
    // The first column counts from 1, so column 127 begins at index 126 of the string.
    EXPECT_TRUE(platform.shows_text(3, 2, wide.substr(126, 79), c.normal_fg, c.normal_bg));
    for (int i = 0; i < 130; ++i) {
        const auto before = platform.main_surface.generation();
        press_scan(LEFT);
        EXPECT_EQ(platform.main_surface.generation() != before, i < 126) << "press " << i;
    }
    EXPECT_EQ(app->page.first_column, 1);
    EXPECT_TRUE(platform.shows_text(3, 2, wide.substr(0, 79), c.normal_fg, c.normal_bg));
}

TEST_F(Paging, EndWithNothingLoadedStaysOnLineZero) {
    app->view.find_selected_prev = 9;
    press_scan(END);
    EXPECT_EQ(app->page.top_line, 0);
    EXPECT_EQ(app->page.bottom_line, app->page.top_line + app->page.lines_per_page);
    // END stores the number of the last line here; with no text that is 0, in place of the 9 set
    // above.
    EXPECT_EQ(app->view.find_selected_prev, 0);
    EXPECT_TRUE(app->search.search_upward);
    const ColourScheme& c = app->colours;
    EXPECT_TRUE(platform.shows_text(3, 2, padded(""), c.normal_fg, c.normal_bg));
    EXPECT_TRUE(platform.shows_text(371, 425, "    1", c.data_fg, c.status_bg));
    // The other keys have nothing to move either.
    for (const int scan : {PAGE_DOWN, PAGE_UP, HOME, 0x48, 0x50}) {
        press_scan(scan);
        EXPECT_EQ(app->page.top_line, 0) << scan;
    }
}

}  // namespace
}  // namespace tarvello::testing

namespace tarvello::testing {
namespace {

// The line scroll's state: the page moves a line, and the change names the
// scroll for the screen; at either end of the text nothing moves.
TEST(ScrollByLine, MovesThePageALineAndNamesTheScrollUnlessAtAnEnd) {
    struct Case {
        int top;
        int direction;
        int new_top;
        int scrolled;
    };
    const std::vector<Case> cases = {
        {0, 1, 1, 1}, {5, -1, 4, -1}, {0, -1, 0, 0}, {72, 1, 72, 0}, {71, 1, 72, 1}};
    MasterText m;
    // With the last line at 99 and 27 lines below the top one, the highest top is 72: from 71 a
    // step down still moves, from 72 it does not.
    m.last_line = 99;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.top) + " " + std::to_string(c.direction));
        PageView pv;
        pv.top_line = c.top;
        pv.bottom_line = c.top + pv.lines_per_page;
        const Changes changes = scroll_by_line(pv, m, c.direction);
        EXPECT_EQ(pv.top_line, c.new_top);
        EXPECT_EQ(pv.bottom_line, c.new_top + pv.lines_per_page);
        EXPECT_EQ(changes.scrolled, c.scrolled);
        EXPECT_TRUE(changes.lines.empty());
    }
}

}  // namespace
}  // namespace tarvello::testing
