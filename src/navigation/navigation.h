#pragma once
// Navigation: paging, Goto Line and the number dialog it shares with the
// lines per printed page and Size in Field, the wheel and the left-click
// zones. They move and draw the page they are given, through the search's
// scope, whose state they still share.

#include <cstdint>
#include <functional>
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
void goto_line_command(const SearchScope& sc);
void show_number_dialog(const SearchScope& sc);
// Goes to the typed line; for a print, gives the typed lines per page
// instead, and for Size in Field the typed field.
std::optional<std::int32_t> accept_number_dialog(const SearchScope& sc);
void cancel_number_dialog(ProgramDialogs& dialogs, Search& s);

// --- the line scroll
// One line up (-1) or down (+1): the page moves, and the change names the
// scroll. Nothing at the top or the end of the text.
Changes scroll_by_line(PageView& pv, const MasterText& m, int direction);

// --- paging
void page_down(const SearchScope& sc);
void page_up(const SearchScope& sc);
void first_page(const SearchScope& sc);
void last_page(const SearchScope& sc);
void scroll_right(const SearchScope& sc);
void scroll_left(const SearchScope& sc);

// The steps the click zones and the wheel take, each a whole command of the
// program: a page, a line of the line scroll, a search.
struct PagingSteps {
    std::function<void()> page_up, page_down;
    std::function<void()> line_up, line_down;
    std::function<void()> search_up, search_down;
};
// A left press at `at` on the main window: the paging zones, the status
// strip's top at `status_y`.
void click_paging(InputState& input, int status_y, Point at, const PagingSteps& steps);
// A wheel turn over the main window: three lines a notch through the line
// scroll, a page a notch with Shift or Ctrl.
void wheel_scroll(Search& s, const WheelTurn& turn, const PagingSteps& steps);

}  // namespace tarvello
