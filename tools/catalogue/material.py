"""The full and small profiles: the sample catalogue built from the open
Material Symbols font (OFL-1.1) and the category data of
@iconify-json/material-symbols (Apache-2.0), with search terms from open
keyword data (keywords.py), all pinned in package-lock.json.

Real: names, outlines, categories and old names. Derived: search terms,
category titles. Invented and marked as sample data: availability, search
synonyms, annotations, access levels, rendering modes and right-to-left flags.
"""

import csv
import hashlib
import json
import multiprocessing
import os

from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

import bundle
import keywords
import layers
import tables
from catalogue_model import CatalogueSymbol
from fontbuild import (MASTER_FACTORS, MASTER_WEIGHTS, SCALE_NAMES, FontNames,
                       Outline, mixed)

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_PACKAGE = "@fontsource-variable/material-symbols-outlined"
FONT_SOURCE = "files/material-symbols-outlined-latin-full-normal.woff2"
CATEGORY_PACKAGE = "@iconify-json/material-symbols"

FONT_FILE = "HaldenSampleSymbols.ttf"
PS_FAMILY = "HaldenSampleSymbols"
FAMILY = "Halden Sample Symbols"
FONT_VERSION = "Version 1.0d0e1"
MANIFEST_VERSION = "1.0d0e1"
NOTE = ("SAMPLE catalogue derived from Material Symbols (OFL-1.1, Google); "
        "availability, annotations and access levels are invented; search "
        "terms come from open keyword data.")

# Source wght of the three masters.
SOURCE_WEIGHT = {"ultralight": 100, "regular": 400, "black": 700}
# The 20-unit live area of the 960-unit source box becomes the cap height; the
# box centre sits on the half-cap line.
SOURCE_BOX = 960.0
SCALE = 1443.0 / 800.0
SHIFT_Y = 721.5 - 480.0 * SCALE
ADVANCE = round(SOURCE_BOX * SCALE)

SMALL_PROFILE_SIZE = 500

# Fixed and badge scalars that sequential numbering must not hand out.
RESERVED = (set(range(0x102759, 0x10276C)) | set(range(0x1027D1, 0x1027E4))
            | set(range(0x10288F, 0x102899)) | {0x102CA2, 0x102CA3,
                                                0x10004C, 0x10014F, 0x100644})

MIRROR_WORDS = ("arrow.forward", "arrow.back", "arrow.left", "arrow.right",
                "undo", "redo", "reply", "send", "chevron.left",
                "chevron.right", "forward", "format.indent")
RTL_VARIANTS = 10

# Symbols that stand for a character of their own: their public code points
# (the list's Unicode column, the sort by it).
PUBLIC_SCALARS = {
    "plus": [0x002B], "minus": [0x2212], "multiply": [0x00D7], "divide": [0x00F7],
    "equal": [0x003D], "percent": [0x0025], "number": [0x0023], "at": [0x0040],
    "circle": [0x25CB], "circle.fill": [0x25CF], "square": [0x25A1],
    "square.fill": [0x25A0], "triangle": [0x25B3], "triangle.fill": [0x25B2],
    "diamond": [0x25C7], "diamond.fill": [0x25C6], "star": [0x2606],
    "star.fill": [0x2605], "heart": [0x2661], "heart.fill": [0x2665],
    "checkmark": [0x2713], "xmark": [0x2715], "arrow.left": [0x2190],
    "arrow.up": [0x2191], "arrow.right": [0x2192], "arrow.down": [0x2193],
    "arrow.back": [0x2190], "arrow.forward": [0x2192], "arrow.upward": [0x2191],
    "arrow.downward": [0x2193], "flag": [0x2691], "mail": [0x2709],
    "call": [0x260E], "phone": [0x260E], "edit": [0x270E], "content.cut": [0x2702],
    "hourglass.empty": [0x231B], "keyboard": [0x2328], "music.note": [0x266A],
    "sunny": [0x2600], "cloud": [0x2601], "umbrella": [0x2602], "ac.unit": [0x2744],
    "bolt": [0x26A1], "public": [0x1F310], "lock": [0x1F512], "key": [0x1F511],
    "home": [0x2302], "schedule": [0x231A], "watch": [0x231A], "delete": [0x1F5D1],
    "search": [0x1F50D], "info": [0x2139], "help": [0x2753], "warning": [0x26A0],
}

SYNONYMS = {
    "magnifyingglass": ["search", "find", "lookup", "zoom"],
    "trash": ["delete", "garbage", "bin", "remove"],
    "plus": ["add", "new", "create"],
    "gearshape": ["settings", "preferences", "gear"],
    "heart": ["favourite", "like", "love"],
    "star": ["favourite", "rating"],
    "folder": ["directory"],
    "person": ["user", "account", "profile"],
    "xmark": ["close", "cancel", "dismiss"],
    "checkmark": ["done", "ok", "confirm"],
}

