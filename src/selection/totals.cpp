/*
 * Turns marks into counts of bytes, files and plain lines, and refreshes the cost text from them.
 * One path follows a single line: flip_mark changes the mark, then tally_text adds or subtracts
 * that line. The other starts from zero and adds up marked lines, through the ordered list or
 * straight from the bits. Both ask file_size with the current layout whether a line is a file, so
 * after a change of layout the totals need a recount before more lines are subtracted.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "selection/selection.h"

namespace tarvello {

namespace {

constexpr std::size_t FIELD_START = 12;  // column 13, 0-based
constexpr std::size_t FIELD_WIDTH = 10;  // to column 22

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Larger than the bases used here, so any other character ends the number.
    return 99;
}

// Digits of one base from `at`; nothing read gives 0. A value beyond 64 bits
// is reported as out of range.
std::int64_t read_based(std::string_view s, std::size_t at, int base, bool& out_of_range) {
    std::int64_t value = 0;
    for (; at < s.size() && digit_value(s[at]) < base; ++at) {
        // Tested before multiplying, because signed overflow is undefined. size_field passes at
        // most nine digits after a prefix, 36 bits in base 16.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit_value(s[at])) / base) {
            out_of_range = true;
            return 0;
        }
        value = value * base + digit_value(s[at]);
    }
    return value;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Sign, digits, fraction and exponent (E, e, D or d) as far as they go.
double read_decimal(std::string_view s, std::size_t at) {
    // The number is rebuilt in the form from_chars takes: no leading plus, and e for each exponent
    // letter, so 1D3 becomes 1e3 and reads as 1000.
    std::string number;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        if (s[at] == '-') number += '-';
        ++at;
    }
    bool any_digit = false;
    for (; at < s.size() && is_digit(s[at]); ++at, any_digit = true) number += s[at];
    if (at < s.size() && s[at] == '.') {
        number += '.';
        for (++at; at < s.size() && is_digit(s[at]); ++at, any_digit = true) number += s[at];
    }
    // A lone sign or point is no number and gives 0.
    if (!any_digit) return 0.0;
    if (at < s.size() && (s[at] == 'E' || s[at] == 'e' || s[at] == 'D' || s[at] == 'd')) {
        std::size_t e = at + 1;
        std::string exponent = "e";
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) exponent += s[e++];
        const std::size_t first_digit = e;
        for (; e < s.size() && is_digit(s[e]); ++e) exponent += s[e];
        // An exponent letter without digits does not continue the number.
        if (e > first_digit) number += exponent;
    }
    double value = 0.0;
    // from_chars ignores the locale, which Qt sets from the environment.
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // A negative exponent means the value was too small, not too large. The infinity returned
        // otherwise fails the range test in size_field, which then gives 0.
        if (number.find("e-") != std::string::npos) return 0.0;  // too small
        return number[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

}  // namespace

std::int64_t size_field(std::string_view line) {
    // A line of 12 characters or fewer has no column 13, and substr would throw for one shorter
    // than 12.
    if (line.size() <= FIELD_START) return 0;
    const std::string_view piece = line.substr(FIELD_START, FIELD_WIDTH);
    std::size_t at = 0;
    while (at < piece.size() && (piece[at] == ' ' || piece[at] == '\t')) ++at;
    if (at >= piece.size()) return 0;

    bool out_of_range = false;
    std::int64_t value = 0;
    const char first = piece[at];
    const char second = at + 1 < piece.size() ? piece[at + 1] : '\0';
    // The prefix picks the base: $1F and &H1F give 31, %101 gives 5, &O17 gives 15. Anything else
    // is read as decimal.
    if (first == '$') {
        value = read_based(piece, at + 1, 16, out_of_range);
    } else if (first == '%') {
        value = read_based(piece, at + 1, 2, out_of_range);
    } else if (first == '&' && (second == 'H' || second == 'h')) {
        value = read_based(piece, at + 2, 16, out_of_range);
    } else if (first == '&' && (second == 'X' || second == 'x')) {
        value = read_based(piece, at + 2, 2, out_of_range);
    } else if (first == '&' && (second == 'O' || second == 'o' || second == 'Q' || second == 'q')) {
        value = read_based(piece, at + 2, 8, out_of_range);
    } else {
        // Reading stops at the first character that does not fit, so 1234.9 gives 1234 and 1,234
        // gives 1.
        const double d = std::trunc(read_decimal(piece, at));
        // Beyond the signed 64-bit range the line is a plain line (2^63 is
        // the first double past it).
        constexpr double TOP = 9223372036854775808.0;
        // The test comes before the cast, since casting a double outside the target's range is
        // undefined.
        if (!(d >= -TOP && d < TOP)) return 0;
        value = static_cast<std::int64_t>(d);
    }
    return out_of_range ? 0 : value;
}

namespace {

// Totals of terabytes fit 64 bits many times over; a sum that would pass
// them stays at the largest, so it never reads as a small number.
void add_bytes(std::int64_t& total, std::int64_t size) {
    if (__builtin_add_overflow(total, size, &total)) total = std::numeric_limits<std::int64_t>::max();
}

}  // namespace

// Reads the mark as it is now, so set_mark must run first; otherwise the line would be counted the
// wrong way.
bool tally_line(Totals& t, const Selection& s, const MasterText& m, int line) {
    return tally_text(t, get_line(m, line), is_marked(s, line));
}

bool tally_text(Totals& t, std::string_view line, bool marked) {
    const std::optional<std::int64_t> size = file_size(line, t.layout);
    if (size) {
        if (marked) {
            ++t.selected_files;
            add_bytes(t.selected_bytes, *size);
        } else {
            --t.selected_files;
            t.selected_bytes -= *size;
            // If either figure falls below zero, both restart at zero, so bytes are not left
            // standing without files.
            if (t.selected_bytes < 0 || t.selected_files < 0) {
                t.selected_bytes = 0;
                t.selected_files = 0;
            }
        }
        return true;
    }
    if (marked) {
        ++t.selected_plain;
    } else if (--t.selected_plain < 0) {
        t.selected_plain = 0;
    }
    // Plain lines have no bytes, so the cost stays as it was and the caller can skip it.
    return false;
}

bool update_totals_for_line(Totals& t, const Selection& s, const MasterText& m, int line) {
    if (!tally_line(t, s, m, line)) return false;
    t.cost_text = compute_cost(t);
    return true;
}

namespace {

void count_line(Totals& t, const MasterText& m, int line) {
    if (const auto size = file_size(get_line(m, line), t.layout)) {
        ++t.selected_files;
        add_bytes(t.selected_bytes, *size);
    } else {
        ++t.selected_plain;
    }
}

// Leaves cost_text alone, so the callers compute it again once the counting is done.
void clear_totals(Totals& t) {
    t.selected_files = 0;
    t.selected_plain = 0;
    t.selected_bytes = 0;
}

}  // namespace

void recount_totals(Totals& t, Selection& s, const MasterText& m) {
    clear_totals(t);
    build_selected_list(s, m);
    for (int line : s.selected_list) {
        // The first -1 ends the list; the slots after it are filler.
        if (line < 0) break;
        count_line(t, m, line);
    }
    t.cost_text = compute_cost(t);
}

void count_marked_totals(Totals& t, const Selection& s, const MasterText& m) {
    clear_totals(t);
    const int last = std::min(m.last_line, MARK_BITS - 1);
    for (int line = 0; line <= last; ++line)
        if (is_marked(s, line)) count_line(t, m, line);
    t.cost_text = compute_cost(t);
}

// The line must have a mark bit. Outside that range set_mark does nothing, yet the line would
// still be taken off the totals as unmarked.
MarkChange flip_mark(Selection& s, Totals& t, const MasterText& m, int line) {
    set_mark(s, line, !is_marked(s, line));
    return {line, update_totals_for_line(t, s, m, line)};
}

}  // namespace tarvello
