/*
 * Drives the re-select command through a platform that records what it is asked to do: a test
 * queues answers for the message boxes and the file dialog, chooses the command, then reads back
 * boxes, screen rows, marks and totals. The command looks up the lines of a saved text file in the
 * loaded master and marks the matches; lines it cannot find become report rows down the page,
 * followed by two closing rows. Answers have to be queued before the command is chosen, because
 * the whole run happens inside that call. The clock step and the key script decide how often a run
 * looks at the keyboard and redraws.
 */
#include <sys/stat.h>

#include <filesystem>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

namespace fs = std::filesystem;

// Fills text with blanks up to 79 characters, so that a comparison covers the blank end of a row
// as well as its words. Text of 79 characters or more comes back unchanged.
std::string padded(std::string text) {
    if (text.size() < 79) text.resize(79, ' ');
    return text;
}

// The closing rows of a run that had lines to look for. USE_VIEW belongs one row, 15 units of y,
// below ALL_DONE.
const std::string ALL_DONE = "  ALL DONE!  REDRAW THE SCREEN WITH 'VIEW:MASTER TEXT' OR PAGE UP/DN, ETC.";
const std::string USE_VIEW = "  USE 'VIEW:SELECTED TEXT' TO SEE LINES.  PRESS <S> TO JUMP TO SELECTIONS.";

class Reselect : public AppTest {
protected:
    // Marks the line directly and raises the changed flag by hand. A test that checks whether a
    // run raises the flag has to lower it first, by saving or by assignment.
    void mark(int line) {
        mark_line(*app, line);
        app->selection.selection_changed = true;
    }
    std::vector<int> marked() const {
        std::vector<int> lines;
        // last_line is the index of the last line, not a count, hence the <=. The result is in
        // ascending order.
        for (int i = 0; i <= app->master.last_line; ++i)
            if (is_marked(app->selection, i)) lines.push_back(i);
        return lines;
    }
    // File > Re-Select Lines... answered Yes and then with `path`.
    void reselect(const std::string& path) {
        // Both answers wait in their queues before the command starts: the question takes the Yes,
        // the dialog takes the path.
        platform.box_answers.push_back(Answer::yes);
        platform.file_answers.push_back(path);
        choose(Command::reselect);
    }
    // Re-selects from a file holding `lines`.
    void reselect_lines_of(const std::vector<std::string>& lines) {
        reselect(temp.write("saved.txt", join_lines(lines)));
    }
    // Report rows are expected in 0 on 251, closing rows and the header in 251 on 0, so a match
    // also tells the two kinds of row apart.
    bool report_row(int y, const std::string& text) const {
        return platform.shows_text(3, y, padded("--> " + text), 0, 251);
    }
    bool closing_row(int y, const std::string& text) const {
        return platform.shows_text(3, y, padded(text), 251, 0);
    }
    std::string header(const std::string& title) const {
        return "  PROCESSING: " + title + "  ESC KEY TO ABORT.  LINES NOT FOUND LISTED BELOW.";
    }
    // Whether BYTES and FILES in the status strip show these totals.
    bool strip_shows(std::int64_t bytes, int files) const {
        // The totals are right-aligned in fixed fields, 9 characters for the bytes and 4 for the
        // files. The leading blanks are compared too, so digits left over from a longer number
        // would show.
        const PageView& pv = app->page;
        const Paint fg = app->colours.data_fg, bg = app->colours.status_bg;
        return platform.shows_text(pv.status_x + 56, pv.status_y, right_aligned(bytes, 9), fg, bg) &&
               platform.shows_text(pv.status_x + 264, pv.status_y, right_aligned(files, 4), fg, bg);
    }
    // `count` listing lines FILE1 ... of 100, 200, ... bytes, after a head line.
    std::vector<std::string> file_lines(int count) const {
        std::vector<std::string> lines = {"head"};
        for (int k = 1; k <= count; ++k)
            lines.push_back(directory_line("FILE" + std::to_string(k), "DAT", 100L * k));
        return lines;
    }
};

// Without a master the command stops at this one box; neither the Yes/No question nor the file
// dialog comes up.
TEST_F(Reselect, NeedsAMasterFile) {
    choose(Command::reselect);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "You must Open the Master File first!");
    EXPECT_EQ(platform.boxes[0].caption, "Cannot Re-Select!  No Master File!");
    EXPECT_EQ(platform.boxes[0].buttons, Buttons::ok);
    EXPECT_EQ(platform.boxes[0].icon, Icon::exclamation);
    EXPECT_TRUE(platform.file_dialogs.empty());
}

