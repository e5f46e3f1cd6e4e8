#pragma once
// A platform without a window for the fuzz targets: drawing is checked to
// stay on its surface and is otherwise dropped; boxes and dialogs answer from
// fixed settings; everything else is the null platform's.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/null_platform.h"

namespace tarvello::fuzzing {

class HeadlessPlatform : public NullPlatform {
public:
    Answer yes_no_answer = Answer::yes;      // the answer to every Yes/No question
    std::optional<std::string> file_answer;  // every file dialog's answer
    int boxes = 0;

    // Text may start past the right edge, which cuts it off (a match far out on a long line).
    void draw_text(Surface s, int x, int y, std::string_view, Paint, Paint, Font) override {
        on_surface(s, x < 0 ? x : 0, y);
    }
    void draw_cells(Surface s, int x, int y, std::string_view, Paint, Paint) override {
        on_surface(s, x < 0 ? x : 0, y);
    }
    void fill_rect(Surface s, Rect r, Paint) override { on_surface(s, r.left, r.top); }
    void frame_rect(Surface s, Rect r, Paint, int) override { on_surface(s, r.left, r.top); }
    void draw_line(Surface s, int x1, int y1, int, int, Paint) override { on_surface(s, x1, y1); }
    Answer message_box(const std::string&, const std::string& caption, Buttons buttons, Icon) override {
        ++boxes;
        // The error trap is never the answer to any input.
        if (caption == "Program Error!") std::abort();
        switch (buttons) {
            case Buttons::ok: return Answer::ok;
            case Buttons::ok_cancel: return Answer::cancel;
            case Buttons::yes_no: return yes_no_answer;
            case Buttons::yes_no_cancel: return yes_no_answer == Answer::yes ? Answer::yes : Answer::cancel;
        }
        return Answer::ok;
    }
    std::optional<std::string> open_file_dialog(const FileDialogSpec&) override { return file_answer; }
    std::optional<std::string> save_file_dialog(const FileDialogSpec&) override { return file_answer; }
    void create_dialog(const DialogSpec& request) override { dialogs_[request.number] = {}; }
    bool dialog_exists(int number) const override { return dialogs_.count(number) != 0; }
    std::size_t dialogs_shown() const { return dialogs_.size(); }
    int first_dialog() const { return dialogs_.empty() ? 0 : dialogs_.begin()->first; }
    void destroy_dialog(int number) override { dialogs_.erase(number); }
    std::string control_text(int number, int id) const override {
        auto d = dialogs_.find(number);
        if (d == dialogs_.end()) return {};
        auto t = d->second.find(id);
        return t == d->second.end() ? std::string() : t->second;
    }
    void set_control_text(int number, int id, const std::string& text) override {
        dialogs_[number][id] = text;
    }
    // The day the seeds' saved files were written.
    Date today() const override { return {2026, 12, 21}; }

private:
    // Everything the program draws starts inside the surface it draws on.
    static void on_surface(Surface s, int x, int y) {
        const int w = s == Surface::main ? CLIENT_WIDTH : PANEL_WIDTH;
        const int h = s == Surface::main ? CLIENT_HEIGHT : PANEL_HEIGHT;
        if (x < 0 || y < 0 || x >= w || y >= h) std::abort();
    }
    std::map<int, std::map<int, std::string>> dialogs_;
};

}  // namespace tarvello::fuzzing
