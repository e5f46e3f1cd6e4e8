/*
 * Tests the dialog that asks for a number and serves two questions: which line to go to, and how
 * many lines to print on a page. print_pending chooses between them; it sets the caption and what
 * an accepted number does, and both accepting and Esc clear it. The tests open the dialog, fill
 * its edit control through the platform, accept or cancel, and then look at the page, the kept
 * number_text and the message boxes. app->open_dialog holds the id of the open dialog, or 0, and
 * while it is set no second dialog opens.
 */
#include <limits>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using NumberDialog = AppTest;

const DialogState& number_dialog(const ScriptedPlatform& p) { return p.dialogs.at(NUMBER_DIALOG); }

TEST_F(NumberDialog, EveryBindingOpensTheGotoDialog) {
    // The text must be longer than a page, or Goto is refused and no dialog opens.
    load_numbered(1000);
    // Each pass has to close the dialog at its end, because the next event would open nothing
    // while open_dialog is still set.
    for (const Event& e :
         {char_event('G'), char_event('g'), key_down_event(0x3F), menu_event(Command::goto_line)}) {
        send(e);
        ASSERT_TRUE(platform.dialog_exists(NUMBER_DIALOG));
        const DialogSpec& request = number_dialog(platform).request;
        EXPECT_EQ(request.caption, "Goto What Line?");
        EXPECT_EQ(request.x, (CLIENT_WIDTH - 182) / 2);
        EXPECT_EQ(request.y, (CLIENT_HEIGHT - 66) / 2);
        EXPECT_EQ(request.width, 182);
        EXPECT_EQ(request.height, 66);
        EXPECT_EQ(request.background, (Rgb{192, 192, 192}));
        ASSERT_EQ(request.controls.size(), 2u);
        const ControlSpec& edit = request.controls[0];
        const ControlSpec& ok = request.controls[1];
        EXPECT_EQ(edit.id, 100);
        EXPECT_EQ(edit.kind, ControlKind::edit);
        // Esc stores nothing, so number_text is still empty on each pass and so is the edit
        // control.
        EXPECT_EQ(edit.text, "");
        EXPECT_EQ((std::vector<int>{edit.x, edit.y, edit.width, edit.height}),
                  (std::vector<int>{10, 10, 91, 25}));
        EXPECT_EQ(ok.id, 101);
        EXPECT_EQ(ok.kind, ControlKind::default_push_button);
        EXPECT_EQ(ok.text, "OK");
        EXPECT_EQ((std::vector<int>{ok.x, ok.y, ok.width, ok.height}), (std::vector<int>{115, 10, 55, 26}));
        EXPECT_EQ(number_dialog(platform).focus, 100);
        EXPECT_EQ(number_dialog(platform).select_from, -1);  // nothing to select
        EXPECT_NE(app->open_dialog, 0);
        EXPECT_EQ(app->open_dialog, NUMBER_DIALOG);
        // While it is open, another G changes nothing.
        platform.set_control_text(NUMBER_DIALOG, 100, "typed");
        press_char('G');
        EXPECT_EQ(platform.control_text(NUMBER_DIALOG, 100), "typed");
        dialog_cancel(NUMBER_DIALOG);
        EXPECT_FALSE(platform.dialog_exists(NUMBER_DIALOG));
        EXPECT_EQ(app->open_dialog, 0);
    }
}

// One entry and what it leaves behind. The kept text is the number as it was read, so "12.9" keeps
// "12", and it is empty in the cases where the page stays.
struct GotoCase {
    std::string typed;
    int top;           // -1: the page stays
    std::string kept;  // number_text afterwards
    std::string box;   // the box text, empty for none
};

