#include "master_text/line_search.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvello {

namespace {

inline unsigned char fold_byte(unsigned char c) {
    const bool lower = static_cast<unsigned char>(c - 0x61) < 26;
    const bool accented = static_cast<unsigned char>(c - 0xE0) < 31;
    return static_cast<unsigned char>(c - ((lower | accented) ? 0x20 : 0));
}

template <bool Fold>
inline bool same_at(const unsigned char* text, const unsigned char* key, std::size_t n) {
    if constexpr (!Fold) {
        return std::memcmp(text, key, n) == 0;
    } else {
        for (std::size_t i = 0; i < n; ++i)
            if (fold_byte(text[i]) != key[i]) return false;
        return true;
    }
}

#if defined(__SSE2__)
// The bytes whose folded form is `c`: c itself unless c is a lower-case
// letter, and c + 0x20 when c is a capital; both the same byte when only one
// is. False when no byte folds to c.
bool bytes_folding_to(unsigned char c, unsigned char& a, unsigned char& b) {
    const auto above = static_cast<unsigned char>(c + 0x20);
    const bool self = fold_byte(c) == c, capital = fold_byte(above) == c;
    if (!self && !capital) return false;
    a = self ? c : above;
    b = capital ? above : c;
    return true;
}

// A mask of the places among sixteen whose byte is `a` or `b`.
inline __m128i either(const unsigned char* p, __m128i a, __m128i b) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b));
}
#endif

// Candidates are the places where the key's first and last bytes both match,
// sixteen places at a time; each is then compared in full.
template <bool Fold>
int find(const unsigned char* text, std::size_t n, const unsigned char* key, std::size_t k) {
    const std::size_t last_start = n - k;  // n >= k >= 1
    std::size_t i = 0;
#if defined(__SSE2__)
    // Folding, the first and last bytes of the key each match one or two bytes of the line.
    unsigned char first_a = key[0], first_b = key[0], last_a = key[k - 1], last_b = key[k - 1];
    if (Fold && !(bytes_folding_to(key[0], first_a, first_b) && bytes_folding_to(key[k - 1], last_a, last_b)))
        return 0;
    const __m128i fa = _mm_set1_epi8(static_cast<char>(first_a)),
                  fb = _mm_set1_epi8(static_cast<char>(first_b));
    const __m128i la = _mm_set1_epi8(static_cast<char>(last_a)),
                  lb = _mm_set1_epi8(static_cast<char>(last_b));
    // The last step may go back over places already tested: none of them matched.
    for (bool last_step = false; !last_step && i <= last_start;) {
        if (i + 16 > last_start + 1) {
            if (last_start + 1 < 16) break;
            i = last_start + 1 - 16;
            last_step = true;
        }
        const __m128i a = either(text + i, fa, fb);
        const __m128i b = either(text + i + k - 1, la, lb);
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(a, b)));
        while (mask != 0) {
            const unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
            if (k <= 2 || same_at<Fold>(text + i + bit + 1, key + 1, k - 2))
                return static_cast<int>(i + bit) + 1;
            mask &= mask - 1;
        }
        i += 16;
    }
#endif
    for (; i <= last_start; ++i) {
        const unsigned char c = Fold ? fold_byte(text[i]) : text[i];
        if (c == key[0] && same_at<Fold>(text + i + 1, key + 1, k - 1)) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace

int find_in_line(std::string_view line, std::string_view key, bool fold) {
    if (key.empty()) return 1;
    if (key.size() > line.size()) return 0;
    const auto* t = reinterpret_cast<const unsigned char*>(line.data());
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    return fold ? find<true>(t, line.size(), k, key.size()) : find<false>(t, line.size(), k, key.size());
}

}  // namespace tarvello
