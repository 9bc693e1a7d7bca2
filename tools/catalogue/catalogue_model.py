"""The record of one catalogue symbol, shared by every profile."""

ACCESS_LEVELS = ["public", "publicNonModifiable", "private", "confidential",
                 "placeholder"]
RENDERING_MODES = ["monochrome", "hierarchical", "multicolor", "palette"]


class CatalogueSymbol:
    def __init__(self, name, scalar, masters, **kw):
        self.name = name
        self.scalar = scalar
        self.masters = masters            # {"ultralight"|"regular"|"black": Outline}
        self.composite_scalar = kw.get("composite_scalar")
        self.composite_masters = kw.get("composite_masters")
        self.public_scalars = kw.get("public_scalars", [])
        self.access_level = kw.get("access_level", "public")
        self.ready = kw.get("ready", True)
        self.rendering_mode = kw.get("rendering_mode")
        self.locale_suffix = kw.get("locale_suffix")
        self.mirror_rtl = kw.get("mirror_rtl", False)
        self.functions = kw.get("functions", [])
        self.restriction = kw.get("restriction")
        self.missing_token = kw.get("missing_token", "")
        self.categories = kw.get("categories", [])
        self.search_terms = kw.get("search_terms", [])
        self.weak_terms = kw.get("weak_terms", [])  # associations, ranked below
        self.annotation = kw.get("annotation")
        self.availability = kw.get("availability", {})
        self.aliases = kw.get("aliases", [])  # [(old name, {feature: year})]
