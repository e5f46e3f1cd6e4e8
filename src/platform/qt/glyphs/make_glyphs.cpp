// Draws the page's glyphs from DejaVu Sans Mono when the program is built,
// into a file of tables the picture includes:
//
//   make_glyphs OUTPUT
//
// FIXED_GLYPHS in cells of 8 pixels, NARROW_GLYPHS in cells of 6 (the font
// at three quarters of its width), 15 rows a glyph, a bit a pixel from the
// left.

#include <QGuiApplication>

#include <cstdio>

#include "platform/qt/glyphs/glyph_render.h"

namespace {

void write_table(std::FILE* out, const char* name, const tarvello::GlyphRows& rows) {
    std::fprintf(out, "constexpr std::uint8_t %s[256][%d] = {\n", name, tarvello::GLYPH_HEIGHT);
    for (const auto& glyph : rows) {
        std::fputs("    {", out);
        for (std::size_t r = 0; r < glyph.size(); ++r) std::fprintf(out, "%s0x%02X", r ? ", " : "", glyph[r]);
        std::fputs("},\n", out);
    }
    std::fputs("};\n", out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_glyphs OUTPUT\n", stderr);
        return 2;
    }
    QGuiApplication application(argc, argv);
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return 2;
    std::fputs("// Made by make_glyphs from DejaVu Sans Mono; not to be edited.\n", out);
    write_table(out, "FIXED_GLYPHS", tarvello::render_glyphs(8, 100));
    write_table(out, "NARROW_GLYPHS", tarvello::render_glyphs(6, 75));
    return std::fclose(out) == 0 ? 0 : 2;
}