TEST_F(NumberDialog, GotoMovesThePageOrSaysWhy) {
    // Typed numbers count from 1 and top_line from 0, so "500" gives 499. The top stops at 1000 -
    // 28 = 972, so "973" and "1000" show the same last page. Reading skips leading blanks and ends
    // at the first character that is not a digit, so " 7abc" is 7. Only a number past the last
    // line brings up a box; zero, a negative number or no number closes the dialog without a word.
    const std::vector<GotoCase> cases = {
        {"1", 0, "1", ""},
        {"500", 499, "500", ""},
        {"972", 971, "972", ""},
        {"973", 972, "973", ""},
        {"990", 972, "990", ""},
        {"1000", 972, "1000", ""},
        {"1001", -1, "", "No Such Line:   1001"},
        {"12345678", -1, "", "No Such Line: 12345678"},
        {"12.9", 11, "12", ""},
        {" 7abc", 6, "7", ""},
        {"0", -1, "", ""},
        {"", -1, "", ""},
        {"-4", -1, "", ""},
        {"abc", -1, "", ""},
        {"0000000000000000000123", -1, "", ""},  // read as its first 19 characters
    };
    load_numbered(1000);
    bool by_enter = false;
    for (const GotoCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // The page and the match are set again for each case, so a page that should stay is known
        // by its top line of 100 and its match at 120.
        app->page.top_line = 100;
        app->page.bottom_line = 127;
        app->search.match = Match{120};
        platform.boxes.clear();
        press_char('g');
        ASSERT_TRUE(platform.dialog_exists(NUMBER_DIALOG));
        platform.set_control_text(NUMBER_DIALOG, 100, c.typed);
        // Enter and the OK button alternate; both accept.
        by_enter = !by_enter;
        // Enter reaches the app as a menu event sent to the dialog's window, and the button as a
        // control event with its id, 101. Both must lead to the same result.
        send(by_enter ? menu_event(DIALOG_DEFAULT_ITEM, dialog_window(NUMBER_DIALOG))
                      : control_event(NUMBER_DIALOG, 101));
        EXPECT_FALSE(platform.dialog_exists(NUMBER_DIALOG));
        EXPECT_EQ(app->open_dialog, 0);
        const int top = c.top < 0 ? 100 : c.top;
        EXPECT_EQ(app->page.top_line, top);
        EXPECT_EQ(app->page.bottom_line, top + 27);
        // A Goto that moves the page ends the match.
        EXPECT_EQ(match_line(app->search), c.top < 0 ? std::optional<int>(120) : std::nullopt);
        // number_text carries over from one case to the next, so its being empty after "1001"
        // shows that the refused entry cleared the "1000" kept just before.
        EXPECT_EQ(app->number_dialog.number_text, c.kept);
        if (c.box.empty()) {
            EXPECT_TRUE(platform.boxes.empty());
        } else {
            ASSERT_EQ(platform.boxes.size(), 1u);
            // After the one space the number takes at least six places: 1001 gets two more blanks,
            // while 12345678 is longer and stands whole.
            EXPECT_EQ(platform.boxes[0].text, c.box);
            EXPECT_EQ(platform.boxes[0].caption, "Aborting Goto Line");
            EXPECT_EQ(platform.boxes[0].buttons, Buttons::ok);
            EXPECT_EQ(platform.boxes[0].icon, Icon::exclamation);
        }
    }
}

