#!/usr/bin/env python3
"""Writes the lamp pictures LED_PICS.png beside this script (standard library only).

24 x 52 pixels: two columns of 12 (dark, lit) and four rows of 13 (red, green, yellow,
disabled). Each lamp is a round light with a darker rim on a magenta background; the bottom-left
pixel stays magenta, the transparent colour. The output is byte-for-byte reproducible.
"""
from make_pictures import MAGENTA, write_png

W, H = 12, 13
# (dark, lit) face colours of each row.
FACES = [
    ((96, 0, 0), (255, 40, 40)),      # red
    ((0, 80, 0), (40, 230, 40)),      # green
    ((110, 100, 0), (255, 235, 40)),  # yellow
    ((128, 128, 128), (128, 128, 128)),  # disabled
]


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c)


def lamp(face, lit):
    cx, cy, r = 5.5, 6.0, 5.2
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d > r:
                row.append(MAGENTA)
            elif d > r - 1.2:
                row.append(shade(face, 0.5))
            elif lit and (x - cx + 1.6) ** 2 + (y - cy + 1.8) ** 2 < 2.0:
                row.append((255, 255, 255))  # highlight of a lit lamp
            else:
                row.append(face)
        rows.append(row)
    return rows


def main():
    rows = []
    for dark, lit in FACES:
        left, right = lamp(dark, False), lamp(lit, True)
        rows += [left[y] + right[y] for y in range(H)]
    write_png("LED_PICS", rows)


if __name__ == "__main__":
    main()
