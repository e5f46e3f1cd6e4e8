#include <algorithm>
#include <cstring>
#include <string_view>

#include "frame/app.h"

namespace tarvello {

namespace {

// The line as the page shows it: tabs expanded when Display Tabs is on.
std::string shown_line(const App& app, int line) {
    std::string shown(get_line(app, line));
    if (app.master.display_tabs && shown.find('\t') != std::string::npos) expand_tabs(shown);
    return shown;
}

// The shown line in the form search_key is compared with.
std::string comparable(const App& app, const std::string& shown) {
    return app.search.match_case ? shown : folded(shown);
}

// Makes the occurrence at 1-based position p of the shown line the one to paint.
void take_occurrence(App& app, const std::string& shown, int p) {
    Search& s = app.search;
    s.match_text = p > 0 ? shown.substr(static_cast<std::size_t>(p - 1), s.search_key.size()) : std::string();
    s.next_match_start = p + 1;
    s.match_screen_column = p - app.page.first_column;
}

int row_y(const App& app, int line) { return TEXT_TOP + app.page.line_height * (line - app.page.top_line); }

// has_match, not match_line 0, tells "no current match", so a match on line 0
// or on a page edge row is passed over by the next search, not found again.
// A current match is always on the page; one that is not (the page was
// switched to or from the selected lines under it) counts as none.
bool has_current_match(const App& app) {
    const Search& s = app.search;
    return s.has_match && s.match_line >= app.page.top_line && s.match_line <= app.page.bottom_line;
}

}  // namespace

// The scans read the shown text's block in one pass.
int scan_down(App& app, int start, int last) {
    Search& s = app.search;
    const TextStop stop = scan_text_down(app.master.text, s.search_key, !s.match_case, start, last);
    s.match_column = stop.column;
    return stop.line;
}

int scan_up(App& app, int start, int first) {
    Search& s = app.search;
    const TextStop stop = scan_text_up(app.master.text, s.search_key, !s.match_case, start, first);
    s.match_column = stop.column;
    return stop.line;
}

void record_match(App& app, int line) {
    Search& s = app.search;
    s.match_line = line;
    s.has_match = true;
    const std::string shown = shown_line(app, line);
    // A key holding a tab is not in the expanded line: then nothing is painted.
    const auto at = std::string_view(comparable(app, shown)).find(s.search_key);
    take_occurrence(app, shown, at == std::string_view::npos ? 0 : static_cast<int>(at) + 1);
}

void draw_match(App& app) {
    const Search& s = app.search;
    if (s.match_screen_column < 0) return;
    // No test on the right: the window edge cuts off a match past the visible columns.
    app.platform.draw_text(Surface::main, TEXT_LEFT + CHAR_WIDTH_PX * s.match_screen_column, s.match_y,
                           s.match_text, app.colours.match_fg, app.colours.match_bg);
}

void mark_line_matches(App& app) {
    Search& s = app.search;
    const std::string shown = shown_line(app, s.match_line);
    const std::string text = comparable(app, shown);
    int p = 0;
    do {
        // One character after the previous start, so occurrences may overlap.
        const auto from = static_cast<std::size_t>(std::max(s.next_match_start - 1, 0));
        const auto at =
            from <= text.size() ? std::string_view(text).find(s.search_key, from) : std::string_view::npos;
        p = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
        if (p > 0) {
            take_occurrence(app, shown, p);
            draw_match(app);
        }
    } while (p > 0 && s.match_screen_column >= 0);
}

void mark_page_matches_down(App& app) {
    Search& s = app.search;
    const PageView& pv = app.page;
    do {
        const int k = scan_down(app, s.match_line + 1, pv.bottom_line);
        if (s.match_column > 0) {
            record_match(app, k);
            s.match_y = row_y(app, k);
            draw_match(app);
            mark_line_matches(app);
        }
    } while (s.match_column > 0 && s.match_line != pv.bottom_line);
}

void mark_page_matches_up(App& app) {
    Search& s = app.search;
    const PageView& pv = app.page;
    if (s.match_line <= 0) return;
    do {
        const int k = scan_up(app, s.match_line - 1, pv.top_line);
        if (s.match_column > 0) {
            record_match(app, k);
            s.match_y = row_y(app, k);
            draw_match(app);
            mark_line_matches(app);
        }
    } while (s.match_column > 0 && s.match_line != pv.top_line);
}

void search_down(App& app) {
    Search& s = app.search;
    PageView& pv = app.page;
    const int last = app.master.last_line;

    const bool current = has_current_match(app);
    int start = pv.top_line;
    if (s.all_on_page) {
        if (s.search_upward != s.previous_search_upward) {
            s.previous_search_upward = s.search_upward;
            start = pv.bottom_line - 1;
        } else if (!current) {
            draw_page(app);
            start = pv.top_line;
        } else {
            start = s.match_line + 1;
        }
    } else if (current) {
        start = s.match_line + 1;
    }

    const int m = scan_down(app, start, last);
    if (s.match_column <= 0) {
        report_not_found(app);
        return;
    }
    record_match(app, m);

    if (pv.top_line < m && m < pv.bottom_line) {
        s.match_y = row_y(app, m);
        // Without All on Page the earlier paint goes; with it, it stays.
        if (!s.all_on_page) draw_page(app);
    } else {
        if (last - pv.lines_per_page > m) {
            // The match becomes the third row, or the first near the top of the text.
            pv.top_line = m;
            if (pv.top_line > 2) {
                pv.top_line = m - 2;
                s.match_y = TEXT_TOP + 2 * pv.line_height;
            } else {
                s.match_y = TEXT_TOP;
            }
            pv.bottom_line = pv.top_line + pv.lines_per_page;
        } else {
            pv.bottom_line = last;
            pv.top_line = last - pv.lines_per_page;
            s.match_y = row_y(app, m);
        }
        draw_page(app);
    }
    draw_match(app);
    mark_line_matches(app);
    if (s.all_on_page) mark_page_matches_down(app);
}

void search_up(App& app) {
    Search& s = app.search;
    PageView& pv = app.page;
    const int last = app.master.last_line;

    const bool current = has_current_match(app);
    int start = pv.bottom_line;
    if (s.all_on_page) {
        if (s.search_upward != s.previous_search_upward) {
            s.previous_search_upward = s.search_upward;
            start = current ? pv.top_line + 1 : pv.bottom_line;
        } else if (!current) {
            draw_page(app);
            start = pv.bottom_line;
        } else {
            start = s.match_line - 1;
        }
    } else if (current) {
        // After a match on line 0 this is -1: nothing is left above it.
        start = s.match_line - 1;
    }

    const int m = scan_up(app, start, 0);
    if (s.match_column <= 0) {
        report_not_found(app);
        return;
    }
    record_match(app, m);

    if (pv.top_line < m && m < pv.bottom_line) {
        s.match_y = row_y(app, m);
        if (!s.all_on_page) draw_page(app);
    } else {
        if (m > pv.lines_per_page) {
            // The match becomes the third row from the bottom, or the bottom row near the end.
            pv.bottom_line = last - 2 > m ? m + 2 : m;
            pv.top_line = pv.bottom_line - pv.lines_per_page;
        } else {
            pv.top_line = 0;
            pv.bottom_line = pv.lines_per_page;
        }
        s.match_y = row_y(app, m);
        draw_page(app);
    }
    draw_match(app);
    mark_line_matches(app);
    if (s.all_on_page) mark_page_matches_up(app);
}

void report_not_found(App& app) {
    app.platform.message_box("\"" + app.search.search_text + "\"", "Text Not Found!", Buttons::ok,
                             Icon::information);
}

}  // namespace tarvello
