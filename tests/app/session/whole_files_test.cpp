// Whole files: the offer of the cut box, File > Load Whole Files, and a text
// of more than 32380 lines with more than 16191 marks taken whole through
// every command that the described limits would cut; the memory check, the
// limit of line numbers, Esc and the progress bar of a whole load.

#include <sstream>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

std::string listing_line(int i) {
    std::string name = "F" + std::to_string(i);
    name.resize(9, ' ');
    return name + "TXT" + right_aligned(i % 9 == 0 ? 0 : 1000 + i, 10) + "  12-01-96   9:15a";
}

std::vector<std::string> listing(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(listing_line(i));
    return lines;
}

int lines_starting_with(const std::string& text, const std::string& head) {
    std::istringstream in(text);
    std::string row;
    int rows = 0;
    while (std::getline(in, row)) rows += row.rfind(head, 0) == 0;
    return rows;
}

constexpr int LOAD_WHOLE_FILES = command_id(Command::load_whole_files);

class WholeFiles : public AppTest {
protected:
    bool item_checked() const {
        return platform.menu_items.at(LOAD_WHOLE_FILES).first == MenuItemState::checked;
    }
};

TEST_F(WholeFiles, TheCutBoxOffersTheWholeFileAndYesLoadsIt) {
    const std::vector<std::string> lines = listing(40000);
    platform.box_answers = {Answer::yes};
    load_lines(lines);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "File Not Loaded Whole!");
    EXPECT_EQ(platform.boxes[0].buttons, Buttons::yes_no);
    // Loaded again, whole, and the mode holds for the run.
    EXPECT_TRUE(app->master.whole_files);
    EXPECT_TRUE(item_checked());
    EXPECT_EQ(app->master.last_line, 39999);
    EXPECT_EQ(get_line(app->master, 39999), lines[39999]);
    EXPECT_FALSE(app->master.text_cut);
    EXPECT_TRUE(platform.shows_text(579, 425, "40000", app->colours.data_fg, app->colours.status_bg));
    // The next long file is loaded whole without a word.
    platform.boxes.clear();
    load_lines(listing(70000), "longer.txt");
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(app->master.last_line, 69999);
}

TEST_F(WholeFiles, TheMenuItemLoadsACutTextWholeAndTheModeHoldsForTheRun) {
    const std::vector<std::string> lines = listing(40000);
    const std::string path = load_lines(lines);  // the box: No keeps the cut
    ASSERT_EQ(app->master.last_line, MAX_MASTER_LINES - 1);
    EXPECT_TRUE(app->master.text_cut);
    EXPECT_FALSE(item_checked());
    mark_line(*app, 5);
    app->selection.selection_changed = true;

    // Unsaved marks are offered for saving first; Cancel keeps the cut text.
    platform.boxes.clear();
    platform.box_answers = {Answer::cancel};
    choose(Command::load_whole_files);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Do you want to SAVE selected lines first?");
    EXPECT_TRUE(item_checked());
    EXPECT_EQ(app->master.last_line, MAX_MASTER_LINES - 1);
    EXPECT_TRUE(is_marked(app->selection, 5));

    // Off and on again, No to the save: loaded again, whole, without the marks.
    choose(Command::load_whole_files);
    EXPECT_FALSE(item_checked());
    platform.box_answers = {Answer::no};
    choose(Command::load_whole_files);
    EXPECT_TRUE(item_checked());
    EXPECT_EQ(app->master.last_line, 39999);
    EXPECT_EQ(get_line(app->master, 39999), lines[39999]);
    EXPECT_EQ(selected_count(app->totals), 0);

    // Turned off, the text loaded whole stays as it is, limits lifted, until
    // the next load, which keeps the described cut again.
    choose(Command::load_whole_files);
    EXPECT_FALSE(app->master.whole_files);
    EXPECT_EQ(app->master.last_line, 39999);
    EXPECT_EQ(listed_limit(app->master), MAX_WHOLE_LINES);
    platform.boxes.clear();
    app->master.master_path = path;
    load_master_file(*app);
    EXPECT_EQ(app->master.last_line, MAX_MASTER_LINES - 1);
    EXPECT_EQ(listed_limit(app->master), MAX_LISTED);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "File Not Loaded Whole!");
}

