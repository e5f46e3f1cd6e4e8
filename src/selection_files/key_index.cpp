#include "selection_files/key_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "search/search.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tarvello {

namespace {

// Keys are found eight bytes at a time: a key is a path of 8-byte chunks from
// its start (a key shorter than eight bytes is one short chunk), and the text
// is walked down that path from each place. A key is compared in full only
// where its path has led, for its last few bytes.
constexpr std::size_t CHUNK = 8;

std::uint64_t chunk_at(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

std::uint64_t short_chunk_at(const char* p, std::size_t length) {
    if (length == CHUNK) return chunk_at(p);
    std::uint64_t w = 0;
    std::memcpy(&w, p, length);
    return w;
}

std::uint64_t mix(std::uint64_t w) { return w * 0x9E3779B97F4A7C15ULL; }

// The steps of all paths, (node, chunk) -> next node, in one open table.
class Steps {
public:
    void reserve(std::size_t count) {
        int bits = 6;
        while ((std::size_t{1} << bits) < count * 2) ++bits;
        slots_.assign(std::size_t{1} << bits, Slot{});
        mask_ = (std::size_t{1} << bits) - 1;
        shift_ = 64 - bits;
    }
    int find(int node, std::uint64_t chunk) const {
        for (std::size_t i = place(node, chunk);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.next < 0) return -1;
            if (s.node == node && s.chunk == chunk) return s.next;
        }
    }
    // The next node for (node, chunk), `fresh` when the step is new.
    int add(int node, std::uint64_t chunk, int fresh) {
        for (std::size_t i = place(node, chunk);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.next < 0) {
                s = {chunk, node, fresh};
                return fresh;
            }
            if (s.node == node && s.chunk == chunk) return s.next;
        }
    }

private:
    struct Slot {
        std::uint64_t chunk = 0;
        int node = 0;
        int next = -1;
    };
    std::size_t place(int node, std::uint64_t chunk) const {
        // The top bits of the product: they depend on every bit of the input.
        return static_cast<std::size_t>(mix(chunk ^ mix(static_cast<std::uint64_t>(node) + 1)) >> shift_);
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
};

std::size_t pair_at(const char* p) {
    return static_cast<std::size_t>(static_cast<unsigned char>(p[0]) |
                                    (static_cast<unsigned char>(p[1]) << 8));
}

// The first and second bytes of the keys' beginnings, as two byte sets that
// 32 places at a time are tested against (each byte by its two halves, in a
// table of eight groups: a byte in no set is turned away, a few more pass).
struct PairSets {
    alignas(32) unsigned char first_low[32] = {}, first_high[32] = {};
    alignas(32) unsigned char second_low[32] = {}, second_high[32] = {};
    void add(unsigned char first, unsigned char second) {
        put(first, first_low, first_high);
        put(second, second_low, second_high);
    }

private:
    static void put(unsigned char b, unsigned char* low, unsigned char* high) {
        const auto group = static_cast<unsigned char>(1u << ((b >> 4) & 7));
        // Both halves of the 256-bit registers look up the same 16 entries.
        low[b & 15] |= group;
        low[16 + (b & 15)] |= group;
        high[b >> 4] |= group;
        high[16 + (b >> 4)] |= group;
    }
};

bool pair_in(const std::uint64_t* pairs, const char* p) {
    const std::size_t pair = pair_at(p);
    return (pairs[pair / 64] >> (pair % 64)) & 1;
}

#if defined(__x86_64__)
// The places among 32 from `p` whose byte may be in the set, as bits.
__attribute__((target("avx2"))) inline unsigned maybe_in(const char* p, __m256i low, __m256i high) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i l = _mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble));
    const __m256i h = _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    const __m256i none = _mm256_cmpeq_epi8(_mm256_and_si256(l, h), _mm256_setzero_si256());
    return ~static_cast<unsigned>(_mm256_movemask_epi8(none));
}

