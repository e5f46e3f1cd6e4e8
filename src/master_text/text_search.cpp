// The line scans over a text's block: one pass over the bytes of all the
// lines at once, with no set-up per line. Places where the key's first and
// last bytes both match are found 32 (or 16) bytes at a time; each is then
// compared in full and taken only when it lies inside one line.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string_view>
#include <vector>

#include "master_text/master_text.h"
#include "master_text/text_search.h"
#include "platform/cpu.h"
#include "platform/threads.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TARVELLO_X86 1
#endif

namespace tarvello {

namespace {

constexpr std::size_t NONE = static_cast<std::size_t>(-1);

// A key in the form it is compared in, with the bytes of the text that its
// first and last bytes stand for (two when the comparison folds and the byte
// is a capital, one otherwise).
struct Pattern {
    const unsigned char* key;
    std::size_t k;
    bool fold;
    unsigned char first_a, first_b, last_a, last_b;
    bool possible = true;  // some byte of the text can match the first and last bytes

    Pattern(std::string_view key_text, bool folding)
        : key(reinterpret_cast<const unsigned char*>(key_text.data())), k(key_text.size()), fold(folding) {
        possible = stand_for(key[0], first_a, first_b) && stand_for(key[k - 1], last_a, last_b);
    }

    // The bytes whose compared form is `c`, from the folding table.
    bool stand_for(unsigned char c, unsigned char& a, unsigned char& b) const {
        if (!fold) {
            a = b = c;
            return true;
        }
        const Preimages& p = preimages()[c];
        if (p.count == 0 || p.count > 2) return false;  // the rule maps at most two bytes to one
        a = p.bytes[0];
        b = p.bytes[p.count - 1];
        return true;
    }

    struct Preimages {
        int count = 0;
        unsigned char bytes[3] = {};
    };
    // Made once from the table: a key is set up without a look at all 256 bytes.
    static const std::array<Preimages, 256>& preimages() {
        static const std::array<Preimages, 256> table = [] {
            std::array<Preimages, 256> t{};
            for (int byte = 0; byte < 256; ++byte) {
                Preimages& p = t[FOLD_TABLE[static_cast<std::size_t>(byte)]];
                if (p.count < 3) p.bytes[p.count] = static_cast<unsigned char>(byte);
                ++p.count;
            }
            return t;
        }();
        return table;
    }

    bool first_matches(unsigned char c) const { return c == first_a || c == first_b; }
    bool last_matches(unsigned char c) const { return c == last_a || c == last_b; }

    // The first and last bytes already match at `p`.
    bool rest_matches(const unsigned char* p) const {
        if (k <= 2) return true;
        if (!fold) return std::memcmp(p + 1, key + 1, k - 2) == 0;
        for (std::size_t i = 1; i + 1 < k; ++i)
            if (FOLD_TABLE[p[i]] != key[i]) return false;
        return true;
    }
};

#if defined(TARVELLO_X86)
// A mask of the places among sixteen whose byte is `a` or `b`.
inline unsigned either16(const unsigned char* p, __m128i a, __m128i b) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b))));
}

__attribute__((target("avx2"))) inline unsigned either32(const unsigned char* p, __m256i a, __m256i b) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(v, a), _mm256_cmpeq_epi8(v, b))));
}

// Candidates among the 32 places from `at`, as a bit mask.
__attribute__((target("avx2"))) inline unsigned candidates32(const unsigned char* at, const Pattern& pt,
                                                             const __m256i* v) {
    return either32(at, v[0], v[1]) & either32(at + pt.k - 1, v[2], v[3]);
}

// The same for a key compared exactly: one comparison for each end's byte.
__attribute__((target("avx2"))) inline unsigned exact32(const unsigned char* at, std::size_t k, __m256i first,
                                                        __m256i last) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k - 1));
    return static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
}

__attribute__((target("avx2"))) std::size_t first_exact_avx2(const unsigned char* t, std::size_t& i,
                                                             std::size_t stop, const Pattern& pt) {
    const __m256i first = _mm256_set1_epi8(static_cast<char>(pt.first_a));
    const __m256i last = _mm256_set1_epi8(static_cast<char>(pt.last_a));
    for (; i + 64 <= stop; i += 64) {
        unsigned lo = exact32(t + i, pt.k, first, last), hi = exact32(t + i + 32, pt.k, first, last);
        if ((lo | hi) == 0) continue;
        for (; lo != 0; lo &= lo - 1)
            if (pt.rest_matches(t + i + __builtin_ctz(lo))) return i + __builtin_ctz(lo);
        for (; hi != 0; hi &= hi - 1)
            if (pt.rest_matches(t + i + 32 + __builtin_ctz(hi))) return i + 32 + __builtin_ctz(hi);
    }
    return NONE;
}

