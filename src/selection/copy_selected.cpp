// Edit > Copy Selected Lines: the marked lines of the master text onto the
// desktop's clipboard.

#include "frame/app.h"

namespace tarvello {

namespace {

// A master line by number, also while the selected view holds the master's block.
std::string_view master_line(const App& app, int n) {
    const TextBlock& text = app.view.viewing_selected ? app.view.selected_text : app.master.text;
    return n >= 0 && n < text.size() ? text.line(n) : std::string_view();
}

}  // namespace

void copy_selected_lines(App& app) {
    const int last = app.view.viewing_selected ? app.view.saved_last_line : app.master.last_line;
    std::string text;
    if (selected_count(app) > 0 && app.master.file_loaded) {
        for (int line = 0; line <= last; ++line) {
            if (!is_marked(app, line)) continue;
            text += master_line(app, line);
            text += '\n';
        }
    }
    // The counts may overstate the marks; an empty copy would say nothing.
    if (text.empty()) {
        report_no_selection(app, "Copy ");
        return;
    }
    app.platform.set_clipboard_text(text);
}

}  // namespace tarvello
