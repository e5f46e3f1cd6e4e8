// Marking without the mouse: Insert flips the current line, and Search >
// Select Matching Lines marks every line that holds the find text.

#include <algorithm>

#include "app/app.h"
#include "app/routines.h"
#include "app/screen.h"

namespace tarvello {

namespace {

bool on_page(const PageView& pv, int line) { return line >= pv.top_line && line <= pv.bottom_line; }

// The run shows the totals and looks for Esc once a display frame, as
// re-select does; the clock is read once a block of lines or a match.
constexpr int LINES_A_LOOK = 4096;

void report_selection_full(StandardDialogs& boxes, int limit, int first_left) {
    boxes.message_box(std::to_string(limit) +
                          " lines are selected, as many as a saved file holds.\r\n"
                          "The matching lines from line " +
                          std::to_string(first_left + 1) + " on were not selected.",
                      "Select Matching Lines", Buttons::ok, Icon::exclamation);
}

}  // namespace

int current_line(const App& app) {
    const PageView& pv = app.page;
    const Search& s = app.search;
    const std::optional<int>& key_line = app.selection.key_line;
    if (key_line && on_page(pv, *key_line)) return *key_line;
    if (s.match && on_page(pv, s.match->line)) return s.match->line;
    return pv.top_line;
}

Changes set_key_line(App& app, std::optional<int> line) {
    Changes changes;
    const std::optional<int> old = move_key_line(app.selection, line);
    if (old == line) return changes;
    if (old) changes.lines.add(*old);
    if (line) changes.lines.add(*line);
    return changes;
}

void mark_current_line(App& app) {
    const MasterText& m = app.master;
    // The marks are the master text's: the selected view marks nothing, as a
    // right press there does not.
    if (!m.file_loaded || app.view.viewing_selected) return;
    // As a right press: nothing when as many lines are selected as a list holds.
    if (selected_count(app.totals) >= click_select_limit(m)) return;
    const int line = current_line(app);
    if (line < 0 || line > m.last_line) return;
    note_marks_changed(app.selection);
    Changes changes = mark_changes(flip_mark(app.selection, app.totals, m, line));
    // On to the next line, which the page scrolls to show; the last line stays.
    const int next = std::min(line + 1, m.last_line);
    if (next > app.page.bottom_line) changes |= scroll_line(app, 1);
    changes |= set_key_line(app, next);
    show_changes(app, changes);
}

void select_matching_lines(App& app, bool select) {
    Search& s = app.search;
    Platform& p = app.platform;
    if (app.open_dialog != 0) return;
    // Says that no file is open, and offers File > Open...
    if (!app.master.file_loaded) {
        search_again(app);
        return;
    }
    // The marks are the master text's.
    leave_selected_view(app);
    // No text yet: the Find dialog asks for it, and its OK goes on here.
    if (s.search_key.empty()) {
        find_command(app);
        if (app.open_dialog == FIND_DIALOG)
            set_after_find(s, select ? AfterFind::select_matching : AfterFind::unselect_matching);
        return;
    }
    const MasterText& m = app.master;
    // The key was typed for the text shown then; it takes this text's
    // encoding, and folds by this text's rule.
    align_search_key(s, m.encoding);
    const bool fold = !s.match_case;
    // Only an Esc typed from now on stops the run.
    p.discard_key_presses();
    p.set_cursor(Cursor::hourglass);
    bool changed = false;
    std::optional<int> left_at;
    FramePacer pacer(p);
    Changes totals;
    totals.totals = true;
    for (int line = 0; line <= m.last_line;) {
        const int last = std::min(m.last_line, line + LINES_A_LOOK - 1);
        const TextStop stop = scan_text_down(m.text, s.search_key, fold, line, last, m.encoding);
        if (stop.column > 0) {
            const int found = stop.line;
            if (is_marked(app.selection, found) != select) {
                if (select && selected_count(app.totals) >= click_select_limit(m)) {
                    left_at = found;
                    break;
                }
                set_mark(app.selection, found, select);
                tally_line(app.totals, app.selection, m, found);
                changed = true;
            }
            line = found + 1;
        } else {
            line = last + 1;
        }
        // Once a frame: the totals reach the screen, and an Esc typed meanwhile ends the run.
        if (pacer.frame_over()) {
            update_cost(app.totals);
            show_changes(app, totals);
            p.present();
            if (esc_typed(p)) break;
            pacer.start_frame();
        }
    }
    if (changed) note_marks_changed(app.selection);
    p.set_cursor(Cursor::arrow);
    update_cost(app.totals);
    // The page shows the new marks; a match painted on it is gone with them.
    clear_match(s);
    Changes page = totals;
    page.page = true;
    show_changes(app, page);
    if (left_at) report_selection_full(p, click_select_limit(m), *left_at);
}

}  // namespace tarvello
