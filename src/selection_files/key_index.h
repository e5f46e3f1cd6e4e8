#pragma once
// The lines of a text that contain each of many keys, found in one pass over
// the text instead of one or two scans per key. Answers exactly what a scan
// line by line would: the first line at or after a place, and the last line,
// whose text contains the key (folded first when the comparison folds).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "master_text/master_text.h"

namespace tarvello {

class KeyIndex {
public:
    // `keys` are in the form they are compared in (already folded when `fold`)
    // and need to live only while the index is made; the text is lines
    // 0 .. line_count - 1 of `block`, read in one pass, and must stay as it
    // is while the index is asked.
    KeyIndex(const std::vector<std::string_view>& keys, const TextBlock& block, int line_count, bool fold);
    KeyIndex(const std::vector<std::string>& keys, const TextBlock& block, int line_count, bool fold);

    // The first line at or after `from` that contains key `k`, or -1.
    int first_from(std::size_t k, int from) const;
    // The last line that contains key `k`, or -1.
    int last(std::size_t k) const;
    // The 1-based column of key `k`'s first occurrence in `line`, 0 when the
    // line does not contain it.
    int column(std::size_t k, int line) const;
    // The first line kept for key `k`, found without a scan, or -1: where
    // its match most likely is, to fetch that line's bytes ahead of need.
    int likely_line(std::size_t k) const;

private:
    // The lines of input key k, ascending: lines_[starts_[d] .. starts_[d + 1])
    // with d = key_of_[k] (-1 for an empty key, which is never looked up).
    std::pair<const int*, const int*> lines_of(std::size_t k) const;
    // The key to scan for past its lines kept, or null when all are kept.
    const std::string* scanned_key(std::size_t k) const;
    std::vector<int> key_of_;   // input key -> distinct key
    std::vector<int> starts_;   // distinct key -> its first entry in lines_, and one past the last
    std::vector<int> lines_;    // the lines holding each distinct key
    std::vector<int> columns_;  // the column of its first occurrence in each
    // A key in many lines keeps only its first few; the rest are scanned for,
    // with its own copy of the key (-1: every line is kept).
    std::vector<int> scanned_;
    std::vector<std::string> scanned_keys_;
    const TextBlock& text_;
    int line_count_;
    bool fold_;
};

}  // namespace tarvello
