/*
 * Converts colours between colour spaces, 8-bit components and the custom "#RRGGBB[:space]" text
 * of a colour name. Conversion to sRGB keeps values outside 0...1; they are cut off only when a
 * raster colour or 8-bit components are made from the result. Writing a custom name and parsing
 * one share the same table of space names, so what the constructor writes parseCustom() reads
 * back. The custom-colour queries on a name all go through parseCustom() and keep no cached
 * result.
 */
#include "TessaryShared/renderinginfo/ColorName.h"

#include "VexillaLib/layers/Colors.h"
#include "platform/support/Text.h"

#include <algorithm>
#include <cmath>

namespace TessaryShared {

namespace {

// The sRGB transfer curve, mirrored for negative values so extended-range
// components survive a round trip.
double srgbToLinear(double c)
{
    // The curve is applied to the magnitude and the sign put back afterwards, because pow() of a
    // negative base with exponent 2.4 is NaN. So 0.5 gives about 0.214 and -0.5 about -0.214.
    double m = std::fabs(c);
    double v = m <= 0.04045 ? m / 12.92 : std::pow((m + 0.055) / 1.055, 2.4);
    return std::copysign(v, c);
}

double linearToSRGB(double c)
{
    double m = std::fabs(c);
    double v = m <= 0.0031308 ? m * 12.92 : 1.055 * std::pow(m, 1.0 / 2.4) - 0.055;
    return std::copysign(v, c);
}

using Matrix = std::array<std::array<double, 3>, 3>;

// Linear Display P3 (D65) to linear sRGB.
constexpr Matrix displayP3ToSRGB{{
    {1.2249401762805598, -0.22494017628055996, 0.0},
    {-0.042056954709688163, 1.0420569547096881, 0.0},
    {-0.019637554590334432, -0.078636045550631889, 1.0982736001409663},
}};

std::array<double, 3> multiply(const Matrix &m, const std::array<double, 3> &v)
{
    // Each row of the Display P3 matrix sums to 1, so equal red, green and blue stay equal and
    // greys keep their value.
    std::array<double, 3> out{};
    for (int row = 0; row < 3; ++row)
        out[row] = m[row][0] * v[0] + m[row][1] * v[1] + m[row][2] * v[2];
    return out;
}

double clampUnit(double value)
{
    // Written as a negated comparison so that NaN, which fails every ordering test, also ends up
    // as 0.
    if (!(value > 0))
        return 0;
    return value < 1 ? value : 1;
}

// One two-digit hex pair: at most one leading '+', or a '-' followed only by
// zeros (which reads as 0); nothing else but hex digits.
std::optional<std::uint8_t> parseHexByte(std::string_view pair)
{
    if (pair.size() != 2)
        return std::nullopt;
    std::string_view digits = pair;
    bool negative = false;
    // A sign takes one of the two places, leaving a single digit: "+A" reads 10, "-0" reads 0 and
    // "-1" is refused further down.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
    } else if (digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        int d = Platform::hexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + d;
    }
    if (negative && value != 0)
        return std::nullopt;
    // Two hex digits reach at most 15 * 16 + 15 = 255, so the cast loses nothing.
    return static_cast<std::uint8_t>(value);
}

} // namespace

std::optional<GkColor> GkColor::convertedToSRGB() const
{
    // Only the three components are checked. Alpha is copied as it stands, even when it is not
    // finite, so callers that need it in range must clamp it.
    for (double c : components) {
        if (!std::isfinite(c))
            return std::nullopt;
    }
    GkColor out = *this;
    out.space = GkColorSpace::sRGB;
    switch (space) {
    // These spaces share the sRGB encoding here, so only the space tag changes and extended values
    // pass through untouched.
    case GkColorSpace::sRGB:
    case GkColorSpace::extendedSRGB:
    case GkColorSpace::deviceRGB:
        break;
    case GkColorSpace::displayP3: {
        // The matrix holds for linear light only, hence decode, multiply, encode. Pure P3 red (1,
        // 0, 0) becomes about (1.093, -0.227, -0.150), outside 0...1 because sRGB cannot show it.
        std::array<double, 3> linear{srgbToLinear(components[0]), srgbToLinear(components[1]),
                                     srgbToLinear(components[2])};
        auto mapped = multiply(displayP3ToSRGB, linear);
        for (int i = 0; i < 3; ++i)
            out.components[i] = linearToSRGB(mapped[i]);
        break;
    }
    case GkColorSpace::extendedLinearSRGB:
        for (int i = 0; i < 3; ++i)
            out.components[i] = linearToSRGB(components[i]);
        break;
    }
    return out;
}

Platform::RasterColor GkColor::rasterColor() const
{
    auto converted = convertedToSRGB();
    if (!converted)
        return {0, 0, 0, 0};
    return {clampUnit(converted->components[0]), clampUnit(converted->components[1]),
            clampUnit(converted->components[2]), clampUnit(alpha)};
}

std::string_view SymbolColorSpaces::rawValue(SymbolColorSpace space)
{
    // These texts become part of custom colour names, so changing one makes names already written
    // with it fall back to sRGB when parsed.
    switch (space) {
    case SymbolColorSpace::sRGB:
        return "srgb";
    case SymbolColorSpace::displayP3:
        return "display-p3";
    case SymbolColorSpace::extendedSRGB:
        return "extended-srgb";
    case SymbolColorSpace::extendedLinearSRGB:
        return "extended-linear-srgb";
    }
    return "srgb";
}

