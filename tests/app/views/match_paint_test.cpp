/*
 * Checks that a match is painted in its own colours over its row, and that a match starting left
 * of the first shown column leaves the row as drawn.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using MatchPaint = AppTest;

TEST_F(MatchPaint, PaintsTheMatchOverItsRowUnlessItLiesLeftOfThePage) {
    load_lines({"first line", "a needle here", "last"});
    const ColourScheme& c = app->colours;
    paint_match(platform, app->page, page_source(*app), {1, 3, 6});
    EXPECT_TRUE(platform.shows_text(3 + 2 * CHAR_WIDTH_PX, 17, "needle", c.match_fg, c.match_bg));

    app->page.first_column = 5;
    show_changes(*app, {.page = true});
    // Column 3 lies left of first column 5.
    paint_match(platform, app->page, page_source(*app), {1, 3, 6});
    EXPECT_TRUE(platform.shows_text(3, 17, "edle here", c.normal_fg, c.normal_bg));
}

}  // namespace
}  // namespace tarvello::testing
