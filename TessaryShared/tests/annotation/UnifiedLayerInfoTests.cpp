/*
 * Checks the JSON form of UnifiedLayerInfo, the copies derived from it, and the wiggle and
 * rotation enumerations. Tests read JSON text through read, write through encodeRenderingInfo, and
 * compare text, parsed values or key order, so the two directions are checked apart as well as in
 * round trips. Reading accepts absent keys, unknown keys and some older forms; writing uses the
 * current form; malformed values end in RenderingInfoCodingError.
 */
#include "TessaryShared/annotation/UnifiedLayerInfo.h"

#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>

namespace {

using namespace TessaryShared;
using Json = RenderingInfoJson;
using Info = UnifiedLayerInfo;
using Mode = UnifiedLayerInfo::MonochromeMode;
using Level = UnifiedLayerInfo::UnifiedHierarchyLevel;

Info read(const char *text)
{
    return decodeRenderingInfo<Info>(Json::parse(text));
}

// Lists the keys in the order in which the object hands them out, which lets a test pin the order
// they were written in.
std::vector<std::string> keysOf(const Json &json)
{
    std::vector<std::string> keys;
    for (const auto &[key, value] : json.items())
        keys.push_back(key);
    return keys;
}

TEST(UnifiedLayerInfo, DefaultWritesItsModesAndShapeGroupBehaviourOnly)
{
    const Json json = encodeRenderingInfo(Info::defaultValue());
    // Compared as text, so key order is part of the check. Full opacity and unset flags leave no
    // key behind.
    EXPECT_EQ(json.dump(),
              R"({"monochrome":"draw","multicolor":{"color":"tintColor"},"hierarchical":0,"shapeGroupBehavior":"draw"})");
    EXPECT_EQ(decodeRenderingInfo<Info>(json), Info::defaultValue());
    EXPECT_EQ(&Info::defaultValue(), &Info::defaultValue());
}

TEST(UnifiedLayerInfo, MissingKeysReadAsAbsentModesNotAsTheDefault)
{
    const Info info = read("{}");
    EXPECT_EQ(info, Info());
    EXPECT_FALSE(info.monochrome);
    EXPECT_FALSE(info.multicolor);
    EXPECT_FALSE(info.hierarchical);
    // The exception among the modes: this field is not optional, so an absent key reads as draw.
    EXPECT_EQ(info.shapeGroupBehavior, Mode::draw);
    EXPECT_FALSE(info.hasDraw());
    // Unknown keys (a node's own, or newer ones) are ignored.
    EXPECT_EQ(read(R"({"type":"layer","components":[1],"future":{"x":1}})"), Info());
}

TEST(UnifiedLayerInfo, EveryFieldRoundTripsInKeyOrder)
{
    // The flags are all true here so that each one's key has to appear; the default value above
    // writes none of them.
    Info info(Mode::erase, Info::MulticolorInfo(ColorName("systemRedColor"), Percentage(0.4f)), Level::tertiary,
              true, true, true, true, Mode::erase, {"z", "a"}, {}, true);
    // These coordinates are exact in binary, so the equality check at the end does not hinge on
    // rounding.
    info.drawRailRoadTies.regular.ties.push_back(RailRoadTie(GkPoint{0.25, 0.5}, GkPoint{0.75, 0.5}, 2));
    // The first member, the angle, is 0 because it is not written; another value would break the
    // round trip below.
    info.gradientInfo = GradientInfo{0, false, true};

    const Json json = encodeRenderingInfo(info);
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"monochrome", "multicolor", "hierarchical", "autovariable",
                                                       "clearBehind", "canPulse", "canRotate", "tags",
                                                       "shapeGroupBehavior", "drawRailRoadTies",
                                                       "enableVariableDraw", "gradient"}));
    EXPECT_EQ(json["tags"], Json::parse(R"(["z","a"])")); // the user's order, not sorted
    // Opacity is stored as a whole percentage: 0.4f becomes 40.
    EXPECT_EQ(json["multicolor"], Json::parse(R"({"color":"systemRedColor","opacity":40})"));
    EXPECT_EQ(json["gradient"], Json::parse(R"({"alignToLayer":false,"optOut":true})"));
    EXPECT_EQ(decodeRenderingInfo<Info>(json), info);
}

