// Colour names as annotations, rendering models and pickers store them: a
// named system or special colour, or a custom "#RRGGBB[:space]" text. What a
// name looks like on screen is the colour-name mapper's business.
#pragma once

#include "platform/raster/RasterImage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QColor;

namespace VexillaLib {
class ColorName;
}

namespace TessaryShared {

// The colour spaces a 2-D graphics colour can be expressed in. deviceRGB is
// the fallback when a named space is unavailable; we treat it as sRGB.
enum class GkColorSpace { sRGB, displayP3, extendedSRGB, extendedLinearSRGB, deviceRGB };

// A colour of the 2-D graphics layer: red, green, blue in `space` (extended
// spaces may leave 0...1) and an alpha.
struct GkColor {
    GkColorSpace space = GkColorSpace::sRGB;
    std::array<double, 3> components{0, 0, 0};
    double alpha = 1;

    static GkColor sRGB(double red, double green, double blue, double alpha = 1)
    {
        return GkColor{GkColorSpace::sRGB, {red, green, blue}, alpha};
    }
    static GkColor white() { return sRGB(1, 1, 1); }
    static GkColor black() { return sRGB(0, 0, 0); }

    // Gamma-encoded sRGB components, unclamped (extended range); nullopt when a
    // component is not finite.
    std::optional<GkColor> convertedToSRGB() const;
    GkColor withAlpha(double newAlpha) const
    {
        GkColor copy = *this;
        copy.alpha = newAlpha;
        return copy;
    }
    // For painting into an sRGB surface: converted and clamped to 0...1;
    // transparent black when a component is not finite.
    Platform::RasterColor rasterColor() const;
    // The same for the window toolkit's painter.
    QColor qColor() const;
    // A painting colour as sRGB components and alpha.
    static GkColor fromQColor(const QColor &color);

    friend bool operator==(const GkColor &, const GkColor &) = default;
};

enum class SymbolColorSpace { sRGB, displayP3, extendedSRGB, extendedLinearSRGB };

namespace SymbolColorSpaces {
inline constexpr std::array<SymbolColorSpace, 4> allCases{
    SymbolColorSpace::sRGB, SymbolColorSpace::displayP3, SymbolColorSpace::extendedSRGB,
    SymbolColorSpace::extendedLinearSRGB};
// "srgb", "display-p3", "extended-srgb", "extended-linear-srgb".
std::string_view rawValue(SymbolColorSpace space);
// Exact, case-sensitive.
std::optional<SymbolColorSpace> fromRawValue(std::string_view text);
GkColorSpace gkColorSpace(SymbolColorSpace space);
} // namespace SymbolColorSpaces

// 8-bit red, green and blue; black by default.
struct RGBComponents {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    RGBComponents() = default;
    RGBComponents(std::uint8_t r, std::uint8_t g, std::uint8_t b) : red(r), green(g), blue(b) {}
    // Each fraction × 255, rounded half away from zero, clamped; NaN gives 0.
    static RGBComponents fromRatios(double redRatio, double greenRatio, double blueRatio);
    // Through sRGB; nullopt when the colour cannot be converted.
    static std::optional<RGBComponents> fromGkColor(const GkColor &color);
    static std::uint8_t componentFromRatio(double ratio);

    double redRatio() const { return red / 255.0; }
    double greenRatio() const { return green / 255.0; }
    double blueRatio() const { return blue / 255.0; }
    void setRedRatio(double ratio) { red = componentFromRatio(ratio); }
    void setGreenRatio(double ratio) { green = componentFromRatio(ratio); }
    void setBlueRatio(double ratio) { blue = componentFromRatio(ratio); }

    GkColor sRGBColor() const;
    GkColor gkColor(SymbolColorSpace colorSpace) const;

    friend bool operator==(const RGBComponents &, const RGBComponents &) = default;
};

// Any string is a colour name; equality is exact on the raw text.
struct ColorName {
    std::string rawValue;

    ColorName() = default;
    explicit ColorName(std::string raw) : rawValue(std::move(raw)) {}
    // "#RRGGBB" in upper case, then ":<space>" unless the space is sRGB.
    ColorName(const RGBComponents &customRGBComponents, SymbolColorSpace colorSpace);

