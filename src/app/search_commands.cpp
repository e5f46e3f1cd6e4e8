// The search's commands for the dispatch and the folders that still take the
// whole program: the search moves and draws the page of the shown text, and
// a page that moved restarts Find Selected's walk.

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

void goto_line_command(App& app) { goto_line_command(search_scope(app)); }
void show_number_dialog(App& app) { show_number_dialog(search_scope(app)); }
std::optional<std::int32_t> accept_number_dialog(App& app) { return accept_number_dialog(search_scope(app)); }

void page_down(App& app) {
    app.view.find_selected_pos = 0;
    page_down(search_scope(app));
}

void page_up(App& app) {
    app.view.find_selected_pos = 0;
    page_up(search_scope(app));
}

void first_page(App& app) {
    app.view.find_selected_prev = 0;
    first_page(search_scope(app));
}

void last_page(App& app) {
    app.view.find_selected_prev = app.master.last_line;
    last_page(search_scope(app));
}

void scroll_right(App& app) { scroll_right(search_scope(app)); }
void scroll_left(App& app) { scroll_left(search_scope(app)); }

namespace {

// Each step a whole command, so a page or a line that moves ends what it ends
// from the keys.
PagingSteps paging_steps(App& app) {
    PagingSteps steps;
    steps.page_up = [&app] { page_up(app); };
    steps.page_down = [&app] { page_down(app); };
    steps.line_up = [&app] { show_changes(app, scroll_line(app, -1)); };
    steps.line_down = [&app] { show_changes(app, scroll_line(app, 1)); };
    steps.search_up = [&app] { search_up_command(app); };
    steps.search_down = [&app] { search_down_command(app); };
    return steps;
}

}  // namespace

void click_paging(App& app, Point at) {
    click_paging(app.platform, app.page.status_y, at, paging_steps(app));
}
void wheel_scroll(App& app, const WheelTurn& turn) { wheel_scroll(app.search, turn, paging_steps(app)); }

}  // namespace tarvello
