// Faults that come from the file system itself: files that cannot be read,
// special files chosen by mistake, files that change under the loader, and
// writes that fail part way. Each is told about, loses nothing that was there,
// and the program goes on.

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app/app.h"
#include "platform/files.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

namespace fs = std::filesystem;

// The scripted platform with hooks into the moments a fault can strike.
class FaultPlatform : public ScriptedPlatform {
public:
    std::function<void()> on_present;         // runs at every present(), e.g. during a load
    std::function<void()> on_pump;            // runs at every pump, e.g. while a pipe is full
    std::function<void()> after_save_dialog;  // runs after the Save dialog was answered

    void present() override {
        ScriptedPlatform::present();
        if (on_present) on_present();
    }
    void pump_one_message() override {
        ScriptedPlatform::pump_one_message();
        if (on_pump) on_pump();
    }
    std::optional<std::string> save_file_dialog(const FileDialogSpec& request) override {
        auto answer = ScriptedPlatform::save_file_dialog(request);
        if (after_save_dialog) after_save_dialog();
        return answer;
    }
};

// A directory-listing line: the size right-aligned in columns 13 to 22.
std::string listing(int number, long size) {
    std::string line = "FILE" + std::to_string(number);
    line.resize(9, ' ');
    line += "TXT" + right_aligned(size, 10) + "  12-01-96   9:15a";
    return line;
}

std::vector<std::string> entries_of(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

// A small tmpfs mounted for one test, so a write can fill the disk.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& path) : path_(path) {
        fs::create_directories(path);
        mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted_) error_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

private:
    std::string path_;
    bool mounted_ = false;
    std::string error_;
};

class FileFaults : public ::testing::Test {
protected:
    void SetUp() override { start(temp.path() + "/cache"); }

    // A fresh program whose cache folder is `cache_dir`.
    void start(const std::string& cache_dir) {
        platform.working_dir = temp.path();
        platform.cache_dir = cache_dir;
        app = std::make_unique<App>(platform);
        start_up(*app, "");
    }
    void send(const Event& e) { dispatch_event(*app, e); }
    void choose(Command command) { send(menu_event(command)); }
    void dialog_ok(int dialog) { send(menu_event(DIALOG_DEFAULT_ITEM, dialog_window(dialog))); }

    // Loads a listing of `count` lines and marks every third one.
    void load_marked_listing(int count) {
        master.clear();
        for (int i = 0; i < count; ++i) master.push_back(listing(i, 1000 + i));
        master_path = temp.write("list.txt", join_lines(master));
        platform.file_answers.push_back(master_path);
        choose(Command::open);
        ASSERT_EQ(app->master.last_line, count - 1);
        for (int i = 0; i < count; i += 3) {
            mark_line(*app, i);
        }
        app->selection.selection_changed = true;
        marked = selected_count(app->totals);
        bytes = app->totals.selected_bytes;
        platform.boxes.clear();
    }

    // The master text, its marks and totals are as they were loaded.
    void expect_nothing_lost() {
        ASSERT_TRUE(app->master.file_loaded);
        ASSERT_EQ(app->master.last_line, static_cast<int>(master.size()) - 1);
        for (int i = 0; i <= app->master.last_line; ++i) ASSERT_EQ(get_line(app->master, i), master[i]) << i;
        EXPECT_EQ(selected_count(app->totals), marked);
        EXPECT_EQ(app->totals.selected_bytes, bytes);
        for (int i = 0; i < static_cast<int>(master.size()); ++i)
            EXPECT_EQ(is_marked(app->selection, i), i % 3 == 0);
    }

    // The program still answers: no dialog is left open and paging works.
    void expect_goes_on() {
        EXPECT_FALSE(app->ended);
        EXPECT_FALSE(app->in_handler);
        EXPECT_EQ(app->open_dialog, 0);
        EXPECT_TRUE(platform.dialogs.empty());
        send(key_down_event(0x47));  // Home
        EXPECT_EQ(app->page.top_line, 0);
        send(key_down_event(0x51));  // Page Down
        if (app->master.last_line > app->page.lines_per_page) {
            EXPECT_GT(app->page.top_line, 0);
        }
        EXPECT_EQ(app->page.bottom_line, app->page.top_line + app->page.lines_per_page);
    }

    // P key, Yes to printing, the file, Yes to page breaks, 62 lines per page.
    void print_with_breaks(const std::string& path) {
        platform.box_answers = {Answer::yes, Answer::yes};
        platform.file_answers = {path};
        send(char_event('P'));
        ASSERT_TRUE(platform.dialog_exists(NUMBER_DIALOG));
        platform.set_control_text(NUMBER_DIALOG, 100, "62");
        dialog_ok(NUMBER_DIALOG);
    }

    FaultPlatform platform;
    std::unique_ptr<App> app;
    TempDir temp;
    std::vector<std::string> master;
    std::string master_path;
    int marked = 0;
    std::int64_t bytes = 0;
};

struct BadFile {
    const char* what;
    std::string path;
    std::string reason;  // the last part of the box text
};

