/*
 * Holds the tables of named colours and hierarchical groups and converts colours between
 * components, hex text, names and JSON. Enumerators index the tables directly, and the same order
 * yields allCases and the integers of intValue and fromIntValue. Free colour text is tried as a
 * static name, then as hex, and otherwise kept as a custom name. Low-level functions demand valid
 * input through TESSARY_REQUIRE, so readers of outside text test it first with isValidHex.
 */
#include "VexillaLib/layers/Colors.h"

#include "platform/support/Fatal.h"
#include "platform/support/Text.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace VexillaLib {

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}


// One component on the line through from (ratio 0) and to (ratio 1); other ratios extrapolate.
// From 0 to 255 at 0.5 gives 127.5, which becomes 127.
long long truncatedComponent(double from, double to, double ratio)
{
    // Difference, product, sum: in this order, so results match bit for bit.
    double c = (to - from) * ratio + from;
    // Converting a double that is not finite or does not fit is undefined in C++. The bounds are
    // -2^63, which still fits, and 2^63, which does not.
    TESSARY_REQUIRE(std::isfinite(c) && c >= -9.2233720368547758e18 && c < 9.2233720368547758e18,
                    "Colour interpolation out of range");
    return static_cast<long long>(c); // truncation toward zero
}

// One row of the colour table. The enumerator is stored as well, so that a search by text can
// return it.
struct StaticColorEntry {
    StaticColorName name;
    std::string_view raw;
    int r, g, b; // r < 0: no colour
};

// A row's position must equal the value of its enumerator, because entry() uses the name as an
// index. A new colour needs the same place in the enum and here, and the count 22 in the arrays,
// the make list and fromIntValue must grow with it. tintColor and systemBlueColor share their
// components, so a hex text does not identify one name.
constexpr StaticColorEntry kStaticColors[] = {
    {StaticColorName::black, "black", 0, 0, 0},
    {StaticColorName::controlAccentColor, "controlAccentColor", 152, 152, 152},
    {StaticColorName::knockout, "knockout", -1, -1, -1},
    {StaticColorName::labelColor, "labelColor", 33, 33, 33},
    {StaticColorName::secondaryLabelColor, "secondaryLabelColor", 138, 138, 142},
    {StaticColorName::tertiaryLabelColor, "tertiaryLabelColor", 189, 189, 189},
    {StaticColorName::quaternaryLabelColor, "quaternaryLabelColor", 230, 230, 230},
    {StaticColorName::systemBlueColor, "systemBlueColor", 0, 122, 255},
    {StaticColorName::systemBrownColor, "systemBrownColor", 162, 132, 94},
    {StaticColorName::systemCyanColor, "systemCyanColor", 85, 190, 240},
    {StaticColorName::systemGrayColor, "systemGrayColor", 142, 142, 147},
    {StaticColorName::systemGreenColor, "systemGreenColor", 40, 205, 65},
    {StaticColorName::systemIndigoColor, "systemIndigoColor", 88, 86, 214},
    {StaticColorName::systemMintColor, "systemMintColor", 0, 199, 190},
    {StaticColorName::systemOrangeColor, "systemOrangeColor", 255, 149, 0},
    {StaticColorName::systemPinkColor, "systemPinkColor", 255, 45, 85},
    {StaticColorName::systemPurpleColor, "systemPurpleColor", 175, 82, 222},
    {StaticColorName::systemRedColor, "systemRedColor", 255, 59, 48},
    {StaticColorName::systemTealColor, "systemTealColor", 90, 200, 250},
    {StaticColorName::systemYellowColor, "systemYellowColor", 255, 204, 0},
    {StaticColorName::tintColor, "tintColor", 0, 122, 255},
    {StaticColorName::white, "white", 255, 255, 255},
};

const StaticColorEntry &entry(StaticColorName name) { return kStaticColors[static_cast<int>(name)]; }

// A group's word and the one level used for its red, green and blue.
struct GroupEntry {
    std::string_view word;
    int grey;
};

// Rows follow the enumerator values 0 to 4, since the functions below cast between group and index
// in both directions.
constexpr GroupEntry kGroups[] = {
    {"primary", 33}, {"secondary", 77}, {"tertiary", 142}, {"quaternary", 186}, {"quinary", 230},
};

} // namespace

// MARK: RGBHexRepresentable

