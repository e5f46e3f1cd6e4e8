#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/unicode.h"
#include "search/search.h"

namespace tarvello {

namespace {

// The line as the page shows it: tabs expanded when Display Tabs is on.
std::string shown_line(const MasterText& m, int line) {
    std::string shown(get_line(m, line));
    if (m.display_tabs && shown.find('\t') != std::string::npos) expand_tabs(shown, m.encoding);
    return shown;
}

// The shown line in the form search_key is compared with.
std::string comparable(const Search& s, const std::string& shown, TextEncoding encoding) {
    return s.match_case ? shown : folded(shown, encoding);
}

// Makes the occurrence at 1-based position p of the shown line the one to
// paint. In a UTF-8 text its screen column counts the cells before it.
void take_occurrence(Search& s, const PageView& pv, const std::string& shown, int p, TextEncoding encoding) {
    s.match_text = p > 0 ? shown.substr(static_cast<std::size_t>(p - 1), s.search_key.size()) : std::string();
    s.next_match_start = p + 1;
    const int column =
        encoding == TextEncoding::utf8 && p > 0
            ? utf8_cells(std::string_view(shown).substr(0, static_cast<std::size_t>(p - 1))) + 1
            : p;
    s.match_screen_column = column - pv.first_column;
}

int row_y(const PageView& pv, int line) { return TEXT_TOP + pv.line_height * (line - pv.top_line); }

// An empty match_line, not line 0, tells "no current match", so a match on line 0
// or on a page edge row is passed over by the next search, not found again.
// A current match is always on the page; one that is not (the page was
// switched to or from the selected lines under it) counts as none.
bool has_current_match(const Search& s, const PageView& pv) {
    return s.match_line && *s.match_line >= pv.top_line && *s.match_line <= pv.bottom_line;
}

}  // namespace

// The scans read the shown text's block in one pass.
int scan_down(Search& s, const MasterText& m, int start, int last) {
    const TextStop stop = scan_text_down(m.text, s.search_key, !s.match_case, start, last, m.encoding);
    s.match_column = stop.column;
    return stop.line;
}

int scan_up(Search& s, const MasterText& m, int start, int first) {
    const TextStop stop = scan_text_up(m.text, s.search_key, !s.match_case, start, first, m.encoding);
    s.match_column = stop.column;
    return stop.line;
}

void record_match(const SearchScope& sc, int line) {
    Search& s = sc.search;
    s.match_line = line;
    // The match is the current line for the marking keys now: the outline goes.
    if (const std::optional<int> keyed = std::exchange(s.key_line, std::nullopt);
        keyed && *keyed >= sc.page.top_line && *keyed <= sc.page.bottom_line)
        draw_line(sc.surface, sc.page, sc.shown, *keyed, row_y(sc.page, *keyed));
    const TextEncoding encoding = sc.shown.text.encoding;
    const std::string shown = shown_line(sc.shown.text, line);
    // A key holding a tab is not in the expanded line: then nothing is painted.
    const auto at = std::string_view(comparable(s, shown, encoding)).find(s.search_key);
    take_occurrence(s, sc.page, shown, at == std::string_view::npos ? 0 : static_cast<int>(at) + 1, encoding);
}

void draw_match(DrawingSurface& d, const Search& s, const ColourScheme& c, TextEncoding encoding) {
    if (s.match_screen_column < 0) return;
    // No test on the right: the window edge cuts off a match past the visible columns.
    draw_row(d, encoding, TEXT_LEFT + CHAR_WIDTH_PX * s.match_screen_column, s.match_y, s.match_text,
             c.match_fg, c.match_bg);
}

void mark_line_matches(const SearchScope& sc) {
    Search& s = sc.search;
    const TextEncoding encoding = sc.shown.text.encoding;
    const std::string shown = shown_line(sc.shown.text, *s.match_line);
    const std::string text = comparable(s, shown, encoding);
    int p = 0;
    do {
        // One character after the previous start, so occurrences may overlap.
        const auto from = static_cast<std::size_t>(std::max(s.next_match_start - 1, 0));
        const auto at =
            from <= text.size() ? std::string_view(text).find(s.search_key, from) : std::string_view::npos;
        p = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
        if (p > 0) {
            take_occurrence(s, sc.page, shown, p, encoding);
            draw_match(sc.surface, s, sc.shown.colours, encoding);
        }
    } while (p > 0 && s.match_screen_column >= 0);
}

void mark_page_matches_down(const SearchScope& sc) {
    Search& s = sc.search;
    const PageView& pv = sc.page;
    do {
        const int k = scan_down(s, sc.shown.text, *s.match_line + 1, pv.bottom_line);
        if (s.match_column > 0) {
            record_match(sc, k);
            s.match_y = row_y(pv, k);
            draw_match(sc.surface, s, sc.shown.colours, sc.shown.text.encoding);
            mark_line_matches(sc);
        }
    } while (s.match_column > 0 && *s.match_line != pv.bottom_line);
}

void mark_page_matches_up(const SearchScope& sc) {
    Search& s = sc.search;
    const PageView& pv = sc.page;
    if (*s.match_line <= 0) return;
    do {
        const int k = scan_up(s, sc.shown.text, *s.match_line - 1, pv.top_line);
        if (s.match_column > 0) {
            record_match(sc, k);
            s.match_y = row_y(pv, k);
            draw_match(sc.surface, s, sc.shown.colours, sc.shown.text.encoding);
            mark_line_matches(sc);
        }
    } while (s.match_column > 0 && *s.match_line != pv.top_line);
}

void search_down(const SearchScope& sc) {
    Search& s = sc.search;
    PageView& pv = sc.page;
    const int last = sc.shown.text.last_line;

    const bool current = has_current_match(s, pv);
    int start = pv.top_line;
    if (s.all_on_page) {
        if (s.search_upward != s.previous_search_upward) {
            s.previous_search_upward = s.search_upward;
            start = pv.bottom_line - 1;
        } else if (!current) {
            draw_page(sc.surface, pv, sc.shown);
            start = pv.top_line;
        } else {
            start = *s.match_line + 1;
        }
    } else if (current) {
        start = *s.match_line + 1;
    }

    const int m = scan_down(s, sc.shown.text, start, last);
    if (s.match_column <= 0) {
        report_not_found(sc.boxes, s);
        return;
    }
    record_match(sc, m);

    if (pv.top_line < m && m < pv.bottom_line) {
        s.match_y = row_y(pv, m);
        // Without All on Page the earlier paint goes; with it, it stays.
        if (!s.all_on_page) draw_page(sc.surface, pv, sc.shown);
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
            s.match_y = row_y(pv, m);
        }
        draw_page(sc.surface, pv, sc.shown);
    }
    draw_match(sc.surface, s, sc.shown.colours, sc.shown.text.encoding);
    mark_line_matches(sc);
    if (s.all_on_page) mark_page_matches_down(sc);
}

