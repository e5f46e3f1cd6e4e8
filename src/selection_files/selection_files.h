#pragma once
// Selection files: the saved-selection file and re-selecting from one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "colour_scheme/colour_scheme.h"
#include "master_text/master_text.h"
#include "page_view/page_view.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "selection/selection.h"
#include "selection_files/key_index.h"

namespace tarvello {

inline constexpr int RESELECT_MAX_LINES = 16190;
inline constexpr int RESELECT_KEY_LENGTH = 69;

struct SelectionFiles {
    std::string save_file_name = "no_name.txt";
    std::string save_file_name_backup;
    std::string save_dir;
    std::string last_saved_file;
    std::string reselect_file_title;
    // The saved lines the last re-select listed as not found. The report
    // shows the last 28 of them; this is how many there were.
    int reselect_not_found = 0;
};
// Saves first offer "no_name.txt" in `dir`, and nothing is saved yet.
void start_saving_in(SelectionFiles& f, std::string dir);
// The last saved file is no longer the one Notepad and the programs are given.
void forget_saved_file(SelectionFiles& f);

// "M-D-YYYY" without leading zeros.
std::string date_text(const Date& date);
// The master name as the header shows it.
std::string upper_master_name(const std::string& name);

// The Save dialog's field, reduced to a name; what it held is kept for Cancel.
const std::string& save_dialog_field(SelectionFiles& f);
void save_cancelled(SelectionFiles& f);
// The file chosen to save to; the next Save dialog opens in its folder.
void save_chosen(SelectionFiles& f, const std::string& path);

// The totals recounted for a save: those of the lines the file holds, and
// whether marks are left out of it (then `t` goes on counting every mark).
struct SaveCount {
    Totals in_file;
    bool left_out = false;
};
SaveCount count_for_save(Selection& s, Totals& t, const MasterText& m);

// Writes the saved file of the marked lines to the chosen file, dated
// `today` (the selected view must be left first). A failure is thrown: a
// FileError, or bad_alloc for a text that does not fit.
void write_saved_selection(SelectionFiles& f, Selection& s, const MasterText& m, const SaveCount& count,
                           const Date& today, const WriteOptions& options);

// Why the file to re-select from gave no lines, or that it holds more than
// are read.
enum class ReselectRead {
    read,
    not_found,    // the path names nothing
    cannot_open,  // `reason` says why
    too_long,     // the first most_lines lines were read; the user decides
};

struct ReselectFile {
    ReselectRead result = ReselectRead::read;
    std::string reason;
};

// Reads at most most_lines lines of the file at `path` into `lines`.
ReselectFile read_reselect_file(const std::string& path, TextBlock& lines, int most_lines);

// A re-select report starts for the file `path`: its name heads the report,
// and nothing is listed as not found yet.
void start_reselect_report(SelectionFiles& f, const std::string& path);

// What a run has to show since it was last asked: the not-found rows, by
// their row on the page (a later row on the same place hides an earlier one,
// so only the last is kept), and whether BYTES, $ and FILES changed.
struct ReportRows {
    std::vector<std::pair<int, std::string_view>> rows;  // row, the saved line without its blanks
    bool totals = false;
};

// Steps through the saved file's lines, marking the master line each one
// names and listing those not found from the second row of the page down,
// round again past its bottom. Where each key occurs is looked up in an
// index made in one pass over the master, which gives the lines the forward
// and backward scans would stop at. `saved` holds the file's lines while
// they are matched; `fold` folds case as the search does.
class ReselectRun {
public:
    ReselectRun(SelectionFiles& f, Selection& s, Totals& t, const MasterText& m, const TextBlock& saved,
                bool fold, const PageView& page);
    ReselectRun(const ReselectRun&) = delete;
    ReselectRun& operator=(const ReselectRun&) = delete;
    // Matches lines until the clock, read every 16 lines, reaches
    // `frame_end_us` (true), or every line is matched (false).
    bool run_until(InputState& clock, std::int64_t frame_end_us);
    // The rows and totals to draw since the last take; the cost follows the
    // totals.
    ReportRows take_report();
    // Where the next row of the report goes.
    int report_y() const { return report_y_; }

private:
    // Marks a line not marked yet; true when BYTES and FILES changed.
    bool mark_found(int line);
    int row_of(int y) const { return (y - TEXT_TOP) / page_.line_height; }
    SelectionFiles& f_;
    Selection& s_;
    Totals& t_;
    const MasterText& m_;
    const PageView& page_;
    // The keys are views of the saved lines, or of one folded copy of their beginnings.
    std::vector<std::string_view> keys_;
    std::string folded_keys_;
    std::optional<KeyIndex> index_;
    std::vector<int> rows_;  // the key shown at each row, -1 for none new
    bool totals_stale_ = false;
    int report_y_;
    int pos_ = 0;
    int next_ = 0;
};

}  // namespace tarvello
