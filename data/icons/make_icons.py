#!/usr/bin/env python3
"""Draws the program's icon into the hicolor theme folders: a PNG for every
size the theme lists and a scalable SVG.

The picture is a listing sheet with a folded corner, rows of names and sizes,
one marked row and the status strip. Each size gets its own layout on whole
pixels: the small ones are pixel art (the 32-pixel one is the window icon),
the large ones have more rows, an extension column and characters of their
own, and only their diagonal edges are smoothed. The SVG is the 256 layout.

Run it after changing the picture:  python3 data/icons/make_icons.py
(--check compares the committed files with what it draws).
"""

import argparse
import math
import os
import struct
import sys
import zlib

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SCALABLE_LAYOUT = 256

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
LIGHT = (192, 192, 192)
DARK_RED = (128, 0, 0)
NAVY = (0, 0, 128)
YELLOW = (255, 255, 0)

# Hand-set layouts where every pixel counts: the sheet's left, top, right and
# bottom edges, the rows' y, the marked bar (x, y, width, height), the name
# and size columns (x, width), the strip (y, height) and its fields.
SMALL = {
    16: dict(sheet=(2, 0, 14, 16), corner=4, shadow=(1, 0), rows=[5, 11], row_h=1, bar=(3, 7, 10, 3),
             name=(4, 3), size=(9, 3), strip=(12, 3), fields=[(4, 2, DARK_RED), (9, 3, YELLOW)]),
    22: dict(sheet=(3, 0, 18, 21), corner=5, shadow=(2, 1), rows=[6, 8, 14, 16], row_h=1,
             bar=(4, 10, 13, 3), name=(5, 5), size=(12, 4), strip=(17, 3),
             fields=[(5, 3, DARK_RED), (11, 5, YELLOW)]),
    24: dict(sheet=(3, 0, 20, 23), corner=6, shadow=(2, 1), rows=[7, 9, 15, 17], row_h=1,
             bar=(4, 11, 15, 3), name=(5, 6), size=(13, 5), strip=(19, 3),
             fields=[(5, 4, DARK_RED), (12, 6, YELLOW)]),
    32: dict(sheet=(5, 1, 28, 31), corner=7, shadow=(2, 1), rows=[10, 12, 14, 16, 22, 24, 26], row_h=1,
             bar=(7, 17, 19, 3), name=(8, 8), size=(18, 6), strip=(27, 3),
             fields=[(8, 5, DARK_RED), (17, 8, YELLOW)]),
}

# Name, extension and size lengths in characters of the rows of the large
# layouts, as in a real listing: names of up to 8, extensions of up to 3,
# sizes right-aligned in 10 columns.
LISTING = [(8, 3, 7), (6, 3, 5), (8, 3, 9), (5, 3, 6), (7, 0, 4), (8, 3, 8), (4, 3, 6), (8, 3, 5),
           (6, 2, 7), (7, 3, 6), (3, 3, 9), (8, 3, 4)]
CHARS_WIDE = 8 + 1 + 3 + 10