// In a text loaded whole, Goto reaches every line to the last, and a number
// past it is said whole.
TEST_F(NumberDialog, GotoTakesNumbersUpToTheLastLineOfALongText) {
    // Switched on before the text is loaded, because it governs how much of the text is taken in.
    set_whole_files(*app, true);
    load_numbered(1'234'567);
    ASSERT_EQ(app->master.last_line, 1'234'566);
    // The last possible top line is 1,234,567 - 28 = 1,234,539. "1234540" is the first number to
    // reach it, and "1234567" is held back to it.
    for (const auto& [typed, top] :
         {std::pair{"1000000", 999'999}, std::pair{"1234540", 1'234'539}, std::pair{"1234567", 1'234'539}}) {
        press_char('G');
        platform.set_control_text(NUMBER_DIALOG, 100, typed);
        send(control_event(NUMBER_DIALOG, 101));
        EXPECT_EQ(app->page.top_line, top) << typed;
        EXPECT_EQ(get_line(app->master, app->page.top_line), "line " + std::to_string(top + 1));
        EXPECT_EQ(app->number_dialog.number_text, typed);
    }
    platform.boxes.clear();
    press_char('G');
    platform.set_control_text(NUMBER_DIALOG, 100, "1234568");
    send(control_event(NUMBER_DIALOG, 101));
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "No Such Line: 1234568");
}

TEST_F(NumberDialog, TheLineLandsOnTheFirstRowAndTheNumberComesBackSelected) {
    load_numbered(1000);
    press_char('G');
    platform.set_control_text(NUMBER_DIALOG, 100, "12.9");
    send(control_event(NUMBER_DIALOG, 101));
    // Outlined: the line gone to is the one Insert marks.
    EXPECT_TRUE(platform.shows_outlined_row(2, "line 12", app->colours.normal_fg, app->colours.normal_bg));
    // The dialog opens again with the number that was kept, "12", not with the "12.9" that was
    // typed.
    press_char('G');
    EXPECT_EQ(platform.control_text(NUMBER_DIALOG, 100), "12");
    EXPECT_EQ(number_dialog(platform).select_from, 0);
    // The selection ends at 10 whatever the length of the number; "12" has two characters, so all
    // of it is covered and typing replaces it.
    EXPECT_EQ(number_dialog(platform).select_to, 10);
    EXPECT_EQ(number_dialog(platform).focus, 100);
}

TEST_F(NumberDialog, RefusedWhenTheTextFitsOnAPageOrAnotherDialogIsOpen) {
    press_char('G');  // nothing loaded
    EXPECT_FALSE(platform.dialog_exists(NUMBER_DIALOG));
    // A page has 28 rows, so 28 lines still fit and 29, tried below, is the first count that opens
    // the dialog.
    for (const int lines : {1, 10, 27, 28}) {
        load_numbered(lines);
        press_char('G');
        EXPECT_FALSE(platform.dialog_exists(NUMBER_DIALOG)) << lines;
        EXPECT_EQ(app->open_dialog, 0);
    }
    load_numbered(29);
    // Setting the field is enough to stand for an open Find dialog. Once it is back at 0 the same
    // key works, so the field alone was the reason for the refusal.
    app->open_dialog = FIND_DIALOG;
    press_char('G');
    EXPECT_FALSE(platform.dialog_exists(NUMBER_DIALOG));
    app->open_dialog = 0;
    press_char('G');
    EXPECT_TRUE(platform.dialog_exists(NUMBER_DIALOG));
}

TEST_F(NumberDialog, EscEndsAPendingPrintRequest) {
    // The print routine asks this way, file or not.
    app->number_dialog.print_pending = true;
    app->number_dialog.number_text = "62";
    // Nothing is loaded here, and Goto would be refused; a pending print request opens the dialog
    // all the same.
    show_number_dialog(*app);
    ASSERT_TRUE(platform.dialog_exists(NUMBER_DIALOG));
    EXPECT_EQ(number_dialog(platform).request.caption, "Lines Per Page?");
    EXPECT_EQ(platform.control_text(NUMBER_DIALOG, 100), "62");
    EXPECT_EQ(number_dialog(platform).select_from, 0);
    EXPECT_EQ(number_dialog(platform).select_to, 10);
    dialog_cancel(NUMBER_DIALOG);
    EXPECT_FALSE(platform.dialog_exists(NUMBER_DIALOG));
    EXPECT_EQ(app->open_dialog, 0);
    // If the request stayed pending, the G below would ask for lines per page instead of a line to
    // go to.
    EXPECT_FALSE(app->number_dialog.print_pending);
    load_numbered(100);
    press_char('G');
    ASSERT_TRUE(platform.dialog_exists(NUMBER_DIALOG));
    EXPECT_EQ(number_dialog(platform).request.caption, "Goto What Line?");
    // Esc leaves the page and the kept text alone.
    platform.set_control_text(NUMBER_DIALOG, 100, "50");
    dialog_cancel(NUMBER_DIALOG);
    EXPECT_EQ(app->page.top_line, 0);
    // Neither Esc changed the kept number: the "50" typed last is dropped, and the "62" set at the
    // start remains.
    EXPECT_EQ(app->number_dialog.number_text, "62");
}

TEST_F(NumberDialog, AcceptedLinesPerPagePrintInsteadOfMovingThePage) {
    load_numbered(1000);
    app->printing.print_file_path = temp.write("print.txt", "a\nb\n");
    app->number_dialog.print_pending = true;
    app->number_dialog.number_text = "62";
    show_number_dialog(*app);
    // As a line number, 500 would move the top to 499, so a top line still at 0 shows that the
    // number went to the printing.
    platform.set_control_text(NUMBER_DIALOG, 100, "500");
    send(control_event(NUMBER_DIALOG, 101));
    EXPECT_FALSE(platform.dialog_exists(NUMBER_DIALOG));
    EXPECT_EQ(app->open_dialog, 0);
    EXPECT_EQ(app->page.top_line, 0);
    EXPECT_EQ(app->number_dialog.number_text, "500");
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_FALSE(app->number_dialog.print_pending);
    // The printed text starts with an empty line, and the bare "\n" after "a" in the source has
    // become "\r\n".
    EXPECT_EQ(read_file(app->program_files.print_temp_path).substr(0, 5), "\r\na\r\n");
}

}  // namespace
}  // namespace tarvello::testing
