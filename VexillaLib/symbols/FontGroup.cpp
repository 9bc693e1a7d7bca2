/*
 * Spreads one font per weight over the scales it can offer and attaches the composition data read
 * from one of those fonts.
 */
#include "VexillaLib/symbols/FontGroup.h"

#include "VexillaLib/symbols/FontSymbolStore.h"

namespace VexillaLib {

std::optional<FontGroup> FontGroup::make(const std::map<Symbol::Weight, Font> &fontsByWeight)
{
    if (fontsByWeight.empty())
        return std::nullopt;
    FontGroup group;
    for (const auto &[weight, font] : fontsByWeight) {
        // The scale copies below start from the medium font, so one that arrives at another scale
        // is first recreated at its own size.
        const Font medium = font.symbolScale() == Symbol::Scale::medium ? font : font.copy(font.pointSize());
        group.fonts.insert_or_assign({Symbol::Scale::medium, weight}, medium);
        // The two scale copies stop the process for a font without scale support; such a font
        // files one entry, others three.
        if (medium.supportsScales()) {
            group.fonts.insert_or_assign({Symbol::Scale::small, weight}, medium.copyWithSmallScale());
            group.fonts.insert_or_assign({Symbol::Scale::large, weight}, medium.copyWithLargeScale());
        }
    }
    auto regular = fontsByWeight.find(Symbol::Weight::regular);
    group.compositionData =
        FontSymbolStore::readCompositionData(regular != fontsByWeight.end() ? regular->second : fontsByWeight.begin()->second);
    return group;
}

} // namespace VexillaLib
