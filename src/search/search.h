#pragma once
// The search: the Find dialog and the searches. They move the page they are
// given and say what is to be drawn again and how the search ended; the app
// draws it and tells the user. Paging ends the match and sets the direction.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "colour_scheme/colour_scheme.h"
#include "master_text/master_text.h"
#include "master_text/text_search.h"
#include "page_view/changes.h"
#include "page_view/page_view.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/protocol.h"

namespace tarvello {

// The Find dialog's number; the program's four dialogs are 1 to 4 (app/app.h).
inline constexpr int FIND_DIALOG = 1;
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
    // The occurrence taken last, the current match; none when there is none.
    std::optional<Match> match;
    AfterFind after_find = AfterFind::search;  // set again each time the Find dialog opens
};

// How a search ended: it found the text (and the page shows it), found
// none, had no text to search (no file is open) or no key (none was typed).
enum class SearchEnd { found, not_found, no_text, no_key };
struct SearchResult {
    SearchEnd end = SearchEnd::found;
    std::optional<Match> match;  // the occurrence taken last
    Changes changes;             // the page, the outline's old row and the painted matches
};

// The current match's line; none when there is none.
std::optional<int> match_line(const Search& s);
// The match's characters as the page shows its line.
std::string matched_text(const MasterText& m, const Match& match);

// --- Find dialog and search engine
// Opens the Find dialog for the shown text `m`, centred in a client area of
// `client`; the app sees first that no other program dialog is open.
void show_find_dialog(ProgramDialogs& dialogs, Point client, Search& s, const MasterText& m);
// Takes the typed text from the Find dialog and closes it, when it is open;
// true when there is a key to search for.
bool accept_find_dialog(ProgramDialogs& dialogs, Search& s, bool open);
// The search in the way last chosen, the key first aligned to the text. A
// match found ends `key_line`, the line the marking keys acted on.
SearchResult search_again(Search& s, PageView& pv, const MasterText& text, std::optional<int>& key_line);
SearchResult search_down(Search& s, PageView& pv, const MasterText& text, std::optional<int>& key_line);
SearchResult search_up(Search& s, PageView& pv, const MasterText& text, std::optional<int>& key_line);
// Examines start..last of the text (or start down to first) for the key;
// the stop's column is >0 found, 0 not found, -1 nothing examined.
TextStop scan_down(const Search& s, const MasterText& m, int start, int last);
TextStop scan_up(const Search& s, const MasterText& m, int start, int first);
// The search text and key in the shown text's encoding: a key typed for a
// Windows-1252 text finds the same characters in a UTF-8 one and back. A
// key with characters Windows-1252 lacks stays as it is: no Windows-1252
// text holds them.
void align_search_key(Search& s, TextEncoding encoding);
// Match Case was clicked in the Find dialog.
void set_match_case(Search& s, bool on);
// No current match: the next search starts from the page edge.
void clear_match(Search& s);
// The next search goes up (S goes down, B up; Home and End set it too).
void set_search_upward(Search& s, bool upward);
// The Find dialog's "All on page" box.
void set_all_on_page(Search& s, bool on);
// What the Find dialog's OK goes on with; once taken, it is a search again.
void set_after_find(Search& s, AfterFind then);
AfterFind take_after_find(Search& s);
// The key is forgotten: the next Space asks for one, and searches go down.
void forget_search_key(Search& s);

}  // namespace tarvello
