#pragma once
// The scans every search of the text makes, and the program's case fold they
// compare by: the search, Select Matching Lines, re-select and its key index
// all find a key the same way.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "master_text/master_text.h"

namespace tarvello {

// Upper case by the program's own rule: 0x61-0x7A and 0xE0-0xFE lose 0x20.
void fold_case(std::string& text);
std::string folded(std::string_view text);
// The same for a text's encoding: in UTF-8, a to z and the small letters of
// Latin-1, Latin Extended-A, Greek and Cyrillic become their capitals (é
// finds É); the bytes of other characters stay.
void fold_case(std::string& text, TextEncoding encoding);
std::string folded(std::string_view text, TextEncoding encoding);
// The capital of a letter folded in UTF-8, or the character itself.
char32_t upper_letter(char32_t c);
// The same rule byte by byte, and on eight bytes at once.
extern const std::array<unsigned char, 256> FOLD_TABLE;
std::uint64_t fold_word(std::uint64_t eight_bytes);

// The comparison every scan of the text makes: exact, or with the text folded
// while the key is taken as it stands (already folded). 1-based position of
// the first occurrence of `key` in `line`, 0 when there is none; an empty key
// is at position 1.
int find_in_line(std::string_view line, std::string_view key, bool fold,
                 TextEncoding encoding = TextEncoding::windows_1252);
// Where a scan stopped: its line and the column of the key there (0 not
// found, -1 no line examined).
struct TextStop {
    int line;
    int column;
    friend bool operator==(const TextStop&, const TextStop&) = default;
};
// Lines start..last of `text` in order (or start down to first), stopping at
// the first line that holds the key, in one pass over the block. A match
// never spans two lines; numbers outside the text are empty lines.
// A UTF-8 text folds by its own rule, a line at a time.
TextStop scan_text_down(const TextBlock& text, std::string_view key, bool fold, int start, int last,
                        TextEncoding encoding = TextEncoding::windows_1252);
TextStop scan_text_up(const TextBlock& text, std::string_view key, bool fold, int start, int first,
                      TextEncoding encoding = TextEncoding::windows_1252);

}  // namespace tarvello
