// Layer colour vocabulary: the 22 system colour names, explicit and custom
// colours, the five hierarchy levels, and "#RRGGBB" text.
#pragma once

#include "VexillaLib/layers/LayerJSON.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace VexillaLib {

// Static operations on "#RRGGBB" text shared by everything that has a hex value.
struct RGBHexRepresentable {
    struct RGB {
        long long r = 0, g = 0, b = 0;
        friend bool operator==(const RGB &, const RGB &) = default;
    };
    struct RGBDouble {
        double r = 0, g = 0, b = 0;
    };

    // "#%02X%02X%02X"; components must lie in 0...255.
    static std::string rgb2hex(RGB rgb);
    // "#" and exactly six hexadecimal digits of either case.
    static bool isValidHex(std::string_view text);
    // The text must be valid hex (checked: anything else is a broken precondition).
    static RGB hex2rgb(std::string_view text);
    // Per component (to - from) * ratio + from, truncated toward zero.
    static std::string interpolateHex(std::string_view from, std::string_view to, double ratio);
    static RGB interpolateRGB(RGB from, RGB to, double ratio);
    static RGB interpolateRGB(RGBDouble from, RGBDouble to, double ratio);
};

struct RGBValue {
    std::uint8_t _r = 0;
    std::uint8_t _g = 0;
    std::uint8_t _b = 0;

    RGBValue() = default;
    // Each component in 0...255.
    RGBValue(int r, int g, int b);
    static std::optional<RGBValue> fromHex(std::string_view text);

    int r() const { return _r; }
    int g() const { return _g; }
    int b() const { return _b; }
    void setR(int value);
    void setG(int value);
    void setB(int value);

    std::string hexValue() const;

    // One text value; decoding refuses anything but hex text ("Invalid hex value").
    LayerJson toJSON() const { return hexValue(); }
    static RGBValue fromJSON(const LayerJson &json);

    friend bool operator==(const RGBValue &, const RGBValue &) = default;
};

enum class StaticColorName {
    black, controlAccentColor, knockout, labelColor, secondaryLabelColor, tertiaryLabelColor,
    quaternaryLabelColor, systemBlueColor, systemBrownColor, systemCyanColor, systemGrayColor,
    systemGreenColor, systemIndigoColor, systemMintColor, systemOrangeColor, systemPinkColor,
    systemPurpleColor, systemRedColor, systemTealColor, systemYellowColor, tintColor, white,
};

namespace StaticColorNames {
extern const std::array<StaticColorName, 22> allCases;
std::optional<StaticColorName> fromRawValue(std::string_view text);
std::string_view rawValue(StaticColorName name);
// "none" for knockout, which has no colour.
std::string hexValue(StaticColorName name);
} // namespace StaticColorNames

class ColorName {
public:
    struct Custom {
        std::string name;
        friend bool operator==(const Custom &, const Custom &) = default;
    };
    using Value = std::variant<StaticColorName, RGBValue, Custom>;

    static ColorName named(StaticColorName name) { return ColorName(Value(name)); }
    static ColorName hex(RGBValue value) { return ColorName(Value(value)); }
    static ColorName custom(std::string name) { return ColorName(Value(Custom{std::move(name)})); }

    // Never fails: a system name, else hex text, else a custom name kept unchanged.
    static ColorName fromRawValue(std::string_view text);
    // A system name whatever the fill; else the fill read as hex (nullopt when it is
    // not hex text); else, without a fill, a custom name.
    static std::optional<ColorName> fromNameAndFill(std::string_view name, std::optional<std::string_view> fill);
    // The i-th system name, 0...21.
    static std::optional<ColorName> fromIntValue(int index);
    static const std::array<ColorName, 22> &allCases();

    const Value &value() const { return value_; }
    const StaticColorName *namedValue() const { return std::get_if<StaticColorName>(&value_); }
    const RGBValue *hexColor() const { return std::get_if<RGBValue>(&value_); }
    const Custom *customValue() const { return std::get_if<Custom>(&value_); }

    std::string rawValue() const;
    std::string stringValue() const { return rawValue(); }
    std::optional<int> intValue() const;
    // Black for custom names, "none" for knockout.
    std::string hexValue() const;
    // The suffix of a multicolor style class: the system name, "custom" for hex, else the name.
    std::string nameValue() const;
    // The explicit fill of a multicolor style class: hex colours only.
    std::optional<std::string> fillValue() const;

    LayerJson toJSON() const { return rawValue(); }
    static ColorName fromJSON(const LayerJson &json);

    // Equal when the raw texts are equal: a hex colour never equals a system name.
    friend bool operator==(const ColorName &a, const ColorName &b) { return a.rawValue() == b.rawValue(); }

    static const ColorName black, controlAccentColor, knockout, labelColor, secondaryLabelColor,
        tertiaryLabelColor, quaternaryLabelColor, systemBlueColor, systemBrownColor, systemCyanColor,
        systemGrayColor, systemGreenColor, systemIndigoColor, systemMintColor, systemOrangeColor,
        systemPinkColor, systemPurpleColor, systemRedColor, systemTealColor, systemYellowColor, tintColor,
        white;

private:
    explicit ColorName(Value value) : value_(std::move(value)) {}
    Value value_;
};

enum class HierarchicalGroup { primary = 0, secondary = 1, tertiary = 2, quaternary = 3, quinary = 4 };

namespace HierarchicalGroups {
extern const std::array<HierarchicalGroup, 5> allCases;
std::optional<HierarchicalGroup> fromRawValue(int value);
// Exact, case-sensitive: "primary" ... "quinary".
std::optional<HierarchicalGroup> fromStringValue(std::string_view text);
inline int rawValue(HierarchicalGroup group) { return static_cast<int>(group); }
std::string_view stringValue(HierarchicalGroup group);
std::string cssValue(HierarchicalGroup group);
std::string hexValue(HierarchicalGroup group);
} // namespace HierarchicalGroups

} // namespace VexillaLib

template <>
struct std::hash<VexillaLib::ColorName> {
    std::size_t operator()(const VexillaLib::ColorName &c) const noexcept { return std::hash<std::string>()(c.rawValue()); }
};
