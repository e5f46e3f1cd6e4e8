// What the page view draws from, and the line scroll, which also ends the
// match and Find Selected's walk.

#include "app/app.h"

namespace tarvello {

PageSource page_source(const App& app) {
    // The marking keys work on the master text only.
    return {app.master, app.selection, app.colours, app.view.viewing_selected,
            app.view.viewing_selected ? nullptr : &app.selection.key_line};
}

Changes scroll_line(App& app, int direction) {
    Changes changes = scroll_by_line(app.page, app.master, direction);
    // A line that moved ends the shown match and restarts Find Selected's walk.
    if (changes.scrolled != 0) {
        restart_find_selected(app.view);
        clear_match(app.search);
    }
    return changes;
}

}  // namespace tarvello
