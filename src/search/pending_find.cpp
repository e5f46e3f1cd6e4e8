// PLACEHOLDER: replaced when search lands.
#include "frame/app.h"

namespace tarvello {
// Leaves the text as it is, and folded below returns an equal copy, so the two agree.
void fold_case(std::string&) {}
std::string folded(std::string_view text) { return std::string(text); }
void find_command(App&) {}
void show_find_dialog(App&) {}
void accept_find_dialog(App&) {}
void search_again(App&) {}
void search_down_command(App&) {}
void search_up_command(App&) {}
void search_down(App&) {}
void search_up(App&) {}
// Gives back start with no line read, as scan_up does: a start of 5 yields 5.
int scan_down(App&, int start, int) { return start; }
int scan_up(App&, int start, int) { return start; }
void record_match(App&, int) {}
void draw_match(App&) {}
void mark_line_matches(App&) {}
void mark_page_matches_down(App&) {}
void mark_page_matches_up(App&) {}
void report_not_found(App&) {}
// The one body here that changes the App: it stores the flag and leaves the key alone.
void set_match_case(App& app, bool on) { app.search.match_case = on; }
}  // namespace tarvello
