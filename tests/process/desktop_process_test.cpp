// The program on a private X server without a window manager, driven by
// real key presses as a person would: what it says when started on a name
// that names nothing, the programs it hands work to, and the settings it
// leaves alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "process/process_support.h"
#include "support/test_files.h"

namespace {

using namespace tarvello::process;
using tarvello::testing::TempDir;

const std::string PROGRAM = TARVELLO_PROGRAM;
constexpr double LONG_WAIT = 15;

std::string listing(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += tarvello::testing::directory_line("FILE" + std::to_string(i), "TXT", 100 + i) + "\r\n";
    return text;
}

std::string script(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.write(name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
}

// Every file under `folder`, by its path below it.
std::vector<std::string> files_under(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        found.push_back(std::filesystem::relative(entry.path(), folder).string());
    return found;
}

class OnTheDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x.ready()) GTEST_SKIP() << "no Xvfb or xdotool here (scripts/install-deps installs them)";
        std::filesystem::create_directories(temp.path() + "/home");
        std::filesystem::create_directories(temp.path() + "/bin");
        std::filesystem::create_directories(temp.path() + "/tmp");
        std::filesystem::create_directories(temp.path() + "/runtime");
        std::filesystem::permissions(temp.path() + "/runtime", std::filesystem::perms::owner_all);
    }

    // The program on this desktop, in the test's folder, with a home and a
    // temporary folder of its own and only the test's programs on its PATH.
    std::unique_ptr<Started> start(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto env = x.env({"HOME", "PATH", "TMPDIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                "XDG_RUNTIME_DIR", "TARVELLO_EDITOR"},
                               {"HOME=" + temp.path() + "/home", "PATH=" + temp.path() + "/bin",
                                "TMPDIR=" + temp.path() + "/tmp",
                                "XDG_RUNTIME_DIR=" + temp.path() + "/runtime", "LC_ALL=C.UTF-8"});
        return std::make_unique<Started>(argv, env, temp.path() + "/program", temp.path());
    }

    TempDir temp;
    XServer x{temp.path() + "/xvfb"};
};

// A typo on the command line is told over the empty window, and in one line
// to the shell; after "--" a name that looks like an option is a file's.
TEST_F(OnTheDesktop, ANameThatNamesNoFileIsToldInTheWindowAndOnStandardError) {
    auto program = start({"usrbn.txt"});
    const std::string window = x.window("^Tarvello$", LONG_WAIT);
    EXPECT_FALSE(window.empty());
    EXPECT_FALSE(x.window("^File Not Found!$").empty());
    EXPECT_EQ(program->err(), "tarvello: usrbn.txt: No such file or directory\n");
    program->stop();

    temp.write("-name.txt", listing(5));
    auto dashed = start({"--", "-name.txt"});
    EXPECT_FALSE(x.window("^-name\\.txt$", LONG_WAIT).empty());
    EXPECT_TRUE(x.window("^File Not Found!$", 1).empty());
    EXPECT_EQ(dashed->err(), "");
}

// xdg-open hands the file on and ends at once; when it finds no program its
// status says so, and so does the program.
TEST_F(OnTheDesktop, HelpThatTheDesktopCannotOpenIsToldWithWhatToInstall) {
    const std::string asked = temp.path() + "/asked";
    script(temp, "bin/xdg-open", "echo \"$1\" >>'" + asked + "'\nexit 3\n");
    const std::string list = temp.write("list.txt", listing(40));
    auto program = start({list});
    const std::string window = x.window("^list\\.txt$", LONG_WAIT);
    ASSERT_FALSE(window.empty());
    x.keys(window, {"F1"});
    const std::string box = x.window("^Cannot Start Program!$", LONG_WAIT);
    EXPECT_FALSE(box.empty());
    EXPECT_NE(read_text(asked).find("/TARVELLO.HTML\n"), std::string::npos) << read_text(asked);
    if (!box.empty()) x.keys(box, {"Return"});
    EXPECT_TRUE(program->running());

    // One that finds its program: no box.
    script(temp, "bin/xdg-open", "exit 0\n");
    x.keys(window, {"F1"});
    EXPECT_TRUE(x.window("^Cannot Start Program!$", 2).empty());
    EXPECT_TRUE(program->running());
}

