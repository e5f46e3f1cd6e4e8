/*
 * Draws the page and the status strip, then reads both back from the scripted platform. The tests
 * set the page's fields directly and call show_changes, or send a paint event. Two of them first
 * spill colour 4 over the screen, so that only a real redraw can pass.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using PageDrawing = AppTest;

// Rows are drawn 79 columns wide, so an expected row needs its trailing blanks too.
std::string padded(std::string s) {
    s.resize(79, ' ');
    return s;
}

TEST_F(PageDrawing, BeforeAnyLoadTheStripShowsTheStartValues) {
    send(paint_event());
    const ColourScheme& c = app->colours;
    EXPECT_TRUE(platform.shows_text(579, 425, "    1", c.data_fg, c.status_bg));
    EXPECT_TRUE(platform.shows_text(371, 425, "    1", c.data_fg, c.status_bg));
    EXPECT_TRUE(platform.shows_text(467, 425, "    1", c.data_fg, c.status_bg));
    EXPECT_TRUE(platform.shows_text(171, 425, " 30.00", c.data_fg, c.status_bg));
    EXPECT_EQ(platform.pixel(300, 200), platform.palette_entry(Surface::main, c.normal_bg));
}

TEST_F(PageDrawing, AShortTextShowsEveryLineAndClearsBelow) {
    load_numbered(10);
    // Something stale below the rows must go with the next full redraw.
    platform.fill_rect(Surface::main, {0, 300, 639, 320}, Paint(4));
    show_changes(*app, {.text_area = true});
    // Rows are 15 pixels apart from y 2: the tenth starts at 2 + 9 * 15 = 137.
    EXPECT_TRUE(platform.shows_text(3, 137, padded("line 10"), 0, app->colours.normal_bg));
    EXPECT_EQ(platform.pixel(100, 310), platform.palette_entry(Surface::main, app->colours.normal_bg));
}

TEST_F(PageDrawing, ShowsSeventyNineColumnsFromTheFirstColumn) {
    std::string long_line;
    for (int i = 0; i < 200; ++i) long_line += static_cast<char>('A' + i % 26);
    load_lines({long_line, "short"});
    app->page.first_column = 30;
    show_changes(*app, {.page = true});
    // first_column counts from 1, so column 30 is index 29 of the string.
    EXPECT_TRUE(platform.shows_text(3, 2, long_line.substr(29, 79), 0, app->colours.normal_bg));
    // A line that ends before the first column still paints a full row of blanks.
    EXPECT_TRUE(platform.shows_text(3, 17, std::string(79, ' '), 0, app->colours.normal_bg));
}

TEST_F(PageDrawing, CutsAPageAtTwentyEightRows) {
    load_numbered(100);
    app->page.bottom_line = 60;  // a span larger than the window
    show_changes(*app, {.page = true});
    // The 28th row, at 2 + 27 * 15 = 407, is the last one drawn, yet the strip shows bottom_line +
    // 1 = 61.
    EXPECT_TRUE(platform.shows_text(3, 407, padded("line 28"), 0, app->colours.normal_bg));
    EXPECT_TRUE(platform.shows_text(467, 425, "   61", app->colours.data_fg, app->colours.status_bg));
}

TEST_F(PageDrawing, APaintRedrawsPageAndStrip) {
    load_numbered(50);
    platform.fill_rect(Surface::main, {0, 0, 639, 439}, Paint(4));
    send(paint_event());
    EXPECT_TRUE(platform.shows_text(3, 2, padded("line 1"), 0, app->colours.normal_bg));
    EXPECT_TRUE(platform.shows_text(523, 425, "LINES:", app->colours.label_fg, app->colours.status_bg));
}

}  // namespace
}  // namespace tarvello::testing
