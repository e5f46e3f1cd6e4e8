#!/usr/bin/env python3
"""End-to-end test of the installed program in a real X session.

Starts Xvfb, installs the build into a temporary prefix, starts the program
through its desktop entry on a generated listing, drives it with real X input
(xdotool) and checks what a person would see: window and box captions, the
colours of rows and of the status strip, the text on screen (read back from
the screenshot with glyphs learnt from the first page), and the bytes of the
saved selection file.

Usage: desktop_test.py [--build DIR] [--scales 1,2] [--shots DIR] [--keep]
Exits non-zero when any check fails; every process it started is stopped.
"""

import argparse
import array
import collections
import datetime
import fcntl
import os
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

# Client-area geometry of the main window.
CLIENT_W, CLIENT_H = 640, 440
ROW_TOP, ROW_H, COL_LEFT, CELL_W = 2, 15, 3, 8
ROWS, COLS = 28, 79
STATUS_Y = 425

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
DARK_RED = (128, 0, 0)
MONEY_GREEN = (192, 220, 192)
LIGHT_GREY = (192, 192, 192)
RED = (255, 0, 0)
YELLOW = (255, 255, 0)

WAIT = 10.0  # seconds to wait for the screen to show a step's result

LISTING_NAME = "cdlist.txt"
FIND_TEXT = "ZEBRA"
FIND_LINE = 150
LINE_COUNT = 300


# ---------------------------------------------------------------- listing

def make_listing():
    """A listing in the directory layout: name, blank, extension, size ending
    in column 22, date and time. Line 0 carries every character the checks
    read, so their glyphs are learnt from the first page."""
    lines = [" Catalogue ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 $.:-<>",
             " Directory of D:\\FILES", ""]
    exts = ["TXT", "EXE", "DAT", "ZIP", "COM", "BMP"]
    while len(lines) < LINE_COUNT:
        i = len(lines)
        if i == FIND_LINE:
            name, ext = FIND_TEXT, "TXT"
        else:
            name, ext = f"FILE{i:04d}", exts[i % len(exts)]
        if i % 37 == 5:
            size = "<DIR>"
        else:
            size = str((i * 7919) % 900000 + 100)
        date = f"{(i % 12) + 1:02d}-{(i % 28) + 1:02d}-9{i % 7}"
        time_ = f"{(i % 12) + 1:2d}:{(i * 7) % 60:02d}{'ap'[i % 2]}"
        lines.append(f"{name:<8} {ext:<3}{size:>10} {date}  {time_}")
    return lines


def size_of(line):
    field = line[12:22].strip()
    return int(field) if field.isdigit() else 0


# ---------------------------------------------------------------- pictures