// Printing needs lp: without it, said before any question, from the P key
// and from File > Print... alike.
TEST_F(OnTheDesktop, WithoutLpPrintingSaysSoBeforeAnyQuestion) {
    const std::string list = temp.write("list.txt", listing(40));
    auto program = start({list});
    const std::string window = x.window("^list\\.txt$", LONG_WAIT);
    ASSERT_FALSE(window.empty());
    for (const char* key : {"p", "ctrl+p"}) {
        SCOPED_TRACE(key);
        x.keys(window, {key});
        const std::string box = x.window("^Cannot Start Program!$", LONG_WAIT);
        EXPECT_FALSE(box.empty());
        EXPECT_TRUE(x.window("^Temporary DOS Printing Routine$", 0.5).empty());
        if (!box.empty()) x.keys(box, {"Return"});
        EXPECT_TRUE(x.gone("^Cannot Start Program!$"));
    }
    // With lp there, File > Print... asks the routine's first question.
    script(temp, "bin/lp", "exit 0\n");
    x.keys(window, {"ctrl+p"});
    const std::string question = x.window("^Temporary DOS Printing Routine$", LONG_WAIT);
    EXPECT_FALSE(question.empty());
    if (!question.empty()) x.keys(question, {"alt+n"});
    EXPECT_TRUE(program->running());
}

// Qt's file dialog would keep its history, folder and view in
// ~/.config/QtProject.conf; the program writes no settings, and the private
// folder the dialog's state went to is gone when it ends.
TEST_F(OnTheDesktop, OpenSaveAndReselectDialogsLeaveTheConfigurationUntouched) {
    const std::string list = temp.write("list.txt", listing(40));
    auto program = start({list});
    const std::string window = x.window("^list\\.txt$", LONG_WAIT);
    ASSERT_FALSE(window.empty());
    // The private folder is in the session's runtime folder, emptied at logout.
    const std::vector<std::string> running = files_under(temp.path() + "/runtime");
    EXPECT_TRUE(std::any_of(running.begin(), running.end(),
                            [](const std::string& f) { return f.rfind("tarvello-", 0) == 0; }));
    struct Step {
        std::vector<std::string> keys;
        std::string question;  // a box answered Yes first, if any
        std::string dialog;
    };
    // Open while nothing is marked (else it offers to save first), then
    // a line marked, to have something to save.
    const std::vector<Step> steps = {
        {{"ctrl+o"}, "", "^Open Text File$"},
        {{"Insert", "ctrl+s"}, "", "^Save Text File$"},
        {{"alt+f", "r"}, "^Re-Select Lines$", "^Open Text File to Re-Select From!$"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dialog);
        x.keys(window, {s.keys[0]});
        // A menu's item by its letter once the menu is down, or the key after Insert.
        if (s.keys.size() > 1) {
            sleep_ms(500);
            x.keys("", {s.keys[1]});
        }
        if (!s.question.empty()) {
            const std::string box = x.window(s.question, LONG_WAIT);
            ASSERT_FALSE(box.empty());
            x.keys(box, {"alt+y"});
        }
        const std::string dialog = x.window(s.dialog, LONG_WAIT);
        ASSERT_FALSE(dialog.empty());
        x.keys(dialog, {"Escape"});
        EXPECT_TRUE(x.gone(s.dialog));
    }
    // Esc, then No to saving the mark: the program ends.
    x.keys(window, {"Escape"});
    const std::string exit_box = x.window("^Exit Tarvello!$", LONG_WAIT);
    ASSERT_FALSE(exit_box.empty());
    x.keys(exit_box, {"alt+n"});
    EXPECT_EQ(program->wait(LONG_WAIT), std::optional<int>(0));
    EXPECT_EQ(files_under(temp.path() + "/home/.config"), std::vector<std::string>{});
    // The private folder was in the runtime folder, and is gone.
    for (const char* folder : {"/tmp", "/runtime"})
        for (const std::string& left : files_under(temp.path() + folder))
            EXPECT_NE(left.rfind("tarvello-", 0), 0u) << folder << "/" << left;
}

}  // namespace
