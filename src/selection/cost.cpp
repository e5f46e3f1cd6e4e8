#include <limits>

#include "selection/selection.h"

namespace tarvello {

namespace {

constexpr std::int64_t QIC_LOW = 50'000'000;
constexpr std::int64_t QIC_UNIT = 120'000'000;
constexpr std::int64_t ZIP_LOW = 100'000'000;
constexpr std::int64_t INT64_TOP = std::numeric_limits<std::int64_t>::max();

// The cost in whole cents, rounded half up. The per-byte rates are exact
// decimal fractions, so integer arithmetic gives the true value; a double
// product such as 119999999 * 0.0000006 lands a hair below 72 and would
// round the wrong way at a half cent.
std::int64_t cost_cents(std::int64_t bytes, int medium, const OtherMedium& other) {
    if (medium == MEDIUM_OTHER) {
        std::int64_t cents = 0;
        // A price beyond what 64 bits of cents hold stays at the largest.
        if (__builtin_mul_overflow(media_needed(bytes, other), other.price_cents, &cents)) return INT64_TOP;
        return cents;
    }
    if (medium == MEDIUM_QIC80) {
        if (bytes < QIC_LOW) return 3000;
        if (bytes < QIC_UNIT) {
            // bytes * 0.0000006 dollars = bytes * 6 / 100000 cents
            const std::int64_t q = bytes / 100'000, r = bytes % 100'000;
            return q * 6 + (r * 6 + 50'000) / 100'000;
        }
        // 50 dollars per whole unit, then rest * 0.00000042 dollars = rest * 42 / 1000000 cents
        const std::int64_t units = bytes / QIC_UNIT, rest = bytes % QIC_UNIT;
        return units * 5000 + (rest * 42 + 500'000) / 1'000'000;
    }
    if (medium == MEDIUM_ZIP) {
        if (bytes <= ZIP_LOW) return 4000;
        const std::int64_t q = bytes / 100'000, r = bytes % 100'000;
        return q * 4 + (r * 4 + 50'000) / 100'000;
    }
    return 18000;
}

}  // namespace

std::int64_t media_needed(std::int64_t bytes, const OtherMedium& other) {
    if (bytes <= 0 || other.capacity <= 0) return 0;
    return bytes / other.capacity + (bytes % other.capacity != 0);
}

double cost_of(std::int64_t bytes, int medium, const OtherMedium& other) {
    if (medium == MEDIUM_OTHER)
        return static_cast<double>(media_needed(bytes, other)) * static_cast<double>(other.price_cents) /
               100.0;
    if (medium == MEDIUM_QIC80) {
        if (bytes < QIC_LOW) return 30.0;
        if (bytes < QIC_UNIT) return static_cast<double>(bytes) * 0.0000006;
        const std::int64_t whole_units = bytes / QIC_UNIT;
        double cost = 50.0 * static_cast<double>(whole_units);
        const std::int64_t rest = bytes % QIC_UNIT;
        if (rest >= 1) cost += static_cast<double>(rest) * 0.00000042;
        return cost;
    }
    if (medium == MEDIUM_ZIP) {
        if (bytes <= ZIP_LOW) return 40.0;
        return static_cast<double>(bytes) * 0.0000004;
    }
    return 180.0;
}

std::string cost_text_for(std::int64_t bytes, int medium, const OtherMedium& other) {
    const std::int64_t cents = cost_cents(bytes, medium, other);
    const std::int64_t fraction = cents % 100;
    std::string text = std::to_string(cents / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
    // Six characters, blanks on the left; a larger cost is written whole,
    // never as its last digits.
    if (text.size() >= 6) return text;
    return std::string(6 - text.size(), ' ') + text;
}

std::string compute_cost(const Totals& t) { return cost_text_for(t.selected_bytes, t.medium, t.other); }

char medium_letter_of(int medium) {
    switch (medium) {
        case MEDIUM_QIC80: return 'T';
        case MEDIUM_ZIP: return 'Z';
        case MEDIUM_OTHER: return 'O';
        default: return 'C';
    }
}

void set_medium(Totals& t, int medium) {
    t.medium = medium;
    t.medium_letter = std::string(1, medium_letter_of(medium));
    t.cost_text = compute_cost(t);
}

void update_cost(Totals& t) { t.cost_text = compute_cost(t); }

void clear_counts(Totals& t) {
    t.selected_files = t.selected_plain = 0;
    t.selected_bytes = 0;
}

void set_other_medium(Totals& t, const OtherMedium& other) { t.other = other; }

}  // namespace tarvello
