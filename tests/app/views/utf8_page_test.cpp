// A UTF-8 listing: its characters take cells, one or two, in the rows, the
// horizontal scroll, the tab stops and the search's highlight, while the
// lines keep their bytes for the saved file, re-select and the clipboard.
#include "platform/unicode.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

const std::string CAFE = "caf\xC3\xA9";                              // café
const std::string CAFE_UPPER = "CAF\xC3\x89";                        // CAFÉ
const std::string NIHONGO = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // 日本語, six cells
const std::string UNICODE =
    "\xC3\x9Cn\xC3\xAF"
    "c\xC3\xB6"
    "d\xC3\xA9";                                                                // Ünïcödé
const std::string MOSKVA = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";  // Москва
const std::string EMOJI = "\xF0\x9F\x8E\xB5";                                   // a musical note, two cells

std::string ls_line(std::int64_t size, const std::string& name) {
    std::string s = std::to_string(size);
    return "-rw-r--r-- 1 root root " + std::string(10 - s.size(), ' ') + s + " Jan  5 10:20 " + name;
}

class Utf8Page : public AppTest {
protected:
    void load_names() {
        load_lines({"total 40", ls_line(1200, CAFE + ".txt"), ls_line(4096, NIHONGO + ".txt"),
                    ls_line(77, UNICODE + ".txt"), ls_line(5000000123, MOSKVA + " " + EMOJI + ".iso"),
                    ls_line(10, CAFE_UPPER + ".TXT")});
    }
    Paint fg() const { return app->colours.normal_fg; }
    Paint bg() const { return app->colours.normal_bg; }
};

TEST_F(Utf8Page, RowsShowCharactersInCellsAndTheScrollMovesByCells) {
    load_names();
    EXPECT_EQ(app->master.encoding, TextEncoding::utf8);
    const std::string row2 = row_text(app->page, app->master, 2);
    EXPECT_EQ(utf8_cells(row2), VISIBLE_COLUMNS);
    EXPECT_TRUE(platform.shows_cells(3, 2 + 15 * 2, row2, fg(), bg()));
    // The name starts in column 48 whatever the bytes before it: 日 fills
    // its cells 48 and 49, 本 50 and 51.
    const std::string shown(get_line(app->master, 2));
    EXPECT_EQ(utf8_bytes_before_cell(shown, 47), shown.find(NIHONGO));
    EXPECT_TRUE(platform.shows_cells(3 + 8 * 47, 2 + 15 * 2, "\xE6\x97\xA5", fg(), bg()));
    // It is not the bytes drawn as Windows-1252 (æ—¥...).
    EXPECT_FALSE(platform.shows_text(3 + 8 * 47, 2 + 15 * 2, "\xE6\x97\xA5", fg(), bg()));
    // Forty-seven columns to the right the name is the row's start.
    for (int i = 0; i < 47; ++i) press_scan(scan_code_value(ScanCode::right));
    EXPECT_EQ(app->page.first_column, 48);
    EXPECT_TRUE(platform.shows_cells(3, 2 + 15 * 2, NIHONGO + ".txt", fg(), bg()));
    // One more cuts 日 in half: its second cell shows as a blank.
    press_scan(scan_code_value(ScanCode::right));
    EXPECT_TRUE(platform.shows_cells(3, 2 + 15 * 2, " \xE6\x9C\xAC", fg(), bg()));
}

TEST_F(Utf8Page, DisplayTabsStopsEveryEightCells) {
    load_lines({NIHONGO + "\tx", CAFE + "\ty", "\xC3\xA9"});
    toggle_display_tabs(*app);
    EXPECT_TRUE(platform.shows_cells(3, 2, NIHONGO + "  x", fg(), bg()));
    EXPECT_TRUE(platform.shows_cells(3, 17, CAFE + "    y", fg(), bg()));
    EXPECT_EQ(std::string(expanded_text(app->master).line(0)), NIHONGO + "  x");
}

