#include "platform/platform.h"

#include <chrono>

namespace tarvello {

std::int64_t Platform::now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Event key_down_event(int scan_code) {
    Event e;
    e.kind = EventKind::key;
    e.message = WM_KEYDOWN;
    e.window = MAIN_WINDOW;
    e.l_param = make_l_param(1, scan_code & 0xFF);
    return e;
}

Event char_event(unsigned char code, WindowHandle window) {
    Event e;
    e.kind = EventKind::key;
    e.message = WM_CHAR;
    e.window = window;
    e.w_param = code;
    return e;
}

Event menu_event(int item_id, WindowHandle window) {
    Event e;
    e.kind = EventKind::menu_command;
    e.message = WM_COMMAND;
    e.window = window;
    e.w_param = static_cast<std::uint16_t>(item_id);
    e.item_id = static_cast<std::uint16_t>(item_id);
    return e;
}

Event control_event(int dialog, int control_id) {
    Event e;
    e.kind = EventKind::control;
    e.message = WM_COMMAND;
    e.window = dialog_window(dialog);
    e.w_param = static_cast<std::uint16_t>(control_id);
    e.l_param = 1;  // a control's handle, never 0
    e.dialog = dialog;
    e.control_id = static_cast<std::uint16_t>(control_id);
    return e;
}

Event mouse_event(std::uint16_t message, int x, int y, WindowHandle window) {
    Event e;
    e.kind = EventKind::mouse;
    e.message = message;
    e.window = window;
    e.l_param = make_l_param(x, y);
    return e;
}

Event paint_event() {
    Event e;
    e.kind = EventKind::paint;
    e.message = WM_PAINT;
    e.window = MAIN_WINDOW;
    return e;
}

Event close_event() {
    Event e;
    e.kind = EventKind::close;
    e.message = WM_CLOSE;
    e.window = MAIN_WINDOW;
    return e;
}

Event wheel_event(int delta, std::uint16_t keys, int x, int y) {
    Event e = mouse_event(WM_MOUSEWHEEL, x, y);
    e.w_param = keys;
    e.wheel_delta = delta;
    return e;
}

Event drop_event(const std::string& path) {
    Event e;
    e.kind = EventKind::drop;
    e.message = WM_DROPFILES;
    e.window = MAIN_WINDOW;
    e.dropped_path = path;
    return e;
}

std::vector<FileFilter> dialog_filters(const std::vector<std::string>& table) {
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i + 1 < table.size() && !table[i].empty(); i += 2)
        filters.push_back({table[i], table[i + 1]});
    return filters;
}

FileDialogSpec text_file_dialog(const std::vector<std::string>& text_filters, const std::string& title,
                                const std::string& initial_dir, const std::string& file_field) {
    FileDialogSpec request;
    request.title = title;
    request.initial_dir = initial_dir;
    request.default_ext = "TXT";
    request.file_field = file_field;
    request.filters = dialog_filters(text_filters);
    return request;
}

}  // namespace tarvello
