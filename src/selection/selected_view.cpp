#include <algorithm>
#include <utility>

#include "frame/app.h"

namespace tarvello {

void report_no_selection(App& app, const std::string& prefix) {
    app.platform.message_box("Sorry, No Lines are Selected!", prefix + "Selected Lines", Buttons::ok,
                             Icon::information);
}

void build_selected_text(App& app) {
    TextBlock& text = app.view.selected_text;
    const auto& list = app.selection.selected_list;
    text.clear();
    try {
        const int n = std::min(selected_count(app), MAX_LISTED);
        int k = 0;
        std::size_t bytes = 0;
        for (; k < n && list[static_cast<std::size_t>(k)] != -1; ++k)
            bytes += get_line(app, list[static_cast<std::size_t>(k)]).size();
        text.reserve(bytes, static_cast<std::size_t>(k));
        std::string expanded;
        for (int i = 0; i < k; ++i) {
            const std::string_view line = get_line(app, list[static_cast<std::size_t>(i)]);
            if (app.master.display_tabs && line.find('\t') != std::string_view::npos) {
                expanded.assign(line);
                expand_tabs(expanded);
                text.push_back(expanded);
            } else {
                text.push_back(line);
            }
        }
    } catch (const std::exception&) {
        // The view shows what was copied so far and empty rows.
    }
}

void switch_text_view(App& app) {
    MasterText& m = app.master;
    PageView& pv = app.page;
    SelectedView& v = app.view;
    // By reference: the renderer and the searches read the marked lines as the text.
    std::swap(m.text, v.selected_text);
    // A match found in one text means nothing in the other.
    app.search.match_line = 0;
    app.search.has_match = false;
    if (v.viewing_selected) {
        v.saved_last_line = m.last_line;
        v.saved_top_line = pv.top_line;
        v.saved_lines_per_page = pv.lines_per_page;
        v.saved_bottom_line = pv.bottom_line;
        m.last_line = selected_count(app) - 1;
        pv.top_line = 0;
        pv.lines_per_page = std::min(m.last_line, 27);
        pv.bottom_line = pv.lines_per_page;
        app.platform.set_caption("Viewing Selected Lines");
    } else {
        m.last_line = v.saved_last_line;
        pv.top_line = v.saved_top_line;
        pv.bottom_line = v.saved_bottom_line;
        pv.lines_per_page = v.saved_lines_per_page;
        app.platform.set_caption(m.master_name);
    }
}

void view_selected_text(App& app) {
    if (selected_count(app) == 0) {
        report_no_selection(app, "View ");
        return;
    }
    if (app.view.viewing_selected) return;
    recount_totals(app);
    // The counts may only have overstated the marks; an empty view has no rows to show.
    if (selected_count(app) == 0) {
        report_no_selection(app, "View ");
        return;
    }
    build_selected_text(app);
    app.view.viewing_selected = true;
    switch_text_view(app);
    redraw_text_area(app);
}

void leave_selected_view(App& app) {
    if (!app.view.viewing_selected) return;
    app.view.viewing_selected = false;
    switch_text_view(app);
    draw_page(app);
    draw_status_strip(app);
}

void view_master_text(App& app) {
    if (app.view.viewing_selected) leave_selected_view(app);
    else redraw_text_area(app);
}

}  // namespace tarvello
