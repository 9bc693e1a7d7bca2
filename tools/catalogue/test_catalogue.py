#!/usr/bin/python3
"""Checks of the generator's output: the cipher, the font layout the readers
rely on, the tables, the failure fixtures and the split of glyphs into
layers. Runs on the committed fixtures, and on the sample catalogue named by
$TESSARY_CATALOGUE_RESOURCES when the build made one."""

import csv
import io
import json
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
FIX = os.path.join(HERE, "fixtures")
sys.path.insert(0, HERE)

from fontTools.ttLib import TTFont  # noqa: E402
from fontTools.varLib import instancer  # noqa: E402

import fontbuild  # noqa: E402
import key  # noqa: E402
import keywords  # noqa: E402
import layers  # noqa: E402
import shapes  # noqa: E402
from fontbuild import Outline  # noqa: E402

FONT = os.path.join(FIX, "Resources", "Fonts", "HaldenFixtureSymbols.ttf")


def load(path=FONT):
    return TTFont(path)


def symp_rows(font, seed=key.DEFAULT_KEY_SEED):
    text = key.open_table("symp", font["symp"].data, seed)
    return list(csv.DictReader(io.StringIO(text.decode("utf-8"))))


class CipherTest(unittest.TestCase):
    SEED = key.DEFAULT_KEY_SEED

    def test_round_trip_and_determinism(self):
        for plain in (b"", b"a", bytes(range(256)) * 40):
            box = key.seal_table("syls", plain, self.SEED)
            self.assertEqual(box, key.seal_table("syls", plain, self.SEED))
            self.assertEqual(key.open_table("syls", box, self.SEED), plain)

    def test_refuses_wrong_tag_seed_tampering_and_short_boxes(self):
        box = key.seal_table("symp", b"name\r\ncircle\r\n", self.SEED)
        flipped = bytearray(box)
        flipped[-20] ^= 0x40
        cases = [("syls", box, self.SEED), ("symp", box, "another seed"),
                 ("symp", bytes(flipped), self.SEED), ("symp", box[:27], self.SEED)]
        for tag, data, seed in cases:
            with self.subTest(tag=tag, size=len(data), seed=seed):
                with self.assertRaises(Exception):
                    key.open_table(tag, data, seed)
        with self.assertRaises(ValueError):
            key.seal_table("sym", b"x", self.SEED)

    def test_golden_vector_opens(self):
        with open(os.path.join(FIX, "cipher-vector.json")) as f:
            v = json.load(f)
        self.assertEqual(v["seed"], key.DEFAULT_KEY_SEED)
        self.assertEqual(bytes.fromhex(v["key"]), key.table_key(v["seed"]))
        self.assertEqual(key.open_table(v["tag"], bytes.fromhex(v["sealed"]),
                                        v["seed"]), bytes.fromhex(v["plain"]))


class FontLayoutTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.font = load()
        cls.order = cls.font.getGlyphOrder()
        cls.rows = symp_rows(cls.font)

    def test_nine_named_instances(self):
        name = self.font["name"]
        got = [(i.coordinates["wght"], name.getDebugName(i.subfamilyNameID),
                name.getDebugName(i.postscriptNameID))
               for i in self.font["fvar"].instances]
        want = [(float(u), w.capitalize(), "HaldenFixtureSymbols-" + w.capitalize())
                for u, w in zip(fontbuild.USER_WEIGHTS, fontbuild.WEIGHTS)]
        self.assertEqual(got, want)
        self.assertEqual(name.getDebugName(25), "HaldenFixtureSymbols")
        self.assertEqual(name.getDebugName(5), "Version 1.0d0e1")
        self.assertEqual(self.font["head"].unitsPerEm, 2048)
        self.assertEqual(self.font["OS/2"].sCapHeight, 1443)

    def test_scalars_map_to_medium_with_neighbours(self):
        cmap = self.font.getBestCmap()
        for row in self.rows:
            for column in ("privateScalar", "compositePrivateScalar"):
                text = row[column]
                if len(text) != 6:
                    continue
                scalar = int(text, 16)
                with self.subTest(name=row["name"], scalar=text):
                    self.assertGreaterEqual(scalar, 0x100000)
                    medium = cmap[scalar]
                    gid = self.order.index(medium)
                    base = medium[: -len(".medium")]
                    self.assertTrue(medium.endswith(".medium"))
                    self.assertEqual(self.order[gid - 1], base + ".small")
                    self.assertEqual(self.order[gid + 1], base + ".large")
                    if column == "privateScalar":
                        self.assertEqual(base, row["name"])

    def test_stylistic_sets_select_small_and_large(self):
        gsub = self.font["GSUB"].table
        features = {r.FeatureTag: r.Feature.LookupListIndex[0]
                    for r in gsub.FeatureList.FeatureRecord}
        self.assertEqual(set(features), {"ss15", "ss16"})
        lookups = gsub.LookupList.Lookup
        small = lookups[features["ss15"]].SubTable[0].mapping
        large = lookups[features["ss16"]].SubTable[0].mapping
        self.assertEqual(small["circle.medium"], "circle.small")
        self.assertEqual(large["badge.plus.composite.medium"],
                         "badge.plus.composite.large")
        self.assertEqual(len(small), len(large))

    def test_fixed_glyphs_present(self):
        for name in ("confidential.placeholder", "A", "A.small", "A.medium",
                     "A.large"):
            self.assertIn(name, self.order)
        cmap = self.font.getBestCmap()
        for scalar in (0x10004C, 0x10014F, 0x100644, 0x10275A, 0x1027D2):
            self.assertIn(scalar, cmap)

    def test_instances_reproduce_the_static_masters(self):
        for weight, user in (("Ultralight", 100), ("Regular", 400), ("Black", 900)):
            static = load(os.path.join(FIX, "static",
                                       f"HaldenFixtureSymbols-{weight}.ttf"))
            inst = instancer.instantiateVariableFont(load(), {"wght": user})
            for g in ("circle.small", "trash.large", "plus.circle.medium"):
                with self.subTest(weight=weight, glyph=g):
                    a, b = static["glyf"][g], inst["glyf"][g]
                    self.assertEqual(list(a.coordinates), list(b.coordinates))
                    self.assertEqual(static["hmtx"][g][0], inst["hmtx"][g][0])

    def test_scales_follow_the_interpolation_table(self):
        # The regular medium glyph is R + 0.182(U - R), scaled by 1.276 about
        # y = 721.5, with the small glyph's left side bearing.
        masters = {w: load(os.path.join(FIX, "static",
                                        f"HaldenFixtureSymbols-{w.capitalize()}.ttf"))
                   for w in fontbuild.MASTER_WEIGHTS}
        u = list(masters["ultralight"]["glyf"]["magnifyingglass.small"].coordinates)
        r = list(masters["regular"]["glyf"]["magnifyingglass.small"].coordinates)
        m = list(masters["regular"]["glyf"]["magnifyingglass.medium"].coordinates)
        light = fontbuild.MASTER_FACTORS["medium"]["regular"][0]
        ys = [1.276 * (ry + light * (uy - ry)) + (1 - 1.276) * 721.5
              for (_, uy), (_, ry) in zip(u, r)]
        for want, (_, got) in zip(ys, m):
            self.assertLessEqual(abs(want - got), 1.0)
        self.assertEqual(min(x for x, _ in m), min(x for x, _ in r))


class TablesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.font = load()
        cls.rows = symp_rows(cls.font)

    def test_symp_covers_every_value_kind(self):
        rows = self.rows
        self.assertEqual(list(rows[0].keys()), [
            "name", "privateScalar", "compositePrivateScalar", "publicScalars",
            "accessLevel", "isReadyForAPI", "defaultRenderingMode",
            "localeSuffix", "mirrorForRTL", "functions",
            "useRestrictionsDescription"])
        self.assertEqual({r["accessLevel"] for r in rows},
                         {"public", "publicNonModifiable", "private",
                          "confidential", "placeholder"})
        self.assertTrue({"monochrome", "hierarchical", "multicolor",
                         "palette"} <= {r["defaultRenderingMode"] for r in rows})
        self.assertTrue({"", "N/A", "#N/A", "NULL", "nil", "null"}
                        <= {r["localeSuffix"] for r in rows})
        self.assertIn("false", {r["isReadyForAPI"] for r in rows})
        self.assertIn("true", {r["mirrorForRTL"] for r in rows})
        self.assertIn("add;create", {r["functions"] for r in rows})
        self.assertEqual({r["localeSuffix"] for r in rows} & {"rtl", "ar"},
                         {"rtl", "ar"})

    def test_syls_entries_are_valid_annotations(self):
        plain = key.open_table("syls", self.font["syls"].data, key.DEFAULT_KEY_SEED)
        table = json.loads(plain)
        self.assertGreaterEqual(len(table), 3)
        for k, ann in table.items():
            with self.subTest(scalar=k):
                self.assertEqual(len(k), 6)
                int(k, 16)
                self.assertEqual(list(ann)[:2], ["layerTree", "variableColorOrder"])
                self.assertIn(ann["variableColorOrder"], ("frontToBack", "backToFront"))
                for node in ann["layerTree"]:
                    self.assertEqual(node["type"], "layer")
                    self.assertIn(node["hierarchical"], range(-1, 4))
                    self.assertEqual(node["components"], sorted(node["components"]))

    def test_sycp_forms(self):
        table = json.loads(self.font["sycp"].data)
        self.assertTrue(table["plus.circle"][1][2])
        self.assertFalse(table["circle"][1][2])
        for name, entry in table.items():
            self.assertEqual(len(entry), 3)
            for anchors, components, compound in entry:
                self.assertIsInstance(anchors, dict)
                self.assertIsInstance(compound, bool)
                for comp_name, transform in components:
                    self.assertIn(len(transform), (0, 6))
        self.assertEqual(table["plus.circle"][1][1][0], ["circle", []])


