// View > Listing Layout and Media > Other Medium...: how the marked lines'
// sizes are read and what their bytes cost. A new layout recounts the
// marks, so these are commands of the app.

#include <algorithm>
#include <cctype>

#include "app/app.h"
#include "app/routines.h"
#include "app/screen.h"
#include "platform/plain_text.h"

namespace tarvello {

namespace {

constexpr int MEDIUM_DIALOG_WIDTH = 300;
constexpr int MEDIUM_DIALOG_HEIGHT = 112;
// The pointer from menu_entry is used without a test, so MENU must keep an entry for medium_other.
// MENU is constexpr and therefore ready before this string is built.
const std::string OTHER_MEDIUM_TEXT(menu_entry(Command::medium_other)->label);
const std::string FIELD_TEXT = "Size in &Field...";

// The menu's items for the layouts, in the order of listing_layouts().
struct LayoutItem {
    Command command;
    LayoutKind kind;
    const char* text;
};
constexpr LayoutItem LAYOUT_ITEMS[] = {
    {Command::layout_dos, LayoutKind::dos, "&DOS Directory, Size in Columns 13-22"},
    {Command::layout_ls, LayoutKind::ls, "&ls -l, ls -lR"},
    {Command::layout_size_first, LayoutKind::size_first, "&Size First: find, du, rclone, unzip"},
    {Command::layout_find_ls, LayoutKind::find_ls, "f&ind -ls"},
    {Command::layout_tar, LayoutKind::tar, "&tar -tvf"},
    {Command::layout_cloud, LayoutKind::cloud, "&Cloud: Date, Time, Size, Key"},
    {Command::layout_windows, LayoutKind::windows, "&Windows dir"},
};

MenuItem menu_item(Command command, std::string text, MenuItemState state) {
    MenuItem item;
    item.id = command_id(command);
    item.text = std::move(text);
    item.state = state;
    return item;
}

std::string automatic_text(const ListingLayout& detected) { return "&Automatic: " + layout_label(detected); }

// Names the field number only while a field layout chosen by hand is in force, as in "Size in
// &Field 5..."; otherwise the plain text stands.
std::string field_text(const Totals& t) {
    if (t.layout_by_hand && t.layout.kind == LayoutKind::field)
        return "Size in &Field " + std::to_string(t.layout.field) + "...";
    return FIELD_TEXT;
}

// A capacity as sizes are written: "25G", "18T", "700M", "1.44M" or bytes;
// small letters, a blank before the unit and a "B" or "iB" after it are
// taken too.
std::optional<std::int64_t> capacity_of(const std::string& typed) {
    // Blanks go and letters become capitals first, so the suffix tests need one spelling: "1.5
    // tib" becomes "1.5TIB", then "1.5T", and "700 mb" becomes "700M". A "B" straight after a
    // digit, as in "700B", is left for read_size to judge.
    std::string text;
    for (char c : trimmed(typed, " \t"))
        if (c != ' ') text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (text.size() > 2 && text.compare(text.size() - 2, 2, "IB") == 0) text.resize(text.size() - 2);
    else if (text.size() > 1 && text.back() == 'B' &&
             !std::isdigit(static_cast<unsigned char>(text[text.size() - 2])))
        text.pop_back();
    const auto bytes = read_size(text);
    // Zero is refused like unreadable text, so a capacity that is returned is at least 1.
    if (!bytes || *bytes < 1) return std::nullopt;
    return bytes;
}

// Dollars and cents, "12.50", "$1,200" or "7"; a third decimal rounds.
std::optional<std::int64_t> price_cents_of(const std::string& typed) {
    // Works in whole numbers, so no binary fraction creeps into the price. "$1,200" gives 120000
    // and "12.345" gives 1235. Commas are skipped only before the point; a second point, a sign or
    // a letter makes the whole text invalid.
    std::string text = trimmed(typed, " \t");
    if (!text.empty() && text[0] == '$') text = trimmed(text.substr(1), " \t");
    std::int64_t dollars = 0, cents = 0;
    int decimals = 0;
    bool any = false, point = false;
    for (char c : text) {
        if (c == ',' && !point) continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        any = true;
        if (!point) {
            // Tested before the digit is added, so dollars never pass 13 digits and the
            // multiplication by 100 at the end stays well inside 64 bits.
            if (dollars > 999'999'999'999) return std::nullopt;
            dollars = dollars * 10 + (c - '0');
        } else if (decimals < 2) {
            cents = cents * 10 + (c - '0');
            ++decimals;
        } else if (decimals++ == 2 && c >= '5') {
            ++cents;
        }
    }
    // Texts without a digit, such as "", "$" or ".", are no price, while "0" is one.
    if (!any) return std::nullopt;
    // A single decimal counts tenths: "12.5" has cents at 5 here and needs 50.
    if (decimals == 1) cents *= 10;
    return dollars * 100 + cents;
}

// The dialog stays open after the box, with the focus and the text selection on the field at
// fault, so the user can type over it.
void ask_again(App& app, const std::string& text, int control) {
    app.platform.message_box(text, "Other Medium", Buttons::ok, Icon::exclamation);
    app.platform.focus_control(MEDIUM_DIALOG, control);
    app.platform.select_control_text(MEDIUM_DIALOG, control, 0, 40);
}

}  // namespace

// Brings the checks in line with the totals; it must run after each change of the layout or of the
// detected one. The Automatic item goes on naming the detected layout even while another is chosen
// by hand.
void show_layout_menu(App& app) {
    const Totals& t = app.totals;
    set_item_check(app, command_id(Command::layout_auto),
                   t.layout_by_hand ? MenuItemState::unchecked : MenuItemState::checked,
                   automatic_text(t.detected));
    for (const LayoutItem& item : LAYOUT_ITEMS) {
        const bool chosen = t.layout_by_hand && t.layout.kind == item.kind;
        set_item_check(app, command_id(item.command),
                       chosen ? MenuItemState::checked : MenuItemState::unchecked, item.text);
    }
    const bool field = t.layout_by_hand && t.layout.kind == LayoutKind::field;
    set_item_check(app, command_id(Command::layout_field),
                   field ? MenuItemState::checked : MenuItemState::unchecked, field_text(t));
}

// These are only the items' first states, with Automatic checked. build_menu_bar calls
// show_layout_menu once the bar stands, which sets the checks from the totals.
std::vector<MenuItem> listing_layout_items(const Totals& t) {
    std::vector<MenuItem> items;
    items.push_back(menu_item(Command::layout_auto, automatic_text(t.detected), MenuItemState::checked));
    items.push_back(menu_item(Command::layout_separator, "", MenuItemState::separator));
    for (const LayoutItem& item : LAYOUT_ITEMS)
        items.push_back(menu_item(item.command, item.text, MenuItemState::unchecked));
    items.push_back(menu_item(Command::layout_field_separator, "", MenuItemState::separator));
    items.push_back(menu_item(Command::layout_field, field_text(t), MenuItemState::unchecked));
    return items;
}

// Once a medium has a label, the text becomes something like "&Other Medium..." with "25G $12.50"
// after a tab.
void set_other_medium_check(App& app, bool checked) {
    const std::string& label = app.medium.label;
    set_item_check(app, command_id(Command::medium_other),
                   checked ? MenuItemState::checked : MenuItemState::unchecked,
                   label.empty() ? OTHER_MEDIUM_TEXT : OTHER_MEDIUM_TEXT + "\t" + label);
}

// The menu is brought up to date in either case, but the marked lines are read again only when
// set_layout reports a change.
void choose_layout(App& app, std::optional<ListingLayout> layout) {
    const bool changed = set_layout(app.totals, layout);
    show_layout_menu(app);
    if (changed) recount_marked_lines(app);
}

void size_in_field_command(App& app) {
    NumberDialog& d = app.number_dialog;
    if (app.open_dialog != 0) return;
    const ListingLayout& layout = app.totals.layout;
    // A field number already in use is handed to the request; with another layout there is none to
    // hand over.
    ask_size_field(d, layout.kind == LayoutKind::field ? std::optional<int>(layout.field) : std::nullopt);
    show_number_dialog(app);
    // No dialog number here means the dialog did not come up, so the request is ended instead of
    // being left pending.
    if (app.open_dialog == 0) end_field_request(d);
}

// A number outside 1 to MAX_SIZE_FIELD is reported and leaves the layout and the counts as they
// were.
void size_field_chosen(App& app, std::int32_t field) {
    if (field < 1 || field > MAX_SIZE_FIELD) {
        app.platform.message_box("Fields are counted from 1, the first blank-separated word of a line, to " +
                                     std::to_string(MAX_SIZE_FIELD) + ".",
                                 "No Such Field: " + std::to_string(field), Buttons::ok, Icon::exclamation);
        return;
    }
    choose_layout(app, ListingLayout{LayoutKind::field, field});
}

void recount_marked_lines(App& app) {
    Platform& p = app.platform;
    Totals& t = app.totals;
    // The master's lines, also while the selected view holds their block.
    const bool viewing = app.view.viewing_selected;
    const TextBlock& lines = viewing ? app.view.selected_text : app.master.text;
    // While the selected view is up, saved_last_line goes with the block in selected_text. The
    // block's own size caps the index too, so an empty block gives -1 and the loop does not run.
    const int last = std::min(viewing ? app.view.saved_last_line : app.master.last_line, lines.size() - 1);
    // The loop tallies every marked line from the start, so the old counts must go first or lines
    // would count twice.
    clear_counts(t);
    p.set_cursor(Cursor::hourglass);
    // The totals are shown as they grow, once a display frame.
    FramePacer pacer(p);
    Changes totals;
    totals.totals = true;
    for (int n = 0; n <= last; ++n) {
        if (!is_marked(app.selection, n)) continue;
        tally_text(t, lines.line(n), true);
        // The pacer is asked only at marked lines whose number is a multiple of 1024, such as 0,
        // 1024 and 2048; the other turns skip it.
        if ((n & 1023) == 0 && pacer.frame_over()) {
            update_cost(t);
            show_changes(app, totals);
            p.present();
            pacer.start_frame();
        }
    }
    // Takes in the lines tallied since the last frame shown.
    update_cost(t);
    show_changes(app, totals);
    p.set_cursor(Cursor::arrow);
}

void other_medium_command(App& app) {
    if (app.open_dialog != 0) return;
    // The number is set before the dialog is created; it keeps other commands that test
    // open_dialog from starting, and medium_dialog_ok and close_medium_dialog act only while it
    // stands.
    app.open_dialog = MEDIUM_DIALOG;
    const Point client = app.platform.client_size();
    DialogSpec request;
    request.number = MEDIUM_DIALOG;
    request.caption = "Other Medium";
    // Centres the dialog in the client area: a width of 640 gives (640 - 300) / 2 = 170.
    request.x = (client.x - MEDIUM_DIALOG_WIDTH) / 2;
    request.y = (client.y - MEDIUM_DIALOG_HEIGHT) / 2;
    request.width = MEDIUM_DIALOG_WIDTH;
    request.height = MEDIUM_DIALOG_HEIGHT;
    // The edits start with the texts last accepted by medium_dialog_ok. Edits and the Cancel
    // button share the right edge at 285.
    request.controls = {
        {MEDIUM_CAPACITY_LABEL_ID, ControlKind::label, "Capacity (25G, 18T):", 10, 12, 150, 22},
        {MEDIUM_CAPACITY_ID, ControlKind::edit, app.medium.capacity_text, 165, 10, 120, 25},
        {MEDIUM_PRICE_LABEL_ID, ControlKind::label, "Price in Dollars:", 10, 44, 150, 22},
        {MEDIUM_PRICE_ID, ControlKind::edit, app.medium.price_text, 165, 42, 120, 25},
        {MEDIUM_OK_ID, ControlKind::default_push_button, "OK", 130, 76, 70, 28},
        {MEDIUM_CANCEL_ID, ControlKind::push_button, "Cancel", 215, 76, 70, 28},
    };
    app.platform.create_dialog(request);
    app.platform.select_control_text(MEDIUM_DIALOG, MEDIUM_CAPACITY_ID, 0, 40);
    app.platform.focus_control(MEDIUM_DIALOG, MEDIUM_CAPACITY_ID);
}

void medium_dialog_ok(App& app) {
    if (app.open_dialog != MEDIUM_DIALOG) return;
    // Both texts are read while the dialog still exists, and both are checked before anything is
    // stored, so a refused entry leaves the former medium whole.
    const std::string capacity_text = app.platform.control_text(MEDIUM_DIALOG, MEDIUM_CAPACITY_ID);
    const std::string price_text = app.platform.control_text(MEDIUM_DIALOG, MEDIUM_PRICE_ID);
    const auto capacity = capacity_of(capacity_text);
    if (!capacity) {
        ask_again(app, "Please give the capacity of one medium as a number with a unit, such as 25G or 18T.",
                  MEDIUM_CAPACITY_ID);
        return;
    }
    const auto cents = price_cents_of(price_text);
    if (!cents) {
        ask_again(app, "Please give the price of one medium in dollars, such as 12.50.", MEDIUM_PRICE_ID);
        return;
    }
    MediumDialog& f = app.medium;
    f.capacity_text = trimmed(capacity_text, " \t");
    f.price_text = trimmed(price_text, " \t");
    const std::int64_t c = *cents;
    // Cents below 10 need a zero in front: 1205 gives "12.05", 1250 gives "12.50".
    f.label = f.capacity_text + " $" + std::to_string(c / 100) + (c % 100 < 10 ? ".0" : ".") +
              std::to_string(c % 100);
    // The figures are stored before select_medium runs, so the medium it selects already has its
    // new capacity and price.
    set_other_medium(app.totals, {*capacity, c});
    close_dialog(app, MEDIUM_DIALOG);
    select_medium(app, MEDIUM_OTHER);
}

void close_medium_dialog(App& app) {
    // Another open dialog is left alone.
    if (app.open_dialog == MEDIUM_DIALOG) close_dialog(app, MEDIUM_DIALOG);
}

}  // namespace tarvello
