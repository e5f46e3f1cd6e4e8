// Edit > Copy Selected Lines: the marked lines of the master text onto the
// desktop's clipboard.

#include "frame/app.h"

namespace tarvello {

namespace {

// A master line by number, also while the selected view holds the first bank.
const std::string& master_line(const App& app, int n) {
    static const std::string none;
    const auto& first = app.view.viewing_selected ? app.view.selected_text : app.master.first_bank;
    const auto& second = app.master.second_bank;
    const auto index = static_cast<std::size_t>(n);
    if (n < BANK_LINES) return index < first.size() ? first[index] : none;
    return index - BANK_LINES < second.size() ? second[index - BANK_LINES] : none;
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
