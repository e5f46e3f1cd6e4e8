#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "master_text/master_text.h"
#include "platform/files.h"

namespace tarvello {

namespace {

// A whole load stops while the machine can still give this much besides
// what the rest of the load will take.
constexpr std::int64_t MEMORY_RESERVE = std::int64_t{64} << 20;
constexpr std::int64_t ENTRY_BYTES = 4;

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

std::variant<TextLoad, LoadFailure> TextLoad::open(MasterText& m, const SystemServices& system) {
    LoadFailure failure;
    failure.path = m.master_path;
    // The next Open dialog starts in this file's folder.
    m.browse_dir = path_before_last_slash(m.master_path);
    // A path that names nothing is forgotten: the next Open shows every file.
    const std::optional<FileInfo> info = looked_up(m.master_path);
    if (!info) {
        m.master_path = "*.*";
        return failure;
    }
    // Open before anything is released, so a file that cannot be read leaves
    // the text on screen as it was.
    if (!info->regular) {
        failure.kind = info->directory ? LoadFailureKind::folder : LoadFailureKind::not_regular;
        return failure;
    }
    std::optional<InputFile> file;
    try {
        file.emplace(open_for_reading(m.master_path));
    } catch (const FileError& e) {
        failure.kind = LoadFailureKind::unreadable;
        failure.reason = e.what();
        return failure;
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
        failure.kind = LoadFailureKind::unreadable;
        failure.reason = std::strerror(EIO);
        return failure;
    }
    const std::int64_t size = file->info().size;
    if (m.whole_files) {
        // Refused before anything is released: the text on screen stays.
        failure.kind = LoadFailureKind::refused;
        failure.outcome.result = LoadResult::refused;
        const std::int64_t lines = estimated_lines(file->fd(), size);
        if (lines > m.most_lines) {
            failure.outcome.stop = LoadStop::line_numbers;
            return failure;
        }
        if (const std::optional<std::int64_t> available = system.memory_available()) {
            // What the text on screen holds is given back before the load.
            const std::int64_t can_give = *available + static_cast<std::int64_t>(m.text.own_memory());
            failure.outcome.needed = memory_for_whole_load(size, lines);
            failure.outcome.available = can_give;
            if (failure.outcome.needed > can_give) {
                failure.outcome.stop = LoadStop::memory;
                return failure;
            }
        }
    }
    return TextLoad(m, std::move(*file), size);
}

TextLoad::TextLoad(MasterText& m, InputFile&& file, std::int64_t size)
    : m_(&m),
      size_(size),
      whole_(m.whole_files),
      max_lines_(m.whole_files ? static_cast<std::size_t>(m.most_lines) : MAX_MASTER_LINES) {
    file_.emplace(std::move(file));
}

void TextLoad::begin() {
    MasterText& m = *m_;
    m.text.clear();
    m.file_loaded = false;
    m.first_bank_last = m.last_line = m.second_bank_count = 0;
    m.master_name = path_after_last_slash(m.master_path);
    m.master_size = size_;
    reader_.emplace(file_->fd(), m.master_size, max_lines_, m.text);
}

bool TextLoad::wants(std::size_t lines) {
    return static_cast<std::size_t>(m_->text.size()) < lines && !reader_->at_end();
}

bool TextLoad::memory_left(const SystemServices& system) const {
    const std::optional<std::int64_t> available = system.memory_available();
    if (!available) return true;
    const std::int64_t read = std::max<std::int64_t>(reader_->consumed(), 1);
    const std::int64_t rest = std::max<std::int64_t>(m_->master_size - read, 0);
    const double lines_per_byte = static_cast<double>(m_->text.size()) / static_cast<double>(read);
    const auto more = static_cast<std::int64_t>(static_cast<double>(rest) * lines_per_byte) * ENTRY_BYTES;
    return *available >= more + MEMORY_RESERVE;
}

LoadOutcome TextLoad::finish(LoadStop stop) {
    MasterText& m = *m_;
    LoadOutcome outcome;
    // Text left over would make a search say "not found" for what is in the file.
    if (stop == LoadStop::none && !reader_->at_end())
        stop = whole_ ? LoadStop::line_numbers : LoadStop::line_limit;
    outcome.consumed = reader_->consumed();
    const bool high_bytes = reader_->high_bytes();
    m.text.trim();
    file_.reset();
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
    m.loaded_whole = whole_;
    m.text_cut = stop != LoadStop::none;
    // A cut while the file was read is no news: the text ends where the file did.
    m.lost_from = m.text.cut_at();
    outcome.stop = stop;
    outcome.result = stop == LoadStop::none ? LoadResult::loaded : LoadResult::loaded_in_part;
    return outcome;
}

}  // namespace tarvello
