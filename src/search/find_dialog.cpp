#include "platform/unicode.h"
#include "search/search.h"

namespace tarvello {

namespace {

constexpr int DIALOG_WIDTH = 313;
constexpr int DIALOG_HEIGHT = 118;
// The placement uses 145, not the window's height.
constexpr int PLACEMENT_HEIGHT = 145;
constexpr int SELECTED_CHARS = 80;

}  // namespace

void align_search_key(Search& s, TextEncoding encoding) {
    if (s.key_encoding == encoding) return;
    if (encoding == TextEncoding::utf8) {
        s.search_text = cp1252_to_utf8(s.search_text);
    } else if (auto text = utf8_to_cp1252(s.search_text)) {
        s.search_text = std::move(*text);
    } else {
        return;
    }
    s.key_encoding = encoding;
    if (!s.search_key.empty()) s.search_key = s.match_case ? s.search_text : folded(s.search_text, encoding);
}

void show_find_dialog(ProgramDialogs& dialogs, Point client, Search& s, const MasterText& m) {
    s.after_find = AfterFind::search;
    // The box shows the text, and takes what is typed, in the text's encoding.
    align_search_key(s, m.encoding);

    DialogSpec request;
    request.number = FIND_DIALOG;
    request.caption = "Search for What Text?";
    request.x = (client.x - DIALOG_WIDTH) / 2;
    request.y = (client.y - PLACEMENT_HEIGHT) / 2;
    request.width = DIALOG_WIDTH;
    request.height = DIALOG_HEIGHT;
    request.background = Rgb{192, 192, 192};
    request.utf8 = s.key_encoding == TextEncoding::utf8;
    // Creation order is the tab order.
    request.controls = {
        {FIND_EDIT_ID, ControlKind::edit_hscroll, s.search_text, 10, 10, 290, 25},
        {FIND_MATCH_CASE_ID, ControlKind::check_box, "&Match Case", 12, 38, 130, 30},
        {FIND_ALL_ON_PAGE_ID, ControlKind::check_box, "All on &Page", 12, 64, 130, 30},
        {FIND_OK_ID, ControlKind::default_push_button, "OK", 148, 50, 70, 30},
        {FIND_CANCEL_ID, ControlKind::push_button, "Cancel", 228, 50, 70, 30},
    };
    dialogs.create_dialog(request);
    dialogs.set_control_checked(FIND_DIALOG, FIND_MATCH_CASE_ID, s.match_case);
    dialogs.set_control_checked(FIND_DIALOG, FIND_ALL_ON_PAGE_ID, s.all_on_page);
    if (!s.search_key.empty()) dialogs.select_control_text(FIND_DIALOG, FIND_EDIT_ID, 0, SELECTED_CHARS);
    dialogs.focus_control(FIND_DIALOG, FIND_EDIT_ID);
    // The next search starts from the page edge.
    clear_match(s);
}

bool accept_find_dialog(ProgramDialogs& dialogs, Search& s, bool open) {
    if (open) {
        std::string typed = dialogs.control_text(FIND_DIALOG, FIND_EDIT_ID);
        // 99 characters; in UTF-8 never a part of one.
        if (s.key_encoding == TextEncoding::utf8) {
            std::size_t at = 0;
            for (int chars = 0; at < typed.size() && chars < MAX_SEARCH_CHARS; ++chars)
                at += decode_utf8(typed, at).length;
            typed.resize(at);
        } else if (typed.size() > static_cast<std::size_t>(MAX_SEARCH_CHARS)) {
            typed.resize(MAX_SEARCH_CHARS);
        }
        s.search_text = typed;
        s.search_key = std::move(typed);
        if (!s.match_case) fold_case(s.search_key, s.key_encoding);
        dialogs.destroy_dialog(FIND_DIALOG);
    }
    return !s.search_key.empty();
}

void set_match_case(Search& s, bool on) {
    const bool changed = s.match_case != on;
    s.match_case = on;
    // The box acts at once, even if the dialog is then cancelled, so the key
    // must follow it. An empty key stays empty: the next Space asks for one.
    if (changed && !s.search_key.empty())
        s.search_key = on ? s.search_text : folded(s.search_text, s.key_encoding);
}

}  // namespace tarvello
