#pragma once
// The search: the Find dialog and the searches. They move and draw the page
// they are given; what reaches further (opening a file, the line scroll's
// end of Find Selected's walk) the app passes in. The navigation works in
// the same scope and state.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "colour_scheme/colour_scheme.h"
#include "master_text/master_text.h"
#include "master_text/text_search.h"
#include "page_view/page_view.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/protocol.h"

namespace tarvello {

// Control ids of the Find dialog.
inline constexpr int FIND_EDIT_ID = 100;
inline constexpr int FIND_MATCH_CASE_ID = 101;
inline constexpr int FIND_OK_ID = 102;
inline constexpr int FIND_CANCEL_ID = 103;
inline constexpr int FIND_ALL_ON_PAGE_ID = 104;
inline constexpr int MAX_SEARCH_CHARS = 99;

// What the Find dialog's OK goes on to do: search, or mark or unmark every
// line that holds the text.
enum class AfterFind { search, select_matching, unselect_matching };

struct Search {
    // Find text
    std::string search_text;
    std::string search_key;
    // The encoding search_text and search_key are in: the shown text's, once
    // a search or the Find dialog has aligned them to it.
    TextEncoding key_encoding = TextEncoding::windows_1252;
    bool match_case = true;
    bool all_on_page = true;
    bool search_upward = false;
    bool previous_search_upward = false;
    std::optional<int> match_line;  // the line of the current match; none when there is none
    int match_column = 0;
    int next_match_start = 0;
    int match_screen_column = 0;
    std::string match_text;
    int match_y = 0;
    // The line the marking keys act on, when it is not the current match's:
    // the line gone to, or the one the keys moved on to. A match found ends it.
    std::optional<int> key_line;
    // the one-dialog-at-a-time flag of the three program dialogs
    bool dialog_open = false;
    int open_dialog = 0;                       // which of them is open
    AfterFind after_find = AfterFind::search;  // set again each time the Find dialog opens
    // number dialog
    std::string number_text;
    bool print_pending = false;
    // View > Listing Layout > Size in Field... asks for its number in the
    // same dialog, with a text of its own.
    bool field_pending = false;
    std::string field_text;
    // the part of a wheel notch turned so far (a trackpad turns in small steps)
    int wheel_rest = 0;
};

// What a search, a Goto and a paging key work on: the search's own state,
// the page it moves, the shown text as the page draws it, the platform's
// roles it uses, and File > Open..., offered when a search finds no text.
struct SearchScope {
    DrawingSurface& surface;
    StandardDialogs& boxes;
    ProgramDialogs& dialogs;
    Search& search;
    PageView& page;
    PageSource shown;
    std::function<void()> open_master_file;
};

// --- Find dialog and search engine
void find_command(const SearchScope& sc);
void show_find_dialog(const SearchScope& sc);
// Takes the typed text from the Find dialog and closes it; true when there
// is a key to search for.
bool accept_find_dialog(ProgramDialogs& dialogs, Search& s);
void search_again(const SearchScope& sc);
void search_down_command(const SearchScope& sc);
void search_up_command(const SearchScope& sc);
void search_down(const SearchScope& sc);
void search_up(const SearchScope& sc);
// Examines start..last of the text (or start down to first); returns the
// line where it stopped and sets match_column (>0 found, 0 not found, -1
// nothing examined).
int scan_down(Search& s, const MasterText& m, int start, int last);
int scan_up(Search& s, const MasterText& m, int start, int first);
void record_match(const SearchScope& sc, int line);
void draw_match(DrawingSurface& d, const Search& s, const ColourScheme& c,
                TextEncoding encoding = TextEncoding::windows_1252);
// The search text and key in the shown text's encoding: a key typed for a
// Windows-1252 text finds the same characters in a UTF-8 one and back. A
// key with characters Windows-1252 lacks stays as it is: no Windows-1252
// text holds them.
void align_search_key(Search& s, TextEncoding encoding);
void mark_line_matches(const SearchScope& sc);
void mark_page_matches_down(const SearchScope& sc);
void mark_page_matches_up(const SearchScope& sc);
void report_not_found(StandardDialogs& boxes, const Search& s);
// Match Case was clicked in the Find dialog.
void set_match_case(Search& s, bool on);
void close_dialog(ProgramDialogs& dialogs, Search& s, int number);
// No current match: the next search starts from the page edge.
void clear_match(Search& s);

}  // namespace tarvello
