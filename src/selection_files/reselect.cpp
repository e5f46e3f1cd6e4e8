#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "frame/app.h"
#include "master_text/line_search.h"
#include "selection_files/key_index.h"

namespace tarvello {

namespace {

constexpr std::uint8_t BLACK = 0;
constexpr std::uint8_t YELLOW = 251;

std::string padded(std::string text) {
    if (text.size() < static_cast<std::size_t>(VISIBLE_COLUMNS)) text.resize(VISIBLE_COLUMNS, ' ');
    return text;
}

std::string_view without_blanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

void draw_report_row(App& app, int y, const std::string& text, Paint fg, Paint bg) {
    app.platform.draw_text(Surface::main, TEXT_LEFT, y, padded(text), fg, bg);
    app.platform.present();
}

void mark_found(App& app, int line) {
    if (is_marked(app, line)) return;
    set_mark(app, line, true);
    app.selection.selection_changed = true;
    update_totals_for_line(app, line);
}

bool ask_to_reselect(App& app) {
    const std::string text = selected_count(app) >= 1 ? "Do you want to Re-Select the Lines from a File\r\n"
                                                        "previously saved?  Current Selected Lines will\r\n"
                                                        "remain unchanged.  If unsure, Save the Current\r\n"
                                                        "Lines first.  Then you can Undo by UnSelecting\r\n"
                                                        "All Lines and Re-Selecting those just Saved!"
                                                      : "Do you want to Re-Select the Lines\r\n"
                                                        "from a File previously saved?";
    return app.platform.message_box(text, "Re-Select Lines", Buttons::yes_no, Icon::question) == Answer::yes;
}

// The lines of the chosen file, or a box saying why there are none. A file
// too long for the buffer is said so, and the user may stop there.
bool read_reselect_file(App& app, const std::string& path, std::vector<std::string>& lines) {
    Platform& p = app.platform;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        p.message_box(path, "File Not Found!", Buttons::ok, Icon::exclamation);
        app.master.master_path = "*.*";
        return false;
    }
    int error = 0;
    bool more = false;
    if (!read_text_file(path, RESELECT_MAX_LINES, lines, error, &more)) {
        const std::string reason = error == EISDIR   ? "This is a folder, not a text file."
                                   : error == EINVAL ? "This is not a regular file."
                                                     : std::string(std::strerror(error));
        p.message_box(path + "\r\n\r\n" + reason, "Cannot Open File!", Buttons::ok, Icon::exclamation);
        return false;
    }
    if (!more) return true;
    const std::string limit = std::to_string(RESELECT_MAX_LINES);
    return p.message_box(lines_left_out(path, RESELECT_MAX_LINES) + "\r\nOnly the first " + limit +
                             " can be re-selected.\r\n\r\n"
                             "Choose OK to re-select from them.\r\n"
                             "Choose Cancel to re-select nothing.",
                         "Re-Select Lines", Buttons::ok_cancel, Icon::exclamation) == Answer::ok;
}

// Steps through the file's lines, marking the master line each one names.
// Where each key occurs is looked up in an index made in one pass over the
// master, which gives the lines the forward and backward scans would stop at.
void match_lines(App& app, int n) {
    Search& s = app.search;
    Platform& p = app.platform;
    const PageView& pv = app.page;
    const int last_line = app.master.last_line;
    const bool fold = !s.match_case;
    std::vector<std::string> keys(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i].assign(std::string_view(app.view.selected_text[i]).substr(0, RESELECT_KEY_LENGTH));
        if (fold) fold_case(keys[i]);
    }
    const KeyIndex index(
        keys, last_line + 1, [&app](int line) { return std::string_view(get_line(app, line)); }, fold);
    // The column the scan would leave, for the line it stopped at.
    const auto column_in = [&](int line) { return find_in_line(get_line(app, line), s.search_key, fold); };
    int report_y = TEXT_TOP + pv.line_height;
    int pos = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        s.search_key = keys[k];
        if (!s.search_key.empty()) {
            // Forward from pos; a match there on line 0 is not taken: the backward scan decides.
            const int forward = last_line >= pos ? index.first_from(k, pos) : -1;
            if (forward > 0) {
                pos = forward;
                s.match_column = column_in(pos);
                mark_found(app, pos);
            } else {
                const int backward = index.last(k);
                if (backward >= 0) {
                    pos = backward;
                    s.match_column = column_in(pos);
                    mark_found(app, pos);
                } else {
                    s.match_column = last_line >= 0 ? 0 : -1;
                    pos = 0;
                    draw_report_row(app, report_y, "--> " + std::string(without_blanks(s.search_key)), BLACK,
                                    YELLOW);
                    report_y += pv.line_height;
                    if (report_y > pv.page_bottom_y) report_y = TEXT_TOP;
                }
            }
        }
        // The new totals reach the screen as the run goes on.
        p.present();
        const auto key = p.take_key_press();
        if (key && *key == 27) break;
    }
    draw_report_row(app, report_y,
                    "  ALL DONE!  REDRAW THE SCREEN WITH 'VIEW:MASTER TEXT' OR PAGE UP/DN, ETC.", YELLOW,
                    BLACK);
    if (report_y < pv.page_bottom_y) {
        report_y += pv.line_height;
        draw_report_row(app, report_y,
                        "  USE 'VIEW:SELECTED TEXT' TO SEE LINES.  PRESS <S> TO JUMP TO SELECTIONS.", YELLOW,
                        BLACK);
    }
}

}  // namespace

