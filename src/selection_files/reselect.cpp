#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "master_text/text_search.h"
#include "platform/files.h"
#include "platform/frame_pacer.h"
#include "selection_files/key_index.h"
#include "selection_files/selection_files.h"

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

void draw_report_row(DrawingSurface& d, int y, const std::string& text, Paint fg, Paint bg) {
    d.draw_text(Surface::main, TEXT_LEFT, y, padded(text), fg, bg);
    d.present();
}

// What a run changes and draws, and what it reads.
struct Run {
    Platform& p;
    SelectionFiles& f;
    Selection& s;
    Totals& t;
    const MasterText& m;
    const FileCommandScreen& screen;
};

// Marks a line not marked yet; true when BYTES and FILES changed.
bool mark_found(Run& run, int line) {
    if (is_marked(run.s, line)) return false;
    set_mark(run.s, line, true);
    run.s.selection_changed = true;
    return tally_line(run.t, run.s, run.m, line);
}

bool ask_to_reselect(StandardDialogs& d, const Totals& t) {
    const std::string text = selected_count(t) >= 1 ? "Do you want to Re-Select the Lines from a File\r\n"
                                                      "previously saved?  Current Selected Lines will\r\n"
                                                      "remain unchanged.  If unsure, Save the Current\r\n"
                                                      "Lines first.  Then you can Undo by UnSelecting\r\n"
                                                      "All Lines and Re-Selecting those just Saved!"
                                                    : "Do you want to Re-Select the Lines\r\n"
                                                      "from a File previously saved?";
    return d.message_box(text, "Re-Select Lines", Buttons::yes_no, Icon::question) == Answer::yes;
}

// The lines of the chosen file, or a box saying why there are none. A file
// too long for the buffer is said so, and the user may stop there. A file
// that is not there empties the dialog's field.
bool read_reselect_file(StandardDialogs& p, std::string& field, TextBlock& lines, int most_lines) {
    const std::string path = field;
    bool missing = false;
    try {
        missing = !file_info(path);
    } catch (const FileError&) {
        // Any other failure to look is the read's to report.
    }
    if (missing) {
        p.message_box(path, "File Not Found!", Buttons::ok, Icon::exclamation);
        field = "*.*";
        return false;
    }
    int error = 0;
    bool more = false;
    if (!read_text_file(path, static_cast<std::size_t>(most_lines), lines, error, &more)) {
        const std::string reason = error == EISDIR                     ? "This is a folder, not a text file."
                                   : error == EINVAL                   ? "This is not a regular file."
                                   : error == ERROR_CHANGED_BY_READING ? CHANGED_BY_READING
                                                                       : std::string(std::strerror(error));
        p.message_box(path + "\r\n\r\n" + reason, "Cannot Open File!", Buttons::ok, Icon::exclamation);
        return false;
    }
    if (!more) return true;
    const std::string limit = std::to_string(most_lines);
    return p.message_box(lines_left_out(path, most_lines) + "\r\nOnly the first " + limit +
                             " can be re-selected.\r\n\r\n"
                             "Choose OK to re-select from them.\r\n"
                             "Choose Cancel to re-select nothing.",
                         "Re-Select Lines", Buttons::ok_cancel, Icon::exclamation) == Answer::ok;
}

// How often a run shows its progress and looks at the keyboard: once a
// display frame, as present() paces the picture. A look per line would cost
// more than the matching. The clock itself is read every 16 lines: a reading
// costs some 20 ns, as much as matching a line, and 16 lines take a few
// microseconds, far less than a frame.
constexpr int LINES_A_CLOCK_READING = 16;

// What the run has to show at the next frame: the not-found rows, by their
// place on the page (a later row on the same place hides an earlier one, so
// only the last is drawn), and the totals when they changed.
class Progress {
public:
    Progress(Run& run, const std::vector<std::string_view>& keys)
        : run_(run),
          keys_(keys),
          rows_(static_cast<std::size_t>(row_of(run.screen.page.page_bottom_y)) + 1, -1) {}

    void not_found(int y, std::size_t key) {
        rows_[static_cast<std::size_t>(row_of(y))] = static_cast<int>(key);
    }
    void totals_changed() { totals_stale_ = true; }

    void draw() {
        const PageView& pv = run_.screen.page;
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            if (rows_[row] < 0) continue;
            const std::string_view key = keys_[static_cast<std::size_t>(rows_[row])];
            draw_text_row(TEXT_TOP + static_cast<int>(row) * pv.line_height, "--> ", without_blanks(key));
            rows_[row] = -1;
        }
        if (totals_stale_) {
            run_.t.cost_text = compute_cost(run_.t);
            draw_status_totals(run_.p, pv, run_.screen.colours, run_.t);
        }
        totals_stale_ = false;
    }

private:
    int row_of(int y) const { return (y - TEXT_TOP) / run_.screen.page.line_height; }
    void draw_text_row(int y, std::string_view head, std::string_view key) {
        text_.assign(head);
        text_.append(key);
        // A saved line of a UTF-8 text is shown as the page shows its lines.
        if (run_.m.encoding == TextEncoding::utf8) {
            run_.p.draw_cells(Surface::main, TEXT_LEFT, y, cells_from(text_, 0, VISIBLE_COLUMNS), BLACK,
                              YELLOW);
            return;
        }
        if (text_.size() < static_cast<std::size_t>(VISIBLE_COLUMNS)) text_.resize(VISIBLE_COLUMNS, ' ');
        run_.p.draw_text(Surface::main, TEXT_LEFT, y, text_, BLACK, YELLOW);
    }

    Run& run_;
    const std::vector<std::string_view>& keys_;
    std::vector<int> rows_;  // the key shown at each row, -1 for none new
    bool totals_stale_ = false;
    std::string text_;
};

