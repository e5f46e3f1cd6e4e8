/*
 * Checks stepping from page to page between marked lines, forward with S and back with B. Tests
 * mark lines, then hand run() a table of keys with the page or box expected, or send the events
 * themselves. Steps build on one another, since the page on show and the index of the mark found
 * last both carry over. A mark found forward lands on the third row and one found backward third
 * from the bottom, unless the page meets an end of the text.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

const std::string FORWARD_END =
    "No other Selected Lines from this Page on!\r\n\r\nUse Home Key to Search from Page One.\r\n\r\n"
    "Use the B Key at anytime to Back Up.";
const std::string BACKWARD_END =
    "No other Selected Lines before this Page!\r\n\r\nUse End Key to Search from Last Page.\r\n\r\n"
    "Use the S Key to Search Forward.";

// One step: a key (or a page set directly, key 0), then the page or the box expected.
struct Step {
    char key;
    int top, bottom;
    std::string box;  // empty: no box
};

class FindSelected : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        load_numbered(1000);
    }
    void run(const std::vector<Step>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            const auto boxes = platform.boxes.size();
            if (s.key == 0) {
                app->page.top_line = s.top;
                app->page.bottom_line = s.bottom;
                continue;
            }
            press_char(static_cast<unsigned char>(s.key));
            EXPECT_EQ(app->page.top_line, s.top) << "step " << i;
            EXPECT_EQ(app->page.bottom_line, s.bottom) << "step " << i;
            if (s.box.empty()) {
                EXPECT_EQ(platform.boxes.size(), boxes) << "step " << i;
            } else {
                // ASSERT keeps back() off an empty list, but it returns from run() only, so the
                // calling test goes on.
                ASSERT_EQ(platform.boxes.size(), boxes + 1) << "step " << i;
                EXPECT_EQ(platform.boxes.back().text, s.box) << "step " << i;
                EXPECT_EQ(platform.boxes.back().caption, "Find Selected Lines");
                EXPECT_EQ(platform.boxes.back().icon, Icon::information);
            }
        }
    }
};

TEST_F(FindSelected, StepsForwardThenBackThroughTheMarks) {
    for (int line : {100, 105, 200}) mark_line(*app, line);
    // Forward, 100 - 2 = 98 is the new top; backward, 105 + 2 = 107 is the new bottom.
    run({{'S', 98, 125, ""},
         {'S', 198, 225, ""},  // 105 was already on the page
         {'S', 198, 225, FORWARD_END},
         {'B', 80, 107, ""},
         {'B', 75, 102, ""},
         {'B', 75, 102, BACKWARD_END}});
}

TEST_F(FindSelected, BackwardNeedsASmallerIndexExceptOnTheLastPage) {
    for (int line : {100, 105, 200}) mark_line(*app, line);
    // From page 500 the nearest mark above is 200, but its index 2 is the one found last, so B
    // reports none. On the last page that rule is dropped and 200 is found.
    run({{'S', 98, 125, ""},
         {'S', 198, 225, ""},
         {0, 500, 527, ""},
         {'B', 500, 527, BACKWARD_END},
         {0, 972, 999, ""},
         {'B', 175, 202, ""}});
}

TEST_F(FindSelected, AfterEndBackwardFindsTheLastMarkOnOrAboveTheLastPage) {
    for (int line : {100, 960, 990}) mark_line(*app, line);
    press_char('S');
    press_char('S');             // the previous index is now that of 990
    press_scan(0x4F);            // End starts the backward search afresh
    run({{'B', 935, 962, ""}});  // 960 is third from the bottom
}

TEST_F(FindSelected, AMarkOnTheBottomRowCountsAsFromThisPageOn) {
    mark_line(*app, 27);
    // The bottom row of page 0 to 27 is already visible, yet S still moves to it: 27 - 2 = 25.
    run({{'S', 25, 52, ""}});
}

TEST_F(FindSelected, NearTheEndsThePageStopsAtTheText) {
    for (int line : {1, 995}) mark_line(*app, line);
    run({{'S', 972, 999, ""}, {'B', 0, 27, ""}});  // line 1 is on the first page
}

TEST_F(FindSelected, EveryBindingPicksItsDirection) {
    mark_line(*app, 100);
    const std::vector<std::pair<Event, int>> forward = {{char_event('S'), 98},
                                                        {char_event('s'), 98},
                                                        {key_down_event(0x40), 98},
                                                        {menu_event(Command::find_selected), 98}};
    for (const auto& [event, top] : forward) {
        first_page(*app);
        send(event);
        EXPECT_EQ(app->page.top_line, top);
    }
    const std::vector<Event> backward = {char_event('B'), char_event('b'), key_down_event(0x41)};
    for (const Event& event : backward) {
        // With a single mark no smaller index exists, so each key has to start from the last page.
        last_page(*app);
        send(event);
        EXPECT_EQ(app->page.bottom_line, 102);
    }
}

TEST_F(FindSelected, RebuildsAStaleListAndDropsTheMatch) {
    mark_line(*app, 100);
    press_char('S');
    ASSERT_EQ(app->page.top_line, 98);
    first_page(*app);
    mark_line(*app, 50);
    // A new mark puts -1 in the first entry, which tells the next step to rebuild the list.
    ASSERT_EQ(app->selection.selected_list[0], -1);
    app->search.match = Match{0};  // a current match on line 0
    press_char('S');
    EXPECT_EQ(app->page.top_line, 48);
    EXPECT_FALSE(match_line(app->search).has_value());
    EXPECT_EQ(app->selection.selected_list[0], 50);
}

TEST_F(FindSelected, LeavesTheSelectedViewFirst) {
    for (int line : {100, 105}) mark_line(*app, line);
    choose(Command::view_selected);
    ASSERT_TRUE(app->view.viewing_selected);
    press_char('S');
    EXPECT_FALSE(app->view.viewing_selected);
    EXPECT_EQ(app->page.top_line, 98);
    EXPECT_TRUE(platform.shows_text(3, 32, "line 101", app->colours.selected_fg, app->colours.selected_bg));
}

}  // namespace
}  // namespace tarvello::testing
