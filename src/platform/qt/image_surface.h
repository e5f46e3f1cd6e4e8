#pragma once
// A retained picture in palette colours: the main window's client area and
// the colour dialog's panel are each one of these. Needs only Qt Gui, so the
// real window and the scripted test platform draw with the same code.

#include <QImage>

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"
#include "platform/qt/glyphs/glyph_render.h"

namespace tarvello {

using Palette = std::array<Rgb, 256>;

// The 256-colour display: the twenty standard static colours at 0-9 and
// 246-255, black between.
const Palette& window_palette();
// The twenty standard colours by position 0-19 (the rest black).
const Palette& standard_palette();
int nearest_index(const Palette& palette, Rgb colour, int entries = 256);

class ImageSurface {
public:
    ImageSurface(int width, int height, const Palette& palette);

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    const Palette& palette() const { return *palette_; }
    Rgb colour_of(Paint p) const;
    Rgb pixel(int x, int y) const;

    void draw_text(int x, int y, std::string_view bytes, Paint fg, Paint bg, Font font);
    // UTF-8 text in the fixed font's cells: a character of the cell font as
    // that font draws it, any other from a fallback font, fitted to its cells.
    void draw_cells(int x, int y, std::string_view utf8, Paint fg, Paint bg);
    void fill_rect(Rect r, Paint colour);
    void frame_rect(Rect r, Paint colour, int pen_width);
    void draw_line(int x1, int y1, int x2, int y2, Paint colour);
    void scroll_rect(int dx, int dy, Rect scroll, Rect clip);

    // Bumped by every drawing call, so a presenter knows when to repaint.
    unsigned long long generation() const { return generation_; }

private:
    void fill_clipped(int left, int top, int right, int bottom, QRgb colour);
    void draw_fixed(int x, int y, std::string_view bytes, QRgb fg, QRgb bg);
    void draw_narrow(int x, int y, std::string_view bytes, QRgb fg, QRgb bg);
    // One cell pattern of 8 or 16 pixels a row at x (pixels outside the picture are left out).
    void draw_pattern(int x, int y, const std::uint16_t* rows, int width, QRgb fg, QRgb bg);
    void draw_proportional(int x, int y, std::string_view bytes, QRgb fg, QRgb bg);

    QImage image_;
    const Palette* palette_;
    unsigned long long generation_ = 0;
};

inline constexpr int CELL_WIDTH = 8;
inline constexpr int CELL_HEIGHT = 15;

}  // namespace tarvello
