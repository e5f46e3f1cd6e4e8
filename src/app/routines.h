#pragma once
// What the app's files share among themselves: the menu bar's checks, the
// handlers dispatch calls, the dialogs' buttons, and the boxes more than one
// command shows. Nothing outside the app calls them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"

namespace tarvello {

struct App;

// --- start-up
void initialise_globals(App& app, const std::string& file_named);

// --- menu bar
void build_menu_bar(App& app);
void set_item_check(App& app, int id, MenuItemState state, const std::string& text);
// The same with the item's label from the table.
void set_item_check(App& app, Command command, MenuItemState state);

// --- dispatch
void key_handler(App& app, const KeyDown& key);
void key_handler(App& app, const KeyChar& key);
void menu_command_handler(App& app, const MenuCommand& e);
// The close box, dialog controls, mouse presses, the wheel, drops and repaints.
void message_handler(App& app, const Event& event);

// --- the steps of the commands that span subsystems
// The Open dialog of open_master_file: the field shows only the file's name,
// and Cancel brings back what was there. True when a file was chosen; it is
// then master_path.
bool choose_master_file(App& app);
// The boxes about a load that kept the old text or read part of the file.
// The one for a text cut at the described limit offers to load it whole.
void report_refused_load(App& app, const LoadOutcome& outcome);
void report_load_in_part(App& app, const LoadOutcome& outcome);
// Once, when pages of the text's file were lost since it was loaded.
void report_text_cut_short(App& app);
// Whether the machine can give `bytes` more for `doing` ("copy the marked
// lines") in a text whose limits are lifted; a box says so when it cannot.
bool memory_for(App& app, std::int64_t bytes, const std::string& doing);
// A button or the Now! box of the colour dialog.
void colour_dialog_control(App& app, int id);
// A press on the colour dialog's panel; the main window follows a change of the live colours.
void colour_dialog_press(App& app, bool right_button, int x, int y);
// Takes the colour help off the main window and draws again what it covered.
void remove_colour_help(App& app);
// The number dialog's OK: a Goto, or the lines per page of a print.
void number_dialog_ok(App& app);
// xdg-open started but found no program for the file: what to install.
void report_opener_failure(App& app, const ProgramFailed& failed);

// --- the program dialogs
// The Find dialog's OK: its text becomes the key, and a key is searched for.
void accept_find_dialog(App& app);
// The number dialog's Cancel: the dialog closes, and a print or Size in Field asks no more.
void cancel_number_dialog(App& app);
// Closes the open program dialog, which is `number`; nothing when none is open.
void close_dialog(App& app, int number);

// --- listing layouts and the user's medium
// View > Listing Layout: its submenu's items, and the checks and labels of
// its items as the totals have them.
std::vector<MenuItem> listing_layout_items(const Totals& t);
void show_layout_menu(App& app);
// The number Size in Field... was given: the layout, or a box for a field out of range.
void size_field_chosen(App& app, std::int32_t field);
// Media > Other Medium...: its check and label, the dialog's OK (which takes
// the medium when both its numbers read) and its Cancel.
void set_other_medium_check(App& app, bool checked);
void medium_dialog_ok(App& app);
void close_medium_dialog(App& app);

// --- marking from the keyboard and by the find text
// Makes `line` the one the marking keys act on (none: the match's or the
// top line); the rows the outline leaves and reaches are to be drawn again.
[[nodiscard]] Changes set_key_line(App& app, std::optional<int> line);

}  // namespace tarvello
