#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

constexpr int L = BUTTON_LEFT, R = BUTTON_RIGHT, M = BUTTON_MIDDLE;

struct ClickCase {
    const char* name;
    int x, y;
    int start_top;
    std::vector<int> buttons;  // the live button state, one sample per test
    int top;                   // where the page ends up
    int pumps;                 // messages taken, each followed by a validation
    int pauses;                // of 110 ms each
    int samples_left;          // samples not read when the click was done
};

using ClickPaging = AppTest;

TEST_F(ClickPaging, ZonesHalvesAndHoldLoops) {
    const std::vector<ClickCase> cases = {
        // Zone A pages once at the press, then waits for the repeat delay
        // while held, a message and a frame at a time.
        {"A up, a click", 0, 0, 100, {L}, 73, 1, 0, 0},
        {"A down, held within the delay", 124, 212, 100, {L, L, L}, 127, 3, 0, 0},
        {"A already released", 60, 300, 100, {0}, 127, 1, 0, 0},
        {"A right button down too", 60, 300, 100, {L | R}, 100, 0, 0, 0},
        {"A middle button ends the wait", 60, 300, 100, {L, L | M, L}, 127, 1, 0, 1},
        {"A strip is the lower half", 60, 430, 100, {L}, 127, 1, 0, 0},
        {"A stops at the last page", 60, 300, 960, {L, L, L}, 972, 3, 0, 0},
        // Zone B steps once, then takes messages until every button is up.
        {"B up after release", 125, 211, 100, {}, 73, 1, 0, 0},
        {"B down waits for all buttons", 254, 212, 100, {L, L, R, 0}, 127, 4, 0, 0},
        {"B stops at the first all-up", 200, 300, 100, {L, 0, L}, 127, 2, 0, 1},
        {"B strip is the lower half", 200, 439, 100, {}, 127, 1, 0, 0},
        // Zone C scrolls one line at the press, the same way; the line takes one message.
        {"C up, a click", 255, 211, 100, {L}, 99, 1, 0, 0},
        {"C down, held within the delay", 589, 212, 100, {L, L}, 101, 1, 0, 0},
        {"C already released", 400, 300, 100, {0}, 101, 1, 0, 0},
        {"C right button down too", 400, 300, 100, {L | R}, 100, 0, 0, 0},
        {"C middle button ends the wait", 400, 300, 100, {L, L | M, L}, 101, 1, 0, 1},
        {"C just above the strip", 400, 422, 100, {L}, 101, 1, 0, 0},
        {"C held at the end", 400, 300, 972, {L, L, L}, 972, 0, 0, 0},
        {"C strip searches and waits", 300, 423, 100, {L, L, 0, L}, 100, 0, 0, 1},
        // Zone D tests before each line and pauses 110 ms after it.
        {"D up held", 590, 100, 100, {L, L}, 98, 2, 2, 0},
        {"D down held", 639, 300, 100, {L, L, L}, 103, 3, 3, 0},
        {"D already released", 600, 300, 100, {0}, 100, 0, 0, 0},
        {"D strip searches and waits", 600, 439, 100, {R, 0, L}, 100, 0, 0, 1},
    };
    load_numbered(1000);
    for (const MouseAction action : {MouseAction::press, MouseAction::double_click}) {
        for (const ClickCase& c : cases) {
            SCOPED_TRACE(c.name);
            app->page.top_line = c.start_top;
            app->page.bottom_line = c.start_top + app->page.lines_per_page;
            platform.input.clear();
            for (const int b : c.buttons) platform.input.push_back({b, {c.x, c.y}});
            platform.pumps = platform.validations = 0;
            platform.pauses.clear();
            send(mouse_event(MouseButton::left, action, c.x, c.y));
            EXPECT_EQ(app->page.top_line, c.top);
            EXPECT_EQ(app->page.bottom_line, c.top + 27);
            EXPECT_EQ(platform.pumps, c.pumps);
            EXPECT_EQ(platform.validations, c.pumps);
            EXPECT_EQ(platform.pauses, std::vector<int>(static_cast<std::size_t>(c.pauses), 110));
            EXPECT_EQ(platform.input.size(), static_cast<std::size_t>(c.samples_left));
        }
    }
}