std::string RGBHexRepresentable::rgb2hex(RGB rgb)
{
    // The range also keeps each component to two digits; a larger one would not fit the buffer and
    // the text would be cut short.
    TESSARY_REQUIRE(rgb.r >= 0 && rgb.r <= 255 && rgb.g >= 0 && rgb.g <= 255 && rgb.b >= 0 && rgb.b <= 255,
                    "Colour component outside 0...255");
    // Room for "#", six digits and the closing NUL.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", static_cast<unsigned>(rgb.r),
                  static_cast<unsigned>(rgb.g), static_cast<unsigned>(rgb.b));
    return buffer;
}

bool RGBHexRepresentable::isValidHex(std::string_view text)
{
    // Only the long form counts: "#FFF", eight digits or a missing "#" are refused. Digits of
    // either case are accepted.
    if (text.size() != 7 || text[0] != '#')
        return false;
    for (char c : text.substr(1))
        if (!isHexDigit(c))
            return false;
    return true;
}

RGBHexRepresentable::RGB RGBHexRepresentable::hex2rgb(std::string_view text)
{
    // A precondition and not a way to test input; RGBValue::fromHex calls isValidHex before coming
    // here.
    TESSARY_REQUIRE(isValidHex(text), "Invalid hex colour text");
    long v = 0;
    for (char c : text.substr(1))
        v = v * 16 + Platform::hexDigitValue(c);
    // Six digits give at most 0xFFFFFF, so the top component needs no mask. "#FF8000" gives 255,
    // 128 and 0.
    return {v >> 16, (v >> 8) & 255, v & 255};
}

RGBHexRepresentable::RGB RGBHexRepresentable::interpolateRGB(RGBDouble from, RGBDouble to, double ratio)
{
    return {truncatedComponent(from.r, to.r, ratio), truncatedComponent(from.g, to.g, ratio),
            truncatedComponent(from.b, to.b, ratio)};
}

RGBHexRepresentable::RGB RGBHexRepresentable::interpolateRGB(RGB from, RGB to, double ratio)
{
    // Goes through the double overload, so both truncate in the same way.
    return interpolateRGB(RGBDouble{double(from.r), double(from.g), double(from.b)},
                          RGBDouble{double(to.r), double(to.g), double(to.b)}, ratio);
}

std::string RGBHexRepresentable::interpolateHex(std::string_view from, std::string_view to, double ratio)
{
    // "#000000" to "#FFFFFF" at 0.5 gives "#7F7F7F". A ratio outside 0...1 can push a component
    // out of range, and the check in rgb2hex then fails: at 1.5 the same pair gives 382.
    return rgb2hex(interpolateRGB(hex2rgb(from), hex2rgb(to), ratio));
}

// MARK: RGBValue

RGBValue::RGBValue(int r, int g, int b)
{
    // The setters hold the range check, so constructing and changing a value obey the same rule.
    setR(r);
    setG(g);
    setB(b);
}

std::optional<RGBValue> RGBValue::fromHex(std::string_view text)
{
    if (!RGBHexRepresentable::isValidHex(text))
        return std::nullopt;
    // Valid hex text gives components within 0...255, so neither the casts nor the setters' checks
    // can fail.
    auto rgb = RGBHexRepresentable::hex2rgb(text);
    return RGBValue(int(rgb.r), int(rgb.g), int(rgb.b));
}

void RGBValue::setR(int value)
{
    // Tested while still an int, because the cast to eight bits would turn 256 into 0.
    TESSARY_REQUIRE(value >= 0 && value <= 255, "Colour component outside 0...255");
    _r = static_cast<std::uint8_t>(value);
}

void RGBValue::setG(int value)
{
    TESSARY_REQUIRE(value >= 0 && value <= 255, "Colour component outside 0...255");
    _g = static_cast<std::uint8_t>(value);
}

void RGBValue::setB(int value)
{
    TESSARY_REQUIRE(value >= 0 && value <= 255, "Colour component outside 0...255");
    _b = static_cast<std::uint8_t>(value);
}

// Digits come out in upper case, so "#ff00aa" read by fromHex is written as "#FF00AA".
std::string RGBValue::hexValue() const { return RGBHexRepresentable::rgb2hex({_r, _g, _b}); }