    // The same text as a name of the core library's layer vocabulary, and back.
    explicit ColorName(const VexillaLib::ColorName &core);
    VexillaLib::ColorName coreColorName() const;

    // Present only when the name parses as a custom colour.
    std::optional<RGBComponents> customRGBComponents() const;
    // sRGB for a custom name whose space part is absent or names no space.
    std::optional<SymbolColorSpace> customColorSpace() const;
    bool isCustomRGB() const;

    struct Custom {
        RGBComponents components;
        SymbolColorSpace colorSpace = SymbolColorSpace::sRGB;
    };
    static std::optional<Custom> parseCustom(std::string_view text);

    static const ColorName white, black, systemRedColor, systemOrangeColor, systemYellowColor,
        systemGreenColor, systemTealColor, systemMintColor, systemCyanColor, systemBlueColor,
        systemIndigoColor, systemPurpleColor, systemPinkColor, systemBrownColor, systemGrayColor,
        labelColor, secondaryLabelColor, tertiaryLabelColor, quaternaryLabelColor, tintColor,
        controlAccentColor, knockout;
    // Same text as tintColor ("default" is a keyword here).
    static const ColorName defaultColor;
    static const ColorName defaultSymbolBackground, lightSymbolBackground, darkSymbolBackground;
    static const ColorName hidden;
    // The glow gradient, painted instead of a plain colour.
    static const ColorName sentira;
    // The erase marker of unified layer infos.
    static const ColorName unifiedErase;

    friend bool operator==(const ColorName &, const ColorName &) = default;
    friend auto operator<=>(const ColorName &a, const ColorName &b) { return a.rawValue <=> b.rawValue; }
};

inline const ColorName ColorName::white{"white"};
inline const ColorName ColorName::black{"black"};
inline const ColorName ColorName::systemRedColor{"systemRedColor"};
inline const ColorName ColorName::systemOrangeColor{"systemOrangeColor"};
inline const ColorName ColorName::systemYellowColor{"systemYellowColor"};
inline const ColorName ColorName::systemGreenColor{"systemGreenColor"};
inline const ColorName ColorName::systemTealColor{"systemTealColor"};
inline const ColorName ColorName::systemMintColor{"systemMintColor"};
inline const ColorName ColorName::systemCyanColor{"systemCyanColor"};
inline const ColorName ColorName::systemBlueColor{"systemBlueColor"};
inline const ColorName ColorName::systemIndigoColor{"systemIndigoColor"};
inline const ColorName ColorName::systemPurpleColor{"systemPurpleColor"};
inline const ColorName ColorName::systemPinkColor{"systemPinkColor"};
inline const ColorName ColorName::systemBrownColor{"systemBrownColor"};
inline const ColorName ColorName::systemGrayColor{"systemGrayColor"};
inline const ColorName ColorName::labelColor{"labelColor"};
inline const ColorName ColorName::secondaryLabelColor{"secondaryLabelColor"};
inline const ColorName ColorName::tertiaryLabelColor{"tertiaryLabelColor"};
inline const ColorName ColorName::quaternaryLabelColor{"quaternaryLabelColor"};
inline const ColorName ColorName::tintColor{"tintColor"};
inline const ColorName ColorName::controlAccentColor{"controlAccentColor"};
inline const ColorName ColorName::knockout{"knockout"};
inline const ColorName ColorName::defaultColor{"tintColor"};
inline const ColorName ColorName::defaultSymbolBackground{"defaultSymbolBackground"};
inline const ColorName ColorName::lightSymbolBackground{"lightSymbolBackground"};
inline const ColorName ColorName::darkSymbolBackground{"darkSymbolBackground"};
inline const ColorName ColorName::hidden{"hidden"};
inline const ColorName ColorName::sentira{"_gradient.highlegibility"};
inline const ColorName ColorName::unifiedErase{"erase"};

// JSON: a single string. Decoding anything but a string throws the JSON
// library's type error.
template <typename BasicJson>
void to_json(BasicJson &json, const ColorName &name)
{
    json = name.rawValue;
}
template <typename BasicJson>
void from_json(const BasicJson &json, ColorName &name)
{
    name.rawValue = json.template get<std::string>();
}

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::ColorName> {
    std::size_t operator()(const TessaryShared::ColorName &c) const noexcept
    {
        return std::hash<std::string>()(c.rawValue);
    }
};
