#!/usr/bin/env python3
"""Draws the program's icon, a three-globe street lamp glowing in night fog, and writes it as a
Windows icon (every size a PNG entry) and as PNG files for desktop menus.

    make_icon.py OUT_DIR        -> OUT_DIR/velorin.ico, OUT_DIR/velorin-SIZE.png

The picture is a function of the unit square, sampled on a grid of 4 x 4 points per pixel, so
each size is drawn from the shapes themselves rather than scaled from a larger one. The output
depends on nothing but this file: the same bytes on every machine.
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
PNG_SIZES = (32, 48, 64, 128, 256)  # the hicolor theme's usual sizes
SAMPLES = 4

GLOBES = ((0.50, 0.25), (0.35, 0.34), (0.65, 0.34))
GLOBE_RADIUS = 0.068
WARM = (1.0, 0.74, 0.42)


def smooth_step(edge0, edge1, x):
    t = min(1.0, max(0.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3.0 - 2.0 * t)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def rounded_square_inside(x, y, half=0.5, radius=0.2):
    qx = max(abs(x - 0.5) - (half - radius), 0.0)
    qy = max(abs(y - 0.5) - (half - radius), 0.0)
    return math.hypot(qx, qy) <= radius


def shade(x, y):
    """Colour (r, g, b in 0..1) and coverage of the point (x, y), y pointing down."""
    if not rounded_square_inside(x, y):
        return (0.0, 0.0, 0.0), 0.0
    # The night sky, lighter towards the horizon.
    r, g, b = 0.05 + 0.05 * y, 0.07 + 0.06 * y, 0.16 + 0.08 * y
    # Fog lit by the globes, and the pool of light on the ground.
    glow = sum(math.exp(-((x - gx) ** 2 + (y - gy) ** 2) / 0.018) for gx, gy in GLOBES)
    pool = math.exp(-(((x - 0.5) / 0.32) ** 2 + ((y - 0.88) / 0.05) ** 2))
    light = 0.42 * glow + 0.35 * pool
    r, g, b = r + WARM[0] * light, g + WARM[1] * light, b + WARM[2] * light
    # The post, its foot and the arms holding the side globes, dark iron lit from above.
    iron = (0.16, 0.17, 0.22)
    solid = segment_distance(x, y, 0.5, 0.25, 0.5, 0.86) <= 0.028
    solid = solid or (abs(x - 0.5) <= 0.09 and 0.83 <= y <= 0.88)
    for gx, gy in GLOBES[1:]:
        solid = solid or segment_distance(x, y, 0.5, 0.40, gx, gy + 0.02) <= 0.016
    if solid:
        r, g, b = iron
    # The globes: white-hot centres fading to the warm rim.
    for gx, gy in GLOBES:
        d = math.hypot(x - gx, y - gy) / GLOBE_RADIUS
        if d <= 1.0:
            heat = 1.0 - 0.55 * smooth_step(0.2, 1.0, d)
            r, g, b = heat, heat * (0.80 + 0.18 * (1.0 - d)), heat * (0.55 + 0.4 * (1.0 - d))
    return (min(r, 1.0), min(g, 1.0), min(b, 1.0)), 1.0


def render(size):
    """RGBA rows of the icon at size x size, premultiplied samples averaged per pixel."""
    rows = []
    for j in range(size):
        row = bytearray()
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    x = (i + (si + 0.5) / SAMPLES) / size
                    y = (j + (sj + 0.5) / SAMPLES) / size
                    (cr, cg, cb), a = shade(x, y)
                    acc[0] += cr * a
                    acc[1] += cg * a
                    acc[2] += cb * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0.0:
                colour = [acc[k] / acc[3] for k in range(3)]
            else:
                colour = [0.0, 0.0, 0.0]
            row.extend(int(round(c * 255.0)) for c in colour)
            row.append(int(round(alpha * 255.0)))
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def ico(entries):
    """An icon file whose entries are PNG images (read by Windows since Vista)."""
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    directory, images = b"", b""
    for size, data in entries:
        dimension = 0 if size >= 256 else size  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", dimension, dimension, 0, 0, 1, 32, len(data), offset)
        images += data
        offset += len(data)
    return header + directory + images


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUT_DIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    pictures = {size: png(size, render(size)) for size in SIZES}
    for size in PNG_SIZES:
        with open(os.path.join(out, f"velorin-{size}.png"), "wb") as f:
            f.write(pictures[size])
    with open(os.path.join(out, "velorin.ico"), "wb") as f:
        f.write(ico([(size, pictures[size]) for size in SIZES]))


if __name__ == "__main__":
    main()
