/*
 * Checks which outside programs get started, with which argument, and what the user is asked
 * first. Most tests queue answers for message boxes and file dialogs in the scripted platform,
 * choose a menu entry, and then compare the programs it recorded. The last saved file links the
 * tests' steps: it is the argument handed to the editor or the chosen program, and its being empty
 * decides which question is shown. The chosen program and its folder are likewise carried from one
 * dialog to the next.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using Started = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Reduces the records to pairs that can be compared as a whole, so the number and order of starts
// are checked too. A nullopt argument means none was passed, which differs from an empty one.
Started started_of(const ScriptedPlatform& p) {
    Started out;
    for (const StartedProgram& s : p.started) out.emplace_back(s.program, s.argument);
    return out;
}

TEST(StartProgram, PassesTheProgramAndItsParameterAsSeparateArguments) {
    struct Case {
        std::string name, parameters;
        std::string program;
        std::optional<std::string> argument;
    };
    // 300 characters, to show that program and parameter are each cut to 240.
    const std::string long_text(300, 'p');
    // The parameter with blanks and a semicolon must arrive as one argument, neither split nor
    // read as shell text. An empty parameter becomes no argument.
    const std::vector<Case> cases = {
        {"/usr/bin/view", "", "/usr/bin/view", std::nullopt},
        {"/usr/bin/view", "/home/u/my list; x.txt", "/usr/bin/view", "/home/u/my list; x.txt"},
        {long_text, long_text, long_text.substr(0, 240), long_text.substr(0, 240)},
    };
    for (const Case& c : cases) {
        ScriptedPlatform platform;
        App app(platform);
        start_program(app, c.name, c.parameters);
        EXPECT_EQ(started_of(platform), (Started{{c.program, c.argument}})) << c.parameters;
    }
}

class TextEditor : public AppTest {};

TEST_F(TextEditor, IsTheNamedEditorElseTheDesktopsOpener) {
    struct Case {
        std::optional<std::string> setting;
        std::string file;
        Started expected;
    };
    // An empty or blank setting counts as no setting, so the desktop's opener takes over.
    const std::vector<Case> cases = {
        {"kate", "/home/u/sel.txt", {{"kate", "/home/u/sel.txt"}}},
        {"kate", "", {{"kate", std::nullopt}}},
        {std::nullopt, "/home/u/sel.txt", {{"xdg-open", "/home/u/sel.txt"}}},
        // The desktop's opener needs a file.
        {std::nullopt, "", {}},
        {"", "/home/u/sel.txt", {{"xdg-open", "/home/u/sel.txt"}}},
        {"  ", "", {}},
    };
    for (const Case& c : cases) {
        // The platform lives through the whole loop, so the last case's starts and setting must go
        // before the next one.
        platform.started.clear();
        platform.env.clear();
        // For nullopt the variable stays absent, which is a different case from one set to an
        // empty string.
        if (c.setting) platform.env["TARVELLO_EDITOR"] = *c.setting;
        start_text_editor(*app, c.file);
        EXPECT_EQ(started_of(platform), c.expected) << c.setting.value_or("(unset)") << " " << c.file;
    }
}

class RunNotepad : public AppTest {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it has to be called here or the fixture's
        // own preparation would not run.
        AppTest::SetUp();
        platform.env["TARVELLO_EDITOR"] = "editor";
    }
    static std::string question_before_save() {
        return "Choose YES to SAVE selected lines first!\r\n"
               "Then the File will be sent to NotePad.\r\n"
               "Choose NO to run Notepad without a file.\r\n"
               "Choose Cancel to Exit and Not Run NotePad.";
    }
    static std::string question_with(const std::string& shown) {
        return "Choose YES to send last SAVED file to NotePad!\r\n"
               "File: " + shown + "\r\n"
               "Choose NO to run Notepad without a file.\r\n"
               "Choose Cancel to Exit and Not Run NotePad.";
    }
    // Clears boxes and starts so that index 0 belongs to this run, and replaces any answer left
    // over. The file dialogs are not cleared and add up over several runs in one test.
    void run(Answer answer) {
        platform.boxes.clear();
        platform.started.clear();
        platform.box_answers = {answer};
        choose_menu(5);
    }
};

TEST_F(RunNotepad, BeforeAnySaveAsksToSaveFirst) {
    struct Case {
        Answer answer;
        Started expected;
    };
    // Neither answer saves anything, so the last saved file stays empty and the second case meets
    // the same question as the first.
    const std::vector<Case> cases = {
        {Answer::no, {{"editor", std::nullopt}}},
        {Answer::cancel, {}},
    };
    for (const Case& c : cases) {
        run(c.answer);
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].caption, "Running NOTEPAD for Edit and Printing!");
        EXPECT_EQ(platform.boxes[0].text, question_before_save());
        EXPECT_EQ(platform.boxes[0].buttons, Buttons::yes_no_cancel);
        EXPECT_EQ(platform.boxes[0].icon, Icon::none);
        EXPECT_TRUE(platform.file_dialogs.empty());
        EXPECT_EQ(started_of(platform), c.expected);
        EXPECT_EQ(app->files.last_saved_file, "");
    }
}

TEST_F(RunNotepad, YesSavesTheSelectionAndOpensTheNewFile) {
    load_lines({"COMMAND  COM     47845 01-01-94", "README   TXT      1000 01-01-94"});
    // Marks a line and counts it in the totals, so that there is a selection to save when Yes is
    // answered.
    set_mark(*app, 0, true);
    update_totals_for_line(*app, 0);
    const std::string saved = temp.path() + "/chosen.txt";
    // Queued before the run because the one menu choice goes through it all: the box, the save
    // dialog, the new last saved file and the editor's start with it.
    platform.file_answers = {saved};
    run(Answer::yes);
    ASSERT_EQ(platform.file_dialogs.size(), 1u);
    EXPECT_TRUE(platform.file_dialogs[0].save);
    EXPECT_EQ(app->files.last_saved_file, saved);
    EXPECT_EQ(started_of(platform), (Started{{"editor", saved}}));
}

TEST_F(RunNotepad, YesWithASaveCancelledStartsTheEditorEmpty) {
    load_lines({"COMMAND  COM     47845 01-01-94"});
    set_mark(*app, 0, true);
    update_totals_for_line(*app, 0);
    // A nullopt answer is a cancelled dialog. It gives up only the save, and the editor still
    // starts without a file, unlike Cancel in the box, which starts nothing.
    platform.file_answers = {std::nullopt};
    run(Answer::yes);
    EXPECT_EQ(platform.file_dialogs.size(), 1u);
    EXPECT_EQ(started_of(platform), (Started{{"editor", std::nullopt}}));
}

TEST_F(RunNotepad, AfterASaveOffersTheSavedFile) {
    // Only A to Z are shown in lower case; the file itself keeps its name.
    const std::string path = "/Sel/LIST \xC4.TXT";
    // Set directly, as if a save had taken place. The runs below build on each other: Cancel and
    // Yes keep this path, and No clears it.
    app->files.last_saved_file = path;
    run(Answer::cancel);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, question_with("/sel/list \xC4.txt"));
    EXPECT_TRUE(platform.started.empty());
    EXPECT_EQ(app->files.last_saved_file, path);

    run(Answer::yes);
    EXPECT_EQ(started_of(platform), (Started{{"editor", path}}));
    EXPECT_EQ(app->files.last_saved_file, path);

    // No forgets the file: an empty editor now, and a save first next time.
    run(Answer::no);
    EXPECT_EQ(started_of(platform), (Started{{"editor", std::nullopt}}));
    EXPECT_EQ(app->files.last_saved_file, "");
    // Cancel starts nothing, so this run serves only to show which question is now asked.
    run(Answer::cancel);
    EXPECT_EQ(platform.boxes[0].text, question_before_save());
}

TEST_F(RunNotepad, WithoutAnEditorSettingTheDesktopOpensTheFile) {
    // Removes the editor named in SetUp. Yes then goes to the opener with the file, but No starts
    // nothing, because the opener has no use without a file.
    platform.env.clear();
    app->files.last_saved_file = "/sel/list.txt";
    run(Answer::yes);
    EXPECT_EQ(started_of(platform), (Started{{"xdg-open", "/sel/list.txt"}}));
    run(Answer::no);
    EXPECT_TRUE(platform.started.empty());
}

class RunProgram : public AppTest {
protected:
    // Makes the folder first, since the file is written into it. The mode is set afterwards and
    // decides whether the file counts as a program. Returns the full path.
    std::string make_file(const std::string& folder, const std::string& name, mode_t mode) {
        std::filesystem::create_directories(temp.path() + "/" + folder);
        const std::string path = temp.write(folder + "/" + name, "#!/bin/sh\n");
        ::chmod(path.c_str(), mode);
        return path;
    }
    // Chooses a program, or cancels with nullopt, and returns what the newest dialog was asked
    // for. The reference points into the platform's list, so read it before another run adds a
    // dialog.
    const FileDialogSpec& run(std::optional<std::string> chosen) {
        platform.started.clear();
        platform.file_answers = {chosen};
        choose_menu(4);
        return platform.file_dialogs.back().request;
    }
};

TEST_F(RunProgram, FirstDialogOpensInTheStartDirectoryForPrograms) {
    const FileDialogSpec& request = run(std::nullopt);
    EXPECT_FALSE(platform.file_dialogs.back().save);
    EXPECT_EQ(request.title, "Choose a Program to Run...");
    EXPECT_EQ(request.initial_dir, temp.path());
    EXPECT_EQ(request.default_ext, "EXE");
    EXPECT_EQ(request.file_field, "*.EXE");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].description, "EXE Files");
    EXPECT_EQ(request.filters[0].pattern, "*.EXE");
    EXPECT_TRUE(platform.started.empty());
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(RunProgram, StartsTheChosenProgramWithTheLastSavedFile) {
    const std::string view = make_file("tools", "view", 0755);
    app->files.last_saved_file = "/home/u/my sel.txt";
    run(view);
    // The blank in the saved file's name must not split it into two arguments.
    EXPECT_EQ(started_of(platform), (Started{{view, "/home/u/my sel.txt"}}));
    EXPECT_EQ(app->frame.run_file, view);
    EXPECT_EQ(app->frame.run_dir, temp.path() + "/tools");

    // The next dialog remembers the program and its folder.
    app->files.last_saved_file.clear();
    const FileDialogSpec& again = run(view);
    EXPECT_EQ(again.initial_dir, temp.path() + "/tools");
    EXPECT_EQ(again.file_field, "view");
    EXPECT_EQ(started_of(platform), (Started{{view, std::nullopt}}));
}

TEST_F(RunProgram, StartsNothingForACancelAMissingFileOrANonProgram) {
    const std::string view = make_file("tools", "view", 0755);
    // A successful run first, so that there is a remembered program and folder for the cancelled
    // runs to act on.
    run(view);
    const std::string tools = temp.path() + "/tools";

    // Cancelled: the field starts over, the folder stays.
    run(std::nullopt);
    EXPECT_TRUE(platform.started.empty());
    EXPECT_EQ(app->frame.run_file, "");
    // A second cancelled run is needed because the reset field shows only in the request of the
    // dialog that follows.
    const FileDialogSpec& after_cancel = run(std::nullopt);
    EXPECT_EQ(after_cancel.file_field, "*.EXE");
    EXPECT_EQ(after_cancel.initial_dir, tools);

    struct Case {
        const char* what;
        std::string chosen;
    };
    // The docs folder of the last case exists because make_file creates it for the case before.
    const std::vector<Case> cases = {
        {"a name typed that does not exist", temp.path() + "/bin/nothing"},
        {"a file without the execute permission", make_file("docs", "readme.txt", 0644)},
        {"a folder", temp.path() + "/docs"},
    };
    for (const Case& c : cases) {
        run(c.chosen);
        EXPECT_TRUE(platform.started.empty()) << c.what;
        EXPECT_TRUE(platform.boxes.empty()) << c.what;
        // A refused choice is still remembered, both name and folder, although nothing starts and
        // no message appears.
        EXPECT_EQ(app->frame.run_file, c.chosen) << c.what;
        EXPECT_EQ(app->frame.run_dir, path_before_last_slash(c.chosen)) << c.what;
    }
}

}  // namespace
}  // namespace tarvello::testing
