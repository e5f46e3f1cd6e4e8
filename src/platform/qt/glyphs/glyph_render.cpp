/*
 * Turns the 256 byte values into one-bit pictures of their characters. display_char chooses the
 * character by the byte's range; render_glyphs draws it black on white in one reused cell image,
 * then packs each pixel row into a byte. The result is indexed by byte value, then by row from the
 * top.
 */
#include "platform/qt/glyphs/glyph_render.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace tarvello {

namespace {

// Windows-1252 upper half; the five unassigned bytes show as a middle dot box.
// clang-format off
constexpr char32_t CP1252_HIGH[32] = {
    0x20AC, 0x25AF, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x25AF, 0x017D, 0x25AF, 0x25AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x25AF, 0x017E, 0x0178};
// clang-format on

// Control bytes drawn as the classic PC symbols, so they stay visible.
// clang-format off
constexpr char32_t CONTROL_SYMBOLS[32] = {
    0x2400, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
// clang-format on

}  // namespace

char32_t display_char(unsigned char byte) {
    if (byte < 0x20) return CONTROL_SYMBOLS[byte];
    if (byte == 0x7F) return 0x2302;
    // 0x80 reads entry 0, U+20AC, and 0x9F reads entry 31, U+0178.
    if (byte >= 0x80 && byte < 0xA0) return CP1252_HIGH[byte - 0x80];
    return byte;  // ASCII and Latin-1 coincide with Unicode here
}

GlyphRows render_glyphs(int width, int stretch) {
    GlyphRows rows{};
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(13);
    font.setStretch(stretch);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    QFontMetrics metrics(font);
    // At most 12 of the 15 rows lie above the baseline, so at least three stay for descenders.
    const int baseline = std::min(GLYPH_HEIGHT - 3, metrics.ascent());
    QImage cell(width, GLYPH_HEIGHT, QImage::Format_RGB32);
    for (int b = 0; b < 256; ++b) {
        // The image still holds the previous byte's ink, which would mix into this glyph.
        cell.fill(Qt::white);
        char32_t ch = display_char(static_cast<unsigned char>(b));
        if (ch != U' ') {
            // The painter ends with this block, before the pixels are read.
            QPainter painter(&cell);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(0, baseline), QString::fromUcs4(&ch, 1));
        }
        for (int y = 0; y < GLYPH_HEIGHT; ++y) {
            std::uint8_t bits = 0;
            const QRgb* line = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
            // The leftmost pixel is the top bit: ink at x 0 and 5 gives 0x84, and a width of 6
            // leaves the low two bits clear.
            for (int x = 0; x < width; ++x)
                if (qGray(line[x]) < 128) bits |= static_cast<std::uint8_t>(0x80u >> x);
            rows[static_cast<std::size_t>(b)][static_cast<std::size_t>(y)] = bits;
        }
    }
    return rows;
}

}  // namespace tarvello
