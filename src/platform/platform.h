#pragma once
// The window system as the program sees it, one interface per role, and
// Platform, which is all of them. Everything outside src/platform/qt talks to
// these interfaces only, so every routine runs against a scripted platform in
// tests and against Qt in the real window.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"
#include "platform/protocol.h"

namespace tarvello {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A colour to draw with: a palette index of the surface, or (rarely) a direct
// colour, for a live colour that has no palette position on the colour panel.
struct Paint {
    std::uint8_t index = 0;
    bool direct = false;
    Rgb rgb{};
    Paint() = default;
    Paint(std::uint8_t palette_index) : index(palette_index) {}  // NOLINT: implicit on purpose
    static Paint of_rgb(Rgb c) {
        Paint p;
        p.direct = true;
        p.rgb = c;
        return p;
    }
};

// Drawing targets: the main window's client area (palette = the window
// palette), and the panel of the colour dialog, whose palette is the twenty
// standard colours by position 0-19.
enum class Surface { main, colour_panel };
// The narrow font is the fixed one in cells of 6 pixels, for numbers too
// long for their place in 8.
enum class Font { fixed, proportional, narrow };

// The width of a character cell of the fixed font. CHAR_WIDTH itself is a
// macro of the C library.
inline constexpr int CHAR_WIDTH_PX = 8;
inline constexpr int NARROW_WIDTH_PX = 6;

inline constexpr int CLIENT_WIDTH = 640;
inline constexpr int CLIENT_HEIGHT = 440;
inline constexpr int PANEL_WIDTH = 382;
inline constexpr int PANEL_HEIGHT = 200;

// Rectangles are inclusive: (left, top) to (right, bottom).
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

enum class Cursor { arrow, hourglass };

enum class MenuItemState { unchecked, checked, greyed, separator };
struct MenuItem {
    int id = 0;
    std::string text;  // '&' marks the mnemonic, text after '\t' is a right-aligned label
    MenuItemState state = MenuItemState::unchecked;
    std::string shortcut;  // a key that chooses the item, such as "Ctrl+O"; empty for none
    // Items of a submenu that this item opens (then it is no command itself).
    std::vector<MenuItem> submenu;
};
struct Menu {
    std::string title;
    std::vector<MenuItem> items;
};

enum class Buttons { ok, ok_cancel, yes_no, yes_no_cancel };
enum class Icon { none, question, exclamation, information, stop };
enum class Answer { ok, cancel, yes, no };

struct FileFilter {
    std::string description;
    std::string pattern;  // "*.*" every file, "*.txt" .txt in any case, "*.EXE" executables
};
struct FileDialogSpec {
    std::string title;
    std::string initial_dir;
    std::string default_ext;  // without the dot
    std::string file_field;   // a name or a pattern such as "*.txt"
    std::vector<FileFilter> filters;
    bool overwrite_prompt = false;  // Save dialogs only
};

// The (description, pattern) pairs of a filter table, up to its first empty description.
std::vector<FileFilter> dialog_filters(const std::vector<std::string>& table);
// An Open or Save dialog of text files: extension TXT and the filters of `text_filters`.
FileDialogSpec text_file_dialog(const std::vector<std::string>& text_filters, const std::string& title,
                                const std::string& initial_dir, const std::string& file_field);
// A dialog's file field before it is shown: a path keeps only its name, an
// empty field becomes `if_empty`.
std::string reduced_file_field(const std::string& field, const std::string& if_empty);

enum class ControlKind { edit, edit_hscroll, check_box, push_button, default_push_button, label };
struct ControlSpec {
    int id = 0;
    ControlKind kind = ControlKind::push_button;
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;
};
struct DialogSpec {
    int number = 0;  // 1, 2 or 3
    std::string caption;
    int x = 0, y = 0;  // relative to the main window's client area
    int width = 0, height = 0;
    Rgb background{192, 192, 192};
    bool panel = false;                 // dialog 3: its client area is the colour_panel surface
    std::vector<ControlSpec> controls;  // in creation and tab order
    // The texts of its controls are UTF-8 and its edit boxes take any
    // character; otherwise they are Windows-1252 and take only its characters.
    bool utf8 = false;
};

inline constexpr int BUTTON_LEFT = 1;
inline constexpr int BUTTON_RIGHT = 2;
inline constexpr int BUTTON_MIDDLE = 4;

struct Date {
    int year = 1980, month = 1, day = 1;
};

// The platform by role: a routine takes only the roles it uses, and a fake
// overrides only what it scripts (see NullPlatform).

// Drawing on a surface (coordinates of the surface's client area, rectangles
// inclusive), and the palette and display it draws in.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    virtual void draw_text(Surface s, int x, int y, std::string_view bytes, Paint fg, Paint bg,
                           Font font = Font::fixed) = 0;
    // UTF-8 text in the fixed font's cells, from (x, y): each character takes
    // cell_width() cells (platform/unicode.h), a combining mark the cell of
    // the character before it.
    virtual void draw_cells(Surface s, int x, int y, std::string_view utf8, Paint fg, Paint bg) = 0;
    virtual void fill_rect(Surface s, Rect r, Paint colour) = 0;
    virtual void frame_rect(Surface s, Rect r, Paint colour, int pen_width = 1) = 0;
    virtual void draw_line(Surface s, int x1, int y1, int x2, int y2, Paint colour) = 0;
    // Shift the pixels of `scroll` by (dx, dy), changing only pixels inside `clip`.
    virtual void scroll_rect(Surface s, int dx, int dy, Rect scroll, Rect clip) = 0;
    // Long routines call this so their drawing reaches the screen as they go.
    virtual void present() = 0;

    virtual int display_colours() const = 0;
    virtual Rgb palette_entry(Surface s, int index) const = 0;
    virtual int nearest_palette_index(Surface s, Rgb colour) const = 0;
    virtual Rgb system_window_colour() const = 0;
    virtual Point client_size() const = 0;
};

