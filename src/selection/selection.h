#pragma once
// Line selection: the marks and the ordered list of marked lines, the totals
// and the cost per medium, and the selected view's state and text. What
// draws (the right-button drag, entering and leaving the view, Find
// Selected, the Media menu) is a command of the app.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "master_text/master_text.h"
#include "platform/platform.h"

namespace tarvello {

inline constexpr int MARK_BITS = 32401;
inline constexpr int LIST_SLOTS = 16199;
inline constexpr int MAX_LISTED = 16191;
inline constexpr int CLICK_SELECT_LIMIT = 16191;
inline constexpr int DRAG_SELECT_LIMIT = 16197;
inline constexpr int MEDIUM_QIC80 = 1;
inline constexpr int MEDIUM_ZIP = 2;
inline constexpr int MEDIUM_CD = 3;
// Media > Other Medium...: a capacity and a price the user gives.
inline constexpr int MEDIUM_OTHER = 4;
// The lines a load looks at to choose the layout, and the largest field
// number Size in Field... takes.
inline constexpr int DETECT_LINES = 4000;
inline constexpr int MAX_SIZE_FIELD = 99;

// Where a listing's lines keep their sizes and which lines are files: the
// described columns 13 to 22, or one of today's listings.
enum class LayoutKind { dos, ls, size_first, find_ls, tar, cloud, windows, field };
struct ListingLayout {
    LayoutKind kind = LayoutKind::dos;
    int field = 0;  // the blank-separated field (from 1) that holds the size, for LayoutKind::field
    friend bool operator==(const ListingLayout&, const ListingLayout&) = default;
};

// A medium of the user's: its capacity in bytes and its price in cents.
struct OtherMedium {
    std::int64_t capacity = 0;
    std::int64_t price_cents = 0;
    friend bool operator==(const OtherMedium&, const OtherMedium&) = default;
};

struct Selection {
    std::vector<std::uint64_t> line_marks =
        std::vector<std::uint64_t>((MARK_BITS + 63) / 64);  // a bit a line
    int mark_bits = MARK_BITS;                              // the lines that have one
    // Ascending, ended by -1; entry 0 -1 = empty or stale.
    std::vector<int> selected_list = std::vector<int>(LIST_SLOTS, -1);
    int selected_list_last = -1;
    bool selection_changed = false;
    // The line the marking keys act on, when it is not the current match's:
    // the line gone to, or the one the keys moved on to. A match found ends it.
    std::optional<int> key_line;
};

struct Totals {
    std::int64_t selected_bytes = 0;  // kept exact beyond 32 bits
    int selected_files = 0;
    int selected_plain = 0;
    int medium = MEDIUM_QIC80;
    std::string medium_letter = "T";
    // The whole cost, at least six characters: " 30.00", "22500.40".
    std::string cost_text = " 30.00";
    OtherMedium other;
    // The layout sizes are read by, the one the last load's lines call for,
    // and whether the user chose it (then it holds for the run).
    ListingLayout layout;
    ListingLayout detected;
    bool layout_by_hand = false;
};

struct SelectedView {
    bool viewing_selected = false;
    // The marked lines' texts while the view is off, the master text while
    // it is on (the two blocks are exchanged); re-select reads a saved file into it.
    TextBlock selected_text;
    int saved_last_line = 0;  // the master's, while the view is on
    bool find_selected_backward = false;
    int find_selected_pos = 0;
    int find_selected_prev = 0;
    int find_selected_line = -1;
};

// --- the limits, lifted with the whole-file mode
// The most entries of the ordered list (and lines of the saved file and the
// selected view), the count at which a right-button press is ignored, and
// the count at which a drag stops.
int listed_limit(const MasterText& m);
int click_select_limit(const MasterText& m);
int drag_select_limit(const MasterText& m);

// --- marks
// Room for a mark on each of `lines` lines (at least the described 32401).
void fit_marks(Selection& s, int lines);
bool is_marked(const Selection& s, int line);
void set_mark(Selection& s, int line, bool on);
// A line's mark flipped, and the totals with it: its row is to be drawn
// again, and the strip's totals when they changed.
struct MarkChange {
    int line = 0;
    bool totals = false;
};
MarkChange flip_mark(Selection& s, Totals& t, const MasterText& m, int line);
void build_selected_list(Selection& s, const MasterText& m);
// Clears every mark and the totals; it draws nothing, its callers redraw.
void clear_selection(Selection& s, Totals& t);
int selected_count(const Totals& t);  // selected_files + selected_plain
// The marked lines of the text, counted from the marks themselves.
int marked_line_count(const Selection& s, const MasterText& m);
// The marks differ from those last saved.
void note_marks_changed(Selection& s);
// The line the marking keys act on becomes `line` (none: the match's or
// the top line); the one it was comes back.
std::optional<int> move_key_line(Selection& s, std::optional<int> line);
// The marks' memory given back as the program ends.
void release_marks(Selection& s);

// --- listing layouts
// Every layout but Size in Field, in the order of the menu.
const std::vector<ListingLayout>& listing_layouts();
// The name --layout= takes ("dos", "ls", "size-first", "find-ls", "tar",
// "cloud", "windows", "field:N") and the menu's words for a layout.
std::string layout_name(const ListingLayout& layout);
std::string layout_label(const ListingLayout& layout);
std::optional<ListingLayout> layout_of_name(std::string_view name);
// The size of a file line as the layout reads it; nothing for a plain line.
// The described layout's file lines are those whose size field is 1 or
// more; a today's layout's are its regular files, of any size.
std::optional<std::int64_t> file_size(std::string_view line, const ListingLayout& layout);
// A size as today's tools print it: digits, digits grouped by commas, or a
// count with a unit of powers of 1024 (12K, 3.4M, 1.2G, 2T).
std::optional<std::int64_t> read_size(std::string_view text);
// The layout the first DETECT_LINES of `lines` lines of a text call for:
// another than the described one only for a text it reads as files line
// after line, and whose size columns hold (almost) no sizes.
ListingLayout detect_layout(const TextBlock& text, int lines);
// The layout a newly loaded text calls for, which is the one sizes are read
// by unless the user chose one.
void detect_text_layout(Totals& t, const TextBlock& text, int lines);
// The user's layout (none: the one the text calls for) for the run; true
// when sizes are now read by another layout.
bool set_layout(Totals& t, std::optional<ListingLayout> layout);

// --- totals, media and cost
// The number read from columns 13 to 22, cut to a whole number; a value
// outside the signed 64-bit range gives 0.
std::int64_t size_field(std::string_view line);
// The totals follow the new mark of one line. True when BYTES, the cost and
// FILES changed, so the caller owes the strip's totals a redraw.
bool update_totals_for_line(Totals& t, const Selection& s, const MasterText& m, int line);
// The totals' change for one line's new mark, without the cost: true when
// BYTES and FILES changed, so the caller owes a compute_cost. For a loop that
// marks many lines and shows the totals once a frame.
bool tally_line(Totals& t, const Selection& s, const MasterText& m, int line);
// The same for a line's text and its new mark.
bool tally_text(Totals& t, std::string_view line, bool marked);
// All totals and the cost from the marks, the ordered list rebuilt first.
// Only listed lines are counted: past the listed limit the totals describe
// the first listed lines, as the saved file and the selected view hold them.
void recount_totals(Totals& t, Selection& s, const MasterText& m);
// All totals and the cost from every marked line of the text, as the page
// shows them marked, however many there are.
void count_marked_totals(Totals& t, const Selection& s, const MasterText& m);
// The cost text of `bytes` on `medium`: the whole cost, right-aligned in
// six characters or longer.
std::string cost_text_for(std::int64_t bytes, int medium, const OtherMedium& other = {});
double cost_of(std::int64_t bytes, int medium, const OtherMedium& other = {});
// How many of the user's media `bytes` need.
std::int64_t media_needed(std::int64_t bytes, const OtherMedium& other);
// The cost text of the totals' bytes on their medium.
std::string compute_cost(const Totals& t);
// The cost text again, after the totals changed.
void update_cost(Totals& t);
// BYTES and FILES back to none, before the marks are counted again.
void clear_counts(Totals& t);
// The user's medium, as the Other Medium dialog accepted it.
void set_other_medium(Totals& t, const OtherMedium& other);
// The medium, its letter and the cost on it.
void set_medium(Totals& t, int medium);
// The letter the strip shows for a medium: T, Z, C or O.
char medium_letter_of(int medium);

// --- selected view
// The marked lines' texts into the view's block, tabs expanded when shown.
void build_selected_text(SelectedView& v, const Selection& s, const Totals& t, const MasterText& m);
// Every marked line in line order, each ended by a line feed; empty when
// none is marked.
std::string copy_text(const Selection& s, const Totals& t, const SelectedView& v, const MasterText& m);
// The view turned on or off, its block exchanged with the shown text's: on,
// the shown text is its `lines` marked lines and the master's last line is
// kept; off, the master's text and last line come back.
void enter_view_text(SelectedView& v, MasterText& m, int lines);
void leave_view_text(SelectedView& v, MasterText& m);
// The view's block emptied, before re-select reads a file into it and as
// the program ends.
void clear_view_text(SelectedView& v);

// --- Find Selected's walk through the ordered list
// The next search starts again from the list's first entry.
void restart_find_selected(SelectedView& v);
// Going back, only an entry before `entry` counts (except on the last page).
void restart_find_selected_back(SelectedView& v, int entry);
void set_find_selected_direction(SelectedView& v, bool backward);
// The next marked line in the walk's direction from the page that shows
// `top_line` to `bottom_line` of a text ending at `last_line`; -1 for none.
int next_selected(SelectedView& v, const Selection& s, int top_line, int bottom_line, int last_line);

}  // namespace tarvello
