#!/usr/bin/env python3
"""Writes the pictures of the channel-layout and trace-layout keys beside this script
(standard library only): chan_layout_N and trace_layout_N, N = 1..16, one per arrangement of
the channel windows (display/layout_cells.cpp) in the same order.

Each picture is one glyph (narrower than twice its height) drawn transparently by the keys:
the colour of its bottom-left pixel, magenta, is the transparent colour. A channel picture
shows the windows as framed panes; a trace picture shows the diagrams as panes with a trace
line in each. Run it again after changing a drawing; the output is byte-for-byte reproducible.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# No byte-code file: every file below resources/ is embedded.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "controls"))
from make_pictures import write_png  # noqa: E402

WIDTH, HEIGHT = 24, 18
MAGENTA = (255, 0, 255)
FRAME = (48, 56, 72)
PANE = (255, 255, 255)
TRACE = (200, 40, 40)

# Columns and rows of the sixteen arrangements; arrangement 6 (index 5) is one pane on top of
# two.
GRIDS = [(1, 1), (1, 2), (2, 1), (1, 3), (3, 1), (2, 2), (1, 4), (2, 2),
         (2, 3), (3, 2), (2, 4), (4, 2), (3, 3), (3, 4), (4, 3), (4, 4)]
SPLIT = 5


def part_start(k, n, length):
    return length if k >= n else k * (length // n)


def cells(index, w, h):
    if index == SPLIT:
        mid, half = part_start(1, 2, h), part_start(1, 2, w)
        return [(0, 0, w, mid), (0, mid, half, h), (half, mid, w, h)]
    cols, rows = GRIDS[index]
    return [(part_start(k, cols, w), part_start(j, rows, h), part_start(k + 1, cols, w), part_start(j + 1, rows, h))
            for j in range(rows) for k in range(cols)]


def picture(index, traces):
    rows = [[MAGENTA] * WIDTH for _ in range(HEIGHT)]
    # The panes share their frame lines: a grid inside a 1-pixel margin.
    x0, y0, w, h = 1, 1, WIDTH - 3, HEIGHT - 3
    for left, top, right, bottom in cells(index, w, h):
        l, t, r, b = x0 + left, y0 + top, x0 + right, y0 + bottom
        for y in range(t, b + 1):
            for x in range(l, r + 1):
                edge = x in (l, r) or y in (t, b)
                rows[y][x] = FRAME if edge else PANE
        if traces and r - l >= 3 and b - t >= 3:
            # A line rising to a peak in the pane's middle and falling again, joined without gaps.
            inner_w, inner_h = r - l - 1, b - t - 1
            last = None
            for i in range(inner_w):
                phase = i / max(1, inner_w - 1)
                height = 1 - abs(2 * phase - 1)
                y = b - 1 - min(inner_h - 1, int(round(height * (inner_h - 1))))
                span = (y, y) if last is None else (min(y, last), max(y, last))
                for yy in range(span[0], span[1] + 1):
                    rows[yy][l + 1 + i] = TRACE
                last = y
    rows[HEIGHT - 1][0] = MAGENTA
    return rows


def main():
    for index in range(len(GRIDS)):
        write_png("chan_layout_%d" % (index + 1), picture(index, False), HERE)
        write_png("trace_layout_%d" % (index + 1), picture(index, True), HERE)


if __name__ == "__main__":
    main()
