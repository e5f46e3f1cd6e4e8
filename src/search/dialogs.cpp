/*
 * Changes fields of the Search it is given, without drawing or touching a dialog.
 */
#include <utility>

#include "search/search.h"

namespace tarvello {

void clear_match(Search& s) { s.match.reset(); }

void set_search_upward(Search& s, bool upward) { s.search_upward = upward; }

void set_all_on_page(Search& s, bool on) { s.all_on_page = on; }

void set_after_find(Search& s, AfterFind then) { s.after_find = then; }

AfterFind take_after_find(Search& s) { return std::exchange(s.after_find, AfterFind::search); }

// search_text is kept, so the Find dialog still opens with it, unselected because the key is
// empty.
void forget_search_key(Search& s) {
    s.search_key.clear();
    s.search_upward = false;
    s.previous_search_upward = false;
    clear_match(s);
}

}  // namespace tarvello
