#pragma once
// The program's menu: its commands, and one table of its items with their
// labels, keys and first states, from which the menu bar is built.

#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"
#include "platform/platform.h"

namespace tarvello {

// The menu items' numbers, as the window system hands them back. The first
// ones keep the places their texts had in the first menu definition; the
// items added later take numbers after them.
enum class Command : int {
    none = 0,
    open = 1,
    save_selected = 2,
    reselect = 3,
    run_program = 4,
    run_notepad = 5,
    file_separator = 6,
    exit = 7,
    select_colours = 10,
    unselect_all = 11,
    expand_all_tabs = 12,
    display_tabs = 13,
    find_text = 16,
    search_down = 17,
    search_up = 18,
    goto_line = 19,
    find_selected = 20,
    view_master = 23,
    view_selected = 24,
    medium_qic80 = 27,
    medium_zip = 28,
    medium_cd = 29,
    hot_keys = 32,
    contents = 33,
    help_separator = 34,
    about = 35,
    copy_selected = 37,
    select_matching = 38,
    unselect_matching = 39,
    print = 40,
    layout_auto = 50,
    layout_dos = 51,
    layout_ls = 52,
    layout_size_first = 53,
    layout_find_ls = 54,
    layout_tar = 55,
    layout_cloud = 56,
    layout_windows = 57,
    layout_field = 58,
    medium_other = 59,
    layout_separator = 60,
    layout_field_separator = 61,
    view_separator = 62,
    layout_menu = 63,  // the submenu itself
    load_whole_files = 70,
};

constexpr int command_id(Command c) { return static_cast<int>(c); }
// The File menu's first items (Open to Exit), numbered below Edit's first:
// they work on the master text, so the selected view is left before them.
// Print and Load Whole Files, added to the menu later, keep the view.
constexpr bool first_file_item(Command c) {
    return c != Command::none && command_id(c) < command_id(Command::select_colours);
}
// The command of a chosen item; on a dialog's window its default button is
// Command::open and its Esc Command::save_selected by number.
constexpr Command command_of(const MenuCommand& e) { return static_cast<Command>(e.item); }
// The event of choosing `command` on `window`.
Event menu_event(Command command, WindowHandle window = MAIN_WINDOW);

enum class MenuName { file, edit, search, view, media, help };
inline constexpr std::string_view MENU_TITLES[] = {"&File ", "&Edit ",  "&Search ",
                                                   "&View ", "&Media ", "&Help "};

enum class ItemKind { item, separator, submenu };

// One item of the menu bar. `label` is its text as the bar is built ('&'
// before the mnemonic, a right-aligned part after '\t'); `shortcut` a key that
// chooses it, shown after the label. `check_label` is the text the program
// gives the item each time it checks or unchecks it; empty for an item it
// never relabels.
struct MenuEntry {
    MenuName menu;
    Command command;
    std::string_view label;
    std::string_view shortcut = {};
    ItemKind kind = ItemKind::item;
    MenuItemState state = MenuItemState::unchecked;
    std::string_view check_label = {};
};

// In the order they stand. The F-key labels are text only: no shortcut is
// bound to them. Each separator of File and Help is an item with a blank
// text until the bar stands, then becomes a line.
// clang-format off
inline constexpr MenuEntry MENU[] = {
    {MenuName::file,   Command::open,              "&Open... ",               "Ctrl+O"},
    {MenuName::file,   Command::load_whole_files,  "Load &Whole Files",       {}, ItemKind::item, MenuItemState::unchecked, "Load &Whole Files"},
    {MenuName::file,   Command::save_selected,     "&Save Selected...",       "Ctrl+S"},
    {MenuName::file,   Command::reselect,          "&Re-Select Lines..."},
    {MenuName::file,   Command::run_program,       "Run &Program..."},
    {MenuName::file,   Command::run_notepad,       "Run &NotePad..."},
    {MenuName::file,   Command::print,             "Pr&int...",               "Ctrl+P"},
    {MenuName::file,   Command::file_separator,    " "},
    {MenuName::file,   Command::exit,              "E&xit",                   "Ctrl+Q"},
    {MenuName::edit,   Command::select_colours,    "Select &Colors..."},
    {MenuName::edit,   Command::unselect_all,      "&UnSelect All Lines..."},
    {MenuName::edit,   Command::expand_all_tabs,   "E&xpand All Tabs",        {}, ItemKind::item, MenuItemState::unchecked, "E&xpand All Tabs"},
    {MenuName::edit,   Command::display_tabs,      "&Display Tabs",           {}, ItemKind::item, MenuItemState::unchecked, "&Display Tabs"},
    {MenuName::edit,   Command::copy_selected,     "Copy Selected &Lines",    "Ctrl+C"},
    {MenuName::search, Command::find_text,         "&Find Text...\tF2",       "Ctrl+F"},
    {MenuName::search, Command::search_down,       "Search &Down\tF3"},
    {MenuName::search, Command::search_up,         "Search &Up\tF4"},
    {MenuName::search, Command::goto_line,         "&Goto Line...\tF5"},
    {MenuName::search, Command::find_selected,     "Find &Selected\tF6"},
    {MenuName::search, Command::select_matching,   "Select &Matching Lines",   "Ctrl+M"},
    {MenuName::search, Command::unselect_matching, "U&nSelect Matching Lines", "Ctrl+Shift+M"},
    {MenuName::view,   Command::view_master,       "&Master Text"},
    {MenuName::view,   Command::view_selected,     "&Selected Text"},
    {MenuName::view,   Command::view_separator,    "",                        {}, ItemKind::separator, MenuItemState::separator},
    {MenuName::view,   Command::layout_menu,       "Listing &Layout",         {}, ItemKind::submenu},
    {MenuName::media,  Command::medium_qic80,      "&QIC 80 $10",             {}, ItemKind::item, MenuItemState::unchecked, "&Tape QIC 80\t$10"},
    {MenuName::media,  Command::medium_zip,        "&ZIP Disk $18",           {}, ItemKind::item, MenuItemState::unchecked, "&ZIP Disk\t$18"},
    {MenuName::media,  Command::medium_cd,         "&CD Rom $20",             {}, ItemKind::item, MenuItemState::unchecked, "&CD Rom\t$20"},
    {MenuName::media,  Command::medium_other,      "&Other Medium..."},
    {MenuName::help,   Command::hot_keys,          "Hot &Keys..."},
    {MenuName::help,   Command::contents,          "&Contents..."},
    {MenuName::help,   Command::help_separator,    " "},
    {MenuName::help,   Command::about,             "&About..."},
};
// clang-format on

// The table's entry of an item of the bar; nullptr for a command that is none
// (a dialog's items, a submenu's).
const MenuEntry* menu_entry(Command command);
// The text the program gives an item as it checks it; empty for an item it
// never relabels.
std::string_view menu_label(Command command);
// The bar's menus as the table has them; `layouts` is the Listing Layout
// submenu's items.
std::vector<Menu> menu_bar(const std::vector<MenuItem>& layouts);

}  // namespace tarvello
