#pragma once
// Master text: the line store, loading a file into it, tab expansion.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/file_mapping.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tarvello {

inline constexpr int BANK_LINES = 16190;
inline constexpr int MAX_MASTER_LINES = 32380;
inline constexpr int MAX_LINE_CHARS = 261;
inline constexpr int TAB_WIDTH = 8;
// The most lines a whole load takes: line numbers are int.
inline constexpr int MAX_WHOLE_LINES = 2147483647;

// How a text's bytes are shown: in Windows-1252 a byte is a column; in
// UTF-8 a character is, one cell or two for a wide one. A text is UTF-8
// when it is valid UTF-8 and holds a byte above 127. Either way the lines
// keep the file's own bytes.
enum class TextEncoding { windows_1252, utf8 };

// Where a line's entry keeps the offset of the line after it: relative to
// the offset of the first line of its group of 4096, so an entry is 32 bits
// whatever the text's size, with a 64-bit offset for each group.
inline constexpr int LINE_GROUP_BITS = 12;

// The lines' entries of a block: 32 bits each, in memory that grows and
// shrinks in place when it is large (a text of millions of lines must not
// need twice its index while the index grows).
class LineEntries {
public:
    LineEntries() = default;
    LineEntries(const LineEntries& other);
    LineEntries& operator=(const LineEntries& other);
    LineEntries(LineEntries&& other) noexcept;
    LineEntries& operator=(LineEntries&& other) noexcept;
    ~LineEntries();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint32_t operator[](std::size_t i) const { return data_[i]; }
    const std::uint32_t* begin() const { return data_; }
    const std::uint32_t* end() const { return data_ + size_; }
    [[gnu::always_inline]] void push_back(std::uint32_t e) {
        if (size_ == capacity_) [[unlikely]]
            grow(size_ + 1);
        data_[size_++] = e;
    }
    // Room for `extra` more entries, so that many can be added unchecked.
    void ensure_room(std::size_t extra) {
        if (size_ + extra > capacity_) [[unlikely]]
            grow(size_ + extra);
    }
    void push_unchecked(std::uint32_t e) { data_[size_++] = e; }
    // For a writer that adds entries in the room made for them through a
    // pointer of its own: where the next goes, and the count it leaves.
    std::uint32_t* end_of_entries() { return data_ + size_; }
    void set_size(std::size_t n) { size_ = n; }
    void reserve(std::size_t n) {
        if (n > capacity_) set_capacity(n);
    }
    // Keeps the first n entries.
    void shrink_to(std::size_t n) { size_ = std::min(size_, n); }
    // The room past the entries is given back.
    void trim() { set_capacity(size_); }
    void clear();
    std::size_t capacity() const { return capacity_; }

private:
    void grow(std::size_t at_least);
    void set_capacity(std::size_t n);
    std::uint32_t* data_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
    bool mapped_ = false;  // in a mapping of its own, else from new[]
};

// One text held in one block: the bytes of its lines side by side and,
// beside them, where each line starts and ends. A line is a view into the
// block, so a text costs its bytes and 4 bytes a line however many lines it
// has. A block read from a file keeps the file's bytes as they are, line
// ends included; a built one holds the lines alone. A large file's block is
// the file itself, mapped: when the file is cut short under it, the lost
// pages read as zeros, and cut_at() tells from where.
class TextBlock {
public:
    TextBlock() = default;
    TextBlock(const TextBlock& other);
    TextBlock& operator=(const TextBlock& other);
    // A block moved from is empty.
    TextBlock(TextBlock&& other) noexcept;
    TextBlock& operator=(TextBlock&& other) noexcept;
    ~TextBlock();

    int size() const { return entries_.empty() ? 0 : static_cast<int>(entries_.size()) - 1; }
    bool empty() const { return size() == 0; }
    // Line n, 0 <= n < size().
    std::string_view line(int n) const { return {bytes_ + start(n), end(n) - start(n)}; }
    // Where line n's text starts and ends in the block, and where the next
    // line starts (the bytes between end and next are its line end).
    std::size_t start(int n) const { return offset(static_cast<std::size_t>(n)); }
    std::size_t end(int n) const {
        const auto i = static_cast<std::size_t>(n) + 1;
        return offset(i) - (entries_[i] >> GAP_SHIFT);
    }
    std::size_t next(int n) const { return offset(static_cast<std::size_t>(n) + 1); }
    // The line whose bytes, line end included, hold `offset` (< next(size() - 1)).
    int line_at(std::size_t offset) const;
    const char* data() const { return bytes_; }
    std::size_t used() const { return used_; }

