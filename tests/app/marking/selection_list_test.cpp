/*
 * Exercises the mark bits, the list of marked lines built from them, and the totals. set_mark
 * changes only a bit and makes the list stale; mark_line also keeps the totals in step;
 * recount_totals rebuilds list and totals together from the bits. Drawing is a separate step, so
 * tests that look at the screen call show_changes or choose a menu command. The last group clears
 * everything through the menu, with its question answered from box_answers.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using SelectionList = AppTest;

TEST_F(SelectionList, ListsTheMarkedLinesInOrderEndedByMinusOne) {
    load_numbered(200);
    // Marked out of order on purpose: the list comes out ascending whatever the order of marking.
    for (int line : {199, 128, 0, 64, 63, 127}) set_mark(app->selection, line, true);
    set_mark(app->selection, 200, true);  // beyond the text: never listed
    build_selected_list(app->selection, app->master);
    const auto& list = app->selection.selected_list;
    EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + 7),
              (std::vector<int>{0, 63, 64, 127, 128, 199, -1}));
    // Six lines are listed, so the last used index is 5 and the -1 sits in slot 6.
    EXPECT_EQ(app->selection.selected_list_last, 5);
    EXPECT_EQ(list.size(), static_cast<std::size_t>(LIST_SLOTS));
}

TEST_F(SelectionList, AnyChangeOfAMarkMakesTheListStale) {
    load_numbered(20);
    set_mark(app->selection, 5, true);
    build_selected_list(app->selection, app->master);
    ASSERT_EQ(app->selection.selected_list[0], 5);
    set_mark(app->selection, 9, false);  // even clearing a clear bit
    // A stale list shows as -1 in slot 0, as an empty one does, while the marks live on. Call
    // build_selected_list again before reading it after a change.
    EXPECT_EQ(app->selection.selected_list[0], -1);
    EXPECT_TRUE(is_marked(app->selection, 5));
}

TEST_F(SelectionList, MarksOutsideTheBitsAreIgnored) {
    load_numbered(20);
    for (int line : {-1, MARK_BITS, MARK_BITS + 1000}) {
        set_mark(app->selection, line, true);
        EXPECT_FALSE(is_marked(app->selection, line));
    }
    // The highest valid bit is accepted although only 20 lines are loaded: set_mark checks the
    // range of the bits, not the length of the text.
    set_mark(app->selection, MARK_BITS - 1, true);
    EXPECT_TRUE(is_marked(app->selection, MARK_BITS - 1));
}

TEST_F(SelectionList, HoldsAtMostTheFirst16191MarkedLinesAndTheRecountFollows) {
    load_numbered(16300);
    for (int line = 0; line < MAX_LISTED + 4; ++line) mark_line(*app, line);
    // Counting mark by mark has no list limit, so the four lines too many are still included here.
    EXPECT_EQ(selected_count(app->totals), MAX_LISTED + 4);
    recount_totals(app->totals, app->selection, app->master);
    show_changes(*app, {.totals = true});
    const auto& list = app->selection.selected_list;
    // No build_selected_list call was needed, because the recount fills the list itself. Lines
    // were marked from 0 up, so slot and line number agree.
    EXPECT_EQ(app->selection.selected_list_last, MAX_LISTED - 1);
    EXPECT_EQ(list[MAX_LISTED - 1], MAX_LISTED - 1);
    for (int k = MAX_LISTED; k < LIST_SLOTS; ++k) EXPECT_EQ(list[static_cast<std::size_t>(k)], -1);
    // The marks beyond stay set but the recount leaves them out.
    EXPECT_TRUE(is_marked(app->selection, MAX_LISTED + 3));
    EXPECT_EQ(selected_count(app->totals), MAX_LISTED);
}

TEST_F(SelectionList, TheRecountReplacesTheIncrementalTotals) {
    load_lines({"COMMAND  COM     47845", "DOS          <DIR>", "AUTOEXEC BAT         7", "short"});
    // These marks bypass the totals, and the 40 below is a wrong count that the recount must
    // overwrite rather than add to.
    for (int line : {0, 1, 2, 3}) set_mark(app->selection, line, true);
    app->totals.selected_plain = 40;
    recount_totals(app->totals, app->selection, app->master);
    show_changes(*app, {.totals = true});
    EXPECT_EQ(app->totals.selected_files, 2);
    EXPECT_EQ(app->totals.selected_plain, 2);
    EXPECT_EQ(app->totals.selected_bytes, 47852);
    EXPECT_TRUE(platform.shows_text(75, 425, "    47852", app->colours.data_fg, app->colours.status_bg));
}

TEST_F(SelectionList, LoadingAnotherFileClearsTheSelection) {
    load_numbered(30);
    mark_line(*app, 3);
    // Set by hand, since mark_line leaves this flag alone.
    app->selection.selection_changed = true;
    load_numbered(40);
    EXPECT_FALSE(is_marked(app->selection, 3));
    EXPECT_EQ(selected_count(app->totals), 0);
    EXPECT_FALSE(app->selection.selection_changed);
}

using UnselectAll = AppTest;

TEST_F(UnselectAll, AsksFirstOnlyWhenThereIsSomethingToClear) {
    choose(Command::unselect_all);  // nothing loaded
    load_numbered(30);
    choose(Command::unselect_all);  // nothing selected
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(UnselectAll, NoKeepsEveryMark) {
    load_numbered(30);
    mark_line(*app, 4);
    // The answer has to be queued before the command, which asks its question while it runs.
    platform.box_answers = {Answer::no};
    choose(Command::unselect_all);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Are you sure?  Can't UNDO!");
    EXPECT_EQ(platform.boxes[0].caption, "UnSelect All Lines");
    EXPECT_EQ(platform.boxes[0].buttons, Buttons::yes_no);
    EXPECT_EQ(platform.boxes[0].icon, Icon::question);
    EXPECT_TRUE(is_marked(app->selection, 4));
}

TEST_F(UnselectAll, YesClearsMarksTotalsAndScreen) {
    load_lines({"COMMAND  COM     47845", "DOS          <DIR>", "AUTOEXEC BAT       155"});
    choose(Command::medium_zip);  // ZIP: the empty cost is 40.00
    for (int line : {0, 1, 2}) mark_line(*app, line);
    app->selection.selection_changed = true;
    // mark_line does not draw, so the page is painted here; otherwise the normal background
    // checked afterwards would prove nothing.
    show_changes(*app, {.page = true});
    ASSERT_TRUE(row_background_is(0, app->colours.selected_bg));
    platform.box_answers = {Answer::yes};
    choose(Command::unselect_all);
    for (int row = 0; row <= 2; ++row) {
        EXPECT_FALSE(is_marked(app->selection, row));
        EXPECT_TRUE(row_background_is(row, app->colours.normal_bg)) << row;
    }
    const ColourScheme& c = app->colours;
    EXPECT_TRUE(platform.shows_text(75, 425, "        0", c.data_fg, c.status_bg));
    // The cost falls back to the ZIP price for no marks, so clearing keeps the chosen medium.
    EXPECT_TRUE(platform.shows_text(171, 425, " 40.00", c.data_fg, c.status_bg));
    EXPECT_TRUE(platform.shows_text(283, 425, "   0", c.data_fg, c.status_bg));
    EXPECT_EQ(selected_count(app->totals), 0);
    EXPECT_EQ(app->selection.selected_list[0], -1);
    EXPECT_FALSE(app->selection.selection_changed);
}

TEST_F(UnselectAll, YesInTheSelectedViewReturnsToTheMasterText) {
    load_numbered(30);
    mark_line(*app, 4);
    choose(Command::view_selected);
    ASSERT_TRUE(app->view.viewing_selected);
    platform.box_answers = {Answer::yes};
    choose(Command::unselect_all);
    EXPECT_FALSE(app->view.viewing_selected);
    // Thirty lines end at index 29: the whole text is back.
    EXPECT_EQ(app->master.last_line, 29);
    EXPECT_EQ(platform.caption(), "list.txt");
    EXPECT_TRUE(row_background_is(4, app->colours.normal_bg));
}

}  // namespace
}  // namespace tarvello::testing
