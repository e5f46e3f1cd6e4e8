#pragma once
// A platform without a window, for whole-process runs from the command line:
// drawing does nothing, message boxes answer Yes/OK (and are noted on stderr
// unless they are the re-select question), the file dialogs return the one file
// they were given, no key is ever pressed.

#include <optional>
#include <string>

#include "platform/platform.h"

namespace tarvello {

class HeadlessPlatform final : public Platform {
public:
    // The file the next Open dialog returns (none: the dialog is cancelled).
    std::optional<std::string> chosen_file;
    // A box other than a question was shown: something went wrong.
    bool warned = false;

    void draw_text(Surface, int, int, std::string_view, Paint, Paint, Font) override {}
    void fill_rect(Surface, Rect, Paint) override {}
    void frame_rect(Surface, Rect, Paint, int) override {}
    void draw_line(Surface, int, int, int, int, Paint) override {}
    void scroll_rect(Surface, int, int, Rect, Rect) override {}
    void present() override {}

    int display_colours() const override { return 256; }
    Rgb palette_entry(Surface s, int index) const override;
    int nearest_palette_index(Surface s, Rgb colour) const override;
    Rgb system_window_colour() const override { return {255, 255, 255}; }

    void set_caption(const std::string& text) override { caption_ = text; }
    std::string caption() const override { return caption_; }
    void set_cursor(Cursor) override {}
    Point client_size() const override { return {CLIENT_WIDTH, CLIENT_HEIGHT}; }
    void set_menu_bar(const std::vector<Menu>&) override {}
    void modify_menu_item(int, MenuItemState, const std::string&) override {}

    Answer message_box(const std::string& text, const std::string& caption, Buttons buttons,
                       Icon icon) override;
    std::optional<std::string> open_file_dialog(const FileDialogSpec&) override { return chosen_file; }
    std::optional<std::string> save_file_dialog(const FileDialogSpec&) override { return chosen_file; }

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
    Point dialog_cursor_pos(int) const override { return {}; }

    int mouse_buttons() override { return 0; }
    Point cursor_pos() override { return {}; }
    void pump_one_message() override {}
    void validate_client() override {}
    void pause_ms(int) override {}
    void wait_frame() override {}
    void discard_key_presses() override {}
    std::optional<unsigned char> take_key_press() override { return std::nullopt; }

    bool file_exists(const std::string& path) const override;
    bool directory_exists(const std::string& path) const override;
    bool is_executable(const std::string& path) const override;
    std::string current_directory() const override;
    std::string program_file_path() const override;
    std::string cache_directory() const override;
    std::optional<std::string> environment(const std::string& name) const override;
    Date today() const override;
    // Nothing is started from the command line.
    std::string find_program(const std::string&) const override { return {}; }
    bool start_program(const std::string&, const std::optional<std::string>&) override { return true; }
    void set_clipboard_text(const std::string&) override {}

    void run_event_loop(const std::function<void(const Event&)>&) override {}
    void end_loop() override {}

private:
    std::string caption_;
};

}  // namespace tarvello
