#!/usr/bin/env python3
"""Writes the small seed corpus of every fuzz target into the given folder."""
import os
import struct
import sys


def listing(name, ext, size):
    return f"{name:<8} {ext:<3}{size:>10}  12-01-96   9:15a"


LISTING = "\r\n".join([
    "  Volume in drive C is LISTING",
    "  Directory of C:\\DATA",
    listing("README", "TXT", 1000),
    listing("COMMAND", "COM", 47845),
    listing("GAME", "EXE", 2500),
    "\tplain\tline with tabs",
    "x" * 600,
]).encode() + b"\r\n"

# Today's listings: ls -l with names in UTF-8 (wide ones among them), a size
# past 32 bits and a unit, and a size-first one.
LS_UTF8 = "\n".join([
    "total 12",
    "-rw-r--r-- 1 me me 5000000123 Mar  3 09:12 caf\u00e9.flac",
    "-rw-r--r-- 1 me me       4.0K Mar  3 09:12 \u65e5\u672c\u8a9e\tx.txt",
    "drwxr-xr-x 2 me me       4096 Mar  3 09:12 \U0001f3b5 music",
    "lrwxrwxrwx 1 me me         10 Mar  3 09:12 e\u0301 -> x",
]).encode("utf-8") + b"\n"
SIZE_FIRST = b"4096\t./a\n12K\t./a/b c.txt\n1.2G\t./big\n"

SAVED = ("Selections from: LIST.TXT  Date: 12-21-2026\r\n\r\n"
         + listing("GAME", "EXE", 2500) + "\r\n" + listing("NOWHERE", "DAT", 5) + "\r\n"
         + "\r\n     Total:      2500  Cost: $ 30.00  Files:    1\r\n\r\n").encode()

SEEDS = {
    "line_reader_fuzz": [b"", b"a\nb\r\nc", b"x" * 261 + b"\n", b"x" * 260 + b"\r\n", b"\x1a",
                         b"abc\x1a", b"a\x1ab\n\r\r\n", b"y" * 600, LISTING],
    "size_field_fuzz": [listing("README", "TXT", 1000).encode(), b"ABC      DEF      $FF",
                        b"ABC      DEF    &H7FFF", b"ABC      DEF     1.5E+3", b"ABC      DEF        -5",
                        b"ABC      DEF 2147483648", b"ABC      DEF    %10101", b"ABC      DEF    &O777",
                        b"-rw-r--r-- 1 me me 1.2G Mar  3 09:12 x", b"2024-01-15 10:20:30 ....A   12  9  x",
                        b"01/15/2024  10:20 AM         1,234,567 x"],
    "read_number_fuzz": [b"12", b" -7", b"+3.9", b"99999999999", b"", b"abc", b"\t 0042x"],
    "expand_tabs_fuzz": [b"\tx", b"abc\tdef\t\t", b"", b"1234567\t8", b"\t" * 40],
    "print_file_fuzz": [bytes([62]) + b"a\nb\n", bytes([1]) + b"a\nb\nc", bytes([0]) + b"x",
                        bytes([255]) + LISTING, bytes([40]) + b"line\n" * 90],
    "reselect_fuzz": [struct.pack("<H", len(LISTING)) + LISTING + SAVED,
                      struct.pack("<H", len(LISTING) + 1) + LISTING + SAVED,
                      struct.pack("<H", 0) + SAVED, struct.pack("<H", 3) + b"abc" + b"abc\n" * 4],
    "search_fuzz": [bytes([0, 6]) + bytes(range(8)) + b"README" + LISTING,
                    bytes([1, 3]) + bytes([9, 1, 200, 3, 4, 77, 6, 0]) + b"x\r\n" + LISTING,
                    bytes([2, 4]) + bytes([255] * 8) + b"xxxx" + b"x" * 600,
                    bytes([6, 2]) + bytes([1, 2, 3, 4, 5, 6, 7, 8]) + b"\t " + b"a\tb\n\tc\r\n" * 30,
                    bytes([1, 2]) + bytes(range(8)) + "\u00e9".encode("utf-8") + LS_UTF8],
    "load_draw_fuzz": [LISTING, b"", b"\t" * 300 + b"\n", b"line\n" * 100, b"\x00\xff\x1a\r\n" * 50,
                       LS_UTF8, SIZE_FIRST],
}


def main():
    out = sys.argv[1]
    for target, seeds in SEEDS.items():
        folder = os.path.join(out, target)
        os.makedirs(folder, exist_ok=True)
        for i, seed in enumerate(seeds):
            with open(os.path.join(folder, f"seed-{i:02d}"), "wb") as f:
                f.write(seed)


if __name__ == "__main__":
    main()