// True with `p` at the place found; false with `p` where the rest is to be
// tested byte by byte.
__attribute__((target("avx2"))) bool next_pair_avx2(const char* text, std::size_t& p, std::size_t places,
                                                    const std::uint64_t* pairs, const PairSets& sets) {
    const __m256i fl = _mm256_load_si256(reinterpret_cast<const __m256i*>(sets.first_low));
    const __m256i fh = _mm256_load_si256(reinterpret_cast<const __m256i*>(sets.first_high));
    const __m256i sl = _mm256_load_si256(reinterpret_cast<const __m256i*>(sets.second_low));
    const __m256i sh = _mm256_load_si256(reinterpret_cast<const __m256i*>(sets.second_high));
    // The second byte's load reaches p + 32, which is before `places`.
    for (; p + 32 < places; p += 32)
        for (unsigned m = maybe_in(text + p, fl, fh) & maybe_in(text + p + 1, sl, sh); m != 0; m &= m - 1) {
            const std::size_t at = p + static_cast<std::size_t>(__builtin_ctz(m));
            if (pair_in(pairs, text + at)) {
                p = at;
                return true;
            }
        }
    return false;
}
#endif

// The first place from `p` on, before `places`, whose first two bytes begin
// a key (or `places`). A loop of its own, so its few values stay in registers.
__attribute__((noinline)) std::size_t next_pair(const char* text, std::size_t p, std::size_t places,
                                                const std::uint64_t* pairs, const PairSets& sets) {
#if defined(__x86_64__)
    if (cpu_has_avx2() && next_pair_avx2(text, p, places, pairs, sets)) return p;
#else
    (void)sets;
#endif
    for (; p < places; ++p)
        if (pair_in(pairs, text + p)) return p;
    return places;
}

// A few keys below a node are compared in full; more are told apart by
// their next eight bytes.
constexpr std::size_t FEW = 4;

struct Node {
    bool leaf = true;
    std::vector<int> keys;  // a leaf: every key below; else: the keys that end here
};

// Builds the node for `ids` (sorted, sharing their first `depth` bytes).
void build(std::vector<Node>& nodes, Steps& steps, int node, const std::vector<int>& ids, std::size_t depth,
           const std::vector<std::string_view>& texts) {
    if (ids.size() <= FEW) {
        nodes[static_cast<std::size_t>(node)].keys = ids;
        return;
    }
    nodes[static_cast<std::size_t>(node)].leaf = false;
    std::vector<int> ending, group;
    std::uint64_t chunk = 0;
    const auto flush = [&] {
        if (group.empty()) return;
        const int child = static_cast<int>(nodes.size());
        nodes.emplace_back();
        steps.add(node, chunk, child);
        build(nodes, steps, child, group, depth + CHUNK, texts);
        group.clear();
    };
    for (const int id : ids) {
        const std::string_view key = texts[static_cast<std::size_t>(id)];
        if (key.size() - depth < CHUNK) {
            ending.push_back(id);
            continue;
        }
        const std::uint64_t c = chunk_at(key.data() + depth);
        if (!group.empty() && c != chunk) flush();
        chunk = c;
        group.push_back(id);
    }
    flush();
    nodes[static_cast<std::size_t>(node)].keys = std::move(ending);
}

}  // namespace

