/*
 * Loads texts of many sizes and kinds and checks the line banks, the page, the painted screen and
 * the boxes that result. The Loading tests go through load_text, the Open command, or master_path
 * followed by load_master_file; the CommandLine test builds a new App for each argument and calls
 * start_up. The scripted platform keeps a record of boxes, captions, dialogs and drawn text, so a
 * test that counts boxes over several loads clears them before each. Line indexes start at 0: a
 * loaded text of n lines ends at last_line n - 1, and an empty one at -1.
 */
#include <sys/stat.h>

#include <filesystem>

#include "platform/files.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using Loading = AppTest;

std::string numbered(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "line " + std::to_string(i) + "\n";
    return s;
}

TEST_F(Loading, SetsThePageAndCaption) {
    load_text(numbered(100), "files.txt");
    const App& a = *app;
    EXPECT_TRUE(a.master.file_loaded);
    EXPECT_EQ(a.master.last_line, 99);
    EXPECT_EQ(a.master.master_name, "files.txt");
    EXPECT_EQ(a.master.browse_dir, temp.path());
    EXPECT_EQ(platform.caption(), "files.txt");
    // This caption is shown only during the load and then replaced by the file name, so it is
    // looked for among all captions recorded.
    EXPECT_NE(std::find(platform.captions.begin(), platform.captions.end(), "OPENING: files.txt"),
              platform.captions.end());
    EXPECT_EQ(a.page.top_line, 0);
    // This is the distance from the top line to the bottom line, not a count: 0 + 27 = 27, and 28
    // lines are on the page.
    EXPECT_EQ(a.page.lines_per_page, 27);
    EXPECT_EQ(a.page.bottom_line, 27);
    EXPECT_EQ(a.view.find_selected_prev, 99);
    EXPECT_EQ(platform.cursors.back(), Cursor::arrow);
}

TEST_F(Loading, ShowsTheFirstPageAndTheStatusStrip) {
    load_text(numbered(100));
    const ColourScheme& c = app->colours;
    std::string row = "line 0";
    row.resize(79, ' ');
    EXPECT_TRUE(platform.shows_text(3, 2, row, c.normal_fg, c.normal_bg));
    row = "line 27";
    row.resize(79, ' ');
    EXPECT_TRUE(platform.shows_text(3, 407, row, c.normal_fg, c.normal_bg));
    struct Field {
        int x;
        const char* text;
        int fg;
    };
    // The strip counts from 1: top_line 0 reads 1, bottom_line 27 reads 28 and last_line 99 reads
    // 100. Numbers are padded on the left, so the blanks belong to the expected text.
    for (const Field& f :
         {Field{2, "T", c.data_fg}, Field{19, "BYTES:", c.label_fg}, Field{75, "        0", c.data_fg},
          Field{163, "$", c.label_fg}, Field{171, " 30.00", c.data_fg}, Field{235, "FILES:", c.label_fg},
          Field{283, "   0", c.data_fg}, Field{331, "TOP:", c.label_fg}, Field{371, "    1", c.data_fg},
          Field{427, "BOT:", c.label_fg}, Field{467, "   28", c.data_fg}, Field{523, "LINES:", c.label_fg},
          Field{579, "  100", c.data_fg}})
        EXPECT_TRUE(platform.shows_text(f.x, 425, f.text, f.fg, c.status_bg)) << f.text;
    EXPECT_EQ(platform.pixel(300, 424), platform.palette_entry(Surface::main, 0));
}

TEST_F(Loading, AnEmptyFileHasNoLines) {
    load_text("");
    EXPECT_EQ(app->master.first_bank_last, -1);
    EXPECT_EQ(app->master.last_line, -1);
    // The page follows last_line down to -1, and the strip below adds 1, which makes both of its
    // fields read 0.
    EXPECT_EQ(app->page.lines_per_page, -1);
    EXPECT_EQ(app->page.bottom_line, -1);
    EXPECT_TRUE(platform.shows_text(579, 425, "    0", app->colours.data_fg, app->colours.status_bg));
    EXPECT_TRUE(platform.shows_text(467, 425, "    0", app->colours.data_fg, app->colours.status_bg));
}

TEST_F(Loading, FillsTheBanksUpToTheirLimits) {
    struct Case {
        int lines;
        int last_line;
        int second_bank_count;
    };
    for (const Case& c : {Case{10, 9, 0}, Case{16190, 16189, 0}, Case{16191, 16190, 1},
                          Case{32380, 32379, 16190}, Case{32500, 32379, 16190}}) {
        load_text(numbered(c.lines));
        EXPECT_EQ(app->master.last_line, c.last_line) << c.lines;
        EXPECT_EQ(app->master.second_bank_count, c.second_bank_count) << c.lines;
        EXPECT_EQ(get_line(app->master, c.last_line), "line " + std::to_string(c.last_line));
        EXPECT_EQ(app->page.lines_per_page, std::min(c.last_line, 27));
    }
    // The text of the last case is still loaded; this index is the first line of the second bank,
    // where a slip by one would show.
    EXPECT_EQ(get_line(app->master, BANK_LINES), "line 16190");
}