__attribute__((target("avx2"))) std::size_t first_avx2(const unsigned char* t, std::size_t& i,
                                                       std::size_t stop, const Pattern& pt) {
    if (pt.first_a == pt.first_b && pt.last_a == pt.last_b) {
        const std::size_t at = first_exact_avx2(t, i, stop, pt);
        if (at != NONE) return at;
    }
    const __m256i v[4] = {
        _mm256_set1_epi8(static_cast<char>(pt.first_a)), _mm256_set1_epi8(static_cast<char>(pt.first_b)),
        _mm256_set1_epi8(static_cast<char>(pt.last_a)), _mm256_set1_epi8(static_cast<char>(pt.last_b))};
    // Places i .. stop - 1 may start a match.
    for (; i + 64 <= stop; i += 64) {
        unsigned lo = candidates32(t + i, pt, v), hi = candidates32(t + i + 32, pt, v);
        if ((lo | hi) == 0) continue;
        for (; lo != 0; lo &= lo - 1)
            if (pt.rest_matches(t + i + __builtin_ctz(lo))) return i + __builtin_ctz(lo);
        for (; hi != 0; hi &= hi - 1)
            if (pt.rest_matches(t + i + 32 + __builtin_ctz(hi))) return i + 32 + __builtin_ctz(hi);
    }
    for (; i + 32 <= stop; i += 32)
        for (unsigned m = candidates32(t + i, pt, v); m != 0; m &= m - 1)
            if (pt.rest_matches(t + i + __builtin_ctz(m))) return i + __builtin_ctz(m);
    return NONE;  // the shorter steps go on from i
}

__attribute__((target("avx2"))) std::size_t last_avx2(const unsigned char* t, std::size_t from,
                                                      std::size_t& stop, const Pattern& pt) {
    const __m256i v[4] = {
        _mm256_set1_epi8(static_cast<char>(pt.first_a)), _mm256_set1_epi8(static_cast<char>(pt.first_b)),
        _mm256_set1_epi8(static_cast<char>(pt.last_a)), _mm256_set1_epi8(static_cast<char>(pt.last_b))};
    for (; stop >= from + 32; stop -= 32) {
        const std::size_t base = stop - 32;
        for (unsigned m = candidates32(t + base, pt, v); m != 0;) {
            const unsigned bit = 31 - static_cast<unsigned>(__builtin_clz(m));
            if (pt.rest_matches(t + base + bit)) return base + bit;
            m &= ~(1u << bit);
        }
    }
    return NONE;
}
#endif

// The first place in [i, stop) where the key matches, or NONE; the text holds
// at least stop + k - 1 bytes.
std::size_t first_match(const unsigned char* t, std::size_t i, std::size_t stop, const Pattern& pt) {
#if defined(TARVELLO_X86)
    if (cpu_has_avx2()) {
        const std::size_t at = first_avx2(t, i, stop, pt);
        if (at != NONE) return at;
    }
    const __m128i fa = _mm_set1_epi8(static_cast<char>(pt.first_a)),
                  fb = _mm_set1_epi8(static_cast<char>(pt.first_b));
    const __m128i la = _mm_set1_epi8(static_cast<char>(pt.last_a)),
                  lb = _mm_set1_epi8(static_cast<char>(pt.last_b));
    for (; i + 16 <= stop; i += 16)
        for (unsigned m = either16(t + i, fa, fb) & either16(t + i + pt.k - 1, la, lb); m != 0; m &= m - 1)
            if (pt.rest_matches(t + i + __builtin_ctz(m)))
                return i + static_cast<std::size_t>(__builtin_ctz(m));
#endif
    for (; i < stop; ++i)
        if (pt.first_matches(t[i]) && pt.last_matches(t[i + pt.k - 1]) && pt.rest_matches(t + i)) return i;
    return NONE;
}

// The last place in [from, stop) where the key matches, or NONE.
std::size_t last_match(const unsigned char* t, std::size_t from, std::size_t stop, const Pattern& pt) {
#if defined(TARVELLO_X86)
    if (cpu_has_avx2()) {
        const std::size_t at = last_avx2(t, from, stop, pt);
        if (at != NONE) return at;
    }
#endif
    while (stop > from) {
        const std::size_t i = --stop;
        if (pt.first_matches(t[i]) && pt.last_matches(t[i + pt.k - 1]) && pt.rest_matches(t + i)) return i;
    }
    return NONE;
}

// A stretch this long is searched by several threads at once, in pieces
// taken in the search's order. No piece past one that holds a match is
// begun, so a match near the start costs little more than on one thread.
constexpr std::size_t WIDE_STRETCH = std::size_t{32} << 20;
constexpr std::size_t PIECE = std::size_t{4} << 20;
constexpr unsigned MOST_THREADS = 8;