class FailureFixturesTest(unittest.TestCase):
    def font(self, name):
        return load(os.path.join(FIX, "failures", name))

    def test_boxes(self):
        self.assertNotIn("symp", self.font("no-symp.ttf"))
        for name in ("tampered-box.ttf", "wrong-tag-box.ttf"):
            with self.subTest(font=name), self.assertRaises(Exception):
                key.open_table("symp", self.font(name)["symp"].data,
                               key.DEFAULT_KEY_SEED)
        # The misplaced box is sound under its own tag.
        key.open_table("syls", self.font("wrong-tag-box.ttf")["symp"].data,
                       key.DEFAULT_KEY_SEED)

    def test_one_bad_annotation(self):
        font = self.font("bad-annotation.ttf")
        table = json.loads(key.open_table("syls", font["syls"].data,
                                          key.DEFAULT_KEY_SEED))
        bad = [k for k, a in table.items()
               if any(n.get("hierarchical") not in range(-1, 4)
                      for n in a["layerTree"])]
        self.assertEqual(bad, ["100003"])
        self.assertGreater(len(table), 1)

    def test_bad_composition(self):
        table = json.loads(self.font("bad-composition.ttf")["sycp"].data)
        self.assertEqual(table["plus.circle"][1][1][0][0], "ring.cycle")
        self.assertEqual(table["ring.cycle"][1][1][0][0], "plus.circle")
        self.assertEqual([len(e[1]) for e in table["trash"]], [2, 3, 1])

    def test_manifests(self):
        base = os.path.join(FIX, "failures")
        with open(os.path.join(base, "version-mismatch", "Fonts", "manifest.json")) as f:
            self.assertEqual(json.load(f)["managed"][0]["version"], "1.0d0e2")
        with open(os.path.join(FIX, "Resources", "Fonts", "manifest.json")) as f:
            good = json.load(f)
        self.assertEqual(good["managed"][0]["version"], "1.0d0e1")
        self.assertEqual(good["managed"][0]["displayName"], "Halden Pro")
        with open(os.path.join(base, "manifests", "malformed.json")) as f:
            with self.assertRaises(json.JSONDecodeError):
                json.load(f)


def _square(x0, y0, x1, y1, clockwise=True):
    points = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    return points if clockwise else points[::-1]


def _outline(*contours):
    """An outline of contours given as (points, on-curve flags) or as points
    all on the curve."""
    coords, flags, ends = [], [], []
    for contour in contours:
        points, on = contour if isinstance(contour[1], list) else (contour, [1] * len(contour))
        coords += points
        flags += on
        ends.append(len(coords) - 1)
    return Outline(coords, flags, ends, 1000)