RESTRICTION = ("SAMPLE restriction: this symbol may refer only to the feature "
               "it depicts and may not be modified.")


def _hash(text):
    return int.from_bytes(hashlib.blake2b(text.encode(), digest_size=8).digest(),
                          "big")


def _name(source):
    fill = source.endswith(".fill")
    base = source[:-5] if fill else source
    return base.replace("_", ".") + (".fill" if fill else "")


class Source:
    def __init__(self, sources):
        path = os.path.join(sources, FONT_PACKAGE, FONT_SOURCE)
        if not os.path.exists(path):
            raise SystemExit(f"missing {path}: run 'npm ci --ignore-scripts' in "
                             f"{HERE}")
        self.font = TTFont(path)
        self.sets = {}
        self.order = self.font.getGlyphOrder()
        cmap = self.font.getBestCmap()
        helpers = {g for c, g in cmap.items() if c < 0x80}
        self.symbols = [g for g in self.order
                        if g != ".notdef" and g not in helpers]

    def glyph_set(self, weight, fill):
        k = (weight, fill)
        if k not in self.sets:
            self.sets[k] = self.font.getGlyphSet(location={
                "wght": SOURCE_WEIGHT[weight], "FILL": 1 if fill else 0,
                "GRAD": 0, "opsz": 24})
        return self.sets[k]

    def masters(self, glyph):
        fill = glyph.endswith(".fill")
        composite = self.font["glyf"][glyph].isComposite()
        out = {}
        for w in MASTER_WEIGHTS:
            gs = self.glyph_set(w, fill)
            if composite:
                pen = TTGlyphPen(None)
                rec = DecomposingRecordingPen(gs)
                gs[glyph].draw(rec)
                rec.replay(TransformPen(pen, (SCALE, 0, 0, SCALE, 0, SHIFT_Y)))
                out[w] = Outline.from_glyph(pen.glyph(), ADVANCE)
                continue
            # The instance's own points: drawing through a pen could merge
            # coinciding points in one master and not in another.
            inst = gs[glyph]._getGlyphInstance()
            if inst.numberOfContours <= 0:
                return None
            out[w] = Outline([(x * SCALE, y * SCALE + SHIFT_Y)
                              for x, y in inst.coordinates],
                             [f & 0x01 for f in inst.flags],
                             inst.endPtsOfContours, ADVANCE)
        if out["regular"].is_empty():
            return None
        if not all(out[w].compatible(out["regular"]) for w in MASTER_WEIGHTS):
            return None
        return out


def _parts(masters):
    """The contours grouped into parts that can be filled one by one in every
    glyph of the symbol, largest part (by its bounds in the regular master)
    first."""
    u, r, b = (layers.polygons(masters[w]) for w in MASTER_WEIGHTS)
    parts = None
    # Each glyph of the symbol mixes the masters by the table's factors, then
    # scales the result evenly, which keeps its parts.
    for light, bold in (f for scale in SCALE_NAMES
                        for f in MASTER_FACTORS[scale].values()):
        found = layers.partition([mixed(uc, rc, bc, light, bold)
                                  for uc, rc, bc in zip(u, r, b)])
        parts = found if parts is None else layers.joined([parts, found])
        if len(parts) < 2:
            break
    polys = r

    def size(part):
        x0, y0, x1, y1 = layers.bounds([polys[i] for i in part])
        return (x1 - x0) * (y1 - y0)

    return sorted(parts, key=lambda p: -size(p))


def _annotation(name, masters):
    L, A = tables.layer, tables.annotation
    parts = _parts(masters)
    if len(parts) < 2:
        return A([L(range(len(masters["regular"].end_pts)))]), None
    primary, rest = parts[0], [i for p in parts[1:] for i in p]
    if _hash(name) % 40 == 0:
        return A([L(primary, color="tintColor", level=0),
                  L(rest, color="systemRedColor", level=1)]), "multicolor"
    return A([L(primary, level=0), L(rest, level=1)]), "hierarchical"


# The source font the worker processes read: set before they are forked, so
# that each starts with the font already decoded.
_WORKER_SOURCE = None


def _shapes(item):
    """A planned symbol's masters and layers, or None when its masters do not
    make a symbol; the same in any process."""
    name, glyph = item
    masters = _WORKER_SOURCE.masters(glyph)
    if masters is None:
        return None
    return masters, _annotation(name, masters)


