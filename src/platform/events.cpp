/*
 * Turns plain numbers and strings into Event values; no state is kept, so calls may come in any
 * order.
 */
#include "platform/events.h"

namespace tarvello {

namespace {

// Wraps instead of clamping: an x of 40000 becomes -25536.
Point cut_to_16_bits(int x, int y) { return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }

}  // namespace

// Keeps the low byte only: 0x148 arrives as 0x48.
Event key_down_event(int scan_code) { return KeyDown{static_cast<ScanCode>(scan_code & 0xFF)}; }

Event key_down_event(ScanCode scan_code) { return key_down_event(scan_code_value(scan_code)); }

Event char_event(unsigned char code) { return KeyChar{code}; }

// The item is cut unsigned but held as an int, so -1 becomes 65535.
Event menu_event(int item_id, WindowHandle window) {
    return MenuCommand{window, static_cast<std::uint16_t>(item_id)};
}

Event control_event(int dialog, int control_id) {
    return DialogControl{dialog, static_cast<std::uint16_t>(control_id)};
}

Event mouse_event(MouseButton button, MouseAction action, int x, int y, WindowHandle window) {
    return MouseInput{window, button, action, cut_to_16_bits(x, y)};
}

Event paint_event() { return PaintRequest{MAIN_WINDOW}; }

Event close_event() { return CloseRequest{}; }

Event wheel_event(int delta, std::uint16_t keys, int x, int y) {
    return WheelTurn{MAIN_WINDOW, delta, keys, cut_to_16_bits(x, y)};
}

Event drop_event(const std::string& path) { return FileDrop{MAIN_WINDOW, path, {}}; }

// `refusal` must not be empty, or the address would read as a file to open.
Event refused_drop_event(const std::string& address, const std::string& refusal) {
    return FileDrop{MAIN_WINDOW, address, refusal};
}

}  // namespace tarvello