class LayerSplitTest(unittest.TestCase):
    """Contours go together where filling them one by one would differ from
    filling the glyph whole."""

    # An L-shaped hole of the outer square, with an L-shaped island in it
    # whose bounds hold a second, separate hole of the outer square.
    L_HOLE = [(10, 10), (90, 10), (90, 40), (40, 40), (40, 90), (10, 90)]
    L_ISLAND = [(15, 15), (15, 85), (35, 85), (35, 35), (85, 35), (85, 15)]
    # A circle of off-curve points only.
    ROUND = ([(60, 50), (50, 60), (40, 50), (50, 40)], [0, 0, 0, 0])

    CASES = [
        ("square with a hole",
         [_square(0, 0, 100, 100), _square(20, 20, 80, 80, False)], [[0, 1]]),
        ("disc inside a ring's hole",
         [_square(0, 0, 100, 100), _square(20, 20, 80, 80, False),
          _square(35, 35, 65, 65)], [[0, 1], [2]]),
        ("the same drawn the other way round",
         [_square(0, 0, 100, 100, False), _square(20, 20, 80, 80),
          _square(35, 35, 65, 65, False)], [[0, 1], [2]]),
        ("a disc drawn like the hole around it",
         [_square(0, 0, 100, 100), _square(20, 20, 80, 80, False),
          _square(35, 35, 65, 65, False)], [[0, 1], [2]]),
        ("inner contour running with the outer is no hole",
         [_square(0, 0, 100, 100), _square(20, 20, 80, 80)], [[0, 1]]),
        ("two rings, contours interleaved",
         [_square(0, 0, 100, 100), _square(200, 0, 300, 100),
          _square(220, 20, 280, 80, False), _square(20, 20, 80, 80, False)],
         [[0, 3], [1, 2]]),
        ("rings nested twice",
         [_square(0, 0, 100, 100), _square(10, 10, 90, 90, False),
          _square(20, 20, 80, 80), _square(30, 30, 70, 70, False)],
         [[0, 1], [2, 3]]),
        ("a notch cut across the outer's edge",
         [_square(0, 0, 100, 100), _square(80, 40, 120, 60, False),
          _square(200, 0, 250, 50)], [[0, 1], [2]]),
        ("hole inside the bounds of an island it does not belong to",
         [_square(0, 0, 100, 100), L_HOLE, _square(60, 60, 80, 80, False),
          L_ISLAND], [[0, 1, 2], [3]]),
        ("curves of off-curve points only",
         [_square(0, 0, 100, 100), _square(20, 20, 80, 80, False), ROUND],
         [[0, 1], [2]]),
    ]

    def test_parts_fill_what_the_glyph_fills(self):
        for name, contours, parts in self.CASES:
            with self.subTest(name):
                outline = _outline(*contours)
                self.assertEqual(layers.partition(layers.polygons(outline)), parts)
                self.assertEqual(layers.mismatch(outline, parts), (0.0, 0.0))
                # Every part alone stays inside the glyph.
                for part in parts:
                    self.assertEqual(layers.mismatch(outline, [part])[1], 0.0)

    def test_curved_rings(self):
        def draw(pen):
            shapes._circle(pen, 500, 500, 400)
            shapes._circle(pen, 500, 500, 300, clockwise=False)
            shapes._circle(pen, 500, 500, 150)
            shapes._circle(pen, 500, 500, 100, clockwise=False)
        outline = Outline.draw(draw)
        self.assertEqual(layers.partition(layers.polygons(outline)), [[0, 1], [2, 3]])

    def test_a_split_that_fills_a_hole_is_caught(self):
        outline = _outline(_square(0, 0, 100, 100), _square(20, 20, 80, 80, False),
                           _square(35, 35, 65, 65))
        together, outside = layers.mismatch(outline, [[0], [1, 2]])
        self.assertGreater(together, 0.2)
        self.assertGreater(outside, 0.3)
        self.assertGreater(layers.mismatch(outline, [[0, 1]])[0], 0.1)

    def test_partitions_join_across_masters(self):
        self.assertEqual(layers.joined([[[0, 1], [2], [3]], [[0], [1], [2, 3]]]),
                         [[0, 1], [2, 3]])


def layer_coverage_faults(resources, seed):
    """For every annotated symbol of a Resources folder: each scale's glyph at
    the regular instance (the font's default) against its annotation's layers
    filled one by one. Returns (symbols checked, [(glyph, agreement, ink
    outside)] where they differ, or (glyph, "no such contours", indices))."""
    with open(os.path.join(resources, "Fonts", "manifest.json")) as f:
        font_file = json.load(f)["browsingFontFile"]
    font = load(os.path.join(resources, "Fonts", font_file))
    table = json.loads(key.open_table("syls", font["syls"].data, seed))
    # Placeholder symbols are drawn with the placeholder glyph.
    placeholders = {int(row["privateScalar"], 16) for row in symp_rows(font, seed)
                    if row["accessLevel"] == "placeholder"}
    cmap, glyf = font.getBestCmap(), font["glyf"]
    checked, faults = 0, []
    for scalar, annotation in table.items():
        base = cmap[int(scalar, 16)][:-len(".medium")]
        parts = [node["components"] for node in annotation["layerTree"]
                 if node.get("monochrome", "draw") == "draw"]
        for scale in fontbuild.SCALE_NAMES:
            glyph = glyf["confidential.placeholder" if int(scalar, 16) in placeholders
                         else f"{base}.{scale}"]
            outline = Outline(list(glyph.coordinates), glyph.flags,
                              glyph.endPtsOfContours, 0)
            missing = sorted({i for part in parts for i in part
                              if i >= len(outline.end_pts)})
            if missing:
                faults.append((f"{base}.{scale}", "no such contours", missing))
                continue
            different, outside = layers.mismatch(outline, parts)
            if different > 0.01 or outside > 0.002:
                faults.append((f"{base}.{scale}", round(1 - different, 4),
                               round(outside, 4)))
        checked += 1
    return checked, faults