    // Empties the block and gives its memory back.
    void clear();
    // Room for `bytes` bytes and `lines` lines in all, kept when more are added.
    void reserve(std::size_t bytes, std::size_t lines);
    // Adds a line of its own bytes. Throws std::length_error when a group of
    // lines would span more than 1 GiB.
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
    void add_line(std::size_t end, std::size_t next) {
        if (entries_.empty()) add_entry(0, 0);
        add_entry(next, static_cast<std::uint32_t>(next - end));
    }
    // Room for `lines` lines in all.
    void reserve_lines(std::size_t lines) { entries_.reserve(lines + 1); }
    // For a scan that adds many lines: room for `lines` more, then each added
    // without a look at the room (the block must have had a line or begin_lines).
    void begin_lines() {
        if (entries_.empty()) add_entry(0, 0);
    }
    void room_for_lines(std::size_t lines) { entries_.ensure_room(lines); }
    [[gnu::always_inline]] void add_line_in_room(std::size_t end, std::size_t next) {
        if ((entries_.size() & GROUP_MASK) == 0) [[unlikely]]
            new_group(next);
        const std::size_t relative = next - group_base_;
        if (relative > OFFSET_MASK) [[unlikely]]
            group_too_long();
        entries_.push_unchecked(static_cast<std::uint32_t>(relative) |
                                (static_cast<std::uint32_t>(next - end) << GAP_SHIFT));
    }

    // A run of lines added in room made for them, its place and count kept
    // by the writer (a scan of many lines) until it ends the run.
    struct LineRun {
        std::uint32_t* out;
        std::size_t count;  // entries so far
        std::size_t base;   // the offset the entries are relative to
    };
    LineRun begin_run() { return {entries_.end_of_entries(), entries_.size(), group_base_}; }
    void end_run(const LineRun& run) { entries_.set_size(run.count); }
    [[gnu::always_inline]] void add_line_in_run(LineRun& run, std::size_t end, std::size_t next) {
        if ((run.count & GROUP_MASK) == 0) [[unlikely]] {
            new_group(next);
            run.base = next;
        }
        const std::size_t relative = next - run.base;
        if (relative > OFFSET_MASK) [[unlikely]]
            group_too_long();
        *run.out++ =
            static_cast<std::uint32_t>(relative) | (static_cast<std::uint32_t>(next - end) << GAP_SHIFT);
        ++run.count;
    }

    // The block becomes the first `length` bytes of the file open on `fd`,
    // mapped; false (and the block empty) when it cannot be mapped.
    bool map_file(int fd, std::size_t length);
    // A mapped block made `length` long; false when it cannot be.
    bool remap_file(std::size_t length);
    bool mapped() const { return kind_ == Kind::file; }
    // For a mapped block: from where the file's pages were lost, or NOT_CUT.
    std::size_t cut_at() const;
    // Keeps the first `lines` lines and the first `bytes` bytes.
    void keep(int lines, std::size_t bytes);
    // Gives back the room past the last line's bytes and entries.
    void trim();
    // The memory the block holds that is its own (not the file's pages).
    std::size_t own_memory() const;

    friend bool operator==(const TextBlock& a, const TextBlock& b);

private:
    static constexpr int GAP_SHIFT = 30;
    static constexpr std::uint32_t OFFSET_MASK = (std::uint32_t{1} << GAP_SHIFT) - 1;
    static constexpr std::size_t GROUP_MASK = (std::size_t{1} << LINE_GROUP_BITS) - 1;
    // Where the bytes are: new[], an anonymous mapping (a large block read
    // from a file, its pages made at once, which costs far less than a fault
    // for each page as the read fills it), or the file itself, mapped.
    enum class Kind { none, heap, anonymous, file };

    std::size_t offset(std::size_t i) const {
        return static_cast<std::size_t>(bases_[i >> LINE_GROUP_BITS]) + (entries_[i] & OFFSET_MASK);
    }
    [[gnu::always_inline]] void add_entry(std::size_t offset, std::uint32_t gap) {
        if ((entries_.size() & GROUP_MASK) == 0) new_group(offset);
        const std::size_t relative = offset - group_base_;
        if (relative > OFFSET_MASK) group_too_long();
        entries_.push_back(static_cast<std::uint32_t>(relative) | (gap << GAP_SHIFT));
    }
    void new_group(std::size_t offset);
    [[noreturn]] static void group_too_long();
    void grow(std::size_t bytes, bool for_read = false);
    void release();

