#pragma once
// The lines of a text that contain each of many keys, found in one pass over
// the text instead of one or two scans per key. Answers exactly what a scan
// line by line would: the first line at or after a place, and the last line,
// whose text contains the key (folded first when the comparison folds).

#include <string>
#include <string_view>
#include <vector>

#include "master_text/master_text.h"

namespace tarvello {

class KeyIndex {
public:
    // `keys` are in the form they are compared in (already folded when `fold`);
    // the text is lines 0 .. line_count - 1 of `text`, read in one pass over its block.
    KeyIndex(const std::vector<std::string>& keys, const TextBlock& text, int line_count, bool fold);

    // The first line at or after `from` that contains key `k`, or -1.
    int first_from(std::size_t k, int from) const;
    // The last line that contains key `k`, or -1.
    int last(std::size_t k) const;

private:
    std::vector<int> key_of_;              // input key -> distinct key
    std::vector<std::vector<int>> lines_;  // distinct key -> ascending lines
};

}  // namespace tarvello