// The left button goes down at 0 and up at `release_ms` on the scripted
// clock, which moves a display frame at a time while a zone waits.
class HeldPress : public ClickPaging {
protected:
    // Where the page's top line ends up from `start`.
    int press_for(int x, int y, int release_ms, int start = 10000) {
        app->page.top_line = start;
        app->page.bottom_line = start + 27;
        platform.clock_us = 0;
        platform.frames = 0;
        platform.pauses.clear();
        int reads = 0;
        // Without the frames the clock would never move: stop the loop all the same.
        platform.live_input = [&](std::int64_t now) {
            const bool down = now < std::int64_t{release_ms} * 1000 && ++reads < 100'000;
            return InputSample{down ? L : 0, {x, y}};
        };
        send(mouse_event(MouseButton::left, MouseAction::press, x, y));
        platform.live_input = nullptr;
        return app->page.top_line;
    }
};

// A person's click lasts 30 to 120 ms, and up to 400 ms is still a click:
// zones A and C move exactly one page or line for it, both ways.
TEST_F(HeldPress, AClickOfUpTo400MsStepsExactlyOnce) {
    load_numbered(32380);
    for (const int ms : {0, 1, 30, 100, 120, 250, 399, 400}) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(press_for(60, 300, ms), 10027);
        EXPECT_EQ(press_for(60, 100, ms), 9973);
        EXPECT_EQ(press_for(400, 300, ms), 10001);
        EXPECT_EQ(press_for(400, 100, ms), 9999);
        // Zone D tests first, and its pause makes one line of a click of up to 120 ms.
        if (ms <= 120) {
            EXPECT_LE(press_for(600, 300, ms), 10001);
        }
    }
}

// The button is let go while the window is minimised or another window has
// the focus, so its release never comes: every loop that waits for one ends
// once the window is hidden, and the program goes on.
TEST_F(ClickPaging, AHoldEndsWhenTheWindowIsHiddenThoughNoReleaseComes) {
    struct Case {
        const char* what;
        MouseButton button;
        int x, y;
    };
    const std::vector<Case> cases = {
        {"A, paging while held", MouseButton::left, 60, 300},
        {"B, one page then waiting", MouseButton::left, 200, 300},
        {"C, lines while held", MouseButton::left, 400, 300},
        {"D, slow lines while held", MouseButton::left, 600, 100},
        {"C on the strip, a search then waiting", MouseButton::left, 400, 430},
        {"right button on the strip", MouseButton::right, 400, 430},
        {"right-button drag", MouseButton::right, 400, 100},
    };
    load_numbered(32380);
    constexpr int HIDDEN_AFTER = 20;  // reads of the buttons
    constexpr int GIVE_UP = 100'000;  // a loop that never ends would end the test here
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->page.top_line = 10000;
        app->page.bottom_line = 10027;
        platform.active = true;
        int reads = 0;
        const int held = c.button == MouseButton::left ? L : R;
        platform.live_input = [&](std::int64_t) {
            if (++reads >= HIDDEN_AFTER) platform.active = false;
            return InputSample{reads < GIVE_UP ? held : 0, {c.x, c.y}};
        };
        send(mouse_event(c.button, MouseAction::press, c.x, c.y));
        platform.live_input = nullptr;
        EXPECT_LE(reads, HIDDEN_AFTER + 1);
        EXPECT_FALSE(app->in_handler);
        // The page is the program's again.
        platform.active = true;
        press_scan(0x47);  // Home
        EXPECT_EQ(app->page.top_line, 0);
    }
}

