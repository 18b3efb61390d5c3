#!/usr/bin/env python3
"""Writes the nine diagram cursors beside this script (standard library only).

Each cursor is 32 x 32, black with a white outline on a magenta background; the program draws
it with the bottom-left pixel's colour as transparent. The hot spots are in
display/diagram_cursors.h. Run it again after changing a drawing; the output is byte-for-byte
reproducible.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "controls"))
import make_pictures  # noqa: E402
from make_grid_cursors import outlined  # noqa: E402

make_pictures.HERE = HERE

def hline(x0, x1, y):
    return [(x, y) for x in range(min(x0, x1), max(x0, x1) + 1)]


def vline(x, y0, y1):
    return [(x, y) for y in range(min(y0, y1), max(y0, y1) + 1)]


def head(x, y, dx, dy, size=4):
    """An arrow head with its tip at (x, y) pointing along (dx, dy)."""
    pixels = []
    for i in range(size):
        for j in range(-i, i + 1):
            if dx:
                pixels.append((x - dx * i, y + j))
            else:
                pixels.append((x + j, y - dy * i))
    return pixels


def vertical_split(gap):
    """A vertical double arrow through x = 5 around y = 13, open for `gap` pixels in the middle."""
    pixels = head(5, 1, 0, -1) + head(5, 25, 0, 1)
    pixels += vline(5, 1, 13 - gap - 1) + vline(5, 13 + gap + 1, 25)
    return pixels


DIGITS = {"0": ["111", "101", "101", "101", "111"], ".": ["000", "000", "000", "000", "010"]}


def text(s, x, y):
    pixels = []
    for k, ch in enumerate(s):
        for j, line in enumerate(DIGITS[ch]):
            for i, bit in enumerate(line):
                if bit == "1":
                    pixels.append((x + 4 * k + i, y + j))
    return pixels


def pointer(arrow_down):
    """The standard pointer with a small box holding an up or down arrow."""
    pixels = [(0, y) for y in range(16)] + [(i, i) for i in range(11)] + hline(0, 10, 10)
    pixels += hline(14, 24, 14) + hline(14, 24, 24) + vline(14, 14, 24) + vline(24, 14, 24)
    pixels += head(19, 22 if arrow_down else 16, 0, 1 if arrow_down else -1, 3)
    pixels += vline(19, 17, 21)
    return outlined(pixels)


def main():
    make_pictures.write_png("VScaleCur", outlined(vertical_split(2)))
    make_pictures.write_png("LeftBoundCur", outlined(head(1, 5, -1, 0) + hline(1, 14, 5) + vline(14, 1, 9)))
    make_pictures.write_png("RightBoundCur", outlined(vline(5, 1, 9) + hline(5, 18, 5) + head(18, 5, 1, 0)))
    make_pictures.write_png("HCenterCur", outlined(head(3, 5, -1, 0) + hline(3, 27, 5) + head(27, 5, 1, 0)
                                                   + [(15 + dx, 5 + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]))
    make_pictures.write_png("HSpanCur", outlined(vline(11, 1, 9) + hline(2, 11, 5) + head(2, 5, -1, 0)
                                                 + vline(15, 1, 9) + hline(15, 24, 5) + head(24, 5, 1, 0)))
    make_pictures.write_png("ScrollDownCur", pointer(True))
    make_pictures.write_png("ScrollUpCur", pointer(False))
    make_pictures.write_png("VReferenceCur", outlined(vertical_split(3) + text("0.0", 2, 11)))
    make_pictures.write_png("VPositionCur", outlined(vertical_split(3) + head(11, 13, 1, 0, 3) + hline(7, 11, 13)))


if __name__ == "__main__":
    main()
