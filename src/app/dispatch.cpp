/*
 * Takes one event at a time from the event loop to the command it asks for. The event is stored in
 * app.event and split by kind: keys and menu commands have handlers of their own, and the rest
 * goes through a second split for dialogs, mouse, wheel, drops, painting and failures. The flags
 * app.in_handler and app.ended decide whether an event is taken at all. Exceptions from the
 * commands come back up to dispatch_event, which turns them into the error trap or the end of the
 * loop.
 */
#include <new>
#include <stdexcept>
#include <variant>

#include "app/app.h"
#include "app/routines.h"
#include "app/screen.h"
#include "platform/files.h"

namespace tarvello {

namespace {

// Guards the one-handler-at-a-time rule: an event that arrives while a
// handler runs is dropped.
struct HandlerScope {
    // Clearing the flag in the destructor keeps it right when a handler leaves by an exception;
    // otherwise all later events would be dropped. It clears to false rather than to the earlier
    // value, so a scope must not be nested inside another: dispatch_event tests in_handler before
    // making one.
    explicit HandlerScope(App& a) : app(a) { app.in_handler = true; }
    ~HandlerScope() { app.in_handler = false; }
    App& app;
};

void wait_until_no_button(InputState& input) { input.wait_for_release(); }

// Find Selected, on from the last line found or back from it.
void find_selected_towards(App& app, bool backward) {
    // The direction is kept in app.view and find_selected is given only app, so it has to be set
    // before the call. Both directions set it each time, so a forward step after a backward one
    // doesn't inherit the old direction.
    set_find_selected_direction(app.view, backward);
    find_selected(app);
}

// The typed lambdas win over the generic one, which takes every other kind and hands the whole
// variant on to message_handler. The handlers hold references into app.event; these stay good
// because dispatch_event returns before assigning app.event while a handler runs.
void run_handler(App& app) {
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [&](const KeyDown& key) { key_handler(app, key); },
                   [&](const KeyChar& key) { key_handler(app, key); },
                   [&](const MenuCommand& menu) { menu_command_handler(app, menu); },
                   [&](const auto&) { message_handler(app, app.event); },
               },
               app.event);
}

// The second press of a quick pair comes as a double click, so it must count too or fast clicking
// would lose every other press.
bool is_press(const MouseInput& m, MouseButton button) {
    return m.button == button && (m.action == MouseAction::press || m.action == MouseAction::double_click);
}

// Buttons and check boxes of the program's dialogs.
void dialog_control(App& app, const DialogControl& e) {
    // Check boxes are read back from the platform rather than flipped, so the search's settings
    // follow what the dialog shows.
    Platform& p = app.platform;
    const int id = e.control_id;
    if (e.dialog == FIND_DIALOG) {
        if (id == FIND_MATCH_CASE_ID)
            set_match_case(app.search, p.control_checked(FIND_DIALOG, FIND_MATCH_CASE_ID));
        else if (id == FIND_OK_ID) accept_find_dialog(app);
        else if (id == FIND_CANCEL_ID) close_dialog(app, FIND_DIALOG);
        else if (id == FIND_ALL_ON_PAGE_ID)
            set_all_on_page(app.search, p.control_checked(FIND_DIALOG, FIND_ALL_ON_PAGE_ID));
    } else if (e.dialog == NUMBER_DIALOG) {
        if (id == NUMBER_OK_ID) {
            // The menu path to number_dialog_ok restarts the walk in menu_command_handler before
            // its switch; the button doesn't pass through there, so it is done here.
            restart_find_selected(app.view);
            number_dialog_ok(app);
        }
    } else if (e.dialog == COLOUR_DIALOG) {
        colour_dialog_control(app, id);
    } else if (e.dialog == MEDIUM_DIALOG) {
        if (id == MEDIUM_OK_ID) medium_dialog_ok(app);
        else if (id == MEDIUM_CANCEL_ID) close_medium_dialog(app);
    }
}

void mouse_press(App& app, const MouseInput& e) {
    const bool on_main = e.window == MAIN_WINDOW;
    const bool on_colours = e.window == dialog_window(COLOUR_DIALOG);
    if (is_press(e, MouseButton::left)) {
        if (on_main) click_paging(app, e.pos);
        else if (on_colours) colour_dialog_press(app, false, e.pos.x, e.pos.y);
    } else if (is_press(e, MouseButton::right)) {
        if (on_main) {
            // The status area is tested before the view, so a right press there searches up in the
            // master text and the selected view alike. With status_y at 460, a press at y 460
            // searches and one at 459 acts on a row.
            if (e.pos.y >= app.page.status_y) {
                search_up_command(app);
                // The handler doesn't return until the button is up, and an event dispatched
                // meanwhile is dropped because in_handler is still set.
                wait_until_no_button(app.platform);
            } else if (app.view.viewing_selected) {
                goto_master_line(app);
            } else {
                select_by_right_drag(app);
            }
        } else if (on_colours) {
            colour_dialog_press(app, true, e.pos.x, e.pos.y);
        }
    }
}

}  // namespace

