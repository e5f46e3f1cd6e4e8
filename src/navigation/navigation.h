#pragma once
// Navigation: paging, the line scroll, Goto Line and the number dialog it
// shares with the lines per printed page and Size in Field, the wheel and
// the left-click zones. They move the page and say what is to be drawn
// again; they still share the search's state.

#include <cstdint>
#include <optional>
#include <string_view>

#include "page_view/changes.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "search/search.h"

namespace tarvello {

inline constexpr int MAX_FIRST_COLUMN = 127;
// Control ids of the number dialog.
inline constexpr int NUMBER_EDIT_ID = 100;
inline constexpr int NUMBER_OK_ID = 101;
inline constexpr int MAX_NUMBER_CHARS = 19;
inline constexpr int WHEEL_LINES = 3;

// A decimal number from the start of `text` (leading blanks, sign, digits,
// fraction dropped); no number gives 0; clamped to the 32-bit range.
std::int32_t read_number(std::string_view text);

// --- Goto line and the number dialog
// Opens the dialog, centred in a client area of `client`.
void goto_line_command(ProgramDialogs& dialogs, Point client, Search& s, const PageView& pv,
                       const MasterText& m);
void show_number_dialog(ProgramDialogs& dialogs, Point client, Search& s, const PageView& pv,
                        const MasterText& m);
// The number dialog's OK: the page gone to, the number typed for a print
// or for Size in Field, or a line the text does not have.
struct GotoResult {
    Changes changes;
    std::optional<std::int32_t> number;        // the lines per page, or the field
    std::optional<std::int32_t> no_such_line;  // as typed
};
// Goes to the typed line; for a print, gives the typed lines per page
// instead, and for Size in Field the typed field.
GotoResult accept_number_dialog(ProgramDialogs& dialogs, Search& s, PageView& pv, const MasterText& m);
void cancel_number_dialog(ProgramDialogs& dialogs, Search& s);

// --- the line scroll
// One line up (-1) or down (+1): the page moves, and the change names the
// scroll. Nothing at the top or the end of the text.
Changes scroll_by_line(PageView& pv, const MasterText& m, int direction);

// --- paging: each ends the match but Left's; nothing moves past an end
[[nodiscard]] Changes page_down(PageView& pv, Search& s, const MasterText& m);
[[nodiscard]] Changes page_up(PageView& pv, Search& s);
[[nodiscard]] Changes first_page(PageView& pv, Search& s);
[[nodiscard]] Changes last_page(PageView& pv, Search& s, const MasterText& m);
[[nodiscard]] Changes scroll_right(PageView& pv, Search& s);
[[nodiscard]] Changes scroll_left(PageView& pv);

// --- the left-click zones and the wheel
// What a left press on the main window does: a page at once and again while
// held (the left zone), a page once (the next), a line while held, a line
// slowly while held (the right zone), or, on the status strip, a search
// (up in the right zone).
enum class ClickZone { page_held, page_once, line_held, line_slowly, search };
struct ZoneClick {
    ClickZone zone = ClickZone::page_once;
    bool up = false;  // towards the start of the text
};
// The zone of a press at `at`, the status strip's top at `status_y`.
ZoneClick click_zone(Point at, int status_y);
// A wheel turn over the main window: whole notches, each three lines of the
// line scroll, or a page with Shift or Ctrl. Parts of a notch are kept.
struct WheelSteps {
    int notches = 0;
    bool by_page = false;
    bool back = false;  // turned away from the user: towards the start
};
WheelSteps wheel_notches(Search& s, const WheelTurn& turn);

}  // namespace tarvello
