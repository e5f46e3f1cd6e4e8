#include <array>
#include <cstdint>
#include <cstring>

#include "master_text/text_search.h"
#include "platform/unicode.h"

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

char32_t upper_letter(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 0x20 : c;
    // Latin-1, as the 8-bit rule folds it, without the division sign.
    if (c >= 0xE0 && c <= 0xFE) return c == 0xF7 ? c : c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs capital and small letters; a few stand alone.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x178 || c == 0x17F) return c;
        const bool capital_even = c <= 0x137 || (c >= 0x14A && c <= 0x177);
        if (capital_even) return (c & 1) ? c - 1 : c;
        return (c & 1) ? c : c - 1;
    }
    // Greek and Cyrillic.
    if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? 0x3A3 : c - 0x20;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

namespace {

// Every letter upper_letter() changes keeps its length in UTF-8 (two bytes,
// or one for ASCII), so a folded line has its characters where the line has
// them, and a match in it is a match at the same bytes of the line.
void fold_utf8(std::string& text) {
    char* p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & HIGH) == 0) {
                // ASCII alone: the 8-bit rule folds only a to z here.
                word = fold_eight(word);
                std::memcpy(p + i, &word, 8);
                i += 8;
                continue;
            }
        }
        const auto b = static_cast<unsigned char>(p[i]);
        if (b < 0x80) {
            p[i] = static_cast<char>(fold_byte(b));
            ++i;
            continue;
        }
        const Utf8Char ch = decode_utf8(text, i);
        if (ch.length == 2) {
            const char32_t upper = upper_letter(ch.code);
            if (upper != ch.code) {
                p[i] = static_cast<char>(0xC0 | (upper >> 6));
                p[i + 1] = static_cast<char>(0x80 | (upper & 0x3F));
            }
        }
        i += ch.length;
    }
}

}  // namespace

void fold_case(std::string& text, TextEncoding encoding) {
    if (encoding == TextEncoding::utf8) fold_utf8(text);
    else fold_case(text);
}

std::string folded(std::string_view text, TextEncoding encoding) {
    std::string out(text);
    fold_case(out, encoding);
    return out;
}

}  // namespace tarvello
