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
    // The expanded text is a new block, made in one pass.
    TextBlock expanded;
    std::string line;
    expanded.reserve(m.text.used() + m.text.used() / 8, static_cast<std::size_t>(m.text.size()));
    const int lines = std::min(m.last_line + 1, m.text.size());
    for (int i = 0; i < lines; ++i) {
        const std::string_view text = m.text.line(i);
        if (text.find('\t') == std::string_view::npos) {
            expanded.push_back(text);
            continue;
        }
        line.assign(text);
        expand_tabs(line);
        expanded.push_back(line);
    }
    // Tabs before the size column move it: a marked line's part of the
    // totals is taken out before its tabs expand and put back after, line
    // by line, each time reading the text it then has.
    bool marked_changed = false;
    for (int i = 0; i < lines; ++i) {
        if (m.text.line(i).find('\t') == std::string_view::npos || !is_marked(app, i)) continue;
        set_mark(app, i, false);
        update_totals_for_line(app, i);
        std::swap(m.text, expanded);
        set_mark(app, i, true);
        update_totals_for_line(app, i);
        std::swap(m.text, expanded);
        marked_changed = true;
    }
    std::swap(m.text, expanded);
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
