#pragma once
// The glyphs of the page's bytes: the character each byte shows (Windows-1252,
// control bytes as visible symbols), and its pixels in a cell of the fixed
// font, drawn from DejaVu Sans Mono without antialiasing, so every pixel is
// either the text or the background. The program is built with them drawn
// (make_glyphs), so it draws its page without loading a font.

#include <array>
#include <cstdint>

namespace tarvello {

inline constexpr int GLYPH_HEIGHT = 15;
using GlyphRows = std::array<std::array<std::uint8_t, GLYPH_HEIGHT>, 256>;

// Unicode character shown for one byte of text.
char32_t display_char(unsigned char byte);

// Every byte's glyph in cells `width` pixels wide (at most 8), the font drawn
// at `stretch` per cent of its width. Needs a QGuiApplication.
GlyphRows render_glyphs(int width, int stretch);

}  // namespace tarvello
