#include "frame/app.h"

namespace tarvello {

void expand_tabs(std::string& line) {
    if (line.find('\t') == std::string::npos) return;
    std::string out;
    out.reserve(line.size() + 16);
    for (char c : line) {
        if (c == '\t') {
            // 1 to 8 blanks to the next multiple of 8; a tab on a stop gives 8.
            out.append(TAB_WIDTH - out.size() % TAB_WIDTH, ' ');
        } else {
            out += c;
        }
    }
    line.swap(out);
}

void expand_tabs(App& app) { expand_tabs(app.master.work_line); }

void expand_all_tabs(App& app) {
    MasterText& m = app.master;
    if (m.tabs_expanded) return;
    leave_selected_view(app);
    set_item_check(app, 12, MenuItemState::checked, "E&xpand All Tabs");
    m.tab_char.assign(1, '\t');
    m.work_line.clear();
    app.platform.set_cursor(Cursor::hourglass);
    // Tabs before the size column move it: a marked line's part of the
    // totals is taken out before its tabs expand and put back after.
    bool marked_changed = false;
    const auto expand_line = [&](int line, std::string& text) {
        if (text.find('\t') == std::string::npos) return;
        const bool marked = is_marked(app, line);
        if (marked) {
            set_mark(app, line, false);
            update_totals_for_line(app, line);
        }
        expand_tabs(text);
        if (marked) {
            set_mark(app, line, true);
            update_totals_for_line(app, line);
            marked_changed = true;
        }
    };
    for (int i = 0; i <= m.first_bank_last; ++i) expand_line(i, m.first_bank[static_cast<std::size_t>(i)]);
    if (m.second_bank_count > 0)
        for (int i = 0; i <= m.second_bank_count; ++i)
            expand_line(BANK_LINES + i, m.second_bank[static_cast<std::size_t>(i)]);
    app.platform.set_cursor(Cursor::arrow);
    m.tabs_expanded = true;
    draw_page(app);
    if (marked_changed) draw_status_totals(app);
    m.display_tabs = false;
    set_item_check(app, 13, MenuItemState::greyed, "&Display Tabs");
}

void toggle_display_tabs(App& app) {
    MasterText& m = app.master;
    if (m.tabs_expanded) return;
    m.display_tabs = !m.display_tabs;
    set_item_check(app, 13, m.display_tabs ? MenuItemState::checked : MenuItemState::unchecked,
                   "&Display Tabs");
    draw_page(app);
}

}  // namespace tarvello
