// Marking from the keyboard: Insert on the current line, and Search >
// Select Matching Lines (and UnSelect) for every line holding the find text.
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

constexpr int INSERT = 0x52;
constexpr int ROW_HEIGHT = 15;

int row_top(int row) { return 2 + row * ROW_HEIGHT; }

std::vector<int> marked_lines(const App& app) {
    std::vector<int> out;
    for (int line = 0; line <= app.master.last_line; ++line)
        if (is_marked(app.selection, line)) out.push_back(line);
    return out;
}

// A listing in the directory layout, the size ending in column 22; every
// seventh file an .ISO.
std::vector<std::string> listing(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const std::string ext = i % 7 == 3 ? "ISO" : i % 7 == 5 ? "iso" : "TXT";
        std::string name = "FILE" + std::to_string(i);
        name.resize(9, ' ');
        std::string size = std::to_string(1000 + i);
        size.insert(0, 10 - size.size(), ' ');
        lines.push_back(name + ext + size + " 12-21-26  12:00a");
    }
    return lines;
}

class KeyboardMarking : public AppTest {
protected:
    void insert() { press_scan(INSERT); }
    void find(const std::string& text, bool match_case = true, bool all_on_page = true) {
        press_char('F');
        ASSERT_TRUE(platform.dialog_exists(FIND_DIALOG));
        platform.set_control_checked(FIND_DIALOG, FIND_MATCH_CASE_ID, match_case);
        send(control_event(FIND_DIALOG, FIND_MATCH_CASE_ID));
        platform.set_control_checked(FIND_DIALOG, FIND_ALL_ON_PAGE_ID, all_on_page);
        send(control_event(FIND_DIALOG, FIND_ALL_ON_PAGE_ID));
        platform.set_control_text(FIND_DIALOG, FIND_EDIT_ID, text);
        send(control_event(FIND_DIALOG, FIND_OK_ID));
    }
    void goto_line(int n) {
        press_char('G');
        platform.set_control_text(NUMBER_DIALOG, NUMBER_EDIT_ID, std::to_string(n));
        send(control_event(NUMBER_DIALOG, NUMBER_OK_ID));
    }
    // Whether `row` has the outline in `fg` on its edges, and nowhere else does.
    bool outlined(int row, Paint fg) const {
        const Rgb ink = platform.palette_entry(Surface::main, fg.index);
        const int y = row_top(row);
        return platform.pixel(3, y + 7) == ink && platform.pixel(634, y + 7) == ink &&
               platform.pixel(320, y) == ink && platform.pixel(320, y + 14) == ink;
    }
    // Rows whose top left pixel, background in every glyph, is not a background colour.
    int outlined_rows() const {
        int n = 0;
        for (int row = 0; row < 28; ++row) {
            const Rgb corner = platform.pixel(3, row_top(row));
            n += !(corner == platform.palette_entry(Surface::main, app->colours.normal_bg)) &&
                 !(corner == platform.palette_entry(Surface::main, app->colours.selected_bg));
        }
        return n;
    }
    std::int64_t bytes_of(const std::vector<int>& lines) const {
        std::int64_t sum = 0;
        for (int line : lines) sum += size_field(get_line(app->master, line));
        return sum;
    }
};

