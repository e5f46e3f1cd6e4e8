#pragma once
// Master text: the line store, loading a file into it, tab expansion.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace tarvello {

inline constexpr int BANK_LINES = 16190;
inline constexpr int BANK_SLOTS = 16199;
inline constexpr int MAX_MASTER_LINES = 32380;
inline constexpr int MAX_LINE_CHARS = 261;
inline constexpr int PROGRESS_BLOCK = 512;
inline constexpr int PROGRESS_LEFT = 122;
inline constexpr int TAB_WIDTH = 8;

// How a text's bytes are shown: in Windows-1252 a byte is a column; in
// UTF-8 a character is, one cell or two for a wide one. A text is UTF-8
// when it is valid UTF-8 and holds a byte above 127. Either way the lines
// keep the file's own bytes.
enum class TextEncoding { windows_1252, utf8 };

// One text held in one block: the bytes of its lines side by side and,
// beside them, where each line starts and ends. A line is a view into the
// block, so a text costs two allocations however many lines it has. A block
// read from a file keeps the file's bytes as they are, line ends included;
// a built one holds the lines alone.
class TextBlock {
public:
    TextBlock() = default;
    TextBlock(const TextBlock& other);
    TextBlock& operator=(const TextBlock& other);
    // A block moved from is empty.
    TextBlock(TextBlock&& other) noexcept;
    TextBlock& operator=(TextBlock&& other) noexcept;

    int size() const { return entries_.empty() ? 0 : static_cast<int>(entries_.size()) - 1; }
    bool empty() const { return size() == 0; }
    // Line n, 0 <= n < size().
    std::string_view line(int n) const { return {bytes_.get() + start(n), end(n) - start(n)}; }
    // Where line n's text starts and ends in the block, and where the next
    // line starts (the bytes between end and next are its line end).
    std::size_t start(int n) const { return entries_[static_cast<std::size_t>(n)] & OFFSET_MASK; }
    std::size_t end(int n) const {
        const std::uint32_t e = entries_[static_cast<std::size_t>(n) + 1];
        return (e & OFFSET_MASK) - (e >> OFFSET_BITS);
    }
    std::size_t next(int n) const { return entries_[static_cast<std::size_t>(n) + 1] & OFFSET_MASK; }
    // The line whose bytes, line end included, hold `offset` (< next(size() - 1)).
    int line_at(std::size_t offset) const;
    const char* data() const { return bytes_.get(); }
    std::size_t used() const { return used_; }

    // Empties the block and gives its memory back.
    void clear();
    // Room for `bytes` bytes and `lines` lines in all, kept when more are added.
    void reserve(std::size_t bytes, std::size_t lines);
    // Adds a line of its own bytes. Throws std::length_error past 1 GiB.
    void push_back(std::string_view text);

    // For a reader that fills the block straight from a file: room for
    // `bytes` bytes and `lines` lines, and the free room after the bytes
    // used, growing it to `bytes` in all first.
    void reserve_to_read(std::size_t bytes, std::size_t lines);
    char* room(std::size_t bytes);
    void add_bytes(std::size_t n) { used_ += n; }
    std::size_t capacity() const { return capacity_; }
    // The next line is bytes [start, end) of the block, its line end
    // [end, next); it starts where the line before it ended.
    void add_line(std::size_t end, std::size_t next);

    friend bool operator==(const TextBlock& a, const TextBlock& b);

private:
    static constexpr int OFFSET_BITS = 30;
    static constexpr std::uint32_t OFFSET_MASK = (std::uint32_t{1} << OFFSET_BITS) - 1;
    // A large block read from a file is mapped with its pages made at once,
    // which costs far less than a fault for each page as the read fills it.
    struct Release {
        std::size_t mapped;  // the length of an anonymous mapping, 0 for new[]
        void operator()(char* p) const;
    };
    void grow(std::size_t bytes, bool for_read = false);
    std::unique_ptr<char[], Release> bytes_;
    std::size_t used_ = 0, capacity_ = 0;
    // Entry n: where line n starts; entry n + 1 also holds, in its top two
    // bits, the length of line n's line end.
    std::vector<std::uint32_t> entries_;
};

