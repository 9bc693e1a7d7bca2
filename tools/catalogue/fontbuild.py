"""Builds the variable symbol font from three small-scale masters per symbol.

Every symbol becomes three consecutive glyphs <name>.small, <name>.medium,
<name>.large; the cmap points a scalar at the medium one. The weight axis
carries the ultralight, regular and black masters; the nine named instances
sit where the interpolation table of the core library puts the nine weights at
the small scale, so the font agrees with the library's own interpolation there.
"""

import io
import multiprocessing
import os

from fontTools.designspaceLib import (AxisDescriptor, DesignSpaceDocument,
                                      InstanceDescriptor, SourceDescriptor)
from fontTools.fontBuilder import FontBuilder
from fontTools.misc.roundTools import otRound
from fontTools.otlLib.builder import buildLookup, buildSingleSubstSubtable
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import otTables as ot
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphCoordinates
from fontTools import varLib

UNITS_PER_EM = 2048
CAP_HEIGHT = 1443
ASCENDER = 1950
DESCENDER = -494
# Scaling pivots on half the cap height (0.352294921875 em).
PIVOT_Y = 721.5
# Font units to glyph points at the standard size of 100 pt; composition
# transforms are written in that space (y up).
UNITS_TO_POINTS = 100.0 / UNITS_PER_EM

WEIGHTS = ["ultralight", "thin", "light", "regular", "medium",
           "semibold", "bold", "heavy", "black"]
MASTER_WEIGHTS = ["ultralight", "regular", "black"]
STYLE_NAMES = {w: w.capitalize() for w in WEIGHTS}

SCALES = [("small", 1.0), ("medium", 1.276), ("large", 1.647)]
SCALE_NAMES = [s for s, _ in SCALES]

# (light, bold) factors of the masters per scale, from the library's computed
# interpolation table.
MASTER_FACTORS = {
    "small": {"ultralight": (1.0, 0.0), "regular": (0.0, 0.0),
              "black": (0.0, 1.0)},
    "medium": {"ultralight": (1.0680143742402992, 0.0),
               "regular": (0.18209370032725572, 0.0),
               "black": (-0.004885142961266188, 0.9164054336468129)},
    "large": {"ultralight": (1.1353465978260868, 0.0),
              "regular": (0.3697913043478261, 0.0),
              "black": (0.01599637746091113, 0.7262699888888887)},
}

# Normalised axis position of each weight (small-scale factors of the table).
WEIGHT_POSITIONS = [-1.0, -0.7741935483870966, -0.3333333333333333, 0.0,
                    0.18, 0.318, 0.5, 0.7639789473684211, 1.0]
AXIS_MIN, AXIS_DEFAULT, AXIS_MAX = 100, 400, 900
USER_WEIGHTS = [100, 200, 300, 400, 500, 600, 700, 800, 900]


class Outline:
    """One TrueType outline with its advance."""

    def __init__(self, coords, flags, end_pts, advance):
        self.coords = [(float(x), float(y)) for x, y in coords]
        self.flags = list(flags)
        self.end_pts = list(end_pts)
        self.advance = advance

    @classmethod
    def from_glyph(cls, glyph, advance):
        if glyph.numberOfContours <= 0:
            return cls([], [], [], advance)
        return cls(list(glyph.coordinates), glyph.flags,
                   glyph.endPtsOfContours, advance)

    @classmethod
    def draw(cls, draw_fn, advance=None, margin=None):
        """Outline from a drawing function of a pen. With a margin the outline
        is moved so that its left side bearing is the margin and the advance
        is the width plus twice the margin."""
        pen = TTGlyphPen(None)
        draw_fn(pen)
        glyph = pen.glyph()
        out = cls.from_glyph(glyph, advance or 0)
        if margin is not None and out.coords:
            x_min, x_max = out.x_bounds()
            out.coords = [(x - x_min + margin, y) for x, y in out.coords]
            out.advance = otRound(x_max - x_min) + 2 * margin
        return out

    def is_empty(self):
        return not self.coords

    def x_bounds(self):
        xs = [x for x, _ in self.coords]
        return min(xs), max(xs)

    def compatible(self, other):
        return self.flags == other.flags and self.end_pts == other.end_pts

    def glyph(self):
        g = Glyph()
        if self.is_empty():
            g.numberOfContours = 0
            return g
        g.numberOfContours = len(self.end_pts)
        g.coordinates = GlyphCoordinates(
            [(otRound(x), otRound(y)) for x, y in self.coords])
        g.flags = bytearray(self.flags)
        g.endPtsOfContours = list(self.end_pts)
        g.program = _empty_program()
        return g

    def mirrored(self):
        """Mirrored left to right within the advance; each contour's points
        are reversed so outer contours stay clockwise."""
        coords, flags, start = [], [], 0
        for end in self.end_pts:
            pts = self.coords[start:end + 1]
            fl = self.flags[start:end + 1]
            pts = [pts[0]] + pts[:0:-1]
            fl = [fl[0]] + fl[:0:-1]
            coords += [(self.advance - x, y) for x, y in pts]
            flags += fl
            start = end + 1
        return Outline(coords, flags, self.end_pts, self.advance)

    def transformed(self, fn):
        return Outline([fn(x, y) for x, y in self.coords], self.flags,
                       self.end_pts, self.advance)


