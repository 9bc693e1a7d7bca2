// Symbols read from the fonts of a symbol family, one font per configuration,
// with the family's composition table deciding which symbols are compound.
#pragma once

#include "VexillaLib/symbols/CompositionStore.h"
#include "VexillaLib/symbols/CompoundSymbol.h"
#include "VexillaLib/symbols/Font.h"

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>

namespace VexillaLib {

// The glyph of a font's glyph number: outline and advance at the font's size,
// margins where the outline lies in the advance. None when the font has no
// outline for it or the outline is empty.
std::optional<Glyph> glyphFromFont(const Font &font, Font::GlyphID glyph);

class FontSymbolStore : public SymbolProvider {
public:
    using Fonts = std::map<Symbol::Configuration, Font, SimpleSymbol::ConfigurationOrder>;

    // placeholders: symbols drawn with the fonts' "confidential.placeholder" glyph.
    explicit FontSymbolStore(Fonts fonts, std::optional<CompositionStore> compositionData = std::nullopt,
                             std::map<std::string, std::string> identifierToName = {},
                             std::set<std::string> placeholders = {});

    // The composition table a font carries; none when it has none or the
    // table does not decode.
    static std::optional<CompositionStore> readCompositionData(const Font &font);

    bool canInterpolate(const std::string &) const override { return false; }
    bool canAnnotate(const std::string &) const override { return false; }
    // A compound symbol when the composition table says so; otherwise the
    // glyphs the fonts have for the name, or none when they have none. A
    // table entry whose masters list different numbers of components, or
    // that leads back to itself through other entries, counts as not compound.
    std::optional<Symbol> getSymbol(const std::string &name) const override;
    // The same with the glyphs of the configurations given alone read; a
    // compound symbol comes back whole, as above.
    std::optional<Symbol> getSymbol(const std::string &name, std::span<const Symbol::Configuration> only) const;

    const Fonts &fonts() const { return fonts_; }
    const std::optional<CompositionStore> &compositionData() const { return compositionData_; }

private:
    const SymbolCompositionEntry *compoundEntry(const std::string &name) const;
    bool leadsBackTo(const std::string &name) const;
    std::optional<Symbol> readSymbol(const std::string &name, const std::span<const Symbol::Configuration> *only) const;
    const std::string &mappedName(const std::string &identifier) const;

    Fonts fonts_;
    std::optional<CompositionStore> compositionData_;
    std::map<std::string, std::string> identifierToName_;
    std::set<std::string> placeholders_;
};

} // namespace VexillaLib