// Files that exist but are no text to read: a folder, a FIFO without a
// writer (which must not hang), and a file whose reads fail.
std::vector<BadFile> bad_files(const std::string& dir) {
    fs::create_directory(dir + "/folder.txt");
    const std::string fifo = dir + "/pipe.txt";
    ::mkfifo(fifo.c_str(), 0600);
    return {
        {"folder", dir + "/folder.txt", "This is a folder, not a text file."},
        {"fifo", fifo, "This is not a regular file."},
        {"unreadable", "/proc/self/mem", std::strerror(EIO)},
    };
}

TEST_F(FileFaults, OpeningAFileThatCannotBeReadKeepsTheTextOnScreen) {
    load_marked_listing(60);
    for (const BadFile& bad : bad_files(temp.path())) {
        SCOPED_TRACE(bad.what);
        platform.boxes.clear();
        // The marks are unsaved: No to saving them first.
        platform.box_answers = {Answer::no};
        platform.file_answers = {bad.path};
        choose(Command::open);
        ASSERT_EQ(platform.boxes.size(), 2u);
        EXPECT_EQ(platform.boxes[1].caption, "Cannot Open File!");
        EXPECT_EQ(platform.boxes[1].text, bad.path + "\r\n\r\n" + bad.reason);
        EXPECT_EQ(platform.caption(), "list.txt");
        expect_nothing_lost();
        expect_goes_on();
    }
}

TEST_F(FileFaults, ReselectingFromAFileThatCannotBeReadChangesNoMark) {
    load_marked_listing(60);
    for (const BadFile& bad : bad_files(temp.path())) {
        SCOPED_TRACE(bad.what);
        platform.boxes.clear();
        platform.box_answers = {Answer::yes};
        platform.file_answers = {bad.path};
        choose(Command::reselect);
        ASSERT_EQ(platform.boxes.size(), 2u);
        EXPECT_EQ(platform.boxes[1].caption, "Cannot Open File!");
        EXPECT_EQ(platform.boxes[1].text, bad.path + "\r\n\r\n" + bad.reason);
        expect_nothing_lost();
        expect_goes_on();
    }
}

TEST_F(FileFaults, PrintingAFileThatCannotBeReadPrintsNothing) {
    load_marked_listing(60);
    print_with_breaks("/proc/self/mem");
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_EQ(platform.boxes[2].caption, "Cannot Print File!");
    EXPECT_TRUE(platform.started.empty());
    expect_nothing_lost();
    expect_goes_on();
}

// /proc/kmsg hands each kernel message to one reader: opening, dropping,
// re-selecting from or printing it would take them from the system log.
TEST_F(FileFaults, AKernelFileThatReadingWouldEmptyIsNotRead) {
    const int probe = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK);
    if (probe < 0) GTEST_SKIP() << "/proc/kmsg cannot be opened here: " << std::strerror(errno);
    ::close(probe);
    load_marked_listing(60);
    const std::string refused = std::string("/proc/kmsg\r\n\r\n") + CHANGED_BY_READING;
    platform.box_answers = {Answer::no};
    platform.file_answers = {"/proc/kmsg"};
    choose(Command::open);
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].caption, "Cannot Open File!");
    EXPECT_EQ(platform.boxes[1].text, refused);
    platform.boxes.clear();
    platform.box_answers = {Answer::no};
    send(drop_event("/proc/kmsg"));
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].text, refused);
    platform.boxes.clear();
    platform.box_answers = {Answer::yes};
    platform.file_answers = {"/proc/kmsg"};
    choose(Command::reselect);
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].text, refused);
    platform.boxes.clear();
    print_with_breaks("/proc/kmsg");
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_EQ(platform.boxes[2].caption, "Cannot Print File!");
    EXPECT_EQ(platform.boxes[2].text, refused + "\r\n\r\nNothing was printed.");
    EXPECT_TRUE(platform.started.empty());
    expect_nothing_lost();
    expect_goes_on();
}

// A kernel file that reports no size but can be read again from its start
// is read as any text.
TEST_F(FileFaults, AKernelFileMadeAsItIsReadStillOpens) {
    platform.file_answers = {"/proc/cpuinfo"};
    choose(Command::open);
    EXPECT_TRUE(platform.boxes.empty()) << platform.boxes[0].text;
    EXPECT_TRUE(app->master.file_loaded);
    EXPECT_GT(app->master.last_line, 0);
    EXPECT_EQ(platform.caption(), "cpuinfo");
}

// Lines "line 1" ... as the tests below write and check them.
std::string numbered_lines(int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) out += "line " + std::to_string(i) + "\n";
    return out;
}

