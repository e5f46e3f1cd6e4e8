#pragma once
// Text as characters: UTF-8 read and written, how many cells of the page a
// character takes, and the characters of Windows-1252, the described texts'
// encoding. No locale is consulted, so every machine shows a text alike.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvello {

inline constexpr char32_t REPLACEMENT_CHAR = 0xFFFD;

// One character of UTF-8 text: its code point and its length in bytes. A
// byte that starts no valid sequence (a line cut inside a character) is
// U+FFFD, one byte long.
struct Utf8Char {
    char32_t code;
    std::size_t length;
};
Utf8Char decode_utf8(std::string_view text, std::size_t at);
void append_utf8(std::string& out, char32_t c);

bool is_valid_utf8(std::string_view text);
// Valid UTF-8 that holds a byte above 127: a text that is shown as UTF-8.
// An all-ASCII text reads alike either way and stays Windows-1252.
bool is_utf8_text(std::string_view bytes);

// The cells of the page a character takes, as a terminal shows it: 0 for a
// combining mark or a zero-width character, 2 for an East Asian wide or
// full-width one (CJK, Hangul, emoji), 1 for every other.
int cell_width(char32_t c);
// The cells of a UTF-8 string.
int utf8_cells(std::string_view text);
// Where in `text` the character starting at cell `cells` begins (bytes); a
// wide character that holds that cell counts as before it.
std::size_t utf8_bytes_before_cell(std::string_view text, int cells);

// Windows-1252: the character of a byte (the five unassigned bytes keep
// their own value, as C1 controls) and the byte of a character.
char32_t cp1252_char(unsigned char byte);
std::optional<unsigned char> cp1252_byte(char32_t ch);
std::string cp1252_to_utf8(std::string_view bytes);
// Nothing when a character has no Windows-1252 byte.
std::optional<std::string> utf8_to_cp1252(std::string_view utf8);

}  // namespace tarvello
