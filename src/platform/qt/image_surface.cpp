#include "platform/qt/image_surface.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <QRawFont>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/unicode.h"

namespace tarvello {

namespace {

// The eight pixels of every glyph row pattern in one pair of colours. Text
// comes in few pairs, row after row, so the table of the last pair is kept.
struct RowPatterns {
    QRgb fg = 0, bg = 0;
    bool ready = false;
    std::array<std::array<QRgb, CELL_WIDTH>, 256> rows{};
};

const RowPatterns& row_patterns(QRgb fg, QRgb bg) {
    static thread_local RowPatterns patterns;
    if (!patterns.ready || patterns.fg != fg || patterns.bg != bg) {
        for (unsigned bits = 0; bits < 256; ++bits)
            for (int c = 0; c < CELL_WIDTH; ++c)
                patterns.rows[bits][static_cast<std::size_t>(c)] = (bits & (0x80u >> c)) ? fg : bg;
        patterns.fg = fg;
        patterns.bg = bg;
        patterns.ready = true;
    }
    return patterns;
}

Palette make_window_palette() {
    Palette p{};
    // clang-format off
    const Rgb low[10] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                         {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                         {192, 220, 192}, {166, 202, 240}};
    const Rgb high[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                          {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                          {0, 255, 255},   {255, 255, 255}};
    // clang-format on
    for (int i = 0; i < 10; ++i) {
        p[i] = low[i];
        p[246 + i] = high[i];
    }
    return p;
}

Palette make_standard_palette() {
    const Palette& w = window_palette();
    Palette p{};
    for (int i = 0; i < 10; ++i) {
        p[i] = w[i];
        p[10 + i] = w[246 + i];
    }
    return p;
}

QRgb to_qrgb(Rgb c) { return qRgb(c.r, c.g, c.b); }

// One 8 x 15 bit mask per byte value, and the same in cells of 6: drawn from
// DejaVu Sans Mono when the program was built, so the page needs no font at
// all to be drawn (its first picture comes without one).
#include "glyph_atlas.inc"

QFont cell_font() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// For what the cell font lacks: Unifont draws nearly every character on a
// grid of 8 or 16 by 16 pixels, which fits the cells with little change;
// beyond it, whatever font the system offers.
QFont fallback_font() {
    QFont font;
    font.setFamilies({QStringLiteral("Unifont"), QStringLiteral("Unifont Upper")});
    font.setPixelSize(16);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    return font;
}

// A character with its combining marks, as one to two cells of 8 x 15 bits.
struct CellGlyph {
    int cells = 1;
    std::array<std::uint16_t, CELL_HEIGHT> rows{};
};

// Draws the cluster once, then fits what it inked into its cells: a glyph
// that lies inside them stays where the font put it; one that sticks out is
// moved in, and one too large for them is scaled down to fit.
CellGlyph render_cluster(const std::u32string& cluster, int cells) {
    CellGlyph glyph;
    glyph.cells = cells;
    const int width = cells * CELL_WIDTH;
    static const QFont cell = cell_font();
    static const QFontMetrics cell_metrics(cell);
    const bool in_cell_font = cell_metrics.inFontUcs4(static_cast<uint>(cluster[0]));
    const QFont font = in_cell_font ? cell : fallback_font();
    const int baseline = std::min(CELL_HEIGHT - 3, cell_metrics.ascent());
    // Room around the cells for ink the font puts outside them.
    constexpr int MARGIN = 16;
    QImage scratch(width + 2 * MARGIN, CELL_HEIGHT + 2 * MARGIN, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    {
        QPainter painter(&scratch);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QString text = QString::fromUcs4(cluster.data(), static_cast<qsizetype>(cluster.size()));
        // A fallback glyph is centred in its cells, as the cell font's are.
        int x = MARGIN;
        if (!in_cell_font) x += (width - QFontMetrics(font).horizontalAdvance(text)) / 2;
        painter.drawText(QPoint(x, MARGIN + baseline), text);
    }
    int left = scratch.width(), right = -1, top = scratch.height(), bottom = -1;
    for (int y = 0; y < scratch.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if (qGray(line[x]) >= 128) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return glyph;  // nothing inked: a blank
    const int ink_w = right - left + 1, ink_h = bottom - top + 1;
    const double scale =
        std::min({1.0, static_cast<double>(width) / ink_w, static_cast<double>(CELL_HEIGHT) / ink_h});
    const int fit_w = std::max(1, static_cast<int>(ink_w * scale)),
              fit_h = std::max(1, static_cast<int>(ink_h * scale));
    // Where the ink goes: its own place, moved as little as keeps it inside.
    const int to_x = std::clamp(left - MARGIN, 0, width - fit_w);
    const int to_y = std::clamp(top - MARGIN, 0, CELL_HEIGHT - fit_h);
    for (int y = 0; y < fit_h; ++y) {
        const int from_y = top + std::min(ink_h - 1, static_cast<int>(y / scale));
        const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(from_y));
        const int row = to_y + y;
        for (int x = 0; x < fit_w; ++x) {
            const int from_x = left + std::min(ink_w - 1, static_cast<int>(x / scale));
            if (qGray(line[from_x]) < 128)
                glyph.rows[static_cast<std::size_t>(row)] |=
                    static_cast<std::uint16_t>(0x8000u >> (to_x + x));
        }
    }
    return glyph;
}

const CellGlyph& cluster_glyph(const std::u32string& cluster, int cells) {
    static std::unordered_map<std::u32string, CellGlyph> cache;
    auto found = cache.find(cluster);
    if (found == cache.end()) found = cache.emplace(cluster, render_cluster(cluster, cells)).first;
    return found->second;
}

// The atlas entry that draws a character alone in one cell, when there is
// one: the atlas holds ASCII and Latin-1 as their own bytes, the control
// symbols, and the box the unassigned bytes show, which a C1 control shows too.
int atlas_index(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    if (c < 0xA0) return 0x81;
    return -1;
}

}  // namespace

const Palette& window_palette() {
    static const Palette p = make_window_palette();
    return p;
}

const Palette& standard_palette() {
    static const Palette p = make_standard_palette();
    return p;
}

int nearest_index(const Palette& palette, Rgb c, int entries) {
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < entries; ++i) {
        const long dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
        const long d = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

ImageSurface::ImageSurface(int width, int height, const Palette& palette)
    : image_(width, height, QImage::Format_RGB32), palette_(&palette) {
    image_.fill(Qt::black);
}

Rgb ImageSurface::colour_of(Paint p) const { return p.direct ? p.rgb : (*palette_)[p.index]; }

Rgb ImageSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return {};
    const QRgb v = image_.pixel(x, y);
    return {static_cast<std::uint8_t>(qRed(v)), static_cast<std::uint8_t>(qGreen(v)),
            static_cast<std::uint8_t>(qBlue(v))};
}

void ImageSurface::fill_clipped(int left, int top, int right, int bottom, QRgb colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image_.width() - 1);
    bottom = std::min(bottom, image_.height() - 1);
    if (left > right || top > bottom) return;
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (int y = top; y <= bottom; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + left, line + right + 1, colour);
    }
}

void ImageSurface::draw_text(int x, int y, std::string_view bytes, Paint fg, Paint bg, Font font) {
    ++generation_;
    if (font == Font::fixed) draw_fixed(x, y, bytes, to_qrgb(colour_of(fg)), to_qrgb(colour_of(bg)));
    else if (font == Font::narrow) draw_narrow(x, y, bytes, to_qrgb(colour_of(fg)), to_qrgb(colour_of(bg)));
    else draw_proportional(x, y, bytes, to_qrgb(colour_of(fg)), to_qrgb(colour_of(bg)));
}

void ImageSurface::draw_narrow(int x, int y, std::string_view bytes, QRgb fg, QRgb bg) {
    const auto& atlas = NARROW_GLYPHS;
    const int width = image_.width(), height = image_.height();
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int cx = x + static_cast<int>(i) * NARROW_WIDTH_PX;
        const auto& rows = atlas[static_cast<unsigned char>(bytes[i])];
        for (int r = 0; r < CELL_HEIGHT; ++r) {
            const int py = y + r;
            if (py < 0 || py >= height) continue;
            QRgb* line = reinterpret_cast<QRgb*>(bits + py * stride);
            for (int c = 0; c < NARROW_WIDTH_PX; ++c) {
                const int px = cx + c;
                if (px < 0 || px >= width) continue;
                line[px] = (rows[r] & (0x80u >> c)) ? fg : bg;
            }
        }
    }
}