TEST_F(FileFaults, AFileThatShrinksWhileItLoadsKeepsWhatWasRead) {
    struct Case {
        const char* what;
        std::size_t keep_bytes;  // the length the file is cut to during the load
    };
    const std::string text = numbered_lines(1, 30000);
    const std::size_t cut_at_line = text.find("line 20001\n");
    for (const Case& c : {Case{"emptied", 0}, Case{"cut at a line end", cut_at_line},
                          Case{"cut inside a line", cut_at_line + 3}}) {
        SCOPED_TRACE(c.what);
        const std::string path = temp.write("shrinking.txt", text);
        bool cut = false;
        platform.on_present = [&] {
            if (!cut) cut = ::truncate(path.c_str(), static_cast<off_t>(c.keep_bytes)) == 0;
        };
        app->master.master_path = path;
        load_master_file(*app);
        platform.on_present = nullptr;
        ASSERT_TRUE(cut);
        const MasterText& m = app->master;
        ASSERT_TRUE(m.file_loaded);
        ASSERT_GE(m.last_line, 0);
        // What was read is the file's own text, line by line, up to the cut
        // (or to what was already taken in before it).
        EXPECT_LE(m.last_line, 29999);
        for (int i = 0; i < m.last_line; ++i)
            ASSERT_EQ(get_line(app->master, i), "line " + std::to_string(i + 1));
        const std::string last(get_line(app->master, m.last_line));
        const std::string whole = "line " + std::to_string(m.last_line + 1);
        EXPECT_EQ(whole.compare(0, last.size(), last), 0) << last;
        if (c.keep_bytes == cut_at_line) {
            EXPECT_EQ(m.last_line, 19999);
        } else if (c.keep_bytes == cut_at_line + 3) {
            EXPECT_EQ(last, "lin");
        }
        EXPECT_EQ(platform.caption(), "shrinking.txt");
        EXPECT_TRUE(platform.boxes.empty());
        expect_goes_on();
    }
}

TEST_F(FileFaults, AFileThatGrowsWhileItLoadsStopsAtTheLineLimit) {
    const std::string path = temp.write("growing.txt", numbered_lines(1, 2000));
    int next = 2001;
    platform.on_present = [&] {
        if (next > 50000) return;
        const std::string more = numbered_lines(next, next + 999);
        next += 1000;
        FILE* f = std::fopen(path.c_str(), "ab");
        std::fwrite(more.data(), 1, more.size(), f);
        std::fclose(f);
    };
    app->master.master_path = path;
    load_master_file(*app);
    platform.on_present = nullptr;
    const MasterText& m = app->master;
    ASSERT_TRUE(m.file_loaded);
    ASSERT_EQ(m.last_line, MAX_MASTER_LINES - 1);
    for (int i = 0; i <= m.last_line; ++i)
        ASSERT_EQ(get_line(app->master, i), "line " + std::to_string(i + 1));
    // The bar never runs past the strip, however far the file grew.
    EXPECT_LE(app->page.load_bar.x, PROGRESS_LEFT + 511);
    send(key_down_event(0x4F));  // End
    EXPECT_EQ(app->page.bottom_line, m.last_line);
    expect_goes_on();
}

// A whole load maps a large file: when the file is cut short while it is
// read, the text is the file's own lines up to the cut, and nothing crashes.
TEST_F(FileFaults, AFileCutShortDuringAWholeLoadKeepsItsLinesUpToTheCut) {
    set_whole_files(*app, true);
    const std::string text = numbered_lines(1, 300000);  // past the size from which a file is mapped
    const std::size_t cut_at_line = text.find("line 200001\n");
    struct Case {
        const char* what;
        std::size_t keep_bytes;
        int last_line;  // -2: any
    };
    for (const Case& c : {Case{"emptied", 0, -1}, Case{"cut at a line end", cut_at_line, 199999},
                          Case{"cut inside a line", cut_at_line + 3, 200000}}) {
        SCOPED_TRACE(c.what);
        const std::string path = temp.write("shrinking.txt", text);
        bool cut = false;
        platform.on_present = [&] {
            if (!cut) cut = ::truncate(path.c_str(), static_cast<off_t>(c.keep_bytes)) == 0;
        };
        platform.boxes.clear();
        app->master.master_path = path;
        load_master_file(*app);
        platform.on_present = nullptr;
        ASSERT_TRUE(cut);
        const MasterText& m = app->master;
        ASSERT_TRUE(m.file_loaded);
        EXPECT_EQ(m.last_line, c.last_line);
        for (int i = 0; i < std::min(m.last_line, 199999); ++i)
            ASSERT_EQ(get_line(app->master, i), "line " + std::to_string(i + 1));
        if (c.last_line == 200000) {
            EXPECT_EQ(get_line(app->master, 200000), "lin");
        }
        EXPECT_EQ(platform.caption(), "shrinking.txt");
        EXPECT_TRUE(platform.boxes.empty());
        expect_goes_on();
        // What the load found is no news afterwards.
        EXPECT_TRUE(platform.boxes.empty());
    }
}

