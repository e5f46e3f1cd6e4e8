// PLACEHOLDER: replaced when printing and outside programs land.
#include "frame/app.h"

namespace tarvello {
std::string format_print_file(const std::vector<std::string>&, int) { return {}; }
void dos_print(App&) {}
void write_print_file(App&, int) {}
void run_dos_command(App&, const std::string&) {}
void start_program(App&, const std::string&, const std::string&) {}
void show_hot_keys(App&) {}
void show_help(App&) {}
void show_about(App&) {}
void run_notepad(App&) {}
void run_program(App&) {}
}  // namespace tarvello
