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

// An empty match, not line 0, tells "no current match", so a match on line 0
// or on a page edge row is passed over by the next search, not found again.
// A current match is always on the page; one that is not (the page was
// switched to or from the selected lines under it) counts as none.
bool has_current_match(const Search& s, const PageView& pv) {
    return s.match && s.match->line >= pv.top_line && s.match->line <= pv.bottom_line;
}

// One search: the search's state, the page it moves, the shown text, and
// what it leaves to be drawn again.
struct Run {
    Search& s;
    std::optional<int>& key_line;
    PageView& pv;
    const MasterText& m;
    Changes& changes;

    int line() const { return s.match->line; }

    // Makes the occurrence at 1-based position p of the shown line the
    // current match, painted when it is on the page's columns. True when it
    // lies right of the page's first column.
    bool take_occurrence(int line, const std::string& shown, int p) {
        s.match = Match{line, p, static_cast<int>(s.search_key.size())};
        if (screen_column(pv, m.encoding, shown, p) < 0) return false;
        changes.matches.push_back(*s.match);
        return true;
    }

    // The match is the current line for the marking keys now: the outline goes.
    void record_match(int line) {
        if (const std::optional<int> keyed = std::exchange(key_line, std::nullopt);
            keyed && *keyed >= pv.top_line && *keyed <= pv.bottom_line)
            changes.lines.add(*keyed);
        const std::string shown = shown_line(m, line);
        // A key holding a tab is not in the expanded line: then nothing is painted.
        const auto at = std::string_view(comparable(s, shown, m.encoding)).find(s.search_key);
        take_occurrence(line, shown, at == std::string_view::npos ? 0 : static_cast<int>(at) + 1);
    }

    // The match's line's later occurrences, each one character after the
    // previous start, so they may overlap; the first left of the page ends them.
    void mark_line_matches() {
        const int line = this->line();
        const std::string shown = shown_line(m, line);
        const std::string text = comparable(s, shown, m.encoding);
        int p = 0;
        bool shown_on_page = true;
        do {
            const auto from = static_cast<std::size_t>(std::max(s.match->column, 0));
            const auto at = from <= text.size() ? std::string_view(text).find(s.search_key, from)
                                                : std::string_view::npos;
            p = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
            if (p > 0) shown_on_page = take_occurrence(line, shown, p);
        } while (p > 0 && shown_on_page);
    }

    void mark_page_matches_down() {
        TextStop stop;
        do {
            stop = scan_down(s, m, line() + 1, pv.bottom_line);
            if (stop.column > 0) {
                record_match(stop.line);
                mark_line_matches();
            }
        } while (stop.column > 0 && line() != pv.bottom_line);
    }

    void mark_page_matches_up() {
        if (line() <= 0) return;
        TextStop stop;
        do {
            stop = scan_up(s, m, line() - 1, pv.top_line);
            if (stop.column > 0) {
                record_match(stop.line);
                mark_line_matches();
            }
        } while (stop.column > 0 && line() != pv.top_line);
    }
};

}  // namespace

std::optional<int> match_line(const Search& s) {
    if (!s.match) return std::nullopt;
    return s.match->line;
}

std::string matched_text(const MasterText& m, const Match& match) {
    const std::string shown = shown_line(m, match.line);
    if (match.column < 1 || static_cast<std::size_t>(match.column - 1) > shown.size()) return {};
    return shown.substr(static_cast<std::size_t>(match.column - 1), static_cast<std::size_t>(match.length));
}

// The scans read the shown text's block in one pass.
TextStop scan_down(const Search& s, const MasterText& m, int start, int last) {
    return scan_text_down(m.text, s.search_key, !s.match_case, start, last, m.encoding);
}

TextStop scan_up(const Search& s, const MasterText& m, int start, int first) {
    return scan_text_up(m.text, s.search_key, !s.match_case, start, first, m.encoding);
}

SearchResult search_again(Search& s, PageView& pv, const MasterText& text, std::optional<int>& key_line) {
    SearchResult result;
    if (!text.file_loaded) {
        result.end = SearchEnd::no_text;
        return result;
    }
    if (s.search_key.empty()) {
        result.end = SearchEnd::no_key;
        return result;
    }
    align_search_key(s, text.encoding);
    return s.search_upward ? search_up(s, pv, text, key_line) : search_down(s, pv, text, key_line);
}

SearchResult search_down(Search& s, PageView& pv, const MasterText& text, std::optional<int>& key_line) {
    SearchResult result;
    Run run{s, key_line, pv, text, result.changes};
    const int last = text.last_line;

    const bool current = has_current_match(s, pv);
    int start = pv.top_line;
    if (s.all_on_page) {
        if (s.search_upward != s.previous_search_upward) {
            s.previous_search_upward = s.search_upward;
            start = pv.bottom_line - 1;
        } else if (!current) {
            result.changes.page = true;
            start = pv.top_line;
        } else {
            start = s.match->line + 1;
        }
    } else if (current) {
        start = s.match->line + 1;
    }

    const TextStop stop = scan_down(s, text, start, last);
    if (stop.column <= 0) {
        result.end = SearchEnd::not_found;
        return result;
    }
    const int m = stop.line;
    run.record_match(m);

    if (pv.top_line < m && m < pv.bottom_line) {
        // Without All on Page the earlier paint goes; with it, it stays.
        if (!s.all_on_page) result.changes.page = true;
    } else {
        if (last - pv.lines_per_page > m) {
            // The match becomes the third row, or the first near the top of the text.
            pv.top_line = m;
            if (pv.top_line > 2) pv.top_line = m - 2;
            pv.bottom_line = pv.top_line + pv.lines_per_page;
        } else {
            pv.bottom_line = last;
            pv.top_line = last - pv.lines_per_page;
        }
        result.changes.page = true;
    }
    run.mark_line_matches();
    if (s.all_on_page) run.mark_page_matches_down();
    result.match = s.match;
    return result;
}

SearchResult search_up(Search& s, PageView& pv, const MasterText& text, std::optional<int>& key_line) {
    SearchResult result;
    Run run{s, key_line, pv, text, result.changes};
    const int last = text.last_line;

    const bool current = has_current_match(s, pv);
    int start = pv.bottom_line;
    if (s.all_on_page) {
        if (s.search_upward != s.previous_search_upward) {
            s.previous_search_upward = s.search_upward;
            start = current ? pv.top_line + 1 : pv.bottom_line;
        } else if (!current) {
            result.changes.page = true;
            start = pv.bottom_line;
        } else {
            start = s.match->line - 1;
        }
    } else if (current) {
        // After a match on line 0 this is -1: nothing is left above it.
        start = s.match->line - 1;
    }

    const TextStop stop = scan_up(s, text, start, 0);
    if (stop.column <= 0) {
        result.end = SearchEnd::not_found;
        return result;
    }
    const int m = stop.line;
    run.record_match(m);

    if (pv.top_line < m && m < pv.bottom_line) {
        if (!s.all_on_page) result.changes.page = true;
    } else {
        // The match becomes the third row from the bottom, or the bottom row near the end.
        page_line_near_bottom(pv, m, last);
        result.changes.page = true;
    }
    run.mark_line_matches();
    if (s.all_on_page) run.mark_page_matches_up();
    result.match = s.match;
    return result;
}

}  // namespace tarvello
