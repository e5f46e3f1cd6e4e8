#pragma once
// A platform that does nothing: drawing and menus go nowhere, every box and
// file dialog is closed the safe way, no dialog stays open, no button or key
// is ever pressed, and no file exists. The folders it names do not exist
// either, so nothing is read or written through them. Fakes derive from it
// and override only what they script.

#include <string>

#include "platform/platform.h"

namespace tarvello {

class NullPlatform : public Platform {
public:
    // --- drawing surface
    void draw_text(Surface, int, int, std::string_view, Paint, Paint, Font) override {}
    void draw_cells(Surface, int, int, std::string_view, Paint, Paint) override {}
    void fill_rect(Surface, Rect, Paint) override {}
    void frame_rect(Surface, Rect, Paint, int) override {}
    void draw_line(Surface, int, int, int, int, Paint) override {}
    void scroll_rect(Surface, int, int, Rect, Rect) override {}
    void present() override {}
    int display_colours() const override { return 256; }
    Rgb palette_entry(Surface, int) const override { return {}; }
    int nearest_palette_index(Surface, Rgb) const override { return 0; }
    Rgb system_window_colour() const override { return {255, 255, 255}; }
    Point client_size() const override { return {CLIENT_WIDTH, CLIENT_HEIGHT}; }

    // --- window frame: the caption reads back what was set
    void set_caption(const std::string& text) override { caption_ = text; }
    std::string caption() const override { return caption_; }
    void set_cursor(Cursor) override {}
    void set_menu_bar(const std::vector<Menu>&) override {}
    void modify_menu_item(int, MenuItemState, const std::string&) override {}

    // --- standard dialogs: OK, No to a Yes/No question, Cancel otherwise; no file chosen
    Answer message_box(const std::string&, const std::string&, Buttons buttons, Icon) override {
        return buttons == Buttons::ok ? Answer::ok : buttons == Buttons::yes_no ? Answer::no : Answer::cancel;
    }
    std::optional<std::string> open_file_dialog(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> save_file_dialog(const FileDialogSpec&) override { return std::nullopt; }

    // --- program dialogs: none is ever open
    void create_dialog(const DialogSpec&) override {}
    bool dialog_exists(int) const override { return false; }
    void destroy_dialog(int) override {}
    std::string control_text(int, int) const override { return {}; }
    void set_control_text(int, int, const std::string&) override {}
    bool control_checked(int, int) const override { return false; }
    void set_control_checked(int, int, bool) override {}
    void enable_control(int, int, bool) override {}
    void focus_control(int, int) override {}
    void select_control_text(int, int, int, int) override {}

    // --- input state: no button, no key, no event
    int mouse_buttons() override { return 0; }
    void wait_for_release() override {}
    void wait_for_input(int) override {}
    Point cursor_pos() override { return {}; }
    Point dialog_cursor_pos(int) const override { return {}; }
    void pump_one_message() override {}
    void validate_client() override {}
    void pause_ms(int) override {}
    void wait_frame() override {}
    void discard_key_presses() override {}
    std::optional<unsigned char> take_key_press() override { return std::nullopt; }
    void run_event_loop(const std::function<void(const Event&)>&) override {}
    void end_loop() override {}

    // --- system services: nothing exists and nothing is on PATH; a program
    // started is gone at once
    bool file_exists(const std::string&) const override { return false; }
    bool directory_exists(const std::string&) const override { return false; }
    bool is_executable(const std::string&) const override { return false; }
    std::string current_directory() const override { return "/nonexistent"; }
    std::string program_file_path() const override { return "/nonexistent/tarvello"; }
    std::string cache_directory() const override { return "/nonexistent/cache"; }
    std::optional<std::string> environment(const std::string&) const override { return std::nullopt; }
    Date today() const override { return {}; }
    // Every program is there and starts.
    std::string find_program(const std::string& name) const override {
        return name.empty() ? std::string() : "/usr/bin/" + name;
    }
    bool start_program(const std::string&, const std::optional<std::string>&) override { return true; }
    void set_clipboard_text(const std::string&) override {}

private:
    std::string caption_;
};

}  // namespace tarvello
