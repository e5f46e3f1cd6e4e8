#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "master_text/master_text.h"
#include "platform/files.h"

namespace tarvello {

namespace {

struct Progress {
    DrawingSurface& surface;
    int y;
    Paint colour{251};
};

void update_load_progress(MasterText& m, const LineReader& reader, Progress& progress) {
    // A file that grows while it is read must not draw past the strip.
    const std::int64_t x64 = reader.consumed() / m.progress_divisor + PROGRESS_LEFT;
    const int x = static_cast<int>(std::min<std::int64_t>(x64, PROGRESS_LEFT + 511));
    if (x == m.progress_x) return;
    const int y = progress.y;
    if (m.progress_x + 1 < x)
        progress.surface.fill_rect(Surface::main, {m.progress_x, y + 3, x, y + 12}, progress.colour);
    else progress.surface.draw_line(Surface::main, x, y + 3, x, y + 12, progress.colour);
    m.progress_x = x;
    progress.surface.present();
}

// The lines go on into the one block; `count` is the bank's.
void read_bank(MasterText& m, int& count, LineReader& reader, Progress& progress) {
    while (count < BANK_LINES && !reader.at_end()) {
        reader.read_line();
        ++count;
        update_load_progress(m, reader, progress);
    }
}

void show_cannot_open(StandardDialogs& d, const std::string& path, const std::string& reason) {
    d.message_box(path + "\r\n\r\n" + reason, "Cannot Open File!", Buttons::ok, Icon::exclamation);
}

// What the path names; one that cannot be looked at counts as missing.
std::optional<FileInfo> looked_up(const std::string& path) {
    try {
        return file_info(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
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

bool choose_master_file(StandardDialogs& d, MasterText& m, const std::vector<std::string>& text_filters) {
    m.master_path = reduced_file_field(m.master_path, "*.*");
    m.previous_path = m.master_path;
    const auto chosen =
        d.open_file_dialog(text_file_dialog(text_filters, "Open Text File", m.browse_dir, m.master_path));
    if (!chosen) {
        m.master_path = m.previous_path;
        return false;
    }
    m.master_path = *chosen;
    return true;
}

LoadResult read_master_file(Platform& p, MasterText& m, const LoadProgressStrip& strip) {
    // The next Open dialog starts in this file's folder.
    m.browse_dir = path_before_last_slash(m.master_path);
    // A path that names nothing is forgotten: the next Open shows every file.
    const std::optional<FileInfo> info = looked_up(m.master_path);
    if (!info) {
        p.message_box(m.master_path, "File Not Found!", Buttons::ok, Icon::exclamation);
        m.master_path = "*.*";
        return LoadResult::kept;
    }
    // Open before anything is released, so a file that cannot be read leaves
    // the text on screen as it was.
    if (!info->regular) {
        show_cannot_open(
            p, m.master_path,
            info->directory ? "This is a folder, not a text file." : "This is not a regular file.");
        return LoadResult::kept;
    }
    std::optional<InputFile> file;
    try {
        file.emplace(open_for_reading(m.master_path));
    } catch (const FileError& e) {
        show_cannot_open(p, m.master_path, e.what());
        return LoadResult::kept;
    }
    // A file whose very first read fails (a bad sector, a special file under
    // /proc) is told about, and the text on screen stays. The look does not
    // move the file position.
    char first_byte;
    ssize_t looked;
    do looked = ::pread(file->fd(), &first_byte, 1, 0);
    while (looked < 0 && errno == EINTR);
    if (looked < 0 && errno != EAGAIN) {
        file.reset();
        show_cannot_open(p, m.master_path, std::strerror(EIO));
        return LoadResult::kept;
    }
    p.set_cursor(Cursor::hourglass);
    // The old text's memory goes back before the new text is read.
    m.text.clear();
    m.file_loaded = false;
    m.first_bank_last = m.last_line = m.second_bank_count = 0;
    m.master_name = path_after_last_slash(m.master_path);
    p.set_caption("OPENING: " + m.master_name);
    // However big the file, the bar is never longer than the strip allows.
    m.master_size = file->info().size;
    LineReader reader(file->fd(), m.master_size, MAX_MASTER_LINES, m.text);
    m.progress_divisor = m.master_size / PROGRESS_BLOCK + 1;
    // The strip shows the progress while the file is read.
    const int y = strip.y;
    p.fill_rect(Surface::main, {0, y, strip.right, y + 14}, strip.background);
    p.draw_text(Surface::main, 3, y, "LOAD PROGRESS:", Paint(palette::BLACK), strip.background);
    Progress progress{p, y, Paint(palette::YELLOW)};
    m.progress_x = PROGRESS_LEFT;
    // A read error ends reading; the lines read so far stay. The second
    // bank's part of the bar is red.
    int count = 0;
    read_bank(m, count, reader, progress);
    if (!reader.at_end()) {
        progress.colour =
            Paint(static_cast<std::uint8_t>(p.nearest_palette_index(Surface::main, {255, 0, 0})));
        read_bank(m, m.second_bank_count, reader, progress);
    }
    // Text left over would make a search say "not found" for what is in the file.
    const bool cut = !reader.at_end();
    file.reset();
    p.set_caption(m.master_name);
    m.first_bank_last = count - 1;
    m.last_line = m.first_bank_last + m.second_bank_count;
    m.encoding = encoding_of(std::string_view(m.text.data(), m.text.used()));
    // Tabs as in the file.
    m.tabs_expanded = false;
    m.file_loaded = true;
    return cut ? LoadResult::loaded_in_part : LoadResult::loaded;
}

void report_text_cut(StandardDialogs& d, const MasterText& m) {
    d.message_box(lines_left_out(m.master_path, MAX_MASTER_LINES) + "\r\nOnly the first " +
                      std::to_string(MAX_MASTER_LINES) + " were loaded; searches do not see the rest.",
                  "File Not Loaded Whole!", Buttons::ok, Icon::exclamation);
}

}  // namespace tarvello
