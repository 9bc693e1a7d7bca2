"""Assembles a catalogue into the files of a Resources folder."""

import os

import fontbuild
import key
import tables
from fontbuild import GlyphSet


class FontOutput:
    def __init__(self, variable, masters, glyphs):
        self.variable = variable    # bytes of the variable font
        self.masters = masters      # {weight: bytes of the static master}
        self.glyphs = glyphs        # GlyphSet


def composite_glyph_base(name):
    return f"{name}.composite"


def build_font(symbols, singles, names, composition=None, annotations=None,
               symp=None, syls=None, extra_triples=(), exact=False):
    """symbols: CatalogueSymbol list in glyph order; singles: [(glyph name,
    masters)] without scale variants; extra_triples: [(name, masters)] with
    scale variants but no catalogue row. symp/syls override the table bytes
    (before sealing) when given."""
    glyphs = GlyphSet()
    for s in symbols:
        glyphs.add_symbol(s.name, s.masters, s.scalar)
        if s.composite_masters is not None:
            glyphs.add_symbol(composite_glyph_base(s.name), s.composite_masters,
                              s.composite_scalar)
    for name, masters in extra_triples:
        glyphs.add_symbol(name, masters)
    for name, masters in singles:
        glyphs.add_single(name, masters)

    master_bytes = fontbuild.build_master_bytes(glyphs, names)
    # varLib works on fresh copies, so the saved masters stay as they are.
    reloaded = {w: fontbuild.reload(b) for w, b in master_bytes.items()}

    symp_plain = symp if symp is not None else tables.symp_bytes(symbols)
    syls_plain = syls if syls is not None else tables.syls_bytes(annotations or {})
    extra = {"symp": key.seal_table("symp", symp_plain),
             "syls": key.seal_table("syls", syls_plain)}
    if composition is not None:
        extra["sycp"] = tables.sycp_bytes(composition)
    vf = fontbuild.build_variable(glyphs, names, reloaded, extra, exact)
    return FontOutput(fontbuild.font_bytes(vf), master_bytes, glyphs)


def metadata_files(symbols, categories, titles, aliases, extra_keywords,
                   availability_extra=None):
    """The Metadata folder, the keyword property list and the framework's
    category titles. categories: [(key, icon name)] with "all" first."""
    note = tables.SAMPLE_NOTE
    names = [s.name for s in symbols]
    symbol_categories = {s.name: list(s.categories) for s in symbols
                         if s.categories}
    availability = {s.name: dict(s.availability) for s in symbols
                    if s.availability}
    for s in symbols:
        for old, avail in s.aliases:
            availability[old] = dict(avail)
    if availability_extra:
        availability.update(availability_extra)
    bases = {s.name: s.name[: -len(s.locale_suffix) - 1] for s in symbols
             if s.locale_suffix and s.name.endswith("." + s.locale_suffix)}
    terms = {"_note": note, "symbols": {s.name: s.search_terms for s in symbols
                                        if s.search_terms}}
    weak = {s.name: s.weak_terms for s in symbols if s.weak_terms}
    if weak:
        terms["weak"] = weak
    j = tables.json_bytes
    return {
        "Metadata/categories.json": j({"_note": note, "categories": [
            {"key": k, "icon": icon} for k, icon in categories]}),
        "Metadata/symbol_categories.json": j({"_note": note,
                                              "symbols": symbol_categories}),
        "Metadata/availability.json": j({"_note": note,
                                         "releases": tables.RELEASES,
                                         "symbols": dict(sorted(availability.items()))}),
        "Metadata/aliases.json": j({"_note": note, "aliases": dict(sorted(
            (old, s.name) for s in symbols for old, _ in s.aliases))}),
        "Metadata/search_terms.json": j(terms),
        "Metadata/symbol_order.json": j({"_note": note, "order": names}),
        "Metadata/base_symbols.json": j({"_note": note,
                                         "bases": dict(sorted(bases.items()))}),
        "symbols_with_enhanced_keywords.plist":
            tables.keywords_plist(extra_keywords),
        "TessaryShared/category_titles.json": j({"_note": note,
                                                 "titles": titles}),
    }


def framework_files(fixture=False):
    colors = tables.colors_csv(fixture=fixture)
    return {
        "TessaryShared/colors.csv": colors,
        "TessaryShared/colors-26.csv": colors,
        "TessaryShared/script_variants.csv": tables.script_variants_csv(),
        "TessaryShared/named_colors.json": tables.json_bytes(tables.NAMED_COLORS),
    }


def write_tree(root, files):
    for rel in sorted(files):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(files[rel])
