#!/usr/bin/env python3
"""Writes the splash picture LogoZEL.png beside this script (standard library only).

A white field with a reflection circle and a swept response in the splash's green; the model
and version lines go below it. Run it again after changing the drawing; the output is
byte-for-byte reproducible.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "controls"))
import make_pictures  # noqa: E402
from make_pictures import write_png  # noqa: E402

make_pictures.HERE = HERE  # the picture goes beside this script

WIDTH, HEIGHT = 352, 272
WHITE = (255, 255, 255)
GREEN = (0, 157, 79)
GREY = (190, 200, 195)


def blend(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def main():
    rows = [[WHITE] * WIDTH for _ in range(HEIGHT)]

    def plot(x, y, colour, strength=1.0):
        xi, yi = int(round(x)), int(round(y))
        if 0 <= xi < WIDTH and 0 <= yi < HEIGHT:
            rows[yi][xi] = blend(rows[yi][xi], colour, strength)

    def ring(cx, cy, r, colour, width):
        for y in range(max(0, int(cy - r - width)), min(HEIGHT, int(cy + r + width) + 1)):
            for x in range(max(0, int(cx - r - width)), min(WIDTH, int(cx + r + width) + 1)):
                d = abs(math.hypot(x - cx, y - cy) - r)
                if d < width:
                    rows[y][x] = blend(rows[y][x], colour, 1.0 - d / width)

    cx, cy, r = WIDTH / 2, HEIGHT / 2, 104
    # The unit circle, its constant-resistance circles and the real axis, faint.
    ring(cx, cy, r, GREY, 1.6)
    for k in (1 / 3, 1.0, 3.0):
        rr = r / (1 + k)
        ring(cx + r - rr, cy, rr, GREY, 1.2)
    for x in range(int(cx - r), int(cx + r) + 1):
        plot(x, cy, GREY)
    # A swept reflection spiralling in toward the match, bold in green.
    steps = 2400
    for i in range(steps + 1):
        t = i / steps
        rho = 0.92 * (1 - t) + 0.06
        phi = -2 * math.pi * 2.6 * t + 0.4
        x, y = cx + r * rho * math.cos(phi), cy - r * rho * math.sin(phi)
        for dx in (-1.5, -0.75, 0, 0.75, 1.5):
            for dy in (-1.5, -0.75, 0, 0.75, 1.5):
                plot(x + dx, y + dy, GREEN, 0.55)
    write_png("LogoZEL", rows)


if __name__ == "__main__":
    main()