class LayerCoverageTest(unittest.TestCase):
    """The union of a symbol's layers covers its glyph, and no layer adds
    ink outside it."""

    def test_fixture_catalogue(self):
        checked, faults = layer_coverage_faults(os.path.join(FIX, "Resources"),
                                                key.DEFAULT_KEY_SEED)
        self.assertGreater(checked, 0)
        self.assertEqual(faults, [])

    def test_built_catalogue(self):
        resources = os.environ.get("TESSARY_CATALOGUE_RESOURCES")
        if not resources or not os.path.exists(os.path.join(resources, "Fonts", "manifest.json")):
            self.skipTest("no sample catalogue in this build")
        checked, faults = layer_coverage_faults(resources, key.key_seed())
        self.assertGreater(checked, 0)
        self.assertEqual(faults, [], f"{len(faults)} of {checked} symbols")


class EnclosureCoverageTest(unittest.TestCase):
    """The built catalogue has every enclosure the application offers around
    derived symbols, with the filled forms of those that have one."""

    WITH_FILL = ["circle", "square", "square.stack", "rectangle", "rectangle.stack",
                 "rectangle.portrait", "capsule", "capsule.portrait", "triangle", "pentagon",
                 "hexagon", "seal", "shield", "bubble.left", "bubble.right"]
    WITHOUT_FILL = ["viewfinder", "circle.dotted", "arrow.trianglehead.clockwise",
                    "arrow.trianglehead.counterclockwise",
                    "arrow.trianglehead.clockwise.rotate.90",
                    "arrow.trianglehead.2.clockwise.rotate.90",
                    "arrow.trianglehead.counterclockwise.rotate.90"]

    def test_built_catalogue(self):
        resources = os.environ.get("TESSARY_CATALOGUE_RESOURCES")
        order = os.path.join(resources or "", "Metadata", "symbol_order.json")
        if not resources or not os.path.exists(order):
            self.skipTest("no sample catalogue in this build")
        with open(order) as f:
            names = set(json.load(f)["order"])
        wanted = self.WITH_FILL + [n + ".fill" for n in self.WITH_FILL] + self.WITHOUT_FILL
        self.assertEqual([n for n in wanted if n not in names], [])