void search_up(const SearchScope& sc) {
    Search& s = sc.search;
    PageView& pv = sc.page;
    const int last = sc.shown.text.last_line;

    const bool current = has_current_match(s, pv);
    int start = pv.bottom_line;
    if (s.all_on_page) {
        if (s.search_upward != s.previous_search_upward) {
            s.previous_search_upward = s.search_upward;
            start = current ? pv.top_line + 1 : pv.bottom_line;
        } else if (!current) {
            draw_page(sc.surface, pv, sc.shown);
            start = pv.bottom_line;
        } else {
            start = *s.match_line - 1;
        }
    } else if (current) {
        // After a match on line 0 this is -1: nothing is left above it.
        start = *s.match_line - 1;
    }

    const int m = scan_up(s, sc.shown.text, start, 0);
    if (s.match_column <= 0) {
        report_not_found(sc.boxes, s);
        return;
    }
    record_match(sc, m);

    if (pv.top_line < m && m < pv.bottom_line) {
        s.match_y = row_y(pv, m);
        if (!s.all_on_page) draw_page(sc.surface, pv, sc.shown);
    } else {
        if (m > pv.lines_per_page) {
            // The match becomes the third row from the bottom, or the bottom row near the end.
            pv.bottom_line = last - 2 > m ? m + 2 : m;
            pv.top_line = pv.bottom_line - pv.lines_per_page;
        } else {
            pv.top_line = 0;
            pv.bottom_line = pv.lines_per_page;
        }
        s.match_y = row_y(pv, m);
        draw_page(sc.surface, pv, sc.shown);
    }
    draw_match(sc.surface, s, sc.shown.colours, sc.shown.text.encoding);
    mark_line_matches(sc);
    if (s.all_on_page) mark_page_matches_up(sc);
}

void report_not_found(StandardDialogs& boxes, const Search& s) {
    boxes.message_box("\"" + s.search_text + "\"", "Text Not Found!", Buttons::ok, Icon::information);
}

}  // namespace tarvello