def _empty_program():
    from fontTools.ttLib.tables import ttProgram
    p = ttProgram.Program()
    p.fromBytecode(b"")
    return p


def mixed(u, r, b, light, bold):
    """A coordinate (or array of them) of the regular master moved towards
    the ultralight and black ones by the table's factors."""
    return r + light * (u - r) + bold * (b - r)


def scaled_masters(masters):
    """The nine (weight, scale) outlines of the three font masters.

    masters: {"ultralight"|"regular"|"black": Outline} at the small scale.
    Each result combines the masters with the table factors, scales about the
    pivot and keeps the side bearings of the small master of its weight."""
    u, r, b = (masters[w] for w in MASTER_WEIGHTS)
    for w in MASTER_WEIGHTS:
        if not masters[w].compatible(r):
            raise ValueError(f"masters are not point compatible ({w})")
    result = {}
    for weight in MASTER_WEIGHTS:
        small = masters[weight]
        if small.is_empty():
            for scale in SCALE_NAMES:
                result[(weight, scale)] = small
            continue
        s_min, s_max = small.x_bounds()
        lsb, rsb = s_min, small.advance - s_max
        for scale, s in SCALES:
            light, bold = MASTER_FACTORS[scale][weight]
            pts = []
            for (ux, uy), (rx, ry), (bx, by) in zip(u.coords, r.coords, b.coords):
                x = mixed(ux, rx, bx, light, bold)
                y = mixed(uy, ry, by, light, bold)
                pts.append((s * x, s * y + (1.0 - s) * PIVOT_Y))
            out = Outline(pts, r.flags, r.end_pts, 0)
            x_min, x_max = out.x_bounds()
            out = out.transformed(lambda x, y, d=lsb - x_min: (x + d, y))
            out.advance = otRound(x_max - x_min + lsb + rsb)
            result[(weight, scale)] = out
    return result


class GlyphSet:
    """The glyphs of the font in order, per master."""

    def __init__(self):
        self.order = [".notdef"]
        self.outlines = {w: {".notdef": Outline([], [], [], 1024)}
                         for w in MASTER_WEIGHTS}
        self.cmap = {}
        self.triples = []  # (small, medium, large) glyph names

    def add_symbol(self, glyph_base, masters, scalar=None):
        per_config = scaled_masters(masters)
        names = [f"{glyph_base}.{scale}" for scale in SCALE_NAMES]
        for n in names:
            if n in self.outlines["regular"]:
                raise ValueError(f"duplicate glyph {n}")
        self.order.extend(names)
        for w in MASTER_WEIGHTS:
            for scale, n in zip(SCALE_NAMES, names):
                self.outlines[w][n] = per_config[(w, scale)]
        if scalar is not None:
            self.cmap[scalar] = names[1]
        self.triples.append(tuple(names))
        return names

    def add_single(self, name, masters):
        if name in self.outlines["regular"]:
            raise ValueError(f"duplicate glyph {name}")
        self.order.append(name)
        for w in MASTER_WEIGHTS:
            self.outlines[w][name] = masters[w]


