/*
 * Checks the timing of frames and the search for Esc on a scripted platform, whose clock and typed
 * keys the tests set by hand, so nothing depends on real time.
 */
#include "platform/frame_pacer.h"
#include "support/scripted_platform.h"

#include <gtest/gtest.h>

namespace tarvello::testing {
namespace {

TEST(FramePacer, AFrameEndsAfterItsTimeAndEachCallReadsTheClockOnce) {
    ScriptedPlatform p;
    p.clock_us = 1000;
    FramePacer pacer(p);
    EXPECT_EQ(pacer.frame_end_us(), 1000 + SHOW_EVERY_US);
    // Still 1000 short of the frame's end.
    p.clock_us = SHOW_EVERY_US;
    EXPECT_FALSE(pacer.frame_over());
    p.clock_us = 1000 + SHOW_EVERY_US;
    EXPECT_TRUE(pacer.frame_over());
    p.clock_us = 50'000;
    pacer.start_frame();
    EXPECT_EQ(pacer.frame_end_us(), 50'000 + SHOW_EVERY_US);

    // Each reading moves the clock on by 1 ms: take_frame reads once, and
    // the next frame starts at that reading.
    p.clock_step_us = 1000;
    // The single reading lands exactly on the end, which counts as over. The second call reads 1
    // ms into the new frame and leaves it alone.
    p.clock_us = 50'000 + SHOW_EVERY_US - 1000;
    EXPECT_TRUE(pacer.take_frame());
    EXPECT_EQ(p.clock_us, 50'000 + SHOW_EVERY_US);
    EXPECT_EQ(pacer.frame_end_us(), 50'000 + 2 * SHOW_EVERY_US);
    EXPECT_FALSE(pacer.take_frame());
    EXPECT_EQ(pacer.frame_end_us(), 50'000 + 2 * SHOW_EVERY_US);
}

TEST(EscTyped, TakesEveryKeyTypedAndTellsWhetherEscWasAmongThem) {
    ScriptedPlatform p;
    p.typeahead = {'a', 'b'};
    EXPECT_FALSE(esc_typed(p));
    EXPECT_TRUE(p.typeahead.empty());
    p.typeahead = {'a', ESCAPE_CHAR, 'c'};
    EXPECT_TRUE(esc_typed(p));
    // Reading stops at Esc, so one key is left.
    EXPECT_EQ(p.typeahead.size(), 1U);
}

}  // namespace
}  // namespace tarvello::testing
