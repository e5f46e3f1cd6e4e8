/*
 * Turns the constant MENU table into the window's menu bar and changes the items' checks and texts
 * afterwards. menu_bar makes the menus from the table, build_menu_bar hands them to the platform
 * and then sets the states that depend on the app. Later changes go through set_item_check, by
 * command or by number.
 */
#include "app/menu.h"

#include "app/app.h"
#include "app/routines.h"

namespace tarvello {

namespace {

// The item of the bar an entry of the table makes.
MenuItem bar_item(const MenuEntry& e, const std::vector<MenuItem>& layouts) {
    MenuItem item;
    item.id = command_id(e.command);
    item.state = e.state;
    // A separator keeps its id and state but gets no text.
    if (e.kind == ItemKind::separator) return item;
    item.text = std::string(e.label);
    if (!e.shortcut.empty()) {
        item.shortcut = std::string(e.shortcut);
        // A label has one tab at most: "&Find Text..." already has F2 behind its tab, so Ctrl+F
        // follows after two blanks.
        item.text += (item.text.find('\t') == std::string::npos ? "\t" : "  ") + item.shortcut;
    }
    if (e.kind == ItemKind::submenu) item.submenu = layouts;
    return item;
}

}  // namespace

Event menu_event(Command command, WindowHandle window) { return menu_event(command_id(command), window); }

const MenuEntry* menu_entry(Command command) {
    for (const MenuEntry& e : MENU)
        if (e.command == command) return &e;
    return nullptr;
}

std::string_view menu_label(Command command) {
    const MenuEntry* e = menu_entry(command);
    return e ? e->check_label : std::string_view();
}

std::vector<Menu> menu_bar(const std::vector<MenuItem>& layouts) {
    std::vector<Menu> menus;
    for (std::size_t m = 0; m < std::size(MENU_TITLES); ++m) {
        Menu menu;
        menu.title = std::string(MENU_TITLES[m]);
        // Items keep the table's order within their menu. The MenuName value serves as index, so
        // that enum and MENU_TITLES must stay in the same order.
        for (const MenuEntry& e : MENU)
            if (static_cast<std::size_t>(e.menu) == m) menu.items.push_back(bar_item(e, layouts));
        menus.push_back(menu);
    }
    return menus;
}

void build_menu_bar(App& app) {
    // The bar must stand before the calls below, which modify its items.
    app.platform.set_menu_bar(menu_bar(listing_layout_items(app.totals)));
    // The media items show their prices as right-aligned labels.
    set_item_check(app, command_id(Command::file_separator), MenuItemState::separator, "");
    set_item_check(app, Command::medium_qic80, MenuItemState::checked);
    set_item_check(app, Command::medium_zip, MenuItemState::unchecked);
    set_item_check(app, Command::medium_cd, MenuItemState::unchecked);
    set_item_check(app, command_id(Command::help_separator), MenuItemState::separator, "");
    show_layout_menu(app);
    set_item_check(app, Command::load_whole_files,
                   app.master.whole_files ? MenuItemState::checked : MenuItemState::unchecked);
}

void set_item_check(App& app, int id, MenuItemState state, const std::string& text) {
    app.platform.modify_menu_item(id, state, text);
}

// Takes the text from the entry's check_label, which is empty for many commands; those need the
// overload above with a text of their own.
void set_item_check(App& app, Command command, MenuItemState state) {
    set_item_check(app, command_id(command), state, std::string(menu_label(command)));
}

}  // namespace tarvello