def _master_font(glyphs, weight, names):
    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.setupGlyphOrder(glyphs.order)
    fb.setupCharacterMap(glyphs.cmap)
    outlines = glyphs.outlines[weight]
    fb.setupGlyf({n: outlines[n].glyph() for n in glyphs.order})
    metrics = {}
    glyf = fb.font["glyf"]
    for n in glyphs.order:
        g = glyf[n]
        lsb = g.xMin if g.numberOfContours else 0
        metrics[n] = (outlines[n].advance, lsb)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENDER, descent=DESCENDER)
    fb.setupNameTable(names, mac=False)
    weight_class = {"ultralight": 100, "regular": 400, "black": 900}[weight]
    fb.setupOS2(sTypoAscender=ASCENDER, sTypoDescender=DESCENDER,
                sTypoLineGap=0, usWinAscent=ASCENDER, usWinDescent=-DESCENDER,
                sCapHeight=CAP_HEIGHT, sxHeight=1024,
                usWeightClass=weight_class, achVendID="TSRY",
                fsType=0)
    fb.setupPost(keepGlyphNames=True)
    fb.setupHead(unitsPerEm=UNITS_PER_EM, fontRevision=1.0,
                 created=FIXED_TIME, modified=FIXED_TIME)
    fb.setupMaxp()
    return fb.font


# 2025-01-01 00:00:00 in seconds since 1904-01-01; fixed for reproducible files.
FIXED_TIME = 3818534400


def _design(position):
    """Design coordinate of a normalised axis position (design space = user
    space 100...900 around 400)."""
    if position < 0:
        return AXIS_DEFAULT + position * (AXIS_DEFAULT - AXIS_MIN)
    return AXIS_DEFAULT + position * (AXIS_MAX - AXIS_DEFAULT)


def _gsub(triples):
    small = {m: s for s, m, _ in triples}
    large = {m: l for _, m, l in triples}
    gsub = ot.GSUB()
    gsub.Version = 0x00010000
    lookups = [buildLookup([buildSingleSubstSubtable(m)]) for m in (small, large)]
    gsub.LookupList = ot.LookupList()
    gsub.LookupList.Lookup = lookups
    gsub.LookupList.LookupCount = len(lookups)
    gsub.FeatureList = ot.FeatureList()
    records = []
    for i, tag in enumerate(("ss15", "ss16")):
        rec = ot.FeatureRecord()
        rec.FeatureTag = tag
        rec.Feature = ot.Feature()
        rec.Feature.FeatureParams = None
        rec.Feature.LookupListIndex = [i]
        rec.Feature.LookupCount = 1
        records.append(rec)
    gsub.FeatureList.FeatureRecord = records
    gsub.FeatureList.FeatureCount = len(records)
    gsub.ScriptList = ot.ScriptList()
    scripts = []
    for tag in ("DFLT", "latn"):
        srec = ot.ScriptRecord()
        srec.ScriptTag = tag
        srec.Script = ot.Script()
        srec.Script.DefaultLangSys = ot.LangSys()
        srec.Script.DefaultLangSys.LookupOrder = None
        srec.Script.DefaultLangSys.ReqFeatureIndex = 0xFFFF
        srec.Script.DefaultLangSys.FeatureIndex = [0, 1]
        srec.Script.DefaultLangSys.FeatureCount = 2
        srec.Script.LangSysRecord = []
        srec.Script.LangSysCount = 0
        scripts.append(srec)
    gsub.ScriptList.ScriptRecord = scripts
    gsub.ScriptList.ScriptCount = len(scripts)
    table = newTable("GSUB")
    table.table = gsub
    return table


