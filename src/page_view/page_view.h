#pragma once
// Page view: the page position, drawing the rows and the status strip, and
// moving the text area's pixels for a line scroll. It draws what it is given;
// what is to be drawn again, a handler's Changes say (changes.h).

#include <cstdint>
#include <optional>
#include <string>

#include "colour_scheme/colour_scheme.h"
#include "master_text/master_text.h"
#include "platform/platform.h"
#include "selection/selection.h"

namespace tarvello {

inline constexpr int TEXT_LEFT = 3;
inline constexpr int TEXT_TOP = 2;
inline constexpr int VISIBLE_COLUMNS = 79;
inline constexpr int PAGE_ROWS = 28;
// The page's last row, from 0: a text of more lines than this fills the page.
inline constexpr int LAST_ROW = PAGE_ROWS - 1;
// The load's bar: one pixel for each 1/512 of the file, from x = 122.
inline constexpr int PROGRESS_BLOCK = 512;
inline constexpr int PROGRESS_LEFT = 122;
inline constexpr int PROGRESS_RIGHT = PROGRESS_LEFT + PROGRESS_BLOCK - 1;
// The strip's rows, from status_y; the load's bar lies within them.
inline constexpr int STRIP_HEIGHT = 15;
inline constexpr int BAR_TOP = 3;
inline constexpr int BAR_BOTTOM = 12;
// Where "LOAD PROGRESS:" and the medium's letter are drawn.
inline constexpr int LOAD_LABEL_X = 3;
inline constexpr int MEDIUM_LETTER_X = 2;

// A place on the strip, from status_x, and its width in characters.
struct StripField {
    int x = 0;
    int width = 0;
};
// The totals: each label, and its value's field.
inline constexpr int BYTES_LABEL = 0;
inline constexpr int COST_LABEL = 144;
inline constexpr int FILES_LABEL = 216;
inline constexpr StripField BYTES_FIELD{56, 9};
inline constexpr StripField COST_FIELD{152, 6};
inline constexpr StripField FILES_FIELD{264, 4};

// Where the load's bar has reached, and its colour now.
struct LoadBar {
    std::int64_t divisor = 1;  // bytes to a pixel
    int x = 0;
    Paint colour;
};

struct PageView {
    int top_line = 0;
    int bottom_line = 0;
    int lines_per_page = LAST_ROW;
    int first_column = 1;
    int line_height = 15;
    int page_bottom_y = 407;
    int status_y = 425;
    int status_x = 19;
    int status_right = 639;
    // Inclusive: what a line scroll moves, what it may change, and the colour dialog's panel.
    Rect scroll_area{3, 2, 634, 421};
    Rect scroll_clip{3, 2, 634, 421};
    Rect colour_panel{2, 8, 297, 166};
    LoadBar load_bar;
};

// What the rows are drawn from: the shown text (the master's, or the marked
// lines' while the selected view is on), its marks and the scheme.
struct PageSource {
    const MasterText& text;
    const Selection& marks;
    const ColourScheme& colours;
    bool viewing_selected = false;  // every row in the view's colours
    // The line the marking keys act on, as it is now: outlined in its row's
    // text colour, which reads on the row's background in every scheme.
    // Null, or empty: no outline.
    const std::optional<int>* outlined_line = nullptr;
};

// The y of `line`'s row on the page.
inline int row_y(const PageView& pv, int line) { return TEXT_TOP + pv.line_height * (line - pv.top_line); }

// --- where the page stands
// The first page of a text whose last line is `last_line`: as many rows as
// it has, up to a page.
void start_page(PageView& pv, int last_line);
// The same for a text just loaded, which is also shown from its first column.
void start_new_text_page(PageView& pv, int last_line);
// `line` on the third row from the top, or the last page when it is near the end.
void page_line_near_top(PageView& pv, int line, int last_line);
// `line` on the third row from the bottom, or the first page when it is near the start.
void page_line_near_bottom(PageView& pv, int line, int last_line);
// The page's rows, kept while another text is shown and given back after.
struct PagePlace {
    int top_line = 0;
    int lines_per_page = 0;
    int bottom_line = 0;
};
PagePlace page_place(const PageView& pv);
void return_to_place(PageView& pv, const PagePlace& place);

void draw_page(DrawingSurface& d, const PageView& pv, const PageSource& src);
void draw_line(DrawingSurface& d, const PageView& pv, const PageSource& src, int line, int y);
// The frame round the text, the page and the strip.
void redraw_text_area(DrawingSurface& d, const PageView& pv, const PageSource& src, const Totals& t);
// The whole row as drawn: tabs expanded when shown, 79 columns from first_column, padded.
// The columns of a UTF-8 text are cells.
std::string row_text(const PageView& pv, const MasterText& m, int line);
// The characters of UTF-8 text in `cells` cells from cell `first_cell` (from
// 0), padded with blanks; a wide character cut by an edge leaves blanks.
std::string cells_from(std::string_view text, int first_cell, int cells);
// A row of text at (x, y) in the encoding's way: bytes as Windows-1252
// characters, or UTF-8 characters in cells.
void draw_row(DrawingSurface& d, TextEncoding encoding, int x, int y, std::string_view row, Paint fg,
              Paint bg);
// The paint action of the main window.
void repaint_main_window(DrawingSurface& d, const PageView& pv, const PageSource& src, const Totals& t);

// The strip: its labels, LINES (last_line + 1), the totals and the page numbers.
void draw_status_strip(DrawingSurface& d, const PageView& pv, const ColourScheme& c, const Totals& t,
                       int last_line);
void draw_status_totals(DrawingSurface& d, const PageView& pv, const ColourScheme& c, const Totals& t);
// TOP and BOT; `last_line` is the one LINES shows, which decides the places.
void draw_page_numbers(DrawingSurface& d, const PageView& pv, const ColourScheme& c, int last_line);
// Where the strip shows TOP, BOT and LINES, labels and values: the described
// places while the numbers fit five digits; with more, every number whole
// in a field as wide as the longest, the fields closer together, and from
// eight digits on in the narrow font. Within 640 pixels up to ten digits.
struct PageNumberPlaces {
    int top_label = 0, top_value = 0;
    int bot_label = 0, bot_value = 0;
    int lines_label = 0, lines_value = 0;
    int digits = 5;  // the width of each value, in characters
    Font font = Font::fixed;
};
// The described places, from status_x, while the numbers fit five digits.
inline constexpr int TOP_LABEL = 312, TOP_VALUE = 352;
inline constexpr int BOT_LABEL = 408, BOT_VALUE = 448;
inline constexpr int LINES_LABEL = 504, LINES_VALUE = 560;
PageNumberPlaces page_number_places(const PageView& pv, int last_line);
// Decimal, right-aligned in `width`; a longer number keeps its last characters.
std::string right_aligned(std::int64_t value, int width);
// Decimal, right-aligned in `width`; a longer number is written whole.
std::string whole_number(std::int64_t value, int width);
// A value for a field of `width` characters: whole and right-aligned when
// it fits, as described; a longer one in fewer digits with a unit, never as
// its last digits. Counts take K, M, G, T, P, E (powers of 1000), bytes
// KiB to EiB (powers of 1024, "1.15 GiB"), a cost whole dollars, then K, M.
std::string fit_number(std::int64_t value, int width);
std::string fit_bytes(std::int64_t bytes, int width);
std::string fit_cost(const std::string& cost_text, int width);

// The strip while a file of `size` bytes is read: "LOAD PROGRESS:" and an
// empty bar, which grows yellow. However big the file, the bar is never
// longer than the strip allows: it shows the share of the file read.
void draw_load_strip(DrawingSurface& d, PageView& pv, const ColourScheme& c, std::int64_t size);
// The bar grows red from here on: the lines past the first bank.
void redden_load_bar(const DrawingSurface& d, PageView& pv);
// The bar grown to `consumed` bytes read; true when it grew.
bool draw_load_bar(DrawingSurface& d, PageView& pv, std::int64_t consumed);

// Re-select's report over the page: a row of its own at `y`, yellow on
// black, padded to the page's 79 columns.
void draw_report_row(DrawingSurface& d, int y, const std::string& text);
// A saved line not found, after "-->", black on yellow in row `row` of the
// page; a UTF-8 text's in cells, as the page shows its lines.
void draw_report_key_row(DrawingSurface& d, const PageView& pv, TextEncoding encoding, int row,
                         std::string_view key);
// The report of a file without lines, in the match's colours.
void draw_report_no_lines(DrawingSurface& d, const PageView& pv, const ColourScheme& c);

// The text area's pixels moved by `dy`; a pending message gets its default
// handling and no repaint is left pending for what was uncovered.
void shift_text_area(DrawingSurface& d, InputState& input, const PageView& pv, int dy);

}  // namespace tarvello
