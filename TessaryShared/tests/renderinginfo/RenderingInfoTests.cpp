/*
 * Fixes the JSON form of the rendering info and the value rules beneath it. Percentages come
 * first, because equality, emptiness and inversion of the larger types all go by their whole
 * percent. The shared info is then written, read and refused key by key, including older spellings
 * that are read but not written back. The per-mode layer infos place one key of their own beside
 * those shared keys and are lenient about that key alone. Refusals surface as
 * RenderingInfoCodingError, and the small helpers at the top build inputs or extract the error's
 * case.
 */
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/renderinginfo/ModeLayerInfos.h"
#include "TessaryShared/renderinginfo/Percentage.h"
#include "TessaryShared/renderinginfo/RenderingInfoCoding.h"
#include "TessaryShared/renderinginfo/SharedRenderingInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

using namespace TessaryShared;
using Json = RenderingInfoJson;

SharedRenderingInfo withOpacity(float opacity)
{
    SharedRenderingInfo info;
    info.opacity = Percentage(opacity);
    return info;
}

SharedRenderingInfo withThreshold(float threshold)
{
    SharedRenderingInfo info;
    info.variableThreshold = Percentage(threshold);
    return info;
}

SharedRenderingInfo readShared(const Json &json)
{
    return decodeRenderingInfo<SharedRenderingInfo>(json);
}

// Returns only the case of the error, so that tables can tell a wrong type from a bad value. An
// exception of another type is not caught here and fails the calling test.
RenderingInfoCodingError::Case readError(const Json &json)
{
    try {
        readShared(json);
    } catch (const RenderingInfoCodingError &error) {
        return error.errorCase();
    }
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and a placeholder returned. No refusal table expects invalidValue, so the caller's
    // comparison fails as well.
    ADD_FAILURE() << "read succeeded: " << json.dump();
    return RenderingInfoCodingError::Case::invalidValue;
}

// MARK: percentages

TEST(Percentage, WholePercentRoundsInSinglePrecisionHalfAwayFromZero)
{
    struct Case {
        float fraction;
        std::int64_t percent;
    };
    // 0.285f is stored slightly below 0.285. Multiplied by 100 in single precision it lands on
    // exactly 28.5 and rounds to 29; in double precision it would stay just under 28.5 and give
    // 28.
    const Case cases[] = {
        {0.125f, 13}, {0.285f, 29}, {0.994f, 99}, {0.995f, 100}, {0.0049f, 0},
        {-0.125f, -13}, {0.0f, 0}, {-0.0f, 0}, {1.0f, 100}, {2.5f, 250},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Percentage(c.fraction).intValue(), c.percent) << c.fraction;
}

