// Paths of the fixture fonts and helpers to open them.
#pragma once

#include "VexillaLib/symbols/Font.h"
#include "VexillaLib/symbols/FontSymbolStore.h"

#include <string>

namespace FixtureFonts {

inline std::string catalogue(const std::string &relative)
{
    return std::string(TESSARY_SOURCE_DIR) + "/tools/catalogue/fixtures/" + relative;
}
inline std::string own(const std::string &relative)
{
    return std::string(TESSARY_SOURCE_DIR) + "/VexillaLib/tests/interpolation/fixtures/" + relative;
}

inline std::string variable() { return catalogue("Resources/Fonts/HaldenFixtureSymbols.ttf"); }
inline std::string badComposition() { return catalogue("failures/bad-composition.ttf"); }
// "Ultralight", "Regular" or "Black".
inline std::string staticMaster(const std::string &style)
{
    return catalogue("static/HaldenFixtureSymbols-" + style + ".ttf");
}

// A wrapper at 100 pt with scale support, addressing the medium variant.
inline VexillaLib::Font open(const std::string &path, unsigned namedInstance = 0)
{
    return VexillaLib::Font(VexillaLib::ZtFont::create(VexillaLib::ZtFont::Descriptor{path, 0, namedInstance}, 100),
                            true);
}

// The variable fixture's named instance of a weight (instances follow the nine weights).
inline VexillaLib::Font instance(VexillaLib::Symbol::Weight weight, const std::string &path = variable())
{
    return open(path, weight.rawValue() + 1u);
}

// The 27 configurations of a variable symbol font: the nine named instances,
// each at the small, medium and large variant.
inline VexillaLib::FontSymbolStore::Fonts variableFonts(const std::string &path = variable())
{
    using namespace VexillaLib;
    FontSymbolStore::Fonts fonts;
    for (Symbol::Weight w : Symbol::Weight::allCases()) {
        const Font medium = instance(w, path);
        fonts.emplace(Symbol::Configuration(Symbol::Scale::small, w), medium.copyWithSmallScale());
        fonts.emplace(Symbol::Configuration(Symbol::Scale::medium, w), medium);
        fonts.emplace(Symbol::Configuration(Symbol::Scale::large, w), medium.copyWithLargeScale());
    }
    return fonts;
}

// The three static masters at one scale.
inline VexillaLib::FontSymbolStore::Fonts staticMasters(VexillaLib::Symbol::Scale scale)
{
    using namespace VexillaLib;
    FontSymbolStore::Fonts fonts;
    for (const char *style : {"Ultralight", "Regular", "Black"}) {
        const Font medium = open(staticMaster(style));
        const Font font = scale == Symbol::Scale::small   ? medium.copyWithSmallScale()
                          : scale == Symbol::Scale::large ? medium.copyWithLargeScale()
                                                          : medium;
        fonts.emplace(Symbol::Configuration(scale, *Symbol::Weight::fromStringLiteral(style)), font);
    }
    return fonts;
}

} // namespace FixtureFonts
