/*
 * Serves the platform calls of a run that has no window. Drawing calls keep nothing: each passes
 * its start point to one shared bounds check, which acts only when the options turn it on. Colour
 * queries read a fixed table, message boxes are answered at once from the options, and dialogs are
 * kept as a map from dialog number to control texts. System queries choose at each call between
 * the real machine and the base class, except that a date set in the options comes before both.
 */
#include "headless/headless_platform.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/local_system.h"

namespace tarvello {

namespace {

// The twenty static colours of a 256-colour display; black between them.
Rgb standard_entry(int index) {
    static constexpr Rgb low[10] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                                    {192, 220, 192}, {166, 202, 240}};
    static constexpr Rgb high[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                     {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                     {0, 255, 255},   {255, 255, 255}};
    // Index 9 gives {166, 202, 240} and 246 gives high[0], {255, 251, 240}. Indexes from 10 to
    // 245, and those outside 0 to 255, fall through to black.
    if (index >= 0 && index < 10) return low[index];
    if (index >= 246 && index < 256) return high[index - 246];
    return {};
}

}  // namespace

// Text may start past the right edge, which cuts it off (a match far out on a long line).
void HeadlessPlatform::draw_text(Surface s, int x, int y, std::string_view, Paint, Paint, Font) {
    // A negative x is passed on and still fails the check; any other x counts as column 0, which
    // leaves only y to be tested.
    on_surface(s, x < 0 ? x : 0, y);
}

void HeadlessPlatform::draw_cells(Surface s, int x, int y, std::string_view, Paint, Paint) {
    on_surface(s, x < 0 ? x : 0, y);
}

// Only the top left corner is tested, so a rectangle may run past the right or bottom edge.
void HeadlessPlatform::fill_rect(Surface s, Rect r, Paint) { on_surface(s, r.left, r.top); }

void HeadlessPlatform::frame_rect(Surface s, Rect r, Paint, int) { on_surface(s, r.left, r.top); }

void HeadlessPlatform::draw_line(Surface s, int x1, int y1, int, int, Paint) { on_surface(s, x1, y1); }

void HeadlessPlatform::on_surface(Surface s, int x, int y) const {
    if (!options_.check_drawing) return;
    const int w = s == Surface::main ? CLIENT_WIDTH : PANEL_WIDTH;
    const int h = s == Surface::main ? CLIENT_HEIGHT : PANEL_HEIGHT;
    // The far edges are exclusive: x == w is already outside.
    if (x < 0 || y < 0 || x >= w || y >= h) std::abort();
}

Rgb HeadlessPlatform::palette_entry(Surface s, int index) const {
    // The panel numbers its twenty colours without the black gap: its index 12 reads entry 248,
    // {128, 128, 128}.
    if (s == Surface::colour_panel) return standard_entry(index < 10 ? index : index + 236);
    return standard_entry(index);
}

int HeadlessPlatform::nearest_palette_index(Surface s, Rgb c) const {
    int best = 0;
    long best_distance = LONG_MAX;
    const int count = s == Surface::colour_panel ? 20 : 256;
    for (int i = 0; i < count; ++i) {
        const Rgb e = palette_entry(s, i);
        const long dr = e.r - c.r, dg = e.g - c.g, db = e.b - c.b;
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index on a tie: {64, 0, 0} lies 4096 from both
        // entry 0 and entry 1, and gives 0.
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

Answer HeadlessPlatform::message_box(const std::string& text, const std::string& caption, Buttons buttons,
                                     Icon icon) {
    // This comes before the note on stderr, so a box that aborts the run leaves no text there.
    if (options_.abort_on_error_box && caption == "Program Error!") std::abort();
    if (icon != Icon::question) {
        // Set even when notes are off, and not cleared here: it tells of the whole run so far, not
        // of the last box.
        warned = true;
        if (options_.note_boxes) std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
    switch (buttons) {
        case Buttons::ok: return Answer::ok;
        case Buttons::ok_cancel: return options_.ok_cancel;
        case Buttons::yes_no: return options_.yes_no;
        case Buttons::yes_no_cancel: return options_.yes_no == Answer::yes ? Answer::yes : Answer::cancel;
    }
    return Answer::ok;
}

void HeadlessPlatform::create_dialog(const DialogSpec& request) {
    // Creating a number that is already open empties its control texts.
    if (options_.track_dialogs) dialogs_[request.number] = {};
}

bool HeadlessPlatform::dialog_exists(int number) const { return dialogs_.count(number) != 0; }

void HeadlessPlatform::destroy_dialog(int number) { dialogs_.erase(number); }

std::string HeadlessPlatform::control_text(int number, int id) const {
    // Looking up with find() keeps a query from adding an entry, which dialog_exists() would then
    // report as an open dialog.
    auto d = dialogs_.find(number);
    if (d == dialogs_.end()) return {};
    auto t = d->second.find(id);
    return t == d->second.end() ? std::string() : t->second;
}

void HeadlessPlatform::set_control_text(int number, int id, const std::string& text) {
    if (options_.track_dialogs) dialogs_[number][id] = text;
}

bool HeadlessPlatform::file_exists(const std::string& path) const {
    // Naming the base class bypasses virtual dispatch; an unqualified call would come back to this
    // override without end.
    return machine() ? local_system::file_exists(path) : NullPlatform::file_exists(path);
}

bool HeadlessPlatform::directory_exists(const std::string& path) const {
    return machine() ? local_system::directory_exists(path) : NullPlatform::directory_exists(path);
}

bool HeadlessPlatform::is_executable(const std::string& path) const {
    return machine() ? local_system::is_executable(path) : NullPlatform::is_executable(path);
}

std::string HeadlessPlatform::current_directory() const {
    return machine() ? local_system::current_directory() : NullPlatform::current_directory();
}

std::string HeadlessPlatform::program_file_path() const {
    return machine() ? local_system::program_file_path() : NullPlatform::program_file_path();
}

std::string HeadlessPlatform::cache_directory() const {
    return machine() ? local_system::cache_directory() : NullPlatform::cache_directory();
}

std::optional<std::string> HeadlessPlatform::environment(const std::string& name) const {
    return machine() ? local_system::environment(name) : NullPlatform::environment(name);
}

Date HeadlessPlatform::today() const {
    // A fixed date wins in either mode, so a run on the real machine can also be repeated with the
    // same day.
    if (options_.today) return *options_.today;
    return machine() ? local_system::today() : NullPlatform::today();
}

std::string HeadlessPlatform::find_program(const std::string& name) const {
    return machine() ? local_system::find_program(name) : NullPlatform::find_program(name);
}

bool HeadlessPlatform::start_program(const std::string& program, const std::optional<std::string>& argument) {
    return machine() ? local_system::start_program(program, argument)
                     : NullPlatform::start_program(program, argument);
}

// An empty result is handed on as it is, so the caller has to allow for an unknown amount.
std::optional<std::int64_t> HeadlessPlatform::memory_available() const {
    return machine() ? local_system::memory_available() : NullPlatform::memory_available();
}

}  // namespace tarvello