// Converting a NaN or out-of-range float to an integer is undefined in C++, so such inputs need an
// answer before the cast: NaN gives 0 and the rest saturate. The largest float already overflows
// to infinity when multiplied by 100.
TEST(Percentage, WholePercentIsTotal)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(wholePercent(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(wholePercent(inf), max);
    EXPECT_EQ(wholePercent(-inf), min);
    EXPECT_EQ(wholePercent(std::numeric_limits<float>::max()), max);
    EXPECT_EQ(wholePercent(-std::numeric_limits<float>::max()), min);
    EXPECT_EQ(wholePercent(-0x1p61f), -0x1p63); // exactly the lowest 64-bit value
}

TEST(Percentage, EqualityOrderAndHashGoByWholePercent)
{
    // 99.4 and 99.0 both round to 99. An EXPECT_EQ on percentages therefore proves no more than
    // the same whole percent; exact values need floatValue.
    EXPECT_EQ(Percentage(0.994f), Percentage(0.99f));
    EXPECT_EQ(Percentage(0.995f), Percentage::oneHundred);
    EXPECT_EQ(Percentage(0.335f), Percentage::fromIntValue(34));
    EXPECT_LT(Percentage(0.5f), Percentage(0.51f));
    EXPECT_FALSE(Percentage(0.5f) < Percentage(0.504f));
    // Equal values must hash alike, or the unordered set below could keep both. Hashing the raw
    // float would break this for 0.994 and 0.99.
    EXPECT_EQ(std::hash<Percentage>{}(Percentage(0.994f)), std::hash<Percentage>{}(Percentage(0.99f)));
    EXPECT_EQ(std::hash<Percentage>{}(Percentage(0.0f)), std::hash<Percentage>{}(Percentage(-0.0f)));

    std::unordered_set<Percentage> set{Percentage(0.994f), Percentage(0.99f), Percentage(0.5f)};
    // The first two entries collapse into 99 %, which leaves 99 % and 50 %.
    EXPECT_EQ(set.size(), 2u);

    Percentage p;
    p.setIntValue(42);
    EXPECT_FLOAT_EQ(p.floatValue, 0.42f);
    p.setGkFloatValue(0.25);
    EXPECT_EQ(p.intValue(), 25);
    EXPECT_DOUBLE_EQ(p.gkFloatValue(), 0.25);
}

TEST(Percentage, CodesAsASingleWholePercent)
{
    EXPECT_EQ(encodePercentage(Percentage(0.285f)), Json(29));
    EXPECT_EQ(decodePercentage(Json(29)), Percentage(0.29f));
    // A lone percentage has no fraction form, so 0.5 is refused here, while the "variable" key of
    // the shared info accepts it as 50 %.
    EXPECT_THROW(decodePercentage(Json(0.5)), RenderingInfoCodingError);
    EXPECT_THROW(decodePercentage(Json("50")), RenderingInfoCodingError);
    // wholePercent would turn NaN into 0, so writing has to refuse it rather than store a
    // plausible 0 %.
    EXPECT_THROW(encodePercentage(Percentage(std::numeric_limits<float>::quiet_NaN())), RenderingInfoCodingError);
}

// MARK: shared rendering info

TEST(SharedRenderingInfo, AllDefaultsWriteOnlyTheMotionGroup)
{
    const SharedRenderingInfo info;
    const Json json = encodeRenderingInfo(info);
    // motionGroup is written even when it is 0; the other keys are left out at their defaults.
    // Reading does not depend on it, since an empty object gives the same info.
    EXPECT_EQ(json, Json::parse(R"({"motionGroup":0})"));
    EXPECT_EQ(readShared(json), info);
    EXPECT_EQ(readShared(Json::object()), info);
}

TEST(SharedRenderingInfo, WritesEveryKeyInOrder)
{
    // Sets each member away from its default, since a default other than the motion group's would
    // leave its key out and shorten the list below.
    SharedRenderingInfo info;
    info.opacity = Percentage(0.5f);
    info.variableThreshold = Percentage(0.34f);
    info.clearBehind = true;
    info.motionGroup = 3;
    info.canPulse = true;
    info.canRotate = true;
    info.tags = {"b", "a"};
    info.drawRailRoadTies.regular.ties.push_back(RailRoadTie(GkPoint{0.1, 0.2}, GkPoint{0.3, 0.4}));
    info.enableVariableDraw = true;
    info.gradientInfo = GradientInfo{30, true, false};

    const Json json = encodeRenderingInfo(info);
    // Collects the keys in iteration order, so this check relies on the JSON type keeping
    // insertion order.
    std::vector<std::string> keys;
    for (const auto &[key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"opacity", "variable", "clearBehind", "motionGroup", "canPulse",
                                               "canRotate", "tags", "drawRailRoadTies", "enableVariableDraw",
                                               "gradientInfo"}));
    EXPECT_EQ(json["opacity"], 50);
    EXPECT_EQ(json["variable"], 34);
    EXPECT_EQ(json["tags"], Json::parse(R"(["a","b"])"));
    EXPECT_EQ(json["gradientInfo"], Json::parse(R"({"alignToLayer":true,"optOut":false})"));

    // The angle of 30 is not among the written gradient keys, so it comes back as 0; the rest of
    // the info must survive unchanged.
    auto expected = info;
    expected.gradientInfo->angle = 0; // not stored
    EXPECT_EQ(readShared(json), expected);
}

