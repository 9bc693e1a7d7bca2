/*
 * Converts the monochrome, multicolor and hierarchical settings of a layer to style classes and
 * JSON, and reads them back from JSON or from a class name with its named style. Reading a class
 * name first checks its form with layerTreeClassType, then takes opacity, clear-behind, fill and
 * animation from readClassStyle. Names that do not fit give nullopt, whereas bad JSON is reported
 * as a failure. In JSON, the animation fields share one object with the mode's own members and are
 * handled by BaseInfo.
 */
#include "VexillaLib/layers/LayerInfo.h"

#include "VexillaLib/layers/LayerStyleText.h"

namespace VexillaLib {

using namespace LayerJSON;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "<word>-<digits>" with an optional ":<letters>" (required when withSuffix).
bool matchesClass(std::string_view name, std::string_view word, bool withSuffix)
{
    // The length test comes before the index, so name[word.size()] exists, and it leaves room for
    // at least one character after the dash: "group-" is refused, "group-1" goes on.
    if (name.substr(0, word.size()) != word || name.size() < word.size() + 2 || name[word.size()] != '-')
        return false;
    std::size_t i = word.size() + 1;
    std::size_t digitsStart = i;
    while (i < name.size() && isDigit(name[i]))
        ++i;
    if (i == digitsStart)
        return false;
    if (!withSuffix)
        return i == name.size();
    if (i >= name.size() || name[i] != ':')
        return false;
    ++i;
    std::size_t lettersStart = i;
    while (i < name.size() && isLetter(name[i]))
        ++i;
    // Letters must run to the very end: "multicolor-2:tintColor" matches, but "multicolor-2:" has
    // no letters and "multicolor-2:red2" stops at the digit.
    return i > lettersStart && i == name.size();
}

// What the named style of a class says about clear-behind, opacity and animation.
struct ClassStyle {
    bool clearBehind = false;
    // Empty when the style gives no usable opacity below 1; the multicolor and hierarchical
    // readers then take 100.
    std::optional<int> opacity;
    BaseInfo baseInfo;
    std::optional<std::string> fill;
};

ClassStyle readClassStyle(std::string_view className, const NamedStyleLookup &styles)
{
    ClassStyle result;
    std::optional<StyleDeclarations> style;
    // Both an empty lookup and a style that is not found are allowed and leave the defaults in
    // place. The lookup key is the class name with a leading dot.
    if (styles)
        style = styles("." + std::string(className));
    if (!style)
        return result;
    auto clear = style->text("-tessary-clear-behind");
    result.clearBehind = clear && LayerStyleText::isTrue(*clear);
    if (auto text = style->text("opacity")) {
        auto o = LayerStyleText::number(*text);
        // An opacity of 1 is left unset, which ends up as the same 100 as no opacity at all.
        // Negative, larger or unreadable numbers are ignored in the same way.
        if (o && *o >= 0 && *o < 1)
            result.opacity = LayerStyleText::percentage(*o);
    }
    result.baseInfo = BaseInfo::fromAttributes(&*style);
    if (auto fill = style->text("fill"))
        result.fill = std::string(*fill);
    return result;
}

std::string_view suffixOf(std::string_view className)
{
    // Without a colon the whole name comes back, so callers check the class form first, which
    // guarantees exactly one colon with letters after it.
    auto colon = className.rfind(':');
    return colon == std::string_view::npos ? className : className.substr(colon + 1);
}

void encodeCommon(LayerJson &json, int opacity, bool clearBehind)
{
    // Only values that differ from the defaults are written; the fromJSON readers put back 100 and
    // false for missing members, so the defaults on both sides must agree.
    if (opacity != 100)
        json["opacity"] = opacity;
    if (clearBehind)
        json["clearBehind"] = true;
}

} // namespace

std::optional<CSSClassType> layerTreeClassType(std::string_view name)
{
    // Each word has to be followed directly by a dash and the match is case-sensitive, so no name
    // fits two branches and their order does not matter: "shapeGroupLayer-3" can't pass as a
    // group.
    if (matchesClass(name, "monochrome", false))
        return CSSClassType::monochrome;
    if (matchesClass(name, "multicolor", true))
        return CSSClassType::multicolor;
    if (matchesClass(name, "hierarchical", true))
        return CSSClassType::hierarchical;
    if (matchesClass(name, "shapeGroupLayer", false))
        return CSSClassType::shape;
    if (matchesClass(name, "group", false))
        return CSSClassType::group;
    return std::nullopt;
}

// MARK: MonochromeInfo

MonochromeInfo::MonochromeInfo(FillAction action, bool clearBehind, BaseInfo baseInfo)
    : action(action), baseInfo(std::move(baseInfo)), _clearBehind(clearBehind || action == FillAction::subtract)
{
}

LayerClass MonochromeInfo::cssClass(int index, std::vector<SubpathInfo> subpaths, std::vector<std::string> tags) const
{
    return LayerClass::layer(CSSClassType::monochrome, index, std::nullopt, std::nullopt, clearBehind(), opacity(),
                             baseInfo, std::move(subpaths), std::move(tags), baseInfo.motionGroup);
}

LayerJson MonochromeInfo::toJSON() const
{
    LayerJson json = LayerJson::object();
    // Subtraction has no member of its own. It is written as opacity 0 together with clearBehind,
    // the pair fromJSON looks for, so neither may be left out.
    if (action == FillAction::subtract) {
        json["opacity"] = 0;
        json["clearBehind"] = true;
    } else if (_clearBehind) {
        json["clearBehind"] = true;
    }
    baseInfo.encodeInto(json);
    return json;
}

