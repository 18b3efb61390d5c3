#!/usr/bin/env python3
"""Writes the five cursors of the report table grid beside this script (standard library only).

Each cursor is 32 x 32, black and white on a magenta background; the program draws it with the
bottom-left pixel's colour as transparent. The hot spots are in controls/table_grid/grid_cursors.h. Run it
again after changing a drawing; the output is byte-for-byte reproducible.
"""
from make_pictures import BLACK, MAGENTA, WHITE, write_png

SIZE = 32


def canvas():
    return [[MAGENTA] * SIZE for _ in range(SIZE)]


def outlined(black_pixels):
    """Black pixels with a one-pixel white outline around them."""
    rows = canvas()
    black = set(black_pixels)
    for (x, y) in black:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                px, py = x + dx, y + dy
                if 0 <= px < SIZE and 0 <= py < SIZE and (px, py) not in black:
                    rows[py][px] = WHITE
    for (x, y) in black:
        rows[y][x] = BLACK
    return rows


def plus():
    """A thick white plus, 15 pixels across, with a black outline; centre (7, 7)."""
    rows = canvas()
    for y in range(15):
        for x in range(15):
            if abs(x - 7) <= 2 or abs(y - 7) <= 2:
                rows[y][x] = BLACK
    for y in range(1, 14):
        for x in range(1, 14):
            if abs(x - 7) <= 1 or abs(y - 7) <= 1:
                rows[y][x] = WHITE
    return rows


def cross():
    """A thin black cross, 2 pixels thick and 12 across, around (9, 9)."""
    pixels = [(x, y) for x in (8, 9) for y in range(3, 15)]
    pixels += [(x, y) for y in (8, 9) for x in range(3, 15)]
    return outlined(pixels)


def arrow_right():
    """Tip at (7, 7): a head of five columns and a shaft to the left."""
    pixels = [(7 - d, y) for d in range(5) for y in range(7 - d, 8 + d)]
    pixels += [(x, y) for x in range(0, 3) for y in (6, 7, 8)]
    return outlined(pixels)


def arrow_down():
    """Tip at (8, 10): a head of five rows and a shaft above it."""
    pixels = [(x, 10 - d) for d in range(5) for x in range(8 - d, 9 + d)]
    pixels += [(x, y) for y in range(1, 6) for x in (7, 8, 9)]
    return outlined(pixels)


def arrow_left_top():
    """Tip at (11, 10): a head towards the top left and a diagonal shaft."""
    pixels = [(11 + a, 10 + b) for a in range(6) for b in range(6) if a + b <= 5]
    pixels += [(11 + t + s, 10 + t) for t in range(3, 11) for s in (-1, 0, 1)]
    return outlined([(x, y) for (x, y) in pixels if x < SIZE - 1 and y < SIZE - 1])


def main():
    write_png("CR_PLUS", plus())
    write_png("CR_CROSS", cross())
    write_png("CR_RIGHT", arrow_right())
    write_png("CR_DOWN", arrow_down())
    write_png("CR_LEFTTOP", arrow_left_top())


if __name__ == "__main__":
    main()
