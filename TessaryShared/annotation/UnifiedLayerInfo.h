// The per-layer value of the unified annotation: how one layer shows in every
// rendering mode at once, how it composes inside a shape group, its tags,
// draw guides and animation flags. Written into its node's JSON object beside
// the node's own keys.
#pragma once

#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/renderinginfo/ColorName.h"
#include "TessaryShared/renderinginfo/GradientInfo.h"
#include "TessaryShared/renderinginfo/Percentage.h"
#include "TessaryShared/renderinginfo/RenderingInfoCoding.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TessaryShared {

struct UnifiedLayerInfo {
    enum class MonochromeMode { draw, erase };

    // erase cuts away in the hierarchical rendering.
    enum class UnifiedHierarchyLevel : int { erase = -1, primary = 0, secondary = 1, tertiary = 2, quaternary = 3 };

    struct MulticolorInfo {
        ColorName colorName;
        Percentage opacity = Percentage::oneHundred;

        MulticolorInfo() = default;
        MulticolorInfo(ColorName colorName, Percentage opacity) : colorName(std::move(colorName)), opacity(opacity) {}

        // "color" (always written, required) and "opacity" (written unless
        // the colour is "erase" or the opacity is 100 %; missing reads 100 %).
        static MulticolorInfo decode(const RenderingInfoDecoder &decoder);
        void encode(RenderingInfoEncoder &encoder) const;

        friend bool operator==(const MulticolorInfo &, const MulticolorInfo &) = default;
    };

    std::optional<MonochromeMode> monochrome;        // absent: not in the monochrome rendering
    std::optional<MulticolorInfo> multicolor;        // absent: not in the multicolor rendering
    std::optional<UnifiedHierarchyLevel> hierarchical; // absent: not in the hierarchical rendering
    MonochromeMode shapeGroupBehavior = MonochromeMode::draw;
    std::vector<std::string> tags;                   // in the user's order
    RailRoadTieStore drawRailRoadTies;
    bool enableVariableDraw = false;
    std::optional<GradientInfo> gradientInfo;
    bool useAutovariable = false;
    bool clearBehind = false;
    bool canPulse = false;
    bool canRotate = false;

    // A value with no mode parts; see `defaultValue()` for a new layer.
    UnifiedLayerInfo() = default;
    // Every field but the gradient info, which starts absent.
    UnifiedLayerInfo(std::optional<MonochromeMode> monochrome, std::optional<MulticolorInfo> multicolor,
                     std::optional<UnifiedHierarchyLevel> hierarchical, bool useAutovariable, bool clearBehind,
                     bool canPulse, bool canRotate, MonochromeMode shapeGroupBehavior,
                     std::vector<std::string> tags, RailRoadTieStore drawRailRoadTies, bool enableVariableDraw);

    // Draw in monochrome, "tintColor" at 100 % in multicolor, primary in
    // hierarchical; everything else off or empty. Built once.
    static const UnifiedLayerInfo &defaultValue();

    // Erases in every mode and in its shape group; other fields kept.
    UnifiedLayerInfo erasing() const;
    // Multicolor becomes (name, 100 %); other fields kept.
    UnifiedLayerInfo withMulticolorName(const ColorName &name) const;
    // A changed copy; an exception of `change` propagates.
    UnifiedLayerInfo modifying(const std::function<void(UnifiedLayerInfo &)> &change) const;
    bool hasDraw() const { return !drawRailRoadTies.isEmpty(); }

    static UnifiedLayerInfo decode(const RenderingInfoDecoder &decoder);
    void encode(RenderingInfoEncoder &encoder) const;

    friend bool operator==(const UnifiedLayerInfo &, const UnifiedLayerInfo &) = default;
};

namespace UnifiedLayerInfoCodingKeys {
inline constexpr RenderingInfoCodingKey autovariable{"autovariable"};
inline constexpr RenderingInfoCodingKey shapeGroupBehavior{"shapeGroupBehavior"};
inline constexpr RenderingInfoCodingKey color{"color"};
} // namespace UnifiedLayerInfoCodingKeys

namespace MonochromeModes {
std::string_view rawValue(UnifiedLayerInfo::MonochromeMode mode); // "draw", "erase"
std::optional<UnifiedLayerInfo::MonochromeMode> fromRawValue(std::string_view text);
} // namespace MonochromeModes

namespace UnifiedHierarchyLevels {
inline constexpr std::array<UnifiedLayerInfo::UnifiedHierarchyLevel, 5> allCases{
    UnifiedLayerInfo::UnifiedHierarchyLevel::erase, UnifiedLayerInfo::UnifiedHierarchyLevel::primary,
    UnifiedLayerInfo::UnifiedHierarchyLevel::secondary, UnifiedLayerInfo::UnifiedHierarchyLevel::tertiary,
    UnifiedLayerInfo::UnifiedHierarchyLevel::quaternary};
constexpr int rawValue(UnifiedLayerInfo::UnifiedHierarchyLevel level) { return static_cast<int>(level); }
// -1...3; anything else gives none.
constexpr std::optional<UnifiedLayerInfo::UnifiedHierarchyLevel> fromRawValue(std::int64_t raw)
{
    if (raw < -1 || raw > 3)
        return std::nullopt;
    return static_cast<UnifiedLayerInfo::UnifiedHierarchyLevel>(raw);
}
} // namespace UnifiedHierarchyLevels

enum class WiggleDirectionCategory : int { none = 0, localized = 1, fixed = 2 };

enum class WiggleDirection { up, down, left, right, clockwise, counterclockwise, forward, backward, custom };

enum class RotationDirection { clockwise, counterclockwise };

namespace WiggleDirectionCategories {
inline constexpr std::array<WiggleDirectionCategory, 3> allCases{
    WiggleDirectionCategory::none, WiggleDirectionCategory::localized, WiggleDirectionCategory::fixed};
constexpr int rawValue(WiggleDirectionCategory category) { return static_cast<int>(category); }
std::optional<WiggleDirectionCategory> fromRawValue(std::int64_t raw);
// "Default", "Localized", "Fixed", through the framework's translations.
std::string localizedTitle(WiggleDirectionCategory category);
} // namespace WiggleDirectionCategories

namespace WiggleDirections {
inline constexpr std::array<WiggleDirection, 9> allCases{
    WiggleDirection::up,        WiggleDirection::down,
    WiggleDirection::left,      WiggleDirection::right,
    WiggleDirection::clockwise, WiggleDirection::counterclockwise,
    WiggleDirection::forward,   WiggleDirection::backward,
    WiggleDirection::custom};
std::string_view rawValue(WiggleDirection direction); // the case name
std::optional<WiggleDirection> fromRawValue(std::string_view text);
std::string localizedTitle(WiggleDirection direction);
// Radians, y axis down: up 3π/2, down π/2, left π, right 0; forward and
// backward follow the writing direction of the current locale's language;
// rotations and custom have none.
std::optional<double> linearAngle(WiggleDirection direction);
// The same with the writing direction given.
std::optional<double> linearAngle(WiggleDirection direction, bool rightToLeft);
} // namespace WiggleDirections

namespace RotationDirections {
inline constexpr std::array<RotationDirection, 2> allCases{RotationDirection::clockwise,
                                                           RotationDirection::counterclockwise};
std::string_view rawValue(RotationDirection direction);
std::optional<RotationDirection> fromRawValue(std::string_view text);
std::string localizedTitle(RotationDirection direction);
} // namespace RotationDirections

// True when the string is not empty.
inline bool hasContent(std::string_view text) { return !text.empty(); }

} // namespace TessaryShared
