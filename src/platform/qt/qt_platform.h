#pragma once
// The platform on Qt 6 Widgets: the main window and its menu bar, message
// boxes, file dialogs, the program's dialogs, live input and the event loop.

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/local_system.h"
#include "platform/platform.h"
#include "platform/qt/image_surface.h"
#include "platform/qt/main_window.h"
#include "platform/qt/program_dialog.h"
#include "platform/qt/window_events.h"

class QAction;
class QEventLoop;
class QTemporaryDir;

namespace tarvello {

class QtPlatform : public LocalSystem<Platform>, private WindowEvents {
public:
    // Needs a QApplication; shows the main window at once, as the program's
    // window is created visible.
    QtPlatform();
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // --- drawing
    void draw_text(Surface s, int x, int y, std::string_view bytes, Paint fg, Paint bg, Font font) override;
    void draw_cells(Surface s, int x, int y, std::string_view utf8, Paint fg, Paint bg) override;
    void fill_rect(Surface s, Rect r, Paint colour) override;
    void frame_rect(Surface s, Rect r, Paint colour, int pen_width) override;
    void draw_line(Surface s, int x1, int y1, int x2, int y2, Paint colour) override;
    void scroll_rect(Surface s, int dx, int dy, Rect scroll, Rect clip) override;
    void present() override;

    // --- palette and display
    int display_colours() const override { return 256; }
    Rgb palette_entry(Surface s, int index) const override;
    int nearest_palette_index(Surface s, Rgb colour) const override;
    Rgb system_window_colour() const override;

    // --- main window
    void set_caption(const std::string& text) override;
    std::string caption() const override { return caption_; }
    void set_cursor(Cursor c) override;
    Point client_size() const override { return {CLIENT_WIDTH, CLIENT_HEIGHT}; }
    void set_menu_bar(const std::vector<Menu>& menus) override;
    void modify_menu_item(int id, MenuItemState state, const std::string& text) override;

    // --- message boxes and file dialogs
    Answer message_box(const std::string& text, const std::string& caption, Buttons buttons,
                       Icon icon) override;
    Answer message_box_in_columns(const std::string& text, const std::string& caption, Buttons buttons,
                                  Icon icon) override;
    std::optional<std::string> open_file_dialog(const FileDialogSpec& request) override;
    std::optional<std::string> save_file_dialog(const FileDialogSpec& request) override;
    void show_wait_box(const std::string& text, const std::string& caption) override;
    bool wait_box_cancelled() override { return wait_cancelled_; }
    void close_wait_box() override;
    QMessageBox* wait_box() const { return wait_box_.data(); }

    // --- the program's dialogs
    void create_dialog(const DialogSpec& request) override;
    bool dialog_exists(int number) const override;
    void destroy_dialog(int number) override;
    std::string control_text(int number, int id) const override;
    void set_control_text(int number, int id, const std::string& text) override;
    bool control_checked(int number, int id) const override;
    void set_control_checked(int number, int id, bool checked) override;
    void enable_control(int number, int id, bool enabled) override;
    void focus_control(int number, int id) override;
    void select_control_text(int number, int id, int from, int to) override;
    Point dialog_cursor_pos(int number) const override;

    // --- live input. Each of these lets Qt deliver what is pending first;
    // input delivered while a handler runs only updates the live state (and
    // take_key_press collects typed characters), it never reaches a handler.
    // pump_one_message is one such pass: Qt cannot take a single message.
    // Where the window system can tell (X11), the pointer's own button state,
    // not only what the events said: a release they never brought counts.
    int mouse_buttons() override;
    void wait_for_release() override;
    void wait_for_input(int timeout_ms) override;
    bool window_active() override;
    Point cursor_pos() override;
    void pump_one_message() override;
    void validate_client() override { paint_pending_ = false; }
    void pause_ms(int ms) override;
    void wait_frame() override;
    void discard_key_presses() override;
    std::optional<unsigned char> take_key_press() override;

