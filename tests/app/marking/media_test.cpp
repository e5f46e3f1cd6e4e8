/*
 * Picks each backup medium through its menu command and checks three results: the menu marks, the
 * medium letter and the cost text, both in the totals and on the status strip. The second test
 * goes on with a marked line and shows that the price depends on the medium while the marks and
 * byte totals stay put.
 */
#include <map>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using Media = AppTest;

TEST_F(Media, EachItemChecksItselfAndSetsLetterAndCost) {
    struct Case {
        Command item;
        std::string letter;
        std::string cost;
    };
    const std::vector<Case> cases = {{Command::medium_cd, "C", "180.00"},
                                     {Command::medium_zip, "Z", " 40.00"},
                                     {Command::medium_qic80, "T", " 30.00"}};
    const std::map<int, std::string> texts = {
        {27, "&Tape QIC 80\t$10"}, {28, "&ZIP Disk\t$18"}, {29, "&CD Rom\t$20"}};
    const ColourScheme& colours = app->colours;
    for (const Case& c : cases) {
        choose(c.item);
        for (const auto& [id, text] : texts) {
            // All three items are read on each pass, so a choice that left the previous item
            // checked would fail.
            EXPECT_EQ(platform.menu_items[id].first,
                      id == command_id(c.item) ? MenuItemState::checked : MenuItemState::unchecked);
            EXPECT_EQ(platform.menu_items[id].second, text);
        }
        EXPECT_EQ(app->totals.cost_text, c.cost);
        EXPECT_TRUE(platform.shows_text(2, 425, c.letter, colours.data_fg, colours.status_bg)) << c.letter;
        EXPECT_TRUE(platform.shows_text(171, 425, c.cost, colours.data_fg, colours.status_bg)) << c.cost;
    }
}

TEST_F(Media, ChangingTheMediumReprisesTheMarksWithoutChangingThem) {
    load_lines({"BIG      DAT 150000000", "SMALL    DAT         1"});
    mark_line(*app, 0);
    EXPECT_EQ(app->totals.cost_text, " 62.60");
    // Same marked 150,000,000 bytes, new price: 62.60 becomes 60.00 without marking again.
    choose(Command::medium_zip);
    EXPECT_EQ(app->totals.cost_text, " 60.00");
    EXPECT_TRUE(is_marked(app->selection, 0));
    EXPECT_EQ(app->totals.selected_files, 1);
    EXPECT_EQ(app->totals.selected_bytes, 150'000'000);
}

}  // namespace
}  // namespace tarvello::testing
