// A symbol resource read from any parsed SVG document: either a bare single
// glyph (a node "s" in a document without a template version) or a template
// holding a simple symbol, each with the layer tree the document carries.
#pragma once

#include "VexillaLib/layers/LayerTree.h"
#include "VexillaLib/layers/SymbolDefaults.h"
#include "VexillaLib/symbols/Glyph.h"
#include "VexillaLib/symbols/SimpleSymbol.h"
#include "platform/svg/SvgDocument.h"

#include <optional>
#include <variant>

namespace VexillaLib {

class SVGSymbolResourceResult {
public:
    struct GlyphValue {
        Glyph glyph;
        SymbolDefaults defaults;
        std::optional<LayerTree> tree;
    };
    struct SymbolValue {
        SimpleSymbol symbol;
        std::optional<LayerTree> tree;
    };

    static SVGSymbolResourceResult glyph(Glyph glyph, SymbolDefaults defaults, std::optional<LayerTree> tree)
    {
        return SVGSymbolResourceResult(Value(GlyphValue{std::move(glyph), std::move(defaults), std::move(tree)}));
    }
    static SVGSymbolResourceResult symbol(SimpleSymbol symbol, std::optional<LayerTree> tree)
    {
        return SVGSymbolResourceResult(Value(SymbolValue{std::move(symbol), std::move(tree)}));
    }

    const GlyphValue *glyphValue() const { return std::get_if<GlyphValue>(&value_); }
    const SymbolValue *symbolValue() const { return std::get_if<SymbolValue>(&value_); }

private:
    using Value = std::variant<GlyphValue, SymbolValue>;
    explicit SVGSymbolResourceResult(Value value) : value_(std::move(value)) {}
    Value value_;
};

// The bare glyph is flipped about the canvas height, scaled by 100/13 and
// moved to start at x = 0 with margins 0 at point size 100; a template is read
// as the template reader reads it (a compound symbol gives none). None for
// anything that is neither; never throws.
std::optional<SVGSymbolResourceResult> symbolResource(const Platform::SvgDocument &document);

} // namespace VexillaLib
