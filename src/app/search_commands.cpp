// The search's and the navigation's commands: they move the page of the
// shown text and the app draws what they changed; a page that moved
// restarts Find Selected's walk.

#include "app/app.h"
#include "app/routines.h"
#include "app/screen.h"

namespace tarvello {

namespace {

// A paging key's page, after what it does to the search.
void show_paging(App& app, const Paging& paging) {
    if (paging.ends_match) clear_match(app.search);
    if (paging.search_upward) set_search_upward(app.search, *paging.search_upward);
    show_changes(app, paging.changes);
}

// The page and the matches, then what the user is told.
void show_search(App& app, const SearchResult& result) {
    Search& s = app.search;
    switch (result.end) {
        case SearchEnd::found: show_changes(app, result.changes); break;
        case SearchEnd::not_found:
            show_changes(app, result.changes);
            app.platform.message_box("\"" + s.search_text + "\"", "Text Not Found!", Buttons::ok,
                                     Icon::information);
            break;
        case SearchEnd::no_text:
            if (app.platform.message_box("You must OPEN a File first!", "Can't Search - No File Open!",
                                         Buttons::ok_cancel, Icon::exclamation) == Answer::ok)
                open_master_file(app);
            break;
        case SearchEnd::no_key:
            find_command(app);
            if (app.open_dialog == FIND_DIALOG) app.platform.focus_control(FIND_DIALOG, FIND_EDIT_ID);
            break;
    }
}

}  // namespace

void find_command(App& app) {
    if (app.open_dialog != 0 || !app.master.file_loaded) return;
    app.open_dialog = FIND_DIALOG;
    show_find_dialog(app.platform, app.platform.client_size(), app.search, app.master);
}

void accept_find_dialog(App& app) {
    const AfterFind then = take_after_find(app.search);
    // Another program dialog is the open one: not ours to close.
    if (app.open_dialog != 0 && app.open_dialog != FIND_DIALOG) return;
    const bool open = app.open_dialog == FIND_DIALOG;
    if (open) app.open_dialog = 0;
    if (!accept_find_dialog(app.platform, app.search, open)) return;
    if (then == AfterFind::search) search_again(app);
    else select_matching_lines(app, then == AfterFind::select_matching);
}

void search_again(App& app) {
    show_search(app, search_again(app.search, app.page, app.master, app.selection.key_line));
}

void search_down_command(App& app) {
    set_search_upward(app.search, false);
    search_again(app);
}

void search_up_command(App& app) {
    set_search_upward(app.search, true);
    search_again(app);
}

void search_down(App& app) {
    show_search(app, search_down(app.search, app.page, app.master, app.selection.key_line));
}
void search_up(App& app) {
    show_search(app, search_up(app.search, app.page, app.master, app.selection.key_line));
}

void goto_line_command(App& app) {
    if (app.open_dialog != 0 || !app.master.file_loaded) return;
    show_number_dialog(app);
}

void show_number_dialog(App& app) {
    if (app.open_dialog != 0) return;
    if (show_number_dialog(app.platform, app.platform.client_size(), app.number_dialog, app.page, app.master))
        app.open_dialog = NUMBER_DIALOG;
}

std::optional<std::int32_t> accept_number_dialog(App& app) {
    const bool open = app.open_dialog == NUMBER_DIALOG;
    if (open) app.open_dialog = 0;
    const GotoResult gone = accept_number_dialog(app.platform, app.number_dialog, open, app.page, app.master);
    if (gone.line) {
        // The marking keys act on the line gone to, wherever on the page it is.
        move_key_line(app.selection, gone.line);
        clear_match(app.search);
    }
    show_changes(app, gone.changes);
    if (gone.no_such_line)
        app.platform.message_box("No Such Line: " + whole_number(*gone.no_such_line, 6), "Aborting Goto Line",
                                 Buttons::ok, Icon::exclamation);
    return gone.number;
}

void cancel_number_dialog(App& app) {
    close_dialog(app, NUMBER_DIALOG);
    cancel_number_dialog(app.number_dialog);
}

void close_dialog(App& app, int number) {
    if (app.open_dialog == 0) return;
    app.open_dialog = 0;
    app.platform.destroy_dialog(number);
}

// A page that moved restarts Find Selected's walk.
void page_down(App& app) {
    restart_find_selected(app.view);
    show_paging(app, page_down(app.page, app.master));
}

void page_up(App& app) {
    restart_find_selected(app.view);
    show_paging(app, page_up(app.page));
}

void first_page(App& app) {
    restart_find_selected_back(app.view, 0);
    show_paging(app, first_page(app.page));
}

void last_page(App& app) {
    restart_find_selected_back(app.view, app.master.last_line);
    show_paging(app, last_page(app.page, app.master));
}

void scroll_right(App& app) { show_paging(app, scroll_right(app.page)); }
void scroll_left(App& app) { show_changes(app, scroll_left(app.page)); }

}  // namespace tarvello
