#pragma once
// A platform for tests: answers message boxes and file dialogs from queues and
// records what they showed, plays button states and cursor positions, and
// draws into the same kind of image as the real client area.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/null_platform.h"
#include "platform/qt/image_surface.h"

namespace tarvello::testing {

struct ShownBox {
    std::string text;
    std::string caption;
    Buttons buttons;
    Icon icon;
    Answer answer;
    bool columns = false;  // shown with its lines as columns
};

struct ShownFileDialog {
    bool save = false;
    FileDialogSpec request;
};

struct DialogState {
    DialogSpec request;
    std::map<int, std::string> texts;
    std::map<int, bool> checked;
    std::map<int, bool> enabled;
    int focus = 0;
    int select_from = -1, select_to = -1;
};

struct InputSample {
    int buttons = 0;
    Point pos{};
};

struct StartedProgram {
    std::string program;
    std::optional<std::string> argument;
    bool watched = false;  // started to be told of a failure
};

class ScriptedPlatform : public NullPlatform {
public:
    ScriptedPlatform();

    // --- scripts and records
    std::deque<Answer> box_answers;  // empty: OK, No for Yes/No, Cancel otherwise
    std::vector<ShownBox> boxes;
    std::deque<std::optional<std::string>> file_answers;  // empty: cancelled
    // Wait boxes shown (their answer unused), whether one is up, and how many
    // looks at one go by before the user presses Esc (none: never).
    std::vector<ShownBox> wait_boxes;
    bool wait_box_open = false;
    std::optional<int> wait_looks_before_esc;
    int wait_looks = 0;
    std::vector<ShownFileDialog> file_dialogs;
    // One sample per mouse_buttons() call; cursor_pos() reads the next one.
    // When exhausted, no button is down and the cursor stays where it was.
    std::deque<InputSample> input;
    // Instead of the samples: the buttons and the cursor at a time of the clock.
    std::function<InputSample(std::int64_t now_us)> live_input;
    // The main window is shown and has the focus.
    bool active = true;
    // The scripted clock: a display frame is FRAME_US, a pause its milliseconds,
    // and each reading of it (now_us) moves it on by clock_step_us.
    static constexpr std::int64_t FRAME_US = 16'667;  // 1/60 s
    std::int64_t clock_us = 0;
    std::int64_t clock_step_us = 0;
    int frames = 0;
    Point last_cursor{};
    std::deque<std::optional<unsigned char>> key_script;  // read by take_key_press
    std::deque<unsigned char> typeahead;                  // cleared by discard_key_presses
    std::map<int, DialogState> dialogs;
    std::vector<int> destroyed_dialogs;
    std::vector<StartedProgram> started;
    std::vector<StartedProgram> failed_starts;  // programs in `unstartable`
    std::set<std::string> unstartable;
    std::map<std::string, std::string> programs_on_path = {{"lp", "/usr/bin/lp"}};  // name -> full path
    std::optional<std::string> clipboard;
    // The memory the machine can give, as memory_available() tells it (none: not known).
    std::optional<std::int64_t> memory;
    std::vector<std::string> captions;
    std::vector<Cursor> cursors;
    std::vector<Menu> menu_bar;
    std::map<int, std::pair<MenuItemState, std::string>> menu_items;  // by command number
    std::vector<int> pauses;
    int pumps = 0;
    int validations = 0;
    int presents = 0;
    std::function<void()> on_present;  // called at every present(), to look at the picture then
    int discards = 0;
    bool loop_ended = false;
    // Events run_event_loop plays.
    std::deque<Event> events;

    // --- settings
    int colours = 256;
    Rgb window_colour{255, 255, 255};
    std::string working_dir = "/home/user/lists";
    std::string program_path = "/opt/tarvello/bin/tarvello";
    std::string cache_dir = "/tmp/tarvello-test-cache";
    std::map<std::string, std::string> env;
    Date date{2026, 12, 21};

    ImageSurface main_surface;
    ImageSurface panel_surface;
    ImageSurface& surface(Surface s) { return s == Surface::main ? main_surface : panel_surface; }
    const ImageSurface& surface(Surface s) const { return s == Surface::main ? main_surface : panel_surface; }
    Rgb pixel(int x, int y) const { return main_surface.pixel(x, y); }
    // Whether the picture at (x, y) is exactly `text` drawn in these colours.
    bool shows_text(int x, int y, std::string_view text, Paint fg, Paint bg, Surface s = Surface::main) const;
    // The same for UTF-8 text drawn in cells.
    bool shows_cells(int x, int y, std::string_view utf8, Paint fg, Paint bg) const;
    // A page row at `y` showing `text` (padded to the row) in these
    // colours, with the marking keys' outline in `fg` round it.
    bool shows_outlined_row(int y, std::string_view text, Paint fg, Paint bg) const;
    // The same in the narrow font.
    bool shows_narrow(int x, int y, std::string_view text, Paint fg, Paint bg) const {
        return shows(x, y, text, fg, bg, Surface::main, false, Font::narrow);
    }
    const ShownBox* last_box() const { return boxes.empty() ? nullptr : &boxes.back(); }

