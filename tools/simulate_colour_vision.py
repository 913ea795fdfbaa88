#!/usr/bin/env python3
"""Shows a screenshot as players with protanopia or deuteranopia see it, and without any hue
(CIE lightness as grey), to check that the game's states stay apart without colour.

    tools/simulate_colour_vision.py docs/screenshot-colour-blind.png /tmp/check

writes /tmp/check-protanopia.png, /tmp/check-deuteranopia.png and /tmp/check-grey.png."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from colour_vision import SIMULATIONS, lightness, to_linear  # noqa: E402
from png_io import read_png, write_png  # noqa: E402

LINEAR = [to_linear(float(v)) for v in range(256)]
STEPS = 4096
SRGB = [0] * (STEPS + 1)
for i in range(STEPS + 1):
    c = i / STEPS
    c = c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    SRGB[i] = int(round(c * 255))


def encode(linear):
    return SRGB[int(min(max(linear, 0.0), 1.0) * STEPS)]


def simulated(rows, width, matrix):
    out = []
    for row in rows:
        line = bytearray(row)
        for x in range(0, width * 4, 4):
            r, g, b = LINEAR[row[x]], LINEAR[row[x + 1]], LINEAR[row[x + 2]]
            line[x] = encode(matrix[0][0] * r + matrix[0][1] * g + matrix[0][2] * b)
            line[x + 1] = encode(matrix[1][0] * r + matrix[1][1] * g + matrix[1][2] * b)
            line[x + 2] = encode(matrix[2][0] * r + matrix[2][1] * g + matrix[2][2] * b)
        out.append(line)
    return out


def grey(rows, width):
    cache, out = {}, []
    for row in rows:
        line = bytearray(row)
        for x in range(0, width * 4, 4):
            key = bytes(row[x:x + 3])
            if key not in cache:
                cache[key] = int(round(lightness(tuple(key)) * 2.55))
            line[x] = line[x + 1] = line[x + 2] = cache[key]
        out.append(line)
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, prefix = sys.argv[1], sys.argv[2]
    width, height, rows = read_png(source)
    for kind, matrix in SIMULATIONS.items():
        write_png(f"{prefix}-{kind}.png", width, height, simulated(rows, width, matrix))
    write_png(f"{prefix}-grey.png", width, height, grey(rows, width))
    print(f"wrote {prefix}-protanopia.png, {prefix}-deuteranopia.png, {prefix}-grey.png")


if __name__ == "__main__":
    main()
