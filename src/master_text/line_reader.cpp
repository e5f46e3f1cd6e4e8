#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "master_text/master_text.h"
#include "platform/files.h"

namespace tarvello {

namespace {

// Enough lookahead to decide one line: 261 bytes, its LF, and one more byte
// to tell a final Ctrl-Z from text.
constexpr std::size_t LOOKAHEAD = MAX_LINE_CHARS + 2;

// Reads start small, so the first lines come at once, and double up to a
// size that keeps the progress bar moving while a slow disk is read.
constexpr std::size_t FIRST_PIECE = std::size_t{1} << 16;
constexpr std::size_t READ_PIECE = std::size_t{1} << 20;

struct LineSpan {
    std::size_t length;    // the stored bytes
    std::size_t consumed;  // with the line end and a final Ctrl-Z
};

// Takes one line from `p` (with `avail` bytes, `at_eof` when nothing follows them).
LineSpan take_line(const char* p, std::size_t avail, bool at_eof) {
    std::size_t limit = avail;
    const bool final_ctrl_z = at_eof && avail > 0 && p[avail - 1] == 0x1A;
    if (final_ctrl_z) --limit;  // a lone Ctrl-Z at the very end is not text
    const std::size_t window = std::min<std::size_t>(limit, MAX_LINE_CHARS);
    LineSpan span;
    if (const void* lf = std::memchr(p, '\n', window)) {
        span.length = static_cast<std::size_t>(static_cast<const char*>(lf) - p);
        span.consumed = span.length + 1;
    } else {
        span.length = span.consumed = window;
        if (window == limit && final_ctrl_z) ++span.consumed;
    }
    if (span.length > 0 && p[span.length - 1] == '\r') --span.length;
    return span;
}

bool at_text_end(const char* p, std::size_t avail, bool at_eof) {
    return avail == 0 || (at_eof && avail == 1 && p[0] == 0x1A);
}

}  // namespace

LineReader::LineReader(int fd, std::int64_t size_hint, std::size_t max_lines, TextBlock& into)
    : fd_(fd), text_(into), limit_(max_lines * MAX_LINE_CHARS + 2), piece_(FIRST_PIECE) {
    // A line consumes at most 261 bytes, so max_lines lines and the test for
    // the end after them lie in the first limit_ bytes.
    text_.clear();
    const auto hint = static_cast<std::size_t>(std::max<std::int64_t>(size_hint, 0));
    const std::size_t bytes = std::min(hint, limit_);
    text_.reserve_to_read(bytes, std::min(max_lines, bytes + 1));
}

void LineReader::fill() {
    while (!eof_ && text_.used() - pos_ < LOOKAHEAD) {
        if (text_.used() == text_.capacity()) {
            // Full at the file's length, or at the limit: a one-byte read
            // tells whether the file goes on.
            char probe;
            const ssize_t n = ::read(fd_, &probe, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failed_ = n < 0 && errno != EAGAIN;
                eof_ = true;
                return;
            }
            if (text_.used() >= limit_) {
                beyond_ = true;
                eof_ = true;
                return;
            }
            // The file grew while it was read.
            const std::size_t more =
                std::min(limit_, std::max(text_.capacity() * 2, text_.used() + READ_PIECE));
            *text_.room(more) = probe;
            text_.add_bytes(1);
            continue;
        }
        const std::size_t want = std::min(piece_, text_.capacity() - text_.used());
        const ssize_t n = ::read(fd_, text_.room(text_.capacity()), want);
        if (n > 0) {
            text_.add_bytes(static_cast<std::size_t>(n));
            piece_ = std::min(piece_ * 2, READ_PIECE);
        } else if (n == 0) {
            eof_ = true;
        } else if (errno == EINTR) {
            continue;
        } else {
            // EAGAIN: nothing more to read without waiting.
            failed_ = errno != EAGAIN;
            eof_ = true;
        }
    }
}

bool LineReader::at_end() {
    if (text_.used() - pos_ < 2) fill();
    return !beyond_ && at_text_end(text_.data() + pos_, text_.used() - pos_, eof_);
}

void LineReader::read_line() {
    if (text_.used() - pos_ < LOOKAHEAD) fill();
    const LineSpan span = take_line(text_.data() + pos_, text_.used() - pos_, eof_ && !beyond_);
    text_.add_line(pos_ + span.length, pos_ + span.consumed);
    pos_ += span.consumed;
}

std::vector<std::string> split_lines(std::string_view data, std::size_t max_lines) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (lines.size() < max_lines && !at_text_end(data.data() + pos, data.size() - pos, true)) {
        const LineSpan span = take_line(data.data() + pos, data.size() - pos, true);
        lines.emplace_back(data.substr(pos, span.length));
        pos += span.consumed;
    }
    return lines;
}

TextBlock split_block(std::string_view data, std::size_t max_lines) {
    TextBlock text;
    if (!data.empty()) std::memcpy(text.room(data.size()), data.data(), data.size());
    text.add_bytes(data.size());
    std::size_t pos = 0;
    while (static_cast<std::size_t>(text.size()) < max_lines &&
           !at_text_end(data.data() + pos, data.size() - pos, true)) {
        const LineSpan span = take_line(data.data() + pos, data.size() - pos, true);
        text.add_line(pos + span.length, pos + span.consumed);
        pos += span.consumed;
    }
    return text;
}

bool read_text_file(const std::string& path, std::size_t max_lines, TextBlock& lines, int& error,
                    bool* more) {
    lines.clear();
    error = 0;
    if (more) *more = false;
    // Non-blocking, so a FIFO chosen by mistake cannot hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return false;
    }
    if (changed_by_reading(fd)) {
        error = ERROR_CHANGED_BY_READING;
        ::close(fd);
        return false;
    }
    LineReader reader(fd, st.st_size, max_lines, lines);
    while (static_cast<std::size_t>(lines.size()) < max_lines && !reader.at_end()) reader.read_line();
    if (more) *more = static_cast<std::size_t>(lines.size()) >= max_lines && !reader.at_end();
    if (reader.failed() && lines.empty()) error = EIO;
    ::close(fd);
    return error == 0;
}

bool read_text_file(const std::string& path, std::size_t max_lines, std::vector<std::string>& lines,
                    int& error, bool* more) {
    TextBlock text;
    const bool ok = read_text_file(path, max_lines, text, error, more);
    lines.clear();
    lines.reserve(static_cast<std::size_t>(text.size()));
    for (int n = 0; n < text.size(); ++n) lines.emplace_back(text.line(n));
    return ok;
}

}  // namespace tarvello