class Picture:
    """Convex polygons painted in order. Small sizes take the colour at each
    pixel's centre; large ones average a grid of samples where an edge
    crosses the pixel (edges on whole pixels stay sharp either way)."""

    def __init__(self, size):
        self.size = size
        self.shapes = []  # (colour, [(x, y), ...] counter-clockwise on screen)

    def polygon(self, colour, points):
        self.shapes.append((colour, points))

    def rect(self, colour, x, y, w, h):
        if w > 0 and h > 0:
            self.polygon(colour, [(x, y), (x + w, y), (x + w, y + h), (x, y + h)])

    def raster(self, samples):
        n = self.size
        rgba = [[(0.0, 0.0, 0.0, 0.0)] * n for _ in range(n)]
        for colour, pts in self.shapes:
            # Half-planes a*x + b*y <= c of the polygon's edges (clockwise in y-down).
            edges = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                a, b = y1 - y0, x0 - x1
                edges.append((a, b, a * x0 + b * y0))

            def inside(x, y):
                return all(a * x + b * y <= c + 1e-9 for a, b, c in edges)

            xs, ys = [p[0] for p in pts], [p[1] for p in pts]
            for py in range(max(0, math.floor(min(ys))), min(n, math.ceil(max(ys)))):
                for px in range(max(0, math.floor(min(xs))), min(n, math.ceil(max(xs)))):
                    if samples == 1:
                        cover = 1.0 if inside(px + 0.5, py + 0.5) else 0.0
                    else:
                        corners = [(px, py), (px + 1, py), (px, py + 1), (px + 1, py + 1)]
                        if all(inside(x, y) for x, y in corners):
                            cover = 1.0
                        else:
                            step = 1.0 / samples
                            hits = sum(inside(px + (i + 0.5) * step, py + (j + 0.5) * step)
                                       for i in range(samples) for j in range(samples))
                            cover = hits / (samples * samples)
                    if cover:
                        r, g, b, a = rgba[py][px]
                        keep = 1.0 - cover
                        rgba[py][px] = (colour[0] * cover + r * keep, colour[1] * cover + g * keep,
                                        colour[2] * cover + b * keep, cover + a * keep)
        rows = []
        for row in rgba:
            out = []
            for r, g, b, a in row:
                if a <= 0:
                    out.append((0, 0, 0, 0))
                else:
                    out.append(tuple(round(v / a) for v in (r, g, b)) + (round(a * 255),))
            rows.append(out)
        return rows

    def svg(self):
        n = self.size
        lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{n}" height="{n}" viewBox="0 0 {n} {n}">']
        for colour, pts in self.shapes:
            fill = "#%02x%02x%02x" % colour
            if len(pts) == 4 and pts[0][1] == pts[1][1] and pts[1][0] == pts[2][0]:
                x, y = pts[0]
                w, h = pts[2][0] - x, pts[2][1] - y
                lines.append(f'  <rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}" fill="{fill}"/>')
            else:
                points = " ".join(f"{num(x)},{num(y)}" for x, y in pts)
                lines.append(f'  <polygon points="{points}" fill="{fill}"/>')
        lines.append("</svg>")
        return "\n".join(lines) + "\n"


def num(v):
    return str(int(v)) if float(v).is_integer() else f"{v:.3f}".rstrip("0")


def sheet_and_fold(pic, left, top, right, bottom, corner, line, shadow, slant):
    """The sheet with its outline, its shadow and the folded corner. `slant`
    is how far the outline's diagonal reaches inwards along a row: one
    outline width in pixel art, that width times the square root of two
    where the diagonal is smoothed, so it looks as thick as the straight
    sides."""
    fold_x, fold_y = right - corner, top + corner
    outline = [(left, top), (fold_x, top), (right, fold_y), (right, bottom), (left, bottom)]
    pic.polygon(GREY, [(x + shadow[0], y + shadow[1]) for x, y in outline])
    pic.polygon(BLACK, outline)
    inner_top, inner_right = top + line, right - line
    pic.polygon(WHITE, [(left + line, inner_top), (fold_x - slant + line, inner_top),
                        (inner_right, fold_y - line + slant), (inner_right, bottom - line),
                        (left + line, bottom - line)])
    # The fold: a light triangle with its own outline, on the sheet's corner.
    pic.polygon(BLACK, [(fold_x, top), (right, fold_y), (fold_x, fold_y)])
    pic.polygon(LIGHT, [(fold_x + line, top + line + slant), (right - line - slant, fold_y - line),
                        (fold_x + line, fold_y - line)])


