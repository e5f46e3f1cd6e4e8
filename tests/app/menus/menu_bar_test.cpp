/*
 * Checks the menus in two ways: as a table looked up by command number, and as the menu bar the
 * scripted platform holds once the fixture has set up the app. The table test needs no app and is
 * a plain TEST. The other tests read platform.menu_bar for order, text and submenus, and
 * platform.menu_items for the state and full label stored under an id. They send no event first,
 * so the check marks they see are the ones at the start.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using MenuBar = AppTest;

TEST(MenuTable, HoldsTheLabelsAtTheirCommandNumbers) {
    // A number with no entry comes back as a null pointer, so it is turned into "(none)" before
    // the label is read.
    const auto label = [](int id) {
        const MenuEntry* e = menu_entry(static_cast<Command>(id));
        return e ? std::string(e->label) : std::string("(none)");
    };
    // Trailing spaces and the tab before a key name belong to the stored strings, so they are
    // compared as they stand.
    EXPECT_EQ(MENU_TITLES[0], "&File ");
    EXPECT_EQ(label(1), "&Open... ");
    EXPECT_EQ(label(16), "&Find Text...\tF2");
    EXPECT_EQ(label(20), "Find &Selected\tF6");
    EXPECT_EQ(label(35), "&About...");
    // The numbers have a gap here: 35 has an entry, 36 has none, and 38 to 40 are in use again.
    EXPECT_EQ(label(36), "(none)");
    // The items added later take the free numbers after the first ones.
    EXPECT_EQ(label(command_id(Command::copy_selected)), "Copy Selected &Lines");
    EXPECT_EQ(label(38), "Select &Matching Lines");
    EXPECT_EQ(label(39), "U&nSelect Matching Lines");
    EXPECT_EQ(label(40), "Pr&int...");
}

TEST_F(MenuBar, BuildsSixMenusWithMnemonicsLabelsAndStates) {
    const auto& menus = platform.menu_bar;
    ASSERT_EQ(menus.size(), 6u);
    std::vector<std::string> titles;
    for (const Menu& m : menus) titles.push_back(m.title);
    EXPECT_EQ(titles,
              (std::vector<std::string>{"&File ", "&Edit ", "&Search ", "&View ", "&Media ", "&Help "}));
    // Separators carry ids too, such as 6 and 34, so their places are checked along with the
    // items. Only the top level of each menu is walked, which is why 50 to 58, inside the layout
    // submenu, are not in the list.
    std::vector<int> ids;
    for (const Menu& m : menus)
        for (const MenuItem& item : m.items) ids.push_back(item.id);
    // Load Whole Files follows Open; View ends with the listing layouts,
    // Media with the user's own medium.
    EXPECT_EQ(ids, (std::vector<int>{1,  70, 2,  3,  4,  5,  40, 6,  7,  10, 11, 12, 13, 37, 16, 17, 18,
                                     19, 20, 38, 39, 23, 24, 62, 63, 27, 28, 29, 59, 32, 33, 34, 35}));
    // A shortcut is added to the label from the table. "&Open... " has no tab, so it becomes
    // "&Open... \tCtrl+O"; "&Find Text...\tF2" already shows a key, so Ctrl+F follows it after two
    // spaces.
    const std::map<int, std::pair<MenuItemState, std::string>> expected = {
        {1, {MenuItemState::unchecked, "&Open... \tCtrl+O"}},
        {70, {MenuItemState::unchecked, "Load &Whole Files"}},
        {6, {MenuItemState::separator, ""}},
        {7, {MenuItemState::unchecked, "E&xit\tCtrl+Q"}},
        {12, {MenuItemState::unchecked, "E&xpand All Tabs"}},
        {16, {MenuItemState::unchecked, "&Find Text...\tF2  Ctrl+F"}},
        {17, {MenuItemState::unchecked, "Search &Down\tF3"}},
        {27, {MenuItemState::checked, "&Tape QIC 80\t$10"}},
        {28, {MenuItemState::unchecked, "&ZIP Disk\t$18"}},
        {29, {MenuItemState::unchecked, "&CD Rom\t$20"}},
        {59, {MenuItemState::unchecked, "&Other Medium..."}},
        {34, {MenuItemState::separator, ""}},
        {35, {MenuItemState::unchecked, "&About..."}},
    };
    for (const auto& [id, state] : expected) EXPECT_EQ(platform.menu_items.at(id), state) << id;
    // The keys beside the labels choose their items.
    std::map<int, std::string> shortcuts;
    for (const Menu& m : menus)
        for (const MenuItem& item : m.items)
            if (!item.shortcut.empty()) shortcuts[item.id] = item.shortcut;
    // Items without a shortcut were left out above, so comparing the whole map also fails when an
    // item gains a key that is not listed here.
    EXPECT_EQ(shortcuts, (std::map<int, std::string>{{1, "Ctrl+O"},
                                                     {2, "Ctrl+S"},
                                                     {7, "Ctrl+Q"},
                                                     {16, "Ctrl+F"},
                                                     {command_id(Command::copy_selected), "Ctrl+C"},
                                                     {38, "Ctrl+M"},
                                                     {39, "Ctrl+Shift+M"},
                                                     {40, "Ctrl+P"}}));
    EXPECT_EQ(platform.menu_items.at(command_id(Command::copy_selected)).second,
              "Copy Selected &Lines\tCtrl+C");
    EXPECT_EQ(platform.menu_items.at(38).second, "Select &Matching Lines\tCtrl+M");
    EXPECT_EQ(platform.menu_items.at(39).second, "U&nSelect Matching Lines\tCtrl+Shift+M");
    EXPECT_EQ(platform.menu_items.at(40).second, "Pr&int...\tCtrl+P");
    // The check marks go with these values: item 27 is checked while the medium is 1, and item 12
    // is unchecked while display_tabs is false.
    EXPECT_EQ(app->totals.medium, 1);
    EXPECT_FALSE(app->master.display_tabs);
}

TEST_F(MenuBar, ListingLayoutOffersAutomaticCheckedThenEachLayoutAndSizeInField) {
    // Index 3 is the View menu, and its last item holds the submenu.
    const MenuItem& layouts = platform.menu_bar[3].items.back();
    EXPECT_EQ(layouts.text, "Listing &Layout");
    std::vector<std::pair<int, std::string>> items;
    for (const MenuItem& item : layouts.submenu) items.push_back({item.id, item.text});
    // The order is that of the submenu, not of the ids: separator 60 comes before 51, and 58 comes
    // last, after separator 61. With no text loaded, the Automatic item names the same layout as
    // item 51.
    EXPECT_EQ(items, (std::vector<std::pair<int, std::string>>{
                         {50, "&Automatic: DOS Directory, Size in Columns 13-22"},
                         {60, ""},
                         {51, "&DOS Directory, Size in Columns 13-22"},
                         {52, "&ls -l, ls -lR"},
                         {53, "&Size First: find, du, rclone, unzip"},
                         {54, "f&ind -ls"},
                         {55, "&tar -tvf"},
                         {56, "&Cloud: Date, Time, Size, Key"},
                         {57, "&Windows dir"},
                         {61, ""},
                         {58, "Size in &Field..."},
                     }));
    EXPECT_EQ(platform.menu_items.at(50).first, MenuItemState::checked);
    // Together with the line above, this shows that just one of the nine choices is checked. The
    // range leaves out 60 and 61, the separators.
    for (int id = 51; id <= 58; ++id)
        EXPECT_EQ(platform.menu_items.at(id).first, MenuItemState::unchecked) << id;
}

}  // namespace
}  // namespace tarvello::testing
