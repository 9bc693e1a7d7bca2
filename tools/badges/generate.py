#!/usr/bin/env python3
"""Writes the badge templates of the derived-symbol treatments.

Each badge is a small symbol template with three masters (ultralight, regular
and black at the small scale): a ring with a mark inside, drawn from a few
primitives whose line width grows with the weight. The application compiles
the files into its resources as "<key>.svg". The templates hold outlines
only: the badge treatment gives each badge its layers when it reads it (the
outer circle erases the base around the badge, the inner one is the platter,
the mark is cut out of the platter).

    tools/badges/generate.py Tessary/resources/badges
"""
import math
import sys
from pathlib import Path

BASELINE = 696.0
CAPLINE = 625.5
MASTERS = {"Ultralight-S": 3.0, "Regular-S": 7.0, "Black-S": 11.0}
ORIGIN_X = {"Ultralight-S": 400.0, "Regular-S": 1400.0, "Black-S": 2400.0}
SIZE = 70.5          # the badge's diameter: the cap height
MARGIN = 4.0


def area(points):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1])) / 2


def oriented(points, solid):
    # Solid shapes one way round, holes the other, so the non-zero rule
    # fills exactly the solid parts.
    return points if (area(points) > 0) == solid else list(reversed(points))


def circle(cx, cy, r, solid=True, steps=48):
    return oriented([(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps))
                     for i in range(steps)], solid)