def small_layout(size):
    p = SMALL[size]
    pic = Picture(size)
    left, top, right, bottom = p["sheet"]
    sheet_and_fold(pic, left, top, right, bottom, p["corner"], 1, p["shadow"], 1)
    (nx, nw), (sx, sw) = p["name"], p["size"]
    for y in p["rows"]:
        pic.rect(NAVY, nx, y, nw, p["row_h"])
        pic.rect(GREY, sx, y, sw, p["row_h"])
    bar_x, bar_y, bar_w, bar_h = p["bar"]
    pic.rect(DARK_RED, bar_x, bar_y, bar_w, bar_h)
    mid = bar_y + bar_h // 2
    pic.rect(LIGHT, nx, mid, nw, 1)
    pic.rect(LIGHT, sx, mid, sw, 1)
    strip_y, strip_h = p["strip"]
    pic.rect(LIGHT, left + 1, strip_y, right - left - 2, strip_h)
    for x, w, colour in p["fields"]:
        pic.rect(colour, x, strip_y + strip_h // 2, w, 1)
    return pic


def large_layout(size):
    """Every measure from the size, rounded to whole pixels."""
    pic = Picture(size)
    line = max(1, round(size / 44))
    shadow = (max(1, round(size / 24)), max(1, round(size / 40)))
    width, height = round(size * 0.72), round(size * 0.93)
    left = (size - width - shadow[0]) // 2
    top = (size - height - shadow[1]) // 2
    right, bottom = left + width, top + height
    corner = round(size * 0.22)
    sheet_and_fold(pic, left, top, right, bottom, corner, line, shadow, line * math.sqrt(2))

    pad = max(2, round(size / 16))
    text_left, text_right = left + line + pad, right - line - pad
    # The status strip along the bottom, its fields in its middle third.
    strip_h = max(3, round(size / 11))
    strip_y = bottom - line - strip_h
    pic.rect(LIGHT, left + line, strip_y, width - 2 * line, strip_h)
    field_h = max(1, strip_h // 3)
    field_y = strip_y + (strip_h - field_h) // 2
    text_w = text_right - text_left
    pic.rect(DARK_RED, text_left, field_y, round(text_w * 0.25), field_h)
    pic.rect(YELLOW, text_left + round(text_w * 0.5), field_y, text_w - round(text_w * 0.5), field_h)

    # Rows of text from below the fold down to the strip.
    pitch = max(3, round(size / 19))
    row_h = max(1, round(pitch * 0.5))
    first = top + corner + pad
    last = strip_y - pad - row_h
    count = (last - first) // pitch + 1
    first += (last - first - (count - 1) * pitch) // 2
    marked = count * 2 // 5
    cell = text_w // CHARS_WIDE
    chars_left = text_left + (text_w - cell * CHARS_WIDE) // 2
    gap = (pitch - row_h) // 2 + ((pitch - row_h) % 2)
    for i in range(count):
        y = first + i * pitch
        name, ext, digits = LISTING[i % len(LISTING)]
        ink, dim = NAVY, GREY
        if i == marked:
            pic.rect(DARK_RED, text_left - pad // 2, y - gap, text_w + pad - pad // 2 * 2, row_h + 2 * gap)
            ink = dim = LIGHT
        if cell >= 2:
            run(pic, ink, chars_left, y, cell, row_h, 0, name)
            run(pic, ink, chars_left, y, cell, row_h, 9, ext)
            run(pic, dim, chars_left, y, cell, row_h, CHARS_WIDE - digits, digits)
        else:
            pic.rect(ink, text_left, y, round(text_w * 0.4), row_h)
            pic.rect(dim, text_left + round(text_w * 0.55), y, round(text_w * 0.35), row_h)
    return pic


def run(pic, colour, x0, y, cell, h, column, length):
    """`length` characters from `column` on: one block each where there is
    room for a gap between characters, else one bar."""
    if length <= 0:
        return
    gap = cell // 4 if cell >= 4 else 0
    if gap == 0:
        pic.rect(colour, x0 + column * cell, y, length * cell, h)
        return
    for c in range(column, column + length):
        pic.rect(colour, x0 + c * cell, y, cell - gap, h)


def layout(size):
    return small_layout(size) if size in SMALL else large_layout(size)


def png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def content(data):
    """What a file shows: a PNG's header and pixel rows (another zlib may pack
    the same pixels differently), any other file's bytes."""
    if not data.startswith(b"\x89PNG"):
        return data
    pos, header, packed = 8, None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            packed += body
        pos += 12 + length
    return header, zlib.decompress(packed)


def drawn():
    """Every file of the theme folders: its path under hicolor/ and its bytes."""
    files = {f"{size}x{size}/apps/tarvello.png": png(layout(size).raster(1 if size in SMALL else 4))
             for size in SIZES}
    files["scalable/apps/tarvello.svg"] = layout(SCALABLE_LAYOUT).svg().encode()
    return files


def main():
    ap = argparse.ArgumentParser(description="Draws the icon into the hicolor theme folders.")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; fail when a committed file is not what is drawn now")
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hicolor")
    check = ap.parse_args().check
    stale = []
    for name, data in drawn().items():
        path = os.path.join(here, name)
        if check:
            try:
                with open(path, "rb") as f:
                    same = content(f.read()) == content(data)
            except (OSError, ValueError, struct.error, zlib.error):
                same = False
            if not same:
                stale.append(name)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
    if stale:
        sys.exit("Not what make_icons.py draws now (run it and commit): " + ", ".join(stale))


if __name__ == "__main__":
    main()
