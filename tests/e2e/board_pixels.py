# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
"""board_pixels.py SHOT.ppm X Y WIDTH HEIGHT: where the board is drawn in a screenshot.

Finds the four lime bust bars inside the window's client area (X, Y, WIDTH, HEIGHT, in screen
pixels) and prints, from where they are, the board's scale, its left and top edges relative to the
client area, and the blank width left of it and right of it: "scale left top leftgap rightgap".
The bust bars are the only lime the window draws, 175 layout pixels apart, and the first one's
outline begins 16 pixels from the board's left edge and 606 from its top."""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]


def main():
    path, x0, y0, w, h = sys.argv[1], *map(int, sys.argv[2:6])
    width, _, pixels = read_ppm(path)
    lime = []
    for y in range(y0, y0 + h):
        row = pixels[(y * width + x0) * 3:(y * width + x0 + w) * 3]
        for i in range(0, len(row), 3):
            if row[i] < 40 and row[i + 1] > 215 and row[i + 2] < 40:
                lime.append((x0 + i // 3, y))
    if not lime:
        print("no lime bust bars in the window", file=sys.stderr)
        return 1
    xs = sorted(x for x, _ in lime)
    # Four runs of columns with lime in them, one for each bar.
    bars, start, last = [], xs[0], xs[0]
    for x in xs[1:]:
        if x > last + 1:
            bars.append((start, last))
            start = x
        last = x
    bars.append((start, last))
    if len(bars) != 4:
        print(f"{len(bars)} lime areas, expected the 4 bust bars: {bars}", file=sys.stderr)
        return 1
    scale = (bars[3][0] - bars[0][0]) / (3 * 175)
    top = min(y for _, y in lime)
    # The lime is inside each bar's one-pixel outline, scaled like the rest.
    pen = max(1, round(scale))
    left = bars[0][0] - pen - round(16 * scale) - x0
    board_top = top - pen - round(606 * scale) - y0
    right_gap = w - (left + round(887 * scale))
    print(f"{scale:.4f} {left} {board_top} {left} {right_gap}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