class Shot:
    """One screenshot of the whole screen (an XWD dump), read as RGB."""

    def __init__(self, data):
        hdr = struct.unpack(">25I", data[:100])
        header_size, _, _, _, self.width, self.height = hdr[:6]
        byte_order, bpp, self.bpl = hdr[7], hdr[11], hdr[12]
        rmask, gmask, bmask = hdr[14:17]
        ncolors = hdr[19]
        self.stride = bpp // 8  # bytes per pixel
        if self.stride not in (3, 4) or self.bpl < self.stride * self.width:
            raise RuntimeError(f"screen of {bpp} bits per pixel is not handled (header {hdr})")
        start = header_size + 12 * ncolors
        self.data = data[start:start + self.bpl * self.height]
        self.colormap = [struct.unpack(">IHHHBB", data[header_size + 12 * i:header_size + 12 * i + 12])
                         for i in range(ncolors)]
        # A DirectColor screen maps each channel through its colour map; Xvfb's is the identity.
        if hdr[13] == 5 and any((e[1] >> 8, e[2] >> 8, e[3] >> 8) != (i, i, i)
                                for i, e in enumerate(self.colormap)):
            raise RuntimeError("a DirectColor screen with a colour map that is not the identity")
        self.little = byte_order == 0
        self.shifts = [m.bit_length() - 8 for m in (rmask, gmask, bmask)]
        self.masks = (rmask, gmask, bmask)

    def row_values(self, x0, y, w):
        """Pixel values of w pixels from (x0, y), as native 32-bit numbers."""
        st = self.stride
        o = y * self.bpl + st * x0
        src = self.data[o:o + st * w]
        buf = bytearray(4 * w)
        for k in range(st):
            buf[(k if self.little else st - 1 - k)::4] = src[k::st]
        row = array.array("I")
        row.frombytes(bytes(buf))
        if sys.byteorder != "little":
            row.byteswap()
        return row

    def png(self, path, x0=0, y0=0, w=None, h=None):
        w = w or self.width - x0
        h = h or self.height - y0
        # Byte positions of red, green and blue in a stored pixel.
        st = self.stride
        order = [s // 8 if self.little else st - 1 - s // 8 for s in self.shifts]
        rows = []
        for y in range(y0, y0 + h):
            o = y * self.bpl + st * x0
            src = self.data[o:o + st * w]
            line = bytearray(3 * w)
            for k in range(3):
                line[k::3] = src[order[k]::st]
            rows.append(b"\0" + bytes(line))
        write_png(path, w, h, b"".join(rows))


def write_png(path, w, h, raw):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


class Client:
    """The main window's client area inside a screenshot."""

    def __init__(self, shot, origin, scale=1):
        self.shot = shot
        self.ox, self.oy = origin
        self.scale = scale
        self.all = sum(shot.masks)
        # One value per pixel of the program's picture: at a scale factor of n
        # the top left pixel of each n x n block on screen.
        self.px = [shot.row_values(self.ox, self.oy + y * scale, CLIENT_W * scale)[::scale]
                   for y in range(CLIENT_H)]

    def crisp(self):
        """At a scale factor of n every pixel of the picture is a whole n x n
        block on screen (no smoothing)."""
        n = self.scale
        for y in range(0, CLIENT_H, 5):
            block_rows = [self.shot.row_values(self.ox, self.oy + y * n + k, CLIENT_W * n) for k in range(n)]
            for k, row in enumerate(block_rows):
                for j in range(n):
                    if row[j::n] != self.px[y]:
                        return False, f"picture row {y}: screen row {k}, column offset {j} differs"
        return True, ""

    def rgb_of(self, v):
        return tuple((v & m) >> s for m, s in zip(self.shot.masks, self.shot.shifts))

    def raw_of(self, rgb):
        return sum(c << s for c, s in zip(rgb, self.shot.shifts))

    def rgb(self, x, y):
        return self.rgb_of(self.px[y][x])

    def cell_colours(self, x, y, w=CELL_W, h=ROW_H):
        counts = collections.Counter()
        for yy in range(y, y + h):
            counts.update(self.px[yy][x:x + w])
        out = collections.Counter()
        for v, n in counts.items():
            out[self.rgb_of(v)] += n
        return out

    def mask(self, x, y, background):
        """The ink of one 8 x 15 cell: every pixel that is not the background."""
        bg, all_ = self.raw_of(background), self.all
        bits = []
        for yy in range(y, y + ROW_H):
            line = 0
            for v in self.px[yy][x:x + CELL_W]:
                line = line << 1 | ((v & all_) != bg)
            bits.append(line)
        return tuple(bits)

    def row_colours(self, row, first_cell=0, cells=COLS):
        """(background, ink colours) of a text row: the commonest colour is
        taken as the background."""
        counts = self.cell_colours(COL_LEFT + CELL_W * first_cell, ROW_TOP + ROW_H * row,
                                   CELL_W * cells, ROW_H)
        background = max(counts, key=counts.get)
        ink = {c for c in counts if c != background}
        return background, ink


class Glyphs:
    """Cell pictures learnt from text known to be on screen."""

    def __init__(self):
        self.by_mask = {}
        # For a row outlined for the marking keys: cells without their top
        # and bottom rows, where the outline runs, and for a row's first
        # cell without its left column too. A picture two characters share
        # there reads as "?".
        self.by_middle = {}
        self.by_middle_first = {}
        self.clashes = set()

    @staticmethod
    def middle(mask, first=False):
        return tuple(row & (0x7F if first else 0xFF) for row in mask[1:-1])

    def learn(self, client, x, y, text, background):
        for i, ch in enumerate(text):
            m = client.mask(x + CELL_W * i, y, background)
            known = self.by_mask.get(m)
            if known is not None and known != ch:
                self.clashes.add((known, ch))
            self.by_mask.setdefault(m, ch)
            for table, key in ((self.by_middle, self.middle(m)), (self.by_middle_first, self.middle(m, True))):
                if table.setdefault(key, ch) != ch:
                    table[key] = "?"

    def read(self, client, x, y, count, background, outlined=False):
        out = []
        for i in range(count):
            m = client.mask(x + CELL_W * i, y, background)
            if not outlined:
                out.append(self.by_mask.get(m, "?"))
            else:
                table = self.by_middle_first if i == 0 else self.by_middle
                out.append(table.get(self.middle(m, i == 0), "?"))
        return "".join(out)


class Failed(Exception):
    pass


class StepFailed(Failed):
    """A step whose checks failed (they are counted already)."""


class Session:
    def __init__(self, args, scale):
        self.args = args
        self.tmp = tempfile.mkdtemp(prefix="tarvello-e2e-")
        self.shots = args.shots or os.path.join(self.tmp, "shots")
        os.makedirs(self.shots, exist_ok=True)
        self.procs = []
        self.passed = 0
        self.failed = 0
        self.step_no = 0
        self.glyphs = Glyphs()
        self.display = None
        self.window = None
        self.origin = None
        self.scale = scale
        self.env = None
        self.app = None
        self.key_line = None  # the line outlined for the marking keys, if any

    # -- processes

    def spawn(self, argv, **kw):
        p = subprocess.Popen(argv, start_new_session=True, **kw)
        self.procs.append(p)
        return p

    def stop_all(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for p in reversed(self.procs):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(p.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                p.wait()

    def x(self, *argv, check=True):
        r = subprocess.run(["xdotool", *argv], env=self.env, capture_output=True, text=True, timeout=30)
        if check and r.returncode != 0:
            raise Failed(f"xdotool {' '.join(argv)}: {r.stderr.strip() or r.returncode}")
        return r.stdout

    # -- checks

    def check(self, what, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"  ok    {what}")
        else:
            self.failed += 1
            print(f"  FAIL  {what}" + (f": {detail}" if detail else ""))
        return ok

    def step(self, title):
        self.step_no += 1
        slug = "-".join("".join(c if c.isalnum() else " " for c in title.lower()).split()[:4])
        self.current = f"{self.step_no:02d}-{slug}"
        print(f"[{self.step_no}] {title}")

    def end_step(self, program_ends=False):
        if self.app is not None and not program_ends:
            code = self.app.poll()
            self.check("the program is still running", code is None, f"it ended with status {code}")
        if self.failed:
            raise StepFailed(f"step {self.step_no} failed")

    def screenshot(self, wid=None):
        where = ["-id", wid] if wid else ["-root"]
        r = subprocess.run(["xwd", *where, "-silent"], env=self.env, capture_output=True, timeout=30)
        if r.returncode != 0:
            raise Failed("xwd could not read the screen")
        return Shot(r.stdout)

    def client(self, shot=None):
        return Client(shot or self.screenshot(), self.origin, self.scale)

    def save_shot(self, client, name=None):
        path = os.path.join(self.shots, (name or self.current) + ".png")
        top = max(client.oy - 20, 0)
        client.shot.png(path, client.ox, top, CLIENT_W * self.scale,
                        client.oy + CLIENT_H * self.scale - top)
        return path

    def expect(self, checks, timeout=WAIT):
        """Waits until the screen passes every check (name, function of the
        client area giving (ok, detail)), then records each result."""
        deadline = time.monotonic() + timeout
        while True:
            c = self.client()
            results = [(name, *fn(c)) for name, fn in checks]
            if all(ok for _, ok, _ in results) or time.monotonic() > deadline:
                break
            time.sleep(0.15)
        for name, ok, detail in results:
            self.check(name, ok, detail)
        path = self.save_shot(c)
        if not all(ok for _, ok, _ in results):
            print(f"        screenshot: {path}")
        return c

    def wait_window(self, pattern, present=True, timeout=WAIT, box=True):
        deadline = time.monotonic() + timeout
        while True:
            out = self.x("search", "--onlyvisible", "--name", pattern, check=False).split()
            if bool(out) == present or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        if out and present and box:
            self.check("the box is drawn", self.drawn(out[0]))
        return out

    def drawn(self, wid):
        """Waits until a window shows more than one colour, and keeps its
        picture for whoever looks at the run afterwards."""
        deadline = time.monotonic() + WAIT
        while True:
            # The window's own picture: a dump of the root can leave other
            # top-level windows out.
            shot = self.screenshot(wid)
            seen = set()
            for y in range(0, shot.height, 3):
                seen.update(shot.row_values(0, y, shot.width)[::3])
            if len(seen) > 1 or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        shot.png(os.path.join(self.shots, self.current + "-box.png"))
        return len(seen) > 1

    def key(self, *keys):
        self.x("key", "--delay", "60", *keys)

    def focus(self, wid):
        # No window manager runs: give the window the input focus as one would.
        self.x("windowfocus", "--sync", wid, check=False)
        time.sleep(0.2)

    def point(self, x, y):
        """Screen position of a point of the client area."""
        return str(self.origin[0] + x * self.scale), str(self.origin[1] + y * self.scale)

    def right_drag(self, rows, pause=0.3):
        """A right-button drag over the rows of the page in turn, the pointer
        then moved off the text."""
        self.x("mousemove", *self.point(300, ROW_TOP + ROW_H * rows[0] + 7))
        self.x("mousedown", "3")
        for r in rows[1:]:
            time.sleep(pause)
            self.x("mousemove", *self.point(300, ROW_TOP + ROW_H * r + 7))
        time.sleep(pause)
        self.x("mouseup", "3")
        self.x("mousemove", *self.point(600, 200))

    def program_windows(self):
        return set(self.x("search", "--onlyvisible", "--pid", str(self.app.pid), check=False).split())

    def menu(self, title_key, item_key):
        """Opens a menu with Alt and its mnemonic, waits for it to drop down,
        then picks the item by its mnemonic."""
        before = self.program_windows()
        self.key(title_key)
        deadline = time.monotonic() + WAIT
        while not self.program_windows() - before and time.monotonic() < deadline:
            time.sleep(0.05)
        opened = bool(self.program_windows() - before)
        self.check(f"{title_key} drops a menu down", opened)
        if opened:
            self.key(item_key)
        return opened

    def caption(self):
        return self.x("getwindowname", self.window).strip()


# ---------------------------------------------------------------- screen checks

def outline_drawn(c, row, fg):
    """The marking keys' outline round `row`, in the row's text colour."""
    y = ROW_TOP + ROW_H * row
    edges = [(COL_LEFT, y + 7), (COL_LEFT + COLS * CELL_W - 1, y + 7), (COL_LEFT + 300, y),
             (COL_LEFT + 300, y + ROW_H - 1)]
    return all(c.rgb(x, yy) == fg for x, yy in edges)


def text_row(session, lines, row, line_no, first_column=1, colours=(BLACK, WHITE), outlined=False):
    """Row `row` shows line `line_no` (from `first_column`) in `colours`,
    outlined or not."""
    fg, bg = colours
    expect = lines[line_no][first_column - 1:][:COLS] if line_no is not None else ""
    width = max(len(expect), 1)

    def fn(c):
        background, ink = c.row_colours(row)
        if background != bg:
            return False, f"background {background}, wanted {bg}"
        if outline_drawn(c, row, fg) != outlined:
            return False, "outlined" if not outlined else "no outline"
        if expect and ink != {fg}:
            return False, f"text colours {sorted(ink)}, wanted {fg}"
        if not expect and not outlined:
            return (not ink), f"ink {sorted(ink)} on an empty row"
        shown = session.glyphs.read(c, COL_LEFT, ROW_TOP + ROW_H * row, width, background, outlined)
        return shown == expect.ljust(width), f"reads {shown!r}, wanted {expect!r}"
    return (f"row {row} shows line {line_no + 1 if line_no is not None else '-'} "
            f"in {colour_name(fg)} on {colour_name(bg)}{', outlined' if outlined else ''}", fn)


def page(session, lines, top, first_column=1, marked=(), rows=ROWS):
    """The page from line `top`: the marked lines in the selected colours, and
    the line the marking keys act on (session.key_line) outlined."""
    checks = []
    for r in range(rows):
        n = top + r
        colours = (MONEY_GREEN, DARK_RED) if n in marked else (BLACK, WHITE)
        checks.append(text_row(session, lines, r, n, first_column, colours, outlined=n == session.key_line))
    return checks


STATUS_FIELDS = [("medium", 2, 1), ("bytes", 75, 9), ("cost", 171, 6), ("files", 283, 4),
                 ("top", 371, 5), ("bot", 467, 5), ("lines", 579, 5)]


def status(session, **want):
    """The status strip: light grey, a black separator above it, and the
    named fields reading as given (numbers right-aligned in their fields)."""
    def fn(c):
        problems = []
        counts = c.cell_colours(0, STATUS_Y, CLIENT_W, 15)
        background = max(counts, key=counts.get)
        if background != LIGHT_GREY:
            problems.append(f"strip background {background}")
        sep = {c.rgb(x, STATUS_Y - 1) for x in range(0, CLIENT_W, 7)}
        if sep != {BLACK}:
            problems.append(f"separator colours {sorted(sep)}")
        for name, x, width in STATUS_FIELDS:
            if name in want:
                shown = session.glyphs.read(c, x, STATUS_Y, width, LIGHT_GREY)
                wanted = str(want[name]).rjust(width)
                if shown != wanted:
                    problems.append(f"{name} reads {shown!r}, wanted {wanted!r}")
        return not problems, "; ".join(problems)
    fields = ", ".join(f"{k.upper()} {v}" for k, v in want.items())
    return (f"status strip light grey with {fields}", fn)


def status_number(session, c, name):
    """The number a field of the status strip reads, or None."""
    x, width = {n: (x, w) for n, x, w in STATUS_FIELDS}[name]
    shown = session.glyphs.read(c, x, STATUS_Y, width, LIGHT_GREY).strip()
    return int(shown) if shown.isdigit() else None


def match_painted(session, row, column, text):
    """`text` painted in the match colours at screen column `column` of `row`."""
    def fn(c):
        x, y = COL_LEFT + CELL_W * column, ROW_TOP + ROW_H * row
        counts = c.cell_colours(x, y, CELL_W * len(text))
        if set(counts) != {YELLOW, RED}:
            return False, f"colours {sorted(counts)}, wanted yellow on red"
        shown = session.glyphs.read(c, x, y, len(text), RED)
        return shown == text, f"reads {shown!r}"
    return (f"{text!r} painted yellow on red in row {row}", fn)


def colour_name(c):
    return {WHITE: "white", BLACK: "black", DARK_RED: "dark red", MONEY_GREEN: "money green",
            LIGHT_GREY: "light grey", RED: "red", YELLOW: "yellow"}.get(c, str(c))


# ---------------------------------------------------------------- the run

def install(s):
    prefix = os.path.join(s.tmp, "prefix")
    r = subprocess.run(["cmake", "--install", s.args.build, "--prefix", prefix],
                       capture_output=True, text=True)
    if r.returncode != 0:
        raise Failed(f"cmake --install failed:\n{r.stdout}{r.stderr}")
    return prefix


def start_x(s):
    read_fd, write_fd = os.pipe()
    # Xvfb picks a free display itself and writes its number to the pipe.
    s.spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{1024 * s.scale}x{768 * s.scale}x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    deadline = time.monotonic() + 20
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(read_fd, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_fd)
    if not number.strip():
        raise Failed("Xvfb did not start")
    s.display = ":" + number.decode().strip()


def desktop_command(prefix, listing):
    """The program's command line as a file manager builds it from the
    installed desktop entry."""
    entry = os.path.join(prefix, "share", "applications", "tarvello.desktop")
    with open(entry, encoding="utf-8") as f:
        fields = dict(l.rstrip("\n").split("=", 1) for l in f if "=" in l and not l.startswith("#"))
    argv = [listing if a == "%f" else a for a in shlex.split(fields["Exec"])]
    return argv, fields


def run(s):
    lines = make_listing()
    work = os.path.join(s.tmp, "work")
    for d in ("home", "cache", "config", "runtime", "work"):
        os.makedirs(os.path.join(s.tmp, d), mode=0o700, exist_ok=True)
    listing = os.path.join(work, LISTING_NAME)
    with open(listing, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    saved = os.path.join(work, "order.txt")

    s.step("install into a temporary prefix")
    prefix = install(s)
    for rel in ("bin/tarvello", "share/tarvello/TARVELLO.TXT", "share/applications/tarvello.desktop",
                "share/icons/hicolor/32x32/apps/tarvello.png", "share/man/man1/tarvello.1"):
        s.check(f"installed {rel}", os.path.exists(os.path.join(prefix, rel)))
    program = os.path.join(prefix, "bin", "tarvello")
    bare = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    for option, wanted in (("--version", "Tarvello 3.0\n"), ("--help", "Usage: tarvello [--layout=NAME] [--whole] [FILE]\n")):
        r = subprocess.run([program, option], env=bare, capture_output=True, text=True, timeout=30)
        s.check(f"tarvello {option} answers without a display and exits 0",
                r.returncode == 0 and r.stdout.startswith(wanted),
                f"status {r.returncode}, output {r.stdout[:80]!r} {r.stderr[:200]!r}")
    argv, entry = desktop_command(prefix, listing)
    s.check("desktop entry: Exec=tarvello %f, Icon=tarvello, MimeType text/plain",
            entry.get("Exec") == "tarvello %f" and entry.get("Icon") == "tarvello"
            and "text/plain" in entry.get("MimeType", ""), str(entry))
    s.end_step()

    s.step("start Xvfb and the program from its desktop entry")
    start_x(s)
    s.env = {k: v for k, v in os.environ.items()
             if not k.startswith(("QT_", "XDG_", "WAYLAND")) and k not in ("TARVELLO_EDITOR", "SESSION_MANAGER")}
    s.env.update({"DISPLAY": s.display, "QT_QPA_PLATFORM": "xcb", "HOME": os.path.join(s.tmp, "home"),
                  "XDG_CACHE_HOME": os.path.join(s.tmp, "cache"),
                  "XDG_CONFIG_HOME": os.path.join(s.tmp, "config"),
                  "XDG_RUNTIME_DIR": os.path.join(s.tmp, "runtime"), "LC_ALL": "C.UTF-8",
                  "PATH": os.path.join(prefix, "bin") + os.pathsep + os.environ.get("PATH", "")})
    if s.scale > 1:
        s.env["QT_SCALE_FACTOR"] = str(s.scale)
    log = open(os.path.join(s.tmp, "program.log"), "w")
    s.app = s.spawn(argv, cwd=work, env=s.env, stdout=log, stderr=subprocess.STDOUT)
    found = s.wait_window("^" + LISTING_NAME.replace(".", r"\.") + "$", timeout=30, box=False)
    if not s.check(f"a window captioned {LISTING_NAME!r} appears", bool(found),
                   f"program {'running' if s.app.poll() is None else 'ended'}"):
        s.end_step()
    s.window = found[0]
    geo = dict(l.split("=", 1) for l in s.x("getwindowgeometry", "--shell", s.window).split())
    width, height = int(geo["WIDTH"]), int(geo["HEIGHT"])
    s.check(f"window is {CLIENT_W * s.scale} wide with a menu bar above the "
            f"{CLIENT_H * s.scale}-pixel client area",
            width == CLIENT_W * s.scale and height > CLIENT_H * s.scale, f"{width}x{height}")
    # The client area is the bottom 640 x 440 of the window, below the menu bar.
    s.origin = (int(geo["X"]), int(geo["Y"]) + height - CLIENT_H * s.scale)
    s.x("mousemove", *s.point(600, 200))
    s.focus(s.window)
    # Glyphs: the first page is known text, once it is drawn.
    def drawn(c):
        for r in range(ROWS):
            background, ink = c.row_colours(r)
            if background != WHITE or ink != ({BLACK} if lines[r] else set()):
                return False, f"row {r}: background {background}, text colours {sorted(ink)}"
        return True, ""
    c = s.expect([("the first page is drawn in black on white", drawn)])
    if s.scale > 1:
        s.check(f"at scale factor {s.scale} the picture is crisp", *c.crisp())
    for r in range(ROWS):
        s.glyphs.learn(c, COL_LEFT, ROW_TOP + ROW_H * r, lines[r][:COLS], WHITE)
    s.check("every character of the first page has its own picture", not s.glyphs.clashes,
            str(sorted(s.glyphs.clashes)))
    s.expect(page(s, lines, 0) + [status(s, medium="T", bytes=0, cost="30.00", files=0, top=1, bot=28,
                                         lines=LINE_COUNT)])
    s.end_step()

    s.step("Page Down")
    s.key("Next")
    s.expect(page(s, lines, 27) + [status(s, top=28, bot=55)])
    s.end_step()

    s.step("End")
    s.key("End")
    s.expect(page(s, lines, LINE_COUNT - 28) + [status(s, top=LINE_COUNT - 27, bot=LINE_COUNT)])
    s.end_step()

    s.step("Home")
    s.key("Home")
    s.expect(page(s, lines, 0) + [status(s, top=1, bot=28)])
    s.end_step()

    s.step("Down and Up arrows scroll one line")
    s.key("Down")
    s.expect(page(s, lines, 1) + [status(s, top=2, bot=29)])
    s.key("Up")
    s.expect(page(s, lines, 0) + [status(s, top=1, bot=28)])
    s.end_step()

    s.step("the mouse wheel scrolls three lines a notch, a page with Shift")
    s.x("mousemove", *s.point(400, 200))
    s.x("click", "5")
    s.expect(page(s, lines, 3) + [status(s, top=4, bot=31)])
    s.x("keydown", "shift")
    s.x("click", "5")
    s.x("keyup", "shift")
    s.expect(page(s, lines, 30, rows=6) + [status(s, top=31, bot=58)])
    s.x("click", "4")
    s.expect(page(s, lines, 27, rows=6) + [status(s, top=28, bot=55)])
    s.x("mousemove", *s.point(600, 200))
    s.key("Home")
    s.expect([status(s, top=1, bot=28)])
    s.end_step()

    s.step("a left press held for half a second in zone C scrolls at a pace a person can follow")
    s.x("mousemove", *s.point(400, 300))
    s.x("mousedown", "1")
    time.sleep(0.5)
    s.x("mouseup", "1")
    s.x("mousemove", *s.point(600, 200))
    # The page settles once the button is up; then TOP says how far it went.
    settled = {}

    def moved_a_little(c):
        top = status_number(s, c, "top")
        if top is None or settled.get("top") != top:
            settled["top"] = top
            return False, f"TOP reads {top}, not settled yet"
        return 1 < top <= 100, f"TOP {top}: moved {top - 1} lines in half a second"
    c = s.expect([("TOP moved by more than none and fewer than 100 lines", moved_a_little)])
    top = status_number(s, c, "top")
    if top is not None:
        s.expect(page(s, lines, top - 1, rows=6))
    s.key("Home")
    s.expect(page(s, lines, 0, rows=3) + [status(s, top=1, bot=28)])
    s.end_step()

    s.step("a zone-C hold whose release comes while the window is unmapped ends with it")
    s.x("mousemove", *s.point(400, 300))
    s.x("mousedown", "1")
    time.sleep(0.3)
    # As when the window is minimised while the button is held: the release
    # never reaches the window.
    s.x("windowunmap", "--sync", s.window)
    s.x("mouseup", "1")
    time.sleep(0.3)
    s.x("windowmap", "--sync", s.window)
    s.x("mousemove", *s.point(600, 200))
    s.focus(s.window)
    settled = {}
    c = s.expect([("TOP moved by more than none and fewer than 100 lines", moved_a_little)])
    top = status_number(s, c, "top")
    time.sleep(1.0)
    later = status_number(s, s.client(), "top")
    s.check("a second later TOP has not moved on", later == top, f"TOP {top}, then {later}")
    s.key("Home")
    s.expect(page(s, lines, 0, rows=3) + [status(s, top=1, bot=28)])
    s.end_step()

    s.step("a 100 ms click in the page zone moves exactly one page, down and back up")
    for y, top in ((300, 27), (100, 0)):
        s.x("mousemove", *s.point(60, y))
        s.x("mousedown", "1")
        time.sleep(0.1)
        s.x("mouseup", "1")
        # Past the repeat delay: a click that went on would have moved on by now.
        time.sleep(0.6)
        s.expect(page(s, lines, top, rows=3) + [status(s, top=top + 1, bot=top + 28)])
    s.x("mousemove", *s.point(600, 200))
    s.end_step()

    s.step("Right and Left arrows shift the text one column")
    s.key("Right")
    s.expect(page(s, lines, 0, first_column=2, rows=6))
    s.key("Left")
    s.expect(page(s, lines, 0, rows=6))
    s.end_step()

    s.step(f"F opens the Find dialog; type {FIND_TEXT} and Enter")
    s.key("f")
    dialog = s.wait_window(r"^Search for What Text\?$")
    if not s.check("a box captioned 'Search for What Text?' appears", bool(dialog)):
        s.end_step()
    s.focus(dialog[0])
    s.x("type", "--delay", "60", FIND_TEXT)
    s.key("Return")
    s.check("the Find dialog closes", not s.wait_window(r"^Search for What Text\?$", present=False))
    s.focus(s.window)
    # The match goes to the third row of the page.
    top = FIND_LINE - 2
    s.expect(page(s, lines, top, rows=6)[:2] + [match_painted(s, 2, 0, FIND_TEXT)]
             + [status(s, top=top + 1, bot=top + 28)])
    s.check("the caption still reads the file name", s.caption() == LISTING_NAME, s.caption())
    s.end_step()

    s.step("right-button drag over three rows")
    marked = [top + 5, top + 6, top + 7]
    s.right_drag([5, 6, 7])
    total = sum(size_of(lines[n]) for n in marked)
    files = sum(size_of(lines[n]) > 0 for n in marked)  # a <DIR> line is marked but is no file
    s.expect([text_row(s, lines, r, top + r, colours=(BLACK, WHITE)) for r in (3, 4, 8, 9)]
             + [text_row(s, lines, r, top + r, colours=(MONEY_GREEN, DARK_RED)) for r in (5, 6, 7)]
             + [status(s, bytes=total, cost="30.00", files=files)])
    s.end_step()

    s.step("a fast right-drag across ten rows marks all ten; the same drag back unmarks them")
    fast = list(range(10, 20))
    for first, last, marked_now in ((fast[0], fast[-1], True), (fast[-1], fast[0], False)):
        # One jump of the pointer over the ten rows.
        s.right_drag([first, last])
        colours = (MONEY_GREEN, DARK_RED) if marked_now else (BLACK, WHITE)
        now = marked + [top + r for r in fast] if marked_now else marked
        s.expect([text_row(s, lines, r, top + r, colours=colours) for r in fast]
                 + [text_row(s, lines, r, top + r, colours=(BLACK, WHITE)) for r in (9, 20)]
                 + [status(s, bytes=sum(size_of(lines[n]) for n in now),
                           files=sum(size_of(lines[n]) > 0 for n in now))])
    s.end_step()

    s.step("G to line 200, then Insert, Insert and Ctrl+Space mark three lines from the keyboard")
    s.key("g")
    dialog = s.wait_window(r"^Goto What Line\?$")
    if not s.check("a box captioned 'Goto What Line?' appears", bool(dialog)):
        s.end_step()
    s.focus(dialog[0])
    s.x("type", "--delay", "60", "200")
    s.key("Return")
    s.check("the number dialog closes", not s.wait_window(r"^Goto What Line\?$", present=False))
    # The keyboard comes back to the window by itself as the dialog closes.
    s.key_line = 199
    s.expect(page(s, lines, 199, marked=marked, rows=4) + [status(s, top=200, bot=227)])
    s.key("Insert", "Insert", "ctrl+space")
    marked = marked + [199, 200, 201]
    s.key_line = 202
    total = sum(size_of(lines[n]) for n in marked)
    files = sum(size_of(lines[n]) > 0 for n in marked)
    s.expect(page(s, lines, 199, marked=marked, rows=5) + [status(s, bytes=total, files=files, top=200)])
    s.end_step()

    s.step("Home, then S moves to the first marked line")
    s.key("Home")
    s.expect(page(s, lines, 0, rows=3) + [status(s, top=1)])
    s.key("s")
    top = marked[0] - 2
    s.expect(page(s, lines, top, marked=marked, rows=8) + [status(s, top=top + 1, bot=top + 28)])
    s.end_step()

    s.step("B with no marked line before the page: the Find Selected Lines box")
    s.key("b")
    box = s.wait_window("^Find Selected Lines$")
    if s.check("a box captioned 'Find Selected Lines' appears", bool(box)):
        s.focus(box[0])
        s.key("Return")
        s.check("Enter closes the box", not s.wait_window("^Find Selected Lines$", present=False))
        s.focus(s.window)
    s.expect([status(s, top=top + 1, bot=top + 28)])
    s.end_step()

    s.step("End, then B moves back to the last marked line")
    s.key("End")
    s.expect([status(s, top=LINE_COUNT - 27)])
    s.key("b")
    bottom = marked[-1] + 2
    top = bottom - 27
    s.expect(page(s, lines, top, marked=marked) + [status(s, top=top + 1, bot=bottom + 1)])
    s.end_step()

    s.step("View > Selected Text through Alt+V and S")
    s.menu("alt+v", "s")
    view = (BLACK, MONEY_GREEN)
    # The marking keys' line belongs to the master text: no outline here, nor when it comes back.
    s.key_line = None
    count = len(marked)
    s.expect([text_row(s, lines, r, n, colours=view) for r, n in enumerate(marked)]
             + [text_row(s, lines, count, None),
                status(s, top=1, bot=count, lines=count, files=files, bytes=total)])
    s.check("the caption reads 'Viewing Selected Lines'", s.caption() == "Viewing Selected Lines",
            s.caption())
    s.end_step()

    s.step("File > Save Selected... through Alt+F and S; type the path into the file dialog")
    s.menu("alt+f", "s")
    dialog = s.wait_window("^Save Text File$")
    if not s.check("a file dialog captioned 'Save Text File' appears", bool(dialog)):
        s.end_step()
    s.check("the main window is back in the master view", s.caption() == LISTING_NAME, s.caption())
    geo = dict(l.split("=", 1) for l in s.x("getwindowgeometry", "--shell", dialog[0]).split())
    placed = (int(geo["X"]), int(geo["Y"]), int(geo["WIDTH"]), int(geo["HEIGHT"]))
    s.check("the file dialog opens 800 x 500, over the page and below its menu bar",
            placed == (0, s.origin[1], 800 * s.scale, 500 * s.scale), f"at {placed}")
    day_before, day_after = save_through_dialog(s, dialog[0], saved)
    s.check(f"{os.path.basename(saved)} is written", os.path.exists(saved))
    if os.path.exists(saved):
        with open(saved, "rb") as f:
            got = f.read()
        wanted = []
        for day in sorted({day_before, day_after}):
            body = [f"Selections from: {LISTING_NAME.upper()}  Date: {day.month}-{day.day}-{day.year}", ""]
            body += [lines[n] for n in marked]
            body += ["", f"     Total:{total:>10}  Cost: $ 30.00  Files: {files:>4}", ""]
            wanted.append("".join(l + "\r\n" for l in body).encode("latin-1"))
        s.check("the saved file holds the header, the three lines and the total line, in CR LF",
                got in wanted, f"got {got!r}\nwanted {wanted[0]!r}")
    s.expect(page(s, lines, top, marked=marked, rows=ROWS))
    s.end_step()

    save_onto_fifo(s, lines, work, listing)
    mark_by_search_and_drag(s, lines)

    s.step("Esc asks the quit question; No keeps the program, Yes ends it")
    s.key("Escape")
    box = s.wait_window("^Exit Tarvello!$")
    if not s.check("a box captioned 'Exit Tarvello!' appears", bool(box)):
        s.end_step()
    s.focus(box[0])
    s.key("alt+n")
    s.check("No closes the box", not s.wait_window("^Exit Tarvello!$", present=False))
    s.check("the program still runs", s.app.poll() is None)
    s.focus(s.window)
    quit_with_enter(s, "Esc asks again", "Enter answers Yes and the program ends with status 0")
    s.end_step(program_ends=True)

    s.step(f"tarvello {os.path.basename(work)}/{LISTING_NAME}: a relative path from a shell")
    s.app = s.spawn([program, os.path.join(os.path.basename(work), LISTING_NAME)], cwd=s.tmp, env=s.env,
                    stdout=log, stderr=subprocess.STDOUT)
    found = s.wait_window("^" + LISTING_NAME.replace(".", r"\.") + "$", timeout=30, box=False)
    if not s.check(f"a window captioned {LISTING_NAME!r} appears", bool(found),
                   f"program {'running' if s.app.poll() is None else 'ended'}"):
        s.end_step()
    s.window = found[0]
    geo = dict(l.split("=", 1) for l in s.x("getwindowgeometry", "--shell", s.window).split())
    s.origin = (int(geo["X"]), int(geo["Y"]) + int(geo["HEIGHT"]) - CLIENT_H * s.scale)
    s.focus(s.window)
    s.expect(page(s, lines, 0) + [status(s, top=1, bot=28, lines=LINE_COUNT, bytes=0, files=0)])
    quit_with_enter(s, "Esc asks the quit question", "the program ends with status 0")
    s.end_step(program_ends=True)

    whole_listing(s, program, work, log)
    utf8_listing(s, program, work, log)

    if s.scale == 1:
        s.step("QT_SCALE_FACTOR=3 on a 1024 x 768 screen: lowered to 1, and the user is told once")
        env = dict(s.env, QT_SCALE_FACTOR="3")
        s.app = s.spawn([program, listing], cwd=work, env=env, stdout=log, stderr=subprocess.STDOUT)
        box = s.wait_window("^Scale Factor Lowered$", timeout=30)
        if s.check("a box captioned 'Scale Factor Lowered' appears", bool(box)):
            s.focus(box[0])
            s.key("Return")
            s.check("Enter closes the box", not s.wait_window("^Scale Factor Lowered$", present=False))
        found = s.wait_window("^" + LISTING_NAME.replace(".", r"\.") + "$", box=False)
        if s.check(f"a window captioned {LISTING_NAME!r} appears", bool(found)):
            s.window = found[0]
            geo = dict(l.split("=", 1) for l in s.x("getwindowgeometry", "--shell", s.window).split())
            s.check("the window is drawn at factor 1 and fits the screen",
                    int(geo["WIDTH"]) == CLIENT_W and int(geo["HEIGHT"]) < 768, f"{geo['WIDTH']}x{geo['HEIGHT']}")
            s.origin = (int(geo["X"]), int(geo["Y"]) + int(geo["HEIGHT"]) - CLIENT_H)
            s.focus(s.window)
            s.expect([status(s, top=1, bot=28, lines=LINE_COUNT)])
            quit_with_enter(s, "Esc asks the quit question", "the program ends with status 0")
        s.end_step(program_ends=True)


def mark_by_search_and_drag(s, lines):
    """Unmarks everything, then marks by the find text, and by a drag held
    below the last row; the desktop's keys work right after a box with no
    window manager to hand the keyboard back."""
    def unselect_all(title):
        s.step(title)
        s.menu("alt+e", "u")
        box = s.wait_window("^UnSelect All Lines$")
        if s.check("a box captioned 'UnSelect All Lines' appears", bool(box)):
            s.focus(box[0])
            s.key("alt+y")
            s.check("Yes closes the box", not s.wait_window("^UnSelect All Lines$", present=False))
        s.expect([status(s, bytes=0, files=0)])
        s.end_step()

    unselect_all("Edit > UnSelect All Lines... and Yes")

    s.step("Ctrl+F right after the box, with nobody to give the window the keyboard back; find ZIP")
    s.key("ctrl+f")
    dialog = s.wait_window(r"^Search for What Text\?$")
    if not s.check("the Find dialog appears", bool(dialog)):
        s.end_step()
    s.focus(dialog[0])
    # Re-select ended the search: the field holds ZEBRA, not selected.
    s.key("ctrl+a")
    s.x("type", "--delay", "60", "ZIP")
    s.key("Return")
    s.check("the Find dialog closes", not s.wait_window(r"^Search for What Text\?$", present=False))
    s.end_step()

    s.step("Search > Select Matching Lines (Ctrl+M): BYTES and FILES are the matching lines' sizes")
    s.key("Home")
    s.key("ctrl+m")
    matching = [n for n, line in enumerate(lines) if "ZIP" in line]
    s.check("the listing has ZIP lines on its first page and past it", matching[0] < 27 < matching[-1],
            str(matching[:3]))
    s.expect(page(s, lines, 0, marked=matching)
             + [status(s, top=1, bytes=sum(size_of(lines[n]) for n in matching),
                       files=sum(size_of(lines[n]) > 0 for n in matching))])
    s.key("ctrl+shift+m")
    s.expect(page(s, lines, 0) + [status(s, bytes=0, files=0)])
    s.end_step()

    s.step("a right-drag held below the last row scrolls on and marks the lines beyond the first page")
    s.x("mousemove", *s.point(300, ROW_TOP + ROW_H * 25 + 7))
    s.x("mousedown", "3")
    time.sleep(0.2)
    # Below the window, as a hand overshoots.
    s.x("mousemove", *s.point(300, CLIENT_H + 20))
    time.sleep(0.5)
    s.x("mouseup", "3")
    s.x("mousemove", *s.point(600, 200))
    settled = {}

    def scrolled(c):
        top = status_number(s, c, "top")
        if top is None or settled.get("top") != top:
            settled["top"] = top
            return False, f"TOP reads {top}, not settled yet"
        return 1 < top < LINE_COUNT - 27, f"TOP {top}"
    c = s.expect([("the page scrolled on while the button was held below it", scrolled)])
    top = (status_number(s, c, "top") or 1) - 1
    dragged = list(range(25, top + 28))
    s.expect(page(s, lines, top, marked=dragged)
             + [status(s, top=top + 1, bytes=sum(size_of(lines[n]) for n in dragged),
                       files=sum(size_of(lines[n]) > 0 for n in dragged))])
    s.end_step()

    unselect_all("Edit > UnSelect All Lines... and Yes, before leaving")


MILLION = 1_000_000


def long_listing(count):
    """A listing of `count` lines in the directory layout, generated here."""
    exts = ["TXT", "EXE", "DAT", "ZIP", "COM", "BMP"]
    return [f"B{i:07d} {exts[i % 6]}{(i * 7919) % 900000 + 100:>10} 12-01-96   9:15a" for i in range(count)]


def long_status(session, **want):
    """TOP, BOT and LINES of a text of seven-digit line numbers, where the
    strip sets them closer to show every digit (fields of 7 characters)."""
    digits = 7
    top_value = 19 + 304 + 32 + 4
    bot_value = top_value + CELL_W * digits + CELL_W + 32 + 4
    lines_value = bot_value + CELL_W * digits + CELL_W + 48 + 4
    places = {"top": top_value, "bot": bot_value, "lines": lines_value}

    def fn(c):
        problems = []
        for name, x in places.items():
            if name in want:
                shown = session.glyphs.read(c, x, STATUS_Y, digits, LIGHT_GREY)
                wanted = str(want[name]).rjust(digits)
                if shown != wanted:
                    problems.append(f"{name} reads {shown!r}, wanted {wanted!r}")
        return not problems, "; ".join(problems)
    fields = ", ".join(f"{k.upper()} {v}" for k, v in want.items())
    return (f"status strip with {fields} whole", fn)


def whole_listing(s, program, work, log):
    """tarvello --whole opens a generated listing of a million lines whole;
    lines marked on its last page are saved."""
    s.step("tarvello --whole on a generated listing of 1,000,000 lines: End, three lines marked, saved")
    big = long_listing(MILLION)
    path = os.path.join(work, "million.txt")
    with open(path, "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in big))
    s.app = s.spawn([program, "--whole", path], cwd=work, env=s.env, stdout=log, stderr=subprocess.STDOUT)
    found = s.wait_window(r"^million\.txt$", timeout=60, box=False)
    if not s.check("a window captioned 'million.txt' appears, with no box about lines left out", bool(found),
                   f"program {'running' if s.app.poll() is None else 'ended'}"):
        s.end_step()
    s.window = found[0]
    geo = dict(l.split("=", 1) for l in s.x("getwindowgeometry", "--shell", s.window).split())
    s.origin = (int(geo["X"]), int(geo["Y"]) + int(geo["HEIGHT"]) - CLIENT_H * s.scale)
    s.focus(s.window)
    s.expect([long_status(s, top=1, bot=28, lines=MILLION)])
    s.key("End")
    s.expect([long_status(s, top=MILLION - 27, bot=MILLION, lines=MILLION)])
    marked = [MILLION - 3, MILLION - 2, MILLION - 1]
    s.right_drag([25, 26, 27])
    total = sum(size_of(big[n]) for n in marked)
    s.expect([status(s, bytes=total, cost="30.00", files=3)])
    saved = os.path.join(work, "million-saved.txt")
    s.menu("alt+f", "s")
    dialog = s.wait_window("^Save Text File$")
    if not s.check("a file dialog captioned 'Save Text File' appears", bool(dialog)):
        s.end_step()
    day_before, day_after = save_through_dialog(s, dialog[0], saved)
    got = open(saved, "rb").read() if os.path.exists(saved) else b""
    wanted = []
    for day in sorted({day_before, day_after}):
        body = [f"Selections from: MILLION.TXT  Date: {day.month}-{day.day}-{day.year}", ""]
        body += [big[n] for n in marked]
        body += ["", f"     Total:{total:>10}  Cost: $ 30.00  Files:    3", ""]
        wanted.append("".join(l + "\r\n" for l in body).encode("latin-1"))
    s.check("the saved file holds the header, the last page's three lines and the total line",
            got in wanted, f"got {got[:300]!r}\nwanted {wanted[0][:300]!r}")
    quit_with_enter(s, "Esc asks the quit question", "the program ends with status 0")
    s.end_step(program_ends=True)


def utf8_listing(s, program, work, log):
    """An ls -l listing of UTF-8 names: its sizes total by the ls layout, and
    Find finds a name with an accented letter at its cell, not its byte."""
    s.step("tarvello on an ls -l listing of UTF-8 names: marked files total, Find café paints its cells")
    prefix = "-rw-r--r-- 1 u u      1200 Jan  5 10:20 "
    lines = ["total 12", prefix + "\u65e5\u672c\u8a9e caf\u00e9.txt",
             "-rw-r--r-- 1 u u    999999 Jan  5 10:20 \u041c\u043e\u0441\u043a\u0432\u0430.iso",
             "drwxr-xr-x 2 u u      4096 Jan  5 10:20 \u043f\u0430\u043f\u043a\u0430"]
    path = os.path.join(work, "utf8-ls.txt")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("".join(line + "\n" for line in lines))
    s.app = s.spawn([program, path], cwd=work, env=s.env, stdout=log, stderr=subprocess.STDOUT)
    found = s.wait_window(r"^utf8-ls\.txt$", timeout=30, box=False)
    if not s.check("a window captioned 'utf8-ls.txt' appears", bool(found),
                   f"program {'running' if s.app.poll() is None else 'ended'}"):
        s.end_step()
    s.window = found[0]
    geo = dict(l.split("=", 1) for l in s.x("getwindowgeometry", "--shell", s.window).split())
    s.origin = (int(geo["X"]), int(geo["Y"]) + int(geo["HEIGHT"]) - CLIENT_H * s.scale)
    s.focus(s.window)
    s.expect([status(s, top=1, bytes=0, files=0)])
    # The folder's line is marked, but only the two files count.
    s.right_drag([1, 2, 3])
    s.expect([status(s, bytes=1200 + 999999, files=2)])
    s.key("f")
    dialog = s.wait_window(r"^Search for What Text\?$")
    if not s.check("a box captioned 'Search for What Text?' appears", bool(dialog)):
        s.end_step()
    s.focus(dialog[0])
    s.x("type", "--delay", "60", "caf\u00e9")
    s.key("Return")
    s.check("the Find dialog closes", not s.wait_window(r"^Search for What Text\?$", present=False))
    s.focus(s.window)
    # Three wide characters and a blank before it: seven cells, where its bytes are ten.
    column = len(prefix) + 7

    def painted(c):
        x, y = COL_LEFT + CELL_W * column, ROW_TOP + ROW_H * 1
        counts = c.cell_colours(x, y, CELL_W * 4)
        if set(counts) != {YELLOW, RED}:
            return False, f"colours {sorted(counts)} at cell {column}, wanted yellow on red"
        shown = s.glyphs.read(c, x, y, 3, RED)
        return shown == "caf", f"reads {shown!r}"
    s.expect([("'café' painted yellow on red on its four cells of row 1", painted)])
    # The same drag takes the marks away again, so Exit asks only whether to quit.
    s.right_drag([1, 2, 3])
    s.expect([status(s, bytes=0, files=0)])
    quit_with_enter(s, "Esc asks the quit question", "the program ends with status 0")
    s.end_step(program_ends=True)


def save_through_dialog(s, dialog, saved):
    """Types the path into the Save dialog and confirms it; once the dialog is
    gone, waits for the file. Gives the days before and after, either of
    which the saved header may carry."""
    type_path(s, dialog, saved)
    day_before = datetime.date.today()
    s.key("Return")
    s.check("the file dialog closes", not s.wait_window("^Save Text File$", present=False))
    day_after = datetime.date.today()
    s.focus(s.window)
    deadline = time.monotonic() + WAIT
    while not os.path.exists(saved) and time.monotonic() < deadline:
        time.sleep(0.1)
    time.sleep(0.3)
    return day_before, day_after


def type_path(s, dialog, path):
    """Types a path over the file name field of a file dialog, not yet confirmed."""
    s.focus(dialog)
    time.sleep(0.5)
    s.key("ctrl+a")
    s.x("type", "--delay", "30", path)


def quit_with_enter(s, asked, ended):
    """Esc in the window, then Enter (Yes) in the quit box: the program ends with status 0."""
    s.key("Escape")
    box = s.wait_window("^Exit Tarvello!$")
    if s.check(asked, bool(box)):
        s.focus(box[0])
        s.key("Return")
        try:
            code = s.app.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            code = None
        s.check(ended, code == 0, f"status {code}")


def save_onto_fifo(s, lines, work, listing):
    """Re-selects every line from the listing itself, saves them onto a FIFO
    whose reader takes 1000 bytes and leaves: the program reports a broken
    pipe and keeps running, and the marks survive for a save that works."""
    fifo = os.path.join(work, "p.txt")
    os.mkfifo(fifo)
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    # A pipe of one page, so the marked lines do not fit in it at once.
    F_SETPIPE_SZ = 1031
    fcntl.fcntl(reader, F_SETPIPE_SZ, 4096)
    marked = [n for n, line in enumerate(lines) if line]
    total = sum(size_of(lines[n]) for n in marked)
    files = sum(size_of(lines[n]) > 0 for n in marked)

    s.step("File > Re-Select Lines... from the listing itself marks every line with text")
    s.menu("alt+f", "r")
    box = s.wait_window("^Re-Select Lines$")
    if not s.check("a box captioned 'Re-Select Lines' appears", bool(box)):
        s.end_step()
    s.focus(box[0])
    s.key("alt+y")
    dialog = s.wait_window("^Open Text File to Re-Select From!$")
    if not s.check("the re-select file dialog appears", bool(dialog)):
        s.end_step()
    type_path(s, dialog[0], listing)
    s.key("Return")
    s.check("the file dialog closes", not s.wait_window("^Open Text File to Re-Select From!$", present=False))
    s.focus(s.window)
    s.expect([status(s, bytes=total, files=files)])
    s.end_step()

    s.step("File > Save Selected... onto a FIFO whose reader takes 1000 bytes and leaves")
    s.menu("alt+f", "s")
    dialog = s.wait_window("^Save Text File$")
    if not s.check("the save dialog appears", bool(dialog)):
        s.end_step()
    type_path(s, dialog[0], fifo)
    s.key("Return")
    # Qt asks before replacing what is there, in a box of the same caption; Yes.
    deadline = time.monotonic() + WAIT
    question = []
    while not question and time.monotonic() < deadline:
        question = [w for w in s.x("search", "--onlyvisible", "--name", "^Save Text File$", check=False).split()
                    if w != dialog[0]]
        time.sleep(0.1)
    if s.check("the dialog asks before replacing p.txt", bool(question)):
        s.focus(question[0])
        s.key("alt+y")
    # The program waits on the full pipe; the reader takes its part and goes.
    deadline = time.monotonic() + WAIT
    taken = b""
    while len(taken) < 1000 and time.monotonic() < deadline:
        try:
            taken += os.read(reader, 1000 - len(taken))
        except BlockingIOError:
            time.sleep(0.05)
    os.close(reader)
    s.check("the reader got the start of the saved file",
            taken.startswith(f"Selections from: {LISTING_NAME.upper()}".encode()), repr(taken[:60]))
    box = s.wait_window("^Whoops! Sorry! Error!$")
    if s.check("the error box 'Whoops! Sorry! Error!' appears", bool(box)):
        s.focus(box[0])
        s.key("Return")
        s.check("Enter closes the box", not s.wait_window("^Whoops! Sorry! Error!$", present=False))
    s.check("the program still runs", s.app.poll() is None)
    s.focus(s.window)
    s.expect([status(s, bytes=total, files=files)])
    s.end_step()

    save_onto_slow_fifo(s, work, sum(len(lines[n]) + 2 for n in marked), total, files)

    s.step("the marks survived: Save Selected... onto a file writes every marked line")
    saved = os.path.join(work, "all.txt")
    s.menu("alt+f", "s")
    dialog = s.wait_window("^Save Text File$")
    if not s.check("the save dialog appears", bool(dialog)):
        s.end_step()
    type_path(s, dialog[0], saved)
    s.key("Return")
    s.check("the file dialog closes", not s.wait_window("^Save Text File$", present=False))
    s.focus(s.window)
    deadline = time.monotonic() + WAIT
    while not os.path.exists(saved) and time.monotonic() < deadline:
        time.sleep(0.1)
    time.sleep(0.3)
    got = open(saved, "rb").read().split(b"\r\n") if os.path.exists(saved) else []
    body = [lines[n].encode("latin-1") for n in marked]
    s.check(f"all.txt holds the {len(marked)} marked lines after its header", got[2:2 + len(body)] == body,
            f"{len(got)} lines")
    s.end_step()


def save_onto_slow_fifo(s, work, size, total, files):
    """Saves onto a FIFO whose reader takes a page every two seconds: the
    program says what it is writing, Esc stops it, the error box names the
    stop and the marks stay."""
    slow = os.path.join(work, "slow.txt")
    os.mkfifo(slow)
    reader = os.open(slow, os.O_RDONLY | os.O_NONBLOCK)
    F_SETPIPE_SZ = 1031
    fcntl.fcntl(reader, F_SETPIPE_SZ, 4096)
    taken = bytearray()
    done = threading.Event()

    def read_slowly():
        while not done.is_set():
            try:
                taken.extend(os.read(reader, 4096))
            except BlockingIOError:
                pass
            done.wait(2.0)
    thread = threading.Thread(target=read_slowly, daemon=True)

    s.step("File > Save Selected... onto a FIFO read a page every two seconds; Esc stops the write")
    s.menu("alt+f", "s")
    dialog = s.wait_window("^Save Text File$")
    if not s.check("the save dialog appears", bool(dialog)):
        s.end_step()
    type_path(s, dialog[0], slow)
    s.key("Return")
    deadline = time.monotonic() + WAIT
    question = []
    while not question and time.monotonic() < deadline:
        question = [w for w in s.x("search", "--onlyvisible", "--name", "^Save Text File$", check=False).split()
                    if w != dialog[0]]
        time.sleep(0.1)
    if s.check("the dialog asks before replacing slow.txt", bool(question)):
        thread.start()
        s.focus(question[0])
        s.key("alt+y")
    box = s.wait_window("^Waiting for the Reader$")
    if s.check("a box 'Waiting for the Reader' says what is being written", bool(box)):
        s.check("the program still runs while it waits", s.app.poll() is None)
        s.key("Escape")
    started = time.monotonic()
    error = s.wait_window("^Whoops! Sorry! Error!$")
    s.check("Esc stops the write at once: the error box appears", bool(error) and time.monotonic() - started < WAIT)
    s.check("the waiting box is gone", not s.wait_window("^Waiting for the Reader$", present=False))
    if error:
        s.focus(error[0])
        s.key("Return")
        s.check("Enter closes the error box", not s.wait_window("^Whoops! Sorry! Error!$", present=False))
    done.set()
    if thread.is_alive():
        thread.join()
    # What the pipe still holds was written too.
    while True:
        try:
            page = os.read(reader, 65536)
        except BlockingIOError:
            break
        if not page:
            break
        taken.extend(page)
    os.close(reader)
    s.check("the pipe got the start of the file and not all of it",
            taken.startswith(b"Selections from: ") and len(taken) < size, f"{len(taken)} of {size} bytes")
    s.focus(s.window)
    s.expect([status(s, bytes=total, files=files)])
    s.end_step()


def run_session(args, scale):
    """One whole run at one scale factor; gives (passed, failed, exit code)."""
    s = Session(args, scale)
    print(f"== scale factor {scale}")
    error = None
    exit_code = 0
    try:
        run(s)
    except Failed as e:
        error = str(e)
        if not isinstance(e, StepFailed):
            s.failed += 1
    except SystemExit as e:
        error, exit_code = "interrupted", e.code
        s.failed += 1
    except Exception as e:  # noqa: BLE001 - reported as a failed check
        error = f"{type(e).__name__}: {e}"
        s.failed += 1
    finally:
        s.stop_all()
    if error:
        print(f"stopped: {error}")
        log = os.path.join(s.tmp, "program.log")
        if os.path.exists(log) and os.path.getsize(log):
            with open(log, errors="replace") as f:
                print("program output:\n" + f.read()[-3000:])
    if args.keep or s.failed:
        print(f"files kept in {s.tmp}")
    else:
        shutil.rmtree(s.tmp, ignore_errors=True)
    return s.passed, s.failed, exit_code


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default="build", help="the CMake build directory to install from")
    ap.add_argument("--scales", default="1,2",
                    help="Qt scale factors to run the whole test at, comma-separated (default 1,2)")
    ap.add_argument("--shots", help="keep the screenshots of every step in this folder")
    ap.add_argument("--keep", action="store_true", help="keep the temporary folders")
    args = ap.parse_args()
    args.build = os.path.abspath(args.build)
    for tool in ("Xvfb", "xdotool", "xwd", "cmake"):
        if shutil.which(tool) is None:
            print(f"missing tool: {tool}")
            return 2
    scales = [int(n) for n in args.scales.split(",")]
    shots = args.shots

    def on_signal(signum, _frame):
        raise SystemExit(128 + signum)
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, on_signal)

    passed = failed = code = 0
    for scale in scales:
        if shots:
            args.shots = os.path.join(shots, f"scale-{scale}")
        p, f, code = run_session(args, scale)
        passed, failed = passed + p, failed + f
        if code:
            break
    print(f"e2e: {passed} passed, {failed} failed")
    return code or (1 if failed else 0)


if __name__ == "__main__":
    sys.exit(main())