// A mapped text whose file is cut short after the load: the lost lines
// read as zeros wherever they are looked at (drawn, searched, saved,
// copied), the lines before the cut stay, and the user is told once.
TEST_F(FileFaults, AMappedTextCutShortUnderTheProgramReadsZerosAndIsToldOnce) {
    set_whole_files(*app, true);
    const std::string text = numbered_lines(1, 300000);
    const std::string path = temp.write("cut.txt", text);
    app->master.master_path = path;
    load_master_file(*app);
    ASSERT_EQ(app->master.last_line, 299999);
    for (int i = 299990; i < 300000; ++i) {
        mark_line(*app, i);
    }
    const std::size_t half = text.size() / 2;
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(half)), 0);
    send(key_down_event(0x4F));  // End: the last page, all of it lost
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "File Cut Short!");
    const std::string& told = platform.boxes[0].text;
    EXPECT_EQ(told.rfind(path + "\r\n\r\nThe file was cut short while it was open: its lines from line ", 0),
              0u)
        << told;
    const int last = app->master.last_line;
    EXPECT_EQ(last, 299999);
    EXPECT_EQ(get_line(app->master, last), std::string(std::string("line 300000").size(), '\0'));
    EXPECT_EQ(get_line(app->master, 0), "line 1");
    // The box names the first line the cut reached.
    const int first_lost =
        static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(half), '\n')) + 1;
    EXPECT_NE(told.find("its lines from line " + std::to_string(first_lost) + " on show zeros."),
              std::string::npos)
        << told;
    // A search over every line, a save and a copy of the lost lines.
    app->search.search_text = app->search.search_key = "absent#";
    send(key_down_event(0x47));  // Home
    send(char_event('D'));
    EXPECT_EQ(platform.boxes.back().caption, "Text Not Found!");
    const std::string saved = temp.path() + "/saved.txt";
    platform.file_answers.push_back(saved);
    choose(Command::save_selected);
    EXPECT_EQ(read_file(saved).find("line"), std::string::npos);
    choose(Command::copy_selected);
    ASSERT_TRUE(platform.clipboard.has_value());
    EXPECT_EQ(platform.clipboard->size(), 10 * (std::string("line 300000").size() + 1));
    // Told once: further looks at lost lines say nothing more.
    int told_cut = 0;
    for (const ShownBox& b : platform.boxes) told_cut += b.caption == "File Cut Short!";
    EXPECT_EQ(told_cut, 1);
    expect_goes_on();
}

// The same under a search of a text long enough for several threads, which
// meet the lost pages at once: the search goes on over zeros, and the box
// after its own names the first line lost, once.
TEST_F(FileFaults, ALongMappedTextCutShortUnderASearchOnThreadsIsToldOnce) {
    set_whole_files(*app, true);
    const std::string text = numbered_lines(1, 4000000);
    ASSERT_GT(text.size(), std::size_t{40} << 20);
    const std::string path = temp.write("long-cut.txt", text);
    app->master.master_path = path;
    load_master_file(*app);
    ASSERT_EQ(app->master.last_line, 3999999);
    const std::size_t kept = text.size() / 8;
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kept)), 0);
    app->search.search_text = app->search.search_key = "absent#";
    send(key_down_event(0x47));  // Home
    send(char_event('D'));
    std::vector<std::string> captions;
    for (const ShownBox& b : platform.boxes) captions.push_back(b.caption);
    ASSERT_EQ(captions, (std::vector<std::string>{"Text Not Found!", "File Cut Short!"}));
    const int first_lost =
        static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(kept), '\n')) + 1;
    EXPECT_NE(
        platform.boxes[1].text.find("its lines from line " + std::to_string(first_lost) + " on show zeros."),
        std::string::npos)
        << platform.boxes[1].text;
    EXPECT_EQ(get_line(app->master, 0), "line 1");
    EXPECT_EQ(get_line(app->master, 3999999), std::string(std::string("line 4000000").size(), '\0'));
    expect_goes_on();
}

TEST_F(FileFaults, SavingWhereTheWriteFailsKeepsTheMarks) {
    load_marked_listing(60);
    const std::string gone = temp.path() + "/gone";
    struct Case {
        const char* what;
        std::string path;
        std::function<void()> after_dialog;
    };
    const std::vector<Case> cases = {
        {"under /proc", "/proc/tarvello-order.txt", nullptr},
        {"folder removed after the dialog", gone + "/order.txt", [&] { fs::remove_all(gone); }},
        {"a folder", temp.path(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directory(gone);
        platform.boxes.clear();
        platform.after_save_dialog = c.after_dialog;
        platform.file_answers = {c.path};
        choose(Command::save_selected);
        platform.after_save_dialog = nullptr;
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].caption, "Whoops! Sorry! Error!");
        EXPECT_TRUE(app->selection.selection_changed);
        EXPECT_TRUE(app->files.last_saved_file.empty());
        EXPECT_EQ(platform.cursors.back(), Cursor::arrow);
        expect_nothing_lost();
        expect_goes_on();
    }
    EXPECT_FALSE(fs::exists(gone + "/order.txt"));
}

TEST_F(FileFaults, SavingToAFullDiskKeepsTheOldFileWhole) {
    SmallDisk disk(temp.path() + "/disk");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.error();
    // Some 100 KB of marked lines for a 64 KB disk.
    load_marked_listing(6000);
    const std::string order = temp.path() + "/disk/order.txt";
    const std::string old_text = "Selections from: OLD.TXT  Date: 1-1-2026\r\n\r\n";
    temp.write("disk/order.txt", old_text);
    platform.file_answers = {order};
    choose(Command::save_selected);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Whoops! Sorry! Error!");
    EXPECT_NE(platform.boxes[0].text.find(std::strerror(ENOSPC)), std::string::npos)
        << platform.boxes[0].text;
    EXPECT_EQ(read_file(order), old_text);
    // The half-written copy does not stay behind to fill the disk.
    EXPECT_EQ(entries_of(temp.path() + "/disk"), std::vector<std::string>{"order.txt"});
    EXPECT_TRUE(app->selection.selection_changed);
    expect_nothing_lost();
    expect_goes_on();
}

