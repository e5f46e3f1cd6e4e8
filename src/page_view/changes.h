#pragma once
// What a handler changed on the screen, as the page view draws it: the
// subsystems change their state and say what needs drawing again, and the
// app draws it once, at the end of the handler (or once a display frame in a
// long loop).

#include <array>
#include <cstddef>
#include <vector>

#include "page_view/page_view.h"

namespace tarvello {

// An occurrence of the find text: `column` is the 1-based byte of the line
// as the page shows it (tabs expanded when they are shown).
struct Match {
    int line = 0;
    int column = 0;
    int length = 0;
    friend bool operator==(const Match&, const Match&) = default;
};

// Lines to draw again, each once, in the order they were added; no
// allocation. More than a page's rows is the whole page.
class RowSet {
public:
    void add(int line);
    bool contains(int line) const;
    bool empty() const { return count_ == 0 && !whole_page_; }
    // More lines were added than a page has rows.
    bool whole_page() const { return whole_page_; }
    const int* begin() const { return lines_.data(); }
    const int* end() const { return lines_.data() + count_; }
    RowSet& operator|=(const RowSet& other);

private:
    std::array<int, PAGE_ROWS> lines_{};
    std::size_t count_ = 0;
    bool whole_page_ = false;
};

struct Changes {
    RowSet lines{};                // rows drawn again, in their final state and place
    bool window = false;           // the client area cleared to the normal background (a new text)
    bool text_area = false;        // the frame round the text, then the page and the strip
    bool page = false;             // every row, then TOP and BOT
    int scrolled = 0;              // -1 up, +1 down: the pixels moved a line, the uncovered row drawn
    bool page_numbers = false;     // TOP and BOT
    bool strip = false;            // the whole strip
    bool totals = false;           // BYTES, $ and FILES
    bool caption = false;          // the caption follows the shown text
    std::vector<Match> matches{};  // painted after the rows, in order

    Changes& operator|=(const Changes& other);
    Changes& operator|=(const MarkChange& mark);
    bool empty() const;
};

// What a flipped mark leaves to draw.
Changes mark_changes(const MarkChange& mark);

// Where the match is painted: its screen column from the page's first
// column (negative: left of the page) and its text, from the line as shown.
// In a UTF-8 text the column counts the cells before it.
int screen_column(const PageView& pv, TextEncoding encoding, std::string_view shown, int column);
// The match in the match colours over its row, unless it lies left of the
// page; the window edge cuts one that runs past the visible columns.
void paint_match(DrawingSurface& d, const PageView& pv, const PageSource& src, const Match& match);

}  // namespace tarvello
