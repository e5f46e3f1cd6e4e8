#!/usr/bin/env python3
"""Writes the sample listing: DOS-style directory listings, one file a line,
the size right-aligned ending in column 22, with directory and blank lines."""
import random
import sys

random.seed(1996)
NAMES = ["README", "SETUP", "INSTALL", "GAME", "DEMO", "PICTURE", "SOUND", "MUSIC", "FONT",
         "DRIVER", "PATCH", "UTIL", "EDITOR", "VIEWER", "PAINT", "CHESS", "TETRIS", "MODEM",
         "ARCHIVE", "BACKUP", "CONFIG", "HELP", "MANUAL", "LETTER", "INVOICE", "REPORT"]
EXTS = ["TXT", "EXE", "COM", "ZIP", "DOC", "GIF", "BMP", "WAV", "MID", "DAT", "BAT", "HLP"]
DIRS = ["GAMES", "UTILS", "GRAPHICS", "SOUNDS", "DOCS", "FONTS", "WINDOWS", "MODEMS", "TEXTS"]


def entry(name, ext, size_field, stamp):
    return f"{name:<8} {ext:<3}{size_field:>10} {stamp}"


def stamp():
    month, day, year = random.randint(1, 12), random.randint(1, 28), random.randint(90, 96)
    hour, minute = random.randint(1, 12), random.randint(0, 59)
    return f"{month:02d}-{day:02d}-{year:02d}  {hour:2d}:{minute:02d}{random.choice('ap')}"


def main(out):
    lines = []
    disc = 1
    while len(lines) < 3000:
        folder = random.choice(DIRS)
        lines += ["", f" Volume in drive D is DISC{disc:03d}", f" Directory of D:\\{folder}", ""]
        lines.append(entry(".", "", "<DIR>", stamp()))
        lines.append(entry("..", "", "<DIR>", stamp()))
        count, total = random.randint(15, 60), 0
        for _ in range(count):
            if random.random() < 0.06:
                lines.append(entry(random.choice(DIRS), "", "<DIR>", stamp()))
                continue
            name = (random.choice(NAMES) + str(random.randint(0, 99)))[:8]
            size = int(random.lognormvariate(10.5, 1.6))
            total += size
            lines.append(entry(name, random.choice(EXTS), str(size), stamp()))
        lines.append(f"{count:>9} file(s) {total:>14} bytes")
        disc += 1
    out.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    with open(sys.argv[1] if len(sys.argv) > 1 else "listing.txt", "w", newline="") as f:
        main(f)