TEST_F(Reselect, AsksFirstWithTheTextForTheSelection) {
    load_lines({"one", "two"});
    const std::string without = "Do you want to Re-Select the Lines\r\nfrom a File previously saved?";
    const std::string with =
        "Do you want to Re-Select the Lines from a File\r\n"
        "previously saved?  Current Selected Lines will\r\n"
        "remain unchanged.  If unsure, Save the Current\r\n"
        "Lines first.  Then you can Undo by UnSelecting\r\n"
        "All Lines and Re-Selecting those just Saved!";
    // The first pass runs with nothing marked. The mark(0) at the end of the body gives the second
    // pass a selection, and with it the longer text.
    for (const std::string& expected : {without, with}) {
        platform.boxes.clear();
        platform.box_answers.push_back(Answer::no);
        choose(Command::reselect);
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].text, expected);
        EXPECT_EQ(platform.boxes[0].caption, "Re-Select Lines");
        EXPECT_EQ(platform.boxes[0].buttons, Buttons::yes_no);
        EXPECT_EQ(platform.boxes[0].icon, Icon::question);
        EXPECT_TRUE(platform.file_dialogs.empty());
        mark(0);
    }
}

TEST_F(Reselect, DialogSharesTheOpenDialogsFieldAndFolder) {
    const std::string master = load_lines({"one", "two"});
    platform.box_answers.push_back(Answer::yes);
    choose(Command::reselect);  // cancelled
    ASSERT_EQ(platform.file_dialogs.size(), 1u);
    const ShownFileDialog& d = platform.file_dialogs[0];
    EXPECT_FALSE(d.save);
    EXPECT_EQ(d.request.title, "Open Text File to Re-Select From!");
    EXPECT_EQ(d.request.initial_dir, temp.path());
    EXPECT_EQ(d.request.default_ext, "TXT");
    // The dialog proposes the master's own name and folder, because the command works with the
    // same master_path and browse_dir as Open. Cancelling leaves both as they were.
    EXPECT_EQ(d.request.file_field, "list.txt");
    EXPECT_FALSE(d.request.overwrite_prompt);
    ASSERT_EQ(d.request.filters.size(), 2u);
    EXPECT_EQ(d.request.filters[0].pattern, "*.*");
    EXPECT_EQ(d.request.filters[1].pattern, "*.txt");
    EXPECT_EQ(app->master.master_path, "list.txt");
    EXPECT_EQ(app->master.browse_dir, temp.path());

    // After a run the next Open proposes the re-select file in its folder.
    fs::create_directory(temp.path() + "/saved");
    const std::string saved = temp.path() + "/saved/order.txt";
    temp.write("saved/order.txt", "two\n");
    reselect(saved);
    EXPECT_EQ(app->master.master_path, saved);
    EXPECT_EQ(app->master.browse_dir, temp.path() + "/saved");
    EXPECT_EQ(app->files.reselect_file_title, "order.txt");
    // With the flag still raised, Open would first ask whether to save, and no answer to that
    // question is queued here.
    app->selection.selection_changed = false;
    choose(Command::open);
    EXPECT_EQ(platform.file_dialogs.back().request.file_field, "order.txt");
    EXPECT_EQ(platform.file_dialogs.back().request.initial_dir, temp.path() + "/saved");
}

