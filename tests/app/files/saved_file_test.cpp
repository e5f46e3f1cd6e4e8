/*
 * Drives the save command and compares the file it writes byte for byte: a heading, the marked
 * lines, and a total if files are among them. A test marks lines, queues the path the file dialog
 * will return, chooses the command and then checks the file, the boxes and the remembered names.
 * The changed flag connects the parts: marking raises it, a complete save lowers it, and Open and
 * Exit ask about saving while it is up. Failed, cancelled and partial saves must therefore leave
 * it raised. Real folders, links, pipes and a file size limit supply the failures and special
 * cases.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

namespace fs = std::filesystem;

class SavedFile : public AppTest {
protected:
    // Marks a line of the first page as the right button does.
    void right_click_row(int row) {
        // Rows are 15 high and start at y 2; the 7 puts the click in the middle. Row 1 starts at
        // 17 and is clicked at 24.
        const int y = 2 + 15 * row + 7;
        platform.input.push_back({0, {40, y}});
        send(mouse_event(MouseButton::right, MouseAction::press, 40, y));
    }
    // Marks without the mouse, so it also reaches lines that are not on the first page. The flag
    // has to be raised here by hand.
    void mark(int line) {
        mark_line(*app, line);
        app->selection.selection_changed = true;
    }
    // Chooses File > Save Selected... and answers the dialog with `path`.
    void save_as(const std::optional<std::string>& path) {
        // An empty optional stands for a cancelled dialog. If the command ends before its dialog,
        // the answer stays in the queue.
        platform.file_answers.push_back(path);
        choose(Command::save_selected);
    }
    // Needs at least one dialog to have been shown, as back() on an empty vector is undefined.
    const ShownFileDialog& last_dialog() const { return platform.file_dialogs.back(); }

    std::vector<std::string> master = {
        "  Volume in drive C is LISTING",    directory_line("README", "TXT", 1000),
        "  Directory of C:\\DATA",           directory_line("COMMAND", "COM", 47845),
        directory_line("GAME", "EXE", 2500),
    };
};

TEST_F(SavedFile, WritesHeaderLinesAndTotalByteForByte) {
    load_lines({"plain line of text", directory_line("SMALL", "DAT", 1000), "  3 file(s)",
                directory_line("BIG", "DAT", 2500)});
    right_click_row(1);
    right_click_row(2);
    right_click_row(3);
    // Rows 1 and 3 give 1000 + 2500. Row 2 is plain text: it is written to the file but adds
    // neither bytes nor a file to the total.
    ASSERT_EQ(app->totals.selected_bytes, 3500);
    const std::string out = temp.path() + "/order.txt";
    save_as(out);

    ASSERT_EQ(platform.file_dialogs.size(), 1u);
    const FileDialogSpec& request = last_dialog().request;
    EXPECT_TRUE(last_dialog().save);
    EXPECT_EQ(request.title, "Save Text File");
    EXPECT_EQ(request.initial_dir, temp.path());
    EXPECT_EQ(request.default_ext, "TXT");
    EXPECT_EQ(request.file_field, "no_name.txt");
    EXPECT_TRUE(request.overwrite_prompt);
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].description, "All Files (*.*)");
    EXPECT_EQ(request.filters[0].pattern, "*.*");
    EXPECT_EQ(request.filters[1].description, "Txt Files (.txt)");
    EXPECT_EQ(request.filters[1].pattern, "*.txt");

    // The total line is indented by five blanks and has blank lines around it. Its bytes are
    // right-aligned to 9 characters and its file count to 4.
    EXPECT_EQ(read_file(out),
              "Selections from: LIST.TXT  Date: 12-21-2026\r\n"
              "\r\n" +
                  directory_line("SMALL", "DAT", 1000) + "\r\n" + "  3 file(s)\r\n" +
                  directory_line("BIG", "DAT", 2500) +
                  "\r\n"
                  "\r\n"
                  "     Total:      3500  Cost: $ 30.00  Files:    2\r\n"
                  "\r\n");
    EXPECT_EQ(app->files.last_saved_file, out);
    EXPECT_EQ(app->files.save_file_name, out);
    EXPECT_EQ(app->files.save_dir, temp.path());
    EXPECT_FALSE(app->selection.selection_changed);
    EXPECT_TRUE(platform.boxes.empty());
    ASSERT_FALSE(platform.cursors.empty());
    EXPECT_EQ(platform.cursors.back(), Cursor::arrow);
    // The hourglass may appear anywhere in the sequence, but the arrow has to come last.
    EXPECT_NE(std::find(platform.cursors.begin(), platform.cursors.end(), Cursor::hourglass),
              platform.cursors.end());
}

// The heading is a single line of the saved file, so a line break in the master's name must not
// split it. Each control byte, DEL included, becomes one question mark, and the letters are shown
// in capitals.
TEST_F(SavedFile, ControlBytesInTheMasterNameShowAsQuestionMarks) {
    const std::vector<std::string> lines = {directory_line("README", "TXT", 1000)};
    struct Case {
        std::string name, shown;
    } cases[] = {
        {"new\nline.txt", "NEW?LINE.TXT"},
        {"cr\rtab\tesc\x1b.txt", "CR?TAB?ESC?.TXT"},
        {"del\x7F.txt", "DEL?.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        load_lines(lines, c.name);
        mark(0);
        const std::string out = temp.path() + "/order.txt";
        save_as(out);
        const std::string text = read_file(out);
        EXPECT_EQ(text.substr(0, text.find("\r\n")), "Selections from: " + c.shown + "  Date: 12-21-2026");
        // Every line ends in CR LF and no line break stands alone.
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n' || text[i] == '\r') {
                // A CR or LF has to begin a CR LF pair. The index then moves past the LF, which
                // would otherwise be taken for one standing alone.
                ASSERT_EQ(text.compare(i, 2, "\r\n"), 0) << i;
                ++i;
            }
    }
}

TEST_F(SavedFile, LinesAreWrittenAsStoredWithFieldsGrowingForLongerNumbers) {
    std::vector<std::string> lines;
    // Tabs and trailing blanks stay as they are; 12345 files are written whole.
    lines.push_back("tab\there   ");
    // With the plain line in front that makes 12346 marks, still below the 16191 a saved file
    // holds, so no question comes up.
    for (int i = 0; i < 12345; ++i) lines.push_back(directory_line("F" + std::to_string(i), "BIN", 1));
    load_lines(lines);
    for (int i = 0; i <= 12345; ++i) mark(i);
    const std::string out = temp.path() + "/many.txt";
    save_as(out);
    const std::string text = read_file(out);
    const std::string head = "Selections from: LIST.TXT  Date: 12-21-2026\r\n\r\ntab\there   \r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // 12345 files of one byte each. The count needs five digits where the field has four, so the
    // field grows and no digit is lost.
    const std::string tail = "     Total:     12345  Cost: $ 30.00  Files: 12345\r\n\r\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(SavedFile, PlainLinesOnlyHaveNoTotalLine) {
    load_lines({"first plain", "second plain", "third"});
    right_click_row(0);
    right_click_row(2);
    const std::string out = temp.path() + "/plain.txt";
    save_as(out);
    // Without files the total and the blank line after it are left out; the blank line that closes
    // the list stays.
    EXPECT_EQ(read_file(out),
              "Selections from: LIST.TXT  Date: 12-21-2026\r\n\r\nfirst plain\r\nthird\r\n\r\n");
}

// The limit is 16191 lines, so 16200 marks leave 9 over. The question comes before the file
// dialog, which is why Cancel must show no dialog at all.
TEST_F(SavedFile, MoreMarksThanTheFileHoldsAreSaidSoBeforeAnythingIsWritten) {
    load_numbered(16200);
    for (int i = 0; i < 16200; ++i) mark(i);
    const std::string out = temp.path() + "/full.txt";
    const std::string question =
        "16200 lines are marked, but a saved file holds 16191.\r\n"
        "9 marked lines would be left out.\r\n\r\n"
        "Choose OK to save the first 16191 lines.\r\n"
        "Choose Cancel to save nothing.";
    // Cancel: no dialog, no file, the strip and the flag as they were.
    platform.box_answers = {Answer::cancel};
    save_as(out);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, question);
    EXPECT_EQ(platform.boxes[0].caption, "Save Selected Lines");
    EXPECT_EQ(platform.boxes[0].buttons, Buttons::ok_cancel);
    EXPECT_TRUE(platform.file_dialogs.empty());
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(selected_count(app->totals), 16200);
    EXPECT_TRUE(app->selection.selection_changed);
    // OK: the first 16191 are written.
    platform.file_answers.clear();
    // The path queued for the cancelled round was never taken. With that queue emptied, the save
    // below uses the one it adds itself.
    platform.box_answers = {Answer::ok};
    save_as(out);
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].text, question);
    const std::string text = read_file(out);
    EXPECT_NE(text.find("\r\nline 16191\r\n"), std::string::npos);
    EXPECT_EQ(text.find("line 16192"), std::string::npos);
    // The nine left out are not saved: the strip still counts them, and
    // Exit and Open still offer to save.
    EXPECT_EQ(selected_count(app->totals), 16200);
    EXPECT_TRUE(app->selection.selection_changed);
    // Exactly as many as the file holds: no question, and all of them saved.
    SetUp();
    platform.boxes.clear();
    // One mark more would bring up the question; at exactly 16191 the save is complete and lowers
    // the flag.
    load_numbered(16191);
    for (int i = 0; i < 16191; ++i) mark(i);
    app->selection.selection_changed = true;
    save_as(out);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_NE(read_file(out).find("\r\nline 16191\r\n"), std::string::npos);
    EXPECT_FALSE(app->selection.selection_changed);
}

TEST_F(SavedFile, NothingSelectedSaysSoAndShowsNoDialog) {
    load_lines(master);
    // The queued path is never used, since the command stops at the box before its dialog.
    save_as(temp.path() + "/x.txt");
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Sorry, No Lines are Selected!");
    EXPECT_EQ(platform.boxes[0].caption, "Save Selected Lines");
    EXPECT_EQ(platform.boxes[0].icon, Icon::information);
    EXPECT_TRUE(platform.file_dialogs.empty());
    EXPECT_FALSE(fs::exists(temp.path() + "/x.txt"));
}

TEST_F(SavedFile, SecondSaveProposesTheFirstNameInTheFirstFolder) {
    load_lines(master);
    mark(1);
    fs::create_directory(temp.path() + "/orders");
    const std::string first = temp.path() + "/orders/monday.txt";
    save_as(first);
    mark(4);
    save_as(temp.path() + "/orders/tuesday.txt");
    ASSERT_EQ(platform.file_dialogs.size(), 2u);
    // The dialog offers the name given to the save before, without its folder, which goes into
    // initial_dir instead.
    EXPECT_EQ(last_dialog().request.file_field, "monday.txt");
    EXPECT_EQ(last_dialog().request.initial_dir, temp.path() + "/orders");
    EXPECT_EQ(app->files.last_saved_file, temp.path() + "/orders/tuesday.txt");
}

TEST_F(SavedFile, CancelLeavesNameFolderAndFlagAsTheyWere) {
    load_lines(master);
    mark(1);
    const std::string first = temp.path() + "/first.txt";
    save_as(first);
    mark(3);
    save_as(std::nullopt);
    // After a completed save this field holds the full path. Opening the next dialog cuts it down
    // to the bare name, and Cancel leaves it like that.
    EXPECT_EQ(app->files.save_file_name, "first.txt");
    EXPECT_EQ(app->files.save_dir, temp.path());
    EXPECT_EQ(app->files.last_saved_file, first);
    EXPECT_TRUE(app->selection.selection_changed);
    EXPECT_TRUE(platform.boxes.empty());
    // The next dialog proposes the same again.
    save_as(std::nullopt);
    // The name is already bare by now, so the folder must come from save_dir and not be taken from
    // the name again.
    EXPECT_EQ(last_dialog().request.file_field, "first.txt");
    EXPECT_EQ(last_dialog().request.initial_dir, temp.path());
}

TEST_F(SavedFile, FailureShowsTheErrorBoxAndChangesNothingElse) {
    fs::create_directory(temp.path() + "/gone");
    fs::create_directory(temp.path() + "/folder.txt");
    // On Linux, error 2 means that a folder on the way does not exist, and 21 that the target is
    // itself a folder. The plain /proc path must fail too, but its number is left open.
    struct Case {
        std::string path;
        std::string code;  // the error number the message line carries
    } cases[] = {
        {"/proc/tarvello-order.txt", ""},
        {"/proc/self/no-such-folder/order.txt", "2"},
        {temp.path() + "/gone/order.txt", "2"},
        {temp.path() + "/folder.txt", "21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case gets a new app. The paths in the table were built before this call, so SetUp()
        // has to keep the temporary folder and what is in it.
        SetUp();
        fs::remove_all(temp.path() + "/gone");  // removed while the dialog was open
        load_lines(master);
        mark(1);
        const std::string earlier = temp.path() + "/earlier.txt";
        save_as(earlier);
        // The earlier save lowered the flag; this mark raises it again, so the failed save has
        // something to leave unsaved.
        mark(3);
        platform.boxes.clear();
        platform.cursors.clear();
        save_as(c.path);
        ASSERT_EQ(platform.boxes.size(), 1u);
        const ShownBox& box = platform.boxes[0];
        EXPECT_EQ(box.caption, "Whoops! Sorry! Error!");
        EXPECT_EQ(box.buttons, Buttons::ok);
        EXPECT_EQ(box.icon, Icon::stop);
        const std::string head = "Please Write Down Error for Programmer!\r\n";
        ASSERT_EQ(box.text.substr(0, head.size()), head);
        const std::string description = box.text.substr(head.size());
        EXPECT_FALSE(description.empty());
        EXPECT_EQ(description.find_first_of("\r\n"), std::string::npos);
        // The code is compared as the beginning of the number, so an empty one accepts whatever
        // number is shown.
        EXPECT_NE(description.find("(error " + c.code), std::string::npos) << description;
        ASSERT_FALSE(platform.cursors.empty());
        EXPECT_EQ(platform.cursors.back(), Cursor::arrow);
        EXPECT_EQ(app->files.last_saved_file, earlier);
        EXPECT_TRUE(app->selection.selection_changed);
        // The failed path is remembered as the name for the dialog, while last_saved_file still
        // names the file that was really written.
        EXPECT_EQ(app->files.save_file_name, c.path);
        EXPECT_FALSE(app->ended);
        // Exit still offers to save.
        platform.boxes.clear();
        // Cancel at this question keeps the program running, so the check on ended can follow.
        platform.box_answers.push_back(Answer::cancel);
        choose(Command::exit);
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].text, "Do you want to SAVE selected lines?");
        EXPECT_FALSE(app->ended);
        app.reset();
    }
}

// A file size limit makes the write fail part way, even for root.
class FileSizeLimit {
public:
    // Lowers the limit for the whole process while the object lives, so other files written in
    // that time are bound by it too.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write returns an error instead, so this has to happen before the limit
        // drops.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = old_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        lower.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    // The limit goes back up before the old handler returns, so the signal cannot reach that
    // handler on account of the lowered limit.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    // The limits found at the start, kept to be put back by the destructor.
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

// A save over an existing file must replace it completely or not at all. The first save holds one
// line; the second, with 400 lines, runs into the size limit on its way.
TEST_F(SavedFile, FailedWriteLeavesTheEarlierFileIntact) {
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i) lines.push_back(directory_line("FILE" + std::to_string(i), "DAT", 100 + i));
    load_lines(lines);
    mark(0);
    const std::string out = temp.path() + "/order.txt";
    save_as(out);
    const std::string earlier = read_file(out);
    // Well below the limit of 2048 set later, so the earlier content would fit and the failure
    // comes from the longer text.
    ASSERT_LT(earlier.size(), 1024u);
    for (int i = 1; i < 400; ++i) mark(i);
    platform.boxes.clear();
    {
        // The inner block ends the limit before the checks, so it covers nothing but the save.
        FileSizeLimit limit(2048);
        save_as(out);
    }
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Whoops! Sorry! Error!");
    // On Linux, 27 is the error for a file that grows too large, which shows that the limit caused
    // the failure.
    EXPECT_NE(platform.boxes[0].text.find("(error 27)"), std::string::npos) << platform.boxes[0].text;
    EXPECT_EQ(read_file(out), earlier);
    // Nothing half-written is left beside it.
    for (const auto& entry : fs::directory_iterator(temp.path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    EXPECT_TRUE(app->selection.selection_changed);
}

TEST_F(SavedFile, ReplacingKeepsPermissionsAndFollowsLinks) {
    load_lines(master);
    mark(1);
    const std::string real = temp.write("real.txt", "old");
    // Mode 0604 is an unusual combination that a newly created file would hardly get by default,
    // so finding it afterwards means that it was carried over.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const std::string link = temp.path() + "/link.txt";
    // The target is relative and counts from the link's folder, not from the directory the test
    // runs in.
    fs::create_symlink("real.txt", link);
    save_as(link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_file(real).substr(0, 17), "Selections from: ");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    // The path the user chose is remembered, not the file that the link leads to.
    EXPECT_EQ(app->files.last_saved_file, link);

    // A link to a name that does not exist yet creates that file.
    const std::string dangling = temp.path() + "/dangling.txt";
    fs::create_symlink(temp.path() + "/new.txt", dangling);
    mark(3);
    save_as(dangling);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(read_file(temp.path() + "/new.txt").substr(0, 17), "Selections from: ");
}

TEST_F(SavedFile, SpecialFilesAreWrittenInPlace) {
    load_lines(master);
    mark(1);
    const std::string pipe = temp.path() + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // No reader: a clear failure rather than a hang.
    save_as(pipe);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Whoops! Sorry! Error!");
    // With a reader the text goes through the pipe, which stays a pipe.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    // The reader is opened without blocking because no writer exists yet. A blocking open would
    // wait for one, and the save that would provide it comes later in this same thread.
    ASSERT_GE(reader, 0);
    save_as(pipe);
    char buffer[4096];
    // The save has finished by now, and its short text waits in the pipe for the open reader. It
    // fits the buffer, so a single read gets all of it.
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)),
              "Selections from: LIST.TXT  Date: 12-21-2026\r\n\r\n" + directory_line("README", "TXT", 1000) +
                  "\r\n\r\n     Total:      1000  Cost: $ 30.00  Files:    1\r\n\r\n");
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_FALSE(app->selection.selection_changed);
}

TEST_F(SavedFile, SavingFromTheSelectedViewWritesTheMasterLines) {
    load_lines(master);
    mark(1);
    mark(4);
    choose(Command::view_selected);
    ASSERT_TRUE(app->view.viewing_selected);
    // Esc reaches the save without leaving the view first.
    platform.box_answers.push_back(Answer::yes);
    platform.file_answers.push_back(temp.path() + "/esc.txt");
    // 27 is Esc. It asks about the unsaved marks; the Yes leads to the save dialog, and the
    // program ends once the file is written.
    press_char(27);
    EXPECT_TRUE(app->ended);
    EXPECT_EQ(read_file(temp.path() + "/esc.txt"),
              "Selections from: LIST.TXT  Date: 12-21-2026\r\n\r\n" + master[1] + "\r\n" + master[4] +
                  "\r\n\r\n     Total:      3500  Cost: $ 30.00  Files:    2\r\n\r\n");
}

TEST_F(SavedFile, OpenOffersToSaveChangedLinesFirst) {
    load_lines(master);
    // Cancel stops before any dialog, No goes straight to the open dialog, and Yes shows the save
    // dialog and then the open dialog.
    struct Case {
        Answer answer;
        std::size_t dialogs;  // save and open dialogs shown
    } cases[] = {{Answer::cancel, 0}, {Answer::no, 1}, {Answer::yes, 2}};
    for (const Case& c : cases) {
        mark(1);
        platform.boxes.clear();
        platform.file_dialogs.clear();
        platform.box_answers.push_back(c.answer);
        // Yes saves, then the open dialog (cancelled) follows.
        if (c.answer == Answer::yes) platform.file_answers = {temp.path() + "/first.txt"};
        choose(Command::open);
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].text, "Do you want to SAVE selected lines first?");
        EXPECT_EQ(platform.boxes[0].caption, "Opening New File!");
        EXPECT_EQ(platform.boxes[0].buttons, Buttons::yes_no_cancel);
        EXPECT_EQ(platform.boxes[0].icon, Icon::none);
        ASSERT_EQ(platform.file_dialogs.size(), c.dialogs);
        if (c.dialogs == 2) {
            EXPECT_TRUE(platform.file_dialogs[0].save);
        }
        if (c.dialogs > 0) {
            EXPECT_FALSE(platform.file_dialogs.back().save);
        }
    }
    // Saved: no question.
    app->selection.selection_changed = false;
    platform.boxes.clear();
    choose(Command::open);
    EXPECT_TRUE(platform.boxes.empty());
}

}  // namespace
}  // namespace tarvello::testing
