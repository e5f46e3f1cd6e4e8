#pragma once
// What the window system hands the program, one event at a time: each kind
// carries what the program reads of it, already taken apart.

#include <cstdint>
#include <string>
#include <variant>

#include "platform/protocol.h"

namespace tarvello {

// Window handles. Dialog n (1 Find, 2 number, 3 colours, 4 Other Medium) has handle
// DIALOG_WINDOW_BASE + n.
using WindowHandle = int;
inline constexpr WindowHandle NO_WINDOW = 0;
inline constexpr WindowHandle MAIN_WINDOW = 1;
inline constexpr WindowHandle DIALOG_WINDOW_BASE = 100;
constexpr WindowHandle dialog_window(int number) { return DIALOG_WINDOW_BASE + number; }

// A position in a window's client area, in pixels.
struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Keys held during a wheel turn.
inline constexpr std::uint16_t MK_SHIFT = 0x0004;
inline constexpr std::uint16_t MK_CONTROL = 0x0008;
// One notch of a mouse wheel; a trackpad reports parts of it.
inline constexpr int WHEEL_DELTA = 120;

// A key went down: its PC scan code, one the key table may not name.
struct KeyDown {
    ScanCode scan_code{};
    friend bool operator==(const KeyDown&, const KeyDown&) = default;
};

// The byte a key press typed (Windows-1252).
struct KeyChar {
    unsigned char code = 0;
    friend bool operator==(const KeyChar&, const KeyChar&) = default;
};

enum class MouseButton { none, left, right, middle };
enum class MouseAction { move, press, double_click, release };

// A button pressed, double-clicked or let go, or the mouse moved (no button),
// at a position of `window`'s client area.
struct MouseInput {
    WindowHandle window = MAIN_WINDOW;
    MouseButton button = MouseButton::none;
    MouseAction action = MouseAction::move;
    Point pos{};
    friend bool operator==(const MouseInput&, const MouseInput&) = default;
};

struct WheelTurn {
    WindowHandle window = MAIN_WINDOW;
    int delta = 0;           // positive away from the user; WHEEL_DELTA a notch
    std::uint16_t keys = 0;  // MK_SHIFT and MK_CONTROL
    Point pos{};
    friend bool operator==(const WheelTurn&, const WheelTurn&) = default;
};

// A menu item chosen, by its number, or the default button
// (DIALOG_DEFAULT_ITEM) or Esc (DIALOG_ESCAPE_ITEM) of a program dialog,
// which come as items of its window.
struct MenuCommand {
    WindowHandle window = MAIN_WINDOW;
    int item = 0;
    friend bool operator==(const MenuCommand&, const MenuCommand&) = default;
};

// A button or check box of program dialog `dialog` was pressed.
struct DialogControl {
    int dialog = 0;
    int control_id = 0;
    friend bool operator==(const DialogControl&, const DialogControl&) = default;
};

// A file dropped on a window: the local file's path, or, for an address
// that names no file here, the address as dropped and why it is refused.
struct FileDrop {
    WindowHandle window = MAIN_WINDOW;
    std::string path;
    std::string refusal;  // empty: `path` is the file to open
    friend bool operator==(const FileDrop&, const FileDrop&) = default;
};

// The main window's close box.
struct CloseRequest {
    friend bool operator==(const CloseRequest&, const CloseRequest&) = default;
};

// A program started to open a file (xdg-open) ended at once with a failure:
// the desktop has nothing to open it with.
struct ProgramFailed {
    std::string program;
    std::string argument;
    int status = 0;  // its exit status
    friend bool operator==(const ProgramFailed&, const ProgramFailed&) = default;
};

// A window's picture must be drawn again.
struct PaintRequest {
    WindowHandle window = MAIN_WINDOW;
    friend bool operator==(const PaintRequest&, const PaintRequest&) = default;
};

// One event taken from the queue; std::monostate is none.
using Event = std::variant<std::monostate, KeyDown, KeyChar, MouseInput, WheelTurn, MenuCommand,
                           DialogControl, FileDrop, CloseRequest, PaintRequest, ProgramFailed>;

// Calls the one of `fs` that takes the alternative an event holds.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// The events as the window system makes them. Numbers are cut to what the
// window system carries: a scan code to a byte, a command or control id to
// 16 bits, a coordinate to a signed 16 bits.
Event key_down_event(int scan_code);
Event key_down_event(ScanCode scan_code);
Event char_event(unsigned char code);
Event menu_event(int item_id, WindowHandle window = MAIN_WINDOW);
Event control_event(int dialog, int control_id);
Event mouse_event(MouseButton button, MouseAction action, int x, int y, WindowHandle window = MAIN_WINDOW);
Event paint_event();
Event close_event();
// A wheel turn over the main window; `keys` holds MK_SHIFT and MK_CONTROL.
Event wheel_event(int delta, std::uint16_t keys, int x, int y);
Event drop_event(const std::string& path);
// A dropped address that names no local file, and why.
Event refused_drop_event(const std::string& address, const std::string& refusal);

}  // namespace tarvello
