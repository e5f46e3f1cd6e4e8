#pragma once
// Page view: the page position, drawing the rows, the status strip and
// scrolling by one line.

#include <array>
#include <cstdint>
#include <string>

namespace tarvello {

struct App;
struct Rect;

inline constexpr int TEXT_LEFT = 3;
inline constexpr int TEXT_TOP = 2;
inline constexpr int VISIBLE_COLUMNS = 79;
inline constexpr int PAGE_ROWS = 28;

struct PageView {
    int top_line = 0;
    int bottom_line = 0;
    int lines_per_page = 27;
    int first_column = 1;
    int line_height = 15;
    int page_bottom_y = 407;
    int status_y = 425;
    int status_x = 19;
    int status_right = 639;
    // scroll rectangle, clip rectangle, colour panel (right and bottom exclusive), 0
    std::array<int, 13> layout_rects{};
};

void draw_page(App& app);
void draw_line(App& app, int line, int y);
void redraw_text_area(App& app);
// The whole row as drawn: tabs expanded when shown, 79 columns from first_column, padded.
std::string row_text(App& app, int line);
// The paint action of the main window.
void repaint_main_window(App& app);

void draw_status_strip(App& app);
void draw_status_totals(App& app);
void draw_page_numbers(App& app);
// Decimal, right-aligned in `width`; a longer number keeps its last characters.
std::string right_aligned(std::int64_t value, int width);

void scroll_line_up(App& app);
void scroll_line_down(App& app);
// Entry k of layout_rects (0 scroll, 1 clip, 2 colour panel) as an inclusive rectangle.
Rect layout_rect(const App& app, int k);

}  // namespace tarvello
