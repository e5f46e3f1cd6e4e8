#include "search/search.h"

namespace tarvello {

void clear_match(Search& s) { s.match.reset(); }

}  // namespace tarvello
