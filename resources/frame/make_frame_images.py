#!/usr/bin/env python3
"""Draws the window frame pictures into this folder as PNG files.

Run once after changing a look; the PNG files are committed and compiled into
the program as resources (shell/frame_images.qrc). Only the standard library
is used, so the script runs anywhere Python 3 does.

Pictures:
  edge_modern_0..7.png  the modern border pieces, 19 x 30 each; they are
                        stretched along the window's edges
  edge_3d_0..7.png      the 3D border pieces at their designed sizes
  title_help/minimize/maximize/restore/close.png  13 x 13 title images
Index roles of the border pieces: 0 top-left, 1 top, 2 top-right, 3 left,
4 bottom-left, 5 bottom, 6 bottom-right, 7 right.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a)"""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


# ---- modern look: a deep blue frame, lighter towards the window's inside,
# with a thin light line on the outer rim.
OUTER = (28, 52, 112)
INNER = (92, 136, 214)
RIM = (170, 196, 240)


def modern_piece(index):
    w, h = 19, 30
    # Which sides of the piece face the outside of the window.
    top = index in (0, 1, 2)
    bottom = index in (4, 5, 6)
    left = index in (0, 3, 4)
    right = index in (2, 6, 7)

    def px(x, y):
        # Distance (0 outer .. 1 inner) across the border, per facing side.
        ts = []
        if top:
            ts.append(y / (h - 1))
        if bottom:
            ts.append(1 - y / (h - 1))
        if left:
            ts.append(x / (w - 1))
        if right:
            ts.append(1 - x / (w - 1))
        t = min(ts) if ts else 1.0
        if t < 0.04:
            return RIM + (255,)
        return mix(OUTER, INNER, t) + (255,)

    return w, h, px


# ---- 3D look: a grey bevel, light outside edge, dark inside edge.
FACE = (192, 192, 192)
LIGHT = (255, 255, 255)
SHADOW = (128, 128, 128)
DARK = (64, 64, 64)
SIZES_3D = {0: (30, 30), 1: (30, 26), 2: (30, 30), 3: (25, 30), 4: (30, 30), 5: (30, 26), 6: (28, 30), 7: (26, 30)}


def piece_3d(index):
    w, h = SIZES_3D[index]
    top = index in (0, 1, 2)
    bottom = index in (4, 5, 6)
    left = index in (0, 3, 4)
    right = index in (2, 6, 7)

    def px(x, y):
        dist = []
        if top:
            dist.append(("t", y))
        if bottom:
            dist.append(("b", h - 1 - y))
        if left:
            dist.append(("l", x))
        if right:
            dist.append(("r", w - 1 - x))
        side, d = min(dist, key=lambda s: s[1]) if dist else ("", 99)
        if d == 0:
            return (LIGHT if side in ("t", "l") else DARK) + (255,)
        if d == 1:
            return (FACE if side in ("t", "l") else SHADOW) + (255,)
        # Inner bevel a few pixels in, seen from inside the window.
        inner = 7
        if d == inner:
            return (SHADOW if side in ("t", "l") else LIGHT) + (255,)
        return mix(FACE, (216, 216, 216), d / inner if d < inner else 1.0) + (255,)

    return w, h, px


# ---- title images, 13 x 13: a rounded button with a white glyph.
def title(glyph):
    n = 13
    base_hi, base_lo = (110, 150, 225), (40, 74, 160)

    def px(x, y):
        corner = (x in (0, n - 1)) and (y in (0, n - 1))
        if corner:
            return (0, 0, 0, 0)
        if x in (0, n - 1) or y in (0, n - 1):
            return (20, 40, 90, 255)
        if glyph(x, y):
            return (255, 255, 255, 255)
        return mix(base_hi, base_lo, y / (n - 1)) + (255,)

    return n, n, px


def g_close(x, y):
    on_diag = (x - y in (0, 1) or (x + y) in (12, 13))
    return 3 <= x <= 9 and 3 <= y <= 9 and on_diag


def g_min(x, y):
    return 3 <= x <= 8 and 8 <= y <= 9


def g_max(x, y):
    if not (3 <= x <= 9 and 3 <= y <= 9):
        return False
    return y in (3, 4) or y == 9 or x in (3, 9)


def g_restore(x, y):
    back = (5 <= x <= 9 and 3 <= y <= 7) and (y == 3 or x == 9 or (y == 7 and x >= 8))
    front = (3 <= x <= 7 and 5 <= y <= 9) and (y in (5, 6) or y == 9 or x in (3, 7))
    return back or front


HELP = ["  ###  ", " #   # ", "     # ", "    #  ", "   #   ", "       ", "   #   "]


def g_help(x, y):
    gx, gy = x - 3, y - 3
    if 0 <= gy < len(HELP) and 0 <= gx < len(HELP[0]):
        return HELP[gy][gx] == "#"
    return False


def main():
    for i in range(8):
        write_png("edge_modern_%d.png" % i, *modern_piece(i))
        write_png("edge_3d_%d.png" % i, *piece_3d(i))
    write_png("title_help.png", *title(g_help))
    write_png("title_minimize.png", *title(g_min))
    write_png("title_maximize.png", *title(g_max))
    write_png("title_restore.png", *title(g_restore))
    write_png("title_close.png", *title(g_close))


if __name__ == "__main__":
    main()
