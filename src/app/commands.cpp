// Commands whose steps reach into more than one subsystem: each subsystem
// changes its own state, and the command redraws what shows it.

#include "app/app.h"
#include "app/routines.h"
#include "app/screen.h"
#include "platform/files.h"

namespace tarvello {

namespace {

// False when the user cancels the opening.
bool offer_to_save_first(App& app) {
    if (selected_count(app.totals) > 0 && app.selection.selection_changed) {
        const Answer a = app.platform.message_box("Do you want to SAVE selected lines first?",
                                                  "Opening New File!", Buttons::yes_no_cancel, Icon::none);
        if (a == Answer::cancel) return false;
        // A text that replaced the master would take the unsaved marks with it.
        if (a == Answer::yes && !save_selected_lines(app)) return false;
    }
    return true;
}

// Tabs before the size column move it: a marked line's part of the totals is
// taken out before its tabs expand and put back after, line by line, each
// time reading the text it then has. True when a marked line changed, so
// the strip's totals want drawing again.
bool keep_marked_totals(App& app, TextBlock& expanded) {
    MasterText& m = app.master;
    Selection& s = app.selection;
    Totals& t = app.totals;
    bool marked_changed = false;
    const int lines = std::min(m.last_line + 1, m.text.size());
    for (int i = 0; i < lines; ++i) {
        if (m.text.line(i).find('\t') == std::string_view::npos || !is_marked(s, i)) continue;
        set_mark(s, i, false);
        update_totals_for_line(t, s, m, i);
        exchange_text(m, expanded, m.last_line);
        set_mark(s, i, true);
        update_totals_for_line(t, s, m, i);
        exchange_text(m, expanded, m.last_line);
        marked_changed = true;
    }
    return marked_changed;
}

}  // namespace

void open_master_file(App& app) {
    if (!offer_to_save_first(app)) return;
    if (!choose_master_file(app)) return;
    forget_saved_file(app.files);
    load_master_file(app);
}

void open_dropped_file(App& app, const FileDrop& drop) {
    if (!drop.refusal.empty()) {
        app.platform.message_box(drop.path + "\r\n\r\n" + drop.refusal, "Cannot Open File!", Buttons::ok,
                                 Icon::exclamation);
        return;
    }
    // As a File command: the selected view is left first.
    restart_find_selected(app.view);
    leave_selected_view(app);
    if (drop.path.empty() || !offer_to_save_first(app)) return;
    name_master_file(app.master, drop.path);
    forget_saved_file(app.files);
    load_master_file(app);
}

void expand_all_tabs(App& app) {
    MasterText& m = app.master;
    if (m.tabs_expanded) return;
    leave_selected_view(app);
    // The expanded lines are a new text beside the old one until they replace it.
    const auto bytes = static_cast<std::int64_t>(m.text.used());
    if (!memory_for(app, bytes + bytes / 4 + 4 * std::int64_t{m.text.size()}, "expand the tabs")) return;
    set_item_check(app, Command::expand_all_tabs, MenuItemState::checked);
    app.platform.set_cursor(Cursor::hourglass);
    TextBlock expanded = expanded_text(m);
    const bool marked_changed = keep_marked_totals(app, expanded);
    take_expanded_text(m, std::move(expanded));
    app.platform.set_cursor(Cursor::arrow);
    show_changes(app, {.page = true, .totals = marked_changed});
    set_item_check(app, Command::display_tabs, MenuItemState::greyed);
}

void toggle_display_tabs(App& app) {
    MasterText& m = app.master;
    if (m.tabs_expanded) return;
    flip_display_tabs(m);
    set_item_check(app, Command::display_tabs,
                   m.display_tabs ? MenuItemState::checked : MenuItemState::unchecked);
    show_changes(app, {.page = true});
}

void select_colours(App& app) {
    if (app.open_dialog != 0) return;
    app.open_dialog = COLOUR_DIALOG;
    open_colour_dialog(app.platform, app.colour_dialog, app.colours);
}

void remove_colour_help(App& app) {
    // Rows of a loaded text lie under the box whatever its length; only an
    // empty window is plain background there.
    const bool page_under = app.master.last_line > 25 || app.master.file_loaded;
    show_changes(app, hide_colour_help(app.platform, app.colour_dialog, app.colours, page_under));
}

void colour_dialog_control(App& app, int id) {
    ColourDialog& d = app.colour_dialog;
    if (id == COLOUR_USE_ID || id == COLOUR_CANCEL_ID) {
        remove_colour_help(app);
        apply_scheme(app.colours, d, id == COLOUR_USE_ID ? 0 : 1);
        show_changes(app, {.text_area = true});
        close_dialog(app, COLOUR_DIALOG);
    } else if (id == COLOUR_HELP_ID) {
        if (d.colour_help_shown) remove_colour_help(app);
        else show_colour_help(app.platform, d);
    } else if (id == COLOUR_NOW_ID) {
        remove_colour_help(app);
        set_instant_update(d, app.platform.control_checked(COLOUR_DIALOG, COLOUR_NOW_ID));
        if (d.instant_update) {
            apply_scheme(app.colours, d, 0);
            show_changes(app, {.text_area = true});
        }
    }
}

void colour_dialog_press(App& app, bool right_button, int x, int y) {
    remove_colour_help(app);
    if (colour_dialog_click(app.platform, app.colour_dialog, app.colours, right_button, x, y))
        show_changes(app, {.text_area = true});
}

void number_dialog_ok(App& app) {
    const bool field = app.number_dialog.field_pending;
    const auto n = accept_number_dialog(app);
    if (field) {
        end_field_request(app.number_dialog);
        if (n) size_field_chosen(app, *n);
    } else if (n) {
        write_print_file(app, *n);
    }
}

}  // namespace tarvello