    char* bytes_ = nullptr;
    std::size_t used_ = 0, capacity_ = 0;
    std::size_t held_ = 0;  // the length of the mapping or allocation
    Kind kind_ = Kind::none;
    // Entry n: where line n starts, relative to its group's base; entry
    // n + 1 also holds, in its top two bits, the length of line n's line end.
    LineEntries entries_;
    std::vector<std::uint64_t> bases_;
    std::size_t group_base_ = 0;  // the last base, where lines are added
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
    bool file_loaded = false;
    // Before the first load the Open dialog lists text files.
    std::string master_path = "*.txt";
    std::string browse_dir;  // the working folder, set at start-up
    std::string master_name;
    std::string previous_path;
    bool tabs_expanded = false;
    bool display_tabs = false;
    TextEncoding encoding = TextEncoding::windows_1252;
    // For the run: texts are loaded whole, and the described limits on the
    // marks, the saved file, re-select and printing are lifted with it.
    bool whole_files = false;
    // The text was loaded whole; its limits stay lifted until the next load.
    bool loaded_whole = false;
    // The text holds only part of its file.
    bool text_cut = false;
    // The most lines a whole load numbers (lower only in tests).
    int most_lines = MAX_WHOLE_LINES;
    // From where the text's mapped file is known to have lost its pages
    // (NOT_CUT: nowhere); a loss past what is known is told to the user.
    std::size_t lost_from = NOT_CUT;
};

// Files of this length and more are mapped rather than read.
inline constexpr std::size_t MAP_FROM = std::size_t{1} << 20;

// Reads lines by the program's rule into a block: a line ends at LF (not
// kept), a CR that ends it is dropped, at most 261 bytes are stored, a final
// lone Ctrl-Z is not text. A file is read in large pieces straight into the
// block, sized by the file's length, and never past what max_lines lines can
// take; a regular file of `map_from` bytes or more is mapped instead. The
// line ends are found 32 bytes at a time where the processor can.
class LineReader {
public:
    LineReader(int fd, std::int64_t size_hint, std::size_t max_lines, TextBlock& into,
               std::size_t map_from = MAP_FROM);
    // True at the end of the file. A read error ends reading as if at the end
    // and sets failed().
    bool at_end();
    // Reads one line into the block; call only when !at_end().
    void read_line();
    // Reads lines until the block holds `lines` of them, about `bytes` more
    // bytes were taken, or the text ends.
    void read_lines(std::size_t lines, std::size_t bytes);
    std::int64_t consumed() const { return static_cast<std::int64_t>(pos_); }
    bool failed() const { return failed_; }
    // The block is the file, mapped.
    bool mapped() const { return text_.mapped(); }
    // The file was cut short while it was read: the block holds its lines up
    // to the cut.
    bool cut_short() const { return cut_short_; }
    // False only when no line read holds a byte above 127.
    bool high_bytes() const { return high_ != 0; }

private:
    void fill();
    void fill_mapped();
    bool check_cut();
    void take_cut(std::size_t valid);
    int fd_;
    TextBlock& text_;
    std::size_t limit_;  // the bytes max_lines lines and the end test can take
    std::size_t max_lines_;
    std::size_t mapped_length_ = 0;  // how much of the file the block maps
    std::size_t pos_ = 0;
    std::size_t piece_;    // the size of the next read
    bool eof_ = false;     // nothing more will be read
    bool beyond_ = false;  // the file goes on past what the block takes
    bool failed_ = false;
    bool cut_short_ = false;
    unsigned high_ = 0;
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

// The described limits are lifted: the run loads whole files, or the text
// was loaded whole.
inline bool limits_lifted(const MasterText& m) { return m.whole_files || m.loaded_whole; }

// Line n of the shown text; a number outside it gives an empty line.
std::string_view get_line(const MasterText& m, int n);

enum class LoadResult {
    kept,            // nothing was read: the old text stays
    refused,         // a whole load that cannot be: the old text stays, the outcome says why
    loaded,          // the file is the text now
    loaded_in_part,  // the same, without the lines the outcome says
};

// Why a load kept the old text or read only part of the file.
enum class LoadStop {
    none,
    line_limit,    // the described limit of MAX_MASTER_LINES lines
    stopped,       // Esc during a whole load
    memory,        // the memory the machine can give would not hold it
    line_numbers,  // more lines than a text can number
};

struct LoadOutcome {
    LoadResult result = LoadResult::kept;
    LoadStop stop = LoadStop::none;
    // For a whole load the memory would not hold: what it needs, and what
    // the machine could give.
    std::int64_t needed = 0;
    std::int64_t available = 0;
    // How much of the file was read, for a load that stopped part way.
    std::int64_t consumed = 0;
};

// What loading a file of `size` bytes whole takes: the file's bytes (its
// pages) and the entries of `lines` lines, with room for the rest of the
// program.
std::int64_t memory_for_whole_load(std::int64_t size, std::int64_t lines);
// About how many lines a file of `size` bytes holds, from samples of its
// bytes at its start, middle and end; never fewer than it has LFs in them.
std::int64_t estimated_lines(int fd, std::int64_t size);

// Why a load could not start; the text on screen stays.
enum class LoadFailureKind {
    not_found,    // the path names nothing; it is forgotten
    folder,       // a folder, not a text file
    not_regular,  // a device, a pipe, a socket
    unreadable,   // it does not open, or its first read fails: `reason` says why
    refused,      // a whole load that cannot be: `outcome` says why
};

struct LoadFailure {
    LoadFailureKind kind = LoadFailureKind::not_found;
    std::string path;
    std::string reason;
    LoadOutcome outcome;
};

// A load of master_path into the store, in steps, so that its caller can
// show the bar and look for Esc between them. With whole_files set, the
// whole file is read when the memory the machine can give holds it.
class TextLoad {
public:
    // What a load reads between two looks at the clock.
    static constexpr std::size_t STEP_BYTES = std::size_t{1} << 20;