// The main window around the page: caption, cursor shape and menu bar.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;
    virtual void set_caption(const std::string& text) = 0;
    virtual std::string caption() const = 0;
    virtual void set_cursor(Cursor c) = 0;
    virtual void set_menu_bar(const std::vector<Menu>& menus) = 0;
    virtual void modify_menu_item(int id, MenuItemState state, const std::string& text) = 0;
};

// Message boxes and the Open and Save dialogs.
class StandardDialogs {
public:
    virtual ~StandardDialogs() = default;
    virtual Answer message_box(const std::string& text, const std::string& caption, Buttons buttons,
                               Icon icon) = 0;
    // The same box, its lines laid out as columns: each run of two or more
    // blanks in a line starts the next column, and the last piece of a line
    // takes the columns left over. Where columns mean nothing, a plain box.
    virtual Answer message_box_in_columns(const std::string& text, const std::string& caption,
                                          Buttons buttons, Icon icon) {
        return message_box(text, caption, buttons, icon);
    }
    virtual std::optional<std::string> open_file_dialog(const FileDialogSpec& request) = 0;
    virtual std::optional<std::string> save_file_dialog(const FileDialogSpec& request) = 0;

    // A box that says what a long wait is for, with a Cancel button, shown
    // without waiting for an answer until close_wait_box. Cancel, Esc in the
    // box or Esc in the main window ask to stop the wait; wait_box_cancelled
    // tells whether that was asked since the box was shown.
    virtual void show_wait_box(const std::string& /*text*/, const std::string& /*caption*/) {}
    virtual bool wait_box_cancelled() { return false; }
    virtual void close_wait_box() {}
};

// The program's own dialogs (modeless towards the program, modal for the
// user). Dialog 4 is the Other Medium dialog.
class ProgramDialogs {
public:
    virtual ~ProgramDialogs() = default;
    virtual void create_dialog(const DialogSpec& request) = 0;
    virtual bool dialog_exists(int number) const = 0;
    virtual void destroy_dialog(int number) = 0;
    virtual std::string control_text(int number, int id) const = 0;
    virtual void set_control_text(int number, int id, const std::string& text) = 0;
    virtual bool control_checked(int number, int id) const = 0;
    virtual void set_control_checked(int number, int id, bool checked) = 0;
    virtual void enable_control(int number, int id, bool enabled) = 0;
    virtual void focus_control(int number, int id) = 0;
    virtual void select_control_text(int number, int id, int from, int to) = 0;
};

