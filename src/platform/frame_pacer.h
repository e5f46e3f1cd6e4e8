#pragma once
// Long runs (a load, re-select, marking by the find text, a recount) show
// what they changed and look for Esc once a display frame, not once a step:
// a look costs more than a step, and the screen shows no more than a frame.

#include <cstdint>

#include "platform/platform.h"
#include "platform/protocol.h"

namespace tarvello {

// A display frame, a little shorter than 1/60 s so that a frame's worth is
// ready when the display takes it.
inline constexpr std::int64_t SHOW_EVERY_US = 16'000;

// Each routine reads the clock exactly once: a run keeps the readings it
// makes (and that the tests count) in its own rhythm.
class FramePacer {
public:
    // The first frame starts now.
    explicit FramePacer(InputState& clock) : clock_(clock), frame_end_us_(clock.now_us() + SHOW_EVERY_US) {}
    // Whether the frame is over.
    bool frame_over() { return clock_.now_us() >= frame_end_us_; }
    // The next frame starts now.
    void start_frame() { frame_end_us_ = clock_.now_us() + SHOW_EVERY_US; }
    // Whether the frame is over, and then the next starts at the same reading.
    bool take_frame() {
        const std::int64_t now = clock_.now_us();
        if (now < frame_end_us_) return false;
        frame_end_us_ = now + SHOW_EVERY_US;
        return true;
    }
    std::int64_t frame_end_us() const { return frame_end_us_; }

private:
    InputState& clock_;
    std::int64_t frame_end_us_;
};

// Every key typed since the last look is taken; any but Esc is dropped.
inline bool esc_typed(InputState& input) {
    while (const auto key = input.take_key_press())
        if (*key == ESCAPE_CHAR) return true;
    return false;
}

}  // namespace tarvello