    // The checks before anything is released: what the path names, that it
    // opens and its first byte reads, and for a whole load that the lines
    // can be numbered and the memory holds them.
    static std::variant<TextLoad, LoadFailure> open(MasterText& m, const SystemServices& system);

    // The old text's memory goes back, and the file is read from its start.
    void begin();
    bool whole() const { return whole_; }
    std::size_t max_lines() const { return max_lines_; }
    std::int64_t size() const { return size_; }
    // The text holds fewer than `lines` lines and the file goes on.
    bool wants(std::size_t lines);
    // Reads about STEP_BYTES more, up to `lines` lines in all.
    void step(std::size_t lines) { reader_->read_lines(lines, STEP_BYTES); }
    std::int64_t consumed() const { return reader_->consumed(); }
    bool at_end() { return reader_->at_end(); }
    // The rest of the file's lines, at the density read so far, fit in what
    // the machine can give.
    bool memory_left(const SystemServices& system) const;
    // The text is the file's lines read so far; `stop` says why reading ended
    // early, none when it did not.
    LoadOutcome finish(LoadStop stop);

private:
    TextLoad(MasterText& m, InputFile&& file, std::int64_t size);
    MasterText* m_;
    std::optional<InputFile> file_;
    std::optional<LineReader> reader_;
    std::int64_t size_;
    bool whole_;
    std::size_t max_lines_;
};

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
// Edit > Display Tabs, which a text whose tabs are expanded does not offer.
void flip_display_tabs(MasterText& m);
// Shows `other` in place of the text, `last_line` its last line; the text's
// block goes to `other`, and its last line comes back.
int exchange_text(MasterText& m, TextBlock& other, int last_line);
// The text's memory given back as the program ends.
void release_text(MasterText& m);
// The Open dialogs' field, which the master's path is: it is offered with
// only the file's name ("*.*" for none), and a cancelled dialog leaves it so.
const std::string& offer_master_field(MasterText& m);
void restore_master_field(MasterText& m);
// The file the next load reads.
void name_master_file(MasterText& m, std::string path);
// The folder every dialog first opens in.
void set_browse_dir(MasterText& m, std::string dir);
// File > Load Whole Files: the described limits lifted for the run, or back.
void set_whole_files(MasterText& m, bool on);
// Pages of the text's file lost from `offset` on have been told about.
void note_lost_from(MasterText& m, std::size_t offset);

}  // namespace tarvello
