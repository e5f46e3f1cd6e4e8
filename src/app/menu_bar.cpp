#include <algorithm>
#include <cctype>

#include "app/app.h"

namespace tarvello {

// clang-format off
const std::vector<std::string> MENU_DEFINITION = {
    "_File ",           "_Open... ",          "_Save Selected...", "_Re-Select Lines...",
    "Run _Program...",  "Run _NotePad...",    " ",                 "E_xit",
    "",                 "_Edit ",             "Select _Colors...", "_UnSelect All Lines...",
    "E_xpand All Tabs", "_Display Tabs",      "",                  "_Search ",
    "_Find Text...",    "Search _Down",       "Search _Up",        "_Goto Line...",
    "Find _Selected",   "",                   "_View ",            "_Master Text",
    "_Selected Text",   "",                   "_Media ",           "_QIC 80 $10",
    "_ZIP Disk $18",    "_CD Rom $20",        "",                  "_Help ",
    "Hot _Keys...",     "_Contents...",       " ",                 "_About...",
    "*/"};
// clang-format on

namespace {

// Keys that choose items, shown beside the F-key labels.
struct ShortcutKey {
    Command command;
    const char* key;
};
constexpr ShortcutKey SHORTCUT_KEYS[] = {{Command::open, "Ctrl+O"},
                                         {Command::save_selected, "Ctrl+S"},
                                         {Command::exit, "Ctrl+Q"},
                                         {Command::find_text, "Ctrl+F"},
                                         {Command::copy_selected, "Ctrl+C"},
                                         {Command::select_matching, "Ctrl+M"},
                                         {Command::unselect_matching, "Ctrl+Shift+M"},
                                         {Command::print, "Ctrl+P"}};

constexpr std::size_t FILE_MENU = 0;
constexpr std::size_t EDIT_MENU = 1;
constexpr std::size_t SEARCH_MENU = 2;
constexpr std::size_t VIEW_MENU = 3;
constexpr std::size_t MEDIA_MENU = 4;

// The items that have no place in the definition: each in its slot after
// it, in its menu, before the item named (Command::none: at the end).
struct AddedItem {
    Command command;
    std::size_t menu;
    const char* text;
    Command before;
};
constexpr AddedItem ADDED_ITEMS[] = {
    {Command::print, FILE_MENU, "Pr_int...", Command::file_separator},
    {Command::copy_selected, EDIT_MENU, "Copy Selected _Lines", Command::none},
    {Command::select_matching, SEARCH_MENU, "Select _Matching Lines", Command::none},
    {Command::unselect_matching, SEARCH_MENU, "U_nSelect Matching Lines", Command::none},
};

void add_shortcut(MenuItem& item) {
    for (const ShortcutKey& s : SHORTCUT_KEYS) {
        if (command_id(s.command) != item.id) continue;
        item.shortcut = s.key;
        item.text += (item.text.find('\t') == std::string::npos ? "\t" : "  ") + item.shortcut;
    }
}

// "_F" becomes the mnemonic marker "&F".
std::string with_mnemonic(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && i + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[i + 1])))
            out += '&';
        else out += text[i];
    }
    return out;
}

}  // namespace

void build_menu_bar(App& app) {
    std::vector<std::string>& texts = app.menu_texts;
    texts.assign(MENU_TEXT_SLOTS, std::string());
    // The definition up to the entry holding "*/", which then ends the bar.
    for (std::size_t i = 0; i < MENU_DEFINITION.size() && i < texts.size(); ++i) {
        texts[i] = MENU_DEFINITION[i];
        if (texts[i].find("*/") != std::string::npos) {
            texts[i].clear();
            break;
        }
    }
    // The F-key labels are text only: no shortcut is bound to them.
    // Find Text to Find Selected are F2 to F6.
    for (int id = command_id(Command::find_text); id <= command_id(Command::find_selected); ++id)
        texts[id] += "\tF" + std::to_string(id - command_id(Command::find_text) + 2);
    // Each menu is a title, then items up to the first empty entry; an
    // empty title ends the bar.
    std::vector<Menu> menus;
    std::size_t i = 0;
    while (i < texts.size() && !texts[i].empty()) {
        Menu menu;
        menu.title = with_mnemonic(texts[i]);
        ++i;
        while (i < texts.size() && !texts[i].empty()) {
            MenuItem item;
            item.id = static_cast<int>(i);
            const std::string& t = texts[i];
            if (t == "-" || t == "|") {
                item.state = MenuItemState::separator;
            } else if (t[0] == '-') {
                item.text = with_mnemonic(t.substr(1));
                item.state = MenuItemState::greyed;
            } else {
                item.text = with_mnemonic(t);
            }
            add_shortcut(item);
            menu.items.push_back(item);
            ++i;
        }
        menus.push_back(menu);
        ++i;  // the empty entry that ended the menu
    }
    for (const AddedItem& added : ADDED_ITEMS) {
        texts[static_cast<std::size_t>(command_id(added.command))] = added.text;
        if (added.menu >= menus.size()) continue;
        MenuItem item;
        item.id = command_id(added.command);
        item.text = with_mnemonic(added.text);
        add_shortcut(item);
        std::vector<MenuItem>& items = menus[added.menu].items;
        auto at = std::find_if(items.begin(), items.end(),
                               [&](const MenuItem& m) { return m.id == command_id(added.before); });
        items.insert(added.before == Command::none ? items.end() : at, item);
    }
    // Whole files stand after Open...: the mode decides how Open reads.
    if (menus.size() > FILE_MENU && !menus[FILE_MENU].items.empty()) {
        MenuItem whole;
        whole.id = command_id(Command::load_whole_files);
        whole.text = std::string(menu_label(Command::load_whole_files));
        auto& items = menus[FILE_MENU].items;
        items.insert(items.begin() + 1, whole);
    }
    // Today's listings and media stand after the described items.
    if (menus.size() > MEDIA_MENU) {
        MenuItem separator;
        separator.id = command_id(Command::view_separator);
        separator.state = MenuItemState::separator;
        menus[VIEW_MENU].items.push_back(separator);
        menus[VIEW_MENU].items.push_back(listing_layout_menu(app.totals));
        menus[MEDIA_MENU].items.push_back(other_medium_item());
    }
    app.platform.set_menu_bar(menus);
    // The media items show their prices as right-aligned labels.
    set_item_check(app, command_id(Command::file_separator), MenuItemState::separator, "");
    set_item_check(app, Command::medium_qic80, MenuItemState::checked);
    set_item_check(app, Command::medium_zip, MenuItemState::unchecked);
    set_item_check(app, Command::medium_cd, MenuItemState::unchecked);
    set_item_check(app, command_id(Command::help_separator), MenuItemState::separator, "");
    show_layout_menu(app);
    set_item_check(app, Command::load_whole_files,
                   app.master.whole_files ? MenuItemState::checked : MenuItemState::unchecked);
    app.totals.medium = MEDIUM_QIC80;
    app.master.display_tabs = false;
}

void set_item_check(App& app, int id, MenuItemState state, const std::string& text) {
    app.platform.modify_menu_item(id, state, text);
}

void set_item_check(App& app, Command command, MenuItemState state) {
    set_item_check(app, command_id(command), state, std::string(menu_label(command)));
}

}  // namespace tarvello
