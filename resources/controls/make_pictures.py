#!/usr/bin/env python3
"""Writes the PNG pictures of the controls beside this script (standard library only).

Every picture is drawn transparently by the program: the colour of its bottom-left pixel is
the transparent colour, so each picture keeps that pixel as background. Run it again after
changing a drawing; the output is byte-for-byte reproducible.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

MAGENTA = (255, 0, 255)   # background of the marks and bullets (white and black are artwork)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def write_png(name, rows, folder=HERE):
    """rows: list of rows, each a list of (r, g, b); written as folder/name.png."""
    height = len(rows)
    width = len(rows[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, body):
        data = kind + body
        return struct.pack(">I", len(body)) + data + struct.pack(">I", zlib.crc32(data) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    with open(os.path.join(folder, name + ".png"), "wb") as f:
        f.write(png)


def from_art(art, palette):
    return [[palette[ch] for ch in line] for line in art]


# A check mark, 7 x 14, in the middle rows.
CHECK = [
    ".......",
    ".......",
    ".......",
    ".......",
    "......#",
    ".....##",
    "#...##.",
    "##.##..",
    ".###...",
    "..#....",
    ".......",
    ".......",
    ".......",
    ".......",
]

# A round bullet, 8 x 8.
BULLET = [
    "........",
    "..####..",
    ".######.",
    ".######.",
    ".######.",
    ".######.",
    "..####..",
    "........",
]


def triangle(width, height, up, fill, edge, background):
    """An isosceles triangle filling the picture, apex up or down, with a darker left edge."""
    rows = [[background] * width for _ in range(height)]
    apex = (width - 1) / 2.0
    for y in range(height):
        # Distance from the apex row grows to the base row.
        t = y if up else height - 1 - y
        half = apex * (t + 0.5) / height
        left = int(round(apex - half))
        right = int(round(apex + half))
        for x in range(left, right + 1):
            rows[y][x] = edge if x == left else fill
    return rows


def stacked(width, height, gap, fill, edge, background, up, down):
    """Up and/or down triangles for the spin button; both leave a gap between them."""
    rows = [[background] * width for _ in range(height)]
    tri_h = (height - gap) // 2 if (up and down) else height // 2 + 1
    if up:
        top = 0 if down else (height - tri_h) // 2
        for y, row in enumerate(triangle(width, tri_h, True, fill, edge, background)):
            rows[top + y] = row
    if down:
        top = height - tri_h if up else (height - tri_h) // 2
        for y, row in enumerate(triangle(width, tri_h, False, fill, edge, background)):
            rows[top + y] = row
    # The bottom-left pixel stays background, whatever the artwork.
    rows[height - 1][0] = background
    return rows


def main():
    write_png("MARKDARK", from_art(CHECK, {".": MAGENTA, "#": BLACK}))
    write_png("MARKBRIGHT", from_art(CHECK, {".": MAGENTA, "#": WHITE}))
    write_png("BULLETDARK", from_art(BULLET, {".": MAGENTA, "#": BLACK}))
    write_png("BULLETBRIGHT", from_art(BULLET, {".": MAGENTA, "#": WHITE}))

    light, dark = (232, 240, 232), (96, 112, 96)
    nav_up = triangle(19, 11, True, light, dark, WHITE)
    nav_down = triangle(19, 11, False, light, dark, WHITE)
    nav_up[10][0] = WHITE
    nav_down[10][0] = WHITE
    write_png("UPTRIANGLE", nav_up)
    write_png("DOWNTRIANGLE", nav_down)

    write_png("LBARROW", from_art(["#####", ".###.", "..#.."], {".": MAGENTA, "#": BLACK}))

    for index, (w, h) in enumerate([(5, 8), (7, 11), (9, 14)], start=1):
        write_png("UpDownTriangles%d" % index, stacked(w, h, 2, BLACK, BLACK, MAGENTA, True, True))
        write_png("UpOnlyTriangle%d" % index, stacked(w, h, 2, BLACK, BLACK, MAGENTA, True, False))
        write_png("DownOnlyTriangle%d" % index, stacked(w, h, 2, BLACK, BLACK, MAGENTA, False, True))


if __name__ == "__main__":
    main()