TEST_F(FileFaults, PrintingWhenTheCacheFolderCannotBeWrittenPrintsNothing) {
    const std::string plain = temp.write("plain", "not a folder\n");
    for (const std::string& cache : {plain + "/cache", std::string("/proc/tarvello-cache")}) {
        SCOPED_TRACE(cache);
        start(cache);
        load_marked_listing(60);
        print_with_breaks(master_path);
        ASSERT_EQ(platform.boxes.size(), 3u);
        EXPECT_EQ(platform.boxes[2].caption, "Cannot Print File!");
        EXPECT_EQ(platform.boxes[2].text.rfind(cache + "/TARVPRN.TMP\r\n\r\n", 0), 0u)
            << platform.boxes[2].text;
        EXPECT_TRUE(platform.started.empty());
        EXPECT_EQ(read_file(plain), "not a folder\n");
        expect_nothing_lost();
        expect_goes_on();
    }
}

TEST_F(FileFaults, PrintingWhenTheCacheDiskIsFullPrintsNothing) {
    SmallDisk disk(temp.path() + "/disk");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.error();
    start(temp.path() + "/disk/cache");
    load_marked_listing(6000);
    print_with_breaks(master_path);
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_EQ(platform.boxes[2].caption, "Cannot Print File!");
    EXPECT_NE(platform.boxes[2].text.find(std::strerror(ENOSPC)), std::string::npos)
        << platform.boxes[2].text;
    EXPECT_TRUE(platform.started.empty());
    EXPECT_TRUE(entries_of(temp.path() + "/disk/cache").empty());
    expect_nothing_lost();
    expect_goes_on();
}

// --- saving onto pipes, and onto files as an ordinary user

// The text the save writes, and what a file held before.
const std::string OLD_TEXT = "Selections from: OLD.TXT  Date: 1-1-2026\r\n\r\nold line\r\n\r\n";

TEST_F(FileFaults, SavingOntoAPipeWhoseReaderLeavesEarlyKeepsTheMarks) {
    // Some 100 KB of marked lines, more than a pipe holds.
    load_marked_listing(6000);
    const std::string pipe = temp.path() + "/p.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The pipe is full and the program waits: the reader takes 1000 bytes and goes.
    platform.on_pump = [&reader] {
        if (reader < 0) return;
        char head[1000];
        EXPECT_EQ(::read(reader, head, sizeof head), 1000);
        ::close(reader);
        reader = -1;
    };
    platform.file_answers = {pipe};
    choose(Command::save_selected);
    platform.on_pump = nullptr;
    EXPECT_LT(reader, 0) << "the program never waited for the pipe";
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Whoops! Sorry! Error!");
    EXPECT_EQ(platform.boxes[0].text,
              "Please Write Down Error for Programmer!\r\nBroken pipe (error 32) writing " + pipe);
    EXPECT_TRUE(app->selection.selection_changed);
    EXPECT_TRUE(app->files.last_saved_file.empty());
    EXPECT_TRUE(fs::is_fifo(pipe));
    expect_nothing_lost();
    expect_goes_on();
}

TEST_F(FileFaults, SavingOntoAPipeThatIsReadSlowlyWaitsWithTheWindowAlive) {
    load_marked_listing(6000);
    const std::string pipe = temp.path() + "/slow.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string received;
    // A little is read each time the program lets the window have its messages.
    platform.on_pump = [&] {
        char chunk[4096];
        const ssize_t n = ::read(reader, chunk, sizeof chunk);
        if (n > 0) received.append(chunk, static_cast<std::size_t>(n));
    };
    platform.file_answers = {pipe};
    choose(Command::save_selected);
    platform.on_pump = nullptr;
    char chunk[65536];
    for (ssize_t n; (n = ::read(reader, chunk, sizeof chunk)) > 0;)
        received.append(chunk, static_cast<std::size_t>(n));
    ::close(reader);
    EXPECT_TRUE(platform.boxes.empty()) << platform.boxes[0].text;
    EXPECT_GT(platform.pumps, 0);
    EXPECT_GT(received.size(), 65536u);
    EXPECT_FALSE(app->selection.selection_changed);
    EXPECT_EQ(app->files.last_saved_file, pipe);
    // The reader got the whole file, as a regular file would hold it.
    const std::string regular = temp.path() + "/regular.txt";
    platform.file_answers = {regular};
    choose(Command::save_selected);
    EXPECT_EQ(received, read_file(regular));
}