class KeywordsTest(unittest.TestCase):
    """Matching outside keyword entries to symbols, on entries made here."""

    ENTRIES = [
        keywords.Entry("tabler", "bike", ["bicycle", "cycle", "bike lane", "cycling"]),
        keywords.Entry("tabler", "gas-station", ["fuel", "petrol"]),
        keywords.Entry("tabler", "station", ["platform", "railway"]),
        keywords.Entry("tabler", "music", ["song", "note", "melody"]),
        keywords.Entry("tabler", "checkbox", ["tick", "todo"]),
        keywords.Entry("tabler", "phone", ["call", "telephone"]),
        keywords.Entry("tabler", "mail", ["envelope", "letter"]),
        keywords.Entry("tabler", "eye", ["view", "visibility"]),
        keywords.Entry("tabler", "eye-off", ["hidden", "visibility"]),
        keywords.Entry("tabler", "gift", ["present", "box", "ribbon", "birthday"]),
        keywords.Entry("lucide", "lock", ["padlock", "security"]),
        keywords.Entry("lucide", "inbox", ["tray", "drawer", "archive", "feed"]),
        keywords.Entry("emojilib", "pie", ["pastry", "dessert"]),
    ]
    NAMES = ["pedal.bike", "bike.lane", "local.gas.station", "music.note",
             "check.box", "phone.forwarded", "mail", "mail.fill", "mail.lock",
             "lock", "visibility", "pie.chart", "redeem", "unrelated",
             "pie", "pie.lock", "eye", "eye.lock", "feed"]  # three locks: a badge

    def matcher(self):
        return keywords.Matcher(self.ENTRIES, self.NAMES, {"redeem": ("gift",)})

    def terms(self, name):
        return [t for t, *_ in self.matcher().scored_terms(keywords.words(name))]

    def strengths(self, name):
        return {t: level != keywords.WEAK_TERM
                for t, _, level in self.matcher().scored_terms(keywords.words(name))}

    def test_matches_by_whole_names_and_components(self):
        cases = [
            ("pedal.bike", "bicycle", True),        # the name ends with the thing it shows
            ("local.gas.station", "fuel", True),    # the longest end that names an entry
            ("local.gas.station", "railway", False),
            ("music.note", "song", True),           # a start whose tags hold the rest
            ("check.box", "tick", True),            # words run together
            ("visibility", "view", True),           # the eye family carries the name as a tag
            ("redeem", "present", True),            # the table of pictures
            ("phone.forwarded", "telephone", True), # an icon starting the name relates
            ("pie.chart", "pastry", False),         # but no plain emoji name does
            ("mail.lock", "envelope", True),        # a badge leaves the name's core
            ("unrelated", "bicycle", False),
        ]
        for name, term, expected in cases:
            with self.subTest(name=name, term=term):
                self.assertEqual(term in self.terms(name), expected)

    def test_other_names_of_the_picture_match_too(self):
        # A symbol drawn from another glyph, or with an older name, matches by that name as well.
        matcher = self.matcher()
        self.assertEqual(matcher.scored_terms(keywords.words("postbox")), [])
        terms = [t for t, *_ in matcher.scored_terms(keywords.words("postbox"), (), ["mail"])]
        self.assertIn("envelope", terms)

    def test_terms_leave_out_the_names_words(self):
        self.assertNotIn("bike", self.terms("bike.lane"))
        self.assertNotIn("bike lane", self.terms("bike.lane"))

    def test_names_of_the_picture_are_strong_and_later_tags_weak(self):
        cases = [
            ("check.box", "tick", True),            # the first tags of the entry it is
            ("music.note", "song", True),           # of an entry whose tags hold the rest of the name
            ("pedal.bike", "bicycle", False),       # an entry merely ending the name may be another
            ("pedal.bike", "cycling", False),       # thing (a front loader is no spinner): associations
            ("redeem", "gift", True),               # the entry the table of pictures names
            ("redeem", "present", True),
            ("redeem", "birthday", False),
            ("mail.lock", "envelope", True),
            ("phone.forwarded", "call", False),     # a related icon gives only associations
            ("phone.forwarded", "telephone", False),
            ("visibility", "view", True),           # a family carrying the name among its first tags
            ("feed", "tray", False),                # but not a tag far down the list
        ]
        for name, term, strong in cases:
            with self.subTest(name=name, term=term):
                self.assertEqual(self.strengths(name).get(term), strong)
        # What the table of pictures names stays a term when the name has its
        # words; what other matches name does not.
        matcher = keywords.Matcher([keywords.Entry("tabler", "calendar", ["date", "day", "month", "schedule"])],
                                   ["calendar", "calendar.month", "calendar.lock", "mail", "mail.lock", "pie", "pie.lock"],
                                   {"calendar.month": ("calendar",)})
        for name, expected in (("calendar.month", {"calendar": True, "date": True, "day": True, "schedule": False}),
                               ("calendar.lock", {"date": True, "day": True, "month": True, "schedule": False})):
            with self.subTest(name=name):
                self.assertEqual({t: level != keywords.WEAK_TERM
                                  for t, _, level in matcher.scored_terms(keywords.words(name))}, expected)

    def test_the_table_of_pictures_outweighs_a_name_of_another_thing(self):
        # The seal symbol is a rosette: the animal of the same name only relates to it.
        matcher = keywords.Matcher([keywords.Entry("emojilib", "seal", ["animal", "sea"]),
                                    keywords.Entry("tabler", "rosette", ["badge", "award", "seal"])],
                                   ["seal"], {"seal": ("rosette",)})
        self.assertEqual({t: level != keywords.WEAK_TERM for t, _, level in matcher.scored_terms(["seal"])},
                         {"rosette": True, "badge": True, "award": True, "animal": False, "sea": False})

    def test_a_term_goes_to_the_few_pictures_it_names_or_to_none(self):
        entries = [keywords.Entry("tabler", "mail", ["envelope", "post", "inbox", "letter"])]
        few = ["mail", "mail.2", "mail.lock", "mail.fill", "mail.lock.fill", "pie", "pie.lock", "eye", "eye.lock"]
        strong, weak = keywords.search_terms(keywords.Matcher(entries, few), few, {})
        # Variants of one picture count as one, and filled forms share their outline's terms.
        mails = ["mail", "mail.2", "mail.lock", "mail.fill", "mail.lock.fill"]
        self.assertEqual([n for n in few if strong[n]], mails)
        self.assertEqual({n: (strong[n], weak[n]) for n in mails},
                         {n: (["envelope", "post", "inbox"], ["letter"]) for n in mails})
        # Words offered for more pictures than the cap go to none, at each strength.
        many = [f"mail.{word}" for word in ("box", "cart", "desk", "door", "flag", "home")]
        entries = [keywords.Entry("tabler", name.replace(".", "-"), ["post", "letter", "stamp", "postman"]) for name in many]
        for holders, expected in ((5, ([], [])), (6, (["post", "letter", "stamp"], ["postman"]))):
            with self.subTest(holders=holders):
                strong, weak = keywords.search_terms(keywords.Matcher(entries, many), many, {}, holders=holders)
                self.assertEqual({n: (strong[n], weak[n]) for n in many}, {n: expected for n in many})
        # What the table of pictures names goes to all it names; its first tag does not.
        entries.append(keywords.Entry("tabler", "parcel", ["carton"]))
        matcher = keywords.Matcher(entries, many, {n: ("parcel",) for n in many})
        strong, weak = keywords.search_terms(matcher, many, {}, holders=5)
        self.assertEqual({n: strong[n] for n in many}, {n: ["parcel"] for n in many})

    def test_terms_are_the_same_on_every_run_and_hash_seed(self):
        script = ("import json, sys; sys.path.insert(0, %r); import test_catalogue as t, keywords; "
                  "c = t.KeywordsTest; m = keywords.Matcher(c.ENTRIES, c.NAMES, {'redeem': ('gift',)}); "
                  "print(json.dumps(keywords.search_terms(m, c.NAMES, {})))") % HERE
        outputs = {subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=True,
                                  env=dict(os.environ, PYTHONHASHSEED=seed)).stdout
                   for seed in ("0", "1", "2024")}
        self.assertEqual(len(outputs), 1)
        self.assertIn("bicycle", outputs.pop())

    def test_load_reads_each_source_and_skips_brand_logos(self):
        import tempfile
        with tempfile.TemporaryDirectory() as root:
            files = {
                ("@tabler/icons", "icons.json"): {
                    "bike": {"category": "Vehicles", "tags": ["Bicycle", 911]},
                    "brand-x": {"category": "Brand", "tags": ["logo"]}},
                ("lucide-static", "tags.json"): {"mail": ["email", "e-mail"]},
                ("emojilib", "dist/emoji-en-US.json"): {"x": ["red_heart", "love"]},
            }
            for (package, path), data in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, package, path)), exist_ok=True)
                with open(os.path.join(root, package, path), "w") as f:
                    json.dump(data, f)
            got = [(e.source, e.name, e.tags) for e in keywords.load(root)]
        self.assertEqual(got, [("tabler", ("bike",), ["bicycle"]),
                               ("lucide", ("mail",), ["email"]),
                               ("emojilib", ("red", "heart"), ["love"])])

    def test_pictures_table_is_well_formed(self):
        with open(keywords.PICTURES, newline="") as f:
            rows = list(csv.DictReader(f))
        symbols = [r["symbol"] for r in rows]
        self.assertEqual(len(symbols), len(set(symbols)))
        for r in rows:
            with self.subTest(symbol=r["symbol"]):
                self.assertTrue(keywords.words(r["shows"]))
                self.assertRegex(r["symbol"], r"^[a-z0-9]+(\.[a-z0-9]+)*$")

    def test_table_of_everyday_words_is_well_formed(self):
        with open(keywords.DEPICTS, newline="") as f:
            rows = list(csv.DictReader(f))
        symbols = [r["symbol"] for r in rows]
        self.assertEqual(len(symbols), len(set(symbols)))
        for r in rows:
            with self.subTest(symbol=r["symbol"]):
                self.assertRegex(r["symbol"], r"^[a-z0-9]+(\.[a-z0-9]+)*$")
                terms = r["terms"].split(";")
                self.assertEqual([keywords.phrase(t) for t in terms], terms)
                self.assertEqual(len(terms), len(set(terms)))

    def test_everyday_words_go_to_the_symbol_and_its_filled_form(self):
        depicts = {"content.cut": ["scissors", "cut", "content cut"], "mail": ["letter", "envelope", "mail"],
                   "pie": ["cake"]}
        names = ["content.cut", "content.cut.fill", "mail", "mail.lock", "mail.fill", "pie.fill"]
        self.assertEqual(keywords.depicted_terms(names, depicts), {
            # Words the name already has are left out, but for what it shows
            # said in fewer words.
            "content.cut": ["scissors", "cut"],
            "content.cut.fill": ["scissors", "cut"],
            "mail": ["letter", "envelope"],
            "mail.fill": ["letter", "envelope"],
            # A badge variant shows more than its base: it keeps what outside data gives it.
            # A filled form without its outline form is a symbol of its own.
        })