struct MasterText {
    // The lines of the shown text. Line n is in the first bank when n < 16190,
    // in the second otherwise; both banks are one block. The selected view
    // exchanges it as a whole with the marked lines' block.
    TextBlock text;
    int first_bank_last = 0;
    int second_bank_count = 0;
    int last_line = 0;
    std::int64_t master_size = 0;
    std::int64_t progress_divisor = 1;
    int progress_x = 0;
    bool file_loaded = false;
    // Before the first load the Open dialog lists text files.
    std::string master_path = "*.txt";
    std::string browse_dir;  // the working folder, set at start-up
    std::string master_name;
    std::string previous_path;
    bool tabs_expanded = false;
    bool display_tabs = false;
    TextEncoding encoding = TextEncoding::windows_1252;
};

// Reads lines by the program's rule into a block: a line ends at LF (not
// kept), a CR that ends it is dropped, at most 261 bytes are stored, a final
// lone Ctrl-Z is not text. Reads the file in large pieces straight into the
// block, sized by the file's length, and never past what max_lines lines
// can take.
class LineReader {
public:
    LineReader(int fd, std::int64_t size_hint, std::size_t max_lines, TextBlock& into);
    // True at the end of the file. A read error ends reading as if at the end
    // and sets failed().
    bool at_end();
    // Reads one line into the block; call only when !at_end().
    void read_line();
    std::int64_t consumed() const { return static_cast<std::int64_t>(pos_); }
    bool failed() const { return failed_; }

private:
    void fill();
    int fd_;
    TextBlock& text_;
    std::size_t limit_;  // the bytes max_lines lines and the end test can take
    std::size_t pos_ = 0;
    std::size_t piece_;    // the size of the next read
    bool eof_ = false;     // nothing more will be read
    bool beyond_ = false;  // the file goes on past what the block takes
    bool failed_ = false;
};

// Splits a whole byte string by the same rule (for tests and small files),
// into strings or into a block that keeps the bytes as they are.
std::vector<std::string> split_lines(std::string_view data, std::size_t max_lines);
TextBlock split_block(std::string_view data, std::size_t max_lines);

// Reads at most max_lines lines of a file by the line rule. Returns false with
// errno-style `error` set when the file cannot be opened or is not a regular
// file; a read error part way keeps the lines read so far. `more`, when
// given, tells whether text was left after the last line read.
bool read_text_file(const std::string& path, std::size_t max_lines, TextBlock& lines, int& error,
                    bool* more = nullptr);
bool read_text_file(const std::string& path, std::size_t max_lines, std::vector<std::string>& lines,
                    int& error, bool* more = nullptr);

// The start of the message about a file that holds more lines than are
// read: its path and how many lines it holds at least.
std::string lines_left_out(const std::string& path, int limit);

// Line n of the shown text; a number outside it gives an empty line.
std::string_view get_line(const MasterText& m, int n);

// The Open dialog of open_master_file: the field shows only the file's name,
// and Cancel brings back what was there. True when a file was chosen; it is
// then master_path.
bool choose_master_file(StandardDialogs& d, MasterText& m, const std::vector<std::string>& text_filters);

// Where a load draws its progress bar: the status strip's top, its right end
// and its background.
struct LoadProgressStrip {
    int y = 0;
    int right = 0;
    Paint background;
};

enum class LoadResult {
    kept,            // missing or unreadable: the user was told, the old text stays
    loaded,          // the file is the text now
    loaded_in_part,  // the same, without the lines past MAX_MASTER_LINES
};

// The text store's part of load_master_file: reads the file named by
// master_path into the store, with the progress bar in the strip and the
// caption saying what is being opened. A new text leaves the hourglass on, for
// the caller to show the arrow once it has drawn the text.
LoadResult read_master_file(Platform& p, MasterText& m, const LoadProgressStrip& strip);
// Tells, once the page shows it, that a text was loaded in part.
void report_text_cut(StandardDialogs& d, const MasterText& m);

// Tabs to spaces up to the next multiple of 8 columns (cells of a UTF-8
// text); the line may grow past 261.
void expand_tabs(std::string& line, TextEncoding encoding = TextEncoding::windows_1252);
// The encoding a text's bytes call for.
TextEncoding encoding_of(std::string_view bytes);
// The stored lines with their tabs expanded, as a new block.
TextBlock expanded_text(const MasterText& m);
// The store takes the expanded lines for good: neither Expand All Tabs nor
// Display Tabs does anything more until the next load.
void take_expanded_text(MasterText& m, TextBlock&& expanded);

}  // namespace tarvello
