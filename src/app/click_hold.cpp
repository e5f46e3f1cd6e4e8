// A held left press on the main window's paging zones, and the wheel: each
// step is a whole command, drawn before the next, so a page or a line that
// moves ends what it ends from the keys.

#include <cstdint>
#include <functional>

#include "app/app.h"
#include "app/screen.h"

namespace tarvello {

namespace {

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
    for (;;) {
        take_one_message(input);
        if (input.held_buttons() == 0) return;
        input.wait_for_input(InputState::INPUT_LOOK_MS);
    }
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
    input.wait_for_release();
}

void page_step(App& app, bool up) {
    if (up) page_up(app);
    else page_down(app);
}

void line_step(App& app, bool up) { show_changes(app, scroll_line(app, up ? -1 : 1)); }

}  // namespace

void click_paging(App& app, Point at) {
    InputState& input = app.platform;
    const ZoneClick click = click_zone(at, app.page.status_y);
    const bool up = click.up;
    switch (click.zone) {
        case ClickZone::page_held: page_while_held(input, [&app, up] { page_step(app, up); }); break;
        case ClickZone::page_once: page_once(input, [&app, up] { page_step(app, up); }); break;
        case ClickZone::line_held: scroll_while_held(input, [&app, up] { line_step(app, up); }); break;
        case ClickZone::line_slowly:
            scroll_slowly_while_held(input, [&app, up] { line_step(app, up); });
            break;
        case ClickZone::search:
            search_once(input, [&app, up] {
                if (up) search_up_command(app);
                else search_down_command(app);
            });
            break;
    }
}

void wheel_scroll(App& app, const WheelTurn& turn) {
    const WheelSteps steps = wheel_notches(app.wheel, turn);
    for (int n = steps.notches; n > 0; --n) {
        if (steps.by_page) {
            page_step(app, steps.back);
        } else {
            for (int k = 0; k < WHEEL_LINES; ++k) line_step(app, steps.back);
        }
    }
}

}  // namespace tarvello