def _tree(root):
    """{relative path: bytes} of every file under root."""
    files = {}
    for folder, _dirs, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, root)] = f.read()
    return files


class CatalogueCacheTest(unittest.TestCase):
    """The catalogue kept across builds: a build copies it only when every
    input is the same, and a cache it cannot use only makes it slower."""

    def setUp(self):
        import tempfile
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.sources = os.path.join(self.tmp.name, "generator")
        for rel, text in {"material.py": "x = 1\n", "pictures.csv": "a,b\n",
                          "package-lock.json": "{}\n", "LICENSES/one.txt": "l\n"}.items():
            self.write(rel, text)

    def write(self, rel, text):
        path = os.path.join(self.sources, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def test_the_key_follows_every_input_and_nothing_else(self):
        import catalogue_cache
        base = catalogue_cache.source_key("small", "", self.sources)
        self.assertEqual(base, catalogue_cache.source_key("small", "", self.sources))
        self.assertNotEqual(base, catalogue_cache.source_key("full", "", self.sources))
        self.assertNotEqual(base, catalogue_cache.source_key("small", "7", self.sources))
        # Files that are not inputs: byte code, the fetched sources.
        self.write("__pycache__/material.cpython-311.pyc", "compiled")
        self.write("node_modules/pkg/index.js", "fetched")
        self.assertEqual(base, catalogue_cache.source_key("small", "", self.sources))
        changes = [("material.py", "x = 2\n"), ("pictures.csv", "a,c\n"),
                   ("package-lock.json", '{"v": 2}\n'), ("LICENSES/one.txt", "m\n"),
                   ("overrides.csv", "new\n")]
        for rel, text in changes:
            with self.subTest(changed=rel):
                path = os.path.join(self.sources, rel)
                old = None
                if os.path.exists(path):
                    with open(path) as f:
                        old = f.read()
                self.write(rel, text)
                self.assertNotEqual(base, catalogue_cache.source_key("small", "", self.sources))
                if old is None:
                    os.remove(path)
                else:
                    self.write(rel, old)
                self.assertEqual(base, catalogue_cache.source_key("small", "", self.sources))

    def test_an_entry_comes_back_as_stored_and_old_ones_go(self):
        import catalogue_cache
        cache = os.path.join(self.tmp.name, "cache")
        files = {"Fonts/a.ttf": b"\x00\x01font", "Metadata/b.plist": b"<plist/>"}
        self.assertIsNone(catalogue_cache.load(cache, "k0"))
        self.assertTrue(catalogue_cache.store(cache, "k0", files))
        self.assertEqual(catalogue_cache.load(cache, "k0"), files)
        # The same entry stored again, as by a second build at the same time.
        self.assertTrue(catalogue_cache.store(cache, "k0", {"other": b""}))
        self.assertEqual(catalogue_cache.load(cache, "k0"), files)
        for i in range(1, catalogue_cache.KEEP + 2):
            os.utime(os.path.join(cache, f"k{i - 1}"), (i, i))
            self.assertTrue(catalogue_cache.store(cache, f"k{i}", {"f": bytes([i])}))
        kept = sorted(n for n in os.listdir(cache) if not n.startswith("."))
        self.assertEqual(len(kept), catalogue_cache.KEEP)
        self.assertNotIn("k0", kept)
        self.assertIn(f"k{catalogue_cache.KEEP + 1}", kept)

    def test_a_cache_that_cannot_be_written_only_slows_the_build(self):
        import catalogue_cache
        blocker = os.path.join(self.tmp.name, "a-file")
        with open(blocker, "w") as f:
            f.write("not a folder")
        cache = os.path.join(blocker, "cache")
        self.assertFalse(catalogue_cache.store(cache, "k", {"f": b"1"}))
        self.assertIsNone(catalogue_cache.load(cache, "k"))

    def test_a_second_build_copies_the_same_catalogue(self):
        cache = os.path.join(self.tmp.name, "cache")
        outputs = []
        for run in range(2):
            out = os.path.join(self.tmp.name, f"out{run}")
            done = subprocess.run(
                [sys.executable, os.path.join(HERE, "generate.py"), "--profile", "fixture",
                 "--out", out, "--cache", cache],
                capture_output=True, text=True, env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual("copied from" in done.stdout, run == 1, done.stdout)
            outputs.append(_tree(out))
        self.assertTrue(outputs[0])
        self.assertEqual(outputs[0], outputs[1])
        # A build with an unusable cache still makes the catalogue.
        blocker = os.path.join(self.tmp.name, "a-file")
        with open(blocker, "w") as f:
            f.write("not a folder")
        out = os.path.join(self.tmp.name, "out-uncached")
        done = subprocess.run(
            [sys.executable, os.path.join(HERE, "generate.py"), "--profile", "fixture",
             "--out", out, "--cache", os.path.join(blocker, "cache")],
            capture_output=True, text=True, env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("cannot be written", done.stderr)
        self.assertEqual(_tree(out), outputs[0])


if __name__ == "__main__":
    unittest.main()