RGBValue RGBValue::fromJSON(const LayerJson &json)
{
    std::string text = LayerJSON::asString(json);
    auto value = fromHex(text);
    // Bad text becomes a decoding error here and does not reach the precondition of hex2rgb.
    if (!value)
        LayerJSON::fail(LayerDecodingError::Kind::dataCorrupted, "Invalid hex value");
    return *value;
}

// MARK: StaticColorName

const std::array<StaticColorName, 22> StaticColorNames::allCases = [] {
    // Taken from the table, which is constexpr and therefore ready before this initialiser runs.
    std::array<StaticColorName, 22> all{};
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = kStaticColors[i].name;
    return all;
}();

std::optional<StaticColorName> StaticColorNames::fromRawValue(std::string_view text)
{
    // The match is exact and case-sensitive, so "Black" is not found.
    for (const StaticColorEntry &e : kStaticColors)
        if (e.raw == text)
            return e.name;
    return std::nullopt;
}

std::string_view StaticColorNames::rawValue(StaticColorName name) { return entry(name).raw; }

std::string StaticColorNames::hexValue(StaticColorName name)
{
    const StaticColorEntry &e = entry(name);
    // Only knockout has negative components; they would fail the check in rgb2hex, so it is
    // answered with a word.
    if (e.r < 0)
        return "none";
    return RGBHexRepresentable::rgb2hex({e.r, e.g, e.b});
}

// MARK: ColorName

const ColorName ColorName::black = ColorName::named(StaticColorName::black);
const ColorName ColorName::controlAccentColor = ColorName::named(StaticColorName::controlAccentColor);
const ColorName ColorName::knockout = ColorName::named(StaticColorName::knockout);
const ColorName ColorName::labelColor = ColorName::named(StaticColorName::labelColor);
const ColorName ColorName::secondaryLabelColor = ColorName::named(StaticColorName::secondaryLabelColor);
const ColorName ColorName::tertiaryLabelColor = ColorName::named(StaticColorName::tertiaryLabelColor);
const ColorName ColorName::quaternaryLabelColor = ColorName::named(StaticColorName::quaternaryLabelColor);
const ColorName ColorName::systemBlueColor = ColorName::named(StaticColorName::systemBlueColor);
const ColorName ColorName::systemBrownColor = ColorName::named(StaticColorName::systemBrownColor);
const ColorName ColorName::systemCyanColor = ColorName::named(StaticColorName::systemCyanColor);
const ColorName ColorName::systemGrayColor = ColorName::named(StaticColorName::systemGrayColor);
const ColorName ColorName::systemGreenColor = ColorName::named(StaticColorName::systemGreenColor);
const ColorName ColorName::systemIndigoColor = ColorName::named(StaticColorName::systemIndigoColor);
const ColorName ColorName::systemMintColor = ColorName::named(StaticColorName::systemMintColor);
const ColorName ColorName::systemOrangeColor = ColorName::named(StaticColorName::systemOrangeColor);
const ColorName ColorName::systemPinkColor = ColorName::named(StaticColorName::systemPinkColor);
const ColorName ColorName::systemPurpleColor = ColorName::named(StaticColorName::systemPurpleColor);
const ColorName ColorName::systemRedColor = ColorName::named(StaticColorName::systemRedColor);
const ColorName ColorName::systemTealColor = ColorName::named(StaticColorName::systemTealColor);
const ColorName ColorName::systemYellowColor = ColorName::named(StaticColorName::systemYellowColor);
const ColorName ColorName::tintColor = ColorName::named(StaticColorName::tintColor);
const ColorName ColorName::white = ColorName::named(StaticColorName::white);

ColorName ColorName::fromRawValue(std::string_view text)
{
    // The order decides: "systemRedColor" becomes the static colour, "#FF3B30" a hex colour
    // although its components are the same, and anything else a custom one. No text is refused, so
    // a malformed "#12" ends up as a custom name.
    if (auto name = StaticColorNames::fromRawValue(text))
        return named(*name);
    if (auto rgb = RGBValue::fromHex(text))
        return hex(*rgb);
    return custom(std::string(text));
}

std::optional<ColorName> ColorName::fromNameAndFill(std::string_view name, std::optional<std::string_view> fill)
{
    // A static name wins, and the fill is then not looked at.
    if (auto staticName = StaticColorNames::fromRawValue(name))
        return named(*staticName);
    // With a fill the name is dropped and the fill alone decides; one that is not valid hex gives
    // no colour, not a custom one. This reads back what nameValue and fillValue write for a hex
    // colour: "custom" with "#FF8000".
    if (fill) {
        if (auto rgb = RGBValue::fromHex(*fill))
            return hex(*rgb);
        return std::nullopt;
    }
    return custom(std::string(name));
}

