/*
 * Copies the marked lines into a block of their own and swaps that block with the shown text.
 * build_selected_text needs the ordered list rebuilt first, as a stale one starts with -1 and
 * yields no lines, and it runs before enter_view_text, while the master still holds the full text.
 * leave_view_text undoes the swap, so the two calls must alternate.
 */
#include <algorithm>

#include "selection/selection.h"

namespace tarvello {

void build_selected_text(SelectedView& v, const Selection& s, const Totals& t, const MasterText& m) {
    TextBlock& text = v.selected_text;
    const auto& list = s.selected_list;
    text.clear();
    try {
        const int n = std::min(selected_count(t), listed_limit(m));
        int k = 0;
        std::size_t bytes = 0;
        // A first pass adds up the sizes, with tabs unexpanded, so that the block can reserve its
        // room once.
        for (; k < n && list[static_cast<std::size_t>(k)] != -1; ++k)
            bytes += get_line(m, list[static_cast<std::size_t>(k)]).size();
        text.reserve(bytes, static_cast<std::size_t>(k));
        std::string expanded;
        for (int i = 0; i < k; ++i) {
            const std::string_view line = get_line(m, list[static_cast<std::size_t>(i)]);
            if (m.display_tabs && line.find('\t') != std::string_view::npos) {
                expanded.assign(line);
                expand_tabs(expanded, m.encoding);
                text.push_back(expanded);
            } else {
                text.push_back(line);
            }
        }
    } catch (const std::exception&) {
        // The view shows what was copied so far and empty rows.
    }
}

}  // namespace tarvello

namespace tarvello {

void enter_view_text(SelectedView& v, MasterText& m, int lines) {
    v.viewing_selected = true;
    v.saved_last_line = exchange_text(m, v.selected_text, lines - 1);
}

void leave_view_text(SelectedView& v, MasterText& m) {
    v.viewing_selected = false;
    exchange_text(m, v.selected_text, v.saved_last_line);
}

void clear_view_text(SelectedView& v) { v.selected_text.clear(); }

}  // namespace tarvello