std::optional<SymbolColorSpace> SymbolColorSpaces::fromRawValue(std::string_view text)
{
    // Searches allCases, so a space left out of that array could be written into a name but not
    // read back.
    for (SymbolColorSpace space : allCases) {
        if (rawValue(space) == text)
            return space;
    }
    return std::nullopt;
}

GkColorSpace SymbolColorSpaces::gkColorSpace(SymbolColorSpace space)
{
    switch (space) {
    case SymbolColorSpace::sRGB:
        return GkColorSpace::sRGB;
    case SymbolColorSpace::displayP3:
        return GkColorSpace::displayP3;
    case SymbolColorSpace::extendedSRGB:
        return GkColorSpace::extendedSRGB;
    case SymbolColorSpace::extendedLinearSRGB:
        return GkColorSpace::extendedLinearSRGB;
    }
    return GkColorSpace::deviceRGB;
}

std::uint8_t RGBComponents::componentFromRatio(double ratio)
{
    // NaN has to be caught first: clamp() would pass it through, and casting it to an integer is
    // undefined. Infinities are handled by the clamp, which must stay ahead of the cast. A ratio
    // of 0.5 scales to 127.5 and rounds to 128.
    if (std::isnan(ratio))
        return 0;
    double scaled = std::round(ratio * 255.0); // half away from zero
    return static_cast<std::uint8_t>(std::clamp(scaled, 0.0, 255.0));
}

RGBComponents RGBComponents::fromRatios(double redRatio, double greenRatio, double blueRatio)
{
    return RGBComponents(componentFromRatio(redRatio), componentFromRatio(greenRatio),
                         componentFromRatio(blueRatio));
}

std::optional<RGBComponents> RGBComponents::fromGkColor(const GkColor &color)
{
    auto converted = color.convertedToSRGB();
    if (!converted)
        return std::nullopt;
    // Alpha is dropped and each channel is clipped on its own, so pure P3 red comes out as 255, 0,
    // 0.
    return fromRatios(converted->components[0], converted->components[1], converted->components[2]);
}

GkColor RGBComponents::sRGBColor() const
{
    return GkColor::sRGB(redRatio(), greenRatio(), blueRatio(), 1);
}

GkColor RGBComponents::gkColor(SymbolColorSpace colorSpace) const
{
    if (colorSpace == SymbolColorSpace::sRGB)
        return sRGBColor();
    // The same numbers are labelled with the other space, not converted to it, so one set of
    // components can look different from space to space.
    return GkColor{SymbolColorSpaces::gkColorSpace(colorSpace), {redRatio(), greenRatio(), blueRatio()}, 1};
}

ColorName::ColorName(const RGBComponents &c, SymbolColorSpace colorSpace)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    rawValue.reserve(8);
    rawValue.push_back('#');
    // High half of the byte first: 255, 128, 0 in Display P3 gives "#FF8000:display-p3", and in
    // sRGB just "#FF8000".
    for (std::uint8_t v : {c.red, c.green, c.blue}) {
        rawValue.push_back(digits[v >> 4]);
        rawValue.push_back(digits[v & 0xF]);
    }
    if (colorSpace != SymbolColorSpace::sRGB) {
        rawValue.push_back(':');
        rawValue.append(SymbolColorSpaces::rawValue(colorSpace));
    }
}

ColorName::ColorName(const VexillaLib::ColorName &core) : rawValue(core.rawValue()) {}

VexillaLib::ColorName ColorName::coreColorName() const
{
    return VexillaLib::ColorName::fromRawValue(rawValue);
}

std::optional<ColorName::Custom> ColorName::parseCustom(std::string_view text)
{
    // Leading colons are skipped, so ":#FF8000" parses like "#FF8000". Text that is empty or
    // nothing but colons is no custom colour.
    std::size_t start = text.find_first_not_of(':');
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);
    std::string_view hex = text;
    std::optional<std::string_view> spacePart;
    // Splits at the first colon only. "#FF8000:" has no space part, while in
    // "#FF8000:display-p3:x" the part is "display-p3:x", which matches no space.
    if (std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        hex = text.substr(0, colon);
        if (colon + 1 < text.size())
            spacePart = text.substr(colon + 1);
    }
    // The exact length of 7 keeps the three substr() calls below in bounds and rules out short or
    // eight-digit forms.
    if (hex.size() != 7 || hex.front() != '#')
        return std::nullopt;
    auto r = parseHexByte(hex.substr(1, 2));
    auto g = parseHexByte(hex.substr(3, 2));
    auto b = parseHexByte(hex.substr(5, 2));
    if (!r || !g || !b)
        return std::nullopt;
    Custom custom{RGBComponents(*r, *g, *b), SymbolColorSpace::sRGB};
    // An unknown space does not reject the name; the colour is kept and read as sRGB.
    if (spacePart) {
        if (auto space = SymbolColorSpaces::fromRawValue(*spacePart))
            custom.colorSpace = *space;
    }
    return custom;
}

std::optional<RGBComponents> ColorName::customRGBComponents() const
{
    if (auto custom = parseCustom(rawValue))
        return custom->components;
    return std::nullopt;
}

std::optional<SymbolColorSpace> ColorName::customColorSpace() const
{
    if (auto custom = parseCustom(rawValue))
        return custom->colorSpace;
    return std::nullopt;
}

// True for any spelling that parses, not just the one the constructor writes: "#+1+2+3" counts and
// means "#010203", yet the two compare as different names.
bool ColorName::isCustomRGB() const { return parseCustom(rawValue).has_value(); }

} // namespace TessaryShared
