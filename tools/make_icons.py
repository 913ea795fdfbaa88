#!/usr/bin/env python3
"""Draws the game's icon (data/icons/hexfall.svg) and renders its PNG sizes with rsvg-convert.

Three hexagonal floor tiles seen from above at a slant: two stand, the third has crumbled
and drops away, which is the whole game in one picture. Run from the repository root:
    tools/make_icons.py          # needs librsvg2-bin for the PNGs
"""
import math
import pathlib
import subprocess

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
OUT = pathlib.Path("data/icons")


def hexagon(cx, cy, r, squash=0.62):
    points = []
    for k in range(6):
        a = math.radians(60 * k)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a) * squash))
    return points


def polygon(points, fill, extra=""):
    text = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
    return f'  <polygon points="{text}" fill="{fill}"{extra}/>\n'


def prism(cx, cy, r, depth, top, side, extra=""):
    """A hexagonal tile: its lower faces (the top shifted down) under the top face."""
    upper = hexagon(cx, cy, r)
    lower = [(x, y + depth) for x, y in upper]
    # The visible side is the band between the front half of the top and the bottom outline.
    band = [upper[0], upper[1], upper[2], upper[3], lower[3], lower[2], lower[1], lower[0]]
    return polygon(band, side, extra) + polygon(upper, top, extra)


def svg():
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" '
           'viewBox="0 0 128 128">\n',
           '  <rect x="4" y="4" width="120" height="120" rx="26" fill="#1f2a4d"/>\n',
           '  <rect x="4" y="64" width="120" height="60" rx="26" fill="#2d7fd3" '
           'opacity="0.35"/>\n']
    r = 21
    dx = 1.5 * r
    dy = math.sqrt(3) / 2 * r * 0.62
    # The falling tile first, so the standing ones overlap it.
    cx, cy = 58, 46
    out.append(prism(cx + dx + 4, cy + dy + 28, r * 0.85, 8, "#56c271", "#2f7d45",
                     ' opacity="0.8"'))
    out.append(prism(cx - dx, cy + dy, r, 10, "#ffd23a", "#b88a00"))
    out.append(prism(cx, cy, r, 10, "#9b6bf2", "#5b35a8"))
    out.append(prism(cx, cy + 2 * dy, r, 10, "#3fa7f5", "#1e67a8"))
    # Crumbs of the falling tile.
    for x, y, s in ((104, 104, 3.5), (92, 110, 2.5), (110, 94, 2)):
        out.append(polygon(hexagon(x, y, s), "#56c271", ' opacity="0.6"'))
    out.append("</svg>\n")
    return "".join(out)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    source = OUT / "hexfall.svg"
    source.write_text(svg())
    for size in SIZES:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                        str(OUT / f"hexfall-{size}.png"), str(source)], check=True)


if __name__ == "__main__":
    main()
