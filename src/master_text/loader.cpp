#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frame/app.h"
#include "platform/files.h"

namespace tarvello {

namespace {

struct Progress {
    Paint colour{251};
};

void update_load_progress(App& app, const LineReader& reader, Progress& progress) {
    MasterText& m = app.master;
    const int y = app.page.status_y;
    // A file that grows while it is read must not draw past the strip.
    const std::int64_t x64 = reader.consumed() / m.progress_divisor + PROGRESS_LEFT;
    const int x = static_cast<int>(std::min<std::int64_t>(x64, PROGRESS_LEFT + 511));
    if (x == m.progress_x) return;
    if (m.progress_x + 1 < x)
        app.platform.fill_rect(Surface::main, {m.progress_x, y + 3, x, y + 12}, progress.colour);
    else app.platform.draw_line(Surface::main, x, y + 3, x, y + 12, progress.colour);
    m.progress_x = x;
    app.platform.present();
}

// The lines go on into the one block; `count` is the bank's.
void read_bank(App& app, int& count, LineReader& reader, Progress& progress) {
    while (count < BANK_LINES && !reader.at_end()) {
        reader.read_line();
        ++count;
        update_load_progress(app, reader, progress);
    }
}

void show_cannot_open(App& app, const std::string& path, const std::string& reason) {
    app.platform.message_box(path + "\r\n\r\n" + reason, "Cannot Open File!", Buttons::ok, Icon::exclamation);
}

}  // namespace

std::string lines_left_out(const std::string& path, int limit) {
    return path + "\r\n\r\nThis file has more than " + std::to_string(limit) + " lines.";
}

// The lines of both banks stand in order in one block, so line n is entry n.
// The selected view's block holds up to 16191 rows the same way.
std::string_view get_line(const MasterText& m, int n) {
    return n >= 0 && n < m.text.size() ? m.text.line(n) : std::string_view();
}

std::string_view get_line(const App& app, int n) { return get_line(app.master, n); }

namespace {

// False when the user cancels the opening.
bool offer_to_save_first(App& app) {
    if (selected_count(app) > 0 && app.selection.selection_changed) {
        const Answer a = app.platform.message_box("Do you want to SAVE selected lines first?",
                                                  "Opening New File!", Buttons::yes_no_cancel, Icon::none);
        if (a == Answer::cancel) return false;
        // A text that replaced the master would take the unsaved marks with it.
        if (a == Answer::yes && !save_selected_lines(app)) return false;
    }
    return true;
}

}  // namespace

void open_master_file(App& app) {
    MasterText& m = app.master;
    Platform& p = app.platform;
    if (!offer_to_save_first(app)) return;
    // The field shows only the name; Cancel brings back what was there.
    m.master_path = reduced_file_field(m.master_path, "*.*");
    m.previous_path = m.master_path;
    const auto chosen =
        p.open_file_dialog(text_file_dialog(app, "Open Text File", m.browse_dir, m.master_path));
    if (!chosen) {
        m.master_path = m.previous_path;
        return;
    }
    m.master_path = *chosen;
    app.files.last_saved_file.clear();
    load_master_file(app);
}

void open_dropped_file(App& app, const std::string& path) {
    if (path.empty() || !offer_to_save_first(app)) return;
    app.master.master_path = path;
    app.files.last_saved_file.clear();
    load_master_file(app);
}

void load_master_file(App& app) {
    MasterText& m = app.master;
    Platform& p = app.platform;
    PageView& pv = app.page;
    // The next Open dialog starts in this file's folder.
    m.browse_dir = path_before_last_slash(m.master_path);
    // A path that names nothing is forgotten: the next Open shows every file.
    struct stat st {};
    if (::stat(m.master_path.c_str(), &st) != 0) {
        p.message_box(m.master_path, "File Not Found!", Buttons::ok, Icon::exclamation);
        m.master_path = "*.*";
        return;
    }
    // Open before anything is released, so a file that cannot be read leaves
    // the text on screen as it was.
    if (!S_ISREG(st.st_mode)) {
        show_cannot_open(
            app, m.master_path,
            S_ISDIR(st.st_mode) ? "This is a folder, not a text file." : "This is not a regular file.");
        return;
    }
    const int fd = ::open(m.master_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        show_cannot_open(app, m.master_path, std::strerror(errno));
        return;
    }
    // A file whose very first read fails (a bad sector, a special file under
    // /proc) is told about, and the text on screen stays. The look does not
    // move the file position.
    char first_byte;
    ssize_t looked;
    do looked = ::pread(fd, &first_byte, 1, 0);
    while (looked < 0 && errno == EINTR);
    if (looked < 0 && errno != EAGAIN) {
        ::close(fd);
        show_cannot_open(app, m.master_path, std::strerror(EIO));
        return;
    }
    p.set_cursor(Cursor::hourglass);
    // The old text's memory goes back before the new text is read.
    m.text.clear();
    m.file_loaded = false;
    m.first_bank_last = m.last_line = m.second_bank_count = 0;
    m.master_name = path_after_last_slash(m.master_path);
    p.set_caption("OPENING: " + m.master_name);
    // However big the file, the bar is never longer than the strip allows.
    struct stat opened {};
    m.master_size = ::fstat(fd, &opened) == 0 ? opened.st_size : 0;
    LineReader reader(fd, m.master_size, MAX_MASTER_LINES, m.text);
    m.progress_divisor = m.master_size / PROGRESS_BLOCK + 1;
    // The strip shows the progress while the file is read.
    const int y = pv.status_y;
    p.fill_rect(Surface::main, {0, y, pv.status_right, y + 14}, app.colours.status_bg);
    p.draw_text(Surface::main, 3, y, "LOAD PROGRESS:", Paint(0), app.colours.status_bg);
    Progress progress;
    progress.colour = Paint(251);
    m.progress_x = PROGRESS_LEFT;
    // A read error ends reading; the lines read so far stay. The second
    // bank's part of the bar is red.
    int count = 0;
    read_bank(app, count, reader, progress);
    if (!reader.at_end()) {
        progress.colour =
            Paint(static_cast<std::uint8_t>(p.nearest_palette_index(Surface::main, {255, 0, 0})));
        read_bank(app, m.second_bank_count, reader, progress);
    }
    // Text left over would make a search say "not found" for what is in the file.
    const bool cut = !reader.at_end();
    ::close(fd);
    p.set_caption(m.master_name);
    m.first_bank_last = count - 1;
    m.last_line = m.first_bank_last + m.second_bank_count;
    app.view.find_selected_prev = m.last_line;
    // A new text starts on its first page, with no match shown.
    pv.top_line = 0;
    pv.lines_per_page = m.last_line < 27 ? m.last_line : 27;
    pv.bottom_line = pv.lines_per_page;
    pv.first_column = 1;
    app.search.match_line = 0;
    app.search.has_match = false;
    // The menu says what the new text is: tabs as in the file.
    m.tabs_expanded = false;
    set_item_check(app, 12, MenuItemState::unchecked, "E&xpand All Tabs");
    set_item_check(app, 13, m.display_tabs ? MenuItemState::checked : MenuItemState::unchecked,
                   "&Display Tabs");
    // Marks belonged to the old text.
    m.file_loaded = true;
    clear_selection(app);
    p.set_cursor(Cursor::arrow);
    p.fill_rect(Surface::main, {0, 0, CLIENT_WIDTH - 1, CLIENT_HEIGHT - 1}, app.colours.normal_bg);
    draw_status_strip(app);
    draw_page(app);
    if (cut)
        p.message_box(lines_left_out(m.master_path, MAX_MASTER_LINES) + "\r\nOnly the first " +
                          std::to_string(MAX_MASTER_LINES) + " were loaded; searches do not see the rest.",
                      "File Not Loaded Whole!", Buttons::ok, Icon::exclamation);
}

}  // namespace tarvello
