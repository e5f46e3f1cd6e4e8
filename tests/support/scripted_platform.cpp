/*
 * Test code fills queues and settings, the code under test calls the platform methods, and the
 * test then looks at the recorded calls and at two in-memory surfaces. Drawing goes straight to
 * the chosen surface, and the checks redraw the expected picture on a fresh surface and compare
 * pixels. Questions, keys and mouse samples are taken from the front of their queues, so scripts
 * must be filled in the order the calls will come. Time is a counter that moves only through
 * pauses, frames and clock readings. File checks are the exception: they ask the real file system.
 */
#include "support/scripted_platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/unicode.h"

namespace tarvello::testing {

namespace {

// Where the page's rows are: from x 3, 79 cells.
constexpr int ROW_LEFT = 3;
constexpr int VISIBLE_ROW_CELLS = 79;

}  // namespace

ScriptedPlatform::ScriptedPlatform()
    : main_surface(CLIENT_WIDTH, CLIENT_HEIGHT, window_palette()),
      panel_surface(PANEL_WIDTH, PANEL_HEIGHT, standard_palette()) {}

bool ScriptedPlatform::shows_text(int x, int y, std::string_view text, Paint fg, Paint bg, Surface s) const {
    return shows(x, y, text, fg, bg, s, false);
}

bool ScriptedPlatform::shows_cells(int x, int y, std::string_view utf8, Paint fg, Paint bg) const {
    return shows(x, y, utf8, fg, bg, Surface::main, true);
}

// Draws the text alone on a surface of the same size and palette, then compares only the rectangle
// the text covers. What lies around it does not matter, but a wrong background inside it does.
bool ScriptedPlatform::shows(int x, int y, std::string_view text, Paint fg, Paint bg, Surface s, bool cells,
                             Font font) const {
    const ImageSurface& actual = surface(s);
    ImageSurface expected(actual.image().width(), actual.image().height(), actual.palette());
    if (cells) expected.draw_cells(x, y, text, fg, bg);
    else expected.draw_text(x, y, text, fg, bg, font);
    const int cell = font == Font::narrow ? NARROW_WIDTH_PX : CELL_WIDTH;
    // Text drawn in cells is measured in cells, since a UTF-8 character can take several bytes;
    // other text takes one cell for each byte. An empty text has width 0 and so matches anywhere.
    const int width = (cells ? utf8_cells(text) : static_cast<int>(text.size())) * cell;
    for (int yy = y; yy < y + CELL_HEIGHT; ++yy)
        for (int xx = x; xx < x + width; ++xx)
            if (xx >= 0 && yy >= 0 && xx < actual.image().width() && yy < actual.image().height() &&
                !(actual.pixel(xx, yy) == expected.pixel(xx, yy)))
                return false;
    return true;
}

bool ScriptedPlatform::shows_outlined_row(int y, std::string_view text, Paint fg, Paint bg) const {
    std::string row(text);
    // Pads a short text with spaces, and cuts a longer one to the row's width.
    row.resize(VISIBLE_ROW_CELLS, ' ');
    ImageSurface expected(main_surface.image().width(), main_surface.image().height(),
                          main_surface.palette());
    expected.draw_text(ROW_LEFT, y, row, fg, bg, Font::fixed);
    // The last pixel column inside the row, as the comparison below runs up to and including it.
    const int right = ROW_LEFT + VISIBLE_ROW_CELLS * CELL_WIDTH - 1;
    // Drawn after the text because the outline lies on the row's own edge pixels, over the text.
    expected.frame_rect({ROW_LEFT, y, right, y + CELL_HEIGHT - 1}, fg, 1);
    for (int yy = y; yy < y + CELL_HEIGHT; ++yy)
        for (int xx = ROW_LEFT; xx <= right; ++xx)
            if (!(main_surface.pixel(xx, yy) == expected.pixel(xx, yy))) return false;
    return true;
}

void ScriptedPlatform::draw_text(Surface s, int x, int y, std::string_view bytes, Paint fg, Paint bg,
                                 Font font) {
    surface(s).draw_text(x, y, bytes, fg, bg, font);
}
void ScriptedPlatform::fill_rect(Surface s, Rect r, Paint colour) { surface(s).fill_rect(r, colour); }
void ScriptedPlatform::frame_rect(Surface s, Rect r, Paint colour, int pen_width) {
    surface(s).frame_rect(r, colour, pen_width);
}
void ScriptedPlatform::draw_line(Surface s, int x1, int y1, int x2, int y2, Paint colour) {
    surface(s).draw_line(x1, y1, x2, y2, colour);
}
void ScriptedPlatform::scroll_rect(Surface s, int dx, int dy, Rect scroll, Rect clip) {
    surface(s).scroll_rect(dx, dy, scroll, clip);
}

Rgb ScriptedPlatform::palette_entry(Surface s, int index) const {
    // The mask keeps the index within 0 to 255: 256 reads entry 0 and -1 reads entry 255.
    return surface(s).palette()[static_cast<std::size_t>(index & 0xFF)];
}
int ScriptedPlatform::nearest_palette_index(Surface s, Rgb colour) const {
    return nearest_index(surface(s).palette(), colour, s == Surface::main ? 256 : 20);
}

void ScriptedPlatform::set_menu_bar(const std::vector<Menu>& menus) {
    menu_bar = menus;
    menu_items.clear();
    // A std::function rather than a plain auto lambda, so that it can call itself for submenus at
    // any depth. An item that opens a submenu is not recorded itself, only the items below it;
    // when two share an id, the later one stays.
    const std::function<void(const std::vector<MenuItem>&)> record = [&](const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            if (!item.submenu.empty()) record(item.submenu);
            else menu_items[item.id] = {item.state, item.text};
        }
    };
    for (const Menu& m : menus) record(m.items);
}

