#include <cstdint>

#include "navigation/navigation.h"

namespace tarvello {

namespace {

constexpr int ZONE_B_LEFT = 125;
constexpr int ZONE_C_LEFT = 255;
constexpr int ZONE_D_LEFT = 590;
constexpr int LOWER_HALF_TOP = 212;
constexpr int ZONE_D_STEP_MS = 110;  // two timer ticks of 55 ms
// How long a press is a click: held longer, zones A and C repeat.
constexpr int REPEAT_DELAY_MS = 400;

// Whether the hold goes on: read at each step, not from the event, the left
// button down and the right and middle up, on a window still shown with the
// focus (a release while it was hidden never comes as an event).
bool held(InputState& input) {
    const int b = input.held_buttons();
    return (b & BUTTON_LEFT) != 0 && (b & (BUTTON_RIGHT | BUTTON_MIDDLE)) == 0;
}

// One pending message gets only its default handling; no repaint stays pending.
void take_one_message(InputState& input) {
    input.pump_one_message();
    input.validate_client();
}

// The press steps at once, whatever the button does next, so a click of
// any length moves one page or line. Held past the repeat delay, the steps
// go on once a display frame: each page or line is on the screen before the
// next, at a pace a person can follow. Another button down at the press
// makes it no click.
using Step = std::function<void()>;

void repeat_while_held(InputState& input, const Step& step, const Step& between) {
    if ((input.held_buttons() & (BUTTON_RIGHT | BUTTON_MIDDLE)) != 0) return;
    const std::int64_t repeat_at = input.now_us() + std::int64_t{REPEAT_DELAY_MS} * 1000;
    step();
    between();
    while (input.now_us() < repeat_at) {
        if (!held(input)) return;
        between();
    }
    while (held(input)) {
        step();
        between();
    }
}

void page_while_held(InputState& input, const Step& step) {
    repeat_while_held(input, step, [&input] {
        take_one_message(input);
        input.wait_frame();
    });
}

void page_once(InputState& input, const Step& step) {
    step();
    do {
        take_one_message(input);
    } while (input.held_buttons() != 0);
}

void scroll_while_held(InputState& input, const Step& step) {
    repeat_while_held(input, step, [&input] { input.wait_frame(); });
}

// Tests first: a press let go before it is looked at moves nothing, and
// each line waits its pause, so a click moves one line at most.
void scroll_slowly_while_held(InputState& input, const Step& step) {
    while (held(input)) {
        step();
        input.wait_frame();
        input.pause_ms(ZONE_D_STEP_MS);
    }
}

// Queued messages stay queued while this waits.
void search_once(InputState& input, const Step& search) {
    search();
    while (input.held_buttons() != 0) {
    }
}

}  // namespace

void click_paging(InputState& input, int status_y, Point at, const PagingSteps& steps) {
    const int x = at.x;
    const int y = at.y;
    const bool upper = y < LOWER_HALF_TOP;
    const bool strip = y >= status_y - 2;

    if (x < ZONE_B_LEFT) {
        page_while_held(input, upper ? steps.page_up : steps.page_down);
    } else if (x < ZONE_C_LEFT) {
        page_once(input, upper ? steps.page_up : steps.page_down);
    } else {
        const bool zone_d = x >= ZONE_D_LEFT;
        const Step& line = upper ? steps.line_up : steps.line_down;
        if (strip) search_once(input, zone_d ? steps.search_up : steps.search_down);
        else if (zone_d) scroll_slowly_while_held(input, line);
        else scroll_while_held(input, line);
    }
}

}  // namespace tarvello
