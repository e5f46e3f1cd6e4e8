#pragma once
// Small helpers more than one layer needs.

#include <string>
#include <string_view>

namespace tarvello {

// Rounds toward minus infinity, so a cell grid keeps its width on both sides of zero.
inline int floor_div(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Without the leading and trailing `blanks`.
inline std::string trimmed(std::string_view s, std::string_view blanks = " ") {
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(blanks);
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace tarvello
