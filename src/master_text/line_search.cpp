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
template <bool Fold>
inline __m128i load16(const unsigned char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if constexpr (!Fold) {
        return v;
    } else {
        // Unsigned range tests through a signed compare after a shift of the range to -128.
        const __m128i lower = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - 0x61))),
                                             _mm_set1_epi8(static_cast<char>(-128 + 26)));
        const __m128i accented =
            _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - 0xE0))),
                           _mm_set1_epi8(static_cast<char>(-128 + 31)));
        return _mm_sub_epi8(v, _mm_and_si128(_mm_or_si128(lower, accented), _mm_set1_epi8(0x20)));
    }
}
#endif

// Candidates are the places where the key's first and last bytes both match,
// sixteen places at a time; each is then compared in full.
template <bool Fold>
int find(const unsigned char* text, std::size_t n, const unsigned char* key, std::size_t k) {
    const std::size_t last_start = n - k;  // n >= k >= 1
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(static_cast<char>(key[0]));
    const __m128i last = _mm_set1_epi8(static_cast<char>(key[k - 1]));
    for (; i + 16 <= last_start + 1; i += 16) {
        const __m128i a = _mm_cmpeq_epi8(load16<Fold>(text + i), first);
        const __m128i b = _mm_cmpeq_epi8(load16<Fold>(text + i + k - 1), last);
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(a, b)));
        while (mask != 0) {
            const unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
            if (k <= 2 || same_at<Fold>(text + i + bit + 1, key + 1, k - 2))
                return static_cast<int>(i + bit) + 1;
            mask &= mask - 1;
        }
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