class FontNames:
    def __init__(self, family, ps_family, version, note):
        self.family = family          # "Halden Sample Symbols"
        self.ps_family = ps_family    # "HaldenSampleSymbols"
        self.version = version        # "Version 1.0d0e1"
        self.note = note              # sample-data statement

    def static(self, weight):
        style = STYLE_NAMES[weight]
        names = {
            "copyright": self.note,
            "familyName": self.family if weight == "regular"
            else f"{self.family} {style}",
            "styleName": "Regular",
            "uniqueFontIdentifier": f"{self.ps_family}-{style};{self.version}",
            "fullName": f"{self.family} {style}",
            "version": self.version,
            "psName": f"{self.ps_family}-{style}",
            "description": self.note,
            "licenseDescription": self.note,
        }
        if weight != "regular":
            names["typographicFamily"] = self.family
            names["typographicSubfamily"] = style
        return names


def build_masters(glyphs, names):
    return {w: _master_font(glyphs, w, names.static(w)) for w in MASTER_WEIGHTS}


# What the processes making the static masters read: set before they are
# forked.
_MASTER_INPUT = None


def _master_bytes(weight):
    glyphs, names = _MASTER_INPUT
    return font_bytes(_master_font(glyphs, weight, names.static(weight)))


def build_master_bytes(glyphs, names):
    """{weight: bytes of the static master}, the same as font_bytes of
    build_masters. Each master depends on its own weight's outlines alone:
    with enough glyphs and cores, the three are made side by side in processes
    of their own."""
    global _MASTER_INPUT
    try:
        cores = len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        cores = os.cpu_count() or 1
    jobs = min(cores, len(MASTER_WEIGHTS))
    if jobs < 2 or len(glyphs.order) < 1000 or "fork" not in multiprocessing.get_all_start_methods():
        return {w: font_bytes(f) for w, f in build_masters(glyphs, names).items()}
    _MASTER_INPUT = (glyphs, names)
    try:
        with multiprocessing.get_context("fork").Pool(jobs) as pool:
            return dict(zip(MASTER_WEIGHTS, pool.map(_master_bytes, MASTER_WEIGHTS, chunksize=1)))
    finally:
        _MASTER_INPUT = None


def build_variable(glyphs, names, masters, extra_tables, exact=False):
    """The variable font, with the ss15/ss16 features and the given extra
    tables ({tag: bytes}). With exact, every point keeps its own delta, so the
    named instances of the masters give the masters' outlines exactly;
    otherwise deltas the font can infer within half a unit are left out."""
    doc = DesignSpaceDocument()
    axis = AxisDescriptor()
    axis.tag, axis.name = "wght", "Weight"
    axis.minimum, axis.default, axis.maximum = AXIS_MIN, AXIS_DEFAULT, AXIS_MAX
    axis.map = [(u, _design(p)) for u, p in zip(USER_WEIGHTS, WEIGHT_POSITIONS)]
    doc.addAxis(axis)
    for w, pos in (("ultralight", -1.0), ("regular", 0.0), ("black", 1.0)):
        src = SourceDescriptor()
        src.font = masters[w]
        src.name = w
        src.location = {"Weight": _design(pos)}
        doc.addSource(src)
    for w, user in zip(WEIGHTS, USER_WEIGHTS):
        inst = InstanceDescriptor()
        inst.familyName = names.family
        inst.styleName = STYLE_NAMES[w]
        inst.postScriptFontName = f"{names.ps_family}-{STYLE_NAMES[w]}"
        inst.userLocation = {"Weight": user}
        doc.addInstance(inst)
    vf, _, _ = varLib.build(doc, exclude=["STAT"], optimize=not exact)
    vf["GSUB"] = _gsub(glyphs.triples)
    name = vf["name"]
    # Without the variations prefix FreeType gives named instances no
    # PostScript name.
    name.setName(names.ps_family, 25, 3, 1, 0x409)
    for tag, data in extra_tables.items():
        t = newTable(tag)
        t.data = data
        vf[tag] = t
    vf["head"].created = FIXED_TIME
    vf["head"].modified = FIXED_TIME
    return vf


def font_bytes(font):
    """Serialised font, byte-identical from run to run."""
    font.recalcTimestamp = False
    buf = io.BytesIO()
    font.save(buf, reorderTables=True)
    return buf.getvalue()


def reload(data):
    return TTFont(io.BytesIO(data))
