"""The fixture profile: twenty hand-drawn symbols that exercise every column,
access level, rendering mode, variant kind and table of the catalogue, plus
the failure fixtures. Needs nothing but fontTools and cryptography, and gives
the same bytes on every run."""

import copy
import json

import bundle
import key
import shapes
import tables
from catalogue_model import CatalogueSymbol
from fontbuild import MASTER_WEIGHTS, UNITS_TO_POINTS, FontNames, Outline, reload, font_bytes

MARGIN = 100
FONT_FILE = "HaldenFixtureSymbols.ttf"
PS_FAMILY = "HaldenFixtureSymbols"
FAMILY = "Halden Fixture Symbols"
FONT_VERSION = "Version 1.0d0e1"
MANIFEST_VERSION = "1.0d0e1"
NOTE = ("SAMPLE test fixture drawn for Tessary's tests; every value in it is "
        "invented.")


def masters_of(shape, *args):
    return {w: Outline.draw(shape(shapes.STROKE[w], *args), margin=MARGIN)
            for w in MASTER_WEIGHTS}


def _compose(base, part, scale):
    """Lays part, scaled about its centre, over the centre of base; returns the
    outline and the transform in glyph points at 100 pt (y up)."""
    b_min, b_max = base.x_bounds()
    p_min, p_max = part.x_bounds()
    bcx, pcx = (b_min + b_max) / 2, (p_min + p_max) / 2
    tx = bcx - scale * pcx
    ty = shapes.MID_Y - scale * shapes.MID_Y
    moved = [(scale * x + tx, scale * y + ty) for x, y in part.coords]
    offset = len(base.coords)
    out = Outline(base.coords + moved, base.flags + part.flags,
                  base.end_pts + [e + offset for e in part.end_pts],
                  base.advance)
    k = UNITS_TO_POINTS
    return out, (scale, 0, 0, scale, tx * k, ty * k)


