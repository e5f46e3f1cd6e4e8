#include "selection_files/key_index.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "master_text/text_search.h"
#include "platform/cpu.h"
#include "platform/threads.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tarvello {

namespace {

// Keys are found eight bytes at a time: a key is a path of 8-byte chunks from
// its anchor (a key shorter than eight bytes is one short chunk), and the
// text is walked down that path from each place. A key is compared in full
// only where its path has led, for its last few bytes.
constexpr std::size_t CHUNK = 8;

// A key's anchor is its first byte that is not a blank: listings align
// their columns with blanks, so two blanks are in every line, and a key that
// begins with them (the total line of a saved file does) would stop the
// walk at many places of every line. The blanks before the anchor are
// compared when the rest has matched.
constexpr std::size_t MOST_BLANKS_SKIPPED = 64;

// A few keys below a node are compared in full; more are told apart by
// their next bytes.
constexpr int FEW = 4;

// The lines kept for a key; where a key is in more lines (a short one, or a
// text of many like lines), the lines after these are found by a scan.
constexpr int MOST_LINES_KEPT = 64;

// The places of a text are tested this many at a time, and those that may
// begin a key are then walked in order.
constexpr std::size_t WINDOW = 4096;

// A place whose first chunk begins some keys' paths, and its line.
struct Candidate {
    std::uint32_t place, line_start, line_end;
    int root, line;
};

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

// The steps of all paths, (node, chunk) -> next node, in one open table that
// grows as steps are added. A node's steps by eight bytes and by the r bytes
// a key ends with are told apart by the node's tag: node * 8 + r (r = 0 for
// eight bytes).
class Steps {
public:
    // Room for `count` steps before the table grows.
    explicit Steps(std::size_t count = 32) {
        std::size_t slots = 64;
        while (slots < count * 2) slots *= 2;
        resize(slots);
    }
    int find(std::uint32_t tag, std::uint64_t chunk) const {
        for (std::size_t i = place(tag, chunk);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.next < 0) return -1;
            if (s.tag == tag && s.chunk == chunk) return s.next;
        }
    }
    // The next node for (tag, chunk), `fresh` when the step is new.
    int add(std::uint32_t tag, std::uint64_t chunk, int fresh) {
        if ((used_ + 1) * 2 > slots_.size()) resize(slots_.size() * 2);
        for (std::size_t i = place(tag, chunk);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.next < 0) {
                s = {chunk, tag, fresh};
                ++used_;
                return fresh;
            }
            if (s.tag == tag && s.chunk == chunk) return s.next;
        }
    }

private:
    struct Slot {
        std::uint64_t chunk = 0;
        std::uint32_t tag = 0;
        int next = -1;
    };
    std::size_t place(std::uint32_t tag, std::uint64_t chunk) const {
        // The top bits of the product: they depend on every bit of the input.
        return static_cast<std::size_t>(mix(chunk ^ mix(std::uint64_t{tag} + 1)) >> shift_);
    }
    void resize(std::size_t count) {
        std::vector<Slot> old(count);
        old.swap(slots_);
        mask_ = count - 1;
        shift_ = 64 - __builtin_ctzll(count);
        for (const Slot& s : old)
            if (s.next >= 0)
                for (std::size_t i = place(s.tag, s.chunk);; i = (i + 1) & mask_)
                    if (slots_[i].next < 0) {
                        slots_[i] = s;
                        break;
                    }
    }
    std::vector<Slot> slots_;
    std::size_t used_ = 0, mask_ = 0;
    int shift_ = 64;
};

std::size_t pair_at(const char* p) {
    return static_cast<std::size_t>(static_cast<unsigned char>(p[0]) |
                                    (static_cast<unsigned char>(p[1]) << 8));
}

// What a place must pass before its path is walked: its first two bytes
// begin an anchor (first tested 32 places at a time on each byte by its two
// halves, in a table of eight groups: a byte in no set is turned away, a few
// more pass; then on the two bytes together), and its first chunk is in a
// filter of the anchors' first chunks.
struct PlaceFilter {
    alignas(32) unsigned char first_low[32] = {}, first_high[32] = {};
    alignas(32) unsigned char second_low[32] = {}, second_high[32] = {};
    std::uint64_t pairs[65536 / 64] = {};
    std::vector<std::uint64_t> chunks;
    int bits = 0;

