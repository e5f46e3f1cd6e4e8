// PLACEHOLDER: replaced when the selection lands.
#include "frame/app.h"

namespace tarvello {
bool is_marked(const App& app, int line) {
    // Tests the range first, as a negative line would turn into a huge index. An empty vector
    // holds no word to read, so its lines count as unmarked.
    if (line < 0 || line >= MARK_BITS || app.selection.line_marks.empty()) return false;
    return (app.selection.line_marks[static_cast<std::size_t>(line) / 64] >> (line % 64)) & 1u;
}
void set_mark(App&, int, bool) {}
void build_selected_list(App&) {}
void clear_selection(App& app) {
    // Zeroes the words in place, so the vector keeps its size for is_marked's index.
    std::fill(app.selection.line_marks.begin(), app.selection.line_marks.end(), 0);
    app.selection.selection_changed = false;
}
void unselect_all_lines(App&) {}
void select_by_right_drag(App&) {}
int selected_count(const App& app) { return app.totals.selected_files + app.totals.selected_plain; }
std::int32_t size_field(std::string_view) { return 0; }
void update_totals_for_line(App&, int) {}
void recount_totals(App&) {}
std::string cost_text_for(std::int64_t, int) { return " 30.00"; }
double cost_of(std::int64_t, int) { return 30.0; }
void compute_cost(App&) {}
void select_medium(App&, int) {}
void view_selected_text(App&) {}
void switch_text_view(App&) {}
void build_selected_text(App&) {}
void leave_selected_view(App&) {}
void view_master_text(App& app) { redraw_text_area(app); }
void find_selected(App&) {}
void report_no_selection(App&, const std::string&) {}
}  // namespace tarvello
