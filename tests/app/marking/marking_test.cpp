#include "page_view/changes.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// The middle of a page row, as the cursor would be over it.
constexpr int row_y(int row) { return 2 + row * 15 + 7; }

InputSample held(int row) { return {BUTTON_RIGHT, {200, row_y(row)}}; }
InputSample released(int row) { return {0, {200, row_y(row)}}; }

std::vector<int> marked_lines(const App& app) {
    std::vector<int> out;
    for (int line = 0; line < MARK_BITS; ++line)
        if (is_marked(app.selection, line)) out.push_back(line);
    return out;
}

// Marks a line as the right button does, without the drawing.
class Marking : public AppTest {
protected:
    // A right press on `row`, then the cursor and buttons as the samples give them.
    void right_press(int row, std::vector<InputSample> samples, MouseAction action = MouseAction::press) {
        platform.input.assign(samples.begin(), samples.end());
        send(mouse_event(MouseButton::right, action, 200, row_y(row)));
    }
    const ColourScheme& colours() const { return app->colours; }
};

TEST_F(Marking, AClickFlipsTheLineUnderTheCursorAndRedrawsIt) {
    load_numbered(50);
    right_press(3, {released(3)});
    EXPECT_EQ(marked_lines(*app), std::vector<int>{3});
    EXPECT_TRUE(row_background_is(3, colours().selected_bg));
    EXPECT_TRUE(platform.shows_text(3, 47, "line 4", colours().selected_fg, colours().selected_bg));
    EXPECT_TRUE(row_background_is(2, colours().normal_bg));
    EXPECT_EQ(app->totals.selected_plain, 1);
    EXPECT_TRUE(app->selection.selection_changed);

    right_press(3, {released(3)});
    EXPECT_TRUE(marked_lines(*app).empty());
    EXPECT_TRUE(row_background_is(3, colours().normal_bg));
    EXPECT_EQ(app->totals.selected_plain, 0);
    // Unmarking by hand never clears the changed flag.
    EXPECT_TRUE(app->selection.selection_changed);
}

TEST_F(Marking, TheLiveCursorDecidesTheLineNotThePress) {
    load_numbered(50);
    platform.input = {released(7)};
    send(mouse_event(MouseButton::right, MouseAction::press, 200, row_y(2)));
    EXPECT_EQ(marked_lines(*app), std::vector<int>{7});
}

TEST_F(Marking, ADragFlipsEachLineOnceAndAgainOnlyWhenReturning) {
    load_numbered(50);
    // Down from 10 to 14 and back up to 12; each sample is one pass of the loop.
    right_press(10, {held(10), held(10), held(11), held(12), held(13), held(14), held(14), held(13), held(12),
                     released(12)});
    // 13 and 12 flip again on the way up: neither was the line flipped just before.
    EXPECT_EQ(marked_lines(*app), (std::vector<int>{10, 11, 14}));
    for (int row = 9; row <= 15; ++row) {
        const bool marked = row == 10 || row == 11 || row == 14;
        EXPECT_TRUE(row_background_is(row, marked ? colours().selected_bg : colours().normal_bg)) << row;
    }
    EXPECT_EQ(app->totals.selected_plain, 3);
    EXPECT_TRUE(platform.input.empty());
    EXPECT_GE(platform.pumps, 10);
}