TEST(SharedRenderingInfo, ReadsOldAndNewKeys)
{
    struct Case {
        const char *json;
        std::optional<std::int64_t> threshold; // whole percent
        bool clearBehind;
        std::int64_t opacity;
    };
    // For "variable" the number's form decides: 0.5 is a fraction and means 50 %, while the
    // integer 1 means 1 %. 0.9999999 is still a fraction and rounds to 100 %. When both spellings
    // of clearBehind are present the new one wins, even if it is false.
    const Case cases[] = {
        {R"({"variable":0.5})", 50, false, 100},
        {R"({"variable":50})", 50, false, 100},
        {R"({"variable":1})", 1, false, 100},     // an integer, not a fraction
        {R"({"variable":0})", 0, false, 100},
        {R"({"variable":100})", 100, false, 100},
        {R"({"variable":0.335})", 34, false, 100},
        {R"({"variable":0.9999999})", 100, false, 100},
        {R"({"variable":null})", std::nullopt, false, 100},
        {R"({"clearbehind":true})", std::nullopt, true, 100},
        {R"({"clearbehind":true,"clearBehind":false})", std::nullopt, false, 100},
        {R"({"opacity":0})", std::nullopt, false, 0},
        {R"({"opacity":40.0})", std::nullopt, false, 40},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const auto info = readShared(Json::parse(c.json));
        // Must be fatal: once both sides agree on having a threshold, the dereference below is
        // safe.
        ASSERT_EQ(info.variableThreshold.has_value(), c.threshold.has_value());
        if (c.threshold) {
            EXPECT_EQ(info.variableThreshold->intValue(), *c.threshold);
        }
        EXPECT_EQ(info.clearBehind, c.clearBehind);
        EXPECT_EQ(info.opacity.intValue(), c.opacity);
    }
}

TEST(SharedRenderingInfo, OlderFormsAreWrittenBackInTheNewForm)
{
    // 0.335 is read as a fraction and written as the integer 34; opacity 100 is the default and
    // disappears.
    const auto info = readShared(Json::parse(R"({"variable":0.335,"clearbehind":true,"opacity":100})"));
    EXPECT_EQ(encodeRenderingInfo(info), Json::parse(R"({"variable":34,"clearBehind":true,"motionGroup":0})"));

    // 99.5 % is 100 % and so is not written.
    EXPECT_EQ(encodeRenderingInfo(withOpacity(0.995f)),
              Json::parse(R"({"motionGroup":0})"));
}