TEST_F(KeyboardMarking, InsertFlipsTheTopLineThenMovesOnLineByLine) {
    load_lines(listing(100));
    insert();
    insert();
    insert();
    EXPECT_EQ(marked_lines(*app), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(app->totals.selected_files, 3);
    EXPECT_EQ(app->totals.selected_bytes, 1000 + 1001 + 1002);
    EXPECT_TRUE(platform.shows_text(75, 425, "     3003", app->colours.data_fg, app->colours.status_bg));
    EXPECT_TRUE(app->selection.selection_changed);
    for (int row = 0; row < 3; ++row) EXPECT_TRUE(row_background_is(row, app->colours.selected_bg)) << row;
    // The next line to act on is outlined, and only it.
    EXPECT_EQ(current_line(*app), 3);
    EXPECT_TRUE(outlined(3, app->colours.normal_fg));
    EXPECT_EQ(outlined_rows(), 1);
    // Insert on a marked line unmarks it.
    press_scan(0x48);  // Up: the outline moves with its line
    EXPECT_EQ(current_line(*app), 3);
    app->selection.key_line = 2;
    insert();
    EXPECT_EQ(marked_lines(*app), (std::vector<int>{0, 1}));
    EXPECT_EQ(app->totals.selected_bytes, 2001);
}

TEST_F(KeyboardMarking, OnTheLastRowThePageScrollsToTheNextLine) {
    load_lines(listing(100));
    goto_line(21);  // the page shows lines 20 to 47
    app->selection.key_line = 47;
    insert();
    EXPECT_TRUE(is_marked(app->selection, 47));
    EXPECT_EQ(app->page.top_line, 21);
    EXPECT_EQ(current_line(*app), 48);
    EXPECT_TRUE(outlined(27, app->colours.normal_fg));
    EXPECT_TRUE(row_background_is(26, app->colours.selected_bg));
    // At the end of the text the last line stays the current one.
    press_scan(0x4F);  // End
    app->selection.key_line = 99;
    insert();
    EXPECT_EQ(current_line(*app), 99);
    insert();
    EXPECT_FALSE(is_marked(app->selection, 99));
}

TEST_F(KeyboardMarking, TheCurrentLineIsTheMatchTheLineGoneToOrTheTopLine) {
    load_lines(listing(200));
    EXPECT_EQ(current_line(*app), 0);
    find("FILE150 ");
    ASSERT_EQ(match_line(app->search), 150);
    EXPECT_EQ(current_line(*app), 150);
    // The match's highlight shows it.
    for (int row = 0; row < 28; ++row) EXPECT_FALSE(outlined(row, app->colours.normal_fg)) << row;
    goto_line(60);
    EXPECT_EQ(current_line(*app), 59);
    EXPECT_TRUE(outlined(0, app->colours.normal_fg));
    // Near the end the line gone to is not the top row.
    goto_line(190);
    EXPECT_EQ(app->page.top_line, 172);
    EXPECT_EQ(current_line(*app), 189);
    EXPECT_TRUE(outlined(189 - 172, app->colours.normal_fg));
    EXPECT_EQ(outlined_rows(), 1);
    // A page that leaves the line behind acts on its top line.
    press_scan(0x47);  // Home
    EXPECT_EQ(current_line(*app), 0);
    insert();
    EXPECT_TRUE(is_marked(app->selection, 0));
}

// F, Enter, then Insert and Space in turn: each match is marked, the search
// goes on from it, and the match found takes the outline's place.
TEST_F(KeyboardMarking, FindThenInsertAndSpaceMarksEachMatch) {
    load_lines(listing(100));
    // With All on Page the current match is the last one painted on the page.
    find("ISO");
    EXPECT_EQ(current_line(*app), 24);
    find("ISO", true, false);
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(match_line(app->search).has_value());
        expected.push_back(*match_line(app->search));
        insert();
        EXPECT_EQ(current_line(*app), expected.back() + 1);
        press_char(' ');
        EXPECT_EQ(app->selection.key_line, std::nullopt);
    }
    EXPECT_EQ(expected, (std::vector<int>{3, 10, 17, 24, 31}));
    EXPECT_EQ(marked_lines(*app), expected);
    EXPECT_EQ(app->totals.selected_bytes, bytes_of(expected));
    // No outline is left behind on the page.
    EXPECT_EQ(outlined_rows(), 0);
}

TEST_F(KeyboardMarking, TheOutlineIsInTheRowsTextColourInEveryScheme) {
    load_lines(listing(100));
    app->colours.normal_fg = palette::YELLOW;
    app->colours.normal_bg = palette::DARK_BLUE;
    app->colours.selected_fg = palette::WHITE;
    app->colours.selected_bg = palette::BLACK;
    show_changes(*app, {.page = true});
    insert();
    EXPECT_TRUE(outlined(1, palette::YELLOW));
    // On a marked line the outline takes the marked text's colour.
    mark_line(*app, 1);
    show_changes(*app, {.page = true});
    EXPECT_TRUE(outlined(1, palette::WHITE));
}

