/*
 * Sends drop events to the application through the scripted platform and reads back the loaded
 * text, the marks, the boxes and the caption. Each test starts from 40 numbered lines, last index
 * 39, while the file that can be loaded has three, last index 2, so last_line shows which text is
 * in place. Answers to boxes and dialogs must be queued before the event is sent, and records
 * cleared first where they are counted.
 */
#include <filesystem>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// A file dropped on the window opens as File > Open... opens the chosen one.
using DropToOpen = AppTest;

TEST_F(DropToOpen, OpensTheDroppedFileWithTheMessagesOfOpen) {
    const std::string other = temp.write("other.txt", "a\nb\nc\n");
    std::filesystem::create_directory(temp.path() + "/folder");
    struct Case {
        std::string dropped;
        bool loaded;
        std::string box;  // the caption of the one box shown, if any
    };
    const std::vector<Case> cases = {
        {other, true, ""},
        {temp.path() + "/gone.txt", false, "File Not Found!"},
        {temp.path() + "/folder", false, "Cannot Open File!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropped);
        // The first case replaces the text, so each case loads the 40 lines again.
        load_numbered(40);
        // Needs a value before the drop, or finding it empty afterwards would prove nothing.
        app->files.last_saved_file = "/home/u/saved.txt";
        platform.boxes.clear();
        send(drop_event(c.dropped));
        EXPECT_TRUE(platform.file_dialogs.empty());
        EXPECT_EQ(app->master.last_line, c.loaded ? 2 : 39);
        EXPECT_EQ(platform.caption(), c.loaded ? "other.txt" : "list.txt");
        // As after Open: the last saved file belonged to the other text.
        EXPECT_EQ(app->files.last_saved_file, "");
        // Stops the test on a wrong count, as boxes[0] is read next.
        ASSERT_EQ(platform.boxes.size(), c.box.empty() ? 0u : 1u);
        if (!c.box.empty()) {
            EXPECT_EQ(platform.boxes[0].caption, c.box);
        }
    }
}

TEST_F(DropToOpen, OffersToSaveUnsavedMarksFirst) {
    const std::string other = temp.write("other.txt", "a\nb\nc\n");
    struct Case {
        Answer answer;
        bool loaded;
        std::size_t save_dialogs;
    };
    for (const Case& c :
         {Case{Answer::cancel, false, 0}, Case{Answer::no, true, 0}, Case{Answer::yes, true, 1}}) {
        load_numbered(40);
        mark_line(*app, 3);
        // Set by hand, so the save question does not hang on what mark_line does to the flag.
        app->selection.selection_changed = true;
        platform.boxes.clear();
        platform.file_dialogs.clear();
        platform.box_answers = {c.answer};
        // Only Yes reaches a save dialog; assigning the list drops an answer that Cancel or No
        // left unused.
        platform.file_answers = {temp.path() + "/marks.txt"};
        send(drop_event(other));
        // A lower bound, because only the first box is fixed here.
        ASSERT_GE(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].caption, "Opening New File!");
        EXPECT_EQ(platform.boxes[0].text, "Do you want to SAVE selected lines first?");
        EXPECT_EQ(platform.file_dialogs.size(), c.save_dialogs);
        EXPECT_EQ(app->master.last_line, c.loaded ? 2 : 39);
        EXPECT_EQ(selected_count(app->totals), c.loaded ? 0 : 1);
    }
}

// A new master would clear marks that were to be saved and are not.
TEST_F(DropToOpen, KeepsTheTextAndTheMarksWhenTheSaveFirstFails) {
    const std::string other = temp.write("other.txt", "a\nb\nc\n");
    // The empty string becomes a cancelled dialog below; the other answer is a path in a folder
    // that does not exist, so the save fails.
    for (const std::string& answer : {std::string(), temp.path() + "/no-such-folder/marks.txt"}) {
        SCOPED_TRACE(answer.empty() ? "save dialog cancelled" : "save failed");
        load_numbered(40);
        mark_line(*app, 3);
        app->selection.selection_changed = true;
        platform.boxes.clear();
        platform.box_answers = {Answer::yes};
        platform.file_answers = {answer.empty() ? std::optional<std::string>() : answer};
        send(drop_event(other));
        EXPECT_EQ(app->master.last_line, 39);
        EXPECT_TRUE(is_marked(app->selection, 3));
        EXPECT_TRUE(app->selection.selection_changed);
    }
}

// An address that names no file here changes nothing and says why.
TEST_F(DropToOpen, AnAddressThatNamesNoFileHereIsRefusedWithOpensMessage) {
    load_numbered(40);
    mark_line(*app, 3);
    app->selection.selection_changed = true;
    // Entering the selected view first shows that a refusal leaves the view alone, where a drop
    // that loads goes back to the master text.
    choose(Command::view_selected);
    ASSERT_TRUE(app->view.viewing_selected);
    platform.boxes.clear();
    send(refused_drop_event("file://evilhost/etc/passwd", "This file is on another computer (evilhost)."));
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Cannot Open File!");
    EXPECT_EQ(platform.boxes[0].text,
              "file://evilhost/etc/passwd\r\n\r\nThis file is on another computer (evilhost).");
    EXPECT_EQ(platform.boxes[0].icon, Icon::exclamation);
    EXPECT_TRUE(platform.file_dialogs.empty());
    EXPECT_TRUE(app->view.viewing_selected);
    EXPECT_TRUE(is_marked(app->selection, 3));
    EXPECT_TRUE(app->selection.selection_changed);
    choose(Command::view_master);
    EXPECT_EQ(app->master.last_line, 39);
    EXPECT_EQ(platform.caption(), "list.txt");
}

TEST_F(DropToOpen, LeavesTheSelectedViewFirstAsAFileCommandDoes) {
    load_numbered(40);
    mark_line(*app, 3);
    // Set after marking: with no unsaved change the drop should ask nothing, and no answer is
    // queued.
    app->selection.selection_changed = false;
    choose(Command::view_selected);
    ASSERT_TRUE(app->view.viewing_selected);
    // Any value but 0 would do; it makes the reset visible.
    app->view.find_selected_pos = 7;
    send(drop_event(temp.write("other.txt", "a\nb\nc\n")));
    EXPECT_FALSE(app->view.viewing_selected);
    EXPECT_EQ(app->view.find_selected_pos, 0);
    EXPECT_EQ(app->master.last_line, 2);
    EXPECT_EQ(platform.caption(), "other.txt");
}

}  // namespace
}  // namespace tarvello::testing