// The box offers the whole file; No keeps the described cut.
TEST_F(Loading, AFileCutAtTheLineLimitIsSaidSoOnce) {
    // 32380 lines just fit and must bring no box; 32381 is the smallest count that is cut.
    for (int lines : {32380, 32381, 40000}) {
        SCOPED_TRACE(lines);
        platform.boxes.clear();
        const std::string path = load_text(numbered(lines));
        EXPECT_EQ(app->master.last_line, 32379);
        if (lines == 32380) {
            EXPECT_TRUE(platform.boxes.empty());
            continue;
        }
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].text,
                  path +
                      "\r\n\r\nThis file has more than 32380 lines.\r\n"
                      "Only the first 32380 were loaded; searches do not see the rest.\r\n\r\n"
                      "Choose Yes to load it whole (File > Load Whole Files, for the rest of this run).\r\n"
                      "Choose No to keep its first 32380 lines.");
        EXPECT_EQ(platform.boxes[0].caption, "File Not Loaded Whole!");
        EXPECT_EQ(platform.boxes[0].buttons, Buttons::yes_no);
        // No answer was queued, and the record shows No, so the load keeps the cut text and
        // whole_files stays off.
        EXPECT_EQ(platform.boxes[0].answer, Answer::no);
        EXPECT_EQ(platform.caption(), "list.txt");
        EXPECT_FALSE(app->master.whole_files);
    }
}

TEST_F(Loading, KeepsBinaryBytesAndSplitsLongLines) {
    // The length must be given, since a string made from the bare literal would end at the zero
    // byte after the a.
    load_text(std::string("a\0\x01\xff\n", 5) + std::string(600, 'z'));
    EXPECT_EQ(get_line(app->master, 0), std::string("a\0\x01\xff", 4));
    EXPECT_EQ(app->master.last_line, 3);
    EXPECT_EQ(get_line(app->master, 3), std::string(78, 'z'));
}

TEST_F(Loading, AMissingFileKeepsTheTextOnScreen) {
    load_text("kept\n");
    // Setting the path and calling the loader directly goes round the dialog.
    app->master.master_path = temp.path() + "/nothing here.txt";
    load_master_file(*app);
    ASSERT_NE(platform.last_box(), nullptr);
    EXPECT_EQ(platform.last_box()->caption, "File Not Found!");
    EXPECT_EQ(platform.last_box()->text, temp.path() + "/nothing here.txt");
    EXPECT_EQ(platform.last_box()->icon, Icon::exclamation);
    // The failed path is not kept: the field falls back to a pattern, although the old text stays
    // loaded.
    EXPECT_EQ(app->master.master_path, "*.*");
    EXPECT_EQ(get_line(app->master, 0), "kept");
    EXPECT_TRUE(app->master.file_loaded);
}

TEST_F(Loading, AFolderOrAFifoIsRefusedWithAMessageAndNothingLost) {
    load_text("kept\n");
    const std::string fifo = temp.path() + "/pipe";
    // Nothing opens the other end, so an ordinary blocking open for reading would wait here for
    // ever.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {temp.path(), fifo}) {
        platform.boxes.clear();
        app->master.master_path = path;
        load_master_file(*app);  // must not block on the FIFO
        ASSERT_EQ(platform.boxes.size(), 1u) << path;
        EXPECT_EQ(platform.boxes[0].caption, "Cannot Open File!");
        EXPECT_NE(platform.boxes[0].text.find(path), std::string::npos);
        EXPECT_EQ(get_line(app->master, 0), "kept");
        EXPECT_EQ(app->master.last_line, 0);
        EXPECT_FALSE(app->ended);
    }
}

TEST_F(Loading, OddFileNamesLoad) {
    // The second name is not valid UTF-8; names must come through byte for byte.
    for (const std::string name : {"with blanks; and $(shell) 'quotes'.txt", "\xff\xfe latin.txt"}) {
        load_text("ok\n", name);
        EXPECT_EQ(get_line(app->master, 0), "ok") << name;
        EXPECT_EQ(app->master.master_name, name);
    }
}