    // --- system
    void set_clipboard_text(const std::string& bytes) override;
    bool start_watched_program(const std::string& program,
                               const std::optional<std::string>& argument) override;

    // --- the event loop
    void run_event_loop(const std::function<void(const Event&)>& handler) override;
    void end_loop() override;

    // Events are handed to `handler` from the Qt event loop that runs, one at
    // a time; run_event_loop sets it and runs the loop.
    void set_event_handler(std::function<void(const Event&)> handler);
    // Hands every queued event to the handler now (what the loop does next).
    void dispatch_queued();
    std::size_t queued_events() const { return queue_.size(); }
    bool handler_running() const { return in_handler_; }

    // The window, shown (it is first shown when the loop starts, so its first
    // picture is the page start-up drew).
    MainWindow& main_window() {
        ensure_shown();
        return *window_;
    }
    ClientWidget& client_widget() {
        ensure_shown();
        return window_->client();
    }
    ProgramDialog* dialog(int number) const;
    QAction* menu_action(int id) const { return window_->action(id); }
    const ImageSurface& surface(Surface s) const {
        return s == Surface::main ? main_surface_ : panel_surface_;
    }

private:
    // WindowEvents
    void input(const Event& event) override;
    void key_press(const KeyStroke& key) override;
    void mouse_state(WindowHandle window, Qt::MouseButtons buttons, Point pos) override;
    void paint_requested() override;

    ImageSurface& target(Surface s) { return s == Surface::main ? main_surface_ : panel_surface_; }
    ClientWidget& client() { return window_->client(); }
    void ensure_shown();
    // What can wait until the first page is on the screen: the icon.
    void after_first_paint();
    void enqueue(const Event& event);
    void schedule_dispatch();
    void run_handler(const Event& event);
    void show_drawing();
    // Input events get their default handling only: live state, no program handler.
    void process_pending();
    QWidget* box_parent() const;
    std::optional<std::string> file_dialog(const FileDialogSpec& request, bool save);
    void after_modal();
    Answer run_box(QMessageBox& box);
    qint64 frame_interval_ns() const;
    int pointer_buttons() const;

    // Where Qt keeps the state of its file dialogs for this run only.
    std::unique_ptr<QTemporaryDir> settings_dir_;
    ImageSurface main_surface_;
    ImageSurface panel_surface_;
    std::unique_ptr<MainWindow> window_;
    std::map<int, QPointer<ProgramDialog>> dialogs_;
    QPointer<QMessageBox> wait_box_;
    bool wait_cancelled_ = false;
    std::string caption_;

    std::function<void(const Event&)> handler_;
    std::deque<Event> queue_;
    bool in_handler_ = false;
    bool wheel_running_ = false;
    std::vector<WheelTurn> held_turns_;  // came while a wheel turn's handler ran
    bool paint_pending_ = false;         // a repaint asked for while a handler ran
    bool dispatch_scheduled_ = false;
    bool loop_running_ = false;
    bool loop_ended_ = false;

    // Live input. Where the window system reports it (X11, Wayland) it is read
    // from Qt; on the offscreen and minimal platforms only the events tell it.
    bool live_from_system_ = true;
    int tracked_buttons_ = 0;
    Point tracked_pos_{};
    std::map<WindowHandle, Point> tracked_dialog_pos_;
    QEventLoop* input_wait_ = nullptr;  // wait_for_release's or wait_for_input's, while it waits

    bool collecting_keys_ = false;
    std::deque<unsigned char> typeahead_;

    unsigned long long shown_main_ = ~0ULL, shown_panel_ = ~0ULL;
    QElapsedTimer since_present_;
    QElapsedTimer frame_clock_;
    qint64 last_frame_ns_ = 0;
    bool shown_ = false;
    bool first_repaint_done_ = false;  // the first show's repaint ran before it
    bool hourglass_ = false;           // asked for before the window was shown
};

}  // namespace tarvello
