// Faults that come from the file system itself: files that cannot be read,
// special files chosen by mistake, files that change under the loader, and
// writes that fail part way. Each is told about, loses nothing that was there,
// and the program goes on.

#include <dirent.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "frame/app.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

namespace fs = std::filesystem;

// The scripted platform with hooks into the moments a fault can strike.
class FaultPlatform : public ScriptedPlatform {
public:
    std::function<void()> on_present;      // runs at every present(), e.g. during a load
    std::function<void()> after_save_dialog;  // runs after the Save dialog was answered

    void present() override {
        ScriptedPlatform::present();
        if (on_present) on_present();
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

    // Loads a listing of `count` lines and marks every third one.
    void load_marked_listing(int count) {
        master.clear();
        for (int i = 0; i < count; ++i) master.push_back(listing(i, 1000 + i));
        master_path = temp.write("list.txt", join_lines(master));
        platform.file_answers.push_back(master_path);
        send(menu_event(1));
        ASSERT_EQ(app->master.last_line, count - 1);
        for (int i = 0; i < count; i += 3) {
            set_mark(*app, i, true);
            update_totals_for_line(*app, i);
        }
        app->selection.selection_changed = true;
        marked = selected_count(*app);
        bytes = app->totals.selected_bytes;
        platform.boxes.clear();
    }

    // The master text, its marks and totals are as they were loaded.
    void expect_nothing_lost() {
        ASSERT_TRUE(app->master.file_loaded);
        ASSERT_EQ(app->master.last_line, static_cast<int>(master.size()) - 1);
        for (int i = 0; i <= app->master.last_line; ++i) ASSERT_EQ(get_line(*app, i), master[i]) << i;
        EXPECT_EQ(selected_count(*app), marked);
        EXPECT_EQ(app->totals.selected_bytes, bytes);
        for (int i = 0; i < static_cast<int>(master.size()); ++i) EXPECT_EQ(is_marked(*app, i), i % 3 == 0);
    }

    // The program still answers: no dialog is left open and paging works.
    void expect_goes_on() {
        EXPECT_FALSE(app->ended);
        EXPECT_FALSE(app->in_handler);
        EXPECT_FALSE(app->search.dialog_open);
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
        send(menu_event(1, dialog_window(NUMBER_DIALOG)));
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
        send(menu_event(1));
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
        send(menu_event(3));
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
        for (int i = 0; i < m.last_line; ++i) ASSERT_EQ(get_line(*app, i), "line " + std::to_string(i + 1));
        const std::string last = get_line(*app, m.last_line);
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
    for (int i = 0; i <= m.last_line; ++i) ASSERT_EQ(get_line(*app, i), "line " + std::to_string(i + 1));
    // The bar never runs past the strip, however far the file grew.
    EXPECT_LE(m.progress_x, PROGRESS_LEFT + 511);
    send(key_down_event(0x4F));  // End
    EXPECT_EQ(app->page.bottom_line, m.last_line);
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
        send(menu_event(2));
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
    send(menu_event(2));
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Whoops! Sorry! Error!");
    EXPECT_NE(platform.boxes[0].text.find(std::strerror(ENOSPC)), std::string::npos) << platform.boxes[0].text;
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
        EXPECT_EQ(platform.boxes[2].text.rfind(cache + "/TARVPRN.TMP\r\n\r\n", 0), 0u) << platform.boxes[2].text;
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
    EXPECT_NE(platform.boxes[2].text.find(std::strerror(ENOSPC)), std::string::npos) << platform.boxes[2].text;
    EXPECT_TRUE(platform.started.empty());
    EXPECT_TRUE(entries_of(temp.path() + "/disk/cache").empty());
    expect_nothing_lost();
    expect_goes_on();
}

}  // namespace
}  // namespace tarvello::testing