TEST_F(Loading, TheOpenDialogProposesTheLastFile) {
    const std::string path = load_text("one\n", "first.txt");
    // The first dialog lists text files from the start-up folder.
    choose(Command::open);
    ASSERT_EQ(platform.file_dialogs.size(), 1u);
    // Refers into the platform's record, so it is read before the second dialog adds an entry.
    const FileDialogSpec& request = platform.file_dialogs[0].request;
    EXPECT_EQ(request.title, "Open Text File");
    EXPECT_EQ(request.initial_dir, temp.path());
    EXPECT_EQ(request.default_ext, "TXT");
    EXPECT_EQ(request.file_field, "first.txt");
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].description, "All Files (*.*)");
    EXPECT_EQ(request.filters[1].pattern, "*.txt");
    // Cancelled: the field keeps only the name, nothing else changes.
    EXPECT_EQ(app->master.master_path, "first.txt");
    EXPECT_EQ(get_line(app->master, 0), "one");
    // Chosen: the file loads and the last saved file is forgotten.
    app->files.last_saved_file = "/x/saved.txt";
    // The first dialog had no answer queued and counted as cancelled; this one is answered with a
    // path.
    platform.file_answers.push_back(temp.write("second.txt", "two\n"));
    choose(Command::open);
    EXPECT_EQ(get_line(app->master, 0), "two");
    EXPECT_EQ(app->files.last_saved_file, "");
    (void)path;
}

TEST_F(Loading, TheFirstOpenDialogListsTextFiles) {
    choose(Command::open);
    ASSERT_EQ(platform.file_dialogs.size(), 1u);
    EXPECT_EQ(platform.file_dialogs[0].request.file_field, "*.txt");
}

// Has no App of its own, because start_up must meet a fresh one in every case; the platform and
// the folder are shared by the cases.
class CommandLine : public ::testing::Test {
protected:
    ScriptedPlatform platform;
    TempDir temp;
};

// The file named on the command line, as a shell hands it over: a path
// relative to the working directory or absolute. A name, bare or a path,
// that names nothing is told about with its full path.
TEST_F(CommandLine, NamesTheFileToOpenByARelativeOrAbsolutePath) {
    const std::string list = temp.write("list.txt", "one\ntwo\n");
    // Serves twice: as the folder of the nested file and as an argument that names a folder.
    std::filesystem::create_directory(temp.path() + "/sub");
    const std::string nested = temp.write("sub/files.txt", "a\nb\nc\n");
    struct Case {
        std::string argument;
        std::string loaded;  // the master path, empty when nothing is loaded
        std::string box;     // the caption of the one box shown, if any
    };
    // Blanks around the argument are dropped, a leading dash is part of a file name, and an empty
    // argument opens nothing and shows no box.
    const std::vector<Case> cases = {
        {"list.txt", list, ""},
        {"./list.txt", list, ""},
        {"  list.txt  ", list, ""},
        {"sub/files.txt", nested, ""},
        {"  " + nested + "  ", nested, ""},
        {"usrbn.txt", "", "File Not Found!"},
        {"-name.txt", "", "File Not Found!"},
        {"missing/x.txt", "", "File Not Found!"},
        {"sub", "", "Cannot Open File!"},
        {"", "", ""},
    };
    // Relative arguments are resolved against this folder, so the test process need not change its
    // own.
    platform.working_dir = temp.path();
    for (const Case& c : cases) {
        SCOPED_TRACE("argument '" + c.argument + "'");
        platform.boxes.clear();
        platform.captions.clear();
        App app(platform);
        start_up(app, c.argument);
        EXPECT_EQ(app.master.file_loaded, !c.loaded.empty());
        // With nothing loaded last_line is 0, the same as for a text of one line, so file_loaded
        // is what tells them apart.
        EXPECT_EQ(app.master.last_line, c.loaded == list ? 1 : c.loaded == nested ? 2 : 0);
        if (!c.loaded.empty()) {
            EXPECT_EQ(app.master.master_path, c.loaded);
            EXPECT_EQ(platform.caption(), path_after_last_slash(c.loaded));
            EXPECT_EQ(app.master.browse_dir, path_before_last_slash(c.loaded));
        } else {
            EXPECT_EQ(platform.caption(), "Tarvello");
        }
        ASSERT_EQ(platform.boxes.size(), c.box.empty() ? 0u : 1u);
        if (!c.box.empty()) {
            EXPECT_EQ(platform.boxes[0].caption, c.box);
            if (c.box == "File Not Found!") {
                // The arguments that end here have no blanks or "./" to remove, so joining them to
                // the folder gives the exact path shown.
                EXPECT_EQ(platform.boxes[0].text, temp.path() + "/" + c.argument);
                EXPECT_EQ(platform.boxes[0].icon, Icon::exclamation);
                EXPECT_EQ(platform.boxes[0].buttons, Buttons::ok);
            }
        }
    }
}

}  // namespace
}  // namespace tarvello::testing
