/*
 * Sends key, menu, mouse and control events to the find dialog and checks its layout, the options
 * it sets and the line a search lands on. OK keeps the typed text twice, as typed in search_text
 * and in search_key as it will be compared, folded to upper case unless Match Case is ticked, and
 * then searches at once. The check boxes act when clicked, so cancelling the dialog does not undo
 * them. Opening the dialog drops the current match, and only one dialog can be open at a time.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// Codes for key_down_event. Letters, Space and Enter are sent as characters through char_event
// instead.
constexpr int F2 = 0x3C, F3 = 0x3D, F4 = 0x3E;

// The control ids used throughout are 100 for the edit box, 101 for Match Case, 102 for OK, 103
// for Cancel and 104 for All on Page.
class FindDialog : public AppTest {
protected:
    // Looks up with at(), which throws for a dialog that was never opened instead of adding an
    // empty one. Tests assert that the dialog exists first.
    const DialogState& dialog() const { return platform.dialogs.at(FIND_DIALOG); }
    // The event names only the control, so the new tick has to be set before it is sent.
    void click_box(int id, bool ticked) {
        platform.set_control_checked(FIND_DIALOG, id, ticked);
        send(control_event(FIND_DIALOG, id));
    }
    void type_and_ok(const std::string& text) {
        platform.set_control_text(FIND_DIALOG, 100, text);
        send(control_event(FIND_DIALOG, 102));
    }
    // Clicks both boxes even when they already stand right, so the result does not depend on
    // options left by an earlier search. A failed ASSERT returns from this helper only; the
    // calling test runs on.
    void find_text(const std::string& text, bool match_case, bool all_on_page) {
        press_char('F');
        ASSERT_TRUE(platform.dialog_exists(FIND_DIALOG));
        click_box(101, match_case);
        click_box(104, all_on_page);
        type_and_ok(text);
    }
    std::size_t boxes_captioned(const std::string& caption) const {
        std::size_t n = 0;
        for (const ShownBox& b : platform.boxes) n += b.caption == caption;
        return n;
    }
    void load_with_key(int count, std::initializer_list<int> key_lines) {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i + 1));
        for (int k : key_lines) lines[static_cast<std::size_t>(k)] += " Needle";
        load_lines(lines);
    }
    // Moves top and bottom together so that the page stays consistent, and drops the match so that
    // one seen later comes from a new search.
    void place_page(int top) {
        app->page.top_line = top;
        app->page.bottom_line = top + app->page.lines_per_page;
        app->search.match.reset();
    }
};

TEST_F(FindDialog, OpensWithItsControlsInTabOrder) {
    load_with_key(100, {50});
    // Leaves a remembered text and a match behind. The loop then checks that opening the dialog
    // shows the text and drops the match.
    find_text("needle", false, false);
    ASSERT_TRUE(match_line(app->search).has_value());
    for (const Event& e :
         {char_event('F'), char_event('f'), key_down_event(F2), menu_event(Command::find_text)}) {
        send(e);
        ASSERT_TRUE(platform.dialog_exists(FIND_DIALOG));
        const DialogSpec& request = dialog().request;
        EXPECT_EQ(request.caption, "Search for What Text?");
        EXPECT_EQ(request.x, (CLIENT_WIDTH - 313) / 2);
        EXPECT_EQ(request.y, (CLIENT_HEIGHT - 145) / 2);
        EXPECT_EQ(request.width, 313);
        EXPECT_EQ(request.height, 118);
        EXPECT_EQ(request.background, (Rgb{192, 192, 192}));
        struct Expected {
            int id;
            ControlKind kind;
            std::string text;
            int x, y, w, h;
        };
        // Compared by position, in tab order, which is not id order: All on Page, 104, comes
        // before OK, 102.
        const std::vector<Expected> controls = {
            {100, ControlKind::edit_hscroll, "needle", 10, 10, 290, 25},
            {101, ControlKind::check_box, "&Match Case", 12, 38, 130, 30},
            {104, ControlKind::check_box, "All on &Page", 12, 64, 130, 30},
            {102, ControlKind::default_push_button, "OK", 148, 50, 70, 30},
            {103, ControlKind::push_button, "Cancel", 228, 50, 70, 30},
        };
        ASSERT_EQ(request.controls.size(), controls.size());
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const ControlSpec& c = request.controls[i];
            const Expected& x = controls[i];
            EXPECT_EQ(c.id, x.id);
            EXPECT_EQ(c.kind, x.kind);
            EXPECT_EQ(c.text, x.text);
            EXPECT_EQ((std::vector<int>{c.x, c.y, c.width, c.height}),
                      (std::vector<int>{x.x, x.y, x.w, x.h}));
        }
        // There is a key: the text is selected and the edit box has the focus.
        EXPECT_EQ(dialog().focus, 100);
        EXPECT_EQ(dialog().select_from, 0);
        // The range only has to cover the text; "needle" has 6 characters, so 0 to 80 selects all
        // of it.
        EXPECT_EQ(dialog().select_to, 80);
        EXPECT_NE(app->open_dialog, 0);
        EXPECT_EQ(app->open_dialog, FIND_DIALOG);
        EXPECT_EQ(match_line(app->search), std::nullopt);
        // While it is open, neither another Find nor Goto opens anything.
        platform.set_control_text(FIND_DIALOG, 100, "typed");
        press_char('f');
        press_char('G');
        // A second opening would have put "needle" back into the box, so the typed text shows that
        // the open dialog was left alone.
        EXPECT_EQ(platform.control_text(FIND_DIALOG, 100), "typed");
        EXPECT_FALSE(platform.dialog_exists(NUMBER_DIALOG));
        dialog_cancel(FIND_DIALOG);
        EXPECT_FALSE(platform.dialog_exists(FIND_DIALOG));
        // Back to 0, without which the next event of the loop could not open the dialog again.
        EXPECT_EQ(app->open_dialog, 0);
    }
}

TEST_F(FindDialog, TheBoxesShowTheOptions) {
    load_numbered(100);
    for (const bool match_case : {false, true})
        for (const bool all_on_page : {false, true}) {
            // Set behind the dialog's back, so the ticks can be right only if they are read from
            // the options at each opening.
            app->search.match_case = match_case;
            app->search.all_on_page = all_on_page;
            press_char('F');
            EXPECT_EQ(platform.control_checked(FIND_DIALOG, 101), match_case);
            EXPECT_EQ(platform.control_checked(FIND_DIALOG, 104), all_on_page);
            send(control_event(FIND_DIALOG, 103));
            ASSERT_FALSE(platform.dialog_exists(FIND_DIALOG));
        }
}

TEST_F(FindDialog, WithoutAFileTheKeysDoNothingAndSearchesOfferToOpenOne) {
    // The Find keys stay silent without a file, while the Find command from the menu shows the
    // box. That is why the command stands in the second list and not here.
    for (const Event& e : {char_event('F'), char_event('f'), key_down_event(F2)}) {
        send(e);
        EXPECT_FALSE(platform.dialog_exists(FIND_DIALOG));
        EXPECT_TRUE(platform.boxes.empty());
    }
    const std::vector<Event> searches = {char_event(' '),
                                         char_event(13),
                                         char_event('D'),
                                         char_event('u'),
                                         key_down_event(F3),
                                         key_down_event(F4),
                                         menu_event(Command::find_text),
                                         menu_event(Command::search_down),
                                         menu_event(Command::search_up)};
    for (const Answer answer : {Answer::cancel, Answer::ok}) {
        for (const Event& e : searches) {
            platform.boxes.clear();
            platform.file_dialogs.clear();
            // One answer is enough: OK leads on to the Open dialog, but no file gets loaded there,
            // so the next event again meets an application without one.
            platform.box_answers = {answer};
            send(e);
            ASSERT_EQ(platform.boxes.size(), 1u);
            EXPECT_EQ(platform.boxes[0].text, "You must OPEN a File first!");
            EXPECT_EQ(platform.boxes[0].caption, "Can't Search - No File Open!");
            EXPECT_EQ(platform.boxes[0].buttons, Buttons::ok_cancel);
            EXPECT_EQ(platform.boxes[0].icon, Icon::exclamation);
            // OK goes on to the Open dialog.
            EXPECT_EQ(platform.file_dialogs.size(), answer == Answer::ok ? 1u : 0u);
            EXPECT_FALSE(platform.dialog_exists(FIND_DIALOG));
        }
    }
}

TEST_F(FindDialog, ASearchWithoutAKeyAsksForOne) {
    load_with_key(100, {50});
    for (const Event& e : {char_event(' '), char_event(13), char_event('d'), char_event('U'),
                           menu_event(Command::search_down)}) {
        send(e);
        ASSERT_TRUE(platform.dialog_exists(FIND_DIALOG));
        EXPECT_EQ(dialog().focus, 100);
        EXPECT_EQ(dialog().select_from, -1);  // nothing to select yet
        EXPECT_TRUE(platform.boxes.empty());
        // Cancel stores no key, so each of the events starts from the same state.
        send(control_event(FIND_DIALOG, 103));
    }
    // OK on an empty box searches nothing; the next Space asks again.
    press_char(' ');
    type_and_ok("");
    EXPECT_FALSE(platform.dialog_exists(FIND_DIALOG));
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(app->search.search_key, "");
    press_char(' ');
    EXPECT_TRUE(platform.dialog_exists(FIND_DIALOG));
}

struct Accepted {
    std::string typed;
    bool match_case;
    std::string text;  // search_text afterwards
    std::string key;   // search_key afterwards
};

TEST_F(FindDialog, OkKeepsAtMost99CharactersAndFoldsTheKeyWithoutMatchCase) {
    // The change of letter at 60 shows which end is cut: of 120 characters the first 99 stay, 60
    // of x and 39 of y.
    const std::string long_text = std::string(60, 'x') + std::string(60, 'y');
    // Lengths 98, 99 and 100 surround the limit. Folding goes beyond ASCII and takes 0x20 off a
    // byte: E9 becomes C9 and F7 becomes D7, while FF stays as it is.
    const std::vector<Accepted> cases = {
        {"Needle", true, "Needle", "Needle"},
        {"Needle", false, "Needle", "NEEDLE"},
        {"\xE9t\xE9 \xF7 \xFF", false, "\xE9t\xE9 \xF7 \xFF", "\xC9T\xC9 \xD7 \xFF"},
        {std::string(98, 'a'), true, std::string(98, 'a'), std::string(98, 'a')},
        {std::string(99, 'a'), true, std::string(99, 'a'), std::string(99, 'a')},
        {std::string(100, 'a'), true, std::string(99, 'a'), std::string(99, 'a')},
        {long_text, false, long_text.substr(0, 99), std::string(60, 'X') + std::string(39, 'Y')},
    };
    load_with_key(100, {50});
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.typed);
        find_text(c.typed, c.match_case, false);
        EXPECT_FALSE(platform.dialog_exists(FIND_DIALOG));
        EXPECT_EQ(app->open_dialog, 0);
        EXPECT_EQ(app->search.search_text, c.text);
        EXPECT_EQ(app->search.search_key, c.key);
        // Shown again, as typed, the next time.
        press_char('F');
        // The box gets the text and not the key, so a folded key such as "NEEDLE" is not shown to
        // the user.
        EXPECT_EQ(platform.control_text(FIND_DIALOG, 100), c.text);
        send(control_event(FIND_DIALOG, 103));
    }
}

TEST_F(FindDialog, EnterAcceptsAndEscCancels) {
    load_with_key(100, {50});
    press_char('F');
    platform.set_control_text(FIND_DIALOG, 100, "Needle");
    dialog_cancel(FIND_DIALOG);
    EXPECT_FALSE(platform.dialog_exists(FIND_DIALOG));
    // The typed text was in the box when Esc came, so an empty key shows that it is taken over
    // only on OK.
    EXPECT_EQ(app->search.search_key, "");
    EXPECT_EQ(app->page.top_line, 0);

    press_char('F');
    platform.set_control_text(FIND_DIALOG, 100, "Needle");
    dialog_ok(FIND_DIALOG);
    EXPECT_FALSE(platform.dialog_exists(FIND_DIALOG));
    // No box was clicked, so the unfolded key also shows that Match Case is on at the start.
    EXPECT_EQ(app->search.search_key, "Needle");
    EXPECT_EQ(match_line(app->search), 50);
    EXPECT_EQ(app->page.top_line, 48);
}

TEST_F(FindDialog, OkOfAFindDialogThatIsNotOpenLeavesAnotherDialogAlone) {
    load_with_key(100, {50});
    press_char('G');
    ASSERT_TRUE(platform.dialog_exists(NUMBER_DIALOG));
    // The event belongs to a dialog that is not open. It must not close whatever dialog is open at
    // the time, here the number dialog.
    send(control_event(FIND_DIALOG, 102));
    EXPECT_TRUE(platform.dialog_exists(NUMBER_DIALOG));
    EXPECT_NE(app->open_dialog, 0);
    EXPECT_EQ(app->open_dialog, NUMBER_DIALOG);
}

TEST_F(FindDialog, TheCheckBoxesActAtOnceEvenWhenCancelled) {
    load_with_key(100, {50});
    // Cancel can come from the button or from Esc, which arrives as a menu event of the dialog's
    // window; both have to leave the options as clicked.
    for (const Event& cancel :
         {control_event(FIND_DIALOG, 103), menu_event(DIALOG_ESCAPE_ITEM, dialog_window(FIND_DIALOG))}) {
        for (const bool ticked : {false, true}) {
            press_char('F');
            click_box(104, ticked);
            EXPECT_EQ(app->search.all_on_page, ticked);
            click_box(101, ticked);
            EXPECT_EQ(app->search.match_case, ticked);
            send(cancel);
            // Checked a second time after closing, as a dialog that put the old options back would
            // pass the checks made right after the clicks.
            EXPECT_EQ(app->search.all_on_page, ticked);
            EXPECT_EQ(app->search.match_case, ticked);
        }
    }
}

struct Toggle {
    bool match_case;  // the box after the click; the dialog is then cancelled
    std::string key;
    int found;  // the line the next Search Down finds, -1 for "Text Not Found!"
};

// The key is compared the way Match Case says, however the dialog was left.
TEST_F(FindDialog, MatchCaseRefoldsTheKeyFromTheTypedText) {
    load_lines({"one", "two nEEDLE", "three", "Needle four", "five", "six", "seven", "eight"});
    find_text("Needle", true, false);
    ASSERT_EQ(match_line(app->search), 3);
    const std::vector<Toggle> steps = {
        {false, "NEEDLE", 1},
        {false, "NEEDLE", 1},  // no change
        {true, "Needle", 3},
        {false, "NEEDLE", 1},
    };
    for (const Toggle& t : steps) {
        SCOPED_TRACE(t.key);
        press_char('F');
        click_box(101, t.match_case);
        // Cancelled on purpose: the key must already have been folded again by the click, not by
        // OK.
        send(control_event(FIND_DIALOG, 103));
        EXPECT_EQ(app->search.search_key, t.key);
        // The typed form has to survive, since "Needle" could not be recovered from "NEEDLE" when
        // Match Case is ticked again.
        EXPECT_EQ(app->search.search_text, "Needle");
        press_char('D');
        EXPECT_EQ(match_line(app->search), t.found);
    }
}

TEST_F(FindDialog, MatchCaseLeavesAnEmptyKeyEmpty) {
    load_numbered(100);
    // Text without a key. Folding again on the click must not turn this old text into a key, or
    // the Space below would search instead of asking.
    app->search.search_text = "kept from before";
    press_char('F');
    click_box(101, false);
    send(control_event(FIND_DIALOG, 103));
    EXPECT_EQ(app->search.search_key, "");
    press_char(' ');
    EXPECT_TRUE(platform.dialog_exists(FIND_DIALOG));
}

struct Direction {
    const char* name;
    Event event;
    bool upward;
    // The line found when the search starts from a page at 50.
    int found;
};

TEST_F(FindDialog, EveryBindingSearchesInItsDirection) {
    // The right button searches up on a press and on a double click alike, so the second of two
    // quick clicks counts as well.
    const std::vector<Direction> cases = {
        {"D", char_event('D'), false, 80},
        {"d", char_event('d'), false, 80},
        {"F3", key_down_event(F3), false, 80},
        {"Search Down", menu_event(Command::search_down), false, 80},
        {"U", char_event('U'), true, 30},
        {"u", char_event('u'), true, 30},
        {"F4", key_down_event(F4), true, 30},
        {"Search Up", menu_event(Command::search_up), true, 30},
        {"right button on the strip", mouse_event(MouseButton::right, MouseAction::press, 300, 430), true,
         30},
        {"right double click on the strip",
         mouse_event(MouseButton::right, MouseAction::double_click, 10, 425), true, 30},
    };
    // One hit above and one below the page placed at 50, so a search in the wrong direction would
    // land on the other number.
    load_with_key(100, {30, 80});
    find_text("needle", false, false);
    for (const Direction& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool repeat : {false, true}) {
            // Needed before each pass, because the search before it has left a match and may have
            // moved the page.
            place_page(50);
            // Starts with the opposite direction, so the event itself has to set the right one.
            app->search.search_upward = !c.upward;
            if (repeat) {
                // Space and Enter go on in the last direction.
                app->search.search_upward = c.upward;
                // Enter is tried going up and Space going down; both take the direction from
                // search_upward and leave it unchanged.
                press_char(c.upward ? 13 : ' ');
            } else {
                send(c.event);
            }
            EXPECT_EQ(app->search.search_upward, c.upward);
            EXPECT_EQ(match_line(app->search), c.found);
        }
    }
}

}  // namespace
}  // namespace tarvello::testing
