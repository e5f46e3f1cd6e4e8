#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "master_text/master_text.h"
#include "platform/cpu.h"
#include "platform/files.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TARVELLO_X86 1
#endif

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

unsigned high_bits_of(const char* p, std::size_t n) {
    unsigned high = 0;
    for (std::size_t i = 0; i < n; ++i) high |= static_cast<unsigned char>(p[i]) & 0x80u;
    return high;
}

// The lines of bytes [pos, to) of the block that the rule can tell without
// knowing what follows `to`: each line that ends at an LF before `to`, and
// each piece of 261 bytes without one when a byte follows it. Stops once the
// block holds `max_lines` lines. Returns where the next line starts.
struct Scan {
    TextBlock& text;
    const char* t;
    std::size_t pos;
    std::size_t left;  // the lines the block may still take

    bool full() const { return left == 0; }
    // The line ends at the LF at q; pieces of 261 bytes before it first. The
    // block has room for the line.
    [[gnu::always_inline]] bool line_ending_at(std::size_t q) {
        if (q - pos >= static_cast<std::size_t>(MAX_LINE_CHARS)) [[unlikely]] {
            if (!pieces_before_lf(q)) return false;
        }
        const std::size_t end = q - (q > pos && t[q - 1] == '\r');
        text.add_line_in_room(end, q + 1);
        pos = q + 1;
        return --left != 0;
    }
    [[gnu::noinline]] bool pieces_before_lf(std::size_t q) {
        while (q - pos >= static_cast<std::size_t>(MAX_LINE_CHARS))
            if (!piece()) return false;
        // The line after the pieces.
        text.room_for_lines(1);
        return true;
    }
    // 261 bytes without an LF.
    bool piece() {
        const std::size_t next = pos + MAX_LINE_CHARS;
        text.room_for_lines(1);
        text.add_line_in_room(t[next - 1] == '\r' ? next - 1 : next, next);
        pos = next;
        return --left != 0;
    }
    // Pieces of 261 bytes that have a byte after them before `to`.
    void pieces_before(std::size_t to) {
        while (!full() && pos + MAX_LINE_CHARS < to) piece();
    }
};

std::size_t scan_portable(Scan& s, std::size_t to, unsigned& high) {
    std::size_t from = s.pos;
    while (!s.full()) {
        const void* lf = std::memchr(s.t + s.pos, '\n', to - s.pos);
        if (!lf) break;
        s.text.room_for_lines(1);
        if (!s.line_ending_at(static_cast<std::size_t>(static_cast<const char*>(lf) - s.t))) break;
    }
    s.pieces_before(to);
    high |= high_bits_of(s.t + from, s.pos - from);
    return s.pos;
}

#if defined(TARVELLO_X86)
// The text is taken 4 KiB at a time, with room made for as many lines as
// that can end; in it the entries are written through a pointer of the
// scan's own.
constexpr std::size_t SCAN_WINDOW = 4096;

__attribute__((target("avx2"))) std::size_t scan_avx2(Scan& s, std::size_t to, unsigned& high) {
    const __m256i lf = _mm256_set1_epi8('\n');
    __m256i any = _mm256_setzero_si256();
    // The scan's place and count stay in registers while the lines are taken.
    std::size_t pos = s.pos, left = s.left;
    TextBlock& text = s.text;
    const char* const t = s.t;
    std::size_t i = pos;
    while (i + 64 <= to && left != 0) {
        const std::size_t window_end = std::min(to, i + SCAN_WINDOW);
        text.room_for_lines(SCAN_WINDOW);
        TextBlock::LineRun run = text.begin_run();
        for (; i + 64 <= window_end && left != 0; i += 64) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + 32));
            any = _mm256_or_si256(any, _mm256_or_si256(a, b));
            std::uint64_t m =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, lf))) |
                (std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lf)))}
                 << 32);
            // LFs before pos were taken already (the first block may start inside a line).
            if (i < pos) m &= ~std::uint64_t{0} << (pos - i);
            for (; m != 0 && left != 0; m &= m - 1) {
                const std::size_t q = i + static_cast<std::size_t>(__builtin_ctzll(m));
                if (q - pos >= static_cast<std::size_t>(MAX_LINE_CHARS)) [[unlikely]] {
                    // Pieces of 261 bytes first, added the checked way.
                    text.end_run(run);
                    s.pos = pos;
                    s.left = left;
                    const bool room = s.pieces_before_lf(q);
                    pos = s.pos;
                    left = s.left;
                    text.room_for_lines(SCAN_WINDOW);
                    run = text.begin_run();
                    if (!room) break;
                }
                text.add_line_in_run(run, q - (q > pos && t[q - 1] == '\r'), q + 1);
                pos = q + 1;
                --left;
            }
        }
        text.end_run(run);
    }
    s.pos = pos;
    s.left = left;
    high |= static_cast<unsigned>(_mm256_movemask_epi8(any)) != 0 ? 0x80u : 0u;
    // The rest, fewer than 64 bytes, or what a full block left.
    if (!s.full()) {
        const std::size_t tail_from = std::max(i, s.pos);
        high |= high_bits_of(s.t + tail_from, to - tail_from);
        s.text.room_for_lines(64);
        for (std::size_t q = tail_from; q < to && !s.full(); ++q)
            if (s.t[q] == '\n' && !s.line_ending_at(q)) break;
        s.pieces_before(to);
    }
    return s.pos;
}
#endif

