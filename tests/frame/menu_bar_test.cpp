/*
 * Checks the menu bar at two points, without changing it. The first test reads the texts the frame
 * holds, where the index is the command number. The second reads what reached the platform, where
 * each underscore has become an ampersand and some labels have gained a shortcut key.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using MenuBar = AppTest;

TEST_F(MenuBar, HoldsTheDefinitionAtItsCommandNumbers) {
    const auto& t = app->frame.menu_texts;
    // Asserted, because the indexing below goes up to 40 and must not run on a shorter table.
    ASSERT_EQ(t.size(), 41u);
    EXPECT_EQ(t[0], "_File ");
    EXPECT_EQ(t[1], "_Open... ");
    EXPECT_EQ(t[16], "_Find Text...\tF2");
    EXPECT_EQ(t[20], "Find _Selected\tF6");
    EXPECT_EQ(t[35], "_About...");
    EXPECT_EQ(t[36], "");
    // Copy follows the definition in the first free slot.
    EXPECT_EQ(t[COPY_SELECTED_COMMAND], "Copy Selected _Lines");
    for (int i = 38; i <= 40; ++i) EXPECT_EQ(t[i], "") << i;
}

TEST_F(MenuBar, BuildsSixMenusWithMnemonicsLabelsAndStates) {
    const auto& menus = platform.menu_bar;
    ASSERT_EQ(menus.size(), 6u);
    std::vector<std::string> titles;
    for (const Menu& m : menus) titles.push_back(m.title);
    EXPECT_EQ(titles,
              (std::vector<std::string>{"&File ", "&Edit ", "&Search ", "&View ", "&Media ", "&Help "}));
    std::vector<int> ids;
    // Joining the menus' ids into one list checks their order across the bar: 37 stands between 13
    // and 16.
    for (const Menu& m : menus)
        for (const MenuItem& item : m.items) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<int>{1,  2,  3,  4,  5,  6,  7,  10, 11, 12, 13, 37, 16,
                                     17, 18, 19, 20, 23, 24, 27, 28, 29, 32, 33, 34, 35}));
    // Text 16 already has a tab before F2, so Ctrl+F follows after two spaces; text 1 has none, so
    // a tab comes before Ctrl+O.
    const std::map<int, std::pair<MenuItemState, std::string>> expected = {
        {1, {MenuItemState::unchecked, "&Open... \tCtrl+O"}},
        {6, {MenuItemState::separator, ""}},
        {7, {MenuItemState::unchecked, "E&xit\tCtrl+Q"}},
        {12, {MenuItemState::unchecked, "E&xpand All Tabs"}},
        {16, {MenuItemState::unchecked, "&Find Text...\tF2  Ctrl+F"}},
        {17, {MenuItemState::unchecked, "Search &Down\tF3"}},
        {27, {MenuItemState::checked, "&Tape QIC 80\t$10"}},
        {28, {MenuItemState::unchecked, "&ZIP Disk\t$18"}},
        {29, {MenuItemState::unchecked, "&CD Rom\t$20"}},
        {34, {MenuItemState::separator, ""}},
        {35, {MenuItemState::unchecked, "&About..."}},
    };
    for (const auto& [id, state] : expected) EXPECT_EQ(platform.menu_items.at(id), state) << id;
    // The keys beside the labels choose their items.
    std::map<int, std::string> shortcuts;
    for (const Menu& m : menus)
        for (const MenuItem& item : m.items)
            if (!item.shortcut.empty()) shortcuts[item.id] = item.shortcut;
    // Comparing whole maps also catches a stray shortcut: item 17 shows F3 in its label but must
    // have none here.
    EXPECT_EQ(
        shortcuts,
        (std::map<int, std::string>{
            {1, "Ctrl+O"}, {2, "Ctrl+S"}, {7, "Ctrl+Q"}, {16, "Ctrl+F"}, {COPY_SELECTED_COMMAND, "Ctrl+C"}}));
    EXPECT_EQ(platform.menu_items.at(COPY_SELECTED_COMMAND).second, "Copy Selected &Lines\tCtrl+C");
    EXPECT_EQ(app->totals.medium, 1);
    EXPECT_FALSE(app->master.display_tabs);
}

}  // namespace
}  // namespace tarvello::testing
