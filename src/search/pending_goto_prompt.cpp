// PLACEHOLDER: replaced when the selected view lands.
#include "frame/app.h"

namespace tarvello {
void goto_master_line(App&) {}
}  // namespace tarvello
