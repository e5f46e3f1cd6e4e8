#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "master_text/master_text.h"
#include "platform/files.h"
#include "platform/frame_pacer.h"

namespace tarvello {

namespace {

// How much a load reads between two looks at the clock: the bar, the screen
// and, in a whole load, Esc and the memory are looked at once a display frame.
constexpr std::size_t STEP_BYTES = std::size_t{1} << 20;
// A whole load stops while the machine can still give this much besides
// what the rest of the load will take.
constexpr std::int64_t MEMORY_RESERVE = std::int64_t{64} << 20;
constexpr std::int64_t ENTRY_BYTES = 4;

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

// Reads up to `lines` lines in all, the bar growing as the file is read. In
// a whole load it looks once a frame for Esc and at the memory left, and
// tells why it stopped.
struct Load {
    Platform& p;
    MasterText& m;
    LineReader& reader;
    Progress& progress;
    bool whole;
    FramePacer pacer;

    LoadStop read_up_to(std::size_t lines) {
        while (static_cast<std::size_t>(m.text.size()) < lines && !reader.at_end()) {
            reader.read_lines(lines, STEP_BYTES);
            update_load_progress(m, reader, progress);
            // The picture goes out as the platform paces it, bar or not.
            p.present();
            if (!whole) continue;
            if (!pacer.take_frame()) continue;
            if (esc_typed(p)) return LoadStop::stopped;
            if (!memory_left()) return LoadStop::memory;
        }
        return LoadStop::none;
    }
    // The rest of the file's lines, at the density read so far, must fit.
    bool memory_left() const {
        const std::optional<std::int64_t> available = p.memory_available();
        if (!available) return true;
        const std::int64_t read = std::max<std::int64_t>(reader.consumed(), 1);
        const std::int64_t rest = std::max<std::int64_t>(m.master_size - read, 0);
        const double lines_per_byte = static_cast<double>(m.text.size()) / static_cast<double>(read);
        const auto more = static_cast<std::int64_t>(static_cast<double>(rest) * lines_per_byte) * ENTRY_BYTES;
        return *available >= more + MEMORY_RESERVE;
    }
};

// The lines in `n` bytes by the rule, roughly: each LF ends one, and a run of
// more than 261 bytes without one makes a line of each 261.
std::int64_t lines_in(const char* p, std::size_t n) {
    std::int64_t lines = 0;
    std::size_t run = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] == '\n') {
            lines += 1 + static_cast<std::int64_t>(run / MAX_LINE_CHARS);
            run = 0;
        } else {
            ++run;
        }
    }
    return lines + static_cast<std::int64_t>(run / MAX_LINE_CHARS);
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

std::int64_t memory_for_whole_load(std::int64_t size, std::int64_t lines) {
    const std::int64_t groups = lines / (std::int64_t{1} << LINE_GROUP_BITS) + 1;
    return size + lines * ENTRY_BYTES + groups * 8 + MEMORY_RESERVE;
}

std::int64_t estimated_lines(int fd, std::int64_t size) {
    if (size <= 0) return 0;
    constexpr std::size_t SAMPLE = std::size_t{1} << 18;
    std::vector<char> sample(SAMPLE);
    double most = 0;  // lines a byte, the most of any sample
    std::int64_t seen = 0;
    const std::int64_t places[] = {0, size / 2,
                                   std::max<std::int64_t>(size - static_cast<std::int64_t>(SAMPLE), 0)};
    for (const std::int64_t at : places) {
        ssize_t n;
        do n = ::pread(fd, sample.data(), SAMPLE, static_cast<off_t>(at));
        while (n < 0 && errno == EINTR);
        if (n <= 0) continue;
        const std::int64_t lines = lines_in(sample.data(), static_cast<std::size_t>(n));
        seen += lines;
        most = std::max(most, static_cast<double>(lines) / static_cast<double>(n));
        if (static_cast<std::int64_t>(n) >= size) return lines + 1;
    }
    return std::max(seen, static_cast<std::int64_t>(most * static_cast<double>(size))) + 1;
}

