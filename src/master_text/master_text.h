#pragma once
// Master text: the line store, loading a file into it, tab expansion.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvello {

struct App;

inline constexpr int BANK_LINES = 16190;
inline constexpr int BANK_SLOTS = 16199;
inline constexpr int MAX_MASTER_LINES = 32380;
inline constexpr int MAX_LINE_CHARS = 261;
inline constexpr int PROGRESS_BLOCK = 512;
inline constexpr int PROGRESS_LEFT = 122;
inline constexpr int TAB_WIDTH = 8;

struct MasterText {
    std::vector<std::string> first_bank;
    std::vector<std::string> second_bank;
    int first_bank_last = 0;
    int second_bank_count = 0;
    int last_line = 0;
    std::int64_t master_size = 0;
    std::int64_t progress_divisor = 1;
    int progress_x = 0;
    bool file_loaded = false;
    std::string master_path;
    std::string browse_dir;
    std::string master_name;
    std::string previous_path;
    std::string work_line;
    std::string tab_char;
    bool tabs_expanded = false;
    bool display_tabs = false;
};

// Reads lines by the program's rule: a line ends at LF (not kept), a CR that
// ends it is dropped, at most 261 bytes are stored, a final lone Ctrl-Z is not
// text. Reads in blocks and never past what it is asked for.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    // False at the end of the file. A read error ends reading as if at the end
    // and sets failed().
    bool at_end();
    // Reads one line; call only when !at_end().
    void read_line(std::string& line);
    std::int64_t consumed() const { return consumed_; }
    bool failed() const { return failed_; }

private:
    bool fill();
    int fd_;
    std::vector<char> buffer_ = std::vector<char>(1 << 16);
    std::size_t pos_ = 0, size_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    std::int64_t consumed_ = 0;
};

// Splits a whole byte string by the same rule (for tests and small files).
std::vector<std::string> split_lines(std::string_view data, std::size_t max_lines);

// Reads at most max_lines lines of a file by the line rule. Returns false with
// errno-style `error` set when the file cannot be opened or is not a regular
// file; a read error part way keeps the lines read so far. `more`, when
// given, tells whether text was left after the last line read.
bool read_text_file(const std::string& path, std::size_t max_lines, std::vector<std::string>& lines,
                    int& error, bool* more = nullptr);

// The start of the message about a file that holds more lines than are
// read: its path and how many lines it holds at least.
std::string lines_left_out(const std::string& path, int limit);

const std::string& get_line(const App& app, int n);
void open_master_file(App& app);
// Opens a file dropped on the window as File > Open... opens the chosen one.
void open_dropped_file(App& app, const std::string& path);
void load_master_file(App& app);

// Tabs to spaces up to the next multiple of 8; the line may grow past 261.
void expand_tabs(std::string& line);
void expand_tabs(App& app);  // on work_line
void expand_all_tabs(App& app);
void toggle_display_tabs(App& app);

// The part of a path before / after its last "/".
std::string path_before_last_slash(const std::string& path);
std::string path_after_last_slash(const std::string& path);

}  // namespace tarvello
