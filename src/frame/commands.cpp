// Commands whose steps reach into more than one subsystem: each subsystem
// changes its own state, and the command redraws what shows it.

#include "frame/app.h"

namespace tarvello {

void select_colours(App& app) {
    Search& s = app.search;
    if (s.dialog_open) return;
    s.dialog_open = true;
    s.open_dialog = COLOUR_DIALOG;
    open_colour_dialog(app.platform, app.colour_dialog, app.colours);
}

void remove_colour_help(App& app) {
    // Rows of a loaded text lie under the box whatever its length; only an
    // empty window is plain background there.
    const bool page_under = app.master.last_line > 25 || app.master.file_loaded;
    if (hide_colour_help(app.platform, app.colour_dialog, app.colours, page_under) && page_under)
        draw_page(app);
}

void colour_dialog_control(App& app, int id) {
    ColourDialog& d = app.colour_dialog;
    if (id == COLOUR_USE_ID || id == COLOUR_CANCEL_ID) {
        remove_colour_help(app);
        apply_scheme(app.colours, d, id == COLOUR_USE_ID ? 0 : 1);
        redraw_text_area(app);
        close_dialog(app, COLOUR_DIALOG);
    } else if (id == COLOUR_HELP_ID) {
        if (d.colour_help_shown) remove_colour_help(app);
        else show_colour_help(app.platform, d);
    } else if (id == COLOUR_NOW_ID) {
        remove_colour_help(app);
        d.instant_update = app.platform.control_checked(COLOUR_DIALOG, COLOUR_NOW_ID);
        if (d.instant_update) {
            apply_scheme(app.colours, d, 0);
            redraw_text_area(app);
        }
    }
}

void colour_dialog_press(App& app, bool right_button, int x, int y) {
    remove_colour_help(app);
    if (colour_dialog_click(app.platform, app.colour_dialog, app.colours, right_button, x, y))
        redraw_text_area(app);
}

}  // namespace tarvello
