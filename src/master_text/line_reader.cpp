#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "master_text/master_text.h"

namespace tarvello {

namespace {

// Enough lookahead to decide one line: 261 bytes, its LF, and one more byte
// to tell a final Ctrl-Z from text.
constexpr std::size_t LOOKAHEAD = MAX_LINE_CHARS + 2;

// Takes one line from `p` (with `avail` bytes, `at_eof` when nothing follows
// them) into `line`; returns the bytes consumed.
std::size_t take_line(const char* p, std::size_t avail, bool at_eof, std::string& line) {
    std::size_t limit = avail;
    const bool final_ctrl_z = at_eof && avail > 0 && p[avail - 1] == 0x1A;
    if (final_ctrl_z) --limit;  // a lone Ctrl-Z at the very end is not text
    const std::size_t window = std::min<std::size_t>(limit, MAX_LINE_CHARS);
    std::size_t consumed;
    if (const void* lf = std::memchr(p, '\n', window)) {
        const std::size_t n = static_cast<const char*>(lf) - p;
        line.assign(p, n);
        consumed = n + 1;
    } else {
        line.assign(p, window);
        consumed = window;
        if (window == limit && final_ctrl_z) ++consumed;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return consumed;
}

bool at_text_end(const char* p, std::size_t avail, bool at_eof) {
    return avail == 0 || (at_eof && avail == 1 && p[0] == 0x1A);
}

}  // namespace

bool LineReader::fill() {
    if (eof_) return false;
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, size_ - pos_);
        size_ -= pos_;
        pos_ = 0;
    }
    while (size_ < LOOKAHEAD && !eof_) {
        const ssize_t n = ::read(fd_, buffer_.data() + size_, buffer_.size() - size_);
        if (n > 0) {
            size_ += static_cast<std::size_t>(n);
        } else if (n == 0) {
            eof_ = true;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN) {
            eof_ = true;  // nothing more to read without waiting
        } else {
            failed_ = true;
            eof_ = true;
        }
    }
    return true;
}

bool LineReader::at_end() {
    if (size_ - pos_ < 2 && !eof_) fill();
    return at_text_end(buffer_.data() + pos_, size_ - pos_, eof_);
}

void LineReader::read_line(std::string& line) {
    if (size_ - pos_ < LOOKAHEAD && !eof_) fill();
    const std::size_t n = take_line(buffer_.data() + pos_, size_ - pos_, eof_, line);
    pos_ += n;
    consumed_ += static_cast<std::int64_t>(n);
}

std::vector<std::string> split_lines(std::string_view data, std::size_t max_lines) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    std::string line;
    while (lines.size() < max_lines && !at_text_end(data.data() + pos, data.size() - pos, true)) {
        pos += take_line(data.data() + pos, data.size() - pos, true, line);
        lines.push_back(line);
    }
    return lines;
}

bool read_text_file(const std::string& path, std::size_t max_lines, std::vector<std::string>& lines,
                    int& error, bool* more) {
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
    LineReader reader(fd);
    std::string line;
    while (lines.size() < max_lines && !reader.at_end()) {
        reader.read_line(line);
        lines.push_back(line);
    }
    if (more) *more = lines.size() >= max_lines && !reader.at_end();
    if (reader.failed() && lines.empty()) error = EIO;
    ::close(fd);
    return error == 0;
}

}  // namespace tarvello