MonochromeInfo MonochromeInfo::fromJSON(const LayerJson &json)
{
    requireObject(json, "monochrome info");
    MonochromeInfo info;
    std::optional<int> opacity = optionalInt(json, "opacity");
    info._clearBehind = optionalBool(json, "clearBehind").value_or(false);
    info.baseInfo = BaseInfo::fromContainer(json);
    // Opacity serves only to recognise subtraction and is not kept. With clearBehind true, opacity
    // 0 gives subtract, while a missing opacity, which never equals 0, gives an add that clears
    // behind. Requiring clearBehind here also keeps the constructor's rule that subtract implies
    // clear-behind, since the fields are assigned directly.
    info.action = (info._clearBehind && opacity == 0) ? FillAction::subtract : FillAction::add;
    return info;
}

std::optional<MonochromeInfo> MonochromeInfo::fromClassName(std::string_view className, const NamedStyleLookup &styles)
{
    if (layerTreeClassType(className) != CSSClassType::monochrome)
        return std::nullopt;
    ClassStyle style = readClassStyle(className, styles);
    MonochromeInfo info;
    info.action = (style.clearBehind && style.opacity == 0) ? FillAction::subtract : FillAction::add;
    info._clearBehind = style.clearBehind;
    info.baseInfo = std::move(style.baseInfo);
    return info;
}

// MARK: MulticolorInfo

LayerClass MulticolorInfo::cssClass(int index, std::vector<SubpathInfo> subpaths, std::vector<std::string> tags) const
{
    // A hex colour is split in two: the suffix becomes "custom" and the fill carries the hex text.
    // A system colour has its name as suffix and no fill.
    return LayerClass::layer(CSSClassType::multicolor, index, color.nameValue(), color.fillValue(), clearBehind,
                             opacity, baseInfo, std::move(subpaths), std::move(tags), baseInfo.motionGroup);
}

LayerJson MulticolorInfo::toJSON() const
{
    LayerJson json = LayerJson::object();
    json["color"] = color.rawValue();
    encodeCommon(json, opacity, clearBehind);
    baseInfo.encodeInto(json);
    return json;
}

MulticolorInfo MulticolorInfo::fromJSON(const LayerJson &json)
{
    requireObject(json, "multicolor info");
    MulticolorInfo info;
    // Text that is neither a system name nor hex becomes a custom name, so an unknown colour is
    // not an error.
    info.color = ColorName::fromRawValue(requireString(json, "color"));
    info.opacity = optionalInt(json, "opacity").value_or(100);
    info.clearBehind = optionalBool(json, "clearBehind").value_or(false);
    info.baseInfo = BaseInfo::fromContainer(json);
    return info;
}

std::optional<MulticolorInfo> MulticolorInfo::fromClassName(std::string_view className, const NamedStyleLookup &styles)
{
    if (layerTreeClassType(className) != CSSClassType::multicolor)
        return std::nullopt;
    ClassStyle style = readClassStyle(className, styles);
    std::optional<std::string_view> fill;
    // The view points into style.fill, so style has to outlive the colour lookup below.
    if (style.fill)
        fill = *style.fill;
    // For "multicolor-4:custom", a fill of "#FF8000" gives that hex colour, no fill gives a custom
    // name "custom", and a fill that is not hex gives nullopt.
    auto color = ColorName::fromNameAndFill(suffixOf(className), fill);
    if (!color)
        return std::nullopt;
    return MulticolorInfo(std::move(*color), style.opacity.value_or(100), style.clearBehind, std::move(style.baseInfo));
}

// MARK: HierarchicalInfo

LayerClass HierarchicalInfo::cssClass(int index, std::vector<SubpathInfo> subpaths,
                                      std::vector<std::string> tags) const
{
    return LayerClass::layer(CSSClassType::hierarchical, index, std::string(HierarchicalGroups::stringValue(level)),
                             std::nullopt, clearBehind, opacity, baseInfo, std::move(subpaths), std::move(tags),
                             baseInfo.motionGroup);
}

LayerJson HierarchicalInfo::toJSON() const
{
    LayerJson json = LayerJson::object();
    // JSON holds the level as a number and the class name holds it as a word: secondary is 1 here
    // and "secondary" in cssClass.
    json["level"] = HierarchicalGroups::rawValue(level);
    encodeCommon(json, opacity, clearBehind);
    baseInfo.encodeInto(json);
    return json;
}

HierarchicalInfo HierarchicalInfo::fromJSON(const LayerJson &json)
{
    requireObject(json, "hierarchical info");
    HierarchicalInfo info;
    auto level = HierarchicalGroups::fromRawValue(requireInt(json, "level"));
    // The level is dereferenced right after this, so the failure call must not return.
    if (!level)
        fail(LayerDecodingError::Kind::dataCorrupted, "Invalid hierarchical level", {"level"});
    info.level = *level;
    info.opacity = optionalInt(json, "opacity").value_or(100);
    info.clearBehind = optionalBool(json, "clearBehind").value_or(false);
    info.baseInfo = BaseInfo::fromContainer(json);
    return info;
}

std::optional<HierarchicalInfo> HierarchicalInfo::fromClassName(std::string_view className,
                                                                const NamedStyleLookup &styles)
{
    if (layerTreeClassType(className) != CSSClassType::hierarchical)
        return std::nullopt;
    // The class check accepts any letters after the colon, so the word still has to be one of the
    // five levels. An unknown word returns before any style is looked up.
    auto level = HierarchicalGroups::fromStringValue(suffixOf(className));
    if (!level)
        return std::nullopt;
    ClassStyle style = readClassStyle(className, styles);
    return HierarchicalInfo(*level, style.opacity.value_or(100), style.clearBehind, std::move(style.baseInfo));
}

} // namespace VexillaLib
