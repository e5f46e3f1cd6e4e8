#include <array>
#include <cstdint>
#include <cstring>

#include "search/search.h"

namespace tarvello {

namespace {

// a-z and 0xE0-0xFE (0xF7 included) lose 0x20, every other byte stays.
// No locale is consulted.
constexpr unsigned char fold_byte(unsigned char c) {
    const bool lower = c >= 0x61 && c <= 0x7A;
    const bool accented = c >= 0xE0 && c <= 0xFE;
    return static_cast<unsigned char>((lower || accented) ? c - 0x20 : c);
}

constexpr std::uint64_t ONES = 0x0101010101010101ULL;
constexpr std::uint64_t HIGH = 0x8080808080808080ULL;

// The same rule on eight bytes at once, for folding whole texts and keys.
constexpr std::uint64_t fold_eight(std::uint64_t x) {
    const std::uint64_t low7 = x & ~HIGH;
    // High bit of each byte: its low seven bits are >= c (no carry between bytes).
    const auto at_least = [low7](unsigned c) { return (low7 + ONES * (0x80 - c)) & HIGH; };
    const std::uint64_t lower = at_least(0x61) & ~at_least(0x7B) & ~x;    // 0x61-0x7A
    const std::uint64_t accented = at_least(0x60) & ~at_least(0x7F) & x;  // 0xE0-0xFE
    // Every byte that folds has 0x20 set, so clearing it is the subtraction.
    return x ^ ((lower | accented) >> 2);
}

constexpr bool fold_word_agrees() {
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned lane = 0; lane < 8; ++lane) {
            // The byte in one lane, its neighbours varied, so carries would show.
            const std::uint64_t others = (b * 0x9E3779B97F4A7C15ULL) & ~(0xFFULL << (8 * lane));
            const std::uint64_t word = others | (std::uint64_t{b} << (8 * lane));
            const auto got = static_cast<unsigned char>(fold_eight(word) >> (8 * lane));
            if (got != fold_byte(static_cast<unsigned char>(b))) return false;
        }
    return true;
}
static_assert(fold_word_agrees());

constexpr std::array<unsigned char, 256> make_fold_table() {
    std::array<unsigned char, 256> table{};
    for (unsigned b = 0; b < 256; ++b) table[b] = fold_byte(static_cast<unsigned char>(b));
    return table;
}

}  // namespace

const std::array<unsigned char, 256> FOLD_TABLE = make_fold_table();

std::uint64_t fold_word(std::uint64_t eight_bytes) { return fold_eight(eight_bytes); }

void fold_case(std::string& text) {
    char* p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        word = fold_eight(word);
        std::memcpy(p + i, &word, 8);
    }
    for (; i < n; ++i) p[i] = static_cast<char>(fold_byte(static_cast<unsigned char>(p[i])));
}

std::string folded(std::string_view text) {
    std::string out(text);
    fold_case(out);
    return out;
}

}  // namespace tarvello
