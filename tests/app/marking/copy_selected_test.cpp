#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using CopySelected = AppTest;

TEST_F(CopySelected, PutsTheMarkedLinesInLineOrderOnTheClipboard) {
    load_lines({"COMMAND  COM     47845", "\tplain line", "README   TXT      1816", "", "LAST"});
    // Marked out of order, and the empty line too.
    for (const int line : {4, 0, 3, 1}) mark_line(*app, line);
    app->selection.selection_changed = true;
    choose(Command::copy_selected);
    ASSERT_TRUE(platform.clipboard.has_value());
    // The lines as the file holds them (the tab stays a tab), one line feed each.
    EXPECT_EQ(*platform.clipboard, "COMMAND  COM     47845\n\tplain line\n\nLAST\n");
    EXPECT_TRUE(platform.boxes.empty());
    // Copying is no save: the marks still count as unsaved.
    EXPECT_EQ(selected_count(app->totals), 4);
    EXPECT_TRUE(app->selection.selection_changed);
}

TEST_F(CopySelected, CopiesTheMasterLinesAlsoFromTheSelectedViewAndPastTheFirstBank) {
    load_numbered(BANK_LINES + 100);
    for (const int line : {5, BANK_LINES + 3, 2}) mark_line(*app, line);
    choose(Command::view_selected);
    ASSERT_TRUE(app->view.viewing_selected);
    choose(Command::copy_selected);
    ASSERT_TRUE(platform.clipboard.has_value());
    EXPECT_EQ(*platform.clipboard, "line 3\nline 6\nline " + std::to_string(BANK_LINES + 4) + "\n");
    EXPECT_TRUE(app->view.viewing_selected);
}

TEST_F(CopySelected, WithNothingMarkedSaysSoAndLeavesTheClipboard) {
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded);
        if (loaded) load_numbered(10);
        platform.boxes.clear();
        choose(Command::copy_selected);
        EXPECT_FALSE(platform.clipboard.has_value());
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].text, "Sorry, No Lines are Selected!");
        EXPECT_EQ(platform.boxes[0].caption, "Copy Selected Lines");
    }
}

}  // namespace
}  // namespace tarvello::testing
