#!/usr/bin/env python3
"""Draws the program's icon (the same picture as the window icon) into the
hicolor theme folders: 32 x 32 pixel art, and 64 and 128 as whole-factor
enlargements so the pixels stay crisp.

Run it after changing the picture:  python3 data/icons/make_icons.py
"""

import os
import struct
import zlib

SIZE = 32
TRANSPARENT = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
GREY = (128, 128, 128, 255)
LIGHT = (192, 192, 192, 255)
DARK_RED = (128, 0, 0, 255)
NAVY = (0, 0, 128, 255)
YELLOW = (255, 255, 0, 255)


def draw():
    img = [[TRANSPARENT] * SIZE for _ in range(SIZE)]

    def put(x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            img[y][x] = colour

    def fill(x, y, w, h, colour):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                put(xx, yy, colour)

    # The sheet: x 5..27, y 1..30, its top right corner cut from (21,1) to (27,7).
    def on_sheet(x, y, dx=0, dy=0):
        x, y = x - dx, y - dy
        return 5 <= x <= 27 and 1 <= y <= 30 and x - 21 <= y - 1

    for y in range(SIZE):
        for x in range(SIZE):
            if on_sheet(x, y, 2, 1):
                put(x, y, GREY)  # shadow
    for y in range(SIZE):
        for x in range(SIZE):
            if on_sheet(x, y):
                edge = x in (5, 27) or y in (1, 30) or x - 21 == y - 1
                put(x, y, BLACK if edge else WHITE)
    # The folded corner.
    for y in range(1, 8):
        for x in range(21, 28):
            if x - 21 <= y - 1:
                edge = x == 21 or y == 7 or x - 21 == y - 1
                put(x, y, BLACK if edge else LIGHT)

    # Listing rows: a name column and a size column.
    for row in range(8):
        if row == 4:
            continue
        y = 10 + row * 2 + (2 if row >= 4 else 0)
        fill(8, y, 8, 1, NAVY)
        fill(18, y, 6, 1, GREY)
    # The marked line, in the selected colours.
    fill(7, 17, 19, 3, DARK_RED)
    fill(8, 18, 8, 1, LIGHT)
    fill(18, 18, 6, 1, LIGHT)
    # The status strip.
    fill(6, 27, 21, 3, LIGHT)
    fill(8, 28, 5, 1, DARK_RED)
    fill(17, 28, 8, 1, YELLOW)
    return img


def png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def enlarge(pixels, factor):
    return [[p for p in row for _ in range(factor)] for row in pixels for _ in range(factor)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    picture = draw()
    for factor in (1, 2, 4):
        size = SIZE * factor
        folder = os.path.join(here, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "tarvello.png"), "wb") as out:
            out.write(png(enlarge(picture, factor)))


if __name__ == "__main__":
    main()
