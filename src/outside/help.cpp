// Help, the hot-key list and the About box.

#include "outside/outside.h"

namespace tarvello {

void show_hot_keys(StandardDialogs& p) {
    // Its lines are columns lined up with blanks.
    p.message_box_in_columns(
        "F: Find Text    D: Search Down   U: Search Up\r\n"
        "G: Goto Line   S: Jump to Next Selected Lines\r\n"
        "Space or Enter:  Continue Search Up or Down\r\n"
        "Home: PageOne    End: LastPage    Esc: Quit",
        "Hot Keys - Tarvello", Buttons::ok, Icon::none);
}

void show_help(Platform& p, const std::string& help_path, const std::string& text_help_path) {
    if (p.file_exists(help_path)) {
        // The desktop's viewer for the help page.
        start_desktop_opener(p, help_path, "Install xdg-utils to open the help in your desktop's viewer.");
    } else if (p.file_exists(text_help_path)) {
        start_text_editor(p, text_help_path);
    } else {
        p.message_box(text_help_path, "Cannot Find Help File!", Buttons::ok, Icon::exclamation);
    }
}

void show_about(StandardDialogs& p) {
    p.message_box("Tarvello  Version " TARVELLO_VERSION
                  "\r\n"
                  "\r\n"
                  "Browses large text listings page by page,\r\n"
                  "totals and prices the files you mark.\r\n"
                  "\r\n"
                  "Copyright (C) 2026 The Tarvello developers.\r\n"
                  "Free to use and share.",
                  "About Tarvello", Buttons::ok, Icon::information);
}

}  // namespace tarvello
