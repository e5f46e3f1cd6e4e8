// Edit > Copy Selected Lines: the text of the marked lines of the master
// text, for the desktop's clipboard.

#include "selection/selection.h"

namespace tarvello {

namespace {

// A master line by number, also while the selected view holds the master's block.
std::string_view master_line(const SelectedView& v, const MasterText& m, int n) {
    const TextBlock& text = v.viewing_selected ? v.selected_text : m.text;
    return n >= 0 && n < text.size() ? text.line(n) : std::string_view();
}

}  // namespace

std::string copy_text(const Selection& s, const Totals& t, const SelectedView& v, const MasterText& m) {
    const int last = v.viewing_selected ? v.saved_last_line : m.last_line;
    std::string text;
    if (selected_count(t) > 0 && m.file_loaded) {
        for (int line = 0; line <= last; ++line) {
            if (!is_marked(s, line)) continue;
            text += master_line(v, m, line);
            text += '\n';
        }
    }
    return text;
}

}  // namespace tarvello