// More than 32380 lines and more than 16191 marks: the save, re-select,
// print, Copy, View Selected, Find Selected, the click and the drag take
// them all.
TEST_F(WholeFiles, NothingIsCutThroughEveryCommand) {
    set_whole_files(*app, true);
    const std::vector<std::string> lines = listing(40000);
    const std::string master = load_lines(lines);
    ASSERT_EQ(app->master.last_line, 39999);
    ASSERT_TRUE(platform.boxes.empty());
    for (int i = 1; i < 40000; i += 2) mark_line(*app, i);
    app->selection.selection_changed = true;
    ASSERT_EQ(selected_count(app->totals), 20000);
    expect_totals_recount();
    const Totals marked = app->totals;

    // The saved file holds every marked line, and its total line all of them.
    const std::string saved = temp.path() + "/order.txt";
    platform.file_answers = {saved};
    choose(Command::save_selected);
    EXPECT_TRUE(platform.boxes.empty());
    const std::string text = read_file(saved);
    EXPECT_EQ(lines_starting_with(text, "F"), 20000);
    EXPECT_NE(text.find(lines[39999] + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("     Total:" + whole_number(marked.selected_bytes, 10) + "  Cost: $" +
                        marked.cost_text + "  Files: " + whole_number(marked.selected_files, 4)),
              std::string::npos);
    EXPECT_FALSE(app->selection.selection_changed);

    // The selected view shows all of them, the last one on its last page.
    choose(Command::view_selected);
    ASSERT_TRUE(app->view.viewing_selected);
    EXPECT_EQ(app->master.last_line, 19999);
    EXPECT_EQ(get_line(app->master, 19999), lines[39999]);
    press_scan(0x4F);  // End
    EXPECT_EQ(app->page.bottom_line, 19999);
    choose(Command::view_master);
    ASSERT_FALSE(app->view.viewing_selected);
    expect_totals_recount();

    // Find Selected goes to marked lines past the 16191st.
    app->page.top_line = 30000;
    app->page.bottom_line = 30000 + app->page.lines_per_page;
    press_char('S');
    EXPECT_EQ(app->view.find_selected_line, 30027);
    press_scan(0x4F);  // End: the last marked line at or above the last page's top
    press_char('B');
    EXPECT_EQ(app->view.find_selected_line, 39971);

    // Copy takes every marked line.
    choose(Command::copy_selected);
    ASSERT_TRUE(platform.clipboard.has_value());
    EXPECT_EQ(lines_starting_with(*platform.clipboard, "F"), 20000);

    // A press and a drag still mark with more than 16197 lines marked.
    press_scan(0x4F);
    const int before = selected_count(app->totals);
    for (int row = 0; row <= 27; ++row) platform.input.push_back({BUTTON_RIGHT, {40, 2 + 15 * row + 7}});
    platform.input.push_back({0, {40, 2 + 15 * 27 + 7}});
    send(mouse_event(MouseButton::right, MouseAction::press, 40, 9));
    EXPECT_EQ(selected_count(app->totals), before);  // 14 lines flipped on, 14 off
    EXPECT_NE(is_marked(app->selection, 39972), is_marked(app->selection, 39973));
    EXPECT_FALSE(is_marked(app->selection, 39999));
    platform.input = {{BUTTON_RIGHT, {40, 2 + 15 * 27 + 7}}};
    send(mouse_event(MouseButton::right, MouseAction::press, 40, 2 + 15 * 27 + 7));
    EXPECT_TRUE(is_marked(app->selection, 39999));
    expect_totals_recount();

    // Re-select from the saved file (20003 lines) marks every line it names.
    platform.box_answers = {Answer::yes, Answer::yes};
    choose(Command::unselect_all);
    ASSERT_EQ(selected_count(app->totals), 0);
    platform.boxes.clear();
    platform.file_answers = {saved};
    choose(Command::reselect);
    ASSERT_EQ(platform.boxes.size(), 1u);  // the question before the run, no limit's
    EXPECT_EQ(selected_count(app->totals), 20000);
    for (int i = 1; i < 40000; i += 2) ASSERT_TRUE(is_marked(app->selection, i)) << i;
    expect_totals_recount();
    EXPECT_EQ(app->totals.selected_bytes, marked.selected_bytes);

    // The page-break copy of a 40000-line file holds every line.
    platform.boxes.clear();
    platform.box_answers = {Answer::yes, Answer::yes};
    platform.file_answers = {master};
    press_char('P');
    write_print_file(*app, 40);
    EXPECT_EQ(platform.boxes.size(), 2u);
    const std::string copy = read_file(app->program_files.print_temp_path);
    EXPECT_EQ(lines_starting_with(copy, "F"), 40000);
    EXPECT_NE(copy.find(lines[39999] + "\r\n"), std::string::npos);
}

// Marking from the keyboard and the drag held below the page go past the
// 16191 lines a saved file holds by default.
TEST_F(WholeFiles, SelectMatchingInsertAndTheHeldDragMarkPastTheDescribedLimits) {
    set_whole_files(*app, true);
    load_lines(listing(40000));
    press_char('F');
    ASSERT_TRUE(platform.dialog_exists(FIND_DIALOG));
    platform.set_control_text(FIND_DIALOG, FIND_EDIT_ID, "TXT");
    send(control_event(FIND_DIALOG, FIND_OK_ID));
    platform.boxes.clear();
    choose(Command::select_matching);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(selected_count(app->totals), 40000);
    expect_totals_recount();

    // Insert flips the current line with every line marked.
    press_scan(0x47);  // Home
    press_scan(0x52);  // Insert
    EXPECT_FALSE(is_marked(app->selection, 0));
    EXPECT_EQ(selected_count(app->totals), 39999);
    choose(Command::unselect_matching);
    EXPECT_EQ(selected_count(app->totals), 0);

    // With 20000 lines marked, a drag held below the last row scrolls on and marks.
    for (int i = 1; i < 40000; i += 2) mark_line(*app, i);
    ASSERT_EQ(selected_count(app->totals), 20000);
    app->page.top_line = 100;
    app->page.bottom_line = 127;
    show_changes(*app, {.page = true});
    platform.clock_us = 0;
    int reads = 0;
    platform.live_input = [&](std::int64_t now) {
        const int y = ++reads == 1 ? 2 + 15 * 27 + 7 : 2000;
        return InputSample{now < 500'000 && reads < 10'000 ? BUTTON_RIGHT : 0, {200, y}};
    };
    send(mouse_event(MouseButton::right, MouseAction::press, 200, 2 + 15 * 27 + 7));
    platform.live_input = nullptr;
    EXPECT_GT(app->page.top_line, 110);
    expect_totals_recount();
}

TEST_F(WholeFiles, AFileTheMemoryCannotHoldIsRefusedAndTheTextStays) {
    load_text("kept\n");
    set_whole_files(*app, true);
    platform.memory = std::int64_t{1} << 20;
    const std::string path = temp.write("big.txt", join_lines(listing(1000)));
    app->master.master_path = path;
    load_master_file(*app);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "File Too Large!");
    EXPECT_EQ(platform.boxes[0].text.rfind(path + "\r\n\r\nLoading this file whole takes about 64.", 0), 0u)
        << platform.boxes[0].text;
    EXPECT_NE(platform.boxes[0].text.find(" of memory, and the machine can give 1.0 MiB now.\r\n"
                                          "The text on screen stays."),
              std::string::npos)
        << platform.boxes[0].text;
    EXPECT_EQ(get_line(app->master, 0), "kept");
    EXPECT_EQ(app->master.last_line, 0);
    EXPECT_EQ(platform.caption(), "list.txt");
    // With room enough it loads.
    platform.memory = std::int64_t{1} << 30;
    load_master_file(*app);
    EXPECT_EQ(app->master.last_line, 999);
}

