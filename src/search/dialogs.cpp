#include "search/search.h"

namespace tarvello {

void clear_match(Search& s) { s.match.reset(); }

void close_dialog(ProgramDialogs& dialogs, Search& s, int number) {
    if (!s.dialog_open) return;
    s.dialog_open = false;
    s.open_dialog = 0;
    dialogs.destroy_dialog(number);
}

}  // namespace tarvello
