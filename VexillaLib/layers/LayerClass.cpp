/*
 * Builds the style class values of layers and shapes, and derives class names and a hash from
 * them. The monochrome, hierarchical and shape factories all go through layer(), which spreads a
 * base info over the flat fields. The preview part supplies two shared constant styles and a name
 * that is worked out from the fill, opacity and attributes.
 */
#include "VexillaLib/layers/LayerClass.h"

#include <cctype>

namespace VexillaLib {

// The motion group comes from its own parameter and not from baseInfo, so a caller that wants the
// base info's group must pass it. The fill action stays unset here.
LayerClass LayerClass::layer(CSSClassType type, int index, std::optional<std::string> suffix,
                             std::optional<std::string> fillColor, bool clearBehind, int opacity,
                             const BaseInfo &baseInfo, std::vector<SubpathInfo> subpaths,
                             std::vector<std::string> tags, std::optional<int> motionGroup)
{
    LayerClass c;
    c.type = type;
    c.index = index;
    c.suffix = std::move(suffix);
    c.fillColor = std::move(fillColor);
    c.clearBehind = clearBehind;
    c.opacity = opacity;
    c.variableThreshold = baseInfo.variableThreshold;
    c.variableDrawRange = baseInfo.variableDrawRange;
    c.canPulse = baseInfo.canPulse;
    c.canRotate = baseInfo.canRotate;
    c.canBreathe = baseInfo.canBreathe;
    c.canWiggle = baseInfo.canWiggle;
    c.canBounce = baseInfo.canBounce;
    c.clipStrokeAttachments = baseInfo.drawAttachments;
    c.gradientType = baseInfo.gradientType;
    c.gradientSizeToLayer = baseInfo.gradientSizeToLayer;
    c.subpaths = std::move(subpaths);
    c.tags = std::move(tags);
    c.motionGroup = motionGroup;
    return c;
}

LayerClass LayerClass::monochrome(int index, bool clearBehind, int opacity, const BaseInfo &baseInfo,
                                  std::vector<SubpathInfo> subpaths, std::vector<std::string> tags, int motionGroup)
{
    return layer(CSSClassType::monochrome, index, std::nullopt, std::nullopt, clearBehind, opacity, baseInfo,
                 std::move(subpaths), std::move(tags), motionGroup);
}

LayerClass LayerClass::hierarchical(int index, std::string level, bool clearBehind, int opacity,
                                    const BaseInfo &baseInfo, std::vector<SubpathInfo> subpaths,
                                    std::vector<std::string> tags, int motionGroup)
{
    return layer(CSSClassType::hierarchical, index, std::move(level), std::nullopt, clearBehind, opacity, baseInfo,
                 std::move(subpaths), std::move(tags), motionGroup);
}

LayerClass LayerClass::shape(int index, std::vector<SubpathInfo> subpaths, FillAction fillAction)
{
    LayerClass c = layer(CSSClassType::shape, index, std::nullopt, std::nullopt, false, 100, BaseInfo::defaultValue(),
                         std::move(subpaths), {}, std::nullopt);
    // Set afterwards because layer() has no parameter for it.
    c.fillAction = fillAction;
    return c;
}

std::string LayerClass::name() const
{
    std::string text(classWord(type));
    text += '-';
    text += std::to_string(index);
    if (suffix) {
        text += ':';
        // Every "#" suffix becomes the same word: "#FF8000" and "#00FF00" at index 4 both give
        // "multicolor-4:custom", so the name alone does not tell two such colours apart. An empty
        // suffix still leaves its colon.
        text += (!suffix->empty() && suffix->front() == '#') ? std::string("custom") : *suffix;
    }
    return text;
}

const std::map<std::string, std::string> &LayerPreviewClass::defaultStrokeStyle()
{
    static const std::map<std::string, std::string> style = {{"stroke", "black"}, {"stroke-width", "0.5"}};
    return style;
}

const LayerPreviewClass &LayerPreviewClass::hidden()
{
    static const LayerPreviewClass value;
    return value;
}

const LayerPreviewClass &LayerPreviewClass::wireframe()
{
    static const LayerPreviewClass value = [] {
        LayerPreviewClass c;
        // name() recognises the wireframe by comparing with this same map, so the two must keep
        // sharing it.
        c.miscAttributes = defaultStrokeStyle();
        return c;
    }();
    return value;
}

// The tests run from specific to general. A "#" fill is named by colour, and by opacity when that
// is not 100, without regard to the attributes: "#ff8000" at 50 gives "TessaryPreviewFF8000o50". A
// "none" fill without attributes is None at whatever opacity, while the wireframe needs exactly
// 100.
std::string LayerPreviewClass::name() const
{
    if (!fillColor.empty() && fillColor.front() == '#') {
        std::string text = "TessaryPreview";
        // The cast to unsigned char matters because toupper is undefined for negative values other
        // than EOF.
        for (char c : fillColor.substr(1))
            text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (opacity != 100)
            text += "o" + std::to_string(opacity);
        return text;
    }
    if (fillColor == "none" && miscAttributes.empty())
        return "TessaryPreviewNone";
    if (fillColor == "none" && opacity == 100 && miscAttributes == defaultStrokeStyle())
        return "TessaryPreviewWireframe";
    return "TessaryPreviewUnknown";
}

} // namespace VexillaLib

// Values that compare equal must hash equal, so only fields that operator== compares may be mixed
// in. Collisions are allowed, since equality decides in the end.
std::size_t std::hash<VexillaLib::LayerClass>::operator()(const VexillaLib::LayerClass &c) const noexcept
{
    std::size_t h = 0;
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(c.type));
    mix(std::hash<int>()(c.index));
    mix(std::hash<std::string>()(c.suffix.value_or("\x01")));
    mix(std::hash<std::string>()(c.fillColor.value_or("\x01")));
    mix(c.clearBehind);
    mix(std::hash<int>()(c.opacity));
    mix(std::hash<int>()(c.variableThreshold.value_or(-1)));
    mix(c.variableDrawRange ? std::hash<int>()(c.variableDrawRange->offset * 131 + c.variableDrawRange->length) : 7);
    // Shifts bind tighter than "|", so each flag gets its own bit: pulse and wiggle alone give 1 +
    // 8 = 9.
    mix(c.canPulse | c.canRotate << 1 | c.canBreathe << 2 | c.canWiggle << 3 | c.canBounce << 4
        | c.gradientSizeToLayer << 5);
    mix(c.clipStrokeAttachments.size());
    for (const auto &a : c.clipStrokeAttachments)
        mix(std::hash<VexillaLib::ClipStrokeAttachment>()(a));
    mix(static_cast<std::size_t>(c.gradientType));
    for (const auto &s : c.subpaths)
        mix(std::hash<VexillaLib::SubpathInfo>()(s));
    for (const auto &t : c.tags)
        mix(std::hash<std::string>()(t));
    mix(std::hash<int>()(c.motionGroup.value_or(-1)));
    // Adding 1 keeps an action whose enum value is 0 distinct from no action.
    mix(c.fillAction ? static_cast<std::size_t>(*c.fillAction) + 1 : 0);
    return h;
}
