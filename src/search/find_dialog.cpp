#include "frame/app.h"

namespace tarvello {

namespace {

constexpr int DIALOG_WIDTH = 313;
constexpr int DIALOG_HEIGHT = 118;
// The placement uses 145, not the window's height.
constexpr int PLACEMENT_HEIGHT = 145;
constexpr int SELECTED_CHARS = 80;

bool find_dialog_is_open(const App& app) {
    return app.search.dialog_open && app.search.open_dialog == FIND_DIALOG;
}

}  // namespace

void find_command(App& app) {
    if (app.search.dialog_open || !app.master.file_loaded) return;
    show_find_dialog(app);
}

void show_find_dialog(App& app) {
    Search& s = app.search;
    Platform& p = app.platform;
    if (s.dialog_open) return;
    s.dialog_open = true;
    s.open_dialog = FIND_DIALOG;

    const Point client = p.client_size();
    DialogSpec request;
    request.number = FIND_DIALOG;
    request.caption = "Search for What Text?";
    request.x = (client.x - DIALOG_WIDTH) / 2;
    request.y = (client.y - PLACEMENT_HEIGHT) / 2;
    request.width = DIALOG_WIDTH;
    request.height = DIALOG_HEIGHT;
    request.background = Rgb{192, 192, 192};
    // Creation order is the tab order.
    request.controls = {
        {FIND_EDIT_ID, ControlKind::edit_hscroll, s.search_text, 10, 10, 290, 25},
        {FIND_MATCH_CASE_ID, ControlKind::check_box, "&Match Case", 12, 38, 130, 30},
        {FIND_ALL_ON_PAGE_ID, ControlKind::check_box, "All on &Page", 12, 64, 130, 30},
        {FIND_OK_ID, ControlKind::default_push_button, "OK", 148, 50, 70, 30},
        {FIND_CANCEL_ID, ControlKind::push_button, "Cancel", 228, 50, 70, 30},
    };
    p.create_dialog(request);
    p.set_control_checked(FIND_DIALOG, FIND_MATCH_CASE_ID, s.match_case);
    p.set_control_checked(FIND_DIALOG, FIND_ALL_ON_PAGE_ID, s.all_on_page);
    if (!s.search_key.empty()) p.select_control_text(FIND_DIALOG, FIND_EDIT_ID, 0, SELECTED_CHARS);
    p.focus_control(FIND_DIALOG, FIND_EDIT_ID);
    // The next search starts from the page edge.
    s.match_line = 0;
    s.has_match = false;
}

void accept_find_dialog(App& app) {
    Search& s = app.search;
    // Another program dialog holds the one-dialog flag: not ours to close.
    if (s.dialog_open && s.open_dialog != FIND_DIALOG) return;
    if (find_dialog_is_open(app)) {
        std::string typed = app.platform.control_text(FIND_DIALOG, FIND_EDIT_ID);
        if (typed.size() > static_cast<std::size_t>(MAX_SEARCH_CHARS)) typed.resize(MAX_SEARCH_CHARS);
        s.search_text = typed;
        s.search_key = std::move(typed);
        if (!s.match_case) fold_case(s.search_key);
        close_dialog(app, FIND_DIALOG);
    }
    if (!s.search_key.empty()) search_again(app);
}

void search_again(App& app) {
    Search& s = app.search;
    Platform& p = app.platform;
    if (!app.master.file_loaded) {
        if (p.message_box("You must OPEN a File first!", "Can't Search - No File Open!", Buttons::ok_cancel,
                          Icon::exclamation) == Answer::ok)
            open_master_file(app);
        return;
    }
    if (s.search_key.empty()) {
        find_command(app);
        if (find_dialog_is_open(app)) p.focus_control(FIND_DIALOG, FIND_EDIT_ID);
        return;
    }
    if (s.search_upward) search_up(app);
    else search_down(app);
}

void search_down_command(App& app) {
    app.search.search_upward = false;
    search_again(app);
}

void search_up_command(App& app) {
    app.search.search_upward = true;
    search_again(app);
}

void set_match_case(App& app, bool on) {
    Search& s = app.search;
    const bool changed = s.match_case != on;
    s.match_case = on;
    // The box acts at once, even if the dialog is then cancelled, so the key
    // must follow it. An empty key stays empty: the next Space asks for one.
    if (changed && !s.search_key.empty()) s.search_key = on ? s.search_text : folded(s.search_text);
}

}  // namespace tarvello