TEST(UnifiedLayerInfo, ReadsOlderForms)
{
    // In the older boolean form true means draw, and false means that the mode is absent, not that
    // it erases.
    EXPECT_EQ(read(R"({"monochrome":true})").monochrome, Mode::draw);
    EXPECT_EQ(read(R"({"monochrome":false})").monochrome, std::nullopt);
    EXPECT_EQ(read(R"({"monochrome":"erase"})").monochrome, Mode::erase);
    EXPECT_TRUE(read(R"({"clearbehind":true})").clearBehind);
    // When both spellings are present the current one wins, even if it says false.
    EXPECT_FALSE(read(R"({"clearbehind":true,"clearBehind":false})").clearBehind);
    EXPECT_EQ(read(R"({"hierarchical":-1})").hierarchical, Level::erase);

    // Written back in the current form only.
    const Json json = encodeRenderingInfo(read(R"({"monochrome":true,"clearbehind":true})"));
    // shapeGroupBehavior appears although the input did not have it, so rewriting an old object
    // can add a key.
    EXPECT_EQ(json, Json::parse(R"({"monochrome":"draw","clearBehind":true,"shapeGroupBehavior":"draw"})"));
}

TEST(UnifiedLayerInfo, MulticolorOpacityIsWrittenOnlyWhenItMatters)
{
    // readBack is the percentage after a round trip, and it can differ from the input. The erase
    // colour drops its opacity, so 0.4 comes back as 100. 0.996 rounds to 100 percent, counts as
    // full and is left out as well.
    struct Case {
        const char *color;
        float opacity;
        const char *json;
        std::int64_t readBack;
    };
    const Case cases[] = {
        {"erase", 0.4f, R"({"color":"erase"})", 100},
        {"systemBlueColor", 1.0f, R"({"color":"systemBlueColor"})", 100},
        {"systemBlueColor", 0.996f, R"({"color":"systemBlueColor"})", 100},
        {"systemBlueColor", 0.5f, R"({"color":"systemBlueColor","opacity":50})", 50},
    };
    for (const auto &c : cases) {
        const Info::MulticolorInfo multicolor(ColorName(c.color), Percentage(c.opacity));
        const Json json = encodeRenderingInfo(multicolor);
        EXPECT_EQ(json, Json::parse(c.json)) << c.color << " " << c.opacity;
        // An absent opacity reads as 100, which is why it can be left out when writing.
        EXPECT_EQ(decodeRenderingInfo<Info::MulticolorInfo>(json).opacity.intValue(), c.readBack);
    }
}

TEST(UnifiedLayerInfo, GradientAngleIsNotStored)
{
    Info info;
    info.gradientInfo = GradientInfo{30, true, false};
    const Info back = decodeRenderingInfo<Info>(encodeRenderingInfo(info));
    // The angle of 30 comes back as 0 while both flags survive, so a caller that needs the angle
    // must keep it elsewhere.
    EXPECT_EQ(back.gradientInfo, (GradientInfo{0, true, false}));
    EXPECT_EQ(read(R"({"gradient":{}})").gradientInfo, GradientInfo{});
}

TEST(UnifiedLayerInfo, RefusesMalformedValues)
{
    // Types are not converted: 1 is no boolean and "0" is no level. The boolean form that
    // monochrome still accepts is refused for shapeGroupBehavior. An opacity of 0.5 is refused
    // because the stored value is a whole percentage, not a fraction.
    const char *cases[] = {
        R"({"monochrome":"draws"})",
        R"({"monochrome":1})",
        R"({"shapeGroupBehavior":"cut"})",
        R"({"shapeGroupBehavior":false})",
        R"({"hierarchical":4})",
        R"({"hierarchical":-2})",
        R"({"hierarchical":"0"})",
        R"({"hierarchical":0.5})",
        R"({"multicolor":{"opacity":50}})",
        R"({"multicolor":{"color":"tintColor","opacity":0.5}})",
        R"({"multicolor":"tintColor"})",
        R"({"autovariable":"true"})",
        R"({"canRotate":1})",
        R"({"enableVariableDraw":"yes"})",
        R"({"tags":[1]})",
        R"({"gradient":[]})",
        R"({"drawRailRoadTies":{"1":{"attachments":[]}}})",
        R"({"drawRailRoadTies":7})",
    };
    for (const char *text : cases)
        EXPECT_THROW(read(text), RenderingInfoCodingError) << text;
}

TEST(UnifiedLayerInfo, DerivedCopiesKeepTheRest)
{
    // The three modes start out absent, so whatever a derived copy fills in stands out.
    Info info(std::nullopt, std::nullopt, std::nullopt, true, false, true, false, Mode::draw, {"tag"}, {}, true);
    info.drawRailRoadTies.black.ties.push_back(RailRoadTie(GkPoint{0, 0}, GkPoint{1, 0}));

    // erasing sets the three modes and the shape group behaviour, even where a mode was absent,
    // and carries over tags, ties and flags.
    const Info erased = info.erasing();
    EXPECT_EQ(erased.monochrome, Mode::erase);
    EXPECT_EQ(erased.multicolor, Info::MulticolorInfo(ColorName::unifiedErase, Percentage::oneHundred));
    EXPECT_EQ(erased.hierarchical, Level::erase);
    EXPECT_EQ(erased.shapeGroupBehavior, Mode::erase);
    EXPECT_EQ(erased.tags, info.tags);
    EXPECT_EQ(erased.drawRailRoadTies, info.drawRailRoadTies);
    // An erasing layer counts as drawing something: the modes only have to be present.
    EXPECT_TRUE(erased.hasDraw());
    EXPECT_TRUE(erased.useAutovariable);

    const Info named = info.withMulticolorName(ColorName("systemGreenColor"));
    EXPECT_EQ(named.multicolor, Info::MulticolorInfo(ColorName("systemGreenColor"), Percentage::oneHundred));
    // Naming a multicolor colour does not switch on the other two modes.
    EXPECT_FALSE(named.monochrome);
    EXPECT_FALSE(named.hierarchical);

    EXPECT_TRUE(info.modifying([](Info &i) { i.canRotate = true; }).canRotate);
    // An exception from the callback reaches the caller unchanged.
    EXPECT_THROW(info.modifying([](Info &) { throw std::runtime_error("no"); }), std::runtime_error);
}

