#include <cctype>

#include "frame/app.h"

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

// Keys that choose items, shown beside the F-key labels. Copy has no place in
// the definition, so it follows it.
struct ShortcutKey {
    Command command;
    const char* key;
};
constexpr ShortcutKey SHORTCUT_KEYS[] = {{Command::open, "Ctrl+O"},
                                         {Command::save_selected, "Ctrl+S"},
                                         {Command::exit, "Ctrl+Q"},
                                         {Command::find_text, "Ctrl+F"},
                                         {Command::copy_selected, "Ctrl+C"}};
const std::string COPY_SELECTED_TEXT = "Copy Selected _Lines";
constexpr int EDIT_MENU = 1;
constexpr int VIEW_MENU = 3;
constexpr int MEDIA_MENU = 4;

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
    std::vector<std::string>& texts = app.frame.menu_texts;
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
    texts[command_id(Command::copy_selected)] = COPY_SELECTED_TEXT;
    if (menus.size() > EDIT_MENU) {
        MenuItem copy;
        copy.id = command_id(Command::copy_selected);
        copy.text = with_mnemonic(COPY_SELECTED_TEXT);
        add_shortcut(copy);
        menus[EDIT_MENU].items.push_back(copy);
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