def _worker_count(tasks):
    try:
        cores = len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        cores = os.cpu_count() or 1
    return max(1, min(cores, tasks // 64))


def _all_shapes(src, plan):
    """_shapes of every planned symbol, in plan order. Each symbol's outlines
    and layers depend on its own glyph alone, so they are worked out by
    several processes at once where there are cores for them; what comes back
    is the same as one process makes."""
    global _WORKER_SOURCE
    # Everything the workers read is decoded here once, not in each of them.
    for weight in MASTER_WEIGHTS:
        for fill in (False, True):
            src.glyph_set(weight, fill)
    _WORKER_SOURCE = src
    try:
        jobs = _worker_count(len(plan))
        if jobs == 1 or "fork" not in multiprocessing.get_all_start_methods():
            return [_shapes(item) for item in plan]
        with multiprocessing.get_context("fork").Pool(jobs) as pool:
            return pool.map(_shapes, plan, chunksize=16)
    finally:
        _WORKER_SOURCE = None


def _read_overrides():
    with open(os.path.join(HERE, "overrides.csv"), newline="") as f:
        return list(csv.DictReader(f))


def _categories(sources):
    path = os.path.join(sources, CATEGORY_PACKAGE, "metadata.json")
    with open(path) as f:
        meta = json.load(f)
    by_name = {}
    titles = {}
    for title, icons in meta["categories"].items():
        key = "".join(c if c.isalnum() else "-" for c in title.lower())
        key = "-".join(p for p in key.split("-") if p)
        titles[key] = title
        for icon in icons:
            if icon.endswith(("-rounded", "-sharp")):
                continue
            base = icon[:-len("-outline")] if icon.endswith("-outline") else icon
            by_name.setdefault(base.replace("-", "_"), [])
            if key not in by_name[base.replace("-", "_")]:
                by_name[base.replace("-", "_")].append(key)
    with open(os.path.join(sources, CATEGORY_PACKAGE, "icons.json")) as f:
        aliases = json.load(f).get("aliases", {})
    renamed = {}
    for old, entry in aliases.items():
        if set(entry) != {"parent"} or old.endswith(("-outline", "-rounded",
                                                     "-sharp")):
            continue
        renamed[old.replace("-", "_")] = entry["parent"].replace("-", "_")
    return titles, by_name, renamed


def _add_search_terms(symbols, sources, other_names):
    """Adds the terms of the open keyword data to every symbol that is not a
    localised variant; other_names: {name: further names of its picture}."""
    matcher = keywords.Matcher(keywords.load(sources), [s.name for s in symbols],
                               keywords.read_pictures())
    searchable = [s for s in symbols if not s.locale_suffix]
    # Our own everyday words for what symbols show come first: outside terms
    # repeating them are left out.
    depicted = keywords.depicted_terms([s.name for s in searchable], keywords.read_depicts())
    for s in searchable:
        s.search_terms = sorted(set(s.search_terms) | set(depicted.get(s.name, ())))
    strong, weak = keywords.search_terms(matcher, [s.name for s in searchable],
                                         {s.name: s.search_terms for s in searchable},
                                         other_names)
    for s in searchable:
        s.search_terms = sorted(set(s.search_terms) | set(strong[s.name]))
        s.weak_terms = sorted((set(weak[s.name]) | set(s.weak_terms)) - set(s.search_terms))


def _year(name, earliest=2019):
    return str(max(earliest, 2019 + _hash("year:" + name) % 7))


def generate(sources, profile):
    src = Source(sources)
    titles, source_categories, renamed = _categories(sources)
    overrides = _read_overrides()
    fixed = {o["name"]: int(o["scalar"], 16) for o in overrides if o["scalar"]}
    composite = {o["name"]: int(o["compositeScalar"], 16) for o in overrides
                 if o["compositeScalar"]}

    wanted = [(o["name"], o["source"]) for o in overrides]
    own = [(_name(g), g) for g in src.symbols]
    if profile == "small":
        own = own[:SMALL_PROFILE_SIZE]
    seen, plan = set(), []
    for name, glyph in wanted + own:
        if name in seen or glyph not in src.font["glyf"].glyphs:
            continue
        seen.add(name)
        plan.append((name, glyph))

    placeholder = src.masters("help") or next(
        m for m in (src.masters(g) for _, g in plan) if m is not None)
    next_scalar = 0x100000
    symbols, skipped, annotations = [], [], {}
    mirrors = 0
    old_names = {}
    other_names = {}  # name -> older names and the source glyph's name
    for old, new in renamed.items():
        old_names.setdefault(_name(new), []).append(_name(old))
    for (name, glyph), shapes in zip(plan, _all_shapes(src, plan)):
        if shapes is None:
            skipped.append(name)
            continue
        masters, (annotation, mode) = shapes
        if name in fixed:
            scalar = fixed[name]
        else:
            while next_scalar in RESERVED:
                next_scalar += 1
            scalar, next_scalar = next_scalar, next_scalar + 1
        h = _hash(name)
        base_source = glyph[:-5] if glyph.endswith(".fill") else glyph
        cats = source_categories.get(base_source, [])
        kw = dict(categories=cats, annotation=annotation, rendering_mode=mode)
        if h % 200 == 0:
            kw.update(access_level="publicNonModifiable", restriction=RESTRICTION)
        elif h % 300 == 1:
            kw["access_level"] = "private"
        elif h % 500 == 2:
            kw["access_level"] = "confidential"
        elif h % 700 == 3:
            # The readers draw such a symbol with the placeholder glyph: its
            # layers are that glyph's.
            kw["access_level"] = "placeholder"
            annotation, mode = _annotation(name, placeholder)
            kw.update(annotation=annotation, rendering_mode=mode)
        if h % 150 == 4:
            kw["ready"] = False
        kw["mirror_rtl"] = any(w in name for w in MIRROR_WORDS)
        if name in PUBLIC_SCALARS:
            kw["public_scalars"] = PUBLIC_SCALARS[name]
        year = _year(name)
        olds = [o for o in old_names.get(name, []) if o not in seen]
        if olds and year == "2019":
            year = "2020"
        availability = {"name": year}
        if mode:
            availability[mode] = str(max(int(year), 2020))
        kw["availability"] = availability
        kw["aliases"] = [(o, {"name": str(int(year) - 1)}) for o in olds]
        # The name's own words match anyway; terms add what it does not say.
        # A category only relates a symbol to a word: a state in Text
        # ("text.up") is not searched as the plain text symbol.
        own = set(keywords.words(name))
        kw["search_terms"] = olds
        kw["weak_terms"] = [t for t in (titles[c].lower() for c in cats)
                            if not set(keywords.words(t)) <= own]
        other_names[name] = sorted({_name(glyph)} - {name}) + olds
        if name in composite:
            kw["composite_scalar"] = composite[name]
            kw["composite_masters"] = masters
        sym = CatalogueSymbol(name, scalar, masters, **kw)
        symbols.append(sym)
        annotations[scalar] = annotation
        if kw["mirror_rtl"] and mirrors < RTL_VARIANTS and not name.endswith(".fill"):
            mirrors += 1
            rtl_name = name + ".rtl"
            while next_scalar in RESERVED:
                next_scalar += 1
            rtl = CatalogueSymbol(
                rtl_name, next_scalar, {w: m.mirrored() for w, m in masters.items()},
                locale_suffix="rtl", availability={"name": str(max(int(year), 2021))})
            next_scalar += 1
            symbols.append(rtl)
            seen.add(rtl_name)

    _add_search_terms(symbols, sources, other_names)

    names = FontNames(FAMILY, PS_FAMILY, FONT_VERSION, NOTE)
    a_source = src.masters("format_color_text") or symbols[0].masters
    font = bundle.build_font(
        symbols, [("confidential.placeholder", placeholder), ("A", a_source)],
        names, None, annotations, extra_triples=[("A", a_source)])

    category_list = [("all", "square.grid.2x2")]
    for key in sorted(titles):
        icon = next((s.name for s in symbols if key in s.categories), "circle")
        category_list.append((key, icon))
    all_titles = {"all": "All"}
    all_titles.update({k: titles[k] for k in sorted(titles)})
    synonyms = {k: v for k, v in SYNONYMS.items() if k in seen}

    files = {"Fonts/" + FONT_FILE: font.variable,
             "Fonts/manifest.json": tables.json_bytes(tables.manifest(
                 FONT_FILE, "Halden Pro", PS_FAMILY, MANIFEST_VERSION))}
    with open(os.path.join(sources, FONT_PACKAGE, "LICENSE"), "rb") as f:
        files["Fonts/OFL.txt"] = f.read()
    with open(os.path.join(HERE, "LICENSES", "Apache-2.0.txt"), "rb") as f:
        files["Metadata/LICENSE-categories-Apache-2.0.txt"] = f.read()
    for licence, text in keywords.licence_files(sources).items():
        files["Metadata/" + licence] = text
    files["Fonts/SAMPLE-DATA.txt"] = (
        f"{NOTE}\n\nReal: symbol names, outlines (Material Symbols Outlined, "
        "OFL-1.1, see OFL.txt), category membership and old names "
        "(@iconify-json/material-symbols, Apache-2.0, see "
        "../Metadata/LICENSE-categories-Apache-2.0.txt).\nDerived: search "
        "terms, from the tags of @tabler/icons (MIT) and lucide-static (ISC) "
        "and the keywords of emojilib (MIT), matched to the symbols by name "
        "(see ../Metadata/LICENSE-search-terms-*.txt).\nInvented: "
        "availability, search synonyms, annotations, rendering modes, access "
        "levels, use restrictions and right-to-left variants.\n").encode()
    files.update(bundle.metadata_files(symbols, category_list, all_titles, [],
                                       synonyms))
    files.update(bundle.framework_files())
    print(f"catalogue: {len(symbols)} symbols, {len(skipped)} skipped "
          f"(incompatible or empty masters)")
    return files