def bar(x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / length * w / 2, dx / length * w / 2
    return oriented([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], True)


def polygon(points):
    return oriented(list(points), True)


def arc(cx, cy, r, w, a0, a1, steps=16):
    angles = [math.radians(a0 + (a1 - a0) * i / steps) for i in range(steps + 1)]
    outer = [(cx + (r + w / 2) * math.cos(a), cy + (r + w / 2) * math.sin(a)) for a in angles]
    inner = [(cx + (r - w / 2) * math.cos(a), cy + (r - w / 2) * math.sin(a)) for a in reversed(angles)]
    return oriented(outer + inner, True)


def star(cx, cy, r, points=4, inner=0.3):
    return polygon([(cx + (r if i % 2 == 0 else r * inner) * math.sin(math.pi * i / points),
                     cy + (r if i % 2 == 0 else r * inner) * math.cos(math.pi * i / points)) for i in range(2 * points)])


def mark(key, w):
    """The mark inside the ring, in a box centred at (0, 0) of half size 20
    (y grows upwards)."""
    exclamation = [bar(0, 16, 0, -2, w), circle(0, -12, w * 0.7)]
    question = [arc(0, 8, 8, w, -60, 180), bar(0, 1, 0, -4, w), circle(0, -13, w * 0.7)]
    marks = {
        "badge": [],
        "badge.plus": [bar(-14, 0, 14, 0, w), bar(0, -14, 0, 14, w)],
        "badge.minus": [bar(-14, 0, 14, 0, w)],
        "badge.checkmark": [bar(-13, 0, -4, -10, w), bar(-4, -10, 14, 12, w)],
        "badge.xmark": [bar(-11, -11, 11, 11, w), bar(-11, 11, 11, -11, w)],
        "badge.exclamationmark": exclamation,
        "badge.questionmark": question,
        "badge.questionmark.ar": [polygon([(-x, y) for x, y in shape]) for shape in question],
        "badge.ellipsis": [circle(x, 0, w * 0.8 + 1) for x in (-12, 0, 12)],
        "badge.person.crop": [circle(0, 7, 7), polygon([(-14, -15), (14, -15), (10, -4), (-10, -4)])],
        "badge.clock": [bar(0, -1, 0, 14, w), bar(-1, 0, 10, 0, w)],
        "trianglebadge.exclamationmark": [polygon([(-17, -15), (17, -15), (0, 17)])],
        "badge.play": [polygon([(-8, -13), (-8, 13), (14, 0)])],
        "badge.pause": [bar(-6, -13, -6, 13, w + 2), bar(6, -13, 6, 13, w + 2)],
        "badge.arrow.up": [bar(0, -15, 0, 6, w), polygon([(-10, 4), (10, 4), (0, 16)])],
        "badge.arrow.down": [bar(0, 15, 0, -6, w), polygon([(-10, -4), (10, -4), (0, -16)])],
        "badge.gearshape": [star(0, 0, 16, points=8, inner=0.75), circle(0, 0, 5, solid=False)],
        "badge.wifi": [circle(0, -12, w * 0.7 + 1), arc(0, -12, 11, w, 50, 130), arc(0, -12, 22, w, 55, 125)],
        "badge.eye": [arc(0, -14, 20, w, 45, 135), arc(0, 14, 20, w, 225, 315), circle(0, 0, 5)],
        "badge.location": [polygon([(-13, -3), (14, 13), (2, -14), (0, -2)])],
        "badge.sparkles": [star(-4, -3, 13), star(10, 11, 6)],
        "badge.sparkles.alt": [star(-5, -4, 11), star(10, 10, 6), star(10, -12, 4)],
        "badge.waveform": [bar(x, -h, x, h, w * 0.8) for x, h in ((-14, 4), (-7, 10), (0, 15), (7, 9), (14, 5))],
        "badge.microphone": [bar(0, 2, 0, 13, w + 4), arc(0, 4, 9, w * 0.6, 180, 360), bar(0, -5, 0, -15, w * 0.6)],
        "badge.magnifyingglass": [arc(-3, 3, 9, w, 0, 360, steps=32), bar(4, -4, 14, -14, w)],
        "badge.record": [circle(0, 0, 11)],
    }
    return marks[key]


def outline(key, w):
    """Every subpath of the badge at a line width, in symbol units with the
    origin on the baseline at the left margin (y upwards)."""
    r = SIZE / 2
    cx, cy = MARGIN + r, r
    if key == "trianglebadge.exclamationmark":
        ring = [polygon([(cx - r, 0), (cx + r, 0), (cx, SIZE)])]
        hole = [oriented([(cx - r + 2 * w, w), (cx + r - 2 * w, w), (cx, SIZE - 2.5 * w)], False)]
        inner = [[(cx + x * 0.6, cy * 0.8 + y * 0.6) for x, y in shape] for shape in mark("badge.exclamationmark", w)]
        return ring + hole + inner
    if key == "badge":
        return [circle(cx, cy, r)]
    ring = [circle(cx, cy, r), circle(cx, cy, r - w, solid=False)]
    scale = (r - w - 3) / 20
    return ring + [[(cx + x * scale, cy + y * scale) for x, y in shape] for shape in mark(key, w)]


def path_data(points, x0):
    # Template coordinates: y down, the baseline at BASELINE.
    text = " ".join(f"{'M' if i == 0 else 'L'}{x0 + x:.3f} {BASELINE - y:.3f}" for i, (x, y) in enumerate(points))
    return text + " Z"


def template(key):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<!--Badge "{key}", written by tools/badges/generate.py.-->',
             '<svg xmlns="http://www.w3.org/2000/svg" width="3300" height="2200" viewBox="0 0 3300 2200">',
             '  <text id="template-version">Template v.3.0</text>',
             f'  <line id="Baseline-S" x1="0" y1="{BASELINE}" x2="3300" y2="{BASELINE}"/>',
             f'  <line id="Capline-S" x1="0" y1="{CAPLINE}" x2="3300" y2="{CAPLINE}"/>']
    width = SIZE + 2 * MARGIN
    for master, w in MASTERS.items():
        x0 = ORIGIN_X[master]
        lines.append(f'  <g id="{master}">')
        for shape in outline(key, w):
            lines.append(f'    <path d="{path_data(shape, x0)}"/>')
        lines.append('  </g>')
        lines.append(f'  <line id="left-margin-{master}" x1="{x0}" y1="600" x2="{x0}" y2="{BASELINE}"/>')
        lines.append(f'  <line id="right-margin-{master}" x1="{x0 + width}" y1="600" x2="{x0 + width}" y2="{BASELINE}"/>')
    lines.append('</svg>')
    return "\n".join(lines) + "\n"


KEYS = ["badge", "badge.plus", "badge.minus", "badge.checkmark", "badge.xmark", "badge.exclamationmark",
        "badge.questionmark", "badge.questionmark.ar", "badge.ellipsis", "badge.person.crop", "badge.clock",
        "trianglebadge.exclamationmark", "badge.play", "badge.pause", "badge.arrow.up", "badge.arrow.down",
        "badge.gearshape", "badge.wifi", "badge.eye", "badge.location", "badge.sparkles", "badge.sparkles.alt",
        "badge.waveform", "badge.microphone", "badge.magnifyingglass", "badge.record"]


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "Tessary/resources/badges")
    folder.mkdir(parents=True, exist_ok=True)
    for key in KEYS:
        (folder / f"{key}.svg").write_text(template(key))
    qrc = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '  <qresource prefix="/Tessary/badges">']
    qrc += [f'    <file alias="{key}.svg">badges/{key}.svg</file>' for key in KEYS]
    qrc += ['  </qresource>', '</RCC>']
    (folder.parent / "TessaryBadges.qrc").write_text("\n".join(qrc) + "\n")


if __name__ == "__main__":
    main()
