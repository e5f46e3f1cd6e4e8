/*
 * Keeps one mark bit per line in 64-bit words and derives from them an ascending list of line
 * numbers ended by -1. The bits are the source and the list is a copy: set_mark and
 * clear_selection make it stale through entry 0, and build_selected_list must run before it is
 * read again. Only clear_selection touches the totals here, so a caller of set_mark updates them
 * itself.
 */
#include <algorithm>
#include <bit>
#include <utility>

#include "selection/selection.h"

namespace tarvello {

namespace {

constexpr std::size_t word_of(int line) { return static_cast<std::size_t>(line) / 64; }
constexpr std::uint64_t bit_of(int line) { return std::uint64_t{1} << (line % 64); }

}  // namespace

int listed_limit(const MasterText& m) { return limits_lifted(m) ? MAX_WHOLE_LINES : MAX_LISTED; }
int click_select_limit(const MasterText& m) {
    return limits_lifted(m) ? MAX_WHOLE_LINES : CLICK_SELECT_LIMIT;
}
int drag_select_limit(const MasterText& m) { return limits_lifted(m) ? MAX_WHOLE_LINES : DRAG_SELECT_LIMIT; }

void fit_marks(Selection& s, int lines) {
    s.mark_bits = std::max(lines, MARK_BITS);
    // Rounds up to whole words: 32401 lines take 507. When the word count stays the same, the bits
    // already set stay too.
    const auto words = (static_cast<std::size_t>(s.mark_bits) + 63) / 64;
    // A shorter text gives its room back: the marks of a text are cleared with it.
    if (words != s.line_marks.size()) std::vector<std::uint64_t>(words).swap(s.line_marks);
}

bool is_marked(const Selection& s, int line) {
    const auto& marks = s.line_marks;
    // The size test covers the state after release_marks, when mark_bits keeps its old value but
    // no words are left.
    if (line < 0 || line >= s.mark_bits || word_of(line) >= marks.size()) return false;
    return (marks[word_of(line)] & bit_of(line)) != 0;
}

void set_mark(Selection& s, int line, bool on) {
    if (line < 0 || line >= s.mark_bits || word_of(line) >= s.line_marks.size()) return;
    if (on) s.line_marks[word_of(line)] |= bit_of(line);
    else s.line_marks[word_of(line)] &= ~bit_of(line);
    // Every change of marks makes the ordered list stale.
    if (!s.selected_list.empty()) s.selected_list[0] = -1;
}

int selected_count(const Totals& t) { return t.selected_files + t.selected_plain; }

int marked_line_count(const Selection& s, const MasterText& m) {
    const auto& marks = s.line_marks;
    const int last = static_cast<int>(
        std::min<std::int64_t>(m.last_line, static_cast<std::int64_t>(marks.size()) * 64 - 1));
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
    const int limit = listed_limit(m);
    const int last = static_cast<int>(
        std::min<std::int64_t>(m.last_line, static_cast<std::int64_t>(s.line_marks.size()) * 64 - 1));
    // The described table, or one entry more than the marks when they are not limited.
    const int listed = limit == MAX_LISTED ? MAX_LISTED : marked_line_count(s, m);
    // At least one slot more than can be filled, so a -1 follows the last line.
    s.selected_list.assign(std::max<std::size_t>(LIST_SLOTS, static_cast<std::size_t>(listed) + 1), -1);
    int n = 0;
    // Whole words at a time: a listing of 32380 lines is 506 words.
    for (std::size_t w = 0; w < s.line_marks.size() && n < limit; ++w) {
        std::uint64_t bits = s.line_marks[w];
        while (bits != 0 && n < limit) {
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
    // A caller that counts the clearing as an unsaved change must call note_marks_changed after
    // this, not before.
    s.selection_changed = false;
}

void note_marks_changed(Selection& s) { s.selection_changed = true; }

std::optional<int> move_key_line(Selection& s, std::optional<int> line) {
    return std::exchange(s.key_line, line);
}

void release_marks(Selection& s) {
    s.line_marks.clear();
    s.selected_list.clear();
}

}  // namespace tarvello
