#include "selection_files/key_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace tarvello {

namespace {

// Keys are found through their first (up to) eight bytes, read as one number;
// a key shorter than eight bytes is its own anchor.
constexpr std::size_t ANCHOR = 8;

std::uint64_t anchor_at(const char* p, std::size_t length) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, length);
    return w;
}

std::uint64_t mix(std::uint64_t w) { return w * 0x9E3779B97F4A7C15ULL; }

unsigned char fold_byte(unsigned char c) {
    const bool lower = static_cast<unsigned char>(c - 0x61) < 26;
    const bool accented = static_cast<unsigned char>(c - 0xE0) < 31;
    return static_cast<unsigned char>(c - ((lower | accented) ? 0x20 : 0));
}

// The distinct keys of one anchor length, looked up by their anchor: a bit
// filter that turns most places of the text away at once, then a table.
struct AnchorGroup {
    std::size_t length = 0;
    int bits = 0;
    std::vector<std::uint64_t> filter;
    std::unordered_map<std::uint64_t, std::vector<int>> keys;  // anchor -> distinct keys

    void finish() {
        bits = 10;
        while ((std::size_t{1} << bits) < keys.size() * 16 && bits < 24) ++bits;
        filter.assign((std::size_t{1} << bits) / 64 + 1, 0);
        for (const auto& [w, ids] : keys) {
            const std::uint64_t h = mix(w) >> (64 - bits);
            filter[h / 64] |= std::uint64_t{1} << (h % 64);
        }
    }
    bool may_hold(std::uint64_t w) const {
        const std::uint64_t h = mix(w) >> (64 - bits);
        return (filter[h / 64] >> (h % 64)) & 1;
    }
};

}  // namespace

KeyIndex::KeyIndex(const std::vector<std::string>& keys, int line_count,
                   const std::function<std::string_view(int)>& line, bool fold) {
    std::unordered_map<std::string_view, int> distinct;
    std::vector<std::string_view> texts;
    key_of_.reserve(keys.size());
    for (const std::string& key : keys) {
        const auto [at, added] = distinct.try_emplace(key, static_cast<int>(texts.size()));
        if (added) texts.push_back(key);
        key_of_.push_back(at->second);
    }
    lines_.resize(texts.size());

    std::vector<AnchorGroup> groups(ANCHOR + 1);
    for (std::size_t id = 0; id < texts.size(); ++id) {
        const std::string_view key = texts[id];
        if (key.empty()) continue;  // never looked up
        const std::size_t a = std::min(key.size(), ANCHOR);
        groups[a].length = a;
        groups[a].keys[anchor_at(key.data(), a)].push_back(static_cast<int>(id));
    }
    std::erase_if(groups, [](const AnchorGroup& g) { return g.keys.empty(); });
    for (AnchorGroup& g : groups) g.finish();
    if (groups.empty()) return;

    std::string folded_line;
    for (int n = 0; n < line_count; ++n) {
        std::string_view text = line(n);
        if (fold) {
            folded_line.resize(text.size());
            for (std::size_t i = 0; i < text.size(); ++i)
                folded_line[i] = static_cast<char>(fold_byte(static_cast<unsigned char>(text[i])));
            text = folded_line;
        }
        for (const AnchorGroup& g : groups) {
            if (text.size() < g.length) continue;
            const std::size_t places = text.size() - g.length + 1;
            for (std::size_t p = 0; p < places; ++p) {
                const std::uint64_t w = anchor_at(text.data() + p, g.length);
                if (!g.may_hold(w)) continue;
                const auto found = g.keys.find(w);
                if (found == g.keys.end()) continue;
                for (const int id : found->second) {
                    const std::string_view key = texts[static_cast<std::size_t>(id)];
                    std::vector<int>& where = lines_[static_cast<std::size_t>(id)];
                    if (!where.empty() && where.back() == n) continue;
                    if (text.size() - p >= key.size() &&
                        std::memcmp(text.data() + p + g.length, key.data() + g.length, key.size() - g.length) == 0)
                        where.push_back(n);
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
