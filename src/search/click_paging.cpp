#include "frame/app.h"

namespace tarvello {

namespace {

constexpr int ZONE_B_LEFT = 125;
constexpr int ZONE_C_LEFT = 255;
constexpr int ZONE_D_LEFT = 590;
constexpr int LOWER_HALF_TOP = 212;
constexpr int ZONE_D_STEP_MS = 110;  // two timer ticks of 55 ms

// Read at the moment of the test, not from the event: left down, right and
// middle up.
bool held(InputState& input) {
    const int b = input.mouse_buttons();
    return (b & BUTTON_LEFT) != 0 && (b & (BUTTON_RIGHT | BUTTON_MIDDLE)) == 0;
}

// One pending message gets only its default handling; no repaint stays pending.
void take_one_message(InputState& input) {
    input.pump_one_message();
    input.validate_client();
}

// One step per display frame: each page or line is on the screen before the
// next one, so a held button moves the text at a pace a person can follow.
void page_while_held(App& app, void (*step)(App&)) {
    while (held(app.platform)) {
        step(app);
        take_one_message(app.platform);
        app.platform.wait_frame();
    }
}

void page_once(App& app, void (*step)(App&)) {
    step(app);
    do {
        take_one_message(app.platform);
    } while (app.platform.mouse_buttons() != 0);
}

void scroll_while_held(App& app, void (*step)(App&), int pause) {
    while (held(app.platform)) {
        step(app);
        app.platform.wait_frame();
        if (pause > 0) app.platform.pause_ms(pause);
    }
}

// Queued messages stay queued while this waits.
void search_once(App& app, void (*search)(App&)) {
    search(app);
    while (app.platform.mouse_buttons() != 0) {
    }
}

}  // namespace

void click_paging(App& app, Point at) {
    const int x = at.x;
    const int y = at.y;
    const bool upper = y < LOWER_HALF_TOP;
    const bool strip = y >= app.page.status_y - 2;

    if (x < ZONE_B_LEFT) {
        page_while_held(app, upper ? page_up : page_down);
    } else if (x < ZONE_C_LEFT) {
        page_once(app, upper ? page_up : page_down);
    } else {
        const bool zone_d = x >= ZONE_D_LEFT;
        if (strip) search_once(app, zone_d ? search_up_command : search_down_command);
        else {
            using Step = void (*)(App&);
            const Step step = upper ? Step(scroll_line_up) : Step(scroll_line_down);
            scroll_while_held(app, step, zone_d ? ZONE_D_STEP_MS : 0);
        }
    }
}

}  // namespace tarvello