void dispatch_event(App& app, const Event& event) {
    // This test must stand before the scope is made: a dropped event that made a scope would clear
    // in_handler on its way out, while the outer handler is still running.
    if (app.ended || app.in_handler) return;
    HandlerScope scope(app);
    app.event = event;
    try {
        // Two levels are needed because an exception thrown inside a catch block isn't caught by
        // its neighbours: ProgramEnded leaving error_trap reaches only the outer try. ProgramEnded
        // isn't a std::exception, so one thrown by a command passes the inner catches untouched.
        try {
            run_handler(app);
            // The text's file lost pages under it: said once, after what the user did.
            report_text_cut_short(app);
        } catch (const std::bad_alloc&) {
            error_trap(app, ERROR_OUT_OF_MEMORY);
        } catch (const std::out_of_range&) {
            error_trap(app, ERROR_RANGE);
        } catch (const std::exception&) {
            // This catch has to stay last, since bad_alloc and out_of_range are std::exceptions
            // too and would otherwise be reported with this number.
            error_trap(app, ERROR_UNEXPECTED);
        }
    } catch (const ProgramEnded&) {
        // Nothing here sets ended back to false, so an event still dispatched after the loop is
        // told to end is ignored.
        app.ended = true;
        app.platform.end_loop();
    }
}

// Letters are taken in both cases, so Shift and Caps Lock make no difference. Unlike
// menu_command_handler, neither key handler restarts Find Selected's walk or leaves the selected
// view beforehand; a command reached by key must do so itself if it needs it.
void key_handler(App& app, const KeyChar& key) {
    switch (key.code) {
        case ENTER_CHAR:
        case SPACE_CHAR: search_again(app); break;
        case ESCAPE_CHAR: exit_command(app); break;
        case 'F':
        case 'f': find_command(app); break;
        case 'D':
        case 'd': search_down_command(app); break;
        case 'U':
        case 'u': search_up_command(app); break;
        case 'G':
        case 'g': goto_line_command(app); break;
        case 'S':
        case 's': find_selected_towards(app, false); break;
        case 'B':
        case 'b': find_selected_towards(app, true); break;
        case 'P':
        case 'p': print_command(app); break;
        default: break;
    }
}

void key_handler(App& app, const KeyDown& key) {
    switch (key.scan_code) {
        case ScanCode::f1: show_help(app); break;
        case ScanCode::f2: find_command(app); break;
        case ScanCode::f3: search_down_command(app); break;
        case ScanCode::f4: search_up_command(app); break;
        case ScanCode::f5: goto_line_command(app); break;
        case ScanCode::f6: find_selected_towards(app, false); break;
        case ScanCode::f7: find_selected_towards(app, true); break;
        case ScanCode::home: first_page(app); break;
        // scroll_line only reports what has to be redrawn; its result must go to show_changes for
        // the page on the window to follow.
        case ScanCode::up: show_changes(app, scroll_line(app, -1)); break;
        case ScanCode::page_up: page_up(app); break;
        case ScanCode::left: scroll_left(app); break;
        case ScanCode::right: scroll_right(app); break;
        case ScanCode::end: last_page(app); break;
        case ScanCode::down: show_changes(app, scroll_line(app, 1)); break;
        case ScanCode::page_down: page_down(app); break;
        case ScanCode::insert: mark_current_line(app); break;
        default: break;
    }
}

