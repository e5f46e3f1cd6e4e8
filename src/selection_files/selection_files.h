#pragma once
// Selection files: the saved-selection file and re-selecting from one.

#include <cstdint>
#include <string>
#include <vector>

#include "colours/colours.h"
#include "master_text/master_text.h"
#include "page_view/page_view.h"
#include "platform/platform.h"
#include "selection/selection.h"

namespace tarvello {

struct App;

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

// What a save draws on and offers: the strip's totals are redrawn once they
// are recounted, and the Save dialog lists the text filters.
struct SaveScreen {
    const PageView& page;
    const ColourScheme& colours;
    const std::vector<std::string>& text_filters;
};

// Saves the marked lines of the master text (the selected view must be left
// first). True when the file was written; false when cancelled, refused or
// failed.
bool save_selected_lines(Platform& p, SelectionFiles& f, Selection& s, Totals& t, const MasterText& m,
                         const SaveScreen& screen);
void reselect_lines(App& app);

}  // namespace tarvello
