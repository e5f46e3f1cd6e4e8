/*
 * Drives the two tab commands through the menu and checks the stored master line, the flags on
 * app->master and menu items 12 and 13. Expand All Tabs rewrites the stored text until the next
 * load, while Display Tabs changes only what is painted.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using TabCommands = AppTest;

TEST_F(TabCommands, ExpandAllRewritesTheTextAndGreysDisplayTabs) {
    load_lines({"a\tb", "plain"});
    choose(Command::display_tabs);  // Display Tabs on
    EXPECT_TRUE(app->master.display_tabs);
    EXPECT_EQ(platform.menu_items[13].first, MenuItemState::checked);
    choose(Command::expand_all_tabs);
    EXPECT_TRUE(app->master.tabs_expanded);
    // The tab stands in column 1, so seven spaces carry the b to column 8, the next multiple of
    // eight.
    EXPECT_EQ(get_line(app->master, 0), "a       b");
    EXPECT_FALSE(app->master.display_tabs);
    EXPECT_EQ(platform.menu_items[12],
              std::make_pair(MenuItemState::checked, std::string("E&xpand All Tabs")));
    EXPECT_EQ(platform.menu_items[13], std::make_pair(MenuItemState::greyed, std::string("&Display Tabs")));
    // Both commands do nothing now.
    choose(Command::display_tabs);
    EXPECT_FALSE(app->master.display_tabs);
    // A load reads the tabs again and enables both items.
    load_lines({"x\ty"});
    EXPECT_EQ(get_line(app->master, 0), "x\ty");
    EXPECT_EQ(platform.menu_items[12].first, MenuItemState::unchecked);
    EXPECT_EQ(platform.menu_items[13].first, MenuItemState::unchecked);
}

TEST_F(TabCommands, DisplayTabsExpandsOnlyWhatIsDrawn) {
    load_lines({"a\tb"});
    const ColourScheme& c = app->colours;
    std::string raw = "a\tb";
    // Padding to 79 characters makes the check cover the blanks after the text too, so leftovers
    // of a longer row would show.
    raw.resize(79, ' ');
    EXPECT_TRUE(platform.shows_text(3, 2, raw, c.normal_fg, c.normal_bg));
    choose(Command::display_tabs);
    std::string shown = "a       b";
    shown.resize(79, ' ');
    EXPECT_TRUE(platform.shows_text(3, 2, shown, c.normal_fg, c.normal_bg));
    EXPECT_EQ(get_line(app->master, 0), "a\tb");
    // The setting survives a load.
    load_lines({"c\td"});
    EXPECT_TRUE(app->master.display_tabs);
    EXPECT_EQ(platform.menu_items[13].first, MenuItemState::checked);
}

}  // namespace
}  // namespace tarvello::testing