void menu_command_handler(App& app, const MenuCommand& e) {
    const Command command = command_of(e);
    const WindowHandle main = MAIN_WINDOW;
    if (command == Command::none) return;
    // Find Selected is the exception because it goes on from the last line found; restarting here
    // would bring each use back to the start.
    if (command != Command::find_selected) restart_find_selected(app.view);
    // Dialog windows send some of the same command numbers with another meaning, so the window is
    // tested as well: accepting a dialog must not leave the selected view here.
    if (first_file_item(command) && e.window == main) leave_selected_view(app);
    switch (command) {
        case Command::open:  // DIALOG_DEFAULT_ITEM on a dialog's window
            // One command number serves File > Open and the default item of four dialogs, so only
            // the window tells which is meant. A new dialog needs a branch here and in the case
            // below.
            if (e.window == main) open_master_file(app);
            else if (e.window == dialog_window(FIND_DIALOG)) accept_find_dialog(app);
            else if (e.window == dialog_window(NUMBER_DIALOG)) number_dialog_ok(app);
            else if (e.window == dialog_window(COLOUR_DIALOG)) close_dialog(app, COLOUR_DIALOG);
            else if (e.window == dialog_window(MEDIUM_DIALOG)) medium_dialog_ok(app);
            break;
        case Command::save_selected:  // DIALOG_ESCAPE_ITEM on a dialog's window
            if (e.window == main) save_selected_lines(app);
            else if (e.window == dialog_window(FIND_DIALOG)) close_dialog(app, FIND_DIALOG);
            else if (e.window == dialog_window(NUMBER_DIALOG)) cancel_number_dialog(app);
            else if (e.window == dialog_window(COLOUR_DIALOG)) close_dialog(app, COLOUR_DIALOG);
            else if (e.window == dialog_window(MEDIUM_DIALOG)) close_medium_dialog(app);
            break;
        case Command::reselect:
            show_changes(app, {.page = true});
            reselect_lines(app);
            break;
        case Command::run_program: run_program(app); break;
        case Command::run_notepad: run_notepad(app); break;
        case Command::exit: exit_command(app); break;
        case Command::select_colours: select_colours(app); break;
        case Command::unselect_all: unselect_all_lines(app); break;
        case Command::expand_all_tabs: expand_all_tabs(app); break;
        case Command::display_tabs: toggle_display_tabs(app); break;
        case Command::find_text:
            // This choice belongs to the menu item alone: the F and F2 keys call find_command
            // whether or not a file is loaded.
            if (app.master.file_loaded) find_command(app);
            else search_again(app);
            break;
        case Command::search_down: search_down_command(app); break;
        case Command::search_up: search_up_command(app); break;
        case Command::goto_line: goto_line_command(app); break;
        case Command::find_selected: find_selected_towards(app, false); break;
        case Command::view_master: view_master_text(app); break;
        case Command::view_selected: view_selected_text(app); break;
        case Command::medium_qic80: select_medium(app, MEDIUM_QIC80); break;
        case Command::medium_zip: select_medium(app, MEDIUM_ZIP); break;
        case Command::medium_cd: select_medium(app, MEDIUM_CD); break;
        case Command::hot_keys: show_hot_keys(app); break;
        case Command::contents: show_help(app); break;
        case Command::about: show_about(app); break;
        case Command::copy_selected: copy_selected_lines(app); break;
        // An empty optional stands for automatic, as it does for --layout=auto on the command
        // line.
        case Command::layout_auto: choose_layout(app, std::nullopt); break;
        case Command::layout_dos: choose_layout(app, ListingLayout{LayoutKind::dos}); break;
        case Command::layout_ls: choose_layout(app, ListingLayout{LayoutKind::ls}); break;
        case Command::layout_size_first: choose_layout(app, ListingLayout{LayoutKind::size_first}); break;
        case Command::layout_find_ls: choose_layout(app, ListingLayout{LayoutKind::find_ls}); break;
        case Command::layout_tar: choose_layout(app, ListingLayout{LayoutKind::tar}); break;
        case Command::layout_cloud: choose_layout(app, ListingLayout{LayoutKind::cloud}); break;
        case Command::layout_windows: choose_layout(app, ListingLayout{LayoutKind::windows}); break;
        case Command::layout_field: size_in_field_command(app); break;
        case Command::medium_other: other_medium_command(app); break;
        case Command::select_matching: select_matching_lines(app, true); break;
        case Command::unselect_matching: select_matching_lines(app, false); break;
        case Command::print: print_command(app); break;
        case Command::load_whole_files:
            if (e.window == main) load_whole_files_command(app);
            break;
        default: break;
    }
}

void message_handler(App& app, const Event& event) {
    const WindowHandle main = MAIN_WINDOW;
    // std::visit must accept every kind of event, so the last, empty lambda takes those with no
    // work to do here. Wheel turns, drops and paint requests count only for the main window.
    std::visit(Overloaded{
                   [&](const CloseRequest&) { exit_command(app); },
                   [&](const DialogControl& e) { dialog_control(app, e); },
                   [&](const MouseInput& e) { mouse_press(app, e); },
                   [&](const WheelTurn& e) {
                       if (e.window == main) wheel_scroll(app, e);
                   },
                   [&](const FileDrop& e) {
                       if (e.window == main) open_dropped_file(app, e);
                   },
                   [&](const PaintRequest& e) {
                       if (e.window == main)
                           repaint_main_window(app.platform, app.page, page_source(app), app.totals);
                   },
                   [&](const ProgramFailed& e) { report_opener_failure(app, e); },
                   [](const auto&) {},
               },
               event);
}

}  // namespace tarvello
