#!/usr/bin/env python3
"""Writes sentira-gradient.png: the glow image painted behind high-legibility
layers. A soft multicolour glow, opaque at the centre and fading to clear at
the edges. Standard library only, deterministic output.

Usage: make-sentira-gradient.py [output.png]
"""
import math
import struct
import sys
import zlib

SIZE = 64
# Hue stops around the glow, as (angle in turns, r, g, b).
STOPS = [
    (0.00, 255, 92, 168),
    (0.25, 255, 176, 64),
    (0.50, 96, 220, 255),
    (0.75, 150, 110, 255),
    (1.00, 255, 92, 168),
]


def hue_at(turn):
    for (t0, *c0), (t1, *c1) in zip(STOPS, STOPS[1:]):
        if t0 <= turn <= t1:
            f = (turn - t0) / (t1 - t0)
            return [round(a + (b - a) * f) for a, b in zip(c0, c1)]
    return STOPS[-1][1:]


def pixel(x, y):
    cx = cy = (SIZE - 1) / 2
    dx, dy = (x - cx) / cx, (y - cy) / cy
    radius = math.hypot(dx, dy)
    turn = (math.atan2(dy, dx) / (2 * math.pi)) % 1.0
    r, g, b = hue_at(turn)
    # Whiter towards the centre, transparent beyond the circle.
    white = max(0.0, 1.0 - radius * 1.6)
    r, g, b = (round(c + (255 - c) * white) for c in (r, g, b))
    alpha = round(255 * max(0.0, 1.0 - radius) ** 1.5)
    return bytes((r, g, b, alpha))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "sentira-gradient.png"
    rows = b"".join(b"\x00" + b"".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
