/*
 * Turns the scripted mouse wheel over the viewer's windows and checks how far the page moves.
 * Wheel deltas add up until they make a whole notch, which becomes three line steps, or a page
 * step with Shift or Ctrl. The part not yet used stays in the application between events, so a
 * test that needs a known start must clear it.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using Wheel = AppTest;

// Notches as a wheel gives them: away from the user is positive.
constexpr int NOTCH = WHEEL_DELTA;

TEST_F(Wheel, ANotchScrollsThreeLinesAPageWithShiftOrCtrl) {
    struct Case {
        const char* what;
        int start_top;
        std::vector<std::pair<int, std::uint16_t>> turns;  // delta and keys, one event each
        int top;
    };
    // A notch is 120. The steps -40, -40 and -39 make -119 and do nothing until the last -1
    // completes it. After -100 a turn of 60 the other way starts again from 60, so the second 60
    // gives one notch up, from 100 to 97.
    const std::vector<Case> cases = {
        {"one notch towards the user", 100, {{-NOTCH, 0}}, 103},
        {"one notch away", 100, {{NOTCH, 0}}, 97},
        {"two notches in one turn", 100, {{-2 * NOTCH, 0}}, 106},
        {"Shift: a page a notch", 100, {{-NOTCH, MK_SHIFT}}, 127},
        {"Ctrl: a page a notch", 100, {{2 * NOTCH, MK_CONTROL}}, 46},
        {"a trackpad's small steps add up", 100, {{-40, 0}, {-40, 0}, {-39, 0}, {-1, 0}}, 103},
        {"parts of a notch do nothing yet", 100, {{-60, 0}, {-59, 0}}, 100},
        {"turning back drops the part turned", 100, {{-100, 0}, {60, 0}, {60, 0}}, 97},
        {"the line scroll stops at the start", 1, {{NOTCH, 0}}, 0},
        {"and at the end", 970, {{-NOTCH, 0}}, 972},
        {"a page stops at the last page", 960, {{-NOTCH, MK_SHIFT}}, 972},
    };
    load_numbered(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case with parts of a notch leaves -119 behind; carried over, it would make the next
        // case's -100 scroll down at once.
        app->wheel.rest = 0;
        app->page.top_line = c.start_top;
        app->page.bottom_line = c.start_top + 27;
        for (const auto& [delta, keys] : c.turns) send(wheel_event(delta, keys, 300, 200));
        EXPECT_EQ(app->page.top_line, c.top);
        EXPECT_EQ(app->page.bottom_line, c.top + 27);
    }
}

TEST_F(Wheel, GoesThroughTheLineScroll) {
    load_numbered(1000);
    app->search.match = Match{40};
    app->view.find_selected_pos = 6;
    // Loading the text may have pumped too, so the count starts here.
    platform.pumps = 0;
    send(wheel_event(-NOTCH, 0, 300, 200));
    // Three one-line steps: the pixels moved, three new rows drawn, the match forgotten.
    EXPECT_EQ(platform.pumps, 3);
    EXPECT_EQ(match_line(app->search), std::nullopt);
    EXPECT_EQ(app->view.find_selected_pos, 0);
    std::string row = "line 31";
    row.resize(VISIBLE_COLUMNS, ' ');
    EXPECT_TRUE(platform.shows_text(3, 407, row, app->colours.normal_fg, app->colours.normal_bg));
}

TEST_F(Wheel, ScrollsTheSelectedViewWhileItIsShown) {
    load_numbered(1000);
    for (int line = 0; line < 100; line += 2) mark_line(*app, line);
    choose(Command::view_selected);
    ASSERT_TRUE(app->view.viewing_selected);
    send(wheel_event(-NOTCH, 0, 300, 200));
    EXPECT_TRUE(app->view.viewing_selected);
    EXPECT_EQ(app->page.top_line, 3);
    EXPECT_EQ(get_line(app->master, app->page.top_line), "line 7");
    // Leaving the view brings back the master page where it was.
    choose(Command::view_master);
    EXPECT_EQ(app->page.top_line, 0);
}

TEST_F(Wheel, OnlyTheMainWindowScrolls) {
    load_numbered(1000);
    Event over_dialog = wheel_event(-NOTCH, 0, 30, 30);
    std::get<WheelTurn>(over_dialog).window = dialog_window(COLOUR_DIALOG);
    send(over_dialog);
    EXPECT_EQ(app->page.top_line, 0);
    // With no text there is nothing to scroll.
    ScriptedPlatform empty;
    // The fixture's application already holds 1000 lines, so the empty case gets an application
    // and a platform of its own.
    App fresh(empty);
    start_up(fresh, "");
    dispatch_event(fresh, wheel_event(-NOTCH, MK_SHIFT, 300, 200));
    EXPECT_EQ(fresh.page.top_line, 0);
    EXPECT_TRUE(empty.boxes.empty());
}

}  // namespace
}  // namespace tarvello::testing