TEST(UnifiedLayerInfo, MulticolorEqualityGoesByWholePercent)
{
    // 99.4 percent rounds to 99, the same as 0.99, so the two are equal although their floats
    // differ.
    EXPECT_EQ(Info::MulticolorInfo(ColorName("a"), Percentage(0.994f)),
              Info::MulticolorInfo(ColorName("a"), Percentage(0.99f)));
    EXPECT_NE(Info::MulticolorInfo(ColorName("a"), Percentage(0.5f)),
              Info::MulticolorInfo(ColorName("b"), Percentage(0.5f)));
}

TEST(WiggleDirection, LinearAngles)
{
    constexpr double pi = std::numbers::pi;
    struct Case {
        WiggleDirection direction;
        std::optional<double> leftToRight, rightToLeft;
    };
    // Angles start at right and grow towards down, as on a screen whose y axis points downwards:
    // pi / 2 gives cosine 0 and sine 1. left and right ignore the writing direction, while forward
    // and backward swap between 0 and pi. The two rotations and custom have no linear angle.
    const Case cases[] = {
        {WiggleDirection::up, 3 * pi / 2, 3 * pi / 2},
        {WiggleDirection::down, pi / 2, pi / 2},
        {WiggleDirection::left, pi, pi},
        {WiggleDirection::right, 0.0, 0.0},
        {WiggleDirection::forward, 0.0, pi},
        {WiggleDirection::backward, pi, 0.0},
        {WiggleDirection::clockwise, std::nullopt, std::nullopt},
        {WiggleDirection::counterclockwise, std::nullopt, std::nullopt},
        {WiggleDirection::custom, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(WiggleDirections::rawValue(c.direction)));
        // The optionals are compared without a tolerance, so linearAngle must yield the very same
        // double as the expression in the table.
        EXPECT_EQ(WiggleDirections::linearAngle(c.direction, false), c.leftToRight);
        EXPECT_EQ(WiggleDirections::linearAngle(c.direction, true), c.rightToLeft);
    }
    // A literal number as a second check, independent of the expressions built from pi above.
    EXPECT_NEAR(*WiggleDirections::linearAngle(WiggleDirection::up, false), 4.71238898038469, 1e-14);
}

TEST(WiggleDirection, RawValuesAndTitles)
{
    // Loops over allCases, so a case added to that list is covered without touching the test.
    for (const auto direction : WiggleDirections::allCases)
        EXPECT_EQ(WiggleDirections::fromRawValue(WiggleDirections::rawValue(direction)), direction);
    // Raw values are matched with regard to case, and an unknown one gives an empty optional
    // instead of a fallback.
    EXPECT_EQ(WiggleDirections::fromRawValue("Up"), std::nullopt);
    EXPECT_EQ(WiggleDirections::rawValue(WiggleDirection::counterclockwise), "counterclockwise");
    EXPECT_EQ(RotationDirections::fromRawValue("counterclockwise"), RotationDirection::counterclockwise);
    EXPECT_EQ(WiggleDirectionCategories::fromRawValue(2), WiggleDirectionCategory::fixed);
    // 2 is still a category and 3 is not, so a stored number has to be checked before it is used.
    EXPECT_EQ(WiggleDirectionCategories::fromRawValue(3), std::nullopt);

    // Without a translation the key itself is the title.
    EXPECT_EQ(WiggleDirectionCategories::localizedTitle(WiggleDirectionCategory::none), "Default");
    EXPECT_EQ(WiggleDirections::localizedTitle(WiggleDirection::custom), "Custom");
    // The title differs from the raw value "counterclockwise" in its capital, so a title must not
    // be fed to fromRawValue.
    EXPECT_EQ(RotationDirections::localizedTitle(RotationDirection::counterclockwise), "Counterclockwise");
    EXPECT_TRUE(hasContent("x"));
    EXPECT_FALSE(hasContent(""));
}

} // namespace
