#pragma once
// A fresh App on the scripted platform for every test, with a temporary
// folder for the files it writes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/screen.h"
#include "support/scripted_platform.h"
#include "support/test_files.h"

namespace tarvello::testing {

// Marks a line (when not marked yet) and counts it in the totals.
void mark_line(App& app, int line);

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Writes the text to a file, loads it as the master text and returns its path.
    std::string load_text(const std::string& content, const std::string& name = "list.txt");
    std::string load_lines(const std::vector<std::string>& lines, const std::string& name = "list.txt");
    // `count` lines "line 1" ... "line N".
    std::string load_numbered(int count);
    // Dispatches one event as the event loop would.
    void send(const Event& e);
    void press_char(unsigned char c) { send(char_event(c)); }
    void press_scan(int scan_code) { send(key_down_event(scan_code)); }
    void choose(Command command) { send(menu_event(command)); }
    // The default button (Enter) or Esc of program dialog `dialog`.
    void dialog_ok(int dialog) { send(menu_event(DIALOG_DEFAULT_ITEM, dialog_window(dialog))); }
    void dialog_cancel(int dialog) { send(menu_event(DIALOG_ESCAPE_ITEM, dialog_window(dialog))); }
    // The colours of a page row: true when the cell background at the row's
    // left edge has the palette colour `bg`.
    bool row_background_is(int row, int bg) const;
    // The totals against a count of the marked lines.
    void expect_totals_recount() const;

    ScriptedPlatform platform;
    std::unique_ptr<App> app;
    TempDir temp;
};

}  // namespace tarvello::testing
