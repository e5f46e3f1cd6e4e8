#pragma once
// The lines of a text that contain each of many keys, found in one pass over
// the text instead of one or two scans per key. Answers exactly what a scan
// line by line would: the first line at or after a place, and the last line,
// whose text contains the key (folded first when the comparison folds).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvello {

class KeyIndex {
public:
    // `keys` are in the form they are compared in (already folded when `fold`);
    // `line(n)` gives line n of the text for 0 <= n < line_count.
    KeyIndex(const std::vector<std::string>& keys, int line_count,
             const std::function<std::string_view(int)>& line, bool fold);

    // The first line at or after `from` that contains key `k`, or -1.
    int first_from(std::size_t k, int from) const;
    // The last line that contains key `k`, or -1.
    int last(std::size_t k) const;

private:
    std::vector<int> key_of_;              // input key -> distinct key
    std::vector<std::vector<int>> lines_;  // distinct key -> ascending lines
};

}  // namespace tarvello
