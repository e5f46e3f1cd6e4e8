/*
 * Drives the print routine through the application fixture: a key or menu command is sent, queued
 * answers feed the message boxes and the file dialog, and the tests read back the boxes, dialogs
 * and started programs that the platform object recorded. Printing as-is hands the chosen path
 * straight to lp. Printing with page breaks stops at a pending number request until
 * write_print_file writes a paged copy and sends that copy instead. Answers must be queued before
 * the key is pressed, and the recorded lists are cleared by hand wherever a test counts only what
 * follows.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// Stands between pages and after a page that is exactly full. The form feed that closes a copy has
// no CR LF, so the expectations write that one as a bare \x0C.
const std::string FORM_FEED_LINE = "\x0C\r\n";

// Lines "first" .. "last", each with CR LF, as the copy holds them.
std::string numbered_rows(int first, int last) {
    // A range whose first number is above its last gives an empty string, which the last-page
    // check for 200 lines at 40 per page relies on.
    std::string out;
    for (int i = first; i <= last; ++i) out += std::to_string(i) + "\r\n";
    return out;
}

// The source side of a print run: bare LF ends, which the copy turns into CR LF. Expected copies
// are therefore built with numbered_rows instead.
std::string numbered_file(int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += std::to_string(i) + "\n";
    return out;
}

// Gives -1 when the path cannot be examined. No real mode has that value, so a missing file fails
// a comparison with 0600 or 0700.
int mode_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 07777);
}

// Leaves out the two dot entries and keeps readdir's order, which is not sorted. A folder that
// cannot be opened gives an empty list, so a comparison with an expected name fails then too.
std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

// After print_as with Answer::no the file has already gone to lp. With Answer::yes only the number
// request is pending, and either write_print_file or OK in the number dialog has to finish the
// run.
class PrintRoutine : public AppTest {
protected:
    // Runs the P key through both boxes and the file dialog.
    void print_as(const std::string& path, Answer page_breaks) {
        // The first yes accepts the routine and the second answer picks the kind of printing.
        // Assigning the queues, rather than adding to them, keeps unused answers of an earlier run
        // from shifting this one.
        platform.box_answers = {Answer::yes, page_breaks};
        platform.file_answers = {path};
        press_char('P');
    }
    // The page-break copy of `path` with `n` lines per page, as written.
    std::string copy_of(const std::string& path, int n) {
        // Calls write_print_file directly instead of pressing OK, so n arrives as a plain number
        // and can lie outside the accepted range. The next call overwrites the copy, so the bytes
        // are returned by value.
        print_as(path, Answer::yes);
        write_print_file(*app, n);
        return read_file(app->program_files.print_temp_path);
    }
};

TEST_F(PrintRoutine, AsksTheDescribedQuestionsAndShowsTheFileDialog) {
    const std::string path = temp.write("notes.txt", "x\n");
    // Read before the key press because it serves twice: as the folder the dialog must start in
    // and as the value that must be unchanged afterwards.
    const std::string browse_dir = app->master.browse_dir;
    // Cancel in the second box lets both boxes and the dialog be recorded while the run still ends
    // without printing.
    platform.box_answers = {Answer::yes, Answer::cancel};
    platform.file_answers = {path};
    press_char('p');

    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[0].caption, "Temporary DOS Printing Routine");
    EXPECT_EQ(platform.boxes[0].text,
              "Choose Yes to Select and Print any File.\r\n"
              "Prints File with DOS after Prompting for\r\n"
              "Insert Page Breaks and Lines Per Page.");
    EXPECT_EQ(platform.boxes[0].buttons, Buttons::yes_no);
    EXPECT_EQ(platform.boxes[0].icon, Icon::question);
    EXPECT_EQ(platform.boxes[1].caption, "Insert Page Breaks before Printing?");
    EXPECT_EQ(platform.boxes[1].text,
              "Select Yes to Insert Page Breaks (Dot Matrix).\r\n"
              "Select No to Print File As-Is (HP Inkjet).\r\n"
              "Select Cancel to Abort Printing.");
    EXPECT_EQ(platform.boxes[1].buttons, Buttons::yes_no_cancel);
    EXPECT_EQ(platform.boxes[1].icon, Icon::question);

    ASSERT_EQ(platform.file_dialogs.size(), 1u);
    const FileDialogSpec& request = platform.file_dialogs[0].request;
    EXPECT_FALSE(platform.file_dialogs[0].save);
    EXPECT_EQ(request.title, "Open Text File to Print");
    EXPECT_EQ(request.initial_dir, browse_dir);
    EXPECT_EQ(request.default_ext, "TXT");
    EXPECT_EQ(request.file_field, "*.*");
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].description, "All Files (*.*)");
    EXPECT_EQ(request.filters[0].pattern, "*.*");
    EXPECT_EQ(request.filters[1].description, "Txt Files (.txt)");
    EXPECT_EQ(request.filters[1].pattern, "*.txt");
    // The print dialog does not move the Open dialog's folder.
    EXPECT_EQ(app->master.browse_dir, browse_dir);
    EXPECT_TRUE(platform.started.empty());
    EXPECT_FALSE(app->number_dialog.print_pending);
}

TEST_F(PrintRoutine, EndsQuietlyWhenDeclinedCancelledOrTheFileIsMissing) {
    struct Case {
        const char* what;
        std::deque<Answer> answers;
        // Without a value, the file dialog is closed without a choice.
        std::optional<std::string> chosen;
        std::size_t boxes;
        std::size_t dialogs;
    };
    const std::string existing = temp.write("a.txt", "a\n");
    // The counts show the order of the steps: a cancelled dialog comes after one box, so the
    // dialog sits between the two. A missing file or a folder ends the run there, with no error
    // box of its own.
    const std::vector<Case> cases = {
        {"declined", {Answer::no}, existing, 1, 0},
        {"dialog cancelled", {Answer::yes}, std::nullopt, 1, 1},
        {"no such file", {Answer::yes}, temp.path() + "/missing.txt", 1, 1},
        {"a folder", {Answer::yes}, temp.path(), 1, 1},
        {"cancel in the second box", {Answer::yes, Answer::cancel}, existing, 2, 1},
    };
    for (const Case& c : cases) {
        // The expected counts are per case, so the records start empty each time. The started list
        // is not cleared, as it has to stay empty over the whole loop.
        platform.boxes.clear();
        platform.file_dialogs.clear();
        platform.box_answers = c.answers;
        platform.file_answers = {c.chosen};
        press_char('P');
        EXPECT_EQ(platform.boxes.size(), c.boxes) << c.what;
        EXPECT_EQ(platform.file_dialogs.size(), c.dialogs) << c.what;
        EXPECT_TRUE(platform.started.empty()) << c.what;
        EXPECT_FALSE(app->number_dialog.print_pending) << c.what;
    }
    // A cancelled dialog leaves no path behind.
    platform.box_answers = {Answer::yes};
    // The last case of the loop chose an existing file, so an empty path afterwards is not just
    // the state of a run in which nothing was ever chosen.
    platform.file_answers = {std::nullopt};
    press_char('P');
    EXPECT_EQ(app->printing.print_file_path, "");
}

TEST_F(PrintRoutine, AsIsSendsTheChosenFileToThePrinterAsOneArgument) {
    // Blanks, quotes, semicolons and redirections are part of the name only.
    const std::vector<std::string> names = {
        "plain.txt",       "my list.txt", "it's \"quoted\".txt",
        "a; rm -rf x.txt", "x > PRN",     "$(echo) `y` & z | w.txt",
    };
    for (const std::string& name : names) {
        platform.started.clear();
        const std::string path = temp.write(name, "text\n");
        print_as(path, Answer::no);
        ASSERT_EQ(platform.started.size(), 1u) << name;
        EXPECT_EQ(platform.started[0].program, "lp") << name;
        // The argument is a single string and not a command line, so it must equal the path byte
        // for byte. Added quotes or escapes would fail here.
        EXPECT_EQ(platform.started[0].argument, std::optional<std::string>(path)) << name;
    }
    EXPECT_FALSE(app->number_dialog.print_pending);
}

TEST_F(PrintRoutine, WithoutLpTheBoxSaysNothingWasPrinted) {
    const std::string no_lp =
        "\"lp\" could not be found or started.\r\n\r\n"
        "Install the cups-client package, which provides lp.\r\n\r\n"
        "Nothing was printed.";
    // No lp on PATH: said at once, before any question or dialog.
    platform.programs_on_path.erase("lp");
    // A full set of answers is queued although none should be used: one box and no file dialog
    // prove that the run stopped at the missing program.
    print_as(temp.write("list.txt", "text\n"), Answer::no);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Cannot Start Program!");
    EXPECT_EQ(platform.boxes[0].text, no_lp);
    EXPECT_TRUE(platform.file_dialogs.empty());
    EXPECT_TRUE(platform.started.empty());
    // There, but it cannot be started: said when the file is sent.
    platform.boxes.clear();
    // Back on the path, so the early check passes and only the start fails. The error is then the
    // third box, after the two questions.
    platform.programs_on_path["lp"] = "/usr/bin/lp";
    platform.unstartable = {"lp"};
    print_as(temp.write("list.txt", "text\n"), Answer::no);
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_EQ(platform.boxes[2].caption, "Cannot Start Program!");
    EXPECT_EQ(platform.boxes[2].text, no_lp);
}

TEST_F(PrintRoutine, FilePrintRunsTheSameRoutineAsP) {
    const std::string path = temp.write("notes.txt", "x\n");
    // Queued by hand because print_as always presses P, while this run has to come from the menu
    // command.
    platform.box_answers = {Answer::yes, Answer::no};
    platform.file_answers = {path};
    choose(Command::print);
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[0].caption, "Temporary DOS Printing Routine");
    EXPECT_EQ(platform.boxes[1].caption, "Insert Page Breaks before Printing?");
    ASSERT_EQ(platform.started.size(), 1u);
    EXPECT_EQ(platform.started[0].argument, std::optional<std::string>(path));
    // It leaves the selected view as it is, as P does.
    load_numbered(50);
    mark_line(*app, 3);
    choose(Command::view_selected);
    // No at the first box is enough here, as only the effect of the command on the view is of
    // interest.
    platform.box_answers = {Answer::no};
    choose(Command::print);
    EXPECT_TRUE(app->view.viewing_selected);
}

TEST_F(PrintRoutine, LpGetsThePathAsOneArgumentWhateverItHolds) {
    // Blanks, quotes, redirections and substitutions are part of the name only.
    const std::vector<std::string> paths = {
        "/home/u/list.txt", "/home/u/a b",          "/x > PRN",    " /lead.txt",
        "/a; rm -rf x",     "/$(echo) `y` & z | w", "/it's \"q\"", "/tab\there",
    };
    for (const std::string& path : paths) {
        platform.started.clear();
        // Called below the boxes and the file dialog. None of these paths is created first, and
        // the call still reports success, so it does not look for the file itself.
        EXPECT_TRUE(print_file(platform, path)) << path;
        ASSERT_EQ(platform.started.size(), 1u) << path;
        EXPECT_EQ(platform.started[0].program, "lp");
        EXPECT_EQ(platform.started[0].argument, std::optional<std::string>(path)) << path;
    }
    // The page-break copy reaches lp the same way.
    platform.started.clear();
    // With page breaks lp receives the path of the copy and not of the chosen file, so here the
    // copy gets the awkward name.
    app->program_files.print_temp_path = temp.path() + "/copy of $(x); a > PRN & 'b'.TMP";
    const std::string copy = copy_of(temp.write("lines.txt", "one\n"), 62);
    // One line does not fill a page of 62, so there is no form feed line: just the leading empty
    // line, the text and the closing form feed.
    EXPECT_EQ(copy, "\r\none\r\n\x0C");
    ASSERT_EQ(platform.started.size(), 1u);
    EXPECT_EQ(platform.started[0].program, "lp");
    EXPECT_EQ(platform.started[0].argument, std::optional<std::string>(app->program_files.print_temp_path));
}

TEST_F(PrintRoutine, PageBreaksAskForLinesPerPageStartingAt62) {
    const std::string path = temp.write("a.txt", "a\n");
    // Any number other than 62, so that the check below shows the routine setting the text itself
    // and not finding it there.
    app->number_dialog.number_text = "7";
    print_as(path, Answer::yes);
    EXPECT_TRUE(app->number_dialog.print_pending);
    EXPECT_EQ(app->number_dialog.number_text, "62");
    // Nothing goes to lp before the number is confirmed; write_print_file below both clears the
    // pending request and starts the program.
    EXPECT_TRUE(platform.started.empty());

    write_print_file(*app, 62);
    EXPECT_FALSE(app->number_dialog.print_pending);
    ASSERT_EQ(platform.started.size(), 1u);
    EXPECT_EQ(platform.started[0].program, "lp");
    EXPECT_EQ(platform.started[0].argument, std::optional<std::string>(app->program_files.print_temp_path));
    EXPECT_EQ(app->program_files.print_temp_path, platform.cache_dir + "/TARVPRN.TMP");
}

TEST_F(PrintRoutine, LinesPerPageDialogPrintsOnOkAndNothingOnEsc) {
    load_numbered(100);
    const std::string path = temp.write("pages.txt", numbered_file(100));
    struct Case {
        const char* typed;
        int used;
    };
    // What the box holds decides the page length; anything out of range gives 62.
    const std::vector<Case> cases = {{"40", 40}, {"", 62}, {"30", 62}, {"45.9", 45}, {"abc", 62}};
    for (const Case& c : cases) {
        platform.started.clear();
        print_as(path, Answer::yes);
        ASSERT_TRUE(platform.dialog_exists(NUMBER_DIALOG)) << c.typed;
        EXPECT_EQ(platform.dialogs[NUMBER_DIALOG].request.caption, "Lines Per Page?");
        // Each run offers 62 again, whatever was typed in the run before.
        EXPECT_EQ(platform.control_text(NUMBER_DIALOG, 100), "62");
        // Control 100 is the edit box and 101 is OK. The text has to be in place before the OK
        // event, which carries only the ids.
        platform.set_control_text(NUMBER_DIALOG, 100, c.typed);
        send(control_event(NUMBER_DIALOG, 101));
        EXPECT_FALSE(platform.dialog_exists(NUMBER_DIALOG));
        EXPECT_FALSE(app->number_dialog.print_pending);
        ASSERT_EQ(platform.started.size(), 1u) << c.typed;
        EXPECT_EQ(platform.started[0].argument,
                  std::optional<std::string>(app->program_files.print_temp_path));
        const std::string copy = read_file(app->program_files.print_temp_path);
        // The first form feed follows the leading CR LF and the first page. For 40 lines that is 2
        // + 9 * 3 + 31 * 4 = 153. The file has 100 lines, more than any length used, so this is a
        // page break and not the closing form feed.
        EXPECT_EQ(copy.find('\x0C'), 2 + numbered_rows(1, c.used).size()) << c.typed;
    }

    // Esc ends the request: nothing is printed and G asks for a line again.
    platform.started.clear();
    print_as(path, Answer::yes);
    dialog_cancel(NUMBER_DIALOG);
    EXPECT_FALSE(platform.dialog_exists(NUMBER_DIALOG));
    EXPECT_FALSE(app->number_dialog.print_pending);
    EXPECT_TRUE(platform.started.empty());
    // Goto and printing share NUMBER_DIALOG and differ in caption, so a print request that
    // outlived Esc would show up as the wrong question here.
    press_char('G');
    ASSERT_TRUE(platform.dialog_exists(NUMBER_DIALOG));
    EXPECT_EQ(platform.dialogs[NUMBER_DIALOG].request.caption, "Goto What Line?");
}

TEST_F(PrintRoutine, CopyHoldsPagesOfTheGivenLengthByteForByte) {
    const std::string hundred = temp.write("hundred.txt", numbered_file(100));
    // 100 lines at 40 per page make pages of 40, 40 and 20, and the short last page ends with the
    // closing form feed alone.
    EXPECT_EQ(copy_of(hundred, 40), "\r\n" + numbered_rows(1, 40) + FORM_FEED_LINE + numbered_rows(41, 80) +
                                        FORM_FEED_LINE + numbered_rows(81, 100) + "\x0C");
    const std::string eighty = temp.write("eighty.txt", numbered_file(80));
    EXPECT_EQ(copy_of(eighty, 40), "\r\n" + numbered_rows(1, 40) + FORM_FEED_LINE + numbered_rows(41, 80) +
                                       FORM_FEED_LINE + "\x0C");
    const std::string empty = temp.write("empty.txt", "");
    EXPECT_EQ(copy_of(empty, 40), "\r\n\x0C");
}

TEST_F(PrintRoutine, CopyReadsLinesByTheMastersRule) {
    struct Case {
        const char* what;
        std::string content;
        std::string expected;
    };
    // Longer than one piece of 261 but shorter than two, so it is cut once, into 261 and 39
    // characters, each with its own CR LF.
    const std::string long_line(300, 'x');
    // A CR right before the line feed belongs to the line end and is dropped; kept, it would give
    // "one\r\r\n". A CR inside a line is text and stays.
    const std::vector<Case> cases = {
        {"last line without a line feed", "one\ntwo", "\r\none\r\ntwo\r\n\x0C"},
        {"CR LF line ends", "one\r\ntwo\r\n", "\r\none\r\ntwo\r\n\x0C"},
        {"a lone CR stays", "a\rb\n", "\r\na\rb\r\n\x0C"},
        {"a long line is cut into pieces", long_line + "\n",
         "\r\n" + long_line.substr(0, 261) + "\r\n" + long_line.substr(261) + "\r\n\x0C"},
    };
    for (const Case& c : cases) {
        const std::string path = temp.write("case.txt", c.content);
        EXPECT_EQ(copy_of(path, 62), c.expected) << c.what;
    }
}

TEST_F(PrintRoutine, LinesPerPageOutsideFortyToEightyEightGiveSixtyTwo) {
    // More than two pages even at the longest length of 88, so each case has a break to look for.
    const std::string path = temp.write("long.txt", numbered_file(200));
    struct Case {
        int asked;
        int used;
    };
    // 39 and 89 lie just outside the range and 40 and 88 on its ends, which pins both limits as
    // accepted values.
    const std::vector<Case> cases = {{30, 62}, {100, 62}, {0, 62},  {-40, 62}, {39, 62},
                                     {89, 62}, {40, 40},  {88, 88}, {62, 62},  {75, 75}};
    for (const Case& c : cases) {
        const std::string copy = copy_of(path, c.asked);
        // The first page is the empty line and `used` lines, then a form feed line.
        const std::string first_page = "\r\n" + numbered_rows(1, c.used) + FORM_FEED_LINE;
        EXPECT_EQ(copy.substr(0, first_page.size()), first_page) << c.asked;
        // The last page holds what is left over.
        const std::size_t last_break = copy.rfind(FORM_FEED_LINE);
        // Without this stop npos plus the three bytes of the break would wrap round to 2, and
        // nearly the whole copy would be taken for the last page.
        ASSERT_NE(last_break, std::string::npos) << c.asked;
        const std::string last_page = copy.substr(last_break + FORM_FEED_LINE.size());
        EXPECT_EQ(last_page, numbered_rows(200 - 200 % c.used + 1, 200) + "\x0C") << c.asked;
    }
}

TEST_F(PrintRoutine, AFileOfMoreThan16190LinesIsSaidSoAndCancelPrintsNothing) {
    // One line over the limit, the smallest file that has to raise the question.
    const std::string path = temp.write("huge.txt", numbered_file(16191));
    print_as(path, Answer::yes);
    platform.boxes.clear();
    platform.box_answers = {Answer::cancel};
    write_print_file(*app, 62);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Temporary DOS Printing Routine");
    EXPECT_EQ(platform.boxes[0].text, path +
                                          "\r\n\r\nThis file has more than 16190 lines.\r\n"
                                          "Only the first 16190 can be printed with page breaks.\r\n\r\n"
                                          "Choose OK to print them.\r\nChoose Cancel to print nothing.");
    EXPECT_EQ(platform.boxes[0].buttons, Buttons::ok_cancel);
    EXPECT_TRUE(platform.started.empty());
    // Has to be checked before the run below, which does write this file.
    EXPECT_FALSE(std::filesystem::exists(app->program_files.print_temp_path));
    // Exactly 16190 lines fit: no question.
    platform.boxes.clear();
    // 11 bytes are the leading CR LF and three rows of three bytes each.
    EXPECT_EQ(copy_of(temp.write("full.txt", numbered_file(16190)), 62).substr(0, 11), "\r\n1\r\n2\r\n3\r\n");
    // These two are the boxes that any run with page breaks passes; a question about the length
    // would be a third.
    EXPECT_EQ(platform.boxes.size(), 2u);
}

TEST_F(PrintRoutine, CopyHoldsAtMostTheFirst16190Lines) {
    const std::string path = temp.write("huge.txt", numbered_file(20000));
    print_as(path, Answer::yes);
    // Queued after print_as, which assigns the queue anew and would throw away an answer set
    // earlier.
    platform.box_answers = {Answer::ok};
    write_print_file(*app, 62);
    const std::string copy = read_file(app->program_files.print_temp_path);
    // The question is still the last box, so no error box came after it.
    EXPECT_EQ(platform.boxes.back().buttons, Buttons::ok_cancel);
    EXPECT_EQ(app->printing.print_lines.size(), 16190u);
    EXPECT_EQ(app->printing.print_lines.back(), "16190");
    // 16190 = 261 full pages of 62 and 8 lines.
    const std::string tail = FORM_FEED_LINE + numbered_rows(16183, 16190) + "\x0C";
    // Keeps the subtraction below from wrapping if the copy is shorter than the tail.
    ASSERT_GE(copy.size(), tail.size());
    EXPECT_EQ(copy.substr(copy.size() - tail.size()), tail);
    EXPECT_EQ(copy.find("16191\r\n"), std::string::npos);
}

TEST_F(PrintRoutine, PrintingInTheSelectedViewLeavesBothTextsAlone) {
    load_numbered(40);
    for (int line : {3, 5, 30}) {
        mark_line(*app, line);
    }
    choose(Command::view_selected);  // View > Selected Text
    ASSERT_TRUE(app->view.viewing_selected);
    const auto shown = app->master.text;
    const auto selected = app->view.selected_text;
    const int last_line = app->master.last_line;

    // 500 lines against the 40 loaded, so a print run that read into the displayed text would
    // change last_line.
    const std::string other = temp.write("other.txt", numbered_file(500));
    copy_of(other, 50);
    print_as(other, Answer::no);

    EXPECT_TRUE(app->view.viewing_selected);
    EXPECT_EQ(app->master.text, shown);
    EXPECT_EQ(app->view.selected_text, selected);
    EXPECT_EQ(app->master.last_line, last_line);
    EXPECT_EQ(get_line(app->master, 2), "line 31");
    choose(Command::view_master);  // View > Master Text
    EXPECT_EQ(get_line(app->master, 39), "line 40");
}

TEST_F(PrintRoutine, TemporaryFileIsPrivateAndReplacedEachTime) {
    // Folders missing on the way are made, and private.
    const std::string cache = temp.path() + "/home/.cache/tarvello";
    app->program_files.print_temp_path = cache + "/TARVPRN.TMP";
    const std::string first = temp.write("first.txt", "first\n");
    copy_of(first, 62);
    EXPECT_EQ(mode_of(cache), 0700);
    EXPECT_EQ(mode_of(temp.path() + "/home/.cache"), 0700);
    EXPECT_EQ(mode_of(app->program_files.print_temp_path), 0600);

    // A copy left readable by others from an earlier run is replaced by a private one.
    ::chmod(app->program_files.print_temp_path.c_str(), 0644);
    const std::string second = temp.write("second.txt", "second\n");
    EXPECT_EQ(copy_of(second, 62), "\r\nsecond\r\n\x0C");
    // Writing into an existing file keeps its mode, so 0600 here shows that the 0644 copy was not
    // simply written over.
    EXPECT_EQ(mode_of(app->program_files.print_temp_path), 0600);
    // The copy is the only entry, so no helper file stays behind in the folder.
    EXPECT_EQ(folder_entries(cache), std::vector<std::string>{"TARVPRN.TMP"});
}

TEST_F(PrintRoutine, FailuresAreToldAndTheProgramCarriesOn) {
    load_numbered(10);
    const std::string path = temp.write("vanishing.txt", "a\n");

    // The chosen file is gone by the time the number is confirmed.
    print_as(path, Answer::yes);
    // The file passed the check made when it was chosen and disappears before the number is
    // confirmed, so the failure falls to write_print_file.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    platform.boxes.clear();
    write_print_file(*app, 62);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Cannot Print File!");
    // A search backwards from position 0 can match only at the very start, so this tests that the
    // message begins with the path and leaves its wording open.
    EXPECT_EQ(platform.boxes[0].text.rfind(path, 0), 0u);
    EXPECT_EQ(platform.boxes[0].icon, Icon::exclamation);
    EXPECT_TRUE(platform.started.empty());
    EXPECT_FALSE(app->number_dialog.print_pending);

    // The cache folder cannot be made: a file stands in its way.
    const std::string blocker = temp.write("blocker", "");
    // A folder cannot be made below a plain file, whatever rights the user has, so this fails for
    // root as well.
    app->program_files.print_temp_path = blocker + "/TARVPRN.TMP";
    const std::string readable = temp.write("readable.txt", "a\n");
    print_as(readable, Answer::yes);
    platform.boxes.clear();
    write_print_file(*app, 62);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Cannot Print File!");
    // This time the message starts with the path of the copy, since that is the file that could
    // not be written.
    EXPECT_EQ(platform.boxes[0].text.rfind(app->program_files.print_temp_path, 0), 0u);
    EXPECT_TRUE(platform.started.empty());

    EXPECT_FALSE(app->ended);
    // Counted from 0, so ten loaded lines end at 9.
    EXPECT_EQ(app->master.last_line, 9);
}

}  // namespace
}  // namespace tarvello::testing