    explicit PlaceFilter(std::size_t anchors) {
        bits = 10;
        while ((std::size_t{1} << bits) < anchors * 64 && bits < 24) ++bits;
        chunks.assign((std::size_t{1} << bits) / 64 + 1, 0);
    }
    std::uint64_t chunk_bit(std::uint64_t w) const { return mix(w) >> (64 - bits); }
    void add(std::uint64_t chunk, std::size_t length) {
        const std::uint64_t h = chunk_bit(chunk);
        chunks[h / 64] |= std::uint64_t{1} << (h % 64);
        if (length < 2) return;
        char first[CHUNK];
        std::memcpy(first, &chunk, CHUNK);
        const std::size_t pair = pair_at(first);
        pairs[pair / 64] |= std::uint64_t{1} << (pair % 64);
        put(static_cast<unsigned char>(first[0]), first_low, first_high);
        put(static_cast<unsigned char>(first[1]), second_low, second_high);
    }
    bool pair_in(const char* p) const {
        const std::size_t pair = pair_at(p);
        return (pairs[pair / 64] >> (pair % 64)) & 1;
    }
    bool chunk_in(std::uint64_t w) const {
        const std::uint64_t h = chunk_bit(w);
        return (chunks[h / 64] >> (h % 64)) & 1;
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

// Places from `p` on that pass the pair test, into `out`, 32 at a time while
// the loads stay inside `length` bytes and the places before `to`; `p` is
// left where the rest is to be tested one by one.
__attribute__((target("avx2"))) std::uint32_t* pair_places_avx2(const char* t, std::size_t& p, std::size_t to,
                                                                std::size_t length, const PlaceFilter& f,
                                                                std::uint32_t* out) {
    const __m256i fl = _mm256_load_si256(reinterpret_cast<const __m256i*>(f.first_low));
    const __m256i fh = _mm256_load_si256(reinterpret_cast<const __m256i*>(f.first_high));
    const __m256i sl = _mm256_load_si256(reinterpret_cast<const __m256i*>(f.second_low));
    const __m256i sh = _mm256_load_si256(reinterpret_cast<const __m256i*>(f.second_high));
    // The second byte's load reads t[p + 32].
    for (; p + 32 <= to && p + 33 <= length; p += 32)
        for (unsigned m = maybe_in(t + p, fl, fh) & maybe_in(t + p + 1, sl, sh); m != 0; m &= m - 1) {
            const std::size_t at = p + static_cast<std::size_t>(__builtin_ctz(m));
            *out = static_cast<std::uint32_t>(at);
            out += f.pair_in(t + at);
        }
    return out;
}
#endif

// The places in [from, to) of a text of `length` bytes whose first two bytes
// begin an anchor, in order, into `out`; returns the end of what it wrote.
std::uint32_t* pair_places(const char* t, std::size_t from, std::size_t to, std::size_t length,
                           const PlaceFilter& f, bool avx2, std::uint32_t* out) {
    std::size_t p = from;
#if defined(__x86_64__)
    if (avx2) out = pair_places_avx2(t, p, to, length, f, out);
#else
    (void)avx2;
    (void)length;
#endif
    for (; p < to; ++p) {
        *out = static_cast<std::uint32_t>(p);
        out += f.pair_in(t + p);
    }
    return out;
}

// What the walk reads of a key, together: a walk of a saved file in another
// order than the text's meets its keys all over memory, one line each.
struct KeyText {
    const char* bytes;
    std::uint32_t length;
    std::uint32_t anchor;  // the blanks before its first chunk
    int next = -1;         // the next key in the same list
    int last_line = -1;    // the last line it was found in
    int kept = 0;          // the lines kept for it
    bool more = false;     // it may be in more lines than those
};

struct Node {
    int list = -1;  // a leaf: its keys; else: the keys that end here
    int count = 0;  // a leaf: how many keys it has
    bool leaf = true;
    bool wide = false;       // has children by eight bytes
    unsigned char ends = 0;  // bit r: has children by the r bytes (1..7) some keys end with
};

// A hit: key `key` first occurs in line `line` at column `column`.
struct Hit {
    int key, line, column;
};

// The paths of all keys, made one key at a time.
class Paths {
public:
    // Every key but a few has a first chunk of its own in a listing, so the
    // first steps and the nodes are sized for one each.
    explicit Paths(std::size_t keys) : first_steps_(keys) { nodes_.reserve(keys + 1); }

    std::vector<KeyText> keys;  // by distinct key

    // The distinct key for keys[id], which was just added: id, or the one
    // with the same bytes met on its path.
    int add(int id) {
        const KeyText& key = keys[static_cast<std::size_t>(id)];
        const std::size_t a = std::min<std::size_t>(key.length - key.anchor, CHUNK);
        const int root =
            child(first_steps_, static_cast<std::uint32_t>(a), short_chunk_at(key.bytes + key.anchor, a));
        return insert(root, a, id);
    }

    // Every key below `node` (whose keys share `depth` bytes from their
    // anchors with the text at p) that occurs with its anchor at p: `avail`
    // bytes from p to the line's end, `room` bytes from the line's start to p.
    // `ks` are the keys with the found state of the thread walking.
    void walk(int node, std::size_t depth, const char* p, std::size_t avail, std::size_t room, int line,
              std::vector<KeyText>& ks, std::vector<Hit>& hits) const {
        for (;;) {
            const Node& here = nodes_[static_cast<std::size_t>(node)];
            for (int k = here.list; k >= 0; k = ks[static_cast<std::size_t>(k)].next)
                try_key(ks[static_cast<std::size_t>(k)], k, depth, p, avail, room, line, hits);
            if (here.leaf) return;
            const std::size_t left = avail - depth;
            if (here.ends != 0)
                for (std::size_t r = 1; r < CHUNK && r <= left; ++r) {
                    if (!((here.ends >> r) & 1)) continue;
                    const int end = steps_.find(tag(node, r), short_chunk_at(p + depth, r));
                    if (end < 0) continue;
                    // Every key below it ends there: it has no children.
                    for (int k = nodes_[static_cast<std::size_t>(end)].list; k >= 0;
                         k = ks[static_cast<std::size_t>(k)].next)
                        try_key(ks[static_cast<std::size_t>(k)], k, depth + r, p, avail, room, line, hits);
                }
            if (!here.wide || left < CHUNK) return;
            node = steps_.find(tag(node, 0), chunk_at(p + depth));
            if (node < 0) return;
            depth += CHUNK;
        }
    }

    // The node below the first chunk, of `a` bytes, of some keys' anchors, or -1.
    int root(std::size_t a, std::uint64_t chunk) const {
        return first_steps_.find(static_cast<std::uint32_t>(a), chunk);
    }

    // What a walk from `node` reads first, fetched ahead in three steps, each
    // once what it reads has come: the node, its first key, that key's bytes.
    void fetch_node(int node) const { __builtin_prefetch(&nodes_[static_cast<std::size_t>(node)]); }
    void fetch_key(int node, const std::vector<KeyText>& ks) const {
        const int k = nodes_[static_cast<std::size_t>(node)].list;
        if (k >= 0) __builtin_prefetch(&ks[static_cast<std::size_t>(k)]);
    }
    void fetch_bytes(int node, std::size_t depth, const std::vector<KeyText>& ks) const {
        const int k = nodes_[static_cast<std::size_t>(node)].list;
        if (k < 0) return;
        const KeyText& key = ks[static_cast<std::size_t>(k)];
        __builtin_prefetch(key.bytes + key.anchor + std::min<std::size_t>(depth, key.length - key.anchor));
    }

private:
    static std::uint32_t tag(int node, std::size_t r) {
        return static_cast<std::uint32_t>(node) * 8 + static_cast<std::uint32_t>(r);
    }
    int child(Steps& steps, std::uint32_t t, std::uint64_t chunk) {
        const int fresh = static_cast<int>(nodes_.size());
        const int next = steps.add(t, chunk, fresh);
        if (next == fresh) nodes_.emplace_back();
        return next;
    }
    bool same(int a, int b) const {
        const KeyText& x = keys[static_cast<std::size_t>(a)];
        const KeyText& y = keys[static_cast<std::size_t>(b)];
        return x.length == y.length && std::memcmp(x.bytes, y.bytes, x.length) == 0;
    }
    int find_in_list(int list, int id) const {
        for (int k = list; k >= 0; k = keys[static_cast<std::size_t>(k)].next)
            if (same(k, id)) return k;
        return -1;
    }
    void link(int node, int id) {
        Node& n = nodes_[static_cast<std::size_t>(node)];
        keys[static_cast<std::size_t>(id)].next = n.list;
        n.list = id;
        ++n.count;
    }
    // Places keys[id] below `node`, whose keys share their first `depth`
    // bytes from the anchor; a leaf of more than a few keys becomes a node
    // with children.
    int insert(int node, std::size_t depth, int id) {
        const KeyText& key = keys[static_cast<std::size_t>(id)];
        for (;;) {
            if (nodes_[static_cast<std::size_t>(node)].leaf) {
                const int twin = find_in_list(nodes_[static_cast<std::size_t>(node)].list, id);
                if (twin >= 0) return twin;
                if (nodes_[static_cast<std::size_t>(node)].count < FEW) {
                    link(node, id);
                    return id;
                }
                int moved = nodes_[static_cast<std::size_t>(node)].list;
                nodes_[static_cast<std::size_t>(node)] = Node{};
                nodes_[static_cast<std::size_t>(node)].leaf = false;
                while (moved >= 0) {
                    const int after = keys[static_cast<std::size_t>(moved)].next;
                    insert(node, depth, moved);
                    moved = after;
                }
            }
            const std::size_t rest = key.length - key.anchor - depth;
            if (rest == 0) {
                // Keys that end here differ only in the blanks before their anchors.
                const int twin = find_in_list(nodes_[static_cast<std::size_t>(node)].list, id);
                if (twin >= 0) return twin;
                link(node, id);
                return id;
            }
            const char* at = key.bytes + key.anchor + depth;
            if (rest < CHUNK) {
                nodes_[static_cast<std::size_t>(node)].ends |= static_cast<unsigned char>(1u << rest);
                const int end = child(steps_, tag(node, rest), short_chunk_at(at, rest));
                // A node reached by a key's last bytes stays a list of the keys that end there.
                nodes_[static_cast<std::size_t>(end)].leaf = false;
                const int twin = find_in_list(nodes_[static_cast<std::size_t>(end)].list, id);
                if (twin >= 0) return twin;
                link(end, id);
                return id;
            }
            nodes_[static_cast<std::size_t>(node)].wide = true;
            node = child(steps_, tag(node, 0), chunk_at(at));
            depth += CHUNK;
        }
    }
    // Key k has matched its first `depth` bytes from its anchor at p.
    static void try_key(KeyText& key, int k, std::size_t depth, const char* p, std::size_t avail,
                        std::size_t room, int line, std::vector<Hit>& hits) {
        const std::size_t tail = key.length - key.anchor;
        if (tail > avail || key.anchor > room) return;
        if (key.last_line == line) return;
        // A key with its lines kept is not compared again: the rest are scanned for.
        if (key.kept == MOST_LINES_KEPT) {
            key.more = true;
            return;
        }
        if (std::memcmp(p + depth, key.bytes + key.anchor + depth, tail - depth) != 0) return;
        if (key.anchor > 0 && std::memcmp(p - key.anchor, key.bytes, key.anchor) != 0) return;
        key.last_line = line;
        ++key.kept;
        hits.push_back({k, line, static_cast<int>(room - key.anchor) + 1});
    }

    std::vector<Node> nodes_;
    Steps first_steps_, steps_;
};

std::size_t anchor_of(std::string_view key) {
    if (key.size() <= CHUNK) return 0;
    std::size_t blanks = 0;
    while (blanks < MOST_BLANKS_SKIPPED && blanks + CHUNK < key.size() && key[blanks] == ' ') ++blanks;
    return blanks;
}

// The lines `first` .. `last` of a text, as `length` bytes from `bytes`,
// where byte 0 is the block's byte at `offset`.
struct Segment {
    const char* bytes;
    std::size_t offset, length;
    int first, last;
};

}  // namespace

KeyIndex::KeyIndex(const std::vector<std::string>& keys, const TextBlock& block, int line_count, bool fold)
    : KeyIndex(std::vector<std::string_view>(keys.begin(), keys.end()), block, line_count, fold) {}

KeyIndex::KeyIndex(const std::vector<std::string_view>& keys, const TextBlock& block, int line_count,
                   bool fold)
    : text_(block), line_count_(std::min(line_count, block.size())), fold_(fold) {
    Paths paths(keys.size());
    paths.keys.reserve(keys.size());
    key_of_.assign(keys.size(), -1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string_view key = keys[i];
        if (key.empty()) continue;  // an empty key is never looked up
        const int id = static_cast<int>(paths.keys.size());
        paths.keys.push_back(
            {key.data(), static_cast<std::uint32_t>(key.size()), static_cast<std::uint32_t>(anchor_of(key))});
        const int distinct = paths.add(id);
        if (distinct != id) paths.keys.pop_back();
        key_of_[i] = distinct;
    }
    const std::size_t distinct = paths.keys.size();

    // Each length of first chunk is looked for in a pass of its own.
    PlaceFilter filter(distinct);
    bool by_length[CHUNK + 1] = {};
    for (const KeyText& key : paths.keys) {
        const std::size_t a = std::min<std::size_t>(key.length - key.anchor, CHUNK);
        by_length[a] = true;
        filter.add(short_chunk_at(key.bytes + key.anchor, a), a);
    }

    const int lines = std::min(line_count, block.size());
    const bool avx2 = cpu_has_avx2();
    // What a thread scanning pieces of the text holds of its own.
    struct Worker {
        std::vector<KeyText>* keys = nullptr;  // with the state of what it found
        std::vector<KeyText> own;              // its own copy, when there are several threads
        std::vector<std::uint32_t> places = std::vector<std::uint32_t>(WINDOW);
        std::vector<Candidate> candidates = std::vector<Candidate>(WINDOW);
        std::vector<char> scratch;
    };
    const auto scan = [&](Worker& w, const Segment& s, std::size_t a, std::vector<Hit>& hits) {
        if (s.length < a) return;
        int n = s.first;
        std::size_t line_start = block.start(n) - s.offset, line_end = block.end(n) - s.offset,
                    line_next = block.next(n) - s.offset;
        const std::size_t last_place = s.length - a + 1;
        for (std::size_t from = 0; from < last_place; from += WINDOW) {
            const std::size_t to = std::min(from + WINDOW, last_place);
            std::uint32_t* end = w.places.data();
            if (a >= 2) {
                end = pair_places(s.bytes, from, to, s.length, filter, avx2, end);
            } else {
                for (std::size_t p = from; p < to; ++p) *end++ = static_cast<std::uint32_t>(p);
            }
            std::size_t found = 0;
            for (const std::uint32_t* it = w.places.data(); it != end; ++it) {
                const std::size_t p = *it;
                while (p >= line_next) {
                    ++n;
                    line_start = block.start(n) - s.offset;
                    line_end = block.end(n) - s.offset;
                    line_next = block.next(n) - s.offset;
                }
                if (p + a > line_end) continue;  // a key never spans a line's end
                const std::uint64_t chunk = short_chunk_at(s.bytes + p, a);
                if (!filter.chunk_in(chunk)) continue;
                const int root = paths.root(a, chunk);
                if (root >= 0)
                    w.candidates[found++] = {static_cast<std::uint32_t>(p),
                                             static_cast<std::uint32_t>(line_start),
                                             static_cast<std::uint32_t>(line_end), root, n};
            }
            // Keys in another order than the text's lie all over memory: what
            // the walks a few places on will read is fetched meanwhile.
            for (std::size_t j = 0; j < found; ++j) {
                if (j + 8 < found) paths.fetch_node(w.candidates[j + 8].root);
                if (j + 4 < found) paths.fetch_key(w.candidates[j + 4].root, *w.keys);
                if (j + 2 < found) paths.fetch_bytes(w.candidates[j + 2].root, a, *w.keys);
                const Candidate& c = w.candidates[j];
                paths.walk(c.root, a, s.bytes + c.place, c.line_end - c.place, c.place - c.line_start, c.line,
                           *w.keys, hits);
            }
        }
    };
    // The last line of a piece of whole lines from `first` of at most `most`
    // bytes (one line when that line alone is longer).
    const auto piece_end = [&](int first, std::size_t most) {
        const std::size_t limit = block.start(first) + most;
        if (block.end(lines - 1) <= limit) return lines - 1;
        return std::max(first, block.line_at(limit) - 1);
    };
    // The text is scanned in units of whole lines, by several threads when
    // it is long: a place in a unit fits 32 bits, and a folded unit is
    // folded a piece at a time into one scratch buffer.
    constexpr std::size_t UNIT = std::size_t{4} << 20, FOLDED_PIECE = std::size_t{1} << 16;
    // Below this, starting threads and copying the keys cost what they save.
    constexpr std::size_t WIDE_TEXT = std::size_t{32} << 20;
    constexpr unsigned MOST_THREADS = 8;
    // With more than one thread, each has a copy of the keys: many keys get fewer threads.
    constexpr std::size_t MOST_COPIED = std::size_t{64} << 20;
    const auto scan_unit = [&](Worker& w, int first, int last, std::vector<Hit>& hits) {
        while (first <= last) {
            const int piece_last = fold ? std::min(last, piece_end(first, FOLDED_PIECE)) : last;
            const std::size_t offset = block.start(first), length = block.end(piece_last) - offset;
            const char* from = block.data() + offset;
            if (fold) {
                w.scratch.resize(length);
                std::size_t i = 0;
                for (; i + CHUNK <= length; i += CHUNK) {
                    const std::uint64_t folded_chunk = fold_word(chunk_at(from + i));
                    std::memcpy(w.scratch.data() + i, &folded_chunk, CHUNK);
                }
                for (; i < length; ++i)
                    w.scratch[i] = static_cast<char>(FOLD_TABLE[static_cast<unsigned char>(from[i])]);
                from = w.scratch.data();
            }
            const Segment piece{from, offset, length, first, piece_last};
            for (std::size_t a = 1; a <= CHUNK; ++a)
                if (by_length[a]) scan(w, piece, a, hits);
            first = piece_last + 1;
        }
    };
    std::vector<std::pair<int, int>> units;
    if (lines > 0 && distinct > 0)
        for (int first = 0; first < lines;) {
            const int last = piece_end(first, UNIT);
            units.emplace_back(first, last);
            first = last + 1;
        }
    std::vector<std::vector<Hit>> unit_hits(units.size());
    const bool wide = !units.empty() && block.end(lines - 1) - block.start(0) >= WIDE_TEXT;
    const std::size_t copies = MOST_COPIED / (distinct * sizeof(KeyText) + 1);
    const unsigned threads =
        wide ? static_cast<unsigned>(std::min<std::size_t>(
                   {threads_at_most(MOST_THREADS), units.size(), std::max<std::size_t>(copies, 1)}))
             : 1;
    std::vector<Worker> workers(threads);
    // One thread marks the keys themselves; several each copy them first,
    // and the keys stay as they are while they are read.
    workers[0].keys = &paths.keys;
    std::atomic<std::size_t> next_unit{0};
    const auto work = [&](Worker& w) {
        for (std::size_t u = next_unit.fetch_add(1); u < units.size(); u = next_unit.fetch_add(1))
            scan_unit(w, units[u].first, units[u].second, unit_hits[u]);
    };
    run_on_threads(threads, [&](unsigned t) {
        Worker& w = workers[t];
        if (threads > 1) {
            w.own = paths.keys;
            w.keys = &w.own;
        }
        work(w);
    });

    // Each thread kept a key's first lines among those it scanned, in order;
    // the first of them all are kept, and a key met past them is scanned for.
    if (threads > 1)
        for (const Worker& w : workers)
            for (std::size_t d = 0; d < w.own.size(); ++d)
                if (w.own[d].more) paths.keys[d].more = true;
    std::vector<int> fill(distinct, 0);
    for (const std::vector<Hit>& found : unit_hits)
        for (const Hit& h : found) {
            int& kept = fill[static_cast<std::size_t>(h.key)];
            if (kept < MOST_LINES_KEPT) ++kept;
            else paths.keys[static_cast<std::size_t>(h.key)].more = true;
        }
    // The lines kept by key, each key's in line order.
    starts_.assign(distinct + 1, 0);
    for (std::size_t d = 0; d < distinct; ++d) starts_[d + 1] = starts_[d] + fill[d];
    lines_.resize(static_cast<std::size_t>(starts_[distinct]));
    columns_.resize(lines_.size());
    std::copy(starts_.begin(), starts_.end() - 1, fill.begin());
    for (const std::vector<Hit>& found : unit_hits)
        for (const Hit& h : found) {
            const auto d = static_cast<std::size_t>(h.key);
            if (fill[d] == starts_[d + 1]) continue;
            const auto at = static_cast<std::size_t>(fill[d]++);
            lines_[at] = h.line;
            columns_[at] = h.column;
        }
    scanned_.assign(distinct, -1);
    for (std::size_t d = 0; d < distinct; ++d) {
        if (!paths.keys[d].more) continue;
        scanned_[d] = static_cast<int>(scanned_keys_.size());
        const KeyText& key = paths.keys[d];
        scanned_keys_.emplace_back(key.bytes, key.length);
    }
}

std::pair<const int*, const int*> KeyIndex::lines_of(std::size_t k) const {
    const int d = key_of_[k];
    if (d < 0) return {nullptr, nullptr};
    return {lines_.data() + starts_[static_cast<std::size_t>(d)],
            lines_.data() + starts_[static_cast<std::size_t>(d) + 1]};
}

const std::string* KeyIndex::scanned_key(std::size_t k) const {
    const int d = key_of_[k];
    if (d < 0) return nullptr;
    const int scanned = scanned_[static_cast<std::size_t>(d)];
    return scanned < 0 ? nullptr : &scanned_keys_[static_cast<std::size_t>(scanned)];
}

int KeyIndex::first_from(std::size_t k, int from) const {
    const auto [begin, end] = lines_of(k);
    const int* at = std::lower_bound(begin, end, from);
    if (at != end) return *at;
    const std::string* key = scanned_key(k);
    if (!key || line_count_ == 0) return -1;
    // Past the lines kept.
    const TextStop stop = scan_text_down(text_, *key, fold_, std::max(from, end[-1] + 1), line_count_ - 1);
    return stop.column > 0 ? stop.line : -1;
}

int KeyIndex::last(std::size_t k) const {
    const auto [begin, end] = lines_of(k);
    const std::string* key = scanned_key(k);
    if (!key) return begin == end ? -1 : end[-1];
    const TextStop stop = scan_text_up(text_, *key, fold_, line_count_ - 1, end[-1]);
    return stop.column > 0 ? stop.line : end[-1];
}

int KeyIndex::likely_line(std::size_t k) const {
    const auto [begin, end] = lines_of(k);
    return begin == end ? -1 : *begin;
}

int KeyIndex::column(std::size_t k, int line) const {
    const auto [begin, end] = lines_of(k);
    const int* at = std::lower_bound(begin, end, line);
    if (at != end && *at == line) return columns_[static_cast<std::size_t>(at - lines_.data())];
    const std::string* key = scanned_key(k);
    if (!key || line < 0 || line >= line_count_) return 0;
    return find_in_line(text_.line(line), *key, fold_);
}

}  // namespace tarvello
