// The fonts of one symbol family by configuration, with the family's
// composition data when it has any. The template writer reads it without
// linking the font sources.
#pragma once

#include "VexillaLib/symbols/CompositionStore.h"
#include "VexillaLib/symbols/Font.h"
#include "VexillaLib/symbols/SimpleSymbol.h"

#include <map>
#include <optional>

namespace VexillaLib {

struct FontGroup {
    using Fonts = std::map<Symbol::Configuration, Font, SimpleSymbol::ConfigurationOrder>;

    Fonts fonts;
    std::optional<CompositionStore> compositionData;

    // The group of a family's fonts by weight: each font is filed at medium
    // and, when it supports scales, also at small and large; the composition
    // data is read from the regular font, else the lightest. None without fonts.
    static std::optional<FontGroup> make(const std::map<Symbol::Weight, Font> &fontsByWeight);

    // The font of a configuration; null when the group has none.
    const Font *font(const Symbol::Configuration &configuration) const
    {
        auto it = fonts.find(configuration);
        return it == fonts.end() ? nullptr : &it->second;
    }
};

} // namespace VexillaLib
