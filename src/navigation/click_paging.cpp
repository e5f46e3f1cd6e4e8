#include "navigation/navigation.h"

namespace tarvello {

namespace {

constexpr int ZONE_B_LEFT = 125;
constexpr int ZONE_C_LEFT = 255;
constexpr int ZONE_D_LEFT = 590;
constexpr int LOWER_HALF_TOP = 212;

}  // namespace

ZoneClick click_zone(Point at, int status_y) {
    const bool up = at.y < LOWER_HALF_TOP;
    if (at.x < ZONE_B_LEFT) return {ClickZone::page_held, up};
    if (at.x < ZONE_C_LEFT) return {ClickZone::page_once, up};
    const bool zone_d = at.x >= ZONE_D_LEFT;
    // On the strip the right zone searches up, the middle one down.
    if (at.y >= status_y - 2) return {ClickZone::search, zone_d};
    return {zone_d ? ClickZone::line_slowly : ClickZone::line_held, up};
}

}  // namespace tarvello