void ImageSurface::draw_fixed(int x, int y, std::string_view bytes, QRgb fg, QRgb bg) {
    const auto& atlas = FIXED_GLYPHS;
    const RowPatterns& patterns = row_patterns(fg, bg);
    const int width = image_.width(), height = image_.height();
    // One detach check per call, not one per pixel row.
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int cx = x + static_cast<int>(i) * CELL_WIDTH;
        if (cx >= width) break;
        if (cx + CELL_WIDTH <= 0) continue;
        const auto& rows = atlas[static_cast<unsigned char>(bytes[i])];
        // A cell wholly inside the picture, as nearly all are, needs no test per pixel.
        if (cx >= 0 && cx + CELL_WIDTH <= width && y >= 0 && y + CELL_HEIGHT <= height) {
            for (int r = 0; r < CELL_HEIGHT; ++r) {
                std::memcpy(reinterpret_cast<QRgb*>(bits + (y + r) * stride) + cx,
                            patterns.rows[rows[r]].data(), sizeof(QRgb) * CELL_WIDTH);
            }
            continue;
        }
        for (int r = 0; r < CELL_HEIGHT; ++r) {
            const int py = y + r;
            if (py < 0 || py >= height) continue;
            QRgb* line = reinterpret_cast<QRgb*>(bits + py * stride);
            const std::uint8_t bits = rows[r];
            for (int c = 0; c < CELL_WIDTH; ++c) {
                const int px = cx + c;
                if (px < 0 || px >= width) continue;
                line[px] = (bits & (0x80u >> c)) ? fg : bg;
            }
        }
    }
}