// A saved file holds more than the marked lines: it also has a heading, a total and blank lines.
// The master contains neither heading nor total, so the run reports these two at y 17 and 32,
// which moves the closing rows to 47 and 62. The blank lines are skipped without a report.
TEST_F(Reselect, SavedFileAfterUnselectAllMarksTheSameLinesAgain) {
    load_lines({"  Directory of C:\\GAMES", directory_line("DOOM", "EXE", 1000),
                directory_line("README", "TXT", 250), "  plain note", directory_line("QUAKE", "EXE", 2500),
                directory_line("SETUP", "EXE", 700)});
    for (int line : {1, 3, 4, 5}) mark(line);
    platform.file_answers.push_back(temp.path() + "/order.txt");
    choose(Command::save_selected);
    const auto bytes = app->totals.selected_bytes;
    const int files = app->totals.selected_files;
    const int plain = app->totals.selected_plain;
    ASSERT_EQ(bytes, 4200);
    // Unselecting asks for confirmation first, so it needs a Yes of its own before the one that
    // reselect() queues.
    platform.box_answers.push_back(Answer::yes);
    choose(Command::unselect_all);
    ASSERT_TRUE(marked().empty());
    // These values are planted so that the checks after the run can tell that it leaves the key
    // empty, the direction downward and no match, rather than putting the old search back.
    app->search.search_key = "old key";
    app->search.search_upward = true;
    app->search.previous_search_upward = true;
    app->search.match = Match{4};
    platform.cursors.clear();
    const int presents = platform.presents;

    reselect(temp.path() + "/order.txt");

    EXPECT_EQ(marked(), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(app->totals.selected_bytes, bytes);
    EXPECT_EQ(app->totals.selected_files, files);
    EXPECT_EQ(app->totals.selected_plain, plain);
    EXPECT_TRUE(app->selection.selection_changed);
    EXPECT_TRUE(platform.shows_text(3, 2, padded(header("order.txt")), 251, 0));
    EXPECT_TRUE(report_row(17, "Selections from: LIST.TXT  Date: 12-21-2026"));
    EXPECT_TRUE(report_row(32, "Total:      4200  Cost: $ 30.00  Files:    3"));
    EXPECT_TRUE(closing_row(47, ALL_DONE));
    EXPECT_TRUE(closing_row(62, USE_VIEW));
    // The rest of the page drawn before stays as it was.
    EXPECT_TRUE(platform.shows_text(3, 77, padded(directory_line("SETUP", "EXE", 700)),
                                    app->colours.normal_fg, app->colours.normal_bg));
    EXPECT_GT(platform.presents, presents);
    EXPECT_EQ(app->search.search_key, "");
    EXPECT_FALSE(app->search.search_upward);
    EXPECT_FALSE(app->search.previous_search_upward);
    EXPECT_EQ(match_line(app->search), std::nullopt);
    ASSERT_FALSE(platform.cursors.empty());
    EXPECT_EQ(platform.cursors.front(), Cursor::hourglass);
    EXPECT_EQ(platform.cursors.back(), Cursor::arrow);
    EXPECT_FALSE(app->ended);
}

// Finding a line that is marked already must neither raise the flag, which the save has just
// lowered, nor count the line twice: the totals stay at 1000 + 2500 = 3500 bytes and 2 files.
TEST_F(Reselect, LinesAlreadyMarkedChangeNothing) {
    load_lines({"head", directory_line("DOOM", "EXE", 1000), directory_line("QUAKE", "EXE", 2500)});
    mark(1);
    mark(2);
    platform.file_answers.push_back(temp.path() + "/order.txt");
    choose(Command::save_selected);
    ASSERT_FALSE(app->selection.selection_changed);
    reselect(temp.path() + "/order.txt");
    EXPECT_EQ(marked(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(app->selection.selection_changed);
    EXPECT_EQ(app->totals.selected_bytes, 3500);
    EXPECT_EQ(app->totals.selected_files, 2);
}

TEST_F(Reselect, WhichLineIsMarked) {
    // The first 69 characters are the 60 x and the digits 0 to 8. The 9 and the tail lie past the
    // part that is compared, so a file line with another tail still finds this one.
    const std::string long_line = std::string(60, 'x') + "0123456789" + "tail of the master line";
    // clang-format off
    struct Case {
        const char* what;
        std::vector<std::string> master;
        std::vector<std::string> file;
        bool match_case;
        std::vector<int> expected;
    } cases[] = {
        {"the first containing line from the position wins",
         {"head", "big apple pie", "apple"}, {"apple"}, true, {1}},
        {"the search goes on from the line found before",
         {"head", "pear", "apple", "pear and apple"}, {"apple", "pear"}, true, {2, 3}},
        {"a line not found starts the next search at line 0",
         {"head", "pear", "apple", "pear and apple"}, {"apple", "missing", "pear"}, true, {1, 2}},
        {"line 0 found forward is not taken: the last containing line is",
         {"alpha", "beta", "alpha beta", "end"}, {"alpha"}, true, {2}},
        {"line 0 when no later line contains it",
         {"alpha", "beta", "gamma"}, {"alpha"}, true, {0}},
        {"the last line is found forward",
         {"head", "x", "omega"}, {"omega"}, true, {2}},
        {"only the first 69 characters are looked for",
         {"head", long_line}, {long_line.substr(0, 69) + "other tail"}, true, {1}},
        {"empty lines are skipped",
         {"head", "one"}, {"", "", "one", ""}, true, {1}},
        {"Match Case off finds any case",
         {"head", "APPLE PIE", "x"}, {"aPPle pie"}, false, {1}},
        {"Match Case on needs the same case",
         {"head", "APPLE PIE", "x"}, {"aPPle pie"}, true, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test body, so each starts with a new app. Marks and the changed flag
        // of the case before would otherwise spoil the comparison.
        SetUp();
        app->search.match_case = c.match_case;
        load_lines(c.master);
        reselect_lines_of(c.file);
        EXPECT_EQ(marked(), c.expected);
        // The flag must go up when something was marked and stay down in the case that finds
        // nothing.
        EXPECT_EQ(app->selection.selection_changed, !c.expected.empty());
        app.reset();
    }
}

TEST_F(Reselect, NotFoundRowsShowTheTrimmedKey) {
    const std::string long_line = std::string(60, 'x') + "0123456789" + "tail";
    app->search.match_case = false;
    // Without its first character this line has 59 x in a row, one fewer than the key, so the key
    // is not contained in it.
    load_lines({"head", long_line.substr(1)});
    reselect_lines_of({"   Nothing Here  ", long_line});
    EXPECT_TRUE(report_row(17, "NOTHING HERE"));
    // The row shows the key in the form used for the search: cut to 69 characters and, with Match
    // Case off, in capitals.
    EXPECT_TRUE(report_row(32, std::string(60, 'X') + "012345678"));
    EXPECT_TRUE(marked().empty());
}

// A page has 28 rows, from y 2 to y 407. After 26 missing lines ALL_DONE takes the last row, 2 +
// 15 * 27 = 407, and USE_VIEW finds no room below it. After 27 the last report is at 407, so the
// closing rows go to 2 and 17. The same must hold whether the rows are drawn on the way or at the
// end.
TEST_F(Reselect, ReportRowsWrapToTheTopRow) {
    load_lines({"head", "body"});
    struct Case {
        int missing;
        int all_done_y;
        bool use_row;
        std::int64_t clock_step_us;  // 0: the rows drawn at the end; more: some at each frame
    } cases[] = {{26, 407, false, 0},    {27, 2, true, 0},      {28, 17, true, 0},
                 {28, 17, true, 16'000}, {55, 2, true, 16'000}, {56, 17, true, 40'000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.missing << " missing, clock step " << c.clock_step_us);
        platform.clock_step_us = c.clock_step_us;
        std::vector<std::string> file;
        for (int k = 1; k <= c.missing; ++k) file.push_back("missing " + std::to_string(k));
        // The cases share one app and one screen, so the page is drawn again to cover the rows
        // left by the case before.
        show_changes(*app, {.page = true});
        reselect_lines_of(file);
        // Row k goes to y 2 + 15 * (k mod 28): from y 17 down, then over the
        // header at the top and down again. The last row at each place shows.
        for (int k = 1; k <= c.missing; ++k) {
            const int y = 2 + 15 * (k % 28);
            // Rows overwritten later are left out. With 56 missing lines, k up to 28 has been
            // replaced by k + 28, and k 29 and 30, at y 17 and 32, have given way to the closing
            // rows.
            if (k + 28 > c.missing && y != c.all_done_y && y != c.all_done_y + 15) {
                EXPECT_TRUE(report_row(y, "missing " + std::to_string(k))) << k;
            }
        }
        EXPECT_TRUE(closing_row(c.all_done_y, ALL_DONE));
        EXPECT_EQ(closing_row(c.all_done_y + 15, USE_VIEW), c.use_row);
        EXPECT_EQ(app->files.reselect_not_found, c.missing);
    }
}

TEST_F(Reselect, EscEndsTheRunAfterTheCurrentLine) {
    const std::vector<std::string> lines = file_lines(100);
    load_lines(lines);
    // Keys typed before the run are thrown away.
    platform.typeahead.push_back(27);
    // A frame passes between two readings of the clock, so the run looks at
    // the keyboard at each: nothing typed at the first look, then an x and
    // an Esc. Every key typed by a look is taken; the Esc ends the run.
    platform.clock_step_us = 16'000;
    platform.key_script = {std::nullopt, 'x', 27, std::nullopt};
    // The head is left out, so the entry at index k of the file matches master line k + 1.
    reselect_lines_of(std::vector<std::string>(lines.begin() + 1, lines.end()));
    EXPECT_GE(platform.discards, 1);
    // The second look took the x and the Esc and stopped there, which leaves the last entry of the
    // script.
    EXPECT_EQ(platform.key_script.size(), 1u);
    // The lines up to the second look are marked, and they alone.
    const std::vector<int> got = marked();
    // How far the run gets depends on how often it reads the clock, so the test fixes just the
    // limits: more than one line, fewer than 100.
    ASSERT_GE(got.size(), 2u);
    EXPECT_LT(got.size(), 100u);
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], static_cast<int>(k) + 1);
    EXPECT_EQ(app->totals.selected_files, static_cast<int>(got.size()));
    EXPECT_TRUE(strip_shows(app->totals.selected_bytes, app->totals.selected_files));
    // No line was missed, so there are no report rows and the closing rows follow the header
    // directly.
    EXPECT_TRUE(closing_row(17, ALL_DONE));
    EXPECT_TRUE(closing_row(32, USE_VIEW));
    EXPECT_EQ(app->search.search_key, "");
}

// A run is looked at once a frame, not once a line: the keyboard, the
// picture and the totals in the strip, which then show the lines marked so far.
TEST_F(Reselect, ProgressReachesTheScreenOnceAFrame) {
    const int count = 3200;
    const std::vector<std::string> lines = file_lines(count);
    load_lines(lines);
    std::vector<std::pair<std::int64_t, bool>> frames;  // bytes marked, the strip showing them
    platform.on_present = [&] {
        // Pictures shown before the first file is marked have no totals to compare.
        if (app->totals.selected_files == 0) return;
        frames.push_back({app->totals.selected_bytes,
                          strip_shows(app->totals.selected_bytes, app->totals.selected_files)});
    };
    // Time passes as the clock is read: some frames go by during the run.
    platform.clock_step_us = 1000;
    // A look that finds no key uses up one empty entry, so the entries left after the run tell how
    // many looks there were.
    platform.key_script.assign(count, std::nullopt);
    reselect_lines_of(std::vector<std::string>(lines.begin() + 1, lines.end()));
    // 100 * 3200 * 3201 / 2 = 512160000, which just fills the 9 characters of the bytes field.
    const std::int64_t all = 100LL * count * (count + 1) / 2;
    EXPECT_EQ(app->totals.selected_bytes, all);
    EXPECT_TRUE(strip_shows(all, count));
    // One look at the keyboard a frame, far fewer than one a line; each
    // frame shows the totals of its moment, which grow.
    const std::size_t looks = static_cast<std::size_t>(count) - platform.key_script.size();
    EXPECT_GE(looks, 4u);
    // That is at most 64 looks for 3200 lines.
    EXPECT_LE(looks, static_cast<std::size_t>(count / 50));
    // The frames of the run, and those of the two closing rows.
    EXPECT_GE(frames.size(), looks);
    EXPECT_LE(frames.size(), looks + 2);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        EXPECT_TRUE(frames[f].second) << f;
        if (f > 0) {
            // Equal totals are allowed, since the closing rows redraw the screen without marking
            // anything more.
            EXPECT_GE(frames[f].first, frames[f - 1].first) << f;
        }
    }
    EXPECT_GT(frames.front().first, 0);
    // The first progress picture has to come early in the run, not shortly before its end.
    EXPECT_LT(frames.front().first, all / 4);
}

// A run shorter than a frame looks at nothing on its way, and ends with the
// strip showing the totals all the same.
TEST_F(Reselect, ARunWithinOneFrameEndsWithTheTotalsShown) {
    const std::vector<std::string> lines = file_lines(50);
    load_lines(lines);
    // An Esc lies ready and would cut the run short if the keyboard were read. It must still be in
    // the script afterwards, with all 50 lines marked.
    platform.key_script = {27};
    const int presents = platform.presents;
    reselect_lines_of(std::vector<std::string>(lines.begin() + 1, lines.end()));
    EXPECT_EQ(marked().size(), 50u);
    EXPECT_EQ(platform.key_script.size(), 1u);
    EXPECT_TRUE(strip_shows(100LL * 50 * 51 / 2, 50));
    // The header and the two closing rows; none for the lines.
    EXPECT_LE(platform.presents - presents, 3);
}

TEST_F(Reselect, EmptyFileHasNoLinesToMatch) {
    load_lines({"head", "body"});
    mark(1);
    app->selection.selection_changed = false;
    reselect_lines_of({});
    EXPECT_TRUE(platform.shows_text(3, 2, padded(header("saved.txt")), 251, 0));
    // The error takes the place of the first report row, in the match colours, and no USE_VIEW row
    // comes up at y 32. The earlier mark and the lowered flag stay as they were.
    EXPECT_TRUE(platform.shows_text(3, 17, "ERROR!  NO LINES TO TRY AND MATCH!   ALL DONE!",
                                    app->colours.match_fg, app->colours.match_bg));
    EXPECT_FALSE(closing_row(32, USE_VIEW));
    EXPECT_EQ(marked(), std::vector<int>{1});
    EXPECT_FALSE(app->selection.selection_changed);
    EXPECT_EQ(platform.cursors.back(), Cursor::arrow);
}

TEST_F(Reselect, MissingFileIsReported) {
    load_lines({"head", "body"});
    const std::string missing = temp.path() + "/no-such.txt";
    reselect(missing);
    // The first box is the Yes/No question, the second the error.
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].text, missing);
    EXPECT_EQ(platform.boxes[1].caption, "File Not Found!");
    EXPECT_EQ(platform.boxes[1].icon, Icon::exclamation);
    // A cancelled dialog keeps master_path, but a missing file sets it to the pattern *.*.
    EXPECT_EQ(app->master.master_path, "*.*");
    EXPECT_TRUE(marked().empty());
}