// Held past the delay, a step a display frame: the rate of a held button stays.
TEST_F(HeldPress, HeldPastTheDelayItStepsOncePerDisplayFrame) {
    struct Case {
        const char* what;
        int x, y;
        int release_ms;
        int steps;  // pages or lines
        int pauses;
    };
    // The press steps at 0; the repeats at frames 24 (400 ms) and on, while the button is down.
    const std::vector<Case> cases = {
        {"C, lower half, 450 ms", 400, 300, 450, 4, 0},
        {"C, lower half, 1 s", 400, 300, 1000, 37, 0},
        {"C, upper half, 1 s", 400, 100, 1000, -37, 0},
        {"A, lower half, 1 s", 60, 300, 1000, 37, 0},
        // Zone D keeps its own rhythm: a line, a frame and 110 ms.
        {"D, lower half, 1 s", 600, 300, 1000, 8, 8},
    };
    load_numbered(32380);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int moved = press_for(c.x, c.y, c.release_ms) - 10000;
        EXPECT_EQ(moved, c.x < 125 ? c.steps * 27 : c.steps);
        EXPECT_EQ(platform.pauses, std::vector<int>(static_cast<std::size_t>(c.pauses), 110));
    }
    // 60 lines a second once it repeats: 36 lines in the 0.6 s after the delay.
    press_for(400, 300, 1000);
    EXPECT_EQ(platform.frames, 60);
}

TEST_F(HeldPress, HeldLineScrollDrawsEachNewRow) {
    load_numbered(1000);
    // A line at the press and four repeats after the delay.
    ASSERT_EQ(press_for(400, 300, 460, 0), 5);
    std::string row = "line 33";
    row.resize(VISIBLE_COLUMNS, ' ');
    EXPECT_TRUE(platform.shows_text(3, 407, row, app->colours.normal_fg, app->colours.normal_bg));
    row = "line 6";
    row.resize(VISIBLE_COLUMNS, ' ');
    EXPECT_TRUE(platform.shows_text(3, 2, row, app->colours.normal_fg, app->colours.normal_bg));
}

TEST_F(ClickPaging, TheStripZoneSearchesOnceInItsDirection) {
    struct Case {
        int x, start_top;
        std::string key;
        bool upward;
        int match;
    };
    load_numbered(1000);
    for (const Case& c : {Case{300, 0, "line 700", false, 699}, Case{639, 972, "line 300", true, 299}}) {
        SCOPED_TRACE(c.key);
        app->page.top_line = c.start_top;
        app->page.bottom_line = c.start_top + 27;
        app->search.search_text = app->search.search_key = c.key;
        app->search.search_upward = !c.upward;
        platform.boxes.clear();
        platform.input.assign(3, {L, {c.x, 430}});
        send(mouse_event(MouseButton::left, MouseAction::press, c.x, 430));
        EXPECT_EQ(app->search.search_upward, c.upward);
        EXPECT_TRUE(match_line(app->search).has_value());
        EXPECT_EQ(match_line(app->search), c.match);
        // A second search would have found nothing and said so.
        EXPECT_TRUE(platform.boxes.empty());
        EXPECT_TRUE(platform.input.empty());
    }
}

TEST_F(ClickPaging, OtherWindowsAndButtonsDoNotPage) {
    load_numbered(1000);
    for (const Event& e :
         {mouse_event(MouseButton::left, MouseAction::press, 60, 300, dialog_window(NUMBER_DIALOG)),
          mouse_event(MouseButton::left, MouseAction::release, 60, 300),
          mouse_event(MouseButton::middle, MouseAction::press, 60, 300),
          mouse_event(MouseButton::none, MouseAction::move, 200, 300)}) {
        platform.input.assign(3, {L, {60, 300}});
        send(e);
        EXPECT_EQ(app->page.top_line, 0);
    }
}

}  // namespace
}  // namespace tarvello::testing
