/*
 * Tests scrolling by one line with the arrow keys, down to the pixels. The main test loads
 * numbered lines, puts a coloured spot on each drawn row and sends one key: a row that still has
 * its spot was shifted, and a row without one was drawn anew. The other tests fix the scroll
 * rectangles and check that a key at either end of the text changes nothing. Where a test sets
 * top_line by hand it sets bottom_line with it, as the two must agree.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

constexpr int UP = 0x48, DOWN = 0x50;
// A spot in the last cell of each row, which the numbered lines leave blank.
constexpr int SPOT_X = 630;
// This is a palette index, so tests compare pixels with the palette entry it selects.
constexpr std::uint8_t SPOT = 4;

std::string padded(std::string s) {
    // Blanks fill the row to its full width, so a match also proves that the spot in the last cell
    // was painted over.
    s.resize(VISIBLE_COLUMNS, ' ');
    return s;
}

using LineScroll = AppTest;

// Rows are 15 pixels apart, so row 27 starts 405 pixels below row 0.
int row_y(int row) { return TEXT_TOP + row * 15; }

// Marks every row, and one pixel beside the text area, so a test can tell
// shifted rows from drawn ones.
void spot_rows(ScriptedPlatform& p) {
    for (int row = 0; row < PAGE_ROWS; ++row)
        p.fill_rect(Surface::main, {SPOT_X, row_y(row) + 7, SPOT_X + 1, row_y(row) + 8}, SPOT);
    // x 637 is past the right edge of the scroll area, 634, so a scroll must leave this pixel
    // where it is.
    p.fill_rect(Surface::main, {637, 100, 638, 101}, SPOT);
}

bool spotted(const ScriptedPlatform& p, int row) {
    return p.pixel(SPOT_X, row_y(row) + 7) == p.palette_entry(Surface::main, SPOT);
}

TEST_F(LineScroll, TheRectanglesOfTheLayoutTable) {
    const Rect scroll = app->page.scroll_area, clip = app->page.scroll_clip, panel = app->page.colour_panel;
    EXPECT_EQ((std::vector<int>{scroll.left, scroll.top, scroll.right, scroll.bottom}),
              (std::vector<int>{3, 2, 634, 421}));
    EXPECT_EQ((std::vector<int>{clip.left, clip.top, clip.right, clip.bottom}),
              (std::vector<int>{3, 2, 634, 421}));
    EXPECT_EQ((std::vector<int>{panel.left, panel.top, panel.right, panel.bottom}),
              (std::vector<int>{2, 8, 297, 166}));
}

struct ScrollCase {
    int scan;
    int start_top;
    int new_row;       // the one row drawn
    int shift;         // rows the others moved by
    std::string text;  // of the new row
};

TEST_F(LineScroll, ShiftsTheTextAreaAndDrawsOnlyTheNewRow) {
    const std::vector<ScrollCase> cases = {
        {DOWN, 0, 27, -1, "line 29"},
        {UP, 10, 0, +1, "line 10"},
    };
    const ColourScheme& c = app->colours;
    for (const ScrollCase& sc : cases) {
        SCOPED_TRACE(sc.scan);
        load_numbered(100);
        app->page.top_line = sc.start_top;
        app->page.bottom_line = sc.start_top + 27;
        // The page fields were set by hand, so the page is drawn first; the spots go on
        // afterwards, or this drawing would cover them.
        show_changes(*app, {.page = true});
        spot_rows(platform);
        // The match and the position are set to values that a scroll has to clear, which the end
        // of the loop checks.
        app->search.match = Match{40};
        app->view.find_selected_pos = 6;
        platform.pumps = platform.validations = 0;
        press_scan(sc.scan);
        // The shift is the way the pixels move, so the top line moves the other way: 0 - (-1) = 1.
        const int top = sc.start_top - sc.shift;
        EXPECT_EQ(app->page.top_line, top);
        EXPECT_EQ(app->page.bottom_line, top + 27);
        for (int row = 0; row < PAGE_ROWS; ++row) {
            if (row == sc.new_row) {
                EXPECT_TRUE(platform.shows_text(3, row_y(row), padded(sc.text), c.normal_fg, c.normal_bg));
            } else {
                // Moved with the pixels, so its spot came along.
                EXPECT_TRUE(spotted(platform, row)) << row;
                EXPECT_TRUE(platform.shows_text(3, row_y(row), "line " + std::to_string(top + row + 1),
                                                c.normal_fg, c.normal_bg))
                    << row;
            }
        }
        // Outside the scroll rectangle nothing moved.
        EXPECT_EQ(platform.pixel(637, 100), platform.palette_entry(Surface::main, SPOT));
        // This is one row below the marked pixel, where the mark would show if the upward scroll
        // had carried it along.
        EXPECT_EQ(platform.pixel(637, 115), platform.palette_entry(Surface::main, c.normal_bg));
        // The status bar counts lines from 1, so top 1 is shown as 2 and the last row as 29.
        EXPECT_TRUE(platform.shows_text(371, 425, right_aligned(top + 1, 5), c.data_fg, c.status_bg));
        EXPECT_TRUE(platform.shows_text(467, 425, right_aligned(top + 28, 5), c.data_fg, c.status_bg));
        EXPECT_EQ(platform.pumps, 1);
        EXPECT_EQ(platform.validations, 1);
        EXPECT_EQ(match_line(app->search), std::nullopt);
        EXPECT_EQ(app->view.find_selected_pos, 0);
    }
}

TEST_F(LineScroll, AtTheEndsNothingChanges) {
    struct Case {
        int lines, top, scan;
    };
    // With 100 lines, 72 is the last top line, as 72 + 28 rows reach the end. A text of 28 lines
    // just fills the page, so it cannot scroll either.
    for (const Case& k : {Case{100, 0, UP}, Case{100, 72, DOWN}, Case{10, 0, UP}, Case{10, 0, DOWN},
                          Case{1, 0, DOWN}, Case{28, 0, DOWN}}) {
        SCOPED_TRACE(::testing::Message() << k.lines << " lines, top " << k.top << ", scan " << k.scan);
        load_numbered(k.lines);
        app->page.top_line = k.top;
        app->page.bottom_line = k.top + app->page.lines_per_page;
        app->search.match = Match{5};
        app->view.find_selected_pos = 6;
        platform.pumps = 0;
        // Read after the load and the set-up, so that a difference can come only from the key.
        const auto before = platform.main_surface.generation();
        press_scan(k.scan);
        EXPECT_EQ(app->page.top_line, k.top);
        EXPECT_EQ(platform.main_surface.generation(), before);
        EXPECT_EQ(platform.pumps, 0);
        // A key that moves nothing also keeps the match and the position, unlike a real scroll.
        EXPECT_EQ(match_line(app->search), 5);
        EXPECT_TRUE(match_line(app->search).has_value());
        EXPECT_EQ(app->view.find_selected_pos, 6);
    }
}

}  // namespace
}  // namespace tarvello::testing