const std::array<ColorName, 22> &ColorName::allCases()
{
    // Built on the first call from the table and not from the constants above, which may not be
    // set yet when another static initialiser calls this.
    static const std::array<ColorName, 22> all = [] {
        auto make = [](std::size_t i) { return named(kStaticColors[i].name); };
        return std::array<ColorName, 22>{
            make(0),  make(1),  make(2),  make(3),  make(4),  make(5),  make(6),  make(7),
            make(8),  make(9),  make(10), make(11), make(12), make(13), make(14), make(15),
            make(16), make(17), make(18), make(19), make(20), make(21),
        };
    }();
    return all;
}

std::optional<ColorName> ColorName::fromIntValue(int index)
{
    // The index is a table row, from 0 for black to 21 for white.
    if (index < 0 || index >= 22)
        return std::nullopt;
    return allCases()[static_cast<std::size_t>(index)];
}

std::string ColorName::rawValue() const
{
    if (auto name = namedValue())
        return std::string(StaticColorNames::rawValue(*name));
    if (auto rgb = hexColor())
        return rgb->hexValue();
    // Dereferenced without a test: a colour that is neither named nor hex is taken to be custom.
    return customValue()->name;
}

std::optional<int> ColorName::intValue() const
{
    const auto &all = allCases();
    // Reverses fromIntValue; a colour equal to none of the 22 has no integer.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == *this)
            return static_cast<int>(i);
    return std::nullopt;
}

std::string ColorName::hexValue() const
{
    // For knockout this is "none", so the result must not go to hex2rgb unchecked.
    if (auto name = namedValue())
        return StaticColorNames::hexValue(*name);
    if (auto rgb = hexColor())
        return rgb->hexValue();
    // A custom name carries no components, so it is reported as black.
    return "#000000";
}

std::string ColorName::nameValue() const
{
    if (auto name = namedValue())
        return std::string(StaticColorNames::rawValue(*name));
    // A fixed word that does not tell which colour it is; fillValue carries that, so the two have
    // to be stored together.
    if (hexColor())
        return "custom";
    return customValue()->name;
}

std::optional<std::string> ColorName::fillValue() const
{
    if (auto rgb = hexColor())
        return rgb->hexValue();
    return std::nullopt;
}

// Unknown text becomes a custom colour and is no error, unlike in RGBValue::fromJSON.
ColorName ColorName::fromJSON(const LayerJson &json) { return fromRawValue(LayerJSON::asString(json)); }

// MARK: HierarchicalGroup

const std::array<HierarchicalGroup, 5> HierarchicalGroups::allCases = {
    HierarchicalGroup::primary, HierarchicalGroup::secondary, HierarchicalGroup::tertiary,
    HierarchicalGroup::quaternary, HierarchicalGroup::quinary,
};

std::optional<HierarchicalGroup> HierarchicalGroups::fromRawValue(int value)
{
    // Tested before the cast, because the functions below index kGroups with the group and do no
    // check of their own.
    if (value < 0 || value > 4)
        return std::nullopt;
    return static_cast<HierarchicalGroup>(value);
}

std::optional<HierarchicalGroup> HierarchicalGroups::fromStringValue(std::string_view text)
{
    // The row found is the group's value, so "tertiary" in row 2 gives the group with raw value 2.
    for (int i = 0; i < 5; ++i)
        if (kGroups[i].word == text)
            return static_cast<HierarchicalGroup>(i);
    return std::nullopt;
}

std::string_view HierarchicalGroups::stringValue(HierarchicalGroup group)
{
    return kGroups[static_cast<int>(group)].word;
}

std::string HierarchicalGroups::cssValue(HierarchicalGroup group)
{
    // For the first group this gives "hierarchical-primary".
    return "hierarchical-" + std::string(stringValue(group));
}

std::string HierarchicalGroups::hexValue(HierarchicalGroup group)
{
    int grey = kGroups[static_cast<int>(group)].grey;
    // Equal components make a grey: secondary has 77, which is 4D in hex, and gives "#4D4D4D".
    return RGBHexRepresentable::rgb2hex({grey, grey, grey});
}

} // namespace VexillaLib
