#include <algorithm>
#include <cstdlib>

#include "navigation/navigation.h"

namespace tarvello {

namespace {

// More than any one turn gives; keeps the sum of parts in range.
constexpr int MAX_TURN = 1000 * WHEEL_DELTA;

}  // namespace

void wheel_scroll(Search& s, const WheelTurn& turn, const PagingSteps& steps) {
    int& rest = s.wheel_rest;
    const int delta = std::clamp(turn.delta, -MAX_TURN, MAX_TURN);
    // Parts of a notch add up in one direction; turning back starts afresh.
    if ((rest > 0 && delta < 0) || (rest < 0 && delta > 0)) rest = 0;
    rest += delta;
    const int notches = rest / WHEEL_DELTA;
    rest -= notches * WHEEL_DELTA;
    const bool back = notches > 0;  // turned away from the user: towards the start
    const bool by_page = (turn.keys & (MK_SHIFT | MK_CONTROL)) != 0;
    for (int n = std::abs(notches); n > 0; --n) {
        if (by_page) {
            (back ? steps.page_up : steps.page_down)();
        } else {
            for (int k = 0; k < WHEEL_LINES; ++k) (back ? steps.line_up : steps.line_down)();
        }
    }
}

}  // namespace tarvello
