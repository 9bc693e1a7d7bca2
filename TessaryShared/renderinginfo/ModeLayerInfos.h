// Hierarchy levels and the small per-mode layer infos the renderers read:
// layered monochrome needs only the shared properties, hierarchical adds a
// level, multicolor a colour name. Each codes as one flat layer object.
#pragma once

#include "TessaryShared/renderinginfo/ColorName.h"
#include "TessaryShared/renderinginfo/RenderingInfoCoding.h"
#include "TessaryShared/renderinginfo/SharedRenderingInfo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace TessaryShared {

// Ordered by raw value: primary < quaternary.
enum class HierarchyLevel : int { primary = 0, secondary = 1, tertiary = 2, quaternary = 3 };

namespace HierarchyLevels {
inline constexpr std::array<HierarchyLevel, 4> allCases{HierarchyLevel::primary, HierarchyLevel::secondary,
                                                        HierarchyLevel::tertiary, HierarchyLevel::quaternary};
inline constexpr HierarchyLevel defaultLevel = HierarchyLevel::primary;
constexpr int rawValue(HierarchyLevel level) { return static_cast<int>(level); }
// 0...3; any other integer gives no level.
constexpr std::optional<HierarchyLevel> fromRawValue(std::int64_t raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<HierarchyLevel>(raw);
}
} // namespace HierarchyLevels

inline const RenderingInfoCodingKey levelCodingKey{"level"};
inline const RenderingInfoCodingKey colorCodingKey{"color"};

struct LayeredMonochromeRenderingLayerInfo : SharedRenderingInfoProvider<LayeredMonochromeRenderingLayerInfo> {
    SharedRenderingInfo sharedRenderingInfo;

    LayeredMonochromeRenderingLayerInfo() = default;
    explicit LayeredMonochromeRenderingLayerInfo(SharedRenderingInfo sharedRenderingInfo)
        : sharedRenderingInfo(std::move(sharedRenderingInfo)) {}

    bool isEmpty() const { return sharedRenderingInfo.isEmpty(); }

    // The shared keys only.
    static LayeredMonochromeRenderingLayerInfo decode(const RenderingInfoDecoder &decoder);
    void encode(RenderingInfoEncoder &encoder) const;

    friend bool operator==(const LayeredMonochromeRenderingLayerInfo &,
                           const LayeredMonochromeRenderingLayerInfo &) = default;
};

struct HierarchicalRenderingLayerInfo : SharedRenderingInfoProvider<HierarchicalRenderingLayerInfo> {
    HierarchyLevel level = HierarchyLevel::primary;
    SharedRenderingInfo sharedRenderingInfo;

    HierarchicalRenderingLayerInfo() = default;
    HierarchicalRenderingLayerInfo(HierarchyLevel level, SharedRenderingInfo sharedRenderingInfo)
        : level(level), sharedRenderingInfo(std::move(sharedRenderingInfo)) {}

    bool isEmpty() const { return level == HierarchyLevel::primary && sharedRenderingInfo.isEmpty(); }

    // "level" (always written) then the shared keys. A missing, out-of-range
    // or non-integer level reads as primary.
    static HierarchicalRenderingLayerInfo decode(const RenderingInfoDecoder &decoder);
    void encode(RenderingInfoEncoder &encoder) const;

    friend bool operator==(const HierarchicalRenderingLayerInfo &, const HierarchicalRenderingLayerInfo &) = default;
};

struct MulticolorRenderingLayerInfo : SharedRenderingInfoProvider<MulticolorRenderingLayerInfo> {
    ColorName colorName = ColorName::tintColor;
    SharedRenderingInfo sharedRenderingInfo;

    MulticolorRenderingLayerInfo() = default;
    MulticolorRenderingLayerInfo(ColorName colorName, SharedRenderingInfo sharedRenderingInfo)
        : colorName(std::move(colorName)), sharedRenderingInfo(std::move(sharedRenderingInfo)) {}

    bool isEmpty() const { return colorName == ColorName::tintColor && sharedRenderingInfo.isEmpty(); }

    // "color" (always written) then the shared keys. A missing or non-string
    // colour reads as "tintColor".
    static MulticolorRenderingLayerInfo decode(const RenderingInfoDecoder &decoder);
    void encode(RenderingInfoEncoder &encoder) const;

    friend bool operator==(const MulticolorRenderingLayerInfo &, const MulticolorRenderingLayerInfo &) = default;
};

// Emptiness of a layer set of these infos (`layers`, each with an `info`):
// a monochrome set is empty only without layers; hierarchical and multicolor
// sets are empty when every layer's info is.
template <class Set>
bool isEmptyLayerSet(const Set &set)
{
    using Info = std::decay_t<decltype(set.layers.front().info)>;
    if constexpr (std::is_same_v<Info, LayeredMonochromeRenderingLayerInfo>) {
        return set.layers.empty();
    } else {
        for (const auto &layer : set.layers)
            if (!layer.info.isEmpty())
                return false;
        return true;
    }
}

} // namespace TessaryShared
