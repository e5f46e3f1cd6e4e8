// PLACEHOLDER: replaced when the selection files land.
#include "frame/app.h"

namespace tarvello {
std::string date_text(const Date&) { return {}; }
std::string upper_master_name(const std::string& name) { return name; }
void save_selected_lines(App&) {}
void reselect_lines(App&) {}
}  // namespace tarvello