void ScriptedPlatform::modify_menu_item(int id, MenuItemState state, const std::string& text) {
    // Changes only this record; menu_bar keeps the menus as they were set, so current states and
    // texts must be read from menu_items.
    menu_items[id] = {state, text};
}

Answer ScriptedPlatform::message_box(const std::string& text, const std::string& caption, Buttons buttons,
                                     Icon icon) {
    Answer answer;
    if (!box_answers.empty()) {
        // A scripted answer is returned as it is, even if the box has no such button.
        answer = box_answers.front();
        box_answers.pop_front();
    } else {
        answer = buttons == Buttons::ok       ? Answer::ok
                 : buttons == Buttons::yes_no ? Answer::no
                                              : Answer::cancel;
    }
    boxes.push_back({text, caption, buttons, icon, answer});
    return answer;
}

Answer ScriptedPlatform::message_box_in_columns(const std::string& text, const std::string& caption,
                                                Buttons buttons, Icon icon) {
    const Answer answer = message_box(text, caption, buttons, icon);
    boxes.back().columns = true;
    return answer;
}

std::optional<std::string> ScriptedPlatform::open_file_dialog(const FileDialogSpec& request) {
    // Recorded before the answer is looked up, so a cancelled dialog is recorded too. Open and
    // save dialogs share file_answers, which must therefore follow the order of both kinds of
    // call.
    file_dialogs.push_back({false, request});
    if (file_answers.empty()) return std::nullopt;
    auto answer = file_answers.front();
    file_answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPlatform::save_file_dialog(const FileDialogSpec& request) {
    file_dialogs.push_back({true, request});
    if (file_answers.empty()) return std::nullopt;
    auto answer = file_answers.front();
    file_answers.pop_front();
    return answer;
}

void ScriptedPlatform::create_dialog(const DialogSpec& request) {
    DialogState state;
    state.request = request;
    for (const ControlSpec& c : request.controls) {
        state.texts[c.id] = c.text;
        state.checked[c.id] = false;
        state.enabled[c.id] = true;
    }
    // Creating a number that is already there replaces its whole state, with texts, checks and
    // focus starting afresh.
    dialogs[request.number] = state;
}

void ScriptedPlatform::destroy_dialog(int number) {
    if (dialogs.erase(number)) destroyed_dialogs.push_back(number);
}

std::string ScriptedPlatform::control_text(int number, int id) const {
    auto d = dialogs.find(number);
    if (d == dialogs.end()) return {};
    auto t = d->second.texts.find(id);
    return t == d->second.texts.end() ? std::string() : t->second;
}

void ScriptedPlatform::set_control_text(int number, int id, const std::string& text) {
    // Without such a dialog the call does nothing; in an existing one, an id not in the request
    // gets an entry.
    if (auto d = dialogs.find(number); d != dialogs.end()) d->second.texts[id] = text;
}

bool ScriptedPlatform::control_checked(int number, int id) const {
    auto d = dialogs.find(number);
    if (d == dialogs.end()) return false;
    auto c = d->second.checked.find(id);
    return c != d->second.checked.end() && c->second;
}

void ScriptedPlatform::set_control_checked(int number, int id, bool checked) {
    if (auto d = dialogs.find(number); d != dialogs.end()) d->second.checked[id] = checked;
}

void ScriptedPlatform::enable_control(int number, int id, bool enabled) {
    if (auto d = dialogs.find(number); d != dialogs.end()) d->second.enabled[id] = enabled;
}

void ScriptedPlatform::focus_control(int number, int id) {
    if (auto d = dialogs.find(number); d != dialogs.end()) d->second.focus = id;
}

void ScriptedPlatform::select_control_text(int number, int id, int from, int to) {
    if (auto d = dialogs.find(number); d != dialogs.end()) {
        d->second.focus = id;
        d->second.select_from = from;
        d->second.select_to = to;
    }
}

void ScriptedPlatform::show_wait_box(const std::string& text, const std::string& caption) {
    wait_boxes.push_back({text, caption, Buttons::ok_cancel, Icon::information, Answer::cancel});
    wait_box_open = true;
    // Looks are counted for each box anew.
    wait_looks = 0;
}

bool ScriptedPlatform::wait_box_cancelled() {
    ++wait_looks;
    // With wait_looks_before_esc at 2, the first two looks give false and the third true; it then
    // stays true until the box is closed.
    return wait_box_open && wait_looks_before_esc && wait_looks > *wait_looks_before_esc;
}

int ScriptedPlatform::mouse_buttons() {
    if (live_input) {
        // live_input goes before the samples and leaves them in place. Reading it does not move
        // the clock, so a loop waiting for a change needs a pause, a frame or a now_us() step in
        // it.
        const InputSample now = live_input(clock_us);
        last_cursor = now.pos;
        return now.buttons;
    }
    if (input.empty()) return 0;
    const InputSample sample = input.front();
    input.pop_front();
    last_cursor = sample.pos;
    return sample.buttons;
}

Point ScriptedPlatform::cursor_pos() {
    if (live_input) last_cursor = live_input(clock_us).pos;
    else if (!input.empty()) last_cursor = input.front().pos;
    return last_cursor;
}

void ScriptedPlatform::discard_key_presses() {
    ++discards;
    // key_script is left alone, so keys meant to arrive after a discard belong there.
    typeahead.clear();
}

std::optional<unsigned char> ScriptedPlatform::take_key_press() {
    if (!typeahead.empty()) {
        const unsigned char c = typeahead.front();
        typeahead.pop_front();
        return c;
    }
    if (key_script.empty()) return std::nullopt;
    // An empty entry stands for a look that finds no key, which lets a script put gaps between
    // keys.
    auto key = key_script.front();
    key_script.pop_front();
    return key;
}

bool ScriptedPlatform::file_exists(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ScriptedPlatform::directory_exists(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ScriptedPlatform::is_executable(const std::string& path) const {
    // The file check comes first because directories usually have execute permission too.
    return file_exists(path) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> ScriptedPlatform::environment(const std::string& name) const {
    auto v = env.find(name);
    // Only the env map counts, not the real environment; a variable set to an empty text still
    // differs from one not set.
    if (v == env.end()) return std::nullopt;
    return v->second;
}

std::string ScriptedPlatform::find_program(const std::string& name) const {
    auto found = programs_on_path.find(name);
    return found == programs_on_path.end() ? std::string() : found->second;
}

bool ScriptedPlatform::start_program(const std::string& program, const std::optional<std::string>& argument) {
    if (unstartable.count(program)) {
        failed_starts.push_back({program, argument});
        return false;
    }
    started.push_back({program, argument});
    return true;
}

bool ScriptedPlatform::start_watched_program(const std::string& program,
                                             const std::optional<std::string>& argument) {
    if (!start_program(program, argument)) return false;
    // start_program() has just added its record at the back, so this marks the right one.
    started.back().watched = true;
    return true;
}

void ScriptedPlatform::run_event_loop(const std::function<void(const Event&)>& handler) {
    while (!loop_ended && !events.empty()) {
        // Copied and removed before the handler runs, so the handler may add events of its own.
        // After end_loop() the remaining events stay queued, and a later run returns at once while
        // loop_ended is set.
        const Event e = events.front();
        events.pop_front();
        handler(e);
    }
}

}  // namespace tarvello::testing