void ImageSurface::draw_pattern(int x, int y, const std::uint16_t* rows, int width, QRgb fg, QRgb bg) {
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (int r = 0; r < CELL_HEIGHT; ++r) {
        const int py = y + r;
        if (py < 0 || py >= image_.height()) continue;
        QRgb* line = reinterpret_cast<QRgb*>(bits + py * stride);
        for (int c = 0; c < width; ++c) {
            const int px = x + c;
            if (px < 0 || px >= image_.width()) continue;
            line[px] = (rows[r] & (0x8000u >> c)) ? fg : bg;
        }
    }
}

void ImageSurface::draw_cells(int x, int y, std::string_view utf8, Paint fg, Paint bg) {
    ++generation_;
    const QRgb f = to_qrgb(colour_of(fg)), b = to_qrgb(colour_of(bg));
    const auto& atlas = FIXED_GLYPHS;
    std::u32string cluster;
    std::size_t at = 0;
    while (at < utf8.size() && x < image_.width()) {
        const Utf8Char first = decode_utf8(utf8, at);
        at += first.length;
        // The marks that follow a character are drawn in its cells with it.
        cluster.assign(1, first.code);
        while (at < utf8.size()) {
            const Utf8Char next = decode_utf8(utf8, at);
            if (cell_width(next.code) != 0) break;
            cluster.push_back(next.code);
            at += next.length;
        }
        const int cells = cell_width(first.code);
        if (cells == 0) continue;  // marks with no character before them
        const int index = cluster.size() == 1 ? atlas_index(first.code) : -1;
        if (index >= 0) {
            std::array<std::uint16_t, CELL_HEIGHT> rows{};
            for (int r = 0; r < CELL_HEIGHT; ++r)
                rows[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(
                    atlas[static_cast<std::size_t>(index)][static_cast<std::size_t>(r)] << 8);
            draw_pattern(x, y, rows.data(), CELL_WIDTH, f, b);
        } else {
            draw_pattern(x, y, cluster_glyph(cluster, cells).rows.data(), cells * CELL_WIDTH, f, b);
        }
        x += cells * CELL_WIDTH;
    }
}

void ImageSurface::draw_proportional(int x, int y, std::string_view bytes, QRgb fg, QRgb bg) {
    QString text;
    for (unsigned char b : bytes) {
        char32_t ch = display_char(b);
        text += QString::fromUcs4(&ch, 1);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    QFontMetrics metrics(font);
    QPainter painter(&image_);
    painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), QColor(bg));
    painter.setFont(font);
    painter.setPen(QColor(fg));
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

void ImageSurface::fill_rect(Rect r, Paint colour) {
    ++generation_;
    fill_clipped(r.left, r.top, r.right, r.bottom, to_qrgb(colour_of(colour)));
}

void ImageSurface::frame_rect(Rect r, Paint colour, int pen_width) {
    ++generation_;
    const QRgb c = to_qrgb(colour_of(colour));
    pen_width = std::max(pen_width, 1);
    // The pen is centred on the outline, as a wide pen on a rectangle is.
    for (int off = -(pen_width - 1) / 2; off <= pen_width / 2; ++off) {
        const int l = r.left + off, t = r.top + off, rt = r.right - off, b = r.bottom - off;
        if (l > rt || t > b) break;
        fill_clipped(l, t, rt, t, c);
        fill_clipped(l, b, rt, b, c);
        fill_clipped(l, t, l, b, c);
        fill_clipped(rt, t, rt, b, c);
    }
}

void ImageSurface::draw_line(int x1, int y1, int x2, int y2, Paint colour) {
    ++generation_;
    const QRgb c = to_qrgb(colour_of(colour));
    if (x1 == x2 || y1 == y2) {
        fill_clipped(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), c);
        return;
    }
    // Bresenham for the rare slanted line.
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        fill_clipped(x1, y1, x1, y1, c);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void ImageSurface::scroll_rect(int dx, int dy, Rect scroll, Rect clip) {
    ++generation_;
    scroll.left = std::max(scroll.left, 0);
    scroll.top = std::max(scroll.top, 0);
    scroll.right = std::min(scroll.right, image_.width() - 1);
    scroll.bottom = std::min(scroll.bottom, image_.height() - 1);
    if (scroll.left > scroll.right || scroll.top > scroll.bottom) return;
    const int left = std::max({scroll.left + dx, clip.left, 0});
    const int right = std::min({scroll.right + dx, clip.right, image_.width() - 1});
    const int top = std::max({scroll.top + dy, clip.top, 0});
    const int bottom = std::min({scroll.bottom + dy, clip.bottom, image_.height() - 1});
    if (left > right || top > bottom) return;
    // In place, a row at a time, in the order that reads each source row before it is overwritten.
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const auto bytes = static_cast<std::size_t>(right - left + 1) * sizeof(QRgb);
    const auto move_row = [&](int y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(bits + (y - dy) * stride) + (left - dx);
        QRgb* to = reinterpret_cast<QRgb*>(bits + y * stride) + left;
        std::memmove(to, from, bytes);
    };
    if (dy <= 0)
        for (int y = top; y <= bottom; ++y) move_row(y);
    else
        for (int y = bottom; y >= top; --y) move_row(y);
}

}  // namespace tarvello