TEST_F(KeyboardMarking, NothingIsMarkedInTheSelectedViewWithoutAFileOrAtTheLimit) {
    insert();
    EXPECT_EQ(selected_count(app->totals), 0);
    load_lines(listing(100));
    mark_line(*app, 5);
    choose(Command::view_selected);
    ASSERT_TRUE(app->view.viewing_selected);
    insert();
    choose(Command::view_master);
    EXPECT_EQ(marked_lines(*app), (std::vector<int>{5}));

    load_numbered(16300);
    for (int line = 0; line < CLICK_SELECT_LIMIT; ++line) mark_line(*app, line + 100);
    insert();
    EXPECT_FALSE(is_marked(app->selection, 0));
    EXPECT_EQ(current_line(*app), 0);
}

TEST_F(KeyboardMarking, SelectMatchingLinesMarksEveryLineHoldingTheText) {
    const std::vector<std::string> lines = listing(3000);
    load_lines(lines);
    mark_line(*app, 0);  // marks already there stay
    find("ISO");
    choose(Command::select_matching);
    std::vector<int> expected = {0};
    for (int i = 0; i < 3000; ++i)
        if (lines[static_cast<std::size_t>(i)].find("ISO") != std::string::npos) expected.push_back(i);
    EXPECT_EQ(marked_lines(*app), expected);
    EXPECT_EQ(app->totals.selected_files, static_cast<int>(expected.size()));
    EXPECT_EQ(app->totals.selected_bytes, bytes_of(expected));
    EXPECT_TRUE(platform.shows_text(75, 425, right_aligned(bytes_of(expected), 9), app->colours.data_fg,
                                    app->colours.status_bg));
    EXPECT_TRUE(app->selection.selection_changed);
    EXPECT_TRUE(row_background_is(3, app->colours.selected_bg));
    EXPECT_TRUE(row_background_is(4, app->colours.normal_bg));
    EXPECT_TRUE(platform.boxes.empty());

    // Without Match Case "iso" finds both; UnSelect takes them all away again.
    find("iso", false);
    choose(Command::select_matching);
    EXPECT_EQ(static_cast<int>(marked_lines(*app).size()), 1 + 2 * 3000 / 7);
    choose(Command::unselect_matching);
    EXPECT_EQ(marked_lines(*app), (std::vector<int>{0}));
    EXPECT_EQ(app->totals.selected_bytes, 1000);
    EXPECT_EQ(app->totals.selected_files, 1);
}

TEST_F(KeyboardMarking, SelectMatchingFoldsAUtf8TextByItsOwnRule) {
    const std::string nihongo = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本, three bytes a character
    const std::string dash = "\xE2\x80\x94";                 // an em dash
    load_lines({"-rw-r--r-- 1 u u 10 Jan  5 10:20 " + nihongo + ".txt",
                "-rw-r--r-- 1 u u 20 Jan  5 10:20 caf\xC3\xA9 " + dash + " menu.txt",
                "-rw-r--r-- 1 u u 30 Jan  5 10:20 CAF\xC3\x89.TXT",
                "-rw-r--r-- 1 u u 40 Jan  5 10:20 plain.txt"});
    ASSERT_EQ(app->master.encoding, TextEncoding::utf8);
    for (const auto& [key, expected] : std::vector<std::pair<std::string, std::vector<int>>>{
             {nihongo, {0}}, {dash, {1}}, {"caf\xC3\xA9", {1, 2}}}) {
        SCOPED_TRACE(key);
        find(key, false);
        choose(Command::select_matching);
        EXPECT_EQ(marked_lines(*app), expected);
        choose(Command::unselect_matching);
        EXPECT_TRUE(marked_lines(*app).empty());
    }
    // A key typed for a Windows-1252 text finds the same letters in this one.
    load_lines({"caf\xE9 au lait"});
    find("caf\xE9", false);
    load_lines({"tea.txt", "CAF\xC3\x89.TXT"});
    choose(Command::select_matching);
    EXPECT_EQ(marked_lines(*app), (std::vector<int>{1}));
}

