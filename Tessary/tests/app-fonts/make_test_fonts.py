#!/usr/bin/env python3
"""Writes the small fonts the installed-font tests install and compare.

Each font is "<PostScript name>@<version>.ttf" in the output folder ("none"
for a font without a version string). Tessfix has two static styles;
Tessvar is a variable font whose named instances carry the style names.
With --bench it writes instead five families of nine styles in three
versions each, for the scan's benchmark.
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def square():
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100, 500))
    pen.lineTo((500, 500))
    pen.lineTo((500, 0))
    pen.closePath()
    return pen.glyph()


def build(path, family, style, ps_name, version, instances=None):
    builder = FontBuilder(1000, isTTF=True)
    glyphs = [".notdef", "A"]
    builder.setupGlyphOrder(glyphs)
    builder.setupCharacterMap({0x41: "A"})
    builder.setupGlyf({name: square() for name in glyphs})
    builder.setupHorizontalMetrics({name: (600, 100) for name in glyphs})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    names = {"familyName": family, "styleName": style, "psName": ps_name, "uniqueFontIdentifier": f"{ps_name};{version}"}
    if version is not None:
        names["version"] = "Version " + version
    builder.setupNameTable(names)
    builder.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    if instances:
        builder.setupFvar([("wght", 100, 400, 900, "Weight")],
                          [{"location": {"wght": weight}, "stylename": name, "postscriptfontname": ps}
                           for weight, name, ps in instances])
        builder.setupGvar({})
    builder.save(path)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    static = {
        "Tessfix-Regular": ["1.0d0e1", "1.0d0e2", "1.0d0e3", "1.0d0e2internal", None],
        "Tessfix-Bold": ["1.0d0e1", "1.0d0e2"],
    }
    for ps_name, versions in static.items():
        style = ps_name.split("-")[1]
        for version in versions:
            build(os.path.join(folder, f"{ps_name}@{version or 'none'}.ttf"), "Tessfix", style, ps_name, version)
    for version in ["2.0d0e0", "1.0d0e0"]:
        build(os.path.join(folder, f"Tessvar@{version}.ttf"), "Tessvar", "Regular", "Tessvar-Regular", version,
              instances=[(100, "Light", "Tessvar-Light"), (900, "Heavy", "Tessvar-Heavy")])


def bench(folder):
    os.makedirs(folder, exist_ok=True)
    styles = ["Ultralight", "Thin", "Light", "Regular", "Medium", "Semibold", "Bold", "Heavy", "Black"]
    for number in range(5):
        for style in styles:
            ps_name = f"Bench{number}-{style}"
            for version in ["1.0d0e1", "1.0d0e2", "1.0d0e3"]:
                build(os.path.join(folder, f"{ps_name}@{version}.ttf"), f"Bench{number}", style, ps_name, version)


if __name__ == "__main__":
    (bench if sys.argv[2:] == ["--bench"] else main)(sys.argv[1])
