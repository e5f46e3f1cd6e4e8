/*
 * Pins the values the application holds once the fixture has built it, before any test input. They
 * are read straight from its parts, so a changed default fails here.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using StartUp = AppTest;

TEST_F(StartUp, StartsWithTheDescribedValues) {
    App& a = *app;
    EXPECT_EQ(platform.caption(), "Tarvello");
    EXPECT_EQ(a.master.master_path, "*.txt");
    EXPECT_EQ(a.files.save_file_name, "no_name.txt");
    EXPECT_EQ(a.frame.run_file, "*.EXE");
    // All three directories start at the fixture's own temporary directory.
    EXPECT_EQ(a.master.browse_dir, temp.path());
    EXPECT_EQ(a.files.save_dir, temp.path());
    EXPECT_EQ(a.frame.run_dir, temp.path());
    EXPECT_EQ(a.page.lines_per_page, 27);
    EXPECT_EQ(a.page.page_bottom_y, 407);
    EXPECT_EQ(a.page.first_column, 1);
    EXPECT_TRUE(a.search.match_case);
    EXPECT_TRUE(a.search.all_on_page);
    EXPECT_FALSE(a.master.file_loaded);
    EXPECT_EQ(a.totals.cost_text, " 30.00");
    EXPECT_EQ(a.totals.medium, 1);
    EXPECT_EQ(a.totals.medium_letter, "T");
    EXPECT_EQ(a.selection.selected_list.size(), 16199u);
    // Only the first entry is looked at; -1 is its starting value.
    EXPECT_EQ(a.selection.selected_list[0], -1);
    EXPECT_TRUE(a.master.text.empty());
    const ColourScheme& c = a.colours;
    // Compared as one list, so a failure prints all eleven colours together; the two lists must
    // keep the same order.
    EXPECT_EQ((std::vector<int>{c.normal_fg, c.normal_bg, c.match_fg, c.match_bg, c.label_fg, c.data_fg,
                                c.status_bg, c.selected_fg, c.selected_bg, c.view_fg, c.view_bg}),
              (std::vector<int>{0, 255, 251, 249, 1, 0, 7, 8, 1, 0, 8}));
}

}  // namespace
}  // namespace tarvello::testing
