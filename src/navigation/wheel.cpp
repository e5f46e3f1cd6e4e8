#include <algorithm>
#include <cstdlib>

#include "navigation/navigation.h"

namespace tarvello {

namespace {

// More than any one turn gives; keeps the sum of parts in range.
constexpr int MAX_TURN = 1000 * WHEEL_DELTA;

}  // namespace

WheelSteps wheel_notches(Wheel& w, const WheelTurn& turn) {
    int& rest = w.rest;
    const int delta = std::clamp(turn.delta, -MAX_TURN, MAX_TURN);
    // Parts of a notch add up in one direction; turning back starts afresh.
    if ((rest > 0 && delta < 0) || (rest < 0 && delta > 0)) rest = 0;
    rest += delta;
    const int notches = rest / WHEEL_DELTA;
    rest -= notches * WHEEL_DELTA;
    // Turned away from the user: towards the start.
    return {std::abs(notches), (turn.keys & (MK_SHIFT | MK_CONTROL)) != 0, notches > 0};
}

}  // namespace tarvello
