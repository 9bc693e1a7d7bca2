/*
 * Holds the behaviour of the properties shared by the rendering modes: conversions for
 * VariableMode and building, testing and storing a SharedRenderingInfo. decode and encode mirror
 * each other field by field through the decoder and encoder interfaces, so a new field has to be
 * added to both or it is lost on a round trip.
 */
#include "TessaryShared/renderinginfo/SharedRenderingInfo.h"

namespace TessaryShared {

std::string_view label(VariableMode mode)
{
    switch (mode) {
    case VariableMode::color: return "Color";
    case VariableMode::draw: return "Draw";
    case VariableMode::default_: break;
    }
    // default_ and a value outside the enumerators both end here.
    return "Default";
}

std::optional<VariableMode> variableModeFromRawValue(std::int64_t rawValue)
{
    // The cast below would accept any number in int range, so the bounds are tested first: 2 gives
    // draw, 3 gives none.
    if (rawValue < 0 || rawValue > 2)
        return std::nullopt;
    return static_cast<VariableMode>(rawValue);
}

// A defaultMode that is itself default_ is returned as it is; color steps in only when none is
// given.
VariableMode modeWith(VariableMode mode, std::optional<VariableMode> defaultMode)
{
    if (mode != VariableMode::default_)
        return mode;
    return defaultMode.value_or(VariableMode::color);
}

SharedRenderingInfo SharedRenderingInfo::defaulting(Percentage opacity, std::optional<Percentage> variableThreshold,
                                                    bool clearBehind, std::int64_t motionGroup, bool canPulse,
                                                    bool canRotate, std::set<std::string> tags,
                                                    RailRoadTieStore drawRailroadTies, bool enableVariableDraw,
                                                    std::optional<GradientInfo> gradientInfo)
{
    // The values are matched to the fields by position, so this list must follow the declaration
    // order in the struct. Swapping two neighbours of one type, such as canPulse and canRotate,
    // would still compile.
    return SharedRenderingInfo{opacity,        variableThreshold,
                               clearBehind,    motionGroup,
                               canPulse,       canRotate,
                               std::move(tags), std::move(drawRailroadTies),
                               enableVariableDraw, gradientInfo};
}

bool SharedRenderingInfo::isEmpty() const
{
    // Weaker than equality with a default-constructed value: an info that has only tags counts as
    // empty, yet compares unequal to the default.
    return opacity == Percentage::oneHundred && !variableThreshold && !clearBehind && motionGroup == 0 &&
           !canPulse;
}

SharedRenderingInfo SharedRenderingInfo::decode(const RenderingInfoDecoder &decoder)
{
    SharedRenderingInfo info;
    info.opacity = decoder.decodeOpacity();
    info.variableThreshold = decoder.decodeVariableThreshold();
    info.clearBehind = decoder.decodeClearBehind();
    info.motionGroup = decoder.decodeMotionGroup();
    info.canPulse = decoder.decodeCanPulse();
    info.canRotate = decoder.decodeCanRotate();
    const auto tags = decoder.decodeTags();
    // Duplicates collapse and the stored order is dropped: b, a, b is kept as a, b.
    info.tags = std::set<std::string>(tags.begin(), tags.end());
    info.drawRailRoadTies = decoder.decodeRailRoadTies();
    info.enableVariableDraw = decoder.decodeEnableVariableDraw();
    info.gradientInfo = decoder.decodeGradientInfo();
    return info;
}

void SharedRenderingInfo::encode(RenderingInfoEncoder &encoder) const
{
    encoder.encodeOpacity(opacity);
    encoder.encodeVariableThreshold(variableThreshold);
    encoder.encodeClearBehind(clearBehind);
    encoder.encodeMotionGroup(motionGroup);
    encoder.encodeCanPulse(canPulse);
    encoder.encodeCanRotate(canRotate);
    // A set iterates in ascending order: the stored array is sorted.
    encoder.encodeTags(std::vector<std::string>(tags.begin(), tags.end()));
    encoder.encodeRailRoadTies(drawRailRoadTies);
    encoder.encodeEnableVariableDraw(enableVariableDraw);
    encoder.encodeGradientInfo(gradientInfo);
}

} // namespace TessaryShared