TEST_F(WholeFiles, LineNumbersPastTheMostAreRefusedOrEndTheLoad) {
    set_whole_files(*app, true);
    app->master.most_lines = 1000;
    load_text("kept\n");
    // So many lines that the samples tell: refused, the text stays.
    const std::string many = temp.write("many.txt", join_lines(listing(5000)));
    app->master.master_path = many;
    platform.boxes.clear();
    load_master_file(*app);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "File Too Large!");
    EXPECT_NE(platform.boxes[0].text.find("This file has more lines than a text can number (1000)."),
              std::string::npos);
    EXPECT_EQ(get_line(app->master, 0), "kept");

    // Long lines where the samples look, short ones between them: the load
    // ends at the last line number, with the lines read so far.
    app->master.most_lines = 100000;
    const std::string long_lines(std::size_t{256} << 10, 'x');  // pieces of 261 bytes
    const std::string empty_lines(std::size_t{1} << 20, '\n');
    const std::string crafted = long_lines + "\n" + empty_lines + long_lines + long_lines + long_lines +
                                "\n" + empty_lines + long_lines + "\n";
    const std::string odd = temp.write("odd.txt", crafted);
    app->master.master_path = odd;
    platform.boxes.clear();
    load_master_file(*app);
    EXPECT_EQ(app->master.last_line, 99999);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "File Not Loaded Whole!");
    EXPECT_NE(platform.boxes[0].text.find("Line numbers end at 100000 after 100000 lines, "),
              std::string::npos)
        << platform.boxes[0].text;
    EXPECT_TRUE(app->master.text_cut);
}

