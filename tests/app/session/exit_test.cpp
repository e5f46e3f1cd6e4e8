/*
 * Checks what happens when the user leaves the program: which question is asked, what the answer
 * leads to, and what is kept if the program goes on. Answers to boxes and file dialogs are queued
 * on the test platform before the event is sent, since the exit asks for them while handling it.
 * Afterwards the tests read the boxes shown, app->ended, the marks and, where a save was made, the
 * file written.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

const std::string SAVE_QUESTION = "Do you want to SAVE selected lines?";
// The space at the end belongs to the text and is compared too.
const std::string QUIT_QUESTION = "Do you really want to Quit? ";

class Exit : public AppTest {
protected:
    // The flag is set along with the mark, so the selection counts as unsaved and the exit asks
    // about saving.
    void mark(int line) {
        mark_line(*app, line);
        app->selection.selection_changed = true;
    }
};

// The three ways out: File > Exit, Esc in the main window, the close box.
const Event WAYS_OUT[] = {menu_event(Command::exit), char_event(27), close_event()};

// Seven cases are run through three ways out, 21 runs in all. Unsaved marks bring the save
// question, where No ends the program; otherwise the quit question is asked, where No keeps it
// running.
TEST_F(Exit, AsksTheQuestionTheSelectionCallsFor) {
    enum class State { nothing_selected, selected_and_saved, changed_since_save };
    struct Case {
        State state;
        Answer answer;
        std::string question;
        bool ends;
        bool save_dialog;
    } cases[] = {
        {State::nothing_selected, Answer::no, QUIT_QUESTION, false, false},
        {State::nothing_selected, Answer::yes, QUIT_QUESTION, true, false},
        {State::selected_and_saved, Answer::no, QUIT_QUESTION, false, false},
        {State::selected_and_saved, Answer::yes, QUIT_QUESTION, true, false},
        {State::changed_since_save, Answer::cancel, SAVE_QUESTION, false, false},
        {State::changed_since_save, Answer::no, SAVE_QUESTION, true, false},
        // The save dialog is cancelled: the marks stay with the running program.
        {State::changed_since_save, Answer::yes, SAVE_QUESTION, false, true},
    };
    for (const Case& c : cases) {
        for (const Event& way : WAYS_OUT) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + " " + c.question + " way " +
                         std::to_string(way.index()));
            // Called by hand so that each way out gets an app of its own; app.reset() at the end
            // of the pass drops it again.
            SetUp();
            load_lines({"one", "two", "three"});
            if (c.state != State::nothing_selected) mark(1);
            // A saved selection is imitated by clearing the flag; the mark itself stays.
            if (c.state == State::selected_and_saved) app->selection.selection_changed = false;
            // The records on the platform are emptied for each pass. A loop_ended left true by an
            // earlier exit would make a refused one look as if it had gone through.
            platform.boxes.clear();
            platform.file_dialogs.clear();
            platform.loop_ended = false;
            platform.box_answers = {c.answer};
            send(way);
            ASSERT_EQ(platform.boxes.size(), 1u);
            const ShownBox& box = platform.boxes[0];
            EXPECT_EQ(box.caption, "Exit Tarvello!");
            EXPECT_EQ(box.text, c.question);
            if (c.question == SAVE_QUESTION) {
                EXPECT_EQ(box.buttons, Buttons::yes_no_cancel);
                EXPECT_EQ(box.icon, Icon::none);
            } else {
                EXPECT_EQ(box.buttons, Buttons::yes_no);
                EXPECT_EQ(box.icon, Icon::question);
            }
            EXPECT_EQ(app->ended, c.ends);
            EXPECT_EQ(platform.loop_ended, c.ends);
            // The dialog must appear for Yes to the save question and for no other answer.
            ASSERT_EQ(platform.file_dialogs.size(), c.save_dialog ? 1u : 0u);
            if (c.save_dialog) {
                EXPECT_TRUE(platform.file_dialogs[0].save);
            }
            if (!c.ends) {
                // Kept running with everything as it was.
                EXPECT_EQ(is_marked(app->selection, 1), c.state != State::nothing_selected);
                EXPECT_EQ(app->selection.selection_changed, c.state == State::changed_since_save);
                EXPECT_EQ(app->master.last_line, 2);
            }
            app.reset();
        }
    }
}

// One Yes is enough: after a successful save no second question is queued or needed. The file has
// a heading, a blank line, the marked line and another blank line, with CR LF ends.
TEST_F(Exit, YesSavesThenEnds) {
    load_lines({"one", "two", "three"});
    mark(2);
    const std::string out = temp.path() + "/before-exit.txt";
    platform.box_answers = {Answer::yes};
    platform.file_answers = {out};
    choose(Command::exit);
    EXPECT_TRUE(app->ended);
    EXPECT_EQ(read_file(out), "Selections from: LIST.TXT  Date: 12-21-2026\r\n\r\nthree\r\n\r\n");
}

// Ending after a failed save would lose every mark it was to keep.
TEST_F(Exit, StaysWithTheMarksWhenTheSaveFails) {
    load_lines({"one", "two"});
    mark(0);
    platform.box_answers = {Answer::yes};
    // The folder does not exist, so the file cannot be created and the save fails after the user
    // has picked a name.
    platform.file_answers = {temp.path() + "/no-such-folder/out.txt"};
    press_char(27);
    // The save question comes first, then the error box.
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].caption, "Whoops! Sorry! Error!");
    EXPECT_FALSE(app->ended);
    EXPECT_FALSE(platform.loop_ended);
    EXPECT_TRUE(is_marked(app->selection, 0));
    EXPECT_TRUE(app->selection.selection_changed);

    // Asked again, a save that works ends the program.
    platform.boxes.clear();
    const std::string out = temp.path() + "/out.txt";
    // Both queues are filled again, because this exit asks its question and opens the file dialog
    // anew.
    platform.box_answers = {Answer::yes};
    platform.file_answers = {out};
    press_char(27);
    EXPECT_TRUE(app->ended);
    EXPECT_EQ(read_file(out), "Selections from: LIST.TXT  Date: 12-21-2026\r\n\r\none\r\n\r\n");
}

// Exit leaves the selected view, and Cancel does not bring it back. last_line 2 proves that all
// three lines are there; the view of the one marked line would give 0.
TEST_F(Exit, CancelFromTheSelectedViewReturnsToTheMasterView) {
    load_lines({"one", "two", "three"});
    mark(1);
    choose(Command::view_selected);
    ASSERT_TRUE(app->view.viewing_selected);
    platform.box_answers = {Answer::cancel};
    choose(Command::exit);
    EXPECT_FALSE(app->ended);
    EXPECT_FALSE(app->view.viewing_selected);
    EXPECT_EQ(app->master.last_line, 2);
    EXPECT_EQ(platform.caption(), "list.txt");
}

// The program ends with a dialog still open, so the dialog has to be taken down, open_dialog set
// back to 0 and the cursor returned to the arrow.
TEST_F(Exit, ClosesAnOpenDialogOnTheWayOut) {
    load_numbered(100);
    press_char('g');
    ASSERT_TRUE(platform.dialog_exists(NUMBER_DIALOG));
    platform.box_answers = {Answer::yes};
    send(close_event());
    EXPECT_TRUE(app->ended);
    EXPECT_FALSE(platform.dialog_exists(NUMBER_DIALOG));
    EXPECT_EQ(app->open_dialog, 0);
    EXPECT_EQ(platform.cursors.back(), Cursor::arrow);
}

// The same way out with a different dialog open, so closing must not depend on which one it is.
TEST_F(Exit, ClosesTheOtherMediumDialogToo) {
    load_numbered(100);
    choose(Command::medium_other);
    ASSERT_TRUE(platform.dialog_exists(MEDIUM_DIALOG));
    platform.box_answers = {Answer::yes};
    send(close_event());
    EXPECT_TRUE(app->ended);
    EXPECT_FALSE(platform.dialog_exists(MEDIUM_DIALOG));
    EXPECT_EQ(app->open_dialog, 0);
}

}  // namespace
}  // namespace tarvello::testing