TEST_F(Utf8Page, FindFoldsUtf8LettersAndPaintsTheMatchOnItsCells) {
    load_names();
    app->search.match_case = false;
    app->search.all_on_page = false;
    find_command(*app);
    ASSERT_TRUE(platform.dialogs.count(FIND_DIALOG));
    EXPECT_TRUE(platform.dialogs[FIND_DIALOG].request.utf8);
    platform.set_control_text(FIND_DIALOG, FIND_EDIT_ID, "\xC3\xA9.t");  // é.t
    send(control_event(FIND_DIALOG, FIND_OK_ID));
    // é finds É: the last line's CAFÉ.TXT is on the page too, but the first
    // match is café.txt on row 1, at its cell (column 51), not its byte.
    EXPECT_EQ(platform.boxes.size(), 0u);
    EXPECT_EQ(match_line(app->search), 1);
    const ColourScheme& c = app->colours;
    EXPECT_TRUE(platform.shows_cells(3 + 8 * 50, 17, "\xC3\xA9.t", c.match_fg, c.match_bg));
    // Ünïcödé.txt: é after six characters of two bytes or one.
    search_down_command(*app);
    EXPECT_EQ(match_line(app->search), 3);
    EXPECT_TRUE(platform.shows_cells(3 + 8 * 53, 2 + 15 * 3, "\xC3\xA9.t", c.match_fg, c.match_bg));
    search_down_command(*app);
    EXPECT_EQ(match_line(app->search), 5);
    EXPECT_TRUE(platform.shows_cells(3 + 8 * 50, 2 + 15 * 5, "\xC3\x89.T", c.match_fg, c.match_bg));
    // Cyrillic folds too; the text not found is named as typed.
    app->search.search_text = "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";  // москва
    app->search.search_key = folded(app->search.search_text, TextEncoding::utf8);
    first_page(*app);
    search_down_command(*app);
    EXPECT_EQ(match_line(app->search), 4);
    app->search.search_key = folded("\xE5\x8C\x97", TextEncoding::utf8);  // 北, in no line
    app->search.search_text = "\xE5\x8C\x97";
    search_down_command(*app);
    ASSERT_NE(platform.last_box(), nullptr);
    EXPECT_EQ(platform.last_box()->text, "\"\xE5\x8C\x97\"");
}

TEST_F(Utf8Page, AKeyTypedForAWindowsLatinTextFindsTheSameLettersInAUtf8One) {
    load_lines({"caf\xE9 au lait"});
    app->search.match_case = true;
    find_command(*app);
    EXPECT_FALSE(platform.dialogs[FIND_DIALOG].request.utf8);
    platform.set_control_text(FIND_DIALOG, FIND_EDIT_ID, "caf\xE9");
    send(control_event(FIND_DIALOG, FIND_OK_ID));
    EXPECT_EQ(match_line(app->search), 0);
    load_names();
    search_down_command(*app);
    EXPECT_EQ(app->search.search_text, CAFE);
    EXPECT_EQ(match_line(app->search), 1);
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(Utf8Page, TheSavedFileTheReselectAndTheCopyKeepTheBytes) {
    load_names();
    for (int n = 1; n <= 4; ++n) mark_line(*app, n);
    EXPECT_EQ(app->totals.selected_files, 4);
    EXPECT_EQ(app->totals.selected_bytes, 1200 + 4096 + 77 + 5000000123);
    const std::string out = temp.path() + "/saved.txt";
    platform.file_answers.push_back(out);
    choose(Command::save_selected);
    const std::string saved = read_file(out);
    for (int n = 1; n <= 4; ++n)
        EXPECT_NE(saved.find("\r\n" + std::string(get_line(app->master, n)) + "\r\n"), std::string::npos)
            << n;
    copy_selected_lines(*app);
    ASSERT_TRUE(platform.clipboard.has_value());
    std::string expected;
    for (int n = 1; n <= 4; ++n) expected += std::string(get_line(app->master, n)) + "\n";
    EXPECT_EQ(*platform.clipboard, expected);
    // Marked again from the file: the same four lines.
    clear_selection(app->selection, app->totals);
    platform.box_answers = {Answer::yes};
    platform.file_answers.push_back(out);
    choose(Command::reselect);
    for (int n = 0; n <= 5; ++n) EXPECT_EQ(is_marked(app->selection, n), n >= 1 && n <= 4) << n;
}

TEST_F(Utf8Page, TheHeaderUpperCasesOnlyTheAsciiLettersOfAUtf8Name) {
    EXPECT_EQ(upper_master_name(CAFE + "-" + NIHONGO + ".txt"), "CAF\xC3\xA9-" + NIHONGO + ".TXT");
    EXPECT_EQ(upper_master_name("caf\xE9.txt"), "CAF\xC9.TXT");
}

}  // namespace
}  // namespace tarvello::testing