void reselect_lines(App& app) {
    Platform& p = app.platform;
    MasterText& m = app.master;
    Search& s = app.search;
    if (!m.file_loaded) {
        p.message_box("You must Open the Master File first!", "Cannot Re-Select!  No Master File!",
                      Buttons::ok, Icon::exclamation);
        return;
    }
    if (!ask_to_reselect(app)) return;
    // The field shows only the name; Cancel brings back what was there.
    m.master_path = reduced_file_field(m.master_path, "*.*");
    m.previous_path = m.master_path;
    const auto chosen = p.open_file_dialog(
        text_file_dialog(app, "Open Text File to Re-Select From!", m.browse_dir, m.master_path));
    if (!chosen) {
        m.master_path = m.previous_path;
        return;
    }
    m.master_path = *chosen;
    m.browse_dir = path_before_last_slash(m.master_path);
    // The view's rows hold the saved file's lines while they are matched.
    std::vector<std::string>& text = app.view.selected_text;
    for (std::size_t k = 0; k <= static_cast<std::size_t>(MAX_LISTED - 1) && k < text.size(); ++k)
        std::string().swap(text[k]);
    // Only an Esc typed from now on stops the run.
    p.discard_key_presses();
    std::vector<std::string> lines;
    if (!read_reselect_file(app, m.master_path, lines)) return;
    const int n = static_cast<int>(lines.size());
    if (text.size() < lines.size()) text.resize(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) text[k] = std::move(lines[k]);
    p.set_cursor(Cursor::hourglass);
    app.files.reselect_file_title = path_after_last_slash(m.master_path);
    draw_report_row(app, TEXT_TOP,
                    "  PROCESSING: " + app.files.reselect_file_title +
                        "  ESC KEY TO ABORT.  LINES NOT FOUND LISTED BELOW.",
                    YELLOW, BLACK);
    if (n == 0) {
        p.draw_text(Surface::main, TEXT_LEFT, TEXT_TOP + app.page.line_height,
                    "ERROR!  NO LINES TO TRY AND MATCH!   ALL DONE!", app.colours.match_fg,
                    app.colours.match_bg);
        p.present();
    } else {
        match_lines(app, n);
    }
    // The next Space opens the Find dialog; the report stays on screen.
    s.search_key.clear();
    s.search_upward = false;
    s.previous_search_upward = false;
    s.match_line = 0;
    s.has_match = false;
    p.set_cursor(Cursor::arrow);
}

}  // namespace tarvello