    // --- Platform
    void draw_text(Surface s, int x, int y, std::string_view bytes, Paint fg, Paint bg, Font font) override;
    void draw_cells(Surface s, int x, int y, std::string_view utf8, Paint fg, Paint bg) override {
        surface(s).draw_cells(x, y, utf8, fg, bg);
    }
    void fill_rect(Surface s, Rect r, Paint colour) override;
    void frame_rect(Surface s, Rect r, Paint colour, int pen_width) override;
    void draw_line(Surface s, int x1, int y1, int x2, int y2, Paint colour) override;
    void scroll_rect(Surface s, int dx, int dy, Rect scroll, Rect clip) override;
    void present() override {
        ++presents;
        if (on_present) on_present();
    }
    int display_colours() const override { return colours; }
    Rgb palette_entry(Surface s, int index) const override;
    int nearest_palette_index(Surface s, Rgb colour) const override;
    Rgb system_window_colour() const override { return window_colour; }
    void set_caption(const std::string& text) override { captions.push_back(text); }
    std::string caption() const override { return captions.empty() ? "" : captions.back(); }
    void set_cursor(Cursor c) override { cursors.push_back(c); }
    void set_menu_bar(const std::vector<Menu>& menus) override;
    void modify_menu_item(int id, MenuItemState state, const std::string& text) override;
    Answer message_box(const std::string& text, const std::string& caption, Buttons buttons,
                       Icon icon) override;
    Answer message_box_in_columns(const std::string& text, const std::string& caption, Buttons buttons,
                                  Icon icon) override;
    std::optional<std::string> open_file_dialog(const FileDialogSpec& request) override;
    std::optional<std::string> save_file_dialog(const FileDialogSpec& request) override;
    void show_wait_box(const std::string& text, const std::string& caption) override;
    bool wait_box_cancelled() override;
    void close_wait_box() override { wait_box_open = false; }
    void create_dialog(const DialogSpec& request) override;
    bool dialog_exists(int number) const override { return dialogs.count(number) != 0; }
    void destroy_dialog(int number) override;
    std::string control_text(int number, int id) const override;
    void set_control_text(int number, int id, const std::string& text) override;
    bool control_checked(int number, int id) const override;
    void set_control_checked(int number, int id, bool checked) override;
    void enable_control(int number, int id, bool enabled) override;
    void focus_control(int number, int id) override;
    void select_control_text(int number, int id, int from, int to) override;
    Point dialog_cursor_pos(int) const override { return last_cursor; }
    int mouse_buttons() override;
    // One sample a look, as a loop on held_buttons() would read them.
    void wait_for_release() override {
        while (held_buttons() != 0) {
        }
    }
    // The scripts move on only when they are read, so there is nothing to wait for.
    void wait_for_input(int) override {}
    bool window_active() override { return active; }
    Point cursor_pos() override;
    void pump_one_message() override { ++pumps; }
    void validate_client() override { ++validations; }
    void pause_ms(int ms) override {
        pauses.push_back(ms);
        clock_us += std::int64_t{ms} * 1000;
    }
    void wait_frame() override {
        ++frames;
        clock_us += FRAME_US;
    }
    void discard_key_presses() override;
    std::optional<unsigned char> take_key_press() override;
    std::int64_t now_us() override { return clock_us += clock_step_us; }
    bool file_exists(const std::string& path) const override;
    bool directory_exists(const std::string& path) const override;
    bool is_executable(const std::string& path) const override;
    std::string current_directory() const override { return working_dir; }
    std::string program_file_path() const override { return program_path; }
    std::string cache_directory() const override { return cache_dir; }
    std::optional<std::string> environment(const std::string& name) const override;
    Date today() const override { return date; }
    std::string find_program(const std::string& name) const override;
    bool start_program(const std::string& program, const std::optional<std::string>& argument) override;
    bool start_watched_program(const std::string& program,
                               const std::optional<std::string>& argument) override;
    void set_clipboard_text(const std::string& bytes) override { clipboard = bytes; }
    std::optional<std::int64_t> memory_available() const override { return memory; }
    void run_event_loop(const std::function<void(const Event&)>& handler) override;
    void end_loop() override { loop_ended = true; }

private:
    bool shows(int x, int y, std::string_view text, Paint fg, Paint bg, Surface s, bool cells,
               Font font = Font::fixed) const;
};

}  // namespace tarvello::testing