// The match `find` gives in the first piece, in the search's order, of the
// places [from, stop) that holds one, or NONE; `upward` takes the pieces
// from the end.
template <class Find>
std::size_t search_in_pieces(std::size_t from, std::size_t stop, bool upward, const Find& find) {
    const std::size_t pieces = (stop - from + PIECE - 1) / PIECE;
    std::vector<std::size_t> found(pieces, NONE);
    std::atomic<std::size_t> next{0}, first_found{pieces};
    const auto work = [&] {
        for (;;) {
            const std::size_t j = next.fetch_add(1);
            if (j >= pieces || j > first_found.load()) return;
            const std::size_t near = j * PIECE, far = std::min((j + 1) * PIECE, stop - from);
            found[j] = upward ? find(stop - far, stop - near) : find(from + near, from + far);
            if (found[j] == NONE) continue;
            std::size_t seen = first_found.load();
            while (j < seen && !first_found.compare_exchange_weak(seen, j)) {
            }
        }
    };
    run_on_threads(threads_at_most(MOST_THREADS), [&](unsigned) { work(); });
    for (const std::size_t at : found)
        if (at != NONE) return at;
    return NONE;
}

std::size_t first_match_in(const unsigned char* t, std::size_t i, std::size_t stop, const Pattern& pt) {
    if (stop - i < WIDE_STRETCH) return first_match(t, i, stop, pt);
    return search_in_pieces(i, stop, false,
                            [&](std::size_t a, std::size_t b) { return first_match(t, a, b, pt); });
}

std::size_t last_match_in(const unsigned char* t, std::size_t from, std::size_t stop, const Pattern& pt) {
    if (stop - from < WIDE_STRETCH) return last_match(t, from, stop, pt);
    return search_in_pieces(from, stop, true,
                            [&](std::size_t a, std::size_t b) { return last_match(t, a, b, pt); });
}

}  // namespace

namespace {

// A UTF-8 text with Match Case off: each line folded into a copy by the
// UTF-8 rule, which keeps every character's place, then compared exactly.
TextStop scan_folded_utf8(const TextBlock& text, std::string_view key, int from_line, int to_line, int step,
                          int none) {
    std::string line;
    for (int n = from_line; step > 0 ? n <= to_line : n >= to_line; n += step) {
        const std::string_view stored = text.line(n);
        if (stored.size() < key.size()) continue;
        line.assign(stored);
        fold_case(line, TextEncoding::utf8);
        if (const int column = find_in_line(line, key, false)) return {n, column};
    }
    return {none, 0};
}

}  // namespace

int find_in_line(std::string_view line, std::string_view key, bool fold, TextEncoding encoding) {
    if (key.empty()) return 1;
    if (key.size() > line.size()) return 0;
    if (fold && encoding == TextEncoding::utf8) return find_in_line(folded(line, encoding), key, false);
    const Pattern pt(key, fold);
    if (!pt.possible) return 0;
    const std::size_t at =
        first_match(reinterpret_cast<const unsigned char*>(line.data()), 0, line.size() - key.size() + 1, pt);
    return at == NONE ? 0 : static_cast<int>(at) + 1;
}

TextStop scan_text_down(const TextBlock& text, std::string_view key, bool fold, int start, int last,
                        TextEncoding encoding) {
    if (start > last) return {start, -1};
    if (key.empty()) return {start, 1};
    // Lines outside the text are empty and hold no key.
    const int from_line = std::max(start, 0), to_line = std::min(last, text.size() - 1);
    if (from_line > to_line) return {last, 0};
    if (fold && encoding == TextEncoding::utf8)
        return scan_folded_utf8(text, key, from_line, to_line, 1, last);
    const Pattern pt(key, fold);
    if (!pt.possible) return {last, 0};
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t end = text.end(to_line);
    std::size_t from = text.start(from_line);
    while (from + pt.k <= end) {
        const std::size_t at = first_match_in(t, from, end - pt.k + 1, pt);
        if (at == NONE) break;
        const int line = text.line_at(at);
        if (at + pt.k <= text.end(line)) return {line, static_cast<int>(at - text.start(line)) + 1};
        // Past the line's end: no later place in this line fits either.
        from = text.next(line);
    }
    return {last, 0};
}

TextStop scan_text_up(const TextBlock& text, std::string_view key, bool fold, int start, int first,
                      TextEncoding encoding) {
    if (start < first) return {start, -1};
    if (key.empty()) return {start, 1};
    const int from_line = std::max(first, 0), to_line = std::min(start, text.size() - 1);
    if (from_line > to_line) return {first, 0};
    if (fold && encoding == TextEncoding::utf8)
        return scan_folded_utf8(text, key, to_line, from_line, -1, first);
    const Pattern pt(key, fold);
    if (!pt.possible) return {first, 0};
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t from = text.start(from_line);
    std::size_t end = text.end(to_line);
    while (from + pt.k <= end) {
        const std::size_t at = last_match_in(t, from, end - pt.k + 1, pt);
        if (at == NONE) break;
        const int line = text.line_at(at);
        if (at + pt.k <= text.end(line)) {
            // The last line holding the key; its column is that of its first occurrence.
            const std::size_t in_line = first_match(t, text.start(line), text.end(line) - pt.k + 1, pt);
            return {line, static_cast<int>(in_line - text.start(line)) + 1};
        }
        // Only places ending inside this line or before it are left.
        end = text.end(line);
    }
    return {first, 0};
}

}  // namespace tarvello
