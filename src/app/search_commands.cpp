// The search's and the navigation's commands: they move the page of the
// shown text and the app draws what they changed; a page that moved
// restarts Find Selected's walk.

#include "app/app.h"
#include "app/screen.h"

namespace tarvello {

SearchScope search_scope(App& app) {
    return {app.platform, app.platform, app.platform, app.search, app.page, page_source(app), [&app] {
                open_master_file(app);
            }};
}

void find_command(App& app) { find_command(search_scope(app)); }

void accept_find_dialog(App& app) {
    const AfterFind then = app.search.after_find;
    app.search.after_find = AfterFind::search;
    if (!accept_find_dialog(app.platform, app.search)) return;
    if (then == AfterFind::search) search_again(app);
    else select_matching_lines(app, then == AfterFind::select_matching);
}

void search_again(App& app) { search_again(search_scope(app)); }
void search_down_command(App& app) { search_down_command(search_scope(app)); }
void search_up_command(App& app) { search_up_command(search_scope(app)); }
void search_down(App& app) { search_down(search_scope(app)); }
void search_up(App& app) { search_up(search_scope(app)); }

void goto_line_command(App& app) {
    goto_line_command(app.platform, app.platform.client_size(), app.search, app.page, app.master);
}

void show_number_dialog(App& app) {
    show_number_dialog(app.platform, app.platform.client_size(), app.search, app.page, app.master);
}

std::optional<std::int32_t> accept_number_dialog(App& app) {
    const GotoResult gone = accept_number_dialog(app.platform, app.search, app.page, app.master);
    show_changes(app, gone.changes);
    if (gone.no_such_line)
        app.platform.message_box("No Such Line: " + whole_number(*gone.no_such_line, 6), "Aborting Goto Line",
                                 Buttons::ok, Icon::exclamation);
    return gone.number;
}

// A page that moved restarts Find Selected's walk.
void page_down(App& app) {
    app.view.find_selected_pos = 0;
    show_changes(app, page_down(app.page, app.search, app.master));
}

void page_up(App& app) {
    app.view.find_selected_pos = 0;
    show_changes(app, page_up(app.page, app.search));
}

void first_page(App& app) {
    app.view.find_selected_prev = 0;
    show_changes(app, first_page(app.page, app.search));
}

void last_page(App& app) {
    app.view.find_selected_prev = app.master.last_line;
    show_changes(app, last_page(app.page, app.search, app.master));
}

void scroll_right(App& app) { show_changes(app, scroll_right(app.page, app.search)); }
void scroll_left(App& app) { show_changes(app, scroll_left(app.page)); }

}  // namespace tarvello
