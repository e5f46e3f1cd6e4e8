#pragma once
// Selection files: the saved-selection file and re-selecting from one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "colour_scheme/colour_scheme.h"
#include "master_text/master_text.h"
#include "page_view/page_view.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "selection/selection.h"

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

// "M-D-YYYY" without leading zeros.
std::string date_text(const Date& date);
// The master name as the header shows it.
std::string upper_master_name(const std::string& name);

// What the commands draw on and offer: the page the re-select report and the
// strip's totals are drawn in, and the text filters their dialogs list.
struct FileCommandScreen {
    const PageView& page;
    const ColourScheme& colours;
    const std::vector<std::string>& text_filters;
};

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

// The Open dialog's field, what it held before and its folder, which the
// re-select dialog shares with the master's.
struct DialogPaths {
    std::string& field;
    std::string& previous;
    std::string& folder;
};

// Marks the master lines a saved file names, drawing the lines not found on
// the page. `saved` holds the file's lines while they are matched; `fold`
// folds case as the search does. False when no file was matched (no master
// text, refused, cancelled or not read).
bool reselect_lines(Platform& p, SelectionFiles& f, Selection& s, Totals& t, const MasterText& m,
                    DialogPaths paths, TextBlock& saved, const FileCommandScreen& screen, bool fold);

}  // namespace tarvello