// A pass of the loop waits for the screen, so a fast hand crosses several
// rows between two samples of the cursor: each is reached in turn.
TEST_F(Marking, RowsCrossedBetweenTwoSamplesAreReachedInTurn) {
    struct Case {
        const char* what;
        int lines;
        std::vector<int> ys;  // the cursor's y at each pass; the button is let go at the last
        std::vector<int> marked;
    };
    const std::vector<Case> cases = {
        {"53 pixels a pass", 50, {row_y(1), row_y(1) + 53, row_y(1) + 106}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"down, then back up over the rows", 50, {row_y(2), row_y(6), row_y(3)}, {2, 6}},
        {"up from below the page", 100, {row_y(40), row_y(25)}, {25, 26, 27}},
        {"in from above the text", 50, {-40, row_y(2)}, {0, 1, 2}},
        {"out past the end of a short file", 10, {row_y(7), row_y(20)}, {7, 8, 9}},
        // Every row below flips on the way out and again on the way back,
        // except the last one reached out there; held below the page, it
        // scrolled one line and that line came on.
        {"far below the page and back", 50, {row_y(4), 30000, row_y(4)}, {4, 28}},
        {"standing still", 50, {row_y(4), row_y(4) + 5, row_y(4) - 5}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load_numbered(c.lines);
        std::vector<InputSample> samples;
        for (std::size_t k = 0; k < c.ys.size(); ++k)
            samples.push_back({k + 1 < c.ys.size() ? BUTTON_RIGHT : 0, {200, c.ys[k]}});
        right_press(0, samples);
        EXPECT_EQ(marked_lines(*app), c.marked);
        for (const int line : c.marked)
            EXPECT_TRUE(row_background_is(line - app->page.top_line, colours().selected_bg)) << line;
        EXPECT_EQ(selected_count(app->totals), static_cast<int>(c.marked.size()));
    }
}

TEST_F(Marking, ADoubleClickFlipsTheLineTwice) {
    load_numbered(50);
    right_press(5, {released(5)}, MouseAction::press);
    right_press(5, {released(5)}, MouseAction::double_click);
    EXPECT_TRUE(marked_lines(*app).empty());
    EXPECT_TRUE(row_background_is(5, colours().normal_bg));
}

TEST_F(Marking, RowsOutsideTheTextFlipNothing) {
    load_numbered(5);  // rows 0 to 4
    struct Case {
        const char* where;
        int y;
    };
    const std::vector<Case> cases = {
        {"above the first row", 0}, {"below the last row", row_y(5)}, {"far below", row_y(20)}};
    for (const Case& c : cases) {
        platform.input = {{0, {200, c.y}}};
        send(mouse_event(MouseButton::right, MouseAction::press, 200, row_y(0)));
        EXPECT_TRUE(marked_lines(*app).empty()) << c.where;
    }
    EXPECT_EQ(selected_count(app->totals), 0);
}

TEST_F(Marking, APressOnTheStatusStripMarksNothing) {
    load_numbered(50);
    platform.input = {released(0)};
    send(mouse_event(MouseButton::right, MouseAction::press, 200, 430));
    EXPECT_TRUE(marked_lines(*app).empty());
}

TEST_F(Marking, WithNoFileLoadedThereIsNothingToMark) {
    platform.input = {released(0)};
    send(mouse_event(MouseButton::right, MouseAction::press, 200, row_y(0)));
    EXPECT_TRUE(marked_lines(*app).empty());
    EXPECT_EQ(selected_count(app->totals), 0);
}

TEST_F(Marking, TheMarkedPageLinesFollowTheScrolledPage) {
    load_numbered(200);
    app->page.top_line = 100;
    app->page.bottom_line = 127;
    show_changes(*app, {.page = true});
    right_press(2, {held(2), released(3)});
    EXPECT_EQ(marked_lines(*app), (std::vector<int>{102, 103}));
}

TEST_F(Marking, ADragRedrawsOnlyTheFlippedRowsNeverThePage) {
    load_numbered(50);
    // Paint over two rows the drag does not touch and the page numbers: a
    // full redraw would repaint them.
    platform.fill_rect(Surface::main, {3, 2 + 20 * 15, 634, 2 + 20 * 15 + 14}, Paint(4));
    platform.fill_rect(Surface::main, {3, 2, 634, 16}, Paint(4));
    platform.fill_rect(Surface::main, {371, 425, 410, 439}, Paint(4));
    right_press(10, {held(10), held(11), held(12), released(12)});
    EXPECT_TRUE(row_background_is(20, 4));
    EXPECT_TRUE(row_background_is(0, 4));
    EXPECT_EQ(platform.pixel(380, 430), platform.palette_entry(Surface::main, 4));
    for (int row = 10; row <= 12; ++row) EXPECT_TRUE(row_background_is(row, colours().selected_bg));
}

TEST_F(Marking, TheStatusTotalsFollowEachFileLine) {
    load_lines({"COMMAND  COM     47845  12-21-26  12:00a", "DOS          <DIR>      12-21-26  12:00a",
                "AUTOEXEC BAT       155  12-21-26  12:00a"});
    const auto shows = [&](int x, const std::string& text) {
        return platform.shows_text(x, 425, text, colours().data_fg, colours().status_bg);
    };
    right_press(0, {held(0), held(1), released(2)});
    EXPECT_EQ(app->totals.selected_files, 2);
    EXPECT_EQ(app->totals.selected_plain, 1);
    EXPECT_EQ(app->totals.selected_bytes, 48000);
    EXPECT_TRUE(shows(75, "    48000"));
    EXPECT_TRUE(shows(171, " 30.00"));
    EXPECT_TRUE(shows(283, "   2"));

    right_press(0, {released(0)});
    EXPECT_EQ(app->totals.selected_bytes, 155);
    EXPECT_TRUE(shows(75, "      155"));
    EXPECT_TRUE(shows(283, "   1"));
}

TEST_F(Marking, UnmarkingNeverDrivesATotalBelowZero) {
    load_lines({"BIG      DAT     50000", "NOTE", "SMALL    DAT        10"});
    mark_line(*app, 0);
    mark_line(*app, 1);
    mark_line(*app, 2);
    // As after an earlier clamp: the totals say less than the marks.
    app->totals.selected_bytes = 100;
    app->totals.selected_plain = 0;
    right_press(0, {held(0), released(1)});
    EXPECT_EQ(app->totals.selected_bytes, 0);
    EXPECT_EQ(app->totals.selected_files, 0);
    EXPECT_EQ(app->totals.selected_plain, 0);
    EXPECT_EQ(app->totals.cost_text, " 30.00");
}

TEST_F(Marking, APressIsRefusedOnceTheClickLimitIsSelected) {
    load_numbered(16300);
    for (int line = 0; line < CLICK_SELECT_LIMIT; ++line) mark_line(*app, line + 100);
    ASSERT_EQ(selected_count(app->totals), CLICK_SELECT_LIMIT);
    right_press(0, {released(0)});
    EXPECT_FALSE(is_marked(app->selection, 0));
    EXPECT_FALSE(app->selection.selection_changed);
    EXPECT_EQ(platform.input.size(), 1u);  // not even the cursor was read
}

TEST_F(Marking, ADragStopsAtTheDragLimitWhileTheButtonIsHeld) {
    load_numbered(16400);
    for (int line = 0; line < CLICK_SELECT_LIMIT - 1; ++line) mark_line(*app, line + 100);
    std::vector<InputSample> samples;
    for (int row = 0; row <= 12; ++row) samples.push_back(held(row));
    right_press(0, samples);
    // 16190 + 7 = 16197 lines: rows 0 to 6 flip, then the loop ends.
    std::vector<int> top;
    for (int line : marked_lines(*app))
        if (line < 100) top.push_back(line);
    EXPECT_EQ(top, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(selected_count(app->totals), DRAG_SELECT_LIMIT);
    EXPECT_EQ(platform.input.size(), 6u);
}

TEST_F(Marking, RowsCrossedInOneJumpFlipInTheOrderCrossedUpToTheDragLimit) {
    load_numbered(16400);
    for (int line = 0; line < CLICK_SELECT_LIMIT - 4; ++line) mark_line(*app, line + 100);
    // From the bottom row straight up to the top: the first rows reached are the lowest.
    right_press(27, {held(27), held(0), held(0)});
    std::vector<int> top;
    for (int line : marked_lines(*app))
        if (line < 100) top.push_back(line);
    EXPECT_EQ(top, (std::vector<int>{18, 19, 20, 21, 22, 23, 24, 25, 26, 27}));
    EXPECT_EQ(selected_count(app->totals), DRAG_SELECT_LIMIT);
}

// Held below the last row or above the first, the page scrolls a line a
// display frame and every line it brings on is marked, as the rows crossed
// are; the scrolling ends at the ends of the text and with the button.
TEST_F(Marking, HeldPastThePageTheDragScrollsALineAFrameAndMarksEachLine) {
    struct Case {
        const char* what;
        int lines, top;
        int from_row;
        int y;           // where the cursor is held after the press
        int release_ms;  // on the scripted clock
        int top_after;
        std::vector<int> marked;  // first and last marked line
    };
    const std::vector<Case> cases = {
        // 30 frames in half a second: lines 20 to 27 as crossed, then 28 to 57.
        {"below the last row", 1000, 0, 20, 423, 500, 30, {20, 57}},
        {"far below the window", 1000, 0, 20, 2000, 500, 30, {20, 57}},
        {"above the first row", 1000, 500, 5, 0, 500, 470, {470, 505}},
        {"to the end of the text", 40, 0, 20, 423, 2000, 12, {20, 39}},
        {"to the start of the text", 1000, 10, 5, -50, 2000, 0, {0, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load_numbered(c.lines);
        app->page.top_line = c.top;
        app->page.bottom_line = c.top + 27;
        show_changes(*app, {.page = true});
        platform.clock_us = 0;
        platform.frames = 0;
        int reads = 0;
        platform.live_input = [&](std::int64_t now) {
            // The press, then the cursor out there; a pass that scrolls waits a frame.
            const int y = ++reads == 1 ? row_y(c.from_row) : c.y;
            const bool down = now < std::int64_t{c.release_ms} * 1000 && reads < 10'000;
            return InputSample{down ? BUTTON_RIGHT : 0, {200, y}};
        };
        send(mouse_event(MouseButton::right, MouseAction::press, 200, row_y(c.from_row)));
        platform.live_input = nullptr;
        EXPECT_EQ(app->page.top_line, c.top_after);
        EXPECT_EQ(app->page.bottom_line, c.top_after + 27);
        std::vector<int> expected;
        for (int line = c.marked[0]; line <= c.marked[1]; ++line) expected.push_back(line);
        EXPECT_EQ(marked_lines(*app), expected);
        EXPECT_EQ(selected_count(app->totals), static_cast<int>(expected.size()));
        EXPECT_EQ(platform.frames, std::abs(c.top_after - c.top));
        // The rows of the marked lines on the page are drawn marked.
        for (int line = std::max(c.marked[0], c.top_after); line <= std::min(c.marked[1], c.top_after + 27);
             ++line)
            EXPECT_TRUE(row_background_is(line - c.top_after, colours().selected_bg)) << line;
        clear_selection(app->selection, app->totals);
    }
}

// The press itself scrolls nothing, and lines crossed out there and back
// are flipped back as a drag inside the page would.
TEST_F(Marking, BackFromBelowThePageTheDragUnmarksWhatItCrosses) {
    load_numbered(100);
    // Press on row 25, three passes below the page, then back up to row 26.
    right_press(25, {held(25), held(28), held(28), held(28), held(26), released(26)});
    // 25 to 27 as crossed, 28 to 30 as the page scrolled by three; back up,
    // 30 was the line flipped just before, 29 flips back.
    EXPECT_EQ(app->page.top_line, 3);
    EXPECT_EQ(marked_lines(*app), (std::vector<int>{25, 26, 27, 28, 30}));
}

}  // namespace
}  // namespace tarvello::testing

namespace tarvello::testing {
namespace {

// The model under the drag and Insert: the mark and the totals change, and
// the change says what is to be drawn again.
TEST(FlipMark, FlipsTheMarkAndTellsWhetherTheStripsTotalsChanged) {
    MasterText m;
    m.text = split_block("COMMAND  COM     47845 01-01-94\na plain line\n", 10);
    m.last_line = 1;
    m.file_loaded = true;
    Selection s;
    Totals t;
    struct Case {
        int line;
        bool marked_after;
        bool totals;
        int files, plain;
        std::int64_t bytes;
    };
    const std::vector<Case> cases = {
        {0, true, true, 1, 0, 47845},
        {1, true, false, 1, 1, 47845},
        {0, false, true, 0, 1, 0},
        {1, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const MarkChange change = flip_mark(s, t, m, c.line);
        EXPECT_EQ(change.line, c.line);
        EXPECT_EQ(change.totals, c.totals);
        EXPECT_EQ(is_marked(s, c.line), c.marked_after);
        EXPECT_EQ(t.selected_files, c.files);
        EXPECT_EQ(t.selected_plain, c.plain);
        EXPECT_EQ(t.selected_bytes, c.bytes);
        EXPECT_EQ(t.cost_text, compute_cost(t));
        const Changes shown = mark_changes(change);
        EXPECT_EQ(std::vector<int>(shown.lines.begin(), shown.lines.end()), std::vector<int>{c.line});
        EXPECT_EQ(shown.totals, c.totals);
    }
}

}  // namespace
}  // namespace tarvello::testing
