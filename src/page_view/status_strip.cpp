/*
 * Formats the numbers of the status strip and draws them in their fields. draw_status_strip clears
 * the strip, draws the labels and the line count, then calls draw_status_totals and
 * draw_page_numbers, which can also be called alone to renew just their values. The totals have
 * fixed places and are shortened to fit, while the page numbers are written whole and
 * page_number_places moves their fields to make room. Label and value stay together because both
 * take their places from that one function.
 */
#include <algorithm>
#include <charconv>
#include <cmath>

#include "page_view/page_view.h"

namespace tarvello {

std::string right_aligned(std::int64_t value, int width) {
    std::string text = std::to_string(value);
    const auto w = static_cast<std::size_t>(width);
    // The front is cut off: 1234567 in a width of 5 gives 34567.
    if (text.size() > w) return text.substr(text.size() - w);
    return std::string(w - text.size(), ' ') + text;
}

std::string whole_number(std::int64_t value, int width) {
    std::string text = std::to_string(value);
    const auto w = static_cast<std::size_t>(width);
    return text.size() >= w ? text : std::string(w - text.size(), ' ') + text;
}

namespace {

std::string padded_left(std::string text, std::size_t width) {
    if (text.size() >= width) return text;
    return std::string(width - text.size(), ' ') + text;
}

// `value` / `unit` in `decimals` places, whatever the locale says of the point.
std::string fixed(double value, int decimals) {
    // Ample room: with_unit passes on values that round to less than 1000, with two decimals at
    // most.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, r.ptr);
}

// The value in the first unit, and with as many decimals, that fit `width`
// characters: below 1000 of the unit, so "999K" is followed by "1.0M".
std::string with_unit(std::int64_t value, int width, double base, const char* const* units, int unit_count) {
    const auto w = static_cast<std::size_t>(width);
    double unit = 1;
    for (int u = 0; u < unit_count; ++u) {
        unit *= base;
        const double q = static_cast<double>(value) / unit;
        // Two decimals are tried first, then one, then none, so the most exact text that fits is
        // taken.
        for (int decimals = 2; decimals >= 0; --decimals) {
            const double scale = std::pow(10.0, decimals);
            // The test is on the rounded value, so 1000K can't appear. For 999999 in a width of 4,
            // 999.999 rounds up to 1000.00 and the loop goes on to M, where 1.00M is too long and
            // 1.0M fits. Fewer decimals would round up as well, hence the break.
            if (std::round(q * scale) >= 1000.0 * scale) break;
            std::string text = fixed(q, decimals) + units[u];
            if (text.size() <= w) return padded_left(std::move(text), w);
        }
    }
    // No unit gave a text short enough, so stars fill the field rather than a misleading part of
    // the number.
    return std::string(w, '*');
}

}  // namespace

std::string fit_number(std::int64_t value, int width) {
    const std::string whole = std::to_string(value);
    if (whole.size() <= static_cast<std::size_t>(width))
        return padded_left(whole, static_cast<std::size_t>(width));
    static const char* const UNITS[] = {"K", "M", "G", "T", "P", "E"};
    // For example, 12345 in a width of 4: with two decimals or one it is too long, so it becomes
    // 12K with a blank in front.
    return with_unit(value, width, 1000.0, UNITS, 6);
}

std::string fit_bytes(std::int64_t bytes, int width) {
    const std::string whole = std::to_string(bytes);
    if (whole.size() <= static_cast<std::size_t>(width))
        return padded_left(whole, static_cast<std::size_t>(width));
    static const char* const UNITS[] = {" KiB", " MiB", " GiB", " TiB", " PiB", " EiB"};
    // The unit's text takes four characters of the width: 1234567890 in a width of 9 is over 1000
    // MiB, so it becomes 1.15 GiB, with one blank in front.
    return with_unit(bytes, width, 1024.0, UNITS, 6);
}

std::string fit_cost(const std::string& cost_text, int width) {
    const auto w = static_cast<std::size_t>(width);
    // A cost that fits is returned as it came, without the padding the other two functions add.
    if (cost_text.size() <= w) return cost_text;
    // In whole dollars, rounded, and then with a unit.
    const std::size_t point = cost_text.find('.');
    // The part before the point must start with a number, as stoll throws otherwise. The first
    // decimal alone decides the rounding: 12345.67 in a width of 6 becomes 12346 with a blank in
    // front.
    std::int64_t dollars = std::stoll(cost_text.substr(0, point));
    if (point != std::string::npos && point + 1 < cost_text.size() && cost_text[point + 1] >= '5') ++dollars;
    return fit_number(dollars, width);
}

namespace {

void draw_field(DrawingSurface& d, const PageView& pv, const ColourScheme& c, int offset,
                const std::string& text, std::uint8_t fg) {
    d.draw_text(Surface::main, pv.status_x + offset, pv.status_y, text, fg, c.status_bg);
}

}  // namespace

void draw_status_strip(DrawingSurface& d, const PageView& pv, const ColourScheme& c, const Totals& t,
                       int last_line) {
    d.draw_line(Surface::main, 0, pv.status_y - 1, pv.status_right, pv.status_y - 1, Paint(palette::BLACK));
    // The fill wipes the old labels and values, so it has to come before the texts. It matters
    // most when the number of digits changes and the fields move.
    d.fill_rect(Surface::main, {0, pv.status_y, pv.status_right, pv.status_y + STRIP_HEIGHT - 1},
                c.status_bg);
    draw_field(d, pv, c, BYTES_LABEL, "BYTES:", c.label_fg);
    draw_field(d, pv, c, COST_LABEL, "$", c.label_fg);
    draw_field(d, pv, c, FILES_LABEL, "FILES:", c.label_fg);
    const PageNumberPlaces at = page_number_places(pv, last_line);
    d.draw_text(Surface::main, at.top_label, pv.status_y, "TOP:", c.label_fg, c.status_bg);
    d.draw_text(Surface::main, at.bot_label, pv.status_y, "BOT:", c.label_fg, c.status_bg);
    d.draw_text(Surface::main, at.lines_label, pv.status_y, "LINES:", c.label_fg, c.status_bg);
    d.draw_text(Surface::main, at.lines_value, pv.status_y,
                whole_number(std::int64_t{last_line} + 1, at.digits), c.data_fg, c.status_bg, at.font);
    d.draw_text(Surface::main, MEDIUM_LETTER_X, pv.status_y, t.medium_letter, c.data_fg, c.status_bg);
    draw_status_totals(d, pv, c, t);
    draw_page_numbers(d, pv, c, last_line);
}

// Byte and file counts come padded to their field's width, so a shorter value paints over a longer
// one without the strip being cleared.
void draw_status_totals(DrawingSurface& d, const PageView& pv, const ColourScheme& c, const Totals& t) {
    draw_field(d, pv, c, BYTES_FIELD.x, fit_bytes(t.selected_bytes, BYTES_FIELD.width), c.data_fg);
    draw_field(d, pv, c, COST_FIELD.x, fit_cost(t.cost_text, COST_FIELD.width), c.data_fg);
    draw_field(d, pv, c, FILES_FIELD.x, fit_number(t.selected_files, FILES_FIELD.width), c.data_fg);
}

namespace {

int digits_of(std::int64_t value) { return static_cast<int>(std::to_string(value).size()); }

}  // namespace

PageNumberPlaces page_number_places(const PageView& pv, int last_line) {
    PageNumberPlaces at;
    at.digits =
        std::max({5, digits_of(std::int64_t{pv.top_line} + 1), digits_of(std::int64_t{pv.bottom_line} + 1),
                  digits_of(std::int64_t{last_line} + 1)});
    if (at.digits == 5) {
        at.top_label = pv.status_x + TOP_LABEL;
        at.top_value = pv.status_x + TOP_VALUE;
        at.bot_label = pv.status_x + BOT_LABEL;
        at.bot_value = pv.status_x + BOT_VALUE;
        at.lines_label = pv.status_x + LINES_LABEL;
        at.lines_value = pv.status_x + LINES_VALUE;
        return at;
    }
    // From one cell after FILES on: each label, a small gap, its value, and a cell between fields.
    const bool narrow = at.digits >= 8;
    at.font = narrow ? Font::narrow : Font::fixed;
    // Labels stay in the fixed font even when the values are narrow, so the two widths are
    // reckoned apart.
    const int value_width = at.digits * (narrow ? NARROW_WIDTH_PX : CHAR_WIDTH_PX);
    const int gap = narrow ? 2 : 4;
    int x = pv.status_x + FILES_FIELD.x + (FILES_FIELD.width + 1) * CHAR_WIDTH_PX;
    // Each call places one field at x and moves x past it, so the calls must follow the order on
    // the strip, from left to right. label_cells is the label's length: 4 for TOP: and BOT:, 6 for
    // LINES:.
    const auto field = [&](int label_cells, int& label, int& value) {
        label = x;
        value = x + label_cells * CHAR_WIDTH_PX + gap;
        x = value + value_width + CHAR_WIDTH_PX;
    };
    field(4, at.top_label, at.top_value);
    field(4, at.bot_label, at.bot_value);
    field(6, at.lines_label, at.lines_value);
    return at;
}

void draw_page_numbers(DrawingSurface& d, const PageView& pv, const ColourScheme& c, int last_line) {
    // The places are worked out again from the same position and last_line, so the values land
    // beside the labels draw_status_strip drew. A different last_line could give another digit
    // count and other places.
    const PageNumberPlaces at = page_number_places(pv, last_line);
    d.draw_text(Surface::main, at.top_value, pv.status_y,
                whole_number(std::int64_t{pv.top_line} + 1, at.digits), c.data_fg, c.status_bg, at.font);
    d.draw_text(Surface::main, at.bot_value, pv.status_y,
                whole_number(std::int64_t{pv.bottom_line} + 1, at.digits), c.data_fg, c.status_bg, at.font);
}

}  // namespace tarvello