TEST_F(KeyboardMarking, WithNoFindTextTheFindDialogComesFirst) {
    load_lines(listing(100));
    for (const Command command : {Command::select_matching, Command::unselect_matching}) {
        SCOPED_TRACE(command_id(command));
        app->search.search_key.clear();
        choose(command);
        ASSERT_TRUE(platform.dialog_exists(FIND_DIALOG));
        EXPECT_TRUE(marked_lines(*app).empty() == (command == Command::select_matching));
        platform.set_control_text(FIND_DIALOG, FIND_EDIT_ID, "ISO");
        send(control_event(FIND_DIALOG, FIND_OK_ID));
        EXPECT_FALSE(platform.dialog_exists(FIND_DIALOG));
        EXPECT_EQ(marked_lines(*app).size(), command == Command::select_matching ? 14u : 0u);
    }
    // Cancelled, the next Find searches as ever.
    app->search.search_key.clear();
    choose(Command::select_matching);
    send(control_event(FIND_DIALOG, FIND_CANCEL_ID));
    find("FILE50 ");
    EXPECT_EQ(match_line(app->search), 50);
    EXPECT_TRUE(marked_lines(*app).empty());
}

TEST_F(KeyboardMarking, SelectMatchingShowsTheStripOnceAFrameAndStopsAtEsc) {
    load_lines(listing(32380));
    find("TXT");
    // Each look at the clock moves it a millisecond: a frame every 16 looks.
    platform.clock_step_us = 1000;
    int presents = 0;
    platform.on_present = [&] { ++presents; };
    platform.typeahead.push_back('x');  // typed before: not an Esc of this run
    platform.key_script = {std::nullopt, 'a', ESCAPE_CHAR};
    choose(Command::select_matching);
    platform.on_present = nullptr;
    platform.clock_step_us = 0;
    // Two frames: the keyboard was looked at twice, and Esc was the third key.
    EXPECT_EQ(presents, 2);
    const int marked = selected_count(app->totals);
    EXPECT_GT(marked, 0);
    EXPECT_LT(marked, 32380 * 5 / 7);
    EXPECT_EQ(static_cast<int>(marked_lines(*app).size()), marked);
    EXPECT_EQ(app->totals.selected_bytes, bytes_of(marked_lines(*app)));
    EXPECT_EQ(platform.cursors.back(), Cursor::arrow);
}

TEST_F(KeyboardMarking, SelectMatchingStopsWhereASavedFileIsFullAndSaysSo) {
    load_lines(listing(32380));
    find("FILE");
    choose(Command::select_matching);
    EXPECT_EQ(selected_count(app->totals), CLICK_SELECT_LIMIT);
    EXPECT_TRUE(is_marked(app->selection, CLICK_SELECT_LIMIT - 1));
    EXPECT_FALSE(is_marked(app->selection, CLICK_SELECT_LIMIT));
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Select Matching Lines");
    EXPECT_EQ(platform.boxes[0].text,
              "16191 lines are selected, as many as a saved file holds.\r\n"
              "The matching lines from line 16192 on were not selected.");
    // UnSelect is never held back.
    choose(Command::unselect_matching);
    EXPECT_EQ(selected_count(app->totals), 0);
}

TEST_F(KeyboardMarking, SelectMatchingWorksOnTheMasterTextEvenFromTheSelectedView) {
    choose(Command::select_matching);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Can't Search - No File Open!");
    load_lines(listing(100));
    find("ISO");
    mark_line(*app, 0);
    choose(Command::view_selected);
    choose(Command::select_matching);
    EXPECT_FALSE(app->view.viewing_selected);
    EXPECT_EQ(marked_lines(*app).size(), 15u);
}

}  // namespace
}  // namespace tarvello::testing