// Live input read now, the pending messages, and the event loop.
class InputState {
public:
    virtual ~InputState() = default;
    virtual int mouse_buttons() = 0;  // BUTTON_* bits, read now
    // The main window is shown and has the focus. A button let go while it
    // is hidden or another window has the focus may never be reported.
    virtual bool window_active() { return true; }
    // The buttons held on the main window, read now: none once it is hidden
    // or has lost the focus. Loops that wait for a release read this at each step.
    int held_buttons() {
        const int buttons = mouse_buttons();
        return window_active() ? buttons : 0;
    }
    // Returns once held_buttons() reads none, blocked on the window system
    // meanwhile; input in between gets its default handling only.
    virtual void wait_for_release() = 0;
    // Returns on the next pointer move, button or key, or once `timeout_ms`
    // have gone by, blocked on the window system meanwhile; input in between
    // gets its default handling only. For a loop with nothing to do until
    // the hand moves.
    virtual void wait_for_input(int timeout_ms) = 0;
    // How long such a loop waits at most: a release told to another window,
    // or a focus lost, brings no input here.
    static constexpr int INPUT_LOOK_MS = 16;
    virtual Point cursor_pos() = 0;                         // main window client coordinates, read now
    virtual Point dialog_cursor_pos(int number) const = 0;  // dialog `number`'s client coordinates
    // Take at most one pending message and give it only its default handling.
    virtual void pump_one_message() = 0;
    virtual void validate_client() = 0;  // no repaint is pending for the main window
    virtual void pause_ms(int ms) = 0;
    // Shows what was drawn and returns at the next display frame (at most
    // about 60 a second); input meanwhile gets its default handling only. A
    // loop that steps once per frame has each step on the screen before the next.
    virtual void wait_frame() = 0;
    virtual void discard_key_presses() = 0;
    virtual std::optional<unsigned char> take_key_press() = 0;  // character code, no wait
    // Microseconds on a clock that only moves forward, for routines that look
    // at the screen and the keyboard once a frame rather than once a step.
    virtual std::int64_t now_us();

    // Calls `handler` for every event, one at a time, never one inside
    // another, until end_loop() is called.
    virtual void run_event_loop(const std::function<void(const Event&)>& handler) = 0;
    virtual void end_loop() = 0;
};

// Files, programs, the clock, the environment and the clipboard.
class SystemServices {
public:
    virtual ~SystemServices() = default;
    virtual bool file_exists(const std::string& path) const = 0;  // a regular file
    virtual bool directory_exists(const std::string& path) const = 0;
    virtual bool is_executable(const std::string& path) const = 0;
    virtual std::string current_directory() const = 0;
    virtual std::string program_file_path() const = 0;
    virtual std::string cache_directory() const = 0;  // the user's cache folder for this program
    virtual std::optional<std::string> environment(const std::string& name) const = 0;
    virtual Date today() const = 0;
    // The full path of the program a bare name finds on PATH; empty when none.
    virtual std::string find_program(const std::string& name) const = 0;
    // Start a program found by name (on PATH) or path; `argument` is passed as
    // one argument (none when absent). Not waited for. False when it could not
    // be found or started.
    virtual bool start_program(const std::string& program, const std::optional<std::string>& argument) = 0;
    // The same, for a program that hands the file on and ends at once
    // (xdg-open): when it ends with a failure within a few seconds, a
    // ProgramFailed event says so. Here it is not watched.
    virtual bool start_watched_program(const std::string& program,
                                       const std::optional<std::string>& argument) {
        return start_program(program, argument);
    }
    // Puts text on the desktop's clipboard: bytes as a file holds them (UTF-8
    // when they are valid UTF-8, else Windows-1252).
    virtual void set_clipboard_text(const std::string& bytes) = 0;
    // The bytes of memory the machine can give the program now: what it has
    // available, within what the program's address space may still take.
    // Nothing when that cannot be told.
    virtual std::optional<std::int64_t> memory_available() const { return std::nullopt; }
};

// The whole window system, as the program holds it.
class Platform : public DrawingSurface,
                 public WindowFrame,
                 public StandardDialogs,
                 public ProgramDialogs,
                 public InputState,
                 public SystemServices {};

}  // namespace tarvello
