/*
 * Checks how raw input becomes navigation steps: typed text into a 32-bit number, wheel turns into
 * whole notches, and a click's place into a zone and a direction. The number and click tests run
 * through tables of independent cases. The wheel test instead sends one Wheel through several
 * turns, so each step relies on the rest left by the step before and their order can't be changed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "navigation/navigation.h"

namespace tarvello::testing {
namespace {

TEST(ReadNumber, DecimalWithTheFractionDropped) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
    // Leading blanks and tabs are skipped, one sign is taken, and reading stops at the first
    // character that is no digit, so "1 2" is 1 and ".5" is 0. Values out of range stop at the
    // nearest limit instead of wrapping.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"12.9", 12},
        {"7abc", 7},
        {"", 0},
        {"abc", 0},
        {"   42", 42},
        {"\t9", 9},
        {"-5", -5},
        {"+8", 8},
        {"-3.7", -3},
        {".5", 0},
        {"-", 0},
        {"1 2", 1},
        {"0062", 62},
        {"2147483647", MAX},
        {"2147483648", MAX},
        {"99999999999999999999", MAX},
        {"-2147483648", MIN},
        {"-99999999999", MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(read_number(text), value) << '"' << text << '"';
}

TEST(WheelNotches, WholeNotchesTheWayTurnedAndThePartsKept) {
    tarvello::Wheel s;
    WheelSteps steps = wheel_notches(s, WheelTurn{MAIN_WINDOW, 2 * WHEEL_DELTA + 10, 0, {}});
    EXPECT_EQ(steps.notches, 2);
    EXPECT_TRUE(steps.back);
    EXPECT_FALSE(steps.by_page);
    EXPECT_EQ(s.rest, 10);
    // Ten short of a notch, but the 10 kept from the turn before completes it, which leaves no
    // rest.
    steps = wheel_notches(s, WheelTurn{MAIN_WINDOW, WHEEL_DELTA - 10, MK_SHIFT, {}});
    EXPECT_EQ(steps.notches, 1);
    EXPECT_TRUE(steps.by_page);
    EXPECT_EQ(s.rest, 0);
    // Turning back drops what was kept the other way.
    steps = wheel_notches(s, WheelTurn{MAIN_WINDOW, 60, 0, {}});
    EXPECT_EQ(steps.notches, 0);
    // Had the 60 from the last turn been kept, this turn would fall short of a whole notch and
    // give 0.
    steps = wheel_notches(s, WheelTurn{MAIN_WINDOW, -WHEEL_DELTA, MK_CONTROL, {}});
    EXPECT_EQ(steps.notches, 1);
    EXPECT_FALSE(steps.back);
    EXPECT_TRUE(steps.by_page);
    EXPECT_EQ(s.rest, 0);
}

TEST(ClickZone, ThePressPlaceChoosesTheZoneAndTheWay) {
    struct Case {
        Point at;
        ClickZone zone;
        bool up;
    };
    constexpr int STATUS_Y = 425;
    // The cases sit on both sides of the borders at x 125, 255 and 590 and of y 212, where up
    // turns to down. At the strip's height x 300 searches down and x 590 up, while x 100 still
    // pages.
    const std::vector<Case> cases = {
        {{0, 0}, ClickZone::page_held, true},        {{124, 211}, ClickZone::page_held, true},
        {{124, 212}, ClickZone::page_held, false},   {{125, 100}, ClickZone::page_once, true},
        {{254, 300}, ClickZone::page_once, false},   {{255, 100}, ClickZone::line_held, true},
        {{589, 300}, ClickZone::line_held, false},   {{590, 100}, ClickZone::line_slowly, true},
        {{639, 300}, ClickZone::line_slowly, false}, {{300, STATUS_Y - 2}, ClickZone::search, false},
        {{590, STATUS_Y}, ClickZone::search, true},  {{100, STATUS_Y}, ClickZone::page_held, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        const ZoneClick click = click_zone(c.at, STATUS_Y);
        EXPECT_EQ(click.zone, c.zone);
        EXPECT_EQ(click.up, c.up);
    }
}

}  // namespace
}  // namespace tarvello::testing
