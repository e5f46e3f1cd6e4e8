/*
 * Checks how other programs are started: by a direct call, as the text editor, from the Notepad
 * command and from the dialog that chooses a program. A test puts the user's answers into the
 * scripted platform, runs the command, then compares the recorded starts and boxes. The last saved
 * file links these commands: saving sets it, the Notepad command offers it or forgets it, and the
 * chosen program receives it as its argument. Paths must arrive whole and as a single argument.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using Started = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Leaves just program and argument, with no argument kept distinct from any text, so that expected
// starts can be written as plain lists.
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
    const std::string long_text(300, 'p');
    // The blank and the semicolon must stay inside one argument; passed through a shell, the path
    // would fall apart into several words. No parameter means no argument at all, not an empty
    // one.
    const std::vector<Case> cases = {
        {"/usr/bin/view", "", "/usr/bin/view", std::nullopt},
        {"/usr/bin/view", "/home/u/my list; x.txt", "/usr/bin/view", "/home/u/my list; x.txt"},
        // Whole, however long: a cut path names no file.
        {long_text, long_text, long_text, long_text},
    };
    for (const Case& c : cases) {
        // A new platform for each case keeps its list of starts to the one call made here.
        ScriptedPlatform platform;
        App app(platform);
        start_program(platform, c.name, c.parameters);
        EXPECT_EQ(started_of(platform), (Started{{c.program, c.argument}})) << c.parameters;
    }
}

class TextEditor : public AppTest {};

TEST_F(TextEditor, IsTheNamedEditorElseTheDesktopsOpener) {
    struct Case {
        std::optional<std::string> setting;
        std::string file;
        Started expected;
        std::string box;  // the first line of the box shown, if any
    };
    const std::string no_editor = "No text editor is set to start without a file.";
    // A bare name or a full path is started as given, while a name with a slash that is not a full
    // path is refused. A setting of blanks alone counts as no setting. Without a setting the
    // desktop's opener takes over, but only when there is a file to open.
    const std::vector<Case> cases = {
        {"kate", "/home/u/sel.txt", {{"kate", "/home/u/sel.txt"}}, ""},
        {"kate", "", {{"kate", std::nullopt}}, ""},
        {"/opt/ed/bin/editor", "/home/u/sel.txt", {{"/opt/ed/bin/editor", "/home/u/sel.txt"}}, ""},
        // A relative path would be looked for from the working folder: refused.
        {"./bin/editor", "/home/u/sel.txt", {}, "\"./bin/editor\" could not be found or started."},
        {"bin/editor", "", {}, "\"bin/editor\" could not be found or started."},
        {std::nullopt, "/home/u/sel.txt", {{"xdg-open", "/home/u/sel.txt"}}, ""},
        // The desktop's opener needs a file: without one the user is told what to set.
        {std::nullopt, "", {}, no_editor},
        {"", "/home/u/sel.txt", {{"xdg-open", "/home/u/sel.txt"}}, ""},
        {"  ", "", {}, no_editor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.value_or("(unset)") + " " + c.file);
        platform.started.clear();
        platform.boxes.clear();
        // Needed for the cases without a setting, which would otherwise inherit the editor of the
        // case before.
        platform.env.clear();
        if (c.setting) platform.env["TARVELLO_EDITOR"] = *c.setting;
        start_text_editor(*app, c.file);
        EXPECT_EQ(started_of(platform), c.expected);
        if (c.box.empty()) {
            EXPECT_TRUE(platform.boxes.empty());
        } else {
            ASSERT_EQ(platform.boxes.size(), 1u);
            EXPECT_EQ(platform.boxes[0].text.substr(0, c.box.size()), c.box);
            // Whatever the reason for the box, it must name the setting that would help.
            EXPECT_NE(platform.boxes[0].text.find("TARVELLO_EDITOR"), std::string::npos);
            EXPECT_EQ(platform.boxes[0].caption, "Cannot Start Program!");
        }
    }
}

// A program that cannot be found or started is named, with what to install or set.
TEST_F(TextEditor, AProgramThatCannotStartIsToldAbout) {
    struct Case {
        std::optional<std::string> setting;
        std::string missing;
        std::string advice;
    };
    // In the first case xdg-open could still be started, so the empty list of starts below shows
    // that a named editor which fails is not replaced by the desktop's opener.
    const std::vector<Case> cases = {
        {"no-such-editor", "no-such-editor", "Set TARVELLO_EDITOR to a text editor"},
        {std::nullopt, "xdg-open", "Install xdg-utils, or set TARVELLO_EDITOR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        platform.boxes.clear();
        platform.env.clear();
        if (c.setting) platform.env["TARVELLO_EDITOR"] = *c.setting;
        // Replaces the whole list, so in each case exactly one program fails.
        platform.unstartable = {c.missing};
        start_text_editor(*app, "/home/u/sel.txt");
        EXPECT_TRUE(platform.started.empty());
        ASSERT_EQ(platform.boxes.size(), 1u);
        const ShownBox& box = platform.boxes[0];
        EXPECT_EQ(box.caption, "Cannot Start Program!");
        EXPECT_EQ(box.text.rfind("\"" + c.missing + "\" could not be found or started.\r\n\r\n", 0), 0u)
            << box.text;
        EXPECT_NE(box.text.find(c.advice), std::string::npos) << box.text;
        EXPECT_EQ(box.buttons, Buttons::ok);
        EXPECT_EQ(box.icon, Icon::exclamation);
    }
}

class RunNotepad : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The setting is read when the command runs, so it can be set after start-up, and a test
        // can still take it away.
        platform.env["TARVELLO_EDITOR"] = "editor";
    }
    // Asked while no saved file is known; YES then leads to the save dialog.
    static std::string question_before_save() {
        return "Choose YES to SAVE selected lines first!\r\n"
               "Then the File will be sent to NotePad.\r\n"
               "Choose NO to run Notepad without a file.\r\n"
               "Choose Cancel to Exit and Not Run NotePad.";
    }
    // Asked once a file was saved. The caller passes the path as the box shows it, with A to Z in
    // lower case, not as it is stored.
    static std::string question_with(const std::string& shown) {
        return "Choose YES to send last SAVED file to NotePad!\r\n"
               "File: " +
               shown +
               "\r\n"
               "Choose NO to run Notepad without a file.\r\n"
               "Choose Cancel to Exit and Not Run NotePad.";
    }
    // Clears the boxes and starts first, so that index 0 is the question of this run. The record
    // of file dialogs is not cleared and goes on growing over several runs.
    void run(Answer answer) {
        platform.boxes.clear();
        platform.started.clear();
        platform.box_answers = {answer};
        choose(Command::run_notepad);
    }
};

TEST_F(RunNotepad, BeforeAnySaveAsksToSaveFirst) {
    struct Case {
        Answer answer;
        Started expected;
    };
    // NO still starts the editor, with nothing to open, while Cancel starts nothing. YES needs a
    // selection and a save dialog, and has tests of its own.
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
    mark_line(*app, 0);
    const std::string saved = temp.path() + "/chosen.txt";
    // The answer to the save dialog, which comes up after the question was answered with YES.
    platform.file_answers = {saved};
    run(Answer::yes);
    ASSERT_EQ(platform.file_dialogs.size(), 1u);
    EXPECT_TRUE(platform.file_dialogs[0].save);
    EXPECT_EQ(app->files.last_saved_file, saved);
    // The file just saved goes to the editor in the same run; the question is not asked a second
    // time.
    EXPECT_EQ(started_of(platform), (Started{{"editor", saved}}));
}

TEST_F(RunNotepad, YesWithASaveCancelledStartsTheEditorEmpty) {
    load_lines({"COMMAND  COM     47845 01-01-94"});
    mark_line(*app, 0);
    // No value stands for a cancelled dialog. It cancels the save alone: the editor starts all the
    // same, without a file.
    platform.file_answers = {std::nullopt};
    run(Answer::yes);
    EXPECT_EQ(platform.file_dialogs.size(), 1u);
    EXPECT_EQ(started_of(platform), (Started{{"editor", std::nullopt}}));
}

TEST_F(RunNotepad, AfterASaveOffersTheSavedFile) {
    // Only A to Z are shown in lower case; the file itself keeps its name.
    const std::string path = "/Sel/LIST \xC4.TXT";
    app->files.last_saved_file = path;
    // The order of the runs matters: Cancel and YES leave the saved file as it is, so NO, which
    // forgets it, has to come last.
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
    run(Answer::cancel);
    EXPECT_EQ(platform.boxes[0].text, question_before_save());
}

TEST_F(RunNotepad, WithoutAnEditorSettingTheDesktopOpensTheFile) {
    platform.env.clear();
    app->files.last_saved_file = "/sel/list.txt";
    run(Answer::yes);
    EXPECT_EQ(started_of(platform), (Started{{"xdg-open", "/sel/list.txt"}}));
    EXPECT_EQ(platform.boxes.size(), 1u);
    // No: an empty editor, which only TARVELLO_EDITOR can name.
    run(Answer::no);
    EXPECT_TRUE(platform.started.empty());
    // The first box is the question, the second the message that no editor is set.
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].caption, "Cannot Start Program!");
}

TEST_F(RunNotepad, YesWithoutTheEditorSaysSo) {
    platform.unstartable = {"editor"};
    app->files.last_saved_file = "/sel/list.txt";
    run(Answer::yes);
    // The question comes first and the failure after it, so the message is the second box.
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].caption, "Cannot Start Program!");
    EXPECT_EQ(platform.boxes[1].text.rfind("\"editor\" could not be found or started.", 0), 0u);
}

class RunProgram : public AppTest {
protected:
    // The folder is made first, as it may not exist yet. The mode is set after the write and
    // decides whether the file counts as a program: 0755 does, 0644 does not.
    std::string make_file(const std::string& folder, const std::string& name, mode_t mode) {
        std::filesystem::create_directories(temp.path() + "/" + folder);
        const std::string path = temp.write(folder + "/" + name, "#!/bin/sh\n");
        ::chmod(path.c_str(), mode);
        return path;
    }
    // Gives back the request of the dialog just shown. Read it before the next run, because
    // recording another dialog may move the stored ones. Boxes are not cleared here, so a test
    // that runs several times has to clear them itself.
    const FileDialogSpec& run(std::optional<std::string> chosen) {
        platform.started.clear();
        platform.file_answers = {std::move(chosen)};
        choose(Command::run_program);
        return platform.file_dialogs.back().request;
    }
};

TEST_F(RunProgram, FirstDialogOpensInTheStartDirectoryForPrograms) {
    const FileDialogSpec& request = run(std::nullopt);
    EXPECT_FALSE(platform.file_dialogs.back().save);
    EXPECT_EQ(request.title, "Choose a Program to Run...");
    // Nothing was chosen yet, so there is no remembered folder and the start directory is used.
    EXPECT_EQ(request.initial_dir, temp.path());
    // Programs have no extension: a typed name stays as it is.
    EXPECT_EQ(request.default_ext, "");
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
    EXPECT_EQ(started_of(platform), (Started{{view, "/home/u/my sel.txt"}}));
    EXPECT_EQ(app->run.run_file, view);
    EXPECT_EQ(app->run.run_dir, temp.path() + "/tools");

    // The next dialog remembers the program and its folder.
    app->files.last_saved_file.clear();
    const FileDialogSpec& again = run(view);
    EXPECT_EQ(again.initial_dir, temp.path() + "/tools");
    // The field shows the bare name, though the full path is what was remembered; the folder is
    // given separately.
    EXPECT_EQ(again.file_field, "view");
    // With the saved file forgotten, the same program starts without an argument.
    EXPECT_EQ(started_of(platform), (Started{{view, std::nullopt}}));
}

TEST_F(RunProgram, ATypedNameIsLookedForOnPath) {
    platform.programs_on_path["viewer"] = "/usr/bin/viewer";
    app->files.last_saved_file = "/home/u/sel.txt";
    // The dialog gives a typed bare name as a path in its folder.
    run(temp.path() + "/viewer");
    EXPECT_EQ(started_of(platform), (Started{{"/usr/bin/viewer", "/home/u/sel.txt"}}));
    EXPECT_TRUE(platform.boxes.empty());
    // What is remembered is the path from the dialog, not the place on PATH where the program was
    // found.
    EXPECT_EQ(app->run.run_file, temp.path() + "/viewer");
}

TEST_F(RunProgram, StartsNothingForACancel) {
    const std::string view = make_file("tools", "view", 0755);
    run(view);
    const std::string tools = temp.path() + "/tools";
    // Cancelled: the field starts over, the folder stays.
    run(std::nullopt);
    EXPECT_TRUE(platform.started.empty());
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(app->run.run_file, "");
    // This third dialog is the one that shows the effect: the one cancelled before it opened while
    // the program was still remembered.
    const FileDialogSpec& after_cancel = run(std::nullopt);
    EXPECT_EQ(after_cancel.file_field, "*.EXE");
    EXPECT_EQ(after_cancel.initial_dir, tools);
}

TEST_F(RunProgram, ANameThatIsNoProgramIsToldAbout) {
    // Found on PATH, but only a bare name that names no file here is looked for.
    platform.programs_on_path = {
        {"nothing", "/usr/bin/nothing"}, {"readme.txt", "/usr/bin/readme.txt"}, {"docs", "/usr/bin/docs"}};
    struct Case {
        const char* what;
        std::string chosen;
    };
    // The last two names are also on PATH, but something exists at the chosen path, so PATH must
    // not be used in its place. The folder of the third case is made by the second, when this list
    // is built.
    const std::vector<Case> cases = {
        {"a path typed that does not exist", temp.path() + "/bin/nothing-here"},
        {"a file without the execute permission", make_file("docs", "readme.txt", 0644)},
        {"a folder", temp.path() + "/docs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.boxes.clear();
        run(c.chosen);
        EXPECT_TRUE(platform.started.empty());
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].caption, "Cannot Run Program!");
        EXPECT_EQ(platform.boxes[0].text.rfind(c.chosen + "\r\n\r\nThis is not a program", 0), 0u);
        // Even a refused choice is remembered with its folder.
        EXPECT_EQ(app->run.run_file, c.chosen);
        EXPECT_EQ(app->run.run_dir, path_before_last_slash(c.chosen));
    }
}

TEST_F(RunProgram, AProgramThatFailsToStartIsToldAbout) {
    const std::string view = make_file("tools", "view", 0755);
    // The file exists and may be executed, so it passes the check for a program and fails only at
    // the start. That gives a different caption from the one for a file that is no program.
    platform.unstartable = {view};
    run(view);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Cannot Start Program!");
    EXPECT_EQ(platform.boxes[0].text.rfind("\"" + view + "\" could not be found or started.", 0), 0u);
}

TEST_F(RunProgram, DeepPathsReachTheProgramsWhole) {
    // Folders of 60 characters each, deep enough for paths past 240 and 255.
    std::string deep;
    // A slash and 59 letters, three times, make 180 characters.
    for (int i = 0; i < 3; ++i) deep += "/" + std::string(59, static_cast<char>('a' + i));
    // The name fills the path up to exactly 255: with a temporary folder of 20 characters it has
    // 255 - 20 - 180 - 1 = 54. The temporary path must stay below 74 characters, or no room is
    // left for a name. The leading slash is dropped because the helper adds its own.
    const std::string program =
        make_file(deep.substr(1), std::string(255 - temp.path().size() - deep.size() - 1, 'v'), 0755);
    ASSERT_EQ(program.size(), 255u);
    load_lines({directory_line("README", "TXT", 1000)});
    mark_line(*app, 0);
    // Ten characters longer than the program's path, in the folder that was made along with the
    // program.
    const std::string saved =
        temp.path() + deep + "/" + std::string(265 - temp.path().size() - deep.size() - 1, 's');
    ASSERT_EQ(saved.size(), 265u);
    platform.file_answers = {saved};
    choose(Command::save_selected);
    // Stops here if the save already lost part of the path, so that a later failure points at the
    // start of the program.
    ASSERT_EQ(app->files.last_saved_file, saved);
    run(program);
    EXPECT_EQ(started_of(platform), (Started{{program, saved}}));
    // The text editor gets it whole as well.
    platform.env["TARVELLO_EDITOR"] = "editor";
    // The chosen program's start is still recorded and would stand in front of the editor's.
    platform.started.clear();
    platform.box_answers = {Answer::yes};
    choose(Command::run_notepad);
    EXPECT_EQ(started_of(platform), (Started{{"editor", saved}}));
}

}  // namespace
}  // namespace tarvello::testing
