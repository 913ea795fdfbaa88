#!/usr/bin/env python3
"""Draws the shop icons of the skins from their templates' colours.

Character skins ("Prefabs/Resources/Skin_*.json") become a front view of the little figure: body,
head, eyes and the skin's accent colour as a band. Text skins ("Text_*.json") become a bold "A"
in the face colour with the outline colour around it. Writes
assets/Resources/Icons/Resources/<Ident>.png (128 x 128, transparent background). Standard library
only; run it again after changing a skin's colours.
"""
import glob
import json
import os
import struct
import zlib

SIZE = 128
SUPER = 3  # samples per pixel along each axis
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources")


def rgba(value):
    if isinstance(value, list):
        return tuple(value + [1.0] * (4 - len(value)))
    value = value.lstrip("#")
    parts = [int(value[i:i + 2], 16) / 255.0 for i in range(0, len(value), 2)]
    return tuple(parts + [1.0] * (4 - len(parts)))


class Canvas:
    """Coverage-sampled drawing of filled shapes; coordinates 0..1, y down."""

    def __init__(self):
        self.n = SIZE * SUPER
        self.px = [(0.0, 0.0, 0.0, 0.0)] * (self.n * self.n)

    def fill(self, inside, color):
        n = self.n
        for j in range(n):
            y = (j + 0.5) / n
            row = j * n
            for i in range(n):
                if inside((i + 0.5) / n, y):
                    self.px[row + i] = over(color, self.px[row + i])

    def png(self, path):
        rows = []
        s = SUPER
        for y in range(SIZE):
            row = bytearray([0])
            for x in range(SIZE):
                acc = [0.0, 0.0, 0.0, 0.0]
                for dy in range(s):
                    for dx in range(s):
                        r, g, b, a = self.px[(y * s + dy) * self.n + x * s + dx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                a = acc[3] / (s * s)
                if a > 0:
                    rgb = [c / acc[3] for c in acc[:3]]
                else:
                    rgb = [0.0, 0.0, 0.0]
                row += bytes(int(round(min(1.0, c) * 255)) for c in rgb + [a])
            rows.append(bytes(row))
        raw = zlib.compress(b"".join(rows), 9)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
            out.write(chunk(b"IDAT", raw))
            out.write(chunk(b"IEND", b""))


def over(top, bottom):
    ta, ba = top[3], bottom[3]
    a = ta + ba * (1 - ta)
    if a == 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = [(top[i] * ta + bottom[i] * ba * (1 - ta)) / a for i in range(3)]
    return (mix[0], mix[1], mix[2], a)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        qx = min(max(x, x0 + r), x1 - r)
        qy = min(max(y, y0 + r), y1 - r)
        return (x - qx) ** 2 + (y - qy) ** 2 <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        for k in range(len(points)):
            (ax, ay), (bx, by) = points[k], points[k - 1]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
        return hit
    return inside


def grown(shape, radius, steps=16):
    import math
    offsets = [(radius * math.cos(2 * math.pi * k / steps), radius * math.sin(2 * math.pi * k / steps))
               for k in range(steps)]
    return lambda x, y: shape(x, y) or any(shape(x + dx, y + dy) for dx, dy in offsets)


def mesh_colors(node, found):
    for component in node.get("components", []):
        if component.get("type") == "MeshRenderer":
            found[node["name"]] = rgba(component.get("material", {}).get("color", "#ffffff"))
    for child in node.get("children", []):
        mesh_colors(child, found)
    return found


def accent_of(colors, body):
    for name, color in colors.items():
        if name in ("Body", "Head", "Forearm", "Glove") or name.startswith("Eye"):
            continue
        if max(abs(color[i] - body[i]) for i in range(3)) > 0.12:
            return color
    return colors.get("Glove", body)


def skin_icon(template, path):
    colors = mesh_colors(template, {})
    body = colors.get("Body", rgba("#ffffff"))
    head = colors.get("Head", body)
    eye = colors.get("EyeL", rgba("#151515"))
    accent = accent_of(colors, body)
    canvas = Canvas()
    shadow = (0.0, 0.0, 0.0, 0.28)
    canvas.fill(rounded_rect(0.22, 0.40, 0.80, 0.95, 0.20), shadow)
    canvas.fill(circle(0.27, 0.84, 0.1), rgba("#20222c"))
    canvas.fill(circle(0.73, 0.84, 0.1), rgba("#20222c"))
    canvas.fill(rounded_rect(0.20, 0.38, 0.80, 0.88, 0.20), body)
    canvas.fill(lambda x, y: 0.60 <= y <= 0.70 and rounded_rect(0.20, 0.38, 0.80, 0.88, 0.20)(x, y),
                accent)
    canvas.fill(circle(0.5, 0.31, 0.23), shadow)
    canvas.fill(circle(0.5, 0.28, 0.22), head)
    canvas.fill(circle(0.42, 0.27, 0.045), eye)
    canvas.fill(circle(0.58, 0.27, 0.045), eye)
    canvas.png(path)


def letter_a():
    outer = [(0.42, 0.12), (0.58, 0.12), (0.86, 0.86), (0.68, 0.86), (0.61, 0.67), (0.39, 0.67),
             (0.32, 0.86), (0.14, 0.86)]
    hole = polygon([(0.5, 0.33), (0.57, 0.53), (0.43, 0.53)])
    shape = polygon(outer)
    return lambda x, y: shape(x, y) and not hole(x, y)


def text_icon(template, path):
    text = next(c for c in template["components"] if c.get("type") == "TextMesh")
    face = rgba(text.get("faceColor", "#ffffff"))
    outline = rgba(text.get("outlineColor", [0, 0, 0, 0.8]))
    glyph = letter_a()
    canvas = Canvas()
    canvas.fill(grown(lambda x, y: glyph(x - 0.0, y - 0.025), 0.06), (0.0, 0.0, 0.0, 0.25))
    canvas.fill(grown(glyph, 0.05), outline)
    canvas.fill(glyph, face)
    canvas.png(path)


def main():
    out_dir = os.path.join(ROOT, "Icons", "Resources")
    os.makedirs(out_dir, exist_ok=True)
    for source in sorted(glob.glob(os.path.join(ROOT, "Prefabs", "Resources", "*.json"))):
        ident = os.path.splitext(os.path.basename(source))[0]
        with open(source, encoding="utf-8") as f:
            template = json.load(f)
        target = os.path.join(out_dir, ident + ".png")
        if ident.startswith("Skin_"):
            skin_icon(template, target)
        elif ident.startswith("Text_"):
            text_icon(template, target)
        else:
            continue
        print("wrote", os.path.relpath(target, ROOT))


if __name__ == "__main__":
    main()
