// What a PNG or PDF rendering of a symbol is made from, and the one function
// that renders it. Everything the export command knows of rendering goes
// through makeImageData.
#pragma once

#include "TessaryShared/catalogue/FontPack.h"
#include "TessaryShared/catalogue/SymbolFontReader.h"
#include "VexillaLib/symbols/Symbol.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessary {

// The rendering modes a caller can ask for; automatic is only the default.
enum class RenderingMode { automatic, monochrome, hierarchical, palette, multicolor };

enum class SymbolColorSpace { sRGB, displayP3, extendedSRGB, extendedLinearSRGB };
// "srgb", "display-p3", "extended-srgb", "extended-linear-srgb".
std::string_view rawValue(SymbolColorSpace space);
inline constexpr std::array<SymbolColorSpace, 4> allColorSpaces = {
    SymbolColorSpace::sRGB, SymbolColorSpace::displayP3, SymbolColorSpace::extendedSRGB,
    SymbolColorSpace::extendedLinearSRGB};

// A tint: a named colour of the renderer ("labelColor", "systemRedColor") or
// custom RGB components in a colour space.
struct ColorName {
    std::string name;
    std::optional<std::array<std::uint8_t, 3>> customRGBComponents;
    SymbolColorSpace colorSpace = SymbolColorSpace::sRGB;

    static ColorName named(std::string name) { return ColorName{std::move(name), std::nullopt, SymbolColorSpace::sRGB}; }
    static ColorName custom(std::array<std::uint8_t, 3> rgb, SymbolColorSpace space)
    {
        return ColorName{"custom", rgb, space};
    }
    friend bool operator==(const ColorName &, const ColorName &) = default;
};

struct ImageRequest {
    TessaryShared::HaldenWeight weight = TessaryShared::HaldenWeight::regular;
    double pointSize = 100;
    VexillaLib::Symbol::Scale scale = VexillaLib::Symbol::Scale::medium;
    double imageScale = 1;
    RenderingMode mode = RenderingMode::automatic;
    ColorName color = ColorName::named("labelColor");
};

enum class ImageFormat { png, pdf };

// A rendering that produced nothing; what() is the description printed after
// "failed to write <format> at '<path>': ".
class ImageExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The encoded PNG or PDF of the symbol. Throws ImageExportError.
std::string makeImageData(ImageFormat format, const TessaryShared::FontSymbol &symbol, const ImageRequest &request);

} // namespace tessary