TEST_F(Reselect, UnreadableFileLeavesTheMarks) {
    load_lines({"head", "body"});
    mark(1);
    fs::create_directory(temp.path() + "/folder");
    const std::string pipe = temp.path() + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Neither path is an ordinary file. Opening a pipe for reading normally waits until a writer
    // appears, so the second pass also checks that the command comes back at all.
    for (const std::string& path : {temp.path() + "/folder", pipe}) {
        SCOPED_TRACE(path);
        platform.boxes.clear();
        reselect(path);
        ASSERT_EQ(platform.boxes.size(), 2u);
        EXPECT_EQ(platform.boxes[1].caption, "Cannot Open File!");
        EXPECT_EQ(platform.boxes[1].text.substr(0, path.size()), path);
        EXPECT_EQ(marked(), std::vector<int>{1});
        EXPECT_FALSE(app->ended);
    }
}

TEST_F(Reselect, AFileLongerThanTheBufferIsSaidSoOnce) {
    load_lines({"head", "apple", "pear"});
    struct Case {
        int before;               // lines in front of "apple", which comes last
        Answer answer;            // to the question about the length
        bool asked, pear, apple;  // the question shown; which lines end up marked
    };
    const Case cases[] = {
        {RESELECT_MAX_LINES - 1, Answer::ok, false, true, true},
        {RESELECT_MAX_LINES, Answer::ok, true, true, false},
        {RESELECT_MAX_LINES, Answer::cancel, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // The cases share one app, so the marks, totals and flag of the case before have to go
        // first.
        clear_selection(app->selection, app->totals);
        platform.boxes.clear();
        // The filler lines are empty and the run skips them, so pear and apple alone can leave a
        // mark.
        std::vector<std::string> file(static_cast<std::size_t>(c.before), "");
        file[0] = "pear";
        file.push_back("apple");
        // The queue is replaced rather than added to, because in the first case the length
        // question does not come up and its answer stays behind.
        platform.box_answers = {Answer::yes, c.answer};
        platform.file_answers = {temp.write("saved.txt", join_lines(file))};
        choose(Command::reselect);
        ASSERT_EQ(platform.boxes.size(), c.asked ? 2u : 1u);
        if (c.asked) {
            EXPECT_EQ(platform.boxes[1].text, temp.path() +
                                                  "/saved.txt\r\n\r\nThis file has more than 16190 lines.\r\n"
                                                  "Only the first 16190 can be re-selected.\r\n\r\n"
                                                  "Choose OK to re-select from them.\r\n"
                                                  "Choose Cancel to re-select nothing.");
            EXPECT_EQ(platform.boxes[1].caption, "Re-Select Lines");
            EXPECT_EQ(platform.boxes[1].buttons, Buttons::ok_cancel);
        }
        EXPECT_EQ(is_marked(app->selection, 2), c.pear);
        EXPECT_EQ(is_marked(app->selection, 1), c.apple);
        // Pear is the first line of the file, so it is marked whenever the run goes ahead; after
        // Cancel the flag must stay down.
        EXPECT_EQ(app->selection.selection_changed, c.pear);
    }
}

}  // namespace
}  // namespace tarvello::testing
