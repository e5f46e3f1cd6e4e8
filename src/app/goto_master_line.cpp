// A right click on the selected view goes to the line in the master text: it
// leaves the view, so it is a command of the app.

#include "app/app.h"
#include "app/screen.h"
#include "platform/plain_text.h"
#include "platform/unicode.h"

namespace tarvello {

void goto_master_line(App& app) {
    Platform& p = app.platform;
    PageView& pv = app.page;
    if (selected_count(app.totals) >= click_select_limit(app.master)) return;
    // Where the cursor is now, not where the press was.
    const int row = floor_div(p.cursor_pos().y - TEXT_TOP, pv.line_height);
    const int index = pv.top_line + row;
    if (index < pv.top_line || index > pv.bottom_line) return;
    const auto& list = app.selection.selected_list;
    const int master_line =
        index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : -1;
    if (master_line < 0) return;

    const std::string text = row_text(app.page, app.master, index);
    const int y = TEXT_TOP + row * pv.line_height;
    const TextEncoding encoding = app.master.encoding;
    draw_row(p, encoding, TEXT_LEFT, y, text, app.colours.selected_fg, app.colours.selected_bg);
    p.present();
    p.wait_for_release();

    // The first 32 columns, cells in a UTF-8 text, make the first line.
    const std::size_t split = encoding == TextEncoding::utf8 ? utf8_bytes_before_cell(text, 32)
                                                             : std::min<std::size_t>(32, text.size());
    const std::string head = trimmed(std::string_view(text).substr(0, split));
    std::string question = head;
    if (!head.empty()) question += "\r\n\r\n";
    question += trimmed(std::string_view(text).substr(split));
    const Answer a =
        p.message_box(question, "Goto Line " + std::to_string(master_line + 1) + " in Master File?",
                      Buttons::yes_no, Icon::question);
    if (a != Answer::yes) {
        draw_row(p, encoding, TEXT_LEFT, y, text, app.colours.view_fg, app.colours.view_bg);
        return;
    }
    leave_selected_view(app);
    const int last = app.master.last_line;
    if (master_line > last) return;
    page_line_near_top(pv, master_line, last);
    show_changes(app, {.page = true});
    clear_match(app.search);
}

}  // namespace tarvello