// Steps through the file's lines, marking the master line each one names.
// Where each key occurs is looked up in an index made in one pass over the
// master, which gives the lines the forward and backward scans would stop at.
void match_lines(Run& run, const TextBlock& saved, int n, bool fold) {
    Platform& p = run.p;
    const PageView& pv = run.screen.page;
    const int last_line = run.m.last_line;
    // The keys are views of the saved lines, or of one folded copy of their beginnings.
    std::vector<std::string_view> keys(static_cast<std::size_t>(n));
    std::string folded_keys;
    if (fold) {
        std::size_t bytes = 0;
        for (int i = 0; i < n; ++i) bytes += std::min<std::size_t>(saved.line(i).size(), RESELECT_KEY_LENGTH);
        folded_keys.resize(bytes);
    }
    for (std::size_t i = 0, at = 0; i < keys.size(); ++i) {
        const std::string_view key = saved.line(static_cast<int>(i)).substr(0, RESELECT_KEY_LENGTH);
        if (!fold) {
            keys[i] = key;
            continue;
        }
        char* into = folded_keys.data() + at;
        for (std::size_t b = 0; b < key.size(); ++b)
            into[b] = static_cast<char>(FOLD_TABLE[static_cast<unsigned char>(key[b])]);
        keys[i] = {into, key.size()};
        at += key.size();
    }
    const KeyIndex index(keys, run.m.text, last_line + 1, fold);
    Progress progress(run, keys);
    int& not_found = run.f.reselect_not_found;
    FramePacer pacer(p);
    int report_y = TEXT_TOP + pv.line_height;
    int pos = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (!keys[k].empty()) {
            // Forward from pos; a match there on line 0 is not taken: the backward scan decides.
            const int forward = last_line >= pos ? index.first_from(k, pos) : -1;
            const int found = forward > 0 ? forward : index.last(k);
            if (found >= 0) {
                pos = found;
                if (mark_found(run, pos)) progress.totals_changed();
            } else {
                pos = 0;
                progress.not_found(report_y, k);
                ++not_found;
                report_y += pv.line_height;
                if (report_y > pv.page_bottom_y) report_y = TEXT_TOP;
            }
        }
        // Once a frame: what changed reaches the screen, and an Esc typed meanwhile ends the run.
        if ((i + 1) % LINES_A_CLOCK_READING == 0 && pacer.frame_over()) {
            progress.draw();
            p.present();
            if (esc_typed(p)) break;
            pacer.start_frame();
        }
    }
    progress.draw();
    draw_report_row(p, report_y, "  ALL DONE!  REDRAW THE SCREEN WITH 'VIEW:MASTER TEXT' OR PAGE UP/DN, ETC.",
                    YELLOW, BLACK);
    if (report_y < pv.page_bottom_y) {
        report_y += pv.line_height;
        draw_report_row(p, report_y,
                        "  USE 'VIEW:SELECTED TEXT' TO SEE LINES.  PRESS <S> TO JUMP TO SELECTIONS.", YELLOW,
                        BLACK);
    }
}

}  // namespace

bool reselect_lines(Platform& p, SelectionFiles& f, Selection& s, Totals& t, const MasterText& m,
                    DialogPaths paths, TextBlock& saved, const FileCommandScreen& screen, bool fold) {
    if (!m.file_loaded) {
        p.message_box("You must Open the Master File first!", "Cannot Re-Select!  No Master File!",
                      Buttons::ok, Icon::exclamation);
        return false;
    }
    if (!ask_to_reselect(p, t)) return false;
    // The field shows only the name; Cancel brings back what was there.
    paths.field = reduced_file_field(paths.field, "*.*");
    paths.previous = paths.field;
    const auto chosen = p.open_file_dialog(text_file_dialog(
        screen.text_filters, "Open Text File to Re-Select From!", paths.folder, paths.field));
    if (!chosen) {
        paths.field = paths.previous;
        return false;
    }
    paths.field = *chosen;
    paths.folder = path_before_last_slash(paths.field);
    saved.clear();
    // Only an Esc typed from now on stops the run.
    p.discard_key_presses();
    const int most_lines = limits_lifted(m) ? m.most_lines : RESELECT_MAX_LINES;
    if (!read_reselect_file(p, paths.field, saved, most_lines)) {
        saved.clear();
        return false;
    }
    const int n = saved.size();
    p.set_cursor(Cursor::hourglass);
    f.reselect_file_title = path_after_last_slash(paths.field);
    f.reselect_not_found = 0;
    draw_report_row(
        p, TEXT_TOP,
        "  PROCESSING: " + f.reselect_file_title + "  ESC KEY TO ABORT.  LINES NOT FOUND LISTED BELOW.",
        YELLOW, BLACK);
    if (n == 0) {
        p.draw_text(Surface::main, TEXT_LEFT, TEXT_TOP + screen.page.line_height,
                    "ERROR!  NO LINES TO TRY AND MATCH!   ALL DONE!", screen.colours.match_fg,
                    screen.colours.match_bg);
        p.present();
    } else {
        Run run{p, f, s, t, m, screen};
        match_lines(run, saved, n, fold);
    }
    p.set_cursor(Cursor::arrow);
    return true;
}

}  // namespace tarvello
