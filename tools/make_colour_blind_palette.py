#!/usr/bin/env python3
"""Writes assets/Resources/Textures/CellPaletteColourBlind.png, the tile palette for players
with colour-blindness: the same layout as CellPalette.png (15 columns: colour x 3 + shade; row 0
the colour, row 1 where a crumbling tile ends), floor colours from the Okabe-Ito set, and a
dark crumbling row, so that a crumbling tile differs from every floor colour in lightness and
not in hue alone. Prints each colour's CIE L* as seen with protanopia and deuteranopia."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from colour_vision import SIMULATIONS, lightness, simulate  # noqa: E402
from png_io import write_png  # noqa: E402

# CellColor order: Yellow, Violet, Blue, Green, Red -> Okabe-Ito yellow, reddish purple,
# sky blue, bluish green, vermillion.
BASE = [(240, 228, 66), (204, 121, 167), (86, 180, 233), (0, 158, 115), (213, 94, 0)]
SHADES = (0.12, 0.0, -0.10)  # towards white (+) or black (-)
CRUMBLED = (34, 34, 42)


def shade(rgb, amount):
    target = 255 if amount > 0 else 0
    return tuple(int(round(c + (target - c) * abs(amount))) for c in rgb)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "assets", "Resources", "Textures", "CellPaletteColourBlind.png")
    colours = [shade(base, amount) for base in BASE for amount in SHADES]
    rows = [bytearray(), bytearray()]
    for colour in colours:
        rows[0] += bytes(colour) + b"\xff"
        rows[1] += bytes(CRUMBLED) + b"\xff"
    write_png(out, len(colours), 2, rows)
    print(f"wrote {out}")
    for kind in ("normal",) + tuple(SIMULATIONS):
        view = (lambda c: c) if kind == "normal" else (lambda c, k=kind: simulate(c, k))
        floor = [lightness(view(c)) for c in colours]
        crumbled = lightness(view(CRUMBLED))
        print(f"{kind:>12}: floor L* {min(floor):5.1f} ... {max(floor):5.1f}, crumbled L* "
              f"{crumbled:5.1f}, smallest gap {min(floor) - crumbled:5.1f}")


if __name__ == "__main__":
    main()
