// Find Selected's walk through the ordered list of marked lines.

#include "selection/selection.h"

namespace tarvello {

namespace {

int list_entry(const Selection& s, int index) {
    const auto& list = s.selected_list;
    if (index < 0 || index >= static_cast<int>(list.size())) return -1;
    return list[static_cast<std::size_t>(index)];
}

}  // namespace

void restart_find_selected(SelectedView& v) { v.find_selected_pos = 0; }

void restart_find_selected_back(SelectedView& v, int entry) { v.find_selected_prev = entry; }

void set_find_selected_direction(SelectedView& v, bool backward) { v.find_selected_backward = backward; }

int next_selected(SelectedView& v, const Selection& s, int top_line, int bottom_line, int last_line) {
    if (!v.find_selected_backward) {
        // The first marked line at or after the page's bottom line.
        v.find_selected_pos = 0;
        v.find_selected_line = list_entry(s, 0);
        while (v.find_selected_line >= 0 && v.find_selected_line < bottom_line)
            v.find_selected_line = list_entry(s, ++v.find_selected_pos);
        v.find_selected_prev = v.find_selected_pos;
    } else {
        v.find_selected_pos = s.selected_list_last;
        v.find_selected_line = list_entry(s, v.find_selected_pos);
        while (v.find_selected_pos > 0 && v.find_selected_line > top_line)
            v.find_selected_line = list_entry(s, --v.find_selected_pos);
        // Only a smaller index than last time counts, except on the last page.
        if (v.find_selected_line >= 0) {
            if (v.find_selected_pos < v.find_selected_prev) v.find_selected_prev = v.find_selected_pos;
            else if (bottom_line < last_line) v.find_selected_line = -1;
        }
    }
    return v.find_selected_line;
}

}  // namespace tarvello