KeyIndex::KeyIndex(const std::vector<std::string>& keys, const TextBlock& block, int line_count, bool fold) {
    std::unordered_map<std::string_view, int> distinct;
    std::vector<std::string_view> texts;
    key_of_.reserve(keys.size());
    for (const std::string& key : keys) {
        const auto [at, added] = distinct.try_emplace(key, static_cast<int>(texts.size()));
        if (added) texts.push_back(key);
        key_of_.push_back(at->second);
    }
    lines_.resize(texts.size());

    // The keys in byte order, so keys that begin alike stand together; each
    // is reached by its first (up to) eight bytes from the root of its length.
    std::vector<int> order;
    for (std::size_t id = 0; id < texts.size(); ++id)
        if (!texts[id].empty()) order.push_back(static_cast<int>(id));  // an empty key is never looked up
    std::sort(order.begin(), order.end(), [&texts](int a, int b) {
        return texts[static_cast<std::size_t>(a)] < texts[static_cast<std::size_t>(b)];
    });
    std::vector<Node> nodes(CHUNK + 1);  // nodes 1..8: the roots
    Steps first_steps, steps;
    first_steps.reserve(order.size());
    steps.reserve(order.size());
    std::vector<bool> first_length(CHUNK + 1);
    // A filter on the first chunk turns most places of the text away at once.
    int bits = 10;
    while ((std::size_t{1} << bits) < texts.size() * 64 && bits < 24) ++bits;
    std::vector<std::uint64_t> filter((std::size_t{1} << bits) / 64 + 1);
    const auto filter_bit = [bits](std::uint64_t w) { return mix(w) >> (64 - bits); };
    // Before it, the first two bytes, looked up directly: one load and a bit
    // test for each place, where the filter takes a multiplication.
    std::vector<std::uint64_t> pairs(65536 / 64);
    PairSets pair_sets;
    for (std::size_t a = 1; a <= CHUNK; ++a) {
        std::vector<int> group;
        std::uint64_t chunk = 0;
        const auto flush = [&] {
            if (group.empty()) return;
            const int child = static_cast<int>(nodes.size());
            nodes.emplace_back();
            first_steps.add(static_cast<int>(a), chunk, child);
            const std::uint64_t h = filter_bit(chunk);
            filter[h / 64] |= std::uint64_t{1} << (h % 64);
            if (a >= 2) {
                char first[CHUNK];
                std::memcpy(first, &chunk, CHUNK);
                const std::size_t pair = pair_at(first);
                pairs[pair / 64] |= std::uint64_t{1} << (pair % 64);
                pair_sets.add(static_cast<unsigned char>(first[0]), static_cast<unsigned char>(first[1]));
            }
            build(nodes, steps, child, group, a, texts);
            group.clear();
        };
        for (const int id : order) {
            const std::string_view key = texts[static_cast<std::size_t>(id)];
            if (std::min(key.size(), CHUNK) != a) continue;
            first_length[a] = true;
            const std::uint64_t c = short_chunk_at(key.data(), a);
            if (!group.empty() && c != chunk) flush();
            chunk = c;
            group.push_back(id);
        }
        flush();
    }
    std::vector<std::size_t> lengths;
    for (std::size_t a = 1; a <= CHUNK; ++a)
        if (first_length[a]) lengths.push_back(a);
    if (lengths.empty()) return;

    // The lines are read in place; folding, each is folded once into one
    // scratch line, eight bytes at a time.
    std::string folded_line;
    const int lines = std::min(line_count, block.size());
    for (int n = 0; n < lines; ++n) {
        std::string_view text = block.line(n);
        if (fold) {
            folded_line.resize(text.size());
            std::size_t i = 0;
            for (; i + CHUNK <= text.size(); i += CHUNK) {
                const std::uint64_t w = fold_word(chunk_at(text.data() + i));
                std::memcpy(folded_line.data() + i, &w, CHUNK);
            }
            for (; i < text.size(); ++i)
                folded_line[i] = static_cast<char>(FOLD_TABLE[static_cast<unsigned char>(text[i])]);
            text = folded_line;
        }
        for (const std::size_t a : lengths) {
            if (text.size() < a) continue;
            const std::size_t places = text.size() - a + 1;
            for (std::size_t p = 0; p < places; ++p) {
                if (a >= 2) {
                    p = next_pair(text.data(), p, places, pairs.data(), pair_sets);
                    if (p == places) break;
                }
                const std::uint64_t w = short_chunk_at(text.data() + p, a);
                const std::uint64_t h = filter_bit(w);
                if (!((filter[h / 64] >> (h % 64)) & 1)) continue;
                int node = first_steps.find(static_cast<int>(a), w);
                const std::size_t rest = text.size() - p;
                for (std::size_t depth = a; node >= 0; depth += CHUNK) {
                    const Node& here = nodes[static_cast<std::size_t>(node)];
                    for (const int id : here.keys) {
                        const std::string_view key = texts[static_cast<std::size_t>(id)];
                        std::vector<int>& where = lines_[static_cast<std::size_t>(id)];
                        if (!where.empty() && where.back() == n) continue;
                        if (rest >= key.size() &&
                            std::memcmp(text.data() + p + depth, key.data() + depth, key.size() - depth) == 0)
                            where.push_back(n);
                    }
                    if (here.leaf || rest - depth < CHUNK) break;
                    node = steps.find(node, chunk_at(text.data() + p + depth));
                }
            }
        }
    }
}

int KeyIndex::first_from(std::size_t k, int from) const {
    const std::vector<int>& where = lines_[static_cast<std::size_t>(key_of_[k])];
    const auto at = std::lower_bound(where.begin(), where.end(), from);
    return at == where.end() ? -1 : *at;
}

int KeyIndex::last(std::size_t k) const {
    const std::vector<int>& where = lines_[static_cast<std::size_t>(key_of_[k])];
    return where.empty() ? -1 : where.back();
}

}  // namespace tarvello
