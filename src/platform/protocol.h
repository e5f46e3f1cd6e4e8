#pragma once
// The numbers the program and the window system exchange, by name: menu
// commands, the labels the program gives items as it checks them, the
// characters and scan codes of the bound keys, and the palette indexes of the
// standard colours.

#include <cstdint>
#include <string_view>

namespace tarvello {

// Error numbers of the error report and of a failed save.
inline constexpr int ERROR_RANGE = 201;
inline constexpr int ERROR_OUT_OF_MEMORY = 203;
inline constexpr int ERROR_UNEXPECTED = 217;

// A menu item's command number is the place of its text in the menu definition.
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
    // The items that have no place in the definition take the free slots
    // after it.
    copy_selected = 37,
    select_matching = 38,
    unselect_matching = 39,
    print = 40,
    // View > Listing Layout and Media > Other Medium... have no place in it
    // either; they stand well after it.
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
    // File > Load Whole Files, after the File menu's described items.
    load_whole_files = 70,
};

constexpr int command_id(Command c) { return static_cast<int>(c); }

// A program dialog's default button and Esc come as commands 1 and 2 of its
// window, the numbers Open and Save Selected have on the main window.
inline constexpr Command DIALOG_OK = Command::open;
inline constexpr Command DIALOG_CANCEL = Command::save_selected;

// The program's four dialogs by number; at most one is open.
inline constexpr int FIND_DIALOG = 1;
inline constexpr int NUMBER_DIALOG = 2;
inline constexpr int COLOUR_DIALOG = 3;
inline constexpr int MEDIUM_DIALOG = 4;

// The labels of the items whose text the program sets with their check state.
struct MenuLabel {
    Command command;
    std::string_view label;
};
inline constexpr MenuLabel MENU_LABELS[] = {
    {Command::expand_all_tabs, "E&xpand All Tabs"}, {Command::display_tabs, "&Display Tabs"},
    {Command::medium_qic80, "&Tape QIC 80\t$10"},   {Command::medium_zip, "&ZIP Disk\t$18"},
    {Command::medium_cd, "&CD Rom\t$20"},           {Command::load_whole_files, "Load &Whole Files"},
};
// Empty for an item the program never relabels.
constexpr std::string_view menu_label(Command c) {
    for (const MenuLabel& l : MENU_LABELS)
        if (l.command == c) return l.label;
    return {};
}

// The typed characters that are bound besides letters.
inline constexpr unsigned char ENTER_CHAR = 13;
inline constexpr unsigned char ESCAPE_CHAR = 27;
inline constexpr unsigned char SPACE_CHAR = 32;

// PC scan codes of the keys bound as they go down. The grey cursor keys share
// theirs with the keypad digits without Num Lock.
enum class ScanCode : int {
    f1 = 0x3B,
    f2 = 0x3C,
    f3 = 0x3D,
    f4 = 0x3E,
    f5 = 0x3F,
    f6 = 0x40,
    f7 = 0x41,
    home = 0x47,
    up = 0x48,
    page_up = 0x49,
    left = 0x4B,
    right = 0x4D,
    end = 0x4F,
    down = 0x50,
    page_down = 0x51,
    insert = 0x52,
};

constexpr int scan_code_value(ScanCode s) { return static_cast<int>(s); }

// Where a 256-colour display's system palette holds the twenty standard
// colours: ten at the bottom, ten at the top.
namespace palette {
inline constexpr std::uint8_t BLACK = 0;
inline constexpr std::uint8_t DARK_RED = 1;
inline constexpr std::uint8_t DARK_GREEN = 2;
inline constexpr std::uint8_t DARK_YELLOW = 3;
inline constexpr std::uint8_t DARK_BLUE = 4;
inline constexpr std::uint8_t DARK_MAGENTA = 5;
inline constexpr std::uint8_t DARK_CYAN = 6;
inline constexpr std::uint8_t LIGHT_GREY = 7;
inline constexpr std::uint8_t MONEY_GREEN = 8;
inline constexpr std::uint8_t SKY_BLUE = 9;
inline constexpr std::uint8_t CREAM = 246;
inline constexpr std::uint8_t MEDIUM_GREY = 247;
inline constexpr std::uint8_t DARK_GREY = 248;
inline constexpr std::uint8_t RED = 249;
inline constexpr std::uint8_t GREEN = 250;
inline constexpr std::uint8_t YELLOW = 251;
inline constexpr std::uint8_t BLUE = 252;
inline constexpr std::uint8_t MAGENTA = 253;
inline constexpr std::uint8_t CYAN = 254;
inline constexpr std::uint8_t WHITE = 255;
}  // namespace palette

}  // namespace tarvello