TEST_F(WholeFiles, EscStopsAWholeLoadAndTheLinesReadStay) {
    set_whole_files(*app, true);
    std::string text;
    for (int i = 0; i < 300000; ++i)
        text += "line " + std::to_string(i) + "\n";  // enough steps of the load for Esc to come in one
    const std::string path = temp.write("slow.txt", text);
    // Each look at the clock is a frame later: the load looks for Esc at every step.
    platform.clock_step_us = 20000;
    platform.key_script = {'x', ESCAPE_CHAR};
    app->master.master_path = path;
    load_master_file(*app);
    const MasterText& m = app->master;
    ASSERT_TRUE(m.file_loaded);
    EXPECT_GT(m.last_line, 0);
    EXPECT_LT(m.last_line, 299999);
    for (int i = 0; i <= m.last_line; ++i) ASSERT_EQ(get_line(app->master, i), "line " + std::to_string(i));
    EXPECT_TRUE(m.text_cut);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "File Not Loaded Whole!");
    EXPECT_EQ(platform.boxes[0].buttons, Buttons::ok);
    EXPECT_EQ(platform.boxes[0].text.rfind(path + "\r\n\r\nThe load was stopped with Esc after " +
                                               std::to_string(m.last_line + 1) + " lines, ",
                                           0),
              0u)
        << platform.boxes[0].text;
    EXPECT_EQ(platform.caption(), "slow.txt");
    EXPECT_TRUE(app->page.bottom_line <= m.last_line);
}

// In a whole load the bar runs to the end of the strip whatever the file's
// length, yellow for the first 16190 lines and red after them.
TEST_F(WholeFiles, TheBarShowsTheShareReadAndTurnsRedAtLine16190) {
    set_whole_files(*app, true);
    for (const int width : {20, 60}) {  // read, and mapped (more than 1 MiB)
        SCOPED_TRACE(width);
        std::string text;
        for (int i = 0; i < 40000; ++i) {
            std::string line = "line " + std::to_string(i);
            line.resize(static_cast<std::size_t>(width - 1), '.');
            text += line + "\n";
        }
        const std::string path = temp.write("bar.txt", text);
        std::vector<Rgb> bar;
        platform.on_present = [&] {
            bar.clear();
            for (int x = PROGRESS_LEFT; x <= PROGRESS_LEFT + 511; ++x) bar.push_back(platform.pixel(x, 430));
        };
        app->master.master_path = path;
        load_master_file(*app);
        platform.on_present = nullptr;
        ASSERT_EQ(app->master.last_line, 39999);
        const auto divisor = static_cast<int>(text.size() / PROGRESS_BLOCK + 1);
        const int red_from = 16190 * width / divisor + PROGRESS_LEFT;
        const Rgb yellow = platform.palette_entry(Surface::main, palette::YELLOW);
        const Rgb red{255, 0, 0};
        ASSERT_EQ(bar.size(), 512u);
        for (int x = PROGRESS_LEFT; x <= PROGRESS_LEFT + 511; ++x) {
            const Rgb seen = bar[static_cast<std::size_t>(x - PROGRESS_LEFT)];
            if (x < red_from) {
                ASSERT_EQ(seen, yellow) << x;
            } else if (x > red_from) {
                ASSERT_EQ(seen, red) << x;
            }
        }
    }
}

}  // namespace
}  // namespace tarvello::testing

namespace tarvello::testing {
namespace {

// With the limits lifted a command that copies the text asks the machine
// first: too little memory is said so, and nothing changes.
TEST_F(WholeFiles, CommandsThatCopyTheTextAskForTheMemoryFirst) {
    set_whole_files(*app, true);
    const std::string master = load_lines(listing(40000));
    for (int i = 0; i < 40000; i += 2) mark_line(*app, i);
    platform.memory = std::int64_t{1} << 20;
    const auto refused = [&](const std::string& doing) {
        return !platform.boxes.empty() && platform.boxes.back().caption == "Not Enough Memory!" &&
               platform.boxes.back().text.rfind("To " + doing + " takes about ", 0) == 0;
    };
    choose(Command::view_selected);
    EXPECT_TRUE(refused("show the marked lines"));
    EXPECT_FALSE(app->view.viewing_selected);
    choose(Command::copy_selected);
    EXPECT_TRUE(refused("copy the marked lines"));
    EXPECT_FALSE(platform.clipboard.has_value());
    choose(Command::save_selected);
    EXPECT_TRUE(refused("save the marked lines"));
    EXPECT_TRUE(platform.file_dialogs.empty());
    choose(Command::expand_all_tabs);
    EXPECT_TRUE(refused("expand the tabs"));
    EXPECT_FALSE(app->master.tabs_expanded);
    platform.box_answers = {Answer::yes, Answer::yes};
    platform.file_answers = {master};
    press_char('P');
    write_print_file(*app, 62);
    EXPECT_TRUE(refused("print the file"));
    EXPECT_TRUE(platform.started.empty());
    EXPECT_EQ(selected_count(app->totals), 20000);
    // With the memory there, they go on.
    platform.memory = std::int64_t{8} << 30;
    choose(Command::view_selected);
    EXPECT_TRUE(app->view.viewing_selected);
}

}  // namespace
}  // namespace tarvello::testing
