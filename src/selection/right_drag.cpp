#include "frame/app.h"

namespace tarvello {

namespace {

int floor_div(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

void select_by_right_drag(App& app) {
    if (selected_count(app) >= CLICK_SELECT_LIMIT) return;
    Platform& p = app.platform;
    const PageView& pv = app.page;
    app.selection.selection_changed = true;
    int last_toggled = -1;
    do {
        // The live position, not the one carried by the press.
        const int y = p.cursor_pos().y;
        const int row = floor_div(y - TEXT_TOP, pv.line_height);
        const int line = pv.top_line + row;
        // With no text loaded there is no line to mark, even on the first row.
        const bool in_text = app.master.file_loaded && line <= app.master.last_line;
        if (line != last_toggled && line >= pv.top_line && line <= pv.bottom_line && in_text) {
            last_toggled = line;
            set_mark(app, line, !is_marked(app, line));
            draw_line(app, line, row * pv.line_height + TEXT_TOP);
            update_totals_for_line(app, line);
            p.present();
        }
        p.pump_one_message();
    } while (p.mouse_buttons() != 0 && selected_count(app) < DRAG_SELECT_LIMIT);
}

}  // namespace tarvello
