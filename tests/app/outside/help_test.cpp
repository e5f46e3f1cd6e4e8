/*
 * Opens the help and the information boxes through F1 and the menu, and checks which program was
 * started or which box was shown. The help page is preferred to the text help, and a box appears
 * when neither exists or the opener fails. Failure comes in two ways: at once, when the program
 * cannot be started, or later as an event, when a watched opener ends with an error status. The
 * last tests read the help files in the source tree and hold them against the menus the
 * application built.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using Started = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Reduces the record to program and argument, so that a whole list can be compared at once.
// Whether a program is watched is left out and has to be checked separately.
Started started_of(const ScriptedPlatform& p) {
    Started out;
    for (const StartedProgram& s : p.started) out.emplace_back(s.program, s.argument);
    return out;
}

class Help : public AppTest {};

TEST_F(Help, OpensTheHelpPageElseTheTextHelpElseSaysWhatIsMissing) {
    const std::string page = temp.path() + "/TARVELLO.HTML";
    const std::string text = temp.path() + "/TARVELLO.TXT";
    // The paths are set once, while the files come and go between cases: which of them exists is
    // found out when help is asked for, not at start-up.
    app->program_files.help_path = page;
    app->program_files.text_help_path = text;
    struct Case {
        const char* what;
        bool page, text;
        std::optional<std::string> editor;
        Started expected;
    };
    // The editor setting matters for the text help only. With both files present the page goes to
    // xdg-open although an editor is set.
    const std::vector<Case> cases = {
        {"both", true, true, "kate", {{"xdg-open", page}}},
        {"the page only", true, false, std::nullopt, {{"xdg-open", page}}},
        {"the text only, an editor set", false, true, "kate", {{"kate", text}}},
        {"the text only", false, true, std::nullopt, {{"xdg-open", text}}},
        {"neither", false, false, "kate", {}},
    };
    for (const Case& c : cases) {
        // Files left by the case before would change which help is chosen. Removing one that does
        // not exist is no error.
        std::filesystem::remove(page);
        std::filesystem::remove(text);
        if (c.page) temp.write("TARVELLO.HTML", "<html></html>");
        if (c.text) temp.write("TARVELLO.TXT", "help");
        platform.env.clear();
        if (c.editor) platform.env["TARVELLO_EDITOR"] = *c.editor;
        // F1 and Help > Contents... do the same.
        for (const Event& e : {key_down_event(0x3B), menu_event(Command::contents)}) {
            platform.started.clear();
            platform.boxes.clear();
            send(e);
            EXPECT_EQ(started_of(platform), c.expected) << c.what;
            // Exactly one of the two happens: a program is started, or a single box tells that
            // nothing was found.
            EXPECT_EQ(platform.boxes.size(), c.expected.empty() ? 1u : 0u) << c.what;
        }
    }
}

// xdg-open ends at once, with a status that says whether it found a
// program for the file: it is watched, and a failure told with what to install.
TEST_F(Help, WhenTheOpenerFindsNoProgramTheBoxSaysWhatToInstall) {
    app->program_files.help_path = temp.write("TARVELLO.HTML", "<html></html>");
    send(key_down_event(0x3B));
    ASSERT_EQ(platform.started.size(), 1u);
    EXPECT_TRUE(platform.started[0].watched);
    // At this point the opener has merely been started; no box may appear until its failure is
    // reported by the event sent below.
    EXPECT_TRUE(platform.boxes.empty());
    struct Case {
        std::string file;
        std::string advice;
    };
    // The advice follows the file that could not be opened, a web browser for the page and a text
    // editor for the text file. The setting is offered for the text file alone, as it has no
    // effect on the page.
    const std::vector<Case> cases = {
        {app->program_files.help_path,
         "Your desktop has no program for HTML pages. Install a web browser\r\n"
         "(for example the firefox-esr package), or make one the default for them."},
        {"/home/u/saved.TXT",
         "Your desktop has no program for text files. Install a text editor\r\n"
         "(for example the mousepad or gedit package), or set TARVELLO_EDITOR to one."},
    };
    for (const Case& c : cases) {
        platform.boxes.clear();
        send(ProgramFailed{"xdg-open", c.file, 3});
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].caption, "Cannot Start Program!");
        EXPECT_EQ(platform.boxes[0].text, "\"xdg-open\" could not open\r\n" + c.file + "\r\n\r\n" + c.advice +
                                              "\r\n\r\n(xdg-open ended with status 3.)");
        EXPECT_EQ(platform.boxes[0].icon, Icon::exclamation);
    }
    // The editor named by TARVELLO_EDITOR is the program itself: not watched.
    platform.started.clear();
    platform.env["TARVELLO_EDITOR"] = "kate";
    app->files.last_saved_file = temp.write("saved.txt", "x\n");
    // Answers the question whether to open the last saved file, so the editor gets that file
    // without a save dialog.
    platform.box_answers = {Answer::yes};
    choose(Command::run_notepad);
    ASSERT_EQ(platform.started.size(), 1u);
    EXPECT_FALSE(platform.started[0].watched);
}

TEST_F(Help, WithoutTheDesktopsOpenerTheBoxSaysWhatToInstall) {
    app->program_files.help_path = temp.write("TARVELLO.HTML", "<html></html>");
    // Here the start itself fails, so the box comes straight from the key press and no event is
    // needed.
    platform.unstartable = {"xdg-open"};
    send(key_down_event(0x3B));
    EXPECT_TRUE(platform.started.empty());
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Cannot Start Program!");
    EXPECT_EQ(platform.boxes[0].text,
              "\"xdg-open\" could not be found or started.\r\n\r\n"
              "Install xdg-utils to open the help in your desktop's viewer.");
}

TEST_F(Help, MissingHelpShowsThePathOfTheTextHelp) {
    // The program stands in /opt/tarvello/bin without an installed data folder.
    EXPECT_EQ(app->program_files.text_help_path, "/opt/tarvello/bin/TARVELLO.TXT");
    choose(Command::contents);
    ASSERT_EQ(platform.boxes.size(), 1u);
    // When both files are missing the box names the text help, not the page.
    EXPECT_EQ(platform.boxes[0].text, "/opt/tarvello/bin/TARVELLO.TXT");
    EXPECT_EQ(platform.boxes[0].caption, "Cannot Find Help File!");
    EXPECT_EQ(platform.boxes[0].buttons, Buttons::ok);
    EXPECT_EQ(platform.boxes[0].icon, Icon::exclamation);
    EXPECT_TRUE(platform.started.empty());
}

TEST_F(Help, IsFoundUnderAnInstallFolderOfAnyLength) {
    // Installed as prefix/bin/tarvello with the help in prefix/share/tarvello.
    const std::string prefix = temp.path() + "/" + std::string(200, 'p') + "/" + std::string(100, 'q');
    std::filesystem::create_directories(prefix + "/bin");
    std::filesystem::create_directories(prefix + "/share/tarvello");
    const std::string page = prefix + "/share/tarvello/TARVELLO.HTML";
    // The write takes a path relative to the temporary folder, so that folder and the slash after
    // it are cut off.
    temp.write(page.substr(temp.path().size() + 1), "<html></html>");
    platform.program_path = prefix + "/bin/tarvello";
    // Guards the purpose of the test: with a shorter path it would pass without trying the length.
    ASSERT_GT(platform.program_path.size(), 255u);
    // The help paths are worked out from the program's path at start-up, so the fixture is started
    // again after the path was changed.
    SetUp();
    EXPECT_EQ(app->program_files.help_path, page);
    send(key_down_event(0x3B));
    EXPECT_EQ(started_of(platform), (Started{{"xdg-open", page}}));
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(Help, HotKeysListTheFourLines) {
    choose(Command::hot_keys);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Hot Keys - Tarvello");
    EXPECT_EQ(platform.boxes[0].text,
              "F: Find Text    D: Search Down   U: Search Up\r\n"
              "G: Goto Line   S: Jump to Next Selected Lines\r\n"
              "Space or Enter:  Continue Search Up or Down\r\n"
              "Home: PageOne    End: LastPage    Esc: Quit");
    EXPECT_EQ(platform.boxes[0].buttons, Buttons::ok);
    EXPECT_EQ(platform.boxes[0].icon, Icon::none);
    // Its blanks line up columns, so the box lays them out as such.
    EXPECT_TRUE(platform.boxes[0].columns);
}

TEST_F(Help, AboutNamesTheProgramItsVersionAndItsRights) {
    choose(Command::about);
    ASSERT_EQ(platform.boxes.size(), 1u);
    const ShownBox& box = platform.boxes[0];
    EXPECT_EQ(box.caption, "About Tarvello");
    // A search backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with these words.
    EXPECT_EQ(box.text.rfind("Tarvello  Version 3.0\r\n", 0), 0u);
    EXPECT_NE(box.text.find("Copyright (C) 2026 The Tarvello developers."), std::string::npos);
    EXPECT_EQ(box.buttons, Buttons::ok);
    EXPECT_TRUE(platform.started.empty());
}

// The help files shipped with the program, beside this source tree's data.
std::string shipped(const std::string& name) {
    return read_file((std::filesystem::path(TARVELLO_SOURCE_DIR) / "data" / name).string());
}

// A menu text as the user reads it: no mnemonic marker, no key label.
std::string shown_text(std::string text) {
    // Without a tab the search gives npos and the whole text is kept. The cut comes before the
    // trimming, so blanks that stood in front of the tab go too: "&Find  \tF" becomes "Find".
    text = text.substr(0, text.find('\t'));
    std::erase(text, '&');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The names come from the menus built at start-up, so a new menu item fails here until both help
// files mention it. The keys are not taken from the program and must be added to the list by hand.
TEST_F(Help, HelpFilesDescribeEveryMenuCommandAndKey) {
    const std::string text = shipped("TARVELLO.TXT");
    const std::string page = shipped("TARVELLO.HTML");
    // Stops early, since with an empty file the loop below would report nearly the same failure
    // for every name.
    ASSERT_FALSE(text.empty());
    ASSERT_FALSE(page.empty());
    std::vector<std::string> names;
    for (const Menu& menu : platform.menu_bar) names.push_back(shown_text(menu.title));
    for (const auto& [id, item] : platform.menu_items)
        if (item.first != MenuItemState::separator) names.push_back(shown_text(item.second));
    for (const char* key : {"Page Down", "Page Up", "Home", "End", "Esc", "Space", "Enter", "F1", "F2", "F3",
                            "F4", "F5", "F6", "F7", "TARVELLO_EDITOR", "lp"})
        names.push_back(key);
    for (const std::string& name : names) {
        // The search is exact and runs over the raw file: a name broken by a line end, or by a tag
        // in the page, is not found.
        EXPECT_NE(text.find(name), std::string::npos) << "TARVELLO.TXT lacks " << name;
        EXPECT_NE(page.find(name), std::string::npos) << "TARVELLO.HTML lacks " << name;
    }
}

TEST_F(Help, TextHelpIsPlainAsciiInLinesThatFitTheWindow) {
    const std::string text = shipped("TARVELLO.TXT");
    std::size_t line = 1, column = 0;
    for (const char c : text) {
        if (c == '\n') {
            ++line;
            column = 0;
            continue;
        }
        ++column;
        // Tabs and carriage returns fall outside this range, so the file must have plain newlines.
        // Bytes above 127 fail whether char is signed or not.
        EXPECT_TRUE(c >= ' ' && c <= '~') << "line " << line;
        // The column was already counted up, so the 78th character passes and the 79th fails.
        EXPECT_LE(column, 78u) << "line " << line;
    }
    EXPECT_EQ(text.back(), '\n');
}

}  // namespace
}  // namespace tarvello::testing
