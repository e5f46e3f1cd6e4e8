#include <algorithm>
#include <bit>

#include "selection/selection.h"

namespace tarvello {

namespace {

constexpr std::size_t word_of(int line) { return static_cast<std::size_t>(line) / 64; }
constexpr std::uint64_t bit_of(int line) { return std::uint64_t{1} << (line % 64); }

}  // namespace

bool is_marked(const Selection& s, int line) {
    const auto& marks = s.line_marks;
    if (line < 0 || line >= MARK_BITS || word_of(line) >= marks.size()) return false;
    return (marks[word_of(line)] & bit_of(line)) != 0;
}

void set_mark(Selection& s, int line, bool on) {
    if (line < 0 || line >= MARK_BITS || word_of(line) >= s.line_marks.size()) return;
    if (on) s.line_marks[word_of(line)] |= bit_of(line);
    else s.line_marks[word_of(line)] &= ~bit_of(line);
    // Every change of marks makes the ordered list stale.
    if (!s.selected_list.empty()) s.selected_list[0] = -1;
}

int selected_count(const Totals& t) { return t.selected_files + t.selected_plain; }

int marked_line_count(const Selection& s, const MasterText& m) {
    const auto& marks = s.line_marks;
    const int last = std::min(m.last_line, MARK_BITS - 1);
    int n = 0;
    for (std::size_t w = 0; w < marks.size() && static_cast<int>(w * 64) <= last; ++w) {
        std::uint64_t bits = marks[w];
        const int past = last - static_cast<int>(w * 64);  // bits 0..past belong to the text
        if (past < 63) bits &= (std::uint64_t{2} << past) - 1;
        n += std::popcount(bits);
    }
    return n;
}

void build_selected_list(Selection& s, const MasterText& m) {
    s.selected_list.assign(LIST_SLOTS, -1);
    const int last = std::min(m.last_line, MARK_BITS - 1);
    int n = 0;
    // Whole words at a time: a listing of 32380 lines is 506 words.
    for (std::size_t w = 0; w < s.line_marks.size() && n < MAX_LISTED; ++w) {
        std::uint64_t bits = s.line_marks[w];
        while (bits != 0 && n < MAX_LISTED) {
            const int line = static_cast<int>(w * 64) + std::countr_zero(bits);
            if (line > last) break;
            s.selected_list[static_cast<std::size_t>(n++)] = line;
            bits &= bits - 1;
        }
        if (static_cast<int>(w * 64) + 63 >= last) break;
    }
    s.selected_list_last = n - 1;
}

void clear_selection(Selection& s, Totals& t) {
    std::fill(s.line_marks.begin(), s.line_marks.end(), 0);
    if (!s.selected_list.empty()) s.selected_list[0] = -1;
    t.selected_bytes = 0;
    t.selected_files = 0;
    t.selected_plain = 0;
    t.cost_text = compute_cost(t);
    s.selection_changed = false;
}

}  // namespace tarvello