def _catalogue():
    L = tables.layer
    A = tables.annotation
    circle = masters_of(shapes.circle)
    plus = masters_of(shapes.plus)
    plus_circle, transforms = {}, {}
    for w in MASTER_WEIGHTS:
        plus_circle[w], transforms[w] = _compose(circle[w], plus[w], 0.6)

    S = CatalogueSymbol
    symbols = [
        S("circle", 0x10004C, circle, rendering_mode="monochrome",
          public_scalars=[0x25CB], categories=["shapes"],
          search_terms=["round", "ring"], availability={"name": "2019"},
          functions=["shape"],
          annotation=A([L([0, 1])])),
        S("circle.fill", 0x100001, masters_of(shapes.circle_fill),
          missing_token="N/A", categories=["shapes"],
          availability={"name": "2019"}),
        S("square", 0x10014F, masters_of(shapes.square),
          rendering_mode="palette", categories=["shapes"],
          availability={"name": "2019.4"}, missing_token="#N/A"),
        S("square.fill", 0x100002, masters_of(shapes.square_fill),
          missing_token="null", categories=["shapes"],
          availability={"name": "2020"}),
        S("plus", 0x100644, plus, public_scalars=[0x002B],
          functions=["add", "create"], missing_token="NULL",
          categories=["shapes"], search_terms=["add", "new"],
          availability={"name": "2019"}),
        S("magnifyingglass", 0x100003, masters_of(shapes.magnifyingglass),
          rendering_mode="hierarchical", categories=["objects"],
          search_terms=["search", "find", "zoom"],
          availability={"name": "2019", "monochrome": "2021", "hierarchical": "2020"},
          annotation=A([L([0, 1], level=0), L([2], level=1)])),
        S("trash", 0x100004, masters_of(shapes.trash),
          rendering_mode="multicolor", categories=["objects"],
          search_terms=["delete", "bin"], missing_token="nil",
          availability={"name": "2021", "monochrome": "2021", "multicolor": "2022"},
          aliases=[("bin", {"name": "2019"})],
          annotation=A([L([0, 1], color="tintColor", level=0),
                        L([2, 3], color="systemRedColor", level=1,
                          opacity=50)], order="backToFront")),
        S("trash.fill", 0x100005, masters_of(shapes.trash_fill),
          categories=["objects"], availability={"name": "2021"},
          aliases=[("bin.fill", {"name": "2019"})]),
        S("plus.circle", 0x100006, plus_circle, categories=["shapes"],
          availability={"name": "2020"},
          annotation=A([L([0, 1]), L([2], color="systemGreenColor")])),
        S("badge.plus", 0x10275A, masters_of(shapes.badge_plus),
          composite_scalar=0x1027D2,
          composite_masters=masters_of(shapes.badge_plus, True),
          categories=["shapes"], availability={"name": "2023"},
          functions=["badge"]),
        S("arrow.right", 0x100007, masters_of(shapes.arrow_right),
          mirror_rtl=True, functions=["navigation"], categories=["objects"],
          availability={"name": "2019"}),
        S("bubble.left", 0x100008, masters_of(shapes.bubble_left),
          categories=["objects"], availability={"name": "2019"}),
        S("bubble.left.rtl", 0x100009, masters_of(shapes.bubble_left, True),
          locale_suffix="rtl", availability={"name": "2020"}),
        S("character", 0x10000A, masters_of(shapes.character),
          categories=["objects"], availability={"name": "2020"}),
        S("character.ar", 0x10000B, masters_of(shapes.character_ar),
          locale_suffix="ar", availability={"name": "2021"}),
        S("lock", 0x10000C, masters_of(shapes.lock),
          access_level="confidential", ready=False,
          availability={"name": "2024"}),
        S("eye", 0x10000D, masters_of(shapes.eye), access_level="private",
          availability={"name": "2024"}),
        S("heart", 0x10000E, masters_of(shapes.heart),
          access_level="publicNonModifiable",
          restriction="This symbol may not be modified and may be used only "
                      "to refer to favourites, a sample restriction.",
          categories=["objects"], availability={"name": "2022"}),
        S("sparkle", 0x10000F, masters_of(shapes.sparkle), ready=False,
          availability={"name": "2025"}),
        S("secret.placeholder", 0x100010, masters_of(shapes.placeholder),
          access_level="placeholder", availability={"name": "2025"}),
    ]

    k = UNITS_TO_POINTS
    def anchors(w):
        o = circle[w]
        x0, x1 = o.x_bounds()
        return {"baseAnchor": ((x1 - MARGIN * 0.2) * k, 0.0),
                "overrideAnchors": {"top": ((x0 + x1) / 2 * k, 1443 * k),
                                    "bottom": ((x0 + x1) / 2 * k, 0.0)}}
    composition = {
        "plus.circle": [tables.glyph_entry(
            [("circle", (1, 0, 0, 1, 0, 0)), ("plus", transforms[w])], True)
            for w in MASTER_WEIGHTS],
        "circle": [tables.glyph_entry([("circle", (1, 0, 0, 1, 0, 0))], False,
                                      anchors(w)) for w in MASTER_WEIGHTS],
        "badge.plus": [tables.glyph_entry([], False, {"attachmentAnchor":
                                                      ("top", (40.0, 40.0))})
                       for _ in MASTER_WEIGHTS],
    }
    # "A" is the guides' reference glyph, looked up with and without scale.
    singles = [("confidential.placeholder", masters_of(shapes.placeholder)),
               ("A", masters_of(shapes.letter_a))]
    triples = [("A", masters_of(shapes.letter_a))]
    return symbols, singles, triples, composition


def _names():
    return FontNames(FAMILY, PS_FAMILY, FONT_VERSION, NOTE)


def _annotations(symbols):
    return {s.scalar: s.annotation for s in symbols if s.annotation}


def _metadata(symbols):
    categories = [("all", "square.grid.2x2"), ("shapes", "circle"),
                  ("objects", "trash")]
    titles = {"all": "All", "shapes": "Shapes", "objects": "Objects"}
    keywords = {"magnifyingglass": ["lookup", "inspect"],
                "trash": ["remove", "discard"]}
    return bundle.metadata_files(symbols, categories, titles, [], keywords)


def _manifest(version=MANIFEST_VERSION, **kw):
    return tables.json_bytes(tables.manifest(FONT_FILE, "Halden Pro", PS_FAMILY,
                                             version, **kw))


def _cipher_vector():
    plain = b"name,privateScalar\r\ncircle,10004C\r\n"
    sealed = key.seal_table("symp", plain)
    return tables.json_bytes({
        "_note": "Sealed by the generator with the default key seed; the "
                 "core library must open it.",
        "seed": key.DEFAULT_KEY_SEED,
        "key": key.table_key(key.DEFAULT_KEY_SEED).hex(),
        "tag": "symp",
        "plain": plain.hex(),
        "sealed": sealed.hex(),
    })


def _patched(font_data, fn):
    font = reload(font_data)
    fn(font)
    return font_bytes(font)


