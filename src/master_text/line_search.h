#pragma once
// Finding a key inside one stored line, the comparison every scan of the text
// makes: exact, or with the line folded to upper case (a-z and 0xE0-0xFE lose
// 0x20) while the key is taken as it stands.

#include <string_view>

namespace tarvello {

// 1-based position of the first occurrence of `key` in `line` (in the folded
// line when `fold`), 0 when there is none; an empty key is at position 1.
int find_in_line(std::string_view line, std::string_view key, bool fold);

}  // namespace tarvello
