// A session at the limits of the tables: a master of more than one bank,
// every line of a saved file re-selected, marks dragged past the list's
// length, then the selected view, Find Selected, saving and unselecting.

#include <sstream>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

std::string listing_line(int i) {
    std::string name = "F" + std::to_string(i);
    name.resize(9, ' ');
    return name + "TXT" + right_aligned(i % 9 == 0 ? 0 : 1000 + i, 10) + "  12-01-96   9:15a";
}

class SelectionLimits : public AppTest {
protected:
    void expect_page_in_text() {
        const PageView& pv = app->page;
        EXPECT_EQ(pv.bottom_line, pv.top_line + pv.lines_per_page);
        EXPECT_GE(pv.top_line, 0);
        EXPECT_LE(pv.bottom_line, app->master.last_line);
    }
    // Right button down on the last row, dragged up over the whole page.
    void drag_over_page() {
        for (int row = 27; row >= 0; --row) platform.input.push_back({BUTTON_RIGHT, {40, 2 + 15 * row + 7}});
        platform.input.push_back({0, {40, 9}});
        send(mouse_event(MouseButton::right, MouseAction::press, 40, 2 + 15 * 27 + 7));
    }
};

TEST_F(SelectionLimits, MoreMarksThanTheListHoldsStayConsistent) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 16400; ++i) lines.push_back(listing_line(i));
    const std::string master = load_lines(lines, "big.txt");
    ASSERT_EQ(app->master.last_line, 16399);

    // Re-select from the master itself: told that the file is too long, OK
    // marks its first 16190 lines.
    platform.box_answers = {Answer::yes, Answer::ok};
    platform.file_answers = {master};
    choose(Command::reselect);
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].buttons, Buttons::ok_cancel);
    EXPECT_EQ(selected_count(app->totals), RESELECT_MAX_LINES);
    expect_totals_recount();

    // Drag over the last page: marks grow to the drag limit and stop there.
    press_scan(0x4F);  // End
    expect_page_in_text();
    drag_over_page();
    EXPECT_GT(selected_count(app->totals), MAX_LISTED);
    EXPECT_EQ(selected_count(app->totals), DRAG_SELECT_LIMIT);
    const int marked = selected_count(app->totals);
    // At the click limit a further drag changes nothing.
    press_scan(0x49);  // Page Up
    drag_over_page();
    EXPECT_EQ(selected_count(app->totals), marked);

    // The view shows the first 16191 marked lines and gives the page back.
    const PageView before = app->page;
    choose(Command::view_selected);
    ASSERT_TRUE(app->view.viewing_selected);
    EXPECT_EQ(app->master.last_line, MAX_LISTED - 1);
    press_scan(0x4F);
    expect_page_in_text();
    // Lines 1-16190 from the re-select, then the lowest of the dragged ones.
    EXPECT_EQ(get_line(app->master, app->master.last_line), lines[16399 - (marked - RESELECT_MAX_LINES) + 1]);
    choose(Command::view_master);
    ASSERT_FALSE(app->view.viewing_selected);
    EXPECT_EQ(app->page.top_line, before.top_line);
    EXPECT_EQ(app->page.bottom_line, before.bottom_line);
    EXPECT_EQ(app->master.last_line, 16399);
    // Back in the master the strip describes every mark again, not the view's rows.
    expect_totals_recount();

    // Find Selected goes only to marked lines of the master.
    for (int k = 0; k < 5; ++k) {
        press_char(k % 2 ? 'B' : 'S');
        expect_page_in_text();
        if (app->view.find_selected_line >= 0) {
            EXPECT_TRUE(is_marked(app->selection, app->view.find_selected_line));
        }
    }

    // The saved file holds the first 16191 marked lines, once the user agrees.
    const std::string saved = temp.path() + "/order.txt";
    platform.file_answers = {saved};
    platform.box_answers = {Answer::ok};
    platform.boxes.clear();
    choose(Command::save_selected);
    ASSERT_FALSE(platform.boxes.empty());
    EXPECT_EQ(platform.boxes[0].text.rfind(std::to_string(marked) + " lines are marked", 0), 0u);
    const std::string text = read_file(saved);
    std::istringstream in(text);
    std::string row;
    int rows = 0;
    while (std::getline(in, row)) rows += row.rfind('F', 0) == 0;
    EXPECT_EQ(rows, MAX_LISTED);
    // The total line describes the lines the file holds, the strip every mark
    // the page shows; the marks left out are not saved, so Exit still asks.
    std::int64_t saved_bytes = 0;
    int saved_files = 0;
    build_selected_list(app->selection, app->master);
    for (int k = 0; k < MAX_LISTED; ++k) {
        const auto size =
            size_field(get_line(app->master, app->selection.selected_list[static_cast<std::size_t>(k)]));
        if (size >= 1) {
            ++saved_files;
            saved_bytes += size;
        }
    }
    EXPECT_NE(text.find("     Total:" + right_aligned(saved_bytes, 10)), std::string::npos);
    expect_totals_recount();
    EXPECT_GT(app->totals.selected_files, saved_files);
    EXPECT_TRUE(app->selection.selection_changed);
    platform.boxes.clear();
    platform.box_answers = {Answer::cancel};
    press_char(27);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Do you want to SAVE selected lines?");

    platform.box_answers = {Answer::yes};
    choose(Command::unselect_all);
    EXPECT_EQ(selected_count(app->totals), 0);
    expect_totals_recount();
    EXPECT_FALSE(app->ended);
}

}  // namespace
}  // namespace tarvello::testing
