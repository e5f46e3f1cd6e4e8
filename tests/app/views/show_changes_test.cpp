/*
 * Checks that show_changes repaints what a Changes value names and leaves the rest alone. The
 * tests load a numbered text, change the app's state by hand where needed, and pass a Changes that
 * says which parts to redraw. They then look at what the platform recorded: text at pixel places,
 * captions, and the counts of pumps and validations.
 */
#include "app/screen.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// Rows are drawn at full width, so the expected text needs its trailing blanks.
std::string padded(std::string s) {
    s.resize(VISIBLE_COLUMNS, ' ');
    return s;
}

int row_y(int row) { return TEXT_TOP + row * 15; }

Changes scrolled_down() {
    Changes c;
    c.scrolled = 1;
    return c;
}

using ShowChanges = AppTest;

TEST_F(ShowChanges, DrawsTheNamedRowsAndNothingElse) {
    load_numbered(100);
    const ColourScheme& c = app->colours;
    // Two lines marked, one of them named: only that row is drawn again.
    set_mark(app->selection, 3, true);
    set_mark(app->selection, 5, true);
    Changes changes;
    changes.lines.add(5);
    changes.lines.add(60);  // off the page: nothing
    show_changes(*app, changes);
    EXPECT_TRUE(platform.shows_text(3, row_y(5), padded("line 6"), c.selected_fg, c.selected_bg));
    EXPECT_TRUE(platform.shows_text(3, row_y(3), padded("line 4"), c.normal_fg, c.normal_bg));
    EXPECT_TRUE(platform.captions.empty() || platform.captions.back() != "Viewing Selected Lines");
}

TEST_F(ShowChanges, AScrollMovesThePixelsAndDrawsTheUncoveredRowAndTheNumbers) {
    load_numbered(100);
    // Counted after the load, so that only what show_changes adds is compared.
    const int pumps = platform.pumps, validations = platform.validations;
    // The page as a scroll down leaves it.
    PageView& pv = app->page;
    pv.top_line += 1;
    pv.bottom_line += 1;
    show_changes(*app, scrolled_down());
    EXPECT_EQ(platform.pumps, pumps + 1);
    EXPECT_EQ(platform.validations, validations + 1);
    const ColourScheme& c = app->colours;
    for (int row = 0; row < PAGE_ROWS; ++row)
        EXPECT_TRUE(platform.shows_text(3, row_y(row), padded("line " + std::to_string(row + 2)), c.normal_fg,
                                        c.normal_bg))
            << row;
}

TEST_F(ShowChanges, TheCaptionOnlyWhenNamed) {
    load_numbered(10);
    const std::size_t captions = platform.captions.size();
    Changes page;
    page.page = page.strip = true;
    show_changes(*app, page);
    EXPECT_EQ(platform.captions.size(), captions);
    Changes caption;
    caption.caption = true;
    show_changes(*app, caption);
    ASSERT_EQ(platform.captions.size(), captions + 1);
    EXPECT_EQ(platform.captions.back(), app->master.master_name);
}

}  // namespace
}  // namespace tarvello::testing
