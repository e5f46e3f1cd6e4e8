/*
 * Runs one dialog that puts three questions: the line to go to, the lines per page of a print, and
 * the number for Size in Field. Two pending flags in NumberDialog pick the question, and the field
 * request wins when both are set. An ask function sets its flag and the offered text before the
 * dialog is shown, and accepting then hands back a number or moves the page. Accepting leaves the
 * flags set, so an end or cancel call must follow before the dialog means Goto again.
 */
#include <algorithm>
#include <limits>
#include <optional>

#include "navigation/navigation.h"

namespace tarvello {

namespace {

constexpr int DIALOG_WIDTH = 182;
constexpr int DIALOG_HEIGHT = 66;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int32_t read_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate past the 32-bit range without overflowing, then clamp.
    constexpr std::int64_t LIMIT = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    // The limit is one above the largest 32-bit value so that the smallest negative one can still
    // be reached: 99999999999 stops at 2147483648 and ends as 2147483647, or as -2147483648 after
    // a minus sign.
    for (; i < text.size() && is_digit(text[i]); ++i) value = std::min(value * 10 + (text[i] - '0'), LIMIT);
    // Any fraction is dropped: truncation toward zero.
    if (negative) value = -value;
    value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(value);
}

bool show_number_dialog(ProgramDialogs& dialogs, Point client, const NumberDialog& d, const PageView& pv,
                        const MasterText& m) {
    // Goto is not offered for a text that fits on one page.
    if (!(pv.lines_per_page < m.last_line) && !d.print_pending && !d.field_pending) return false;
    const char* const title = d.field_pending   ? "Size in Which Field?"
                              : d.print_pending ? "Lines Per Page?"
                                                : "Goto What Line?";
    const std::string& text = d.field_pending ? d.field_text : d.number_text;

    DialogSpec request;
    request.number = NUMBER_DIALOG;
    request.caption = title;
    request.x = (client.x - DIALOG_WIDTH) / 2;
    request.y = (client.y - DIALOG_HEIGHT) / 2;
    request.width = DIALOG_WIDTH;
    request.height = DIALOG_HEIGHT;
    request.background = Rgb{192, 192, 192};
    request.controls = {
        {NUMBER_EDIT_ID, ControlKind::edit, text, 10, 10, 91, 25},
        {NUMBER_OK_ID, ControlKind::default_push_button, "OK", 115, 10, 55, 26},
    };
    dialogs.create_dialog(request);
    if (!text.empty()) dialogs.select_control_text(NUMBER_DIALOG, NUMBER_EDIT_ID, 0, 10);
    dialogs.focus_control(NUMBER_DIALOG, NUMBER_EDIT_ID);
    return true;
}

GotoResult accept_number_dialog(ProgramDialogs& dialogs, NumberDialog& d, bool open, PageView& pv,
                                const MasterText& m) {
    GotoResult result;
    if (open && d.field_pending) {
        // The text has to be read before the dialog is destroyed.
        d.field_text = dialogs.control_text(NUMBER_DIALOG, NUMBER_EDIT_ID).substr(0, MAX_NUMBER_CHARS);
        dialogs.destroy_dialog(NUMBER_DIALOG);
        result.number = read_number(d.field_text);
        return result;
    }
    // When the dialog is not open, the text kept from before is used.
    if (open) d.number_text = dialogs.control_text(NUMBER_DIALOG, NUMBER_EDIT_ID).substr(0, MAX_NUMBER_CHARS);
    if (dialogs.dialog_exists(NUMBER_DIALOG)) dialogs.destroy_dialog(NUMBER_DIALOG);

    const std::int32_t n = read_number(d.number_text);
    if (d.print_pending) {
        result.number = n;
        return result;
    }
    // Zero, a negative number or text without a number gives an empty result, with no_such_line
    // unset.
    if (n <= 0) {
        d.number_text.clear();
        return result;
    }
    d.number_text = std::to_string(n);
    const std::int64_t v = std::int64_t{n} - 1;
    const int last = m.last_line;
    if (v <= last) {
        const int last_top = last - pv.lines_per_page;
        pv.top_line = last_top > v ? static_cast<int>(v) : last_top;
        // Never a page before line 0, whatever the text and span.
        pv.top_line = std::max(pv.top_line, 0);
        pv.bottom_line = pv.top_line + pv.lines_per_page;
        result.line = static_cast<int>(v);
        result.changes.page = true;
        return result;
    }
    d.number_text.clear();
    result.no_such_line = n;
    return result;
}

void cancel_number_dialog(NumberDialog& d) {
    d.print_pending = false;
    d.field_pending = false;
}

void ask_print_lines(NumberDialog& d, int lines) {
    d.print_pending = true;
    // This replaces the line number kept for Goto, as both share number_text.
    d.number_text = std::to_string(lines);
}

void ask_size_field(NumberDialog& d, std::optional<int> field) {
    d.field_pending = true;
    // Without a field, the text of the previous request stays on offer.
    if (field) d.field_text = std::to_string(*field);
}

void end_print_request(NumberDialog& d) { d.print_pending = false; }

void end_field_request(NumberDialog& d) { d.field_pending = false; }

}  // namespace tarvello
