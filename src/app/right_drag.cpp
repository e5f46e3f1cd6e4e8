#include <algorithm>
#include <utility>

#include "app/app.h"
#include "app/screen.h"
#include "platform/plain_text.h"

namespace tarvello {

namespace {

struct Drag {
    explicit Drag(App& a) : app(a) {}
    App& app;
    int last_toggled = -1;
    Changes changes;  // drawn once a pass

    // The rule for the row the cursor is found on: each line once as it is
    // reached, not the line flipped just before, nothing outside the page.
    // True when a line flipped.
    bool reach(int row) {
        const PageView& pv = app.page;
        const int line = pv.top_line + row;
        // With no text loaded there is no line to mark, even on the first row.
        const bool in_text = app.master.file_loaded && line <= app.master.last_line;
        if (line == last_toggled || line < pv.top_line || line > pv.bottom_line || !in_text) return false;
        last_toggled = line;
        changes |= flip_mark(app.selection, app.totals, app.master, line);
        return true;
    }
};

}  // namespace

void select_by_right_drag(App& app) {
    const Totals& t = app.totals;
    if (selected_count(t) >= click_select_limit(app.master)) return;
    Platform& p = app.platform;
    const PageView& pv = app.page;
    note_marks_changed(app.selection);
    Drag drag{app};
    // Rows beyond these two flip nothing, so a far jump is walked only this far.
    const int before_page = -1;
    const int after_page = pv.bottom_line - pv.top_line + 1;
    bool first = true;
    int previous_row = 0;
    do {
        // The live position, not the one carried by the press.
        const int row =
            std::clamp(floor_div(p.cursor_pos().y - TEXT_TOP, pv.line_height), before_page, after_page);
        // A pass waits for the screen, and a hand crosses several rows
        // meanwhile: each row between two samples is reached in turn.
        const int from = first || row == previous_row ? row : previous_row + (row > previous_row ? 1 : -1);
        const int step = row >= from ? 1 : -1;
        bool flipped = false;
        for (int r = from;; r += step) {
            if (selected_count(t) >= drag_select_limit(app.master)) break;
            flipped = drag.reach(r) || flipped;
            if (r == row) break;
        }
        previous_row = row;
        // Held below the last row or above the first, the page scrolls a
        // line a frame towards the cursor, and the line it brings on is
        // crossed too. The press itself scrolls nothing.
        const bool below = row == after_page && pv.bottom_line < app.master.last_line;
        const bool above = row == before_page && pv.top_line > 0;
        if (!first && (below || above) && selected_count(t) < drag_select_limit(app.master)) {
            drag.changes |= scroll_line(app, below ? 1 : -1);
            drag.reach(below ? after_page - 1 : 0);
            show_changes(app, std::exchange(drag.changes, {}));
            p.wait_frame();
        } else if (flipped) {
            show_changes(app, std::exchange(drag.changes, {}));
            p.present();
        } else {
            // A still hand: nothing changes until it moves or lets go.
            p.wait_for_input(InputState::INPUT_LOOK_MS);
        }
        first = false;
        p.pump_one_message();
    } while (p.held_buttons() != 0 && selected_count(t) < drag_select_limit(app.master));
}

}  // namespace tarvello
