/*
 * Holds the behaviour of the per-layer annotation value and of the small enumerations around it.
 * The enumerations map to stored text and menu titles through tables indexed by enumerator value,
 * and parsing searches the same raw values, so both directions agree. The layer value is read from
 * and written to a JSON object through a decoder and an encoder; a rendering mode the layer takes
 * no part in is an empty optional and has no key. The helpers that alter a layer work on a copy
 * and leave the original as it was.
 */
#include "TessaryShared/annotation/UnifiedLayerInfo.h"

#include "platform/support/Translation.h"

#include <numbers>

namespace TessaryShared {

namespace Keys = UnifiedLayerInfoCodingKeys;
using MonochromeMode = UnifiedLayerInfo::MonochromeMode;

// MARK: small enumerations

namespace MonochromeModes {

// Any value other than erase gives "draw", and the returned view refers to a string literal, so it
// stays valid for the whole run.
std::string_view rawValue(MonochromeMode mode)
{
    return mode == MonochromeMode::erase ? "erase" : "draw";
}

// The match is exact and case-sensitive: "Draw" gives none, which the layer decoder reports as
// corrupted data.
std::optional<MonochromeMode> fromRawValue(std::string_view text)
{
    if (text == "draw")
        return MonochromeMode::draw;
    if (text == "erase")
        return MonochromeMode::erase;
    return std::nullopt;
}

} // namespace MonochromeModes

namespace {

// Only the key takes part in the lookup at run time; the comment is carried along as text beside
// it.
struct Title {
    const char *key;
    const char *comment; // for translators
};

std::string translated(const Title &title)
{
    return Platform::translated("tessaryShared", title.key);
}

// Indexed by the category's number, so the order must follow the enumeration: none is 0 and gives
// "Default", fixed is 2 and gives "Fixed".
constexpr std::array<Title, 3> categoryTitles{{
    {"Default", "Menu option for default wiggle direction"},
    {"Localized", "Menu option for localized wiggle direction category"},
    {"Fixed", "Menu option for fixed wiggle direction category"},
}};

// Indexed by the enumerator, so the order must match the declaration of WiggleDirection: up is 0,
// custom is 8. These strings go into stored annotations; changing one makes annotations that hold
// the old text fail to decode.
constexpr std::array<std::string_view, 9> wiggleRawValues{
    "up", "down", "left", "right", "clockwise", "counterclockwise", "forward", "backward", "custom"};

// Same order and length as the raw values above; a new direction needs an entry in both tables and
// in allCases.
constexpr std::array<Title, 9> wiggleTitles{{
    {"Up", "title for the the up direction of the wiggle animation"},
    {"Down", "title for the down direction of the wiggle animation"},
    {"Left", "title for the left direction of the wiggle animation"},
    {"Right", "title for the the right direction of the wiggle animation"},
    {"Clockwise", "title for the clockwise direction of the wiggle animation"},
    {"Counterclockwise", "title for the counterclockwise direction of the wiggle animation"},
    {"Forward", "title for the forward direction of the wiggle animation"},
    {"Backward", "title for the backward direction of the wiggle animation"},
    {"Custom", "title for a user-specfied direction of the wiggle animation"},
}};

constexpr std::array<Title, 2> rotationTitles{{
    {"Clockwise", "title for the clockwise rotation animation direction"},
    {"Counterclockwise", "title for the counterclockwise rotation animation direction"},
}};

} // namespace

namespace WiggleDirectionCategories {

std::optional<WiggleDirectionCategory> fromRawValue(std::int64_t raw)
{
    // The range is checked on the full 64-bit number before the cast. A 3 would otherwise become a
    // category without a name and index past the end of the title table.
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<WiggleDirectionCategory>(raw);
}

std::string localizedTitle(WiggleDirectionCategory category)
{
    return translated(categoryTitles[static_cast<std::size_t>(category)]);
}

} // namespace WiggleDirectionCategories

namespace WiggleDirections {

std::string_view rawValue(WiggleDirection direction)
{
    return wiggleRawValues[static_cast<std::size_t>(direction)];
}

std::optional<WiggleDirection> fromRawValue(std::string_view text)
{
    // Searches by way of rawValue, so the table stays the single source of the spelling. A
    // direction missing from allCases could be written but not read back.
    for (const auto direction : allCases)
        if (rawValue(direction) == text)
            return direction;
    return std::nullopt;
}

std::string localizedTitle(WiggleDirection direction)
{
    return translated(wiggleTitles[static_cast<std::size_t>(direction)]);
}

std::optional<double> linearAngle(WiggleDirection direction, bool rightToLeft)
{
    constexpr double pi = std::numbers::pi;
    switch (direction) {
    // With y growing downwards, the angle a points along (cos a, sin a): 3π/2 gives (0, -1),
    // towards smaller y, which is up on screen.
    case WiggleDirection::up: return 3 * pi / 2;
    case WiggleDirection::down: return pi / 2;
    case WiggleDirection::left: return pi;
    case WiggleDirection::right: return 0.0;
    // In right-to-left writing forward is π, the same angle as left, and backward becomes 0, the
    // same as right.
    case WiggleDirection::forward: return rightToLeft ? pi : 0.0;
    case WiggleDirection::backward: return rightToLeft ? 0.0 : pi;
    // Listed by name without a default label, so a compiler that warns about unhandled enumerators
    // points here when a direction is added.
    case WiggleDirection::clockwise:
    case WiggleDirection::counterclockwise:
    case WiggleDirection::custom: break;
    }
    return std::nullopt;
}

} // namespace WiggleDirections

namespace RotationDirections {

std::string_view rawValue(RotationDirection direction)
{
    return direction == RotationDirection::counterclockwise ? "counterclockwise" : "clockwise";
}

std::optional<RotationDirection> fromRawValue(std::string_view text)
{
    for (const auto direction : allCases)
        if (rawValue(direction) == text)
            return direction;
    return std::nullopt;
}

std::string localizedTitle(RotationDirection direction)
{
    return translated(rotationTitles[static_cast<std::size_t>(direction)]);
}

} // namespace RotationDirections

// MARK: multicolor info

UnifiedLayerInfo::MulticolorInfo UnifiedLayerInfo::MulticolorInfo::decode(const RenderingInfoDecoder &decoder)
{
    MulticolorInfo info;
    info.colorName = ColorName(decoder.decodeString(Keys::color));
    // Fills in the opacity that encode leaves out, so a full-opacity colour survives the round
    // trip without its key.
    info.opacity = decoder.decodePercentageIfPresent(RenderingInfoCodingKey::opacity).value_or(Percentage::oneHundred);
    return info;
}

void UnifiedLayerInfo::MulticolorInfo::encode(RenderingInfoEncoder &encoder) const
{
    encoder.encode(Keys::color, colorName.rawValue);
    // An erase colour goes out without its opacity: one held at 40 % is written as the colour
    // alone and reads back at 100 %.
    if (colorName != ColorName::unifiedErase)
        encoder.encodeOpacity(opacity);
}

// MARK: unified layer info

UnifiedLayerInfo::UnifiedLayerInfo(std::optional<MonochromeMode> monochrome, std::optional<MulticolorInfo> multicolor,
                                   std::optional<UnifiedHierarchyLevel> hierarchical, bool useAutovariable,
                                   bool clearBehind, bool canPulse, bool canRotate, MonochromeMode shapeGroupBehavior,
                                   std::vector<std::string> tags, RailRoadTieStore drawRailRoadTies,
                                   bool enableVariableDraw)
    : monochrome(monochrome), multicolor(std::move(multicolor)), hierarchical(hierarchical),
      shapeGroupBehavior(shapeGroupBehavior), tags(std::move(tags)), drawRailRoadTies(std::move(drawRailRoadTies)),
      enableVariableDraw(enableVariableDraw), useAutovariable(useAutovariable), clearBehind(clearBehind),
      canPulse(canPulse), canRotate(canRotate)
{
}

const UnifiedLayerInfo &UnifiedLayerInfo::defaultValue()
{
    // The four false values in a row are useAutovariable, clearBehind, canPulse and canRotate, and
    // the last one is enableVariableDraw. Swapping two of them still compiles, so check the order
    // against the constructor. The static is built on the first call, and initialisation is
    // thread-safe; later calls return the same object.
    static const UnifiedLayerInfo value(MonochromeMode::draw, MulticolorInfo(ColorName::tintColor, Percentage::oneHundred),
                                        UnifiedHierarchyLevel::primary, false, false, false, false,
                                        MonochromeMode::draw, {}, RailRoadTieStore(), false);
    return value;
}

UnifiedLayerInfo UnifiedLayerInfo::erasing() const
{
    UnifiedLayerInfo copy = *this;
    // The three modes are set even where they were absent, so a layer that was missing from the
    // multicolor rendering takes part in it afterwards, as an eraser.
    copy.monochrome = MonochromeMode::erase;
    copy.multicolor = MulticolorInfo(ColorName::unifiedErase, Percentage::oneHundred);
    copy.hierarchical = UnifiedHierarchyLevel::erase;
    copy.shapeGroupBehavior = MonochromeMode::erase;
    return copy;
}

UnifiedLayerInfo UnifiedLayerInfo::withMulticolorName(const ColorName &name) const
{
    UnifiedLayerInfo copy = *this;
    // Replaces the whole pair, so an earlier opacity of 50 % is lost, and a layer without a
    // multicolor part gains one.
    copy.multicolor = MulticolorInfo(name, Percentage::oneHundred);
    return copy;
}

UnifiedLayerInfo UnifiedLayerInfo::modifying(const std::function<void(UnifiedLayerInfo &)> &change) const
{
    UnifiedLayerInfo copy = *this;
    // The change sees only the copy, so if it throws, this value is untouched. An empty function
    // throws std::bad_function_call.
    change(copy);
    return copy;
}

UnifiedLayerInfo UnifiedLayerInfo::decode(const RenderingInfoDecoder &decoder)
{
    UnifiedLayerInfo info;
    const auto monochromeKey = RenderingInfoCodingKey::monochrome;
    if (const auto *value = decoder.valueIfPresent(monochromeKey)) {
        // Older annotations store a Boolean: true draws, false leaves the layer out.
        if (value->is_boolean()) {
            // A false leaves the field empty, and encode then writes no key; a true is written
            // back as "draw". Old Booleans thus turn into the text form once an annotation is
            // saved again.
            if (value->get<bool>())
                info.monochrome = MonochromeMode::draw;
        } else {
            info.monochrome = MonochromeModes::fromRawValue(decoder.decodeString(monochromeKey));
            if (!info.monochrome)
                throw RenderingInfoCodingError::dataCorrupted(monochromeKey.rawValue, "expected \"draw\" or \"erase\".");
        }
    }
    info.multicolor = decoder.decodeNestedIfPresent<MulticolorInfo>(RenderingInfoCodingKey::multicolor);
    // The level is optional, but a number outside the range is an error instead of being clamped:
    // 3 reads as quaternary, 4 throws.
    if (const auto level = decoder.decodeIntIfPresent(RenderingInfoCodingKey::hierarchical)) {
        info.hierarchical = UnifiedHierarchyLevels::fromRawValue(*level);
        if (!info.hierarchical)
            throw RenderingInfoCodingError::dataCorrupted(RenderingInfoCodingKey::hierarchical.rawValue,
                                                          "expected a level from -1 to 3.");
    }
    info.useAutovariable = decoder.decodeBoolIfPresent(Keys::autovariable).value_or(false);
    info.clearBehind = decoder.decodeClearBehind();
    info.canPulse = decoder.decodeCanPulse();
    info.canRotate = decoder.decodeCanRotate();
    info.tags = decoder.decodeTags();
    // A missing key keeps the field's default, draw; text that is present has to be one of the two
    // known words.
    if (const auto behavior = decoder.decodeStringIfPresent(Keys::shapeGroupBehavior)) {
        const auto mode = MonochromeModes::fromRawValue(*behavior);
        if (!mode)
            throw RenderingInfoCodingError::dataCorrupted(Keys::shapeGroupBehavior.rawValue,
                                                          "expected \"draw\" or \"erase\".");
        info.shapeGroupBehavior = *mode;
    }
    info.drawRailRoadTies = decoder.decodeRailRoadTies();
    info.enableVariableDraw = decoder.decodeEnableVariableDraw();
    info.gradientInfo = decoder.decodeNestedIfPresent<GradientInfo>(RenderingInfoCodingKey::gradient);
    return info;
}

void UnifiedLayerInfo::encode(RenderingInfoEncoder &encoder) const
{
    if (monochrome)
        encoder.encode(RenderingInfoCodingKey::monochrome, std::string(MonochromeModes::rawValue(*monochrome)));
    if (multicolor)
        encoder.encodeNested(RenderingInfoCodingKey::multicolor, *multicolor);
    if (hierarchical)
        encoder.encode(RenderingInfoCodingKey::hierarchical,
                       static_cast<std::int64_t>(UnifiedHierarchyLevels::rawValue(*hierarchical)));
    // Written only when true, which fits the decoder's reading of a missing key as false.
    if (useAutovariable)
        encoder.encode(Keys::autovariable, true);
    encoder.encodeClearBehind(clearBehind);
    encoder.encodeCanPulse(canPulse);
    encoder.encodeCanRotate(canRotate);
    encoder.encodeTags(tags);
    // Written even when it is draw, unlike the optional mode parts above, although the decoder
    // would accept its absence.
    encoder.encode(Keys::shapeGroupBehavior, std::string(MonochromeModes::rawValue(shapeGroupBehavior)));
    encoder.encodeRailRoadTies(drawRailRoadTies);
    encoder.encodeEnableVariableDraw(enableVariableDraw);
    if (gradientInfo)
        encoder.encodeNested(RenderingInfoCodingKey::gradient, *gradientInfo);
}

} // namespace TessaryShared