// A reader that takes a page of the pipe now and then, as a slow device would.
class SlowReader {
public:
    explicit SlowReader(const std::string& pipe) : fd_(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK)) {
        thread_ = std::thread([this] {
            while (!done_) {
                char page[4096];
                const ssize_t n = ::read(fd_, page, sizeof page);
                if (n > 0) taken_ += static_cast<std::size_t>(n);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    }
    ~SlowReader() {
        done_ = true;
        thread_.join();
        ::close(fd_);
    }
    SlowReader(const SlowReader&) = delete;
    SlowReader& operator=(const SlowReader&) = delete;
    bool open() const { return fd_ >= 0; }
    std::size_t taken() const { return taken_; }

private:
    int fd_;
    std::atomic<bool> done_{false};
    std::atomic<std::size_t> taken_{0};
    std::thread thread_;
};

// At a page every 200 ms the whole text would take some 40 seconds: Esc
// stops it, and the stop is a failure like the others.
TEST_F(FileFaults, ASaveOntoASlowReaderIsStoppedWithEsc) {
    load_marked_listing(6000);
    const std::string pipe = temp.path() + "/slow.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    SlowReader reader(pipe);
    ASSERT_TRUE(reader.open());
    // Each look at the clock is a tenth of a second later: the box shows
    // after half a second of waiting, and Esc comes three looks after that.
    platform.clock_step_us = 100'000;
    platform.wait_looks_before_esc = 3;
    platform.file_answers = {pipe};
    const auto started = std::chrono::steady_clock::now();
    choose(Command::save_selected);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    ASSERT_EQ(platform.wait_boxes.size(), 1u);
    EXPECT_EQ(platform.wait_boxes[0].caption, "Waiting for the Reader");
    EXPECT_EQ(platform.wait_boxes[0].text, "Saving the selected lines to\r\n" + pipe +
                                               "\r\n\r\nThe reader takes the text slowly.\r\n"
                                               "Press Esc or choose Cancel to stop writing.");
    EXPECT_FALSE(platform.wait_box_open);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Whoops! Sorry! Error!");
    EXPECT_EQ(platform.boxes[0].text,
              "Please Write Down Error for Programmer!\r\n"
              "Stopped before all of it was taken (error 125) writing " +
                  pipe);
    EXPECT_LT(reader.taken(), 100'000u);
    EXPECT_TRUE(app->selection.selection_changed);
    EXPECT_TRUE(app->files.last_saved_file.empty());
    EXPECT_TRUE(fs::is_fifo(pipe));
    expect_nothing_lost();
    expect_goes_on();
}

TEST_F(FileFaults, APrintCopyOntoASlowReaderIsStoppedWithEsc) {
    const std::string text =
        temp.write("print.txt", join_lines(std::vector<std::string>(16000, "a line to print")));
    fs::create_directories(temp.path() + "/cache");
    const std::string pipe = temp.path() + "/cache/TARVPRN.TMP";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    SlowReader reader(pipe);
    ASSERT_TRUE(reader.open());
    platform.clock_step_us = 100'000;
    platform.wait_looks_before_esc = 3;
    print_with_breaks(text);
    ASSERT_EQ(platform.wait_boxes.size(), 1u);
    EXPECT_EQ(platform.wait_boxes[0].text.rfind("Writing the copy to print to\r\n" + pipe + "\r\n", 0), 0u);
    EXPECT_FALSE(platform.wait_box_open);
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_EQ(platform.boxes[2].caption, "Cannot Print File!");
    EXPECT_EQ(platform.boxes[2].text,
              pipe + "\r\n\r\nStopped before all of it was taken\r\n\r\nNothing was printed.");
    EXPECT_TRUE(platform.started.empty());
    expect_goes_on();
}

TEST_F(FileFaults, SavingOntoAPipeThatTakesNothingStopsAfterTenSeconds) {
    load_marked_listing(6000);
    const std::string pipe = temp.path() + "/stuck.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A reader that holds the pipe open and never reads.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    platform.file_answers = {pipe};
    choose(Command::save_selected);
    ::close(reader);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text,
              "Please Write Down Error for Programmer!\r\n"
              "Nothing was taken for 10 seconds (error 110) writing " +
                  pipe);
    // The window had its messages all the while: some twenty a second.
    EXPECT_GT(platform.pumps, 100);
    EXPECT_TRUE(app->selection.selection_changed);
    expect_nothing_lost();
    expect_goes_on();
}

TEST_F(FileFaults, NamesUpToTheLongestAllowedAreSaved) {
    load_marked_listing(60);
    for (std::size_t length : {244u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".txt";
        const std::string path = temp.path() + "/" + name;
        for (const bool existing : {false, true}) {
            if (existing) temp.write(name, OLD_TEXT);
            platform.boxes.clear();
            app->selection.selection_changed = true;
            platform.file_answers = {path};
            choose(Command::save_selected);
            EXPECT_TRUE(platform.boxes.empty()) << platform.boxes[0].text;
            EXPECT_EQ(read_file(path).rfind("Selections from: LIST.TXT", 0), 0u);
            EXPECT_FALSE(app->selection.selection_changed);
        }
        fs::remove(path);
    }
    EXPECT_EQ(entries_of(temp.path()), std::vector<std::string>{"list.txt"});
}

TEST_F(FileFaults, OneOfTwoHardLinksOnAFullDiskIsSavedInItsOwnRoom) {
    // A 64 KB disk: a copy beside the file would not fit, the file's own blocks do.
    SmallDisk disk(temp.path() + "/disk");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.error();
    load_marked_listing(1800);  // some 29 KB of marked lines
    const std::string old_big(40UL * 1024, 'o');
    const std::string order = temp.write("disk/order.txt", old_big);
    const std::string other = temp.path() + "/disk/copy.txt";
    fs::create_hard_link(order, other);
    platform.file_answers = {order};
    choose(Command::save_selected);
    EXPECT_TRUE(platform.boxes.empty()) << platform.boxes[0].text;
    const std::string text = read_file(order);
    EXPECT_EQ(text.rfind("Selections from: LIST.TXT", 0), 0u);
    EXPECT_EQ(read_file(other), text);
    EXPECT_EQ(fs::hard_link_count(order), 2u);
    EXPECT_FALSE(app->selection.selection_changed);
}

TEST_F(FileFaults, OneOfTwoHardLinksOnAFullDiskIsLeftWholeWhenTheTextCannotFit) {
    SmallDisk disk(temp.path() + "/disk");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.error();
    load_marked_listing(6000);  // some 100 KB
    const std::string order = temp.write("disk/order.txt", OLD_TEXT);
    const std::string other = temp.path() + "/disk/copy.txt";
    fs::create_hard_link(order, other);
    platform.file_answers = {order};
    choose(Command::save_selected);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_NE(platform.boxes[0].text.find(std::strerror(ENOSPC)), std::string::npos)
        << platform.boxes[0].text;
    // Nothing was written before the room was known: both links hold the old text.
    EXPECT_EQ(read_file(order), OLD_TEXT);
    EXPECT_EQ(read_file(other), OLD_TEXT);
    EXPECT_EQ(fs::hard_link_count(order), 2u);
    EXPECT_TRUE(app->selection.selection_changed);
    expect_nothing_lost();
    expect_goes_on();
}

struct UserIds {
    uid_t uid = 0;
    gid_t gid = 0;
};

// The user the permission tests save as: "nobody" when run as root, where
// root would write anything; otherwise the user running them.
UserIds ordinary_user() {
    if (::geteuid() != 0) return {::geteuid(), ::getegid()};
    const passwd* pw = ::getpwnam("nobody");
    return pw != nullptr ? UserIds{pw->pw_uid, pw->pw_gid} : UserIds{65534, 65534};
}

bool running_as_root() { return ::geteuid() == 0; }

// For the rest of a scope the effective ids are the ordinary user's, without
// any of root's groups or rights; root comes back at the end.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() {
        if (!running_as_root()) return;
        const UserIds user = ordinary_user();
        groups_.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        if (!groups_.empty())
            groups_.resize(
                static_cast<std::size_t>(::getgroups(static_cast<int>(groups_.size()), groups_.data())));
        gid_ = ::getegid();
        if (::setgroups(0, nullptr) != 0 || ::setegid(user.gid) != 0 || ::seteuid(user.uid) != 0) {
            problem_ = std::string("cannot take the ids of uid ") + std::to_string(user.uid) + ": " +
                       std::strerror(errno);
            restore();
            return;
        }
        changed_ = true;
        if (!no_rights_left()) {
            problem_ = "uid " + std::to_string(user.uid) + " keeps rights of root here";
            restore();
        }
    }
    ~AsOrdinaryUser() { restore(); }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
    // Empty when the scope runs as the ordinary user.
    const std::string& problem() const { return problem_; }

private:
    static bool no_rights_left() {
        const std::string status = read_file("/proc/self/status");
        const auto at = status.find("CapEff:");
        return at != std::string::npos &&
               status.compare(status.find_first_not_of(" \t", at + 7), 16, "0000000000000000") == 0;
    }
    void restore() {
        if (!running_as_root() && !changed_) return;
        changed_ = false;
        if (::seteuid(0) == 0) {
            [[maybe_unused]] const int g = ::setegid(gid_);
            [[maybe_unused]] const int s = ::setgroups(groups_.size(), groups_.data());
        }
    }
    std::vector<gid_t> groups_;
    gid_t gid_ = 0;
    bool changed_ = false;
    std::string problem_;
};

// Saving onto files through the real file system as an ordinary user.
class SaveAsUser : public FileFaults {
protected:
    void SetUp() override {
        FileFaults::SetUp();
        {
            AsOrdinaryUser trial;
            if (!trial.problem().empty()) GTEST_SKIP() << "no ordinary user to save as: " << trial.problem();
        }
        user = ordinary_user();
        // Others may pass through the test's folder to their own.
        ::chmod(temp.path().c_str(), 0755);
        load_marked_listing(60);
        // What every save below writes.
        const std::string reference = temp.path() + "/reference.txt";
        platform.file_answers = {reference};
        choose(Command::save_selected);
        expected = read_file(reference);
        fs::remove(reference);
        ASSERT_EQ(expected.rfind("Selections from: LIST.TXT", 0), 0u);
        saved_before = app->files.last_saved_file;
    }
    void TearDown() override {
        // The folders made read-only are opened again, so they can be removed.
        for (const std::string& f : folders) ::chmod(f.c_str(), 0755);
    }

    // A folder of the test with its owner and mode.
    std::string folder(const std::string& name, uid_t owner, mode_t mode) {
        const std::string path = temp.path() + "/" + name;
        fs::create_directory(path);
        EXPECT_EQ(::chown(path.c_str(), owner, owner == 0 ? 0 : user.gid), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        folders.push_back(path);
        return path;
    }
    // A file of the old text with its owner and mode.
    std::string old_file(const std::string& path, uid_t owner, mode_t mode) {
        temp.write(path.substr(temp.path().size() + 1), OLD_TEXT);
        EXPECT_EQ(::chown(path.c_str(), owner, owner == 0 ? 0 : user.gid), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }
    // File > Save Selected... onto `path` as the ordinary user.
    void save_as_user(const std::string& path) {
        platform.boxes.clear();
        app->selection.selection_changed = true;
        platform.file_answers = {path};
        AsOrdinaryUser as_user;
        ASSERT_TRUE(as_user.problem().empty()) << as_user.problem();
        choose(Command::save_selected);
    }

    UserIds user;
    std::string expected;
    std::string saved_before;
    std::vector<std::string> folders;
};

struct FileState {
    uid_t uid = 0;
    mode_t mode = 0;
    ino_t inode = 0;
    nlink_t links = 0;
};

FileState state_of(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return {st.st_uid, st.st_mode & 07777, st.st_ino, st.st_nlink};
}

TEST_F(SaveAsUser, AFileThatCouldNotBeWrittenDirectlyIsNeverReplaced) {
    struct Case {
        const char* what;
        uid_t owner;
        mode_t mode;
    };
    const Case cases[] = {
        {"a read-only file in your own folder", user.uid, 0444},
        {"another's file in your own folder", 0, 0644},
    };
    const std::string own = folder("own", user.uid, 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owner != user.uid && !running_as_root()) {
            std::cout << "skipped (needs root to give a file away): " << c.what << "\n";
            continue;
        }
        const std::string path = old_file(own + "/order.txt", c.owner, c.mode);
        const FileState before = state_of(path);
        save_as_user(path);
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].caption, "Whoops! Sorry! Error!");
        EXPECT_EQ(platform.boxes[0].text,
                  "Please Write Down Error for Programmer!\r\nPermission denied (error 13) opening " + path);
        EXPECT_EQ(read_file(path), OLD_TEXT);
        const FileState after = state_of(path);
        EXPECT_EQ(after.uid, before.uid);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.inode, before.inode);
        EXPECT_EQ(entries_of(own), std::vector<std::string>{"order.txt"});
        EXPECT_TRUE(app->selection.selection_changed);
        EXPECT_EQ(app->files.last_saved_file, saved_before);
        expect_nothing_lost();
        fs::remove(path);
    }
}