def _failures(symbols, singles, triples, composition, good):
    out = {}

    def without_symp(font):
        del font["symp"]
    out["failures/no-symp.ttf"] = _patched(good.variable, without_symp)

    def tampered(font):
        data = bytearray(font["symp"].data)
        data[len(data) // 2] ^= 0x01
        font["symp"].data = bytes(data)
    out["failures/tampered-box.ttf"] = _patched(good.variable, tampered)

    symp_plain = tables.symp_bytes(symbols)
    def other_tag(font):
        # A box that opens only under "syls" stored as "symp".
        font["symp"].data = key.seal_table("syls", symp_plain)
    out["failures/wrong-tag-box.ttf"] = _patched(good.variable, other_tag)

    annotations = _annotations(symbols)
    bad = copy.deepcopy(annotations)
    bad[0x100003]["layerTree"][1]["hierarchical"] = 7
    bad_syls = tables.syls_bytes(bad)
    def bad_annotation(font):
        font["syls"].data = key.seal_table("syls", bad_syls)
    out["failures/bad-annotation.ttf"] = _patched(good.variable, bad_annotation)

    broken = copy.deepcopy(composition)
    # plus.circle -> ring.cycle -> plus.circle, and a compound whose masters
    # list different numbers of components.
    ident = (1, 0, 0, 1, 0, 0)
    broken["plus.circle"] = [tables.glyph_entry(
        [("ring.cycle", ident), ("plus", ident)], True) for _ in MASTER_WEIGHTS]
    broken["ring.cycle"] = [tables.glyph_entry(
        [("plus.circle", ident), ("circle", ident)], True) for _ in MASTER_WEIGHTS]
    broken["trash"] = [
        tables.glyph_entry([("square", ident), ("plus", ident)], True),
        tables.glyph_entry([("square", ident), ("plus", ident),
                            ("circle", ident)], True),
        tables.glyph_entry([("square", ident)], True)]
    sycp = tables.sycp_bytes(broken)
    def bad_composition(font):
        font["sycp"].data = sycp
    out["failures/bad-composition.ttf"] = _patched(good.variable, bad_composition)

    out["failures/version-mismatch/Fonts/" + FONT_FILE] = good.variable
    out["failures/version-mismatch/Fonts/manifest.json"] = _manifest("1.0d0e2")

    m = tables.manifest
    out["failures/manifests/no-browsing-file.json"] = tables.json_bytes(
        {k: v for k, v in m(FONT_FILE, "Halden Pro", PS_FAMILY,
                            MANIFEST_VERSION).items() if k != "browsingFontFile"})
    conditions = m(FONT_FILE, "Halden Pro", PS_FAMILY, MANIFEST_VERSION)
    never = copy.deepcopy(conditions["managed"][0])
    never.update(displayName="Halden Never", browsingCondition="never")
    if_installed = copy.deepcopy(conditions["managed"][0])
    if_installed.update(displayName="Halden If Installed",
                        browsingCondition="ifInstalled",
                        versionCheckingCondition="ifInstalled")
    absent = copy.deepcopy(conditions["managed"][0])
    absent["displayName"] = "Halden Default Condition"
    del absent["browsingCondition"]
    conditions["managed"] += [never, if_installed, absent]
    conditions["detectable"] = ["Halden Detectable"]
    out["failures/manifests/conditions.json"] = tables.json_bytes(conditions)
    escaping = m("../" + FONT_FILE, "Halden Pro", PS_FAMILY, MANIFEST_VERSION,
                 embedded=["/usr/share/fonts/" + FONT_FILE, "../" + FONT_FILE,
                           "sub/../../" + FONT_FILE])
    out["failures/manifests/escaping-paths.json"] = tables.json_bytes(escaping)
    out["failures/manifests/malformed.json"] = (
        b'{"browsingFontFile": "' + FONT_FILE.encode() + b'", "managed": [\n')
    return out


def generate():
    symbols, singles, triples, composition = _catalogue()
    annotations = _annotations(symbols)
    good = bundle.build_font(symbols, singles, _names(), composition,
                             annotations, extra_triples=triples, exact=True)
    files = {
        "Resources/Fonts/" + FONT_FILE: good.variable,
        "Resources/Fonts/manifest.json": _manifest(),
    }
    files.update({"Resources/" + k: v for k, v in _metadata(symbols).items()})
    files.update({"Resources/" + k: v
                  for k, v in bundle.framework_files(fixture=True).items()})
    for w, data in good.masters.items():
        files[f"static/{PS_FAMILY}-{w.capitalize()}.ttf"] = data
    files["cipher-vector.json"] = _cipher_vector()
    files["tables/symp.csv"] = tables.symp_bytes(symbols)
    files["tables/syls.json"] = tables.json_bytes(json.loads(
        tables.syls_bytes(annotations)))
    files["tables/sycp.json"] = tables.json_bytes(json.loads(
        tables.sycp_bytes(composition)))
    files.update(_failures(symbols, singles, triples, composition, good))
    return files
