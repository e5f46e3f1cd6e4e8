#pragma once
// Navigation: paging, the line scroll, Goto Line and the number dialog it
// shares with the lines per printed page and Size in Field, the wheel and
// the left-click zones. They move the page and say what is to be drawn
// again, and paging what it does to the search, which the app applies.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "master_text/master_text.h"
#include "page_view/changes.h"
#include "page_view/page_view.h"
#include "platform/events.h"
#include "platform/platform.h"

namespace tarvello {

inline constexpr int MAX_FIRST_COLUMN = 127;
// The number dialog's number; the program's four dialogs are 1 to 4 (app/app.h).
inline constexpr int NUMBER_DIALOG = 2;
// Control ids of the number dialog.
inline constexpr int NUMBER_EDIT_ID = 100;
inline constexpr int NUMBER_OK_ID = 101;
inline constexpr int MAX_NUMBER_CHARS = 19;
inline constexpr int WHEEL_LINES = 3;

// A decimal number from the start of `text` (leading blanks, sign, digits,
// fraction dropped); no number gives 0; clamped to the 32-bit range.
std::int32_t read_number(std::string_view text);

// --- Goto line and the number dialog
struct NumberDialog {
    std::string number_text;
    bool print_pending = false;
    // View > Listing Layout > Size in Field... asks for its number in the
    // same dialog, with a text of its own.
    bool field_pending = false;
    std::string field_text;
};
// Opens the dialog, centred in a client area of `client`; the app sees
// first that no other program dialog is open. False when Goto is not
// offered: the text fits on one page.
bool show_number_dialog(ProgramDialogs& dialogs, Point client, const NumberDialog& d, const PageView& pv,
                        const MasterText& m);
// The number dialog's OK: the page gone to, the number typed for a print
// or for Size in Field, or a line the text does not have.
struct GotoResult {
    Changes changes;
    std::optional<std::int32_t> number;        // the lines per page, or the field
    std::optional<std::int32_t> no_such_line;  // as typed
    std::optional<int> line;                   // the line gone to
};
// Goes to the typed line; for a print, gives the typed lines per page
// instead, and for Size in Field the typed field. The typed text is taken
// only when the dialog is `open`.
GotoResult accept_number_dialog(ProgramDialogs& dialogs, NumberDialog& d, bool open, PageView& pv,
                                const MasterText& m);
// A pending print request ends with the dialog, and so does Size in Field.
void cancel_number_dialog(NumberDialog& d);
// The dialog asks for the lines per page of a print, `lines` offered.
void ask_print_lines(NumberDialog& d, int lines);
// The dialog asks for Size in Field's number; the field in use is offered
// when sizes are read from one.
void ask_size_field(NumberDialog& d, std::optional<int> field);
// A print's or Size in Field's request is over.
void end_print_request(NumberDialog& d);
void end_field_request(NumberDialog& d);

// --- the line scroll
// One line up (-1) or down (+1): the page moves, and the change names the
// scroll. Nothing at the top or the end of the text.
Changes scroll_by_line(PageView& pv, const MasterText& m, int direction);

// --- paging: each ends the match but Left's; nothing moves past an end
// A paging key's page, and what it does to the search: every key but Left
// ends the match shown, and Home and End say which way the next search goes
// (down from the first page, up from the last).
struct Paging {
    Changes changes;
    bool ends_match = true;
    std::optional<bool> search_upward;
};
[[nodiscard]] Paging page_down(PageView& pv, const MasterText& m);
[[nodiscard]] Paging page_up(PageView& pv);
[[nodiscard]] Paging first_page(PageView& pv);
[[nodiscard]] Paging last_page(PageView& pv, const MasterText& m);
[[nodiscard]] Paging scroll_right(PageView& pv);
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
struct Wheel {
    int rest = 0;  // the part of a notch turned so far (a trackpad turns in small steps)
};
WheelSteps wheel_notches(Wheel& w, const WheelTurn& turn);

}  // namespace tarvello