TEST(SharedRenderingInfo, RefusesWrongTypesAndBadThresholds)
{
    using Case = RenderingInfoCodingError::Case;
    // The expected case separates form from range: 1.5 is neither a fraction nor an integer and is
    // a type mismatch, while -0.5, -1 and 101 have a usable form but lie outside 0 to 100. An
    // unknown master name under drawRailRoadTies also counts as corrupted data.
    const std::pair<const char *, Case> cases[] = {
        {R"({"variable":1.5})", Case::typeMismatch},  // neither a fraction below 1 nor an integer
        {R"({"variable":-0.5})", Case::dataCorrupted},
        {R"({"variable":-1})", Case::dataCorrupted},
        {R"({"variable":101})", Case::dataCorrupted},
        {R"({"variable":"50"})", Case::typeMismatch},
        {R"({"opacity":0.5})", Case::typeMismatch},   // only "variable" takes fractions
        {R"({"clearBehind":1})", Case::typeMismatch},
        {R"({"clearbehind":"yes"})", Case::typeMismatch},
        {R"({"motionGroup":"1"})", Case::typeMismatch},
        {R"({"motionGroup":1.5})", Case::typeMismatch},
        {R"({"canPulse":null,"canRotate":0})", Case::typeMismatch},
        {R"({"tags":"a"})", Case::typeMismatch},
        {R"({"tags":["a",1]})", Case::typeMismatch},
        {R"({"gradientInfo":true})", Case::typeMismatch},
        {R"({"gradientInfo":{"optOut":1}})", Case::typeMismatch},
        {R"({"drawRailRoadTies":{"x":{"ties":[]}}})", Case::dataCorrupted},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(readError(Json::parse(text)), expected) << text;

    EXPECT_THROW(readShared(Json::array()), RenderingInfoCodingError);
}

TEST(SharedRenderingInfo, NonFiniteThresholdsAreRefusedOnReadAndWrite)
{
    for (const double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        // Built by assignment because JSON text has no literal for infinity or NaN.
        Json json = Json::object();
        json["variable"] = v;
        EXPECT_EQ(readError(json), RenderingInfoCodingError::Case::dataCorrupted) << v;
    }

    for (const float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW(encodeRenderingInfo(withThreshold(v)),
                     RenderingInfoCodingError);
        EXPECT_THROW(encodeRenderingInfo(withOpacity(v)), RenderingInfoCodingError);
    }
}

TEST(SharedRenderingInfo, EmptinessIgnoresTagsTiesRotationDrawAndGradients)
{
    SharedRenderingInfo info;
    // Fills just the members that emptiness ignores. The changes below start from this same info,
    // so each failure of isEmpty is due to the one member changed.
    info.tags = {"x"};
    info.canRotate = true;
    info.enableVariableDraw = true;
    info.gradientInfo = GradientInfo{};
    info.drawRailRoadTies.black.ties.push_back(RailRoadTie(GkPoint{0, 0}, GkPoint{1, 1}));
    EXPECT_TRUE(info.isEmpty());

    // The opacity has to differ as a whole percent: 0.99 does, whereas 0.995 would round to 100
    // and still count as the default. A threshold of zero is a set threshold, not a missing one.
    const std::vector<std::function<void(SharedRenderingInfo &)>> changes{
        [](auto &i) { i.opacity = Percentage(0.99f); },
        [](auto &i) { i.variableThreshold = Percentage::zero; },
        [](auto &i) { i.clearBehind = true; },
        [](auto &i) { i.motionGroup = 1; },
        [](auto &i) { i.canPulse = true; },
    };
    for (std::size_t n = 0; n < changes.size(); ++n) {
        // A fresh copy per change keeps one change from hiding the effect of the next.
        auto changed = info;
        changes[n](changed);
        EXPECT_FALSE(changed.isEmpty()) << n;
    }

    SharedRenderingInfo clearing;
    clearing.clearBehind = true;
    EXPECT_FALSE(clearing.isInverted());
    // Inversion needs clearBehind together with an opacity of 0 %. 0.4 % rounds to 0, so an exact
    // zero is not required.
    clearing.opacity = Percentage(0.004f);
    EXPECT_TRUE(clearing.isInverted());
}

// MARK: subpath indices

TEST(RenderingInfoCoding, SubpathIndicesReadOldKeyAndWriteSortedComponents)
{
    // The result is a set, so repeats vanish and the order is ascending. "components" wins over
    // "subpaths" without merging, a null "components" falls through to the old key, and with
    // neither key the set is empty.
    const std::pair<const char *, std::set<SubpathIndex>> cases[] = {
        {R"({"subpaths":[3,1,3]})", {1, 3}},
        {R"({"components":[2],"subpaths":[5]})", {2}},
        {R"({"components":null,"subpaths":[5]})", {5}},
        {R"({})", {}},
    };
    for (const auto &[text, expected] : cases) {
        const Json json = Json::parse(text);
        EXPECT_EQ(RenderingInfoDecoder(json).decodeSubpathIndices(), expected) << text;
    }

    Json out = Json::object();
    RenderingInfoEncoder encoder(out);
    encoder.encodeSubpathIndices({3, 1});
    EXPECT_EQ(out, Json::parse(R"({"components":[1,3]})"));
    // An empty set is written as an empty array, not left out.
    Json empty = Json::object();
    RenderingInfoEncoder(empty).encodeSubpathIndices({});
    EXPECT_EQ(empty, Json::parse(R"({"components":[]})"));

    for (const char *bad : {R"({"components":"1"})", R"({"components":[1.5]})", R"({"subpaths":[true]})"}) {
        const Json json = Json::parse(bad);
        EXPECT_THROW(RenderingInfoDecoder(json).decodeSubpathIndices(), RenderingInfoCodingError) << bad;
    }
}

TEST(RenderingInfoCoding, EncoderRefusesNonFiniteNumbersAndNonObjects)
{
    Json json = Json::object();
    RenderingInfoEncoder encoder(json);
    EXPECT_THROW(encoder.encode(RenderingInfoCodingKey("x"), std::numeric_limits<double>::infinity()),
                 RenderingInfoCodingError);
    // A refused number must not leave a half-written key behind.
    EXPECT_FALSE(json.contains("x"));

    Json array = Json::array();
    EXPECT_THROW(RenderingInfoEncoder{array}, RenderingInfoCodingError);
    Json null;
    // Constructing the encoder is enough to turn a null value into an object. The braces matter:
    // with parentheses this statement would declare a variable named null.
    RenderingInfoEncoder{null};
    EXPECT_TRUE(null.is_object());
}

// MARK: variable mode

TEST(VariableMode, ModeWithDefault)
{
    // A layer's own mode wins unless it is default_; then the second argument decides, and without
    // one the result is color.
    EXPECT_EQ(modeWith(VariableMode::default_, std::nullopt), VariableMode::color);
    EXPECT_EQ(modeWith(VariableMode::default_, VariableMode::draw), VariableMode::draw);
    EXPECT_EQ(modeWith(VariableMode::draw, VariableMode::color), VariableMode::draw);
    EXPECT_EQ(modeWith(VariableMode::color, VariableMode::draw), VariableMode::color);
    EXPECT_EQ(variableModeFromRawValue(2), VariableMode::draw);
    EXPECT_EQ(variableModeFromRawValue(3), std::nullopt);
    EXPECT_EQ(label(VariableMode::default_), "Default");
}

// MARK: per-mode layer infos

TEST(ModeLayerInfos, CodeFlatWithTheirModeKeyFirst)
{
    // These two members are set so that the shared keys show up beside the mode key. The expected
    // texts hold them at the same level, not in a nested object.
    SharedRenderingInfo shared;
    shared.motionGroup = 2;
    shared.canPulse = true;

    EXPECT_EQ(encodeRenderingInfo(HierarchicalRenderingLayerInfo(HierarchyLevel::tertiary, shared)),
              Json::parse(R"({"level":2,"motionGroup":2,"canPulse":true})"));
    EXPECT_EQ(encodeRenderingInfo(MulticolorRenderingLayerInfo(ColorName("systemRedColor"), shared)),
              Json::parse(R"({"color":"systemRedColor","motionGroup":2,"canPulse":true})"));
    // Monochrome has no key of its own, so its form equals that of the shared info.
    EXPECT_EQ(encodeRenderingInfo(LayeredMonochromeRenderingLayerInfo(shared)),
              Json::parse(R"({"motionGroup":2,"canPulse":true})"));

    const Json hierarchical = Json::parse(R"({"level":3,"motionGroup":2,"canPulse":true})");
    EXPECT_EQ(decodeRenderingInfo<HierarchicalRenderingLayerInfo>(hierarchical),
              HierarchicalRenderingLayerInfo(HierarchyLevel::quaternary, shared));
}

TEST(ModeLayerInfos, FallBackOnMissingOrUnusableModeKeys)
{
    // A missing level, one outside 0 to 3 and one of the wrong type all read as primary. The
    // strictness of the shared keys does not extend to the mode key.
    for (const char *text : {R"({})", R"({"level":7})", R"({"level":-1})", R"({"level":"1"})"})
        EXPECT_EQ(decodeRenderingInfo<HierarchicalRenderingLayerInfo>(Json::parse(text)).level,
                  HierarchyLevel::primary)
            << text;
    // ColorName refuses a number when read on its own; inside a layer info the same input falls
    // back to the tint colour.
    for (const char *text : {R"({})", R"({"color":null})", R"({"color":3})"})
        EXPECT_EQ(decodeRenderingInfo<MulticolorRenderingLayerInfo>(Json::parse(text)).colorName, ColorName::tintColor)
            << text;
    // Errors of the shared keys still fail the read.
    EXPECT_THROW(decodeRenderingInfo<HierarchicalRenderingLayerInfo>(Json::parse(R"({"level":7,"opacity":0.5})")),
                 RenderingInfoCodingError);
}

TEST(ModeLayerInfos, EmptinessAndProviderAccessors)
{
    EXPECT_TRUE(HierarchicalRenderingLayerInfo().isEmpty());
    EXPECT_FALSE(HierarchicalRenderingLayerInfo(HierarchyLevel::secondary, {}).isEmpty());
    EXPECT_TRUE(MulticolorRenderingLayerInfo().isEmpty());
    EXPECT_FALSE(MulticolorRenderingLayerInfo(ColorName("systemRedColor"), {}).isEmpty());

    // The setters write through to sharedRenderingInfo, so the inversion and emptiness seen here
    // are those of the shared part.
    MulticolorRenderingLayerInfo info;
    info.setOpacity(Percentage::zero);
    info.setClearBehind(true);
    EXPECT_TRUE(info.isInverted());
    EXPECT_FALSE(info.isEmpty());
    EXPECT_EQ(info.sharedRenderingInfo.opacity, Percentage::zero);

    // isEmptyLayerSet is given local types with nothing but layers and their info, which shows how
    // little it asks of a layer set.
    struct Layer {
        HierarchicalRenderingLayerInfo info;
    };
    struct HierarchicalSet {
        std::vector<Layer> layers;
    };
    struct MonoLayer {
        LayeredMonochromeRenderingLayerInfo info;
    };
    struct MonochromeSet {
        std::vector<MonoLayer> layers;
    };
    EXPECT_TRUE(isEmptyLayerSet(HierarchicalSet{}));
    EXPECT_TRUE(isEmptyLayerSet(HierarchicalSet{{Layer{}}}));
    // One layer off its default is enough: the first is empty, but the second has the secondary
    // level.
    EXPECT_FALSE(isEmptyLayerSet(HierarchicalSet{{Layer{}, Layer{{HierarchyLevel::secondary, {}}}}}));
    EXPECT_TRUE(isEmptyLayerSet(MonochromeSet{}));
    // Monochrome differs from hierarchical here: a single layer with default info already makes
    // the set non-empty.
    EXPECT_FALSE(isEmptyLayerSet(MonochromeSet{{MonoLayer{}}}));
}

TEST(HierarchyLevel, RawValuesAndOrder)
{
    // Raw values run from 0 for primary to 3 for quaternary; numbers on either side give no level.
    // Falling back to primary is done by the layer info's decoder, not by this lookup.
    EXPECT_EQ(HierarchyLevels::fromRawValue(3), HierarchyLevel::quaternary);
    EXPECT_EQ(HierarchyLevels::fromRawValue(4), std::nullopt);
    EXPECT_EQ(HierarchyLevels::fromRawValue(-1), std::nullopt);
    EXPECT_LT(HierarchyLevel::primary, HierarchyLevel::quaternary);
    EXPECT_EQ(HierarchyLevels::defaultLevel, HierarchyLevel::primary);
}

} // namespace
