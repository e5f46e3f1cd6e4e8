#pragma once
// Line selection: the marks and the ordered list of marked lines, right-button
// marking, totals and cost per medium, the selected-lines view and Find Selected.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "master_text/master_text.h"

namespace tarvello {

struct App;

inline constexpr int MARK_BITS = 32401;
inline constexpr int LIST_SLOTS = 16199;
inline constexpr int MAX_LISTED = 16191;
inline constexpr int CLICK_SELECT_LIMIT = 16191;
inline constexpr int DRAG_SELECT_LIMIT = 16197;
inline constexpr int MEDIUM_QIC80 = 1;
inline constexpr int MEDIUM_ZIP = 2;
inline constexpr int MEDIUM_CD = 3;

struct Selection {
    std::vector<std::uint64_t> line_marks;  // one bit per master line
    std::vector<int> selected_list;         // ascending, ended by -1; entry 0 -1 = empty or stale
    int selected_list_last = -1;
    bool selection_changed = false;
};

struct Totals {
    std::int64_t selected_bytes = 0;  // kept exact beyond 32 bits
    int selected_files = 0;
    int selected_plain = 0;
    int medium = MEDIUM_QIC80;
    std::string medium_letter = "T";
    std::string cost_text = " 30.00";
};

struct SelectedView {
    bool viewing_selected = false;
    // The marked lines' texts while the view is off, the master text while
    // it is on (the two blocks are exchanged); re-select reads a saved file into it.
    TextBlock selected_text;
    int saved_last_line = 0;
    int saved_top_line = 0;
    int saved_lines_per_page = 0;
    int saved_bottom_line = 0;
    bool find_selected_backward = false;
    int find_selected_pos = 0;
    int find_selected_prev = 0;
    int find_selected_line = -1;
};

// --- marks
bool is_marked(const App& app, int line);
void set_mark(App& app, int line, bool on);
void build_selected_list(App& app);
void clear_selection(App& app);
void unselect_all_lines(App& app);
void select_by_right_drag(App& app);
int selected_count(const App& app);  // selected_files + selected_plain
// The marked lines of the text, counted from the marks themselves.
int marked_line_count(const App& app);

// --- totals, media and cost
// The size read from columns 13 to 22; a value outside the signed 32-bit range gives 0.
std::int32_t size_field(std::string_view line);
void update_totals_for_line(App& app, int line);
// The totals' change for one line's new mark, without the cost or the strip:
// true when BYTES and FILES changed, so the caller owes a compute_cost.
// For a loop that marks many lines and shows the totals once a frame.
bool tally_line(App& app, int line);
void recount_totals(App& app);
// The six-character cost text of `bytes` on `medium`.
std::string cost_text_for(std::int64_t bytes, int medium);
double cost_of(std::int64_t bytes, int medium);
void compute_cost(App& app);
void select_medium(App& app, int medium);

// --- selected view and Find Selected
void view_selected_text(App& app);
void switch_text_view(App& app);
void build_selected_text(App& app);
void leave_selected_view(App& app);
void view_master_text(App& app);
void find_selected(App& app);
void report_no_selection(App& app, const std::string& prefix);
// Every marked line in line order, each ended by a line feed, onto the clipboard.
void copy_selected_lines(App& app);

}  // namespace tarvello
