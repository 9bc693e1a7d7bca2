// Paths of the fixture fonts and helpers to open them.
#pragma once

#include "VexillaLib/symbols/Font.h"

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

} // namespace FixtureFonts
