#!/usr/bin/env python3
"""Draws the launcher's artwork with PIL (Debian's python3-pil): four button glyphs and the
program icon.

Usage: make_art.py --glyphs NAME... --glyph-sizes N... --icon-sizes N...
The build's target draw_art runs it with the lists of platform/Art.cmake. The glyphs are
24-bit pictures at each glyph size, so that a screen of more than 96 dpi gets one drawn for
its size; their white bottom-left pixel marks the colour drawn transparent. The icon is
32-bit with alpha at each icon size. It writes the PNG files beside itself.
"""
import argparse
import math
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))

PALETTE = {
    ".": (255, 255, 255),  # the transparent colour
    "K": (32, 32, 32),
    "G": (208, 208, 208),
    "L": (236, 236, 236),
    "P": (128, 48, 160),
    "D": (80, 24, 112),
    "Y": (240, 208, 64),
    "B": (40, 96, 200),
    "C": (150, 200, 255),
    "N": (24, 40, 120),
    "S": (176, 184, 196),
    "R": (208, 0, 0),
}

BOOK = """
................
..KKKKKKKKKKK...
..KDPPPPPPPPKK..
..KDPPPPPPPPKLK.
..KDPYYYYYPPKLK.
..KDPPPPPPPPKLK.
..KDPYYYYYPPKLK.
..KDPPPPPPPPKLK.
..KDPPPPPPPPKLK.
..KDPPPPPPPPKLK.
..KDPPPPPPPPKLK.
..KDPPPPPPPPKLK.
..KKKKKKKKKKKLK.
...KLLLLLLLLLLK.
....KKKKKKKKKKK.
................
"""

COMPUTER = """
................
.KKKKKKKKKKK....
.KGGGGGGGGGK....
.KGBBBBBBBGK....
.KGBCCBBBBGK....
.KGBCBBBBBGK....
.KGBBBBBBBGK....
.KGBBBBBBBGK....
.KGGGGGGGGGK....
.KKKKKKKKKKK....
.....KGK........
...KKKKKKKKKKK..
...KGGGGGGGGGK..
...KKKKKKKKKKK..
............KK..
.............KKK
"""

FLOPPY = """
................
.KKKKKKKKKKKKKK.
.KNNSSSSSSSSNNK.
.KNNSSSSKKSSNNK.
.KNNSSSSKKSSNNK.
.KNNSSSSSSSSNNK.
.KNNNNNNNNNNNNK.
.KNNNNNNNNNNNNK.
.KNLLLLLLLLLLNK.
.KNLLLLLLLLLLNK.
.KNLRRRRRRRRLNK.
.KNLLLLLLLLLLNK.
.KNLGGGGGGGGLNK.
.KNLLLLLLLLLLNK.
.KKKKKKKKKKKKKK.
................
"""


def power_symbol(size):
    """The on/off symbol drawn at its size: a ring open at the top and a bar through it."""
    rows = []
    for y in range(size):
        row = ""
        for x in range(size):
            dx, dy = (x + 0.5) * 16 / size - 8.0, (y + 0.5) * 16 / size - 8.5
            ring = 4.6 <= math.hypot(dx, dy) <= 6.6 and not (abs(dx) < 2.6 and dy < 0)
            bar = abs(dx) <= 1.0 and -7.0 <= dy <= 0.0
            row += "R" if ring or bar else "."
        rows.append(row)
    return rows


def scaled_grid(rows, size):
    """A 16-pixel drawing at the given size, each of its pixels a whole block of pixels, so
    that the glyph stays sharp."""
    rows = rows.split()
    return [[rows[y * 16 // size][x * 16 // size] for x in range(size)] for y in range(size)]


def write_glyph(name, draw, sizes):
    """draw(size): the glyph's rows of palette letters at that size."""
    for size in sizes:
        rows = draw(size)
        assert len(rows) == size and all(len(r) == size for r in rows), name
        assert rows[-1][0] == ".", name
        image = Image.new("RGB", (size, size))
        image.putdata([PALETTE[c] for row in rows for c in row])
        image.save(os.path.join(HERE, f"{name}_{size}.png"), optimize=True)


def icon_colour(u, v):
    """The icon at unit coordinates (0..1): a blue tile, a disc and a green arrow."""
    # Rounded tile.
    r = 0.18
    cx, cy = min(max(u, r), 1 - r), min(max(v, r), 1 - r)
    if math.hypot(u - cx, v - cy) > r or not (0.02 <= u <= 0.98 and 0.02 <= v <= 0.98):
        return (0, 0, 0, 0)
    tile = (int(40 + 60 * (1 - v)), int(90 + 70 * (1 - v)), 200, 255)
    # Disc with a hole.
    d = math.hypot(u - 0.42, v - 0.42)
    if d <= 0.07:
        return tile
    if d <= 0.30:
        shade = int(215 + 40 * (0.42 - u))
        return (shade, shade, min(255, shade + 20), 255)
    # Arrow pointing down, lower right.
    if 0.66 <= u <= 0.80 and 0.50 <= v <= 0.74:
        return (40, 180, 60, 255)
    if 0.74 <= v <= 0.92 and abs(u - 0.73) <= (0.92 - v) * 0.9:
        return (40, 180, 60, 255)
    return tile


def write_icon(size):
    samples = 4
    pixels = []
    for y in range(size):
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = icon_colour((x + (sx + 0.5) / samples) / size,
                                    (y + (sy + 0.5) / samples) / size)
                    for i in range(3):
                        acc[i] += c[i] * c[3]
                    acc[3] += c[3]
            a = acc[3] / (samples * samples)
            rgb = [int(acc[i] / acc[3]) if acc[3] else 0 for i in range(3)]
            pixels.append((*rgb, int(a)))
    image = Image.new("RGBA", (size, size))
    image.putdata(pixels)
    image.save(os.path.join(HERE, f"icon_{size}.png"), optimize=True)


# Each glyph's drawing, by the name of its images.
DRAWINGS = {
    "glyph_book": lambda size: scaled_grid(BOOK, size),
    "glyph_computer": lambda size: scaled_grid(COMPUTER, size),
    "glyph_floppy": lambda size: scaled_grid(FLOPPY, size),
    "glyph_power": power_symbol,
}


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--glyphs", nargs="+", required=True, choices=sorted(DRAWINGS))
    parser.add_argument("--glyph-sizes", nargs="+", type=int, required=True)
    parser.add_argument("--icon-sizes", nargs="+", type=int, required=True)
    arguments = parser.parse_args()
    for glyph in arguments.glyphs:
        write_glyph(glyph, DRAWINGS[glyph], arguments.glyph_sizes)
    for size in arguments.icon_sizes:
        write_icon(size)
