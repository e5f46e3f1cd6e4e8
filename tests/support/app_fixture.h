#pragma once
// A fresh App on the scripted platform for every test, and a temporary
// folder for the files a test writes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/app.h"
#include "support/scripted_platform.h"

namespace tarvello::testing {

// A folder removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Writes `content` to path()/name and returns the full path.
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

std::string read_file(const std::string& path);
// Lines joined with "\n" (and a final one).
std::string join_lines(const std::vector<std::string>& lines);
// A directory-listing line: name, extension, the size right-aligned in columns 13 to 22.
std::string directory_line(const std::string& name, const std::string& ext, long size);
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
    void choose_menu(int id) { send(menu_event(id)); }
    // The colours of a page row: true when the cell background at the row's
    // left edge has the palette colour `bg`.
    bool row_background_is(int row, int bg) const;

    ScriptedPlatform platform;
    std::unique_ptr<App> app;
    TempDir temp;
};

}  // namespace tarvello::testing