TEST_F(SaveAsUser, AWritableFileIsSavedWhereverItLiesAndKeepsWhatItIs) {
    struct Case {
        const char* what;
        uid_t folder_owner;
        mode_t folder_mode;
        uid_t file_owner;
        mode_t file_mode;
        bool linked;    // a second hard link to the file
        bool in_place;  // the file itself is written (else a copy is renamed over it)
    };
    const Case cases[] = {
        {"your file in your folder", user.uid, 0755, user.uid, 0640, false, false},
        {"one of two hard links", user.uid, 0755, user.uid, 0644, true, true},
        {"your file in a read-only folder", user.uid, 0555, user.uid, 0644, false, true},
        {"another's writable file in a sticky folder", 0, 01777, 0, 0666, false, true},
        {"your file in another's sticky folder", 0, 01777, user.uid, 0644, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.folder_owner != user.uid || c.file_owner != user.uid) && !running_as_root()) {
            std::cout << "skipped (needs root to give a file away): " << c.what << "\n";
            continue;
        }
        const std::string dir = folder("case" + std::to_string(++n), c.folder_owner, 0755);
        const std::string path = old_file(dir + "/order.txt", c.file_owner, c.file_mode);
        if (c.linked) fs::create_hard_link(path, dir + "/other.txt");
        ::chmod(dir.c_str(), c.folder_mode);
        const FileState before = state_of(path);
        save_as_user(path);
        EXPECT_TRUE(platform.boxes.empty()) << platform.boxes[0].text;
        EXPECT_EQ(read_file(path), expected);
        if (c.linked) {
            EXPECT_EQ(read_file(dir + "/other.txt"), expected);
        }
        const FileState after = state_of(path);
        EXPECT_EQ(after.uid, before.uid);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.links, before.links);
        EXPECT_EQ(after.inode == before.inode, c.in_place);
        // Nothing of the copy is left behind.
        EXPECT_EQ(entries_of(dir).size(), c.linked ? 2u : 1u);
        EXPECT_FALSE(app->selection.selection_changed);
        EXPECT_EQ(app->files.last_saved_file, path);
    }
}

}  // namespace
}  // namespace tarvello::testing
