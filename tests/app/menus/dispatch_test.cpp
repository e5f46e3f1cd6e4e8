/*
 * Sends key, close and menu events through the dispatcher and checks what runs, what is ignored
 * and how the program ends. A handler runs only when neither in_handler nor ended is set. The
 * later tests make a handler fail, or call the error trap directly, and follow the path from
 * exception to report box to program end.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using Dispatch = AppTest;

TEST_F(Dispatch, EscCloseBoxAndExitAskTheQuitQuestion) {
    for (const Event& e : {char_event(27), close_event(), menu_event(Command::exit)}) {
        platform.boxes.clear();
        // One answer for each pass, queued before the event because the box takes it at once.
        platform.box_answers.push_back(Answer::no);
        send(e);
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].caption, "Exit Tarvello!");
        EXPECT_EQ(platform.boxes[0].text, "Do you really want to Quit? ");
        EXPECT_EQ(platform.boxes[0].buttons, Buttons::yes_no);
        EXPECT_EQ(platform.boxes[0].icon, Icon::question);
        EXPECT_FALSE(app->ended);
    }
    platform.box_answers.push_back(Answer::yes);
    send(char_event(27));
    EXPECT_TRUE(app->ended);
    EXPECT_TRUE(platform.loop_ended);
    // Nothing runs after the end.
    platform.boxes.clear();
    send(char_event(27));
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(Dispatch, UnlistedKeysAndCommandsDoNothing) {
    load_numbered(100);
    // The surface's generation stands in for a screen comparison: if it is unchanged, none of
    // these events drew.
    const auto before = platform.main_surface.generation();
    for (const Event& e :
         {char_event(19), char_event('x'), char_event('Q'), key_down_event(0x53), key_down_event(0x2A),
          key_down_event(0x1F), menu_event(0), menu_event(6), menu_event(34), menu_event(8), menu_event(41)})
        send(e);
    EXPECT_EQ(platform.main_surface.generation(), before);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_FALSE(app->ended);
}

TEST_F(Dispatch, EveryCommandButFindSelectedResetsTheScanIndex) {
    app->view.find_selected_pos = 5;
    choose(Command::display_tabs);
    EXPECT_EQ(app->view.find_selected_pos, 0);
    app->view.find_selected_pos = 5;
    // Command::none leaves the index alone as well.
    choose(Command::none);
    EXPECT_EQ(app->view.find_selected_pos, 5);
}

TEST_F(Dispatch, MasterTextRedrawsTheTextArea) {
    load_numbered(40);
    // Covers the whole window first, so whatever is found afterwards was drawn by the command.
    platform.fill_rect(Surface::main, {0, 0, 639, 439}, Paint(4));
    choose(Command::view_master);
    std::string row = "line 1";
    // Rows are drawn padded to 79 characters, which wipes what stood to the right of a short line.
    row.resize(79, ' ');
    EXPECT_TRUE(platform.shows_text(3, 2, row, 0, app->colours.normal_bg));
    EXPECT_TRUE(platform.shows_text(19, 425, "BYTES:", app->colours.label_fg, app->colours.status_bg));
}

TEST_F(Dispatch, AHandlerNeverRunsInsideAnother) {
    // Set by hand as if a handler were still running; the Esc is then dropped without its
    // question.
    app->in_handler = true;
    send(char_event(27));
    EXPECT_TRUE(platform.boxes.empty());
}

// A platform whose first message box fails, to reach the error trap.
class FailingBoxPlatform : public ScriptedPlatform {
public:
    Answer message_box(const std::string& text, const std::string& caption, Buttons b, Icon i) override {
        if (!failed) {
            // Set before the throw, so that the second box, the error report, gets through to the
            // base class and is recorded.
            failed = true;
            throw std::runtime_error("broken");
        }
        return ScriptedPlatform::message_box(text, caption, b, i);
    }
    bool failed = false;
};

TEST(ErrorTrap, ReportsTheErrorAndEndsTheProgram) {
    FailingBoxPlatform platform;
    App app(platform);
    start_up(app, "");
    // Esc asks the quit question, and that box is the one that throws. dispatch_event catches the
    // exception, so just the report is recorded.
    dispatch_event(app, char_event(27));
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Program Error!");
    // A standard exception is reported under the number 217.
    EXPECT_EQ(platform.boxes[0].text, "Runtime Error  217");
    EXPECT_EQ(platform.boxes[0].icon, Icon::stop);
    EXPECT_TRUE(app.ended);
    EXPECT_TRUE(platform.loop_ended);
}

TEST(ErrorTrap, ClosesAnOpenDialogFirst) {
    ScriptedPlatform platform;
    App app(platform);
    start_up(app, "");
    platform.create_dialog(DialogSpec{2, "Goto What Line?", 0, 0, 182, 66, {}, false, {}});
    // The platform holds the dialog and the app holds its number; both must be set for the trap to
    // find it.
    app.open_dialog = 2;
    // Called directly, the trap leaves by throwing ProgramEnded, after closing the dialog and
    // showing the report.
    EXPECT_THROW(error_trap(app, 62), ProgramEnded);
    EXPECT_FALSE(platform.dialog_exists(2));
    EXPECT_EQ(platform.boxes.back().text, "Runtime Error  062");
}

TEST(ErrorTrap, FormsTheNumberWithSignAndThreeDigits) {
    // The sign takes one column, a space or a minus, then zeros fill to three digits: 62 gives "
    // 062" and -5 gives "-005".
    EXPECT_EQ(error_report_text(62), "Runtime Error  062");
    EXPECT_EQ(error_report_text(7), "Runtime Error  007");
    EXPECT_EQ(error_report_text(-5), "Runtime Error -005");
    EXPECT_EQ(error_report_text(203), "Runtime Error  203");
}

}  // namespace
}  // namespace tarvello::testing
