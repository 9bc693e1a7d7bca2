/*
 * Codes three per-mode layer values, each handing its shared part to SharedRenderingInfo with the
 * same decoder or encoder it was given. Mode keys and shared keys therefore land in one object,
 * and a name used by both would be overwritten by the later write.
 */
#include "TessaryShared/renderinginfo/ModeLayerInfos.h"

namespace TessaryShared {

LayeredMonochromeRenderingLayerInfo LayeredMonochromeRenderingLayerInfo::decode(const RenderingInfoDecoder &decoder)
{
    return LayeredMonochromeRenderingLayerInfo(SharedRenderingInfo::decode(decoder));
}

void LayeredMonochromeRenderingLayerInfo::encode(RenderingInfoEncoder &encoder) const
{
    sharedRenderingInfo.encode(encoder);
}

HierarchicalRenderingLayerInfo HierarchicalRenderingLayerInfo::decode(const RenderingInfoDecoder &decoder)
{
    HierarchyLevel level = HierarchyLevels::defaultLevel;
    // Looks at the raw JSON value because decodeIntIfPresent would throw on a string; here 7, 1.0
    // and "x" all end up as the default level.
    if (const auto *value = decoder.valueIfPresent(levelCodingKey); value && value->is_number_integer())
        level = HierarchyLevels::fromRawValue(value->get<std::int64_t>()).value_or(HierarchyLevels::defaultLevel);
    return HierarchicalRenderingLayerInfo(level, SharedRenderingInfo::decode(decoder));
}

void HierarchicalRenderingLayerInfo::encode(RenderingInfoEncoder &encoder) const
{
    encoder.encode(levelCodingKey, static_cast<std::int64_t>(HierarchyLevels::rawValue(level)));
    sharedRenderingInfo.encode(encoder);
}

MulticolorRenderingLayerInfo MulticolorRenderingLayerInfo::decode(const RenderingInfoDecoder &decoder)
{
    ColorName colorName = ColorName::tintColor;
    // A number leaves tintColor in place, where decodeStringIfPresent would throw.
    if (const auto *value = decoder.valueIfPresent(colorCodingKey); value && value->is_string())
        colorName = ColorName(value->get<std::string>());
    return MulticolorRenderingLayerInfo(std::move(colorName), SharedRenderingInfo::decode(decoder));
}

void MulticolorRenderingLayerInfo::encode(RenderingInfoEncoder &encoder) const
{
    encoder.encode(colorCodingKey, colorName.rawValue);
    sharedRenderingInfo.encode(encoder);
}

} // namespace TessaryShared
