/*
 * Switches between the master text and a view of its marked lines, and checks what each switch
 * changes and gives back. Entering the view puts the marked lines in the master's line table, so
 * last_line and get_line speak of view rows until the view is left. The master's page comes back
 * on leaving, unless a right click in the view and a Yes choose a new place. Mouse tests queue
 * input samples before sending the press, since the row and the button's release are read from
 * those samples.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

std::string padded(std::string s) {
    s.resize(79, ' ');
    return s;
}

// The middle of a row: rows are 15 pixels high from y 2, so row 27 gives 2 + 405 + 7 = 414.
constexpr int row_y(int row) { return 2 + row * 15 + 7; }

class SelectedViewTest : public AppTest {
protected:
    bool row_shows(int row, const std::string& text, std::uint8_t fg, std::uint8_t bg) const {
        return platform.shows_text(3, 2 + row * 15, padded(text), fg, bg);
    }
    bool row_in_view_colours(int row, const std::string& text) const {
        return row_shows(row, text, app->colours.view_fg, app->colours.view_bg);
    }
};

TEST_F(SelectedViewTest, FiveMarkedLinesAndBackToTheMaster) {
    load_numbered(100);
    app->page.top_line = 40;
    app->page.bottom_line = 67;
    for (int line : {3, 10, 20, 50, 99}) mark_line(*app, line);
    choose(Command::view_selected);
    EXPECT_TRUE(app->view.viewing_selected);
    EXPECT_EQ(platform.caption(), "Viewing Selected Lines");
    EXPECT_EQ(app->master.last_line, 4);
    EXPECT_EQ(app->page.top_line, 0);
    // lines_per_page is the distance from the top line to the bottom one, so five rows give 4 and
    // a full page of 28 rows gives 27.
    EXPECT_EQ(app->page.lines_per_page, 4);
    EXPECT_EQ(app->page.bottom_line, 4);
    const std::vector<std::string> rows = {"line 4", "line 11", "line 21", "line 51", "line 100"};
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(row_in_view_colours(row, rows[static_cast<std::size_t>(row)])) << row;
    // Only rows that hold a line take the view colours; the space below keeps the normal
    // background.
    EXPECT_EQ(platform.pixel(300, row_y(6)), platform.palette_entry(Surface::main, app->colours.normal_bg));
    const ColourScheme& c = app->colours;
    EXPECT_TRUE(platform.shows_text(579, 425, "    5", c.data_fg, c.status_bg));

    choose(Command::view_master);
    EXPECT_FALSE(app->view.viewing_selected);
    EXPECT_EQ(platform.caption(), "list.txt");
    EXPECT_EQ(app->master.last_line, 99);
    EXPECT_EQ(app->page.top_line, 40);
    EXPECT_EQ(app->page.bottom_line, 67);
    EXPECT_EQ(app->page.lines_per_page, 27);
    EXPECT_TRUE(row_shows(10, "line 51", c.selected_fg, c.selected_bg));
    EXPECT_TRUE(row_shows(0, "line 41", c.normal_fg, c.normal_bg));
    EXPECT_TRUE(platform.shows_text(579, 425, "  100", c.data_fg, c.status_bg));
}

TEST_F(SelectedViewTest, FortyMarkedLinesPageThroughTheSelectionOnly) {
    load_numbered(400);
    for (int k = 0; k < 40; ++k) mark_line(*app, k * 10 + 5);
    choose(Command::view_selected);
    EXPECT_EQ(app->page.bottom_line, 27);
    EXPECT_TRUE(row_in_view_colours(0, "line 6"));
    EXPECT_TRUE(row_in_view_colours(27, "line 276"));
    press_scan(0x51);  // Page Down
    // A whole page down would run past the end, so the page stops with the last row at its bottom:
    // 39 - 27 = 12.
    EXPECT_EQ(app->page.top_line, 12);
    EXPECT_EQ(app->page.bottom_line, 39);
    EXPECT_TRUE(row_in_view_colours(0, "line 126"));
    EXPECT_TRUE(row_in_view_colours(27, "line 396"));
}

TEST_F(SelectedViewTest, ChoosingItAgainInTheViewDoesNothing) {
    load_numbered(100);
    for (int line : {3, 10}) mark_line(*app, line);
    choose(Command::view_selected);
    const int top = app->page.top_line;
    const auto captions = platform.captions.size();
    // Colour 4 over the rows tells whether the second choice draws: it must still be there
    // afterwards.
    platform.fill_rect(Surface::main, {0, 0, 639, 100}, Paint(4));
    choose(Command::view_selected);
    EXPECT_EQ(platform.captions.size(), captions);
    EXPECT_EQ(app->page.top_line, top);
    EXPECT_TRUE(row_background_is(0, 4));
    // Leaving once gives the master page back, not the view's saved state.
    choose(Command::view_master);
    EXPECT_EQ(app->master.last_line, 99);
}

TEST_F(SelectedViewTest, AMatchDoesNotCarryAcrossTheSwitch) {
    load_numbered(100);
    for (int line : {3, 10}) mark_line(*app, line);
    app->search.match = Match{5};
    choose(Command::view_selected);
    EXPECT_EQ(match_line(app->search), std::nullopt);
    app->search.match = Match{1};
    choose(Command::view_master);
    EXPECT_FALSE(match_line(app->search).has_value());
}

TEST_F(SelectedViewTest, NothingSelectedIsReportedByViewAndFind) {
    load_numbered(100);
    choose(Command::view_selected);
    press_char('S');
    ASSERT_EQ(platform.boxes.size(), 2u);
    const std::vector<std::string> captions = {"View Selected Lines", "Find Selected Lines"};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(platform.boxes[i].text, "Sorry, No Lines are Selected!");
        EXPECT_EQ(platform.boxes[i].caption, captions[i]);
        EXPECT_EQ(platform.boxes[i].buttons, Buttons::ok);
        EXPECT_EQ(platform.boxes[i].icon, Icon::information);
    }
    EXPECT_FALSE(app->view.viewing_selected);
    // The caption is the given word, with its blank, followed by "Selected Lines".
    report_no_selection(*app, "Save ");
    EXPECT_EQ(platform.last_box()->caption, "Save Selected Lines");
}

TEST_F(SelectedViewTest, MasterTextOutsideTheViewRedrawsThePage) {
    load_numbered(100);
    // With the page overpainted, the row and the strip below can only show if the command redraws
    // outside the view too.
    platform.fill_rect(Surface::main, {0, 0, 639, 439}, Paint(4));
    choose(Command::view_master);
    EXPECT_TRUE(row_shows(0, "line 1", app->colours.normal_fg, app->colours.normal_bg));
    EXPECT_TRUE(platform.shows_text(579, 425, "  100", app->colours.data_fg, app->colours.status_bg));
}

TEST_F(SelectedViewTest, EveryFileCommandLeavesTheViewFirstButGotoDoesNot) {
    load_numbered(100);
    mark_line(*app, 50);
    choose(Command::view_selected);
    choose(Command::goto_line);  // Goto Line
    EXPECT_TRUE(app->view.viewing_selected);
    choose(Command::open);  // File > Open..., then cancelled at the save question
    EXPECT_FALSE(app->view.viewing_selected);
    // The open was not carried through, so these are the old text's 100 lines, back from the view
    // of one.
    EXPECT_EQ(app->master.last_line, 99);
    EXPECT_EQ(platform.caption(), "list.txt");
}

TEST_F(SelectedViewTest, TheViewShowsTabsExpandedWhenTheyAreDisplayed) {
    load_lines({"a\tb", "plain"});
    choose(Command::display_tabs);  // Display Tabs
    mark_line(*app, 0);
    choose(Command::view_selected);
    // The tab after "a" runs to column 8, which makes seven blanks. The expansion belongs to the
    // view alone: the master line has its tab again below.
    EXPECT_EQ(get_line(app->master, 0), "a       b");
    choose(Command::view_master);
    EXPECT_EQ(get_line(app->master, 0), "a\tb");
}

TEST_F(SelectedViewTest, TheLastRowOfAFullViewIsReachable) {
    load_numbered(16300);
    for (int line = 0; line < MAX_LISTED; ++line) mark_line(*app, line + 50);
    choose(Command::view_selected);
    ASSERT_EQ(app->master.last_line, MAX_LISTED - 1);
    press_scan(0x4F);  // End
    EXPECT_EQ(app->page.bottom_line, 16190);
    // View row 16190 is master line 16240, read from the exchanged table.
    EXPECT_EQ(get_line(app->master, 16190), "line 16241");
    EXPECT_TRUE(row_in_view_colours(27, "line 16241"));
    EXPECT_TRUE(row_in_view_colours(26, "line 16240"));
    // At the click limit the Goto prompt is not offered either.
    platform.input = {{0, {200, row_y(27)}}};
    send(mouse_event(MouseButton::right, MouseAction::press, 200, row_y(27)));
    EXPECT_TRUE(platform.boxes.empty());
    choose(Command::view_master);
    // Back in the master text, number 16190 is the second bank's first line again.
    EXPECT_EQ(get_line(app->master, 16190), "line 16191");
    EXPECT_EQ(get_line(app->master, 0), "line 1");
}

class GotoPrompt : public SelectedViewTest {
protected:
    void SetUp() override {
        SelectedViewTest::SetUp();
        std::vector<std::string> lines;
        for (int i = 0; i < 1000; ++i) lines.push_back("FILE" + std::to_string(i));
        lines[41] = "COMMAND  COM     47845  12-21-26  12:00a  Command interpreter";
        load_lines(lines);
        for (int line : {41, 500, 700}) mark_line(*app, line);
        choose(Command::view_selected);
    }
    // Queues the given samples and then one with the button up, which ends the wait for the
    // release. The answer must be set before the press, because the question is asked while the
    // event is handled.
    void right_click(int row, Answer answer, std::vector<InputSample> samples = {}) {
        samples.push_back({0, {200, row_y(row)}});
        platform.input.assign(samples.begin(), samples.end());
        platform.box_answers = {answer};
        send(mouse_event(MouseButton::right, MouseAction::press, 200, row_y(row)));
    }
};

TEST_F(GotoPrompt, AsksWithTheMasterLineAndTheRowInTwoPieces) {
    right_click(0, Answer::no);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Goto Line 42 in Master File?");
    // The first piece is the row's first 32 characters, which end with the date; the blanks before
    // the time are left out of the second.
    EXPECT_EQ(platform.boxes[0].text, "COMMAND  COM     47845  12-21-26\r\n\r\n12:00a  Command interpreter");
    EXPECT_EQ(platform.boxes[0].buttons, Buttons::yes_no);
    EXPECT_EQ(platform.boxes[0].icon, Icon::question);
}

TEST_F(GotoPrompt, YesShowsTheLineThirdInTheMasterPage) {
    app->search.match = Match{0};  // a current match on line 0
    right_click(0, Answer::yes);
    EXPECT_FALSE(app->view.viewing_selected);
    EXPECT_EQ(platform.caption(), "list.txt");
    // The line asked for goes to the third row: 41 - 2 = 39.
    EXPECT_EQ(app->page.top_line, 39);
    EXPECT_EQ(app->page.bottom_line, 66);
    EXPECT_TRUE(row_shows(2, "COMMAND  COM     47845  12-21-26  12:00a  Command interpreter",
                          app->colours.selected_fg, app->colours.selected_bg));
    EXPECT_EQ(match_line(app->search), std::nullopt);
}

TEST_F(GotoPrompt, YesNearTheEndShowsTheLastPage) {
    right_click(2, Answer::yes);
    EXPECT_EQ(platform.boxes[0].caption, "Goto Line 701 in Master File?");
    // Placed as in the test above: 700 - 2 = 698.
    EXPECT_EQ(app->page.top_line, 698);
    right_click(0, Answer::no);  // now in the master view: a right press marks instead
    EXPECT_EQ(platform.boxes.size(), 1u);
}

TEST_F(GotoPrompt, NoRedrawsTheRowInTheViewColoursAndStays) {
    // The button stays down for two samples before the closing one brings it up.
    right_click(1, Answer::no, {{BUTTON_RIGHT, {200, row_y(1)}}, {BUTTON_RIGHT, {200, row_y(1)}}});
    EXPECT_TRUE(platform.input.empty());  // it waited for the button to come up
    EXPECT_EQ(platform.boxes[0].caption, "Goto Line 501 in Master File?");
    // A row without text after column 32 gives its first piece alone.
    EXPECT_EQ(platform.boxes[0].text, "FILE500\r\n\r\n");
    EXPECT_TRUE(app->view.viewing_selected);
    EXPECT_TRUE(row_in_view_colours(1, "FILE500"));
    EXPECT_EQ(app->page.top_line, 0);
}

TEST_F(GotoPrompt, RowsWithoutASelectedLineAskNothing) {
    // Row 3 is the first one past the three lines of the view; row 10 lies well below them.
    for (int row : {3, 10}) right_click(row, Answer::yes);
    // The event names row 0, but the sample's y of 0 is above the first row, which starts at 2.
    platform.input = {{0, {200, 0}}};
    send(mouse_event(MouseButton::right, MouseAction::press, 200, row_y(0)));
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_TRUE(app->view.viewing_selected);
}

TEST_F(GotoPrompt, TheLiveCursorPicksTheRow) {
    platform.input = {{0, {200, row_y(1)}}};
    platform.box_answers = {Answer::no};
    send(mouse_event(MouseButton::right, MouseAction::press, 200, row_y(0)));
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Goto Line 501 in Master File?");
}

// Sees row 0 at the moment the question is asked.
class PeekingPlatform : public ScriptedPlatform {
public:
    std::vector<Rgb> row_at_question;
    Answer message_box(const std::string& text, const std::string& caption, Buttons buttons,
                       Icon icon) override {
        // Read before the scripted answer is given, while the row is still in its asking colours.
        // Afterwards it is redrawn, so a check after the event could not see them.
        row_at_question.push_back(pixel(3, 2));
        return ScriptedPlatform::message_box(text, caption, buttons, icon);
    }
};

// Builds its own App, because the platform that looks at the screen must be in place from the
// start. The one marked line is the view's row 0, and its corner pixel at (3, 2) shows the
// background: selected colours during the question, view colours once it is answered.
TEST(GotoPromptScreen, TheRowStandsOutInTheSelectedColoursWhileAsking) {
    PeekingPlatform peeking;
    App app(peeking);
    start_up(app, "");
    TempDir temp;
    app.master.master_path = temp.write("list.txt", "a\nb\nc\nd\n");
    load_master_file(app);
    mark_line(app, 2);
    view_selected_text(app);
    peeking.input = {{0, {200, row_y(0)}}};
    dispatch_event(app, mouse_event(MouseButton::right, MouseAction::press, 200, row_y(0)));
    ASSERT_EQ(peeking.row_at_question.size(), 1u);
    EXPECT_EQ(peeking.row_at_question[0], peeking.palette_entry(Surface::main, app.colours.selected_bg));
    EXPECT_EQ(peeking.pixel(3, 2), peeking.palette_entry(Surface::main, app.colours.view_bg));
}

}  // namespace
}  // namespace tarvello::testing