std::size_t scan_lines(TextBlock& text, std::size_t from, std::size_t to, std::size_t max_lines,
                       unsigned& high) {
    const auto lines = static_cast<std::size_t>(text.size());
    if (lines >= max_lines || from >= to) return from;
    text.begin_lines();
    Scan s{text, text.data(), from, max_lines - lines};
#if defined(TARVELLO_X86)
    if (cpu_has_avx2()) return scan_avx2(s, to, high);
#endif
    return scan_portable(s, to, high);
}

}  // namespace

LineReader::LineReader(int fd, std::int64_t size_hint, std::size_t max_lines, TextBlock& into,
                       std::size_t map_from)
    : fd_(fd),
      text_(into),
      limit_(max_lines * MAX_LINE_CHARS + 2),
      max_lines_(max_lines),
      piece_(FIRST_PIECE) {
    // A line consumes at most 261 bytes, so max_lines lines and the test for
    // the end after them lie in the first limit_ bytes.
    text_.clear();
    const auto hint = static_cast<std::size_t>(std::max<std::int64_t>(size_hint, 0));
    struct stat st {};
    if (hint >= map_from && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const std::size_t length = std::min(static_cast<std::size_t>(st.st_size), limit_);
        if (length >= map_from && text_.map_file(fd, length)) {
            mapped_length_ = length;
            // A line is some 60 bytes in a listing; the entries grow when they are more.
            text_.reserve_lines(std::min(max_lines, length / 48 + 1));
            return;
        }
    }
    const std::size_t bytes = std::min(hint, limit_);
    text_.reserve_to_read(bytes, std::min(max_lines, bytes + 1));
}

void LineReader::fill_mapped() {
    // The whole mapping is there; at its end the file may have grown, or be
    // cut short, since it was mapped.
    if (eof_ || text_.used() - pos_ >= LOOKAHEAD || text_.used() < mapped_length_) return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        eof_ = true;
        return;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size < mapped_length_) {
        take_cut(size);
        return;
    }
    if (size == mapped_length_) {
        eof_ = true;
        return;
    }
    if (mapped_length_ >= limit_) {
        beyond_ = true;
        eof_ = true;
        return;
    }
    const std::size_t length = std::min(size, limit_);
    if (text_.remap_file(length)) {
        mapped_length_ = length;
        return;
    }
    // The mapping cannot grow: the rest is read into a copy of the block.
    mapped_length_ = 0;
    if (::lseek(fd_, static_cast<off_t>(text_.used()), SEEK_SET) < 0) eof_ = true;
}

void LineReader::fill() {
    if (text_.mapped()) {
        fill_mapped();
        if (text_.mapped()) return;
    }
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

// Pages of the mapping were lost, or the file is shorter than what was
// mapped: the text is the file's up to the first byte that is gone, and the
// lines that reached past it are taken again from what is left.
bool LineReader::check_cut() {
    if (!text_.mapped() || cut_short_) return false;
    const std::size_t lost = text_.cut_at();
    if (lost == NOT_CUT) return false;
    struct stat st {};
    const std::size_t size = ::fstat(fd_, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    take_cut(std::min(lost, size));
    return true;
}

void LineReader::take_cut(std::size_t valid) {
    cut_short_ = true;
    eof_ = true;
    valid = std::min(valid, text_.used());
    const int lines = text_.size();
    int keep = lines;
    if (lines > 0 && text_.next(lines - 1) > valid) keep = text_.line_at(valid);
    text_.keep(keep, valid);
    pos_ = keep > 0 ? text_.next(keep - 1) : 0;
}

bool LineReader::at_end() {
    if (text_.used() - pos_ < 2) fill();
    return !beyond_ && at_text_end(text_.data() + pos_, text_.used() - pos_, eof_);
}

void LineReader::read_line() {
    if (text_.used() - pos_ < LOOKAHEAD) fill();
    const LineSpan span = take_line(text_.data() + pos_, text_.used() - pos_, eof_ && !beyond_);
    high_ |= high_bits_of(text_.data() + pos_, span.length);
    text_.add_line(pos_ + span.length, pos_ + span.consumed);
    pos_ += span.consumed;
}

void LineReader::read_lines(std::size_t lines, std::size_t bytes) {
    lines = std::min(lines, max_lines_);
    const std::size_t stop = pos_ + bytes;
    bool read_some = false;
    while (static_cast<std::size_t>(text_.size()) < lines) {
        // What has come is taken before more is asked of the file, so a
        // caller that looks at the screen between two calls sees the file
        // as it is then (it may have grown).
        if (text_.used() - pos_ < LOOKAHEAD) {
            if (read_some && !eof_) break;
            fill();
        }
        if (at_end()) break;
        const std::size_t before = pos_;
        pos_ =
            scan_lines(text_, pos_, std::min(text_.used(), std::max(stop, pos_ + LOOKAHEAD)), lines, high_);
        read_some = true;
        if (check_cut()) continue;
        // The next line ends past what a scan can tell: it is taken alone.
        if (pos_ == before) read_line();
        if (pos_ >= stop) break;
    }
    check_cut();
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
    unsigned high = 0;
    std::size_t pos = scan_lines(text, 0, data.size(), max_lines, high);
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
    while (static_cast<std::size_t>(lines.size()) < max_lines && !reader.at_end())
        reader.read_lines(max_lines, static_cast<std::size_t>(-1) / 2);
    if (more) *more = static_cast<std::size_t>(lines.size()) >= max_lines && !reader.at_end();
    if (reader.failed() && lines.empty()) error = EIO;
    lines.trim();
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
