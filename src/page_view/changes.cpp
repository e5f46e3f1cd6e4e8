/*
 * Gathers what has to be drawn again and places a found match on the screen. Single rows go into a
 * RowSet of fixed size; the Changes of several steps are merged with |=, where a flag once set
 * stays set and matches are appended in order. A flipped mark takes the same route through
 * mark_changes. Apart from the merging, paint_match takes one match and draws its text over its
 * row.
 */
#include "page_view/changes.h"

#include <algorithm>
#include <string>

#include "platform/unicode.h"

namespace tarvello {

void RowSet::add(int line) {
    if (whole_page_ || contains(line)) return;
    if (count_ == lines_.size()) {
        // The array holds 28 distinct lines; a 29th sets this flag instead of being stored, and
        // later calls to add do nothing.
        whole_page_ = true;
        return;
    }
    lines_[count_++] = line;
}

bool RowSet::contains(int line) const { return std::find(begin(), end(), line) != end(); }

RowSet& RowSet::operator|=(const RowSet& other) {
    if (other.whole_page_) whole_page_ = true;
    for (const int line : other) add(line);
    return *this;
}

Changes& Changes::operator|=(const Changes& other) {
    lines |= other.lines;
    window = window || other.window;
    text_area = text_area || other.text_area;
    page = page || other.page;
    // Two scrolls not yet shown are no longer one shift of the pixels.
    if (scrolled != 0 && other.scrolled != 0) {
        page = true;
        scrolled = 0;
    } else if (other.scrolled != 0) {
        scrolled = other.scrolled;
    }
    page_numbers = page_numbers || other.page_numbers;
    strip = strip || other.strip;
    totals = totals || other.totals;
    caption = caption || other.caption;
    matches.insert(matches.end(), other.matches.begin(), other.matches.end());
    return *this;
}

Changes& Changes::operator|=(const MarkChange& mark) {
    lines.add(mark.line);
    totals = totals || mark.totals;
    return *this;
}

Changes mark_changes(const MarkChange& mark) {
    Changes c;
    c |= mark;
    return c;
}

bool Changes::empty() const {
    return lines.empty() && !window && !text_area && !page && scrolled == 0 && !page_numbers && !strip &&
           !totals && !caption && matches.empty();
}

int screen_column(const PageView& pv, TextEncoding encoding, std::string_view shown, int column) {
    // The byte column becomes a cell column by counting the cells before it: with a two-byte,
    // one-cell letter in front, column 3 gives cell 2, which is 1 from a first_column of 1.
    const int cell = encoding == TextEncoding::utf8 && column > 0
                         ? utf8_cells(shown.substr(0, static_cast<std::size_t>(column - 1))) + 1
                         : column;
    return cell - pv.first_column;
}

void paint_match(DrawingSurface& d, const PageView& pv, const PageSource& src, const Match& match) {
    const MasterText& m = src.text;
    if (match.line < pv.top_line || match.line > pv.bottom_line || match.line > m.last_line) return;
    std::string shown(get_line(m, match.line));
    if (m.display_tabs && shown.find('\t') != std::string::npos) expand_tabs(shown, m.encoding);
    const int at = screen_column(pv, m.encoding, shown, match.column);
    if (at < 0 || match.column < 1) return;
    // Held to the line's length, because substr throws when it starts past the end; a column
    // beyond it gives an empty text.
    const auto from = std::min(static_cast<std::size_t>(match.column - 1), shown.size());
    const std::string text = shown.substr(from, static_cast<std::size_t>(match.length));
    const ColourScheme& c = src.colours;
    draw_row(d, m.encoding, TEXT_LEFT + CHAR_WIDTH_PX * at,
             TEXT_TOP + pv.line_height * (match.line - pv.top_line), text, c.match_fg, c.match_bg);
}

}  // namespace tarvello