LoadOutcome read_master_file(Platform& p, MasterText& m, const LoadProgressStrip& strip) {
    LoadOutcome outcome;
    // The next Open dialog starts in this file's folder.
    m.browse_dir = path_before_last_slash(m.master_path);
    // A path that names nothing is forgotten: the next Open shows every file.
    const std::optional<FileInfo> info = looked_up(m.master_path);
    if (!info) {
        p.message_box(m.master_path, "File Not Found!", Buttons::ok, Icon::exclamation);
        m.master_path = "*.*";
        return outcome;
    }
    // Open before anything is released, so a file that cannot be read leaves
    // the text on screen as it was.
    if (!info->regular) {
        show_cannot_open(
            p, m.master_path,
            info->directory ? "This is a folder, not a text file." : "This is not a regular file.");
        return outcome;
    }
    std::optional<InputFile> file;
    try {
        file.emplace(open_for_reading(m.master_path));
    } catch (const FileError& e) {
        show_cannot_open(p, m.master_path, e.what());
        return outcome;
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
        return outcome;
    }
    const std::int64_t size = file->info().size;
    const bool whole = m.whole_files;
    if (whole) {
        // Refused before anything is released: the text on screen stays.
        const std::int64_t lines = estimated_lines(file->fd(), size);
        if (lines > m.most_lines) {
            outcome.result = LoadResult::refused;
            outcome.stop = LoadStop::line_numbers;
            return outcome;
        }
        if (const std::optional<std::int64_t> available = p.memory_available()) {
            // What the text on screen holds is given back before the load.
            const std::int64_t can_give = *available + static_cast<std::int64_t>(m.text.own_memory());
            outcome.needed = memory_for_whole_load(size, lines);
            outcome.available = can_give;
            if (outcome.needed > can_give) {
                outcome.result = LoadResult::refused;
                outcome.stop = LoadStop::memory;
                return outcome;
            }
        }
    }
    p.set_cursor(Cursor::hourglass);
    // The old text's memory goes back before the new text is read.
    m.text.clear();
    m.file_loaded = false;
    m.first_bank_last = m.last_line = m.second_bank_count = 0;
    m.master_name = path_after_last_slash(m.master_path);
    p.set_caption("OPENING: " + m.master_name);
    // However big the file, the bar is never longer than the strip allows:
    // it shows the share of the file read.
    m.master_size = size;
    const std::size_t max_lines = whole ? static_cast<std::size_t>(m.most_lines) : MAX_MASTER_LINES;
    LineReader reader(file->fd(), m.master_size, max_lines, m.text);
    m.progress_divisor = m.master_size / PROGRESS_BLOCK + 1;
    // The strip shows the progress while the file is read.
    const int y = strip.y;
    p.fill_rect(Surface::main, {0, y, strip.right, y + 14}, strip.background);
    p.draw_text(Surface::main, 3, y, "LOAD PROGRESS:", Paint(palette::BLACK), strip.background);
    Progress progress{p, y, Paint(palette::YELLOW)};
    m.progress_x = PROGRESS_LEFT;
    // A read error ends reading; the lines read so far stay. The part of the
    // bar past the first bank's 16190 lines is red.
    Load load{p, m, reader, progress, whole, FramePacer(p)};
    LoadStop stop = load.read_up_to(BANK_LINES);
    if (stop == LoadStop::none && !reader.at_end()) {
        progress.colour =
            Paint(static_cast<std::uint8_t>(p.nearest_palette_index(Surface::main, {255, 0, 0})));
        stop = load.read_up_to(max_lines);
    }
    // Text left over would make a search say "not found" for what is in the file.
    if (stop == LoadStop::none && !reader.at_end())
        stop = whole ? LoadStop::line_numbers : LoadStop::line_limit;
    outcome.consumed = reader.consumed();
    const bool high_bytes = reader.high_bytes();
    m.text.trim();
    file.reset();
    p.set_caption(m.master_name);
    const int count = m.text.size();
    m.first_bank_last = std::min(count, BANK_LINES) - 1;
    m.second_bank_count = count - std::min(count, BANK_LINES);
    m.last_line = count - 1;
    // A text without a byte above 127 is Windows-1252 without a look at every byte.
    m.encoding =
        high_bytes ? encoding_of(std::string_view(m.text.data(), m.text.used())) : TextEncoding::windows_1252;
    // Tabs as in the file.
    m.tabs_expanded = false;
    m.file_loaded = true;
    m.loaded_whole = whole;
    m.text_cut = stop != LoadStop::none;
    // A cut while the file was read is no news: the text ends where the file did.
    m.lost_from = m.text.cut_at();
    outcome.stop = stop;
    outcome.result = stop == LoadStop::none ? LoadResult::loaded : LoadResult::loaded_in_part;
    return outcome;
}

}  // namespace tarvello
