#pragma once
// Search and navigation: the Find dialog and the line scans, the number dialog
// for Goto Line and for the lines per printed page, paging and the left-click
// zones.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "master_text/master_text.h"
#include "platform/events.h"
#include "platform/protocol.h"

namespace tarvello {

struct App;

inline constexpr int MAX_FIRST_COLUMN = 127;
// Control ids of the Find dialog and of the number dialog.
inline constexpr int FIND_EDIT_ID = 100;
inline constexpr int FIND_MATCH_CASE_ID = 101;
inline constexpr int FIND_OK_ID = 102;
inline constexpr int FIND_CANCEL_ID = 103;
inline constexpr int FIND_ALL_ON_PAGE_ID = 104;
inline constexpr int NUMBER_EDIT_ID = 100;
inline constexpr int NUMBER_OK_ID = 101;
inline constexpr int MAX_SEARCH_CHARS = 99;
inline constexpr int MAX_NUMBER_CHARS = 19;
inline constexpr int WHEEL_LINES = 3;

struct Search {
    // Find text
    std::string search_text;
    std::string search_key;
    bool match_case = true;
    bool all_on_page = true;
    bool search_upward = false;
    bool previous_search_upward = false;
    int match_line = 0;
    bool has_match = false;  // there is a current match (match_line 0 alone cannot tell)
    int match_column = 0;
    int next_match_start = 0;
    int match_screen_column = 0;
    std::string match_text;
    int match_y = 0;
    // the one-dialog-at-a-time flag of the three program dialogs
    bool dialog_open = false;
    int open_dialog = 0;  // which of them is open
    // number dialog
    std::string number_text;
    std::string number_dialog_title;
    bool print_pending = false;
    // the part of a wheel notch turned so far (a trackpad turns in small steps)
    int wheel_rest = 0;
};

// Upper case by the program's own rule: 0x61-0x7A and 0xE0-0xFE lose 0x20.
void fold_case(std::string& text);
std::string folded(std::string_view text);
// The same rule byte by byte, and on eight bytes at once.
extern const std::array<unsigned char, 256> FOLD_TABLE;
std::uint64_t fold_word(std::uint64_t eight_bytes);

// The comparison every scan of the text makes: exact, or with the text folded
// while the key is taken as it stands (already folded). 1-based position of
// the first occurrence of `key` in `line`, 0 when there is none; an empty key
// is at position 1.
int find_in_line(std::string_view line, std::string_view key, bool fold);
// The processor runs AVX2 code (asked once).
bool cpu_has_avx2();
// Where a scan stopped: its line and the column of the key there (0 not
// found, -1 no line examined).
struct TextStop {
    int line;
    int column;
    friend bool operator==(const TextStop&, const TextStop&) = default;
};
// Lines start..last of `text` in order (or start down to first), stopping at
// the first line that holds the key, in one pass over the block. A match
// never spans two lines; numbers outside the text are empty lines.
TextStop scan_text_down(const TextBlock& text, std::string_view key, bool fold, int start, int last);
TextStop scan_text_up(const TextBlock& text, std::string_view key, bool fold, int start, int first);
// A decimal number from the start of `text` (leading blanks, sign, digits,
// fraction dropped); no number gives 0; clamped to the 32-bit range.
std::int32_t read_number(std::string_view text);

// --- Find dialog and search engine
void find_command(App& app);
void show_find_dialog(App& app);
void accept_find_dialog(App& app);
void search_again(App& app);
void search_down_command(App& app);
void search_up_command(App& app);
void search_down(App& app);
void search_up(App& app);
// Examines start..last (or start down to first); returns the line where it
// stopped and sets match_column (>0 found, 0 not found, -1 nothing examined).
int scan_down(App& app, int start, int last);
int scan_up(App& app, int start, int first);
void record_match(App& app, int line);
void draw_match(App& app);
void mark_line_matches(App& app);
void mark_page_matches_down(App& app);
void mark_page_matches_up(App& app);
void report_not_found(App& app);
// Match Case was clicked in the Find dialog.
void set_match_case(App& app, bool on);
void close_dialog(App& app, int number);

// --- Goto line and the number dialog
void goto_line_command(App& app);
void show_number_dialog(App& app);
// Goes to the typed line; for a print, gives the typed lines per page instead.
std::optional<std::int32_t> accept_number_dialog(App& app);
void cancel_number_dialog(App& app);
void goto_master_line(App& app);

// --- paging
void page_down(App& app);
void page_up(App& app);
void first_page(App& app);
void last_page(App& app);
void scroll_right(App& app);
void scroll_left(App& app);
// A left press at `at` on the main window: the paging zones.
void click_paging(App& app, Point at);
// A wheel turn over the main window: three lines a notch through the line
// scroll, a page a notch with Shift or Ctrl.
void wheel_scroll(App& app, const WheelTurn& turn);

}  // namespace tarvello
