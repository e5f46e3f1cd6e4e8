#include "app/screen.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using ExpandAllTabsTotals = AppTest;

// Tabs before columns 13 to 22 move the size: after Expand All Tabs the
// totals are those of the lines as they now read.
TEST_F(ExpandAllTabsTotals, MarkedLinesCountWithTheirNewSize) {
    const std::string leaves_field = "AB\t" + std::string(15, ' ') + "700";  // 700 now, plain after
    const std::string enters_field = "\t    1200";                           // plain now, 1200 after
    load_lines({leaves_field, enters_field, "\tunmarked    99999"});
    for (int line : {0, 1}) mark_line(*app, line);
    ASSERT_EQ(app->totals.selected_files, 1);
    ASSERT_EQ(app->totals.selected_bytes, 700);

    choose(Command::expand_all_tabs);
    EXPECT_EQ(app->totals.selected_files, 1);
    EXPECT_EQ(app->totals.selected_plain, 1);
    EXPECT_EQ(app->totals.selected_bytes, 1200);
    EXPECT_EQ(app->totals.cost_text, cost_text_for(1200, app->totals.medium));
    EXPECT_TRUE(platform.shows_text(app->page.status_x + 56, app->page.status_y, right_aligned(1200, 9),
                                    app->colours.data_fg, app->colours.status_bg));
    EXPECT_TRUE(is_marked(app->selection, 0));
    EXPECT_TRUE(is_marked(app->selection, 1));

    // Unmarking takes off what was counted, down to nothing.
    for (int line : {0, 1})
        show_changes(*app, mark_changes(flip_mark(app->selection, app->totals, app->master, line)));
    EXPECT_EQ(app->totals.selected_files, 0);
    EXPECT_EQ(app->totals.selected_plain, 0);
    EXPECT_EQ(app->totals.selected_bytes, 0);
}

}  // namespace
}  // namespace tarvello::testing
