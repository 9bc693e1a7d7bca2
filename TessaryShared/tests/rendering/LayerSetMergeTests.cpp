/*
 * Checks how separate monochrome, hierarchical and multicolor layer sets become one unified set.
 * The builder merges them position by position when counts, subpaths and flags match; on a
 * disagreement it lines up the older layers one after another, each carrying its own mode. The
 * helpers build input sets from plain lists so that the case tables stay readable. The remaining
 * tests cover the automatic second gradient colour and the mapping of an angle to a point on the
 * border of the unit square.
 */
#include "TessaryShared/annotation/LayerSetMerge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace TessaryShared;

namespace {

SharedRenderingInfo shared(float opacity = 1, bool clearBehind = false, std::optional<float> threshold = std::nullopt,
                           bool canPulse = false, bool canRotate = false)
{
    SharedRenderingInfo info;
    info.opacity = Percentage(opacity);
    info.clearBehind = clearBehind;
    // The threshold is set just when one is given, so having no threshold stays distinct from a
    // threshold of 0.
    if (threshold)
        info.variableThreshold = Percentage(*threshold);
    info.canPulse = canPulse;
    info.canRotate = canRotate;
    // Never carried over.
    info.motionGroup = 7;
    info.tags = {"kept-out"};
    return info;
}

// Opacity 0 together with clear-behind is what the builder takes as an eraser; a drawing layer
// with clear-behind alone is not one.
SharedRenderingInfo eraser() { return shared(0, true); }

template <class Info>
Layer<Info> layerOf(Info info, SubpathIndexSet subpaths)
{
    return Layer<Info>(std::move(info), std::move(subpaths));
}

using MonoSet = LayerSet<LayeredMonochromeRenderingLayerInfo>;
using HierSet = LayerSet<HierarchicalRenderingLayerInfo>;
using MultiSet = LayerSet<MulticolorRenderingLayerInfo>;

// The order of the list is the order of the layers, and merging pairs layers by that position.
MonoSet monoSet(std::vector<std::pair<SharedRenderingInfo, SubpathIndexSet>> layers)
{
    MonoSet set;
    for (auto &[info, subpaths] : layers)
        set.layers.push_back(layerOf(LayeredMonochromeRenderingLayerInfo(info), subpaths));
    return set;
}

HierSet hierSet(std::vector<std::tuple<HierarchyLevel, SharedRenderingInfo, SubpathIndexSet>> layers)
{
    HierSet set;
    for (auto &[level, info, subpaths] : layers)
        set.layers.push_back(layerOf(HierarchicalRenderingLayerInfo(level, info), subpaths));
    return set;
}

MultiSet multiSet(std::vector<std::tuple<ColorName, SharedRenderingInfo, SubpathIndexSet>> layers)
{
    MultiSet set;
    for (auto &[name, info, subpaths] : layers)
        set.layers.push_back(layerOf(MulticolorRenderingLayerInfo(name, info), subpaths));
    return set;
}

using Mono = UnifiedLayerInfo::MonochromeMode;
using Level = UnifiedLayerInfo::UnifiedHierarchyLevel;

} // namespace

TEST(LayerSetMerge, EqualSetsMergeLayerByLayer)
{
    const auto mono = monoSet({{shared(), {0}}, {shared(1, true), {1, 2}}, {shared(), {3}}});
    const auto hier = hierSet({{HierarchyLevel::primary, shared(), {0}},
                               {HierarchyLevel::secondary, shared(1, true), {1, 2}},
                               {HierarchyLevel::quaternary, shared(), {3}}});
    // No multicolor set is passed. The two given sets agree in count, subpaths and flags at each
    // position, so three layers remain instead of six.
    const auto merged = UnifiedLayerSetBuilder().makeUnifiedLayerSet(mono, hier, std::nullopt);

    ASSERT_EQ(merged.layers.size(), 3u);
    const std::vector<Level> levels{Level::primary, Level::secondary, Level::quaternary};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto &info = merged.layers[i].info;
        EXPECT_EQ(info.monochrome, Mono::draw);
        EXPECT_EQ(info.hierarchical, levels[i]);
        EXPECT_FALSE(info.multicolor);
        EXPECT_EQ(merged.layers[i].subpathIndices, mono.layers[i].subpathIndices);
        // The helper puts the tag "kept-out" on the inputs, so an empty result shows that tags are
        // dropped and not merely unset.
        EXPECT_TRUE(info.tags.empty());
        EXPECT_TRUE(info.drawRailRoadTies.isEmpty());
        EXPECT_FALSE(info.gradientInfo);
        EXPECT_EQ(info.shapeGroupBehavior, Mono::draw);
    }
    // Clear-behind is set on the middle input layers alone, so the flag has to be carried position
    // by position.
    EXPECT_TRUE(merged.layers[1].info.clearBehind);
    EXPECT_FALSE(merged.layers[0].info.clearBehind);
}

TEST(LayerSetMerge, DisagreementFallsBackToOneLayerPerOlderLayer)
{
    struct Case {
        const char *name;
        MonoSet mono;
        HierSet hier;
        std::size_t expected;
    };
    // A single mismatch discards the merge for the whole set, even when other positions agree. The
    // result then has the sum of both counts: 3 + 2 = 5, 2 + 2 = 4 and 1 + 1 = 2.
    const std::vector<Case> cases{
        {"different counts",
         monoSet({{shared(), {0}}, {shared(), {1}}, {shared(), {2}}}),
         hierSet({{HierarchyLevel::primary, shared(), {0}}, {HierarchyLevel::secondary, shared(), {1}}}), 5},
        {"different subpaths at one position",
         monoSet({{shared(), {0}}, {shared(), {1}}}),
         hierSet({{HierarchyLevel::primary, shared(), {0}}, {HierarchyLevel::primary, shared(), {1, 2}}}), 4},
        {"different canRotate",
         monoSet({{shared(1, false, std::nullopt, true, true), {0}}}),
         hierSet({{HierarchyLevel::primary, shared(1, false, std::nullopt, true, false), {0}}}), 2},
        {"one has a threshold, the other not",
         monoSet({{shared(1, false, 0.5f), {0}}}),
         hierSet({{HierarchyLevel::primary, shared(), {0}}}), 2},
        {"different clearBehind on drawing layers",
         monoSet({{shared(1, true), {0}}}),
         hierSet({{HierarchyLevel::primary, shared(1, false), {0}}}), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto merged = UnifiedLayerSetBuilder().makeUnifiedLayerSet(c.mono, c.hier, std::nullopt);
        ASSERT_EQ(merged.layers.size(), c.expected);
        // Monochrome layers first, each with only its own mode's info.
        for (std::size_t i = 0; i < c.mono.layers.size(); ++i) {
            EXPECT_TRUE(merged.layers[i].info.monochrome);
            EXPECT_FALSE(merged.layers[i].info.hierarchical);
            EXPECT_EQ(merged.layers[i].subpathIndices, c.mono.layers[i].subpathIndices);
        }
        for (std::size_t i = c.mono.layers.size(); i < c.expected; ++i) {
            EXPECT_FALSE(merged.layers[i].info.monochrome);
            EXPECT_TRUE(merged.layers[i].info.hierarchical);
        }
    }
}

TEST(LayerSetMerge, ErasersBecomeEraseInTheirMode)
{
    // A hierarchical eraser beside a drawing monochrome layer: clear-behind
    // comes from the drawing layer, which is not an eraser.
    const auto mono = monoSet({{shared(1, false), {0}}});
    const auto hier = hierSet({{HierarchyLevel::secondary, eraser(), {0}}});
    const auto multi = multiSet({{ColorName::systemRedColor, eraser(), {0}}});
    const auto merged = UnifiedLayerSetBuilder().makeUnifiedLayerSet(mono, hier, multi);
    ASSERT_EQ(merged.layers.size(), 1u);
    const auto &info = merged.layers[0].info;
    EXPECT_EQ(info.monochrome, Mono::draw);
    // Each mode is judged by itself. The level secondary and the colour red are lost, replaced by
    // erase and unifiedErase, the latter at full opacity although the input had 0. The monochrome
    // mode in the same layer still draws.
    EXPECT_EQ(info.hierarchical, Level::erase);
    ASSERT_TRUE(info.multicolor);
    EXPECT_EQ(info.multicolor->colorName, ColorName::unifiedErase);
    EXPECT_EQ(info.multicolor->opacity, Percentage::oneHundred);
    EXPECT_FALSE(info.clearBehind);

    // Every layer an eraser: clear-behind false.
    const auto allErase = UnifiedLayerSetBuilder().makeUnifiedLayerSet(monoSet({{eraser(), {0}}}), std::nullopt,
                                                                        std::nullopt);
    ASSERT_EQ(allErase.layers.size(), 1u);
    EXPECT_EQ(allErase.layers[0].info.monochrome, Mono::erase);
    // The eraser's own clear-behind flag is true, so false here means that it is not copied from
    // an eraser.
    EXPECT_FALSE(allErase.layers[0].info.clearBehind);
}

TEST(LayerSetMerge, FallbackLayersKeepFlagsAndColours)
{
    const auto mono = monoSet({{eraser(), {0}}});
    const auto multi = multiSet({{ColorName::systemGreenColor, shared(0.5f, true, 0.3f, true, true), {1}},
                                 {ColorName::systemRedColor, eraser(), {2}}});
    // One monochrome layer against two multicolor ones cannot merge, so the result holds 1 + 2
    // layers, the monochrome one first.
    const auto merged = UnifiedLayerSetBuilder().makeUnifiedLayerSet(mono, std::nullopt, multi);
    ASSERT_EQ(merged.layers.size(), 3u);

    EXPECT_EQ(merged.layers[0].info.monochrome, Mono::erase);
    EXPECT_FALSE(merged.layers[0].info.clearBehind);

    const auto &green = merged.layers[1].info;
    ASSERT_TRUE(green.multicolor);
    EXPECT_EQ(green.multicolor->colorName, ColorName::systemGreenColor);
    EXPECT_EQ(green.multicolor->opacity.intValue(), 50);
    EXPECT_TRUE(green.clearBehind);
    // The green layer's threshold of 0.3 arrives as a plain flag.
    EXPECT_TRUE(green.useAutovariable);
    EXPECT_TRUE(green.canPulse);
    EXPECT_TRUE(green.canRotate);
    EXPECT_FALSE(green.monochrome);
    EXPECT_EQ(merged.layers[1].subpathIndices, SubpathIndexSet{1});

    EXPECT_EQ(merged.layers[2].info.multicolor->colorName, ColorName::unifiedErase);
    EXPECT_EQ(merged.layers[2].info.multicolor->opacity, Percentage::oneHundred);
}

TEST(LayerSetMerge, EmptyInputs)
{
    const UnifiedLayerSetBuilder builder;
    EXPECT_TRUE(builder.makeUnifiedLayerSet(std::nullopt, std::nullopt, std::nullopt).layers.empty());
    // With no sets at all the merge reports no result, while the full build above gives an empty
    // set. Two present but empty sets do agree, so they give a result with zero layers.
    EXPECT_FALSE(builder.mergeLayerByLayer(std::nullopt, std::nullopt, std::nullopt));
    const auto empty = builder.mergeLayerByLayer(MonoSet(), HierSet(), std::nullopt);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->layers.empty());
}

TEST(AutomaticGradient, WhiteDarkensToEightyNinePercentAndComesSecond)
{
    // The lighter stop comes first. White cannot get lighter, so the derived colour is darker and
    // takes second place, with each channel near 0.89.
    const auto stops = AutomaticGradient::gradientColorForColor(GkColor::white());
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0], GkColor::white());
    for (double c : stops[1].components)
        EXPECT_NEAR(c, 0.89, 1e-6);
    EXPECT_DOUBLE_EQ(stops[1].alpha, 1);
}

TEST(AutomaticGradient, DarkColoursLightenAndComeFirst)
{
    const GkColor navy = GkColor::sRGB(0.0, 0.0, 0.4, 0.5);
    const auto stops = AutomaticGradient::gradientColorForColor(navy);
    ASSERT_EQ(stops.size(), 2u);
    // Here the given colour is second because the derived one is lighter. The alpha of 0.5 passes
    // over unchanged.
    EXPECT_EQ(stops[1], navy);
    const auto &derived = stops[0];
    EXPECT_DOUBLE_EQ(derived.alpha, 0.5);
    // Lighter, and every component stays inside 0…1.
    EXPECT_GT(derived.components[2], navy.components[2]);
    for (double c : derived.components) {
        EXPECT_GE(c, 0.0);
        EXPECT_LE(c, 1.0);
    }
    EXPECT_GT(AutomaticGradient::lightness(derived.components[0], derived.components[1], derived.components[2]),
              AutomaticGradient::lightness(0, 0, 0.4));
}

TEST(AutomaticGradient, LightnessOfReferenceColours)
{
    // The scale is L* divided by 100, hence 0.5339 for mid grey.
    EXPECT_NEAR(AutomaticGradient::lightness(1, 1, 1), 1.0, 1e-6);
    EXPECT_NEAR(AutomaticGradient::lightness(0, 0, 0), 0.0, 1e-9);
    // Mid grey (sRGB 0.5) has L* about 53.4.
    EXPECT_NEAR(AutomaticGradient::lightness(0.5, 0.5, 0.5), 0.5339, 1e-3);
}

TEST(AutomaticGradient, UnreadableColourStandsAlone)
{
    const GkColor broken = GkColor::sRGB(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    const auto stops = AutomaticGradient::gradientColorForColor(broken);
    ASSERT_EQ(stops.size(), 1u);
    // NaN is unequal to itself, so the stop is tested with isnan instead of being compared with
    // the input.
    EXPECT_TRUE(std::isnan(stops[0].components[0]));
}

TEST(UnitPoint, WalksTheBorderOfTheUnitSquare)
{
    const double pi = std::numbers::pi;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double angle;
        std::optional<UnitPoint> expected; // none: only on the border
    };
    // Angles are in radians and turn counter-clockwise on a view whose y grows downwards: pi / 2
    // is the top (0.5, 0) and pi / 4 the corner (1, 0). Full turns are removed, so 4 pi + pi / 2
    // lands on the top again.
    const std::vector<Case> cases{
        {0, UnitPoint{1, 0.5}},
        {pi / 2, UnitPoint{0.5, 0}},
        {pi, UnitPoint{0, 0.5}},
        {3 * pi / 2, UnitPoint{0.5, 1}},
        {pi / 4, UnitPoint{1, 0}},
        {3 * pi / 4, UnitPoint{0, 0}},
        {5 * pi / 4, UnitPoint{0, 1}},
        {7 * pi / 4, UnitPoint{1, 1}},
        {2 * pi, UnitPoint{1, 0.5}},
        {-pi / 2, UnitPoint{0.5, 1}},
        {4 * pi + pi / 2, UnitPoint{0.5, 0}},
        {-1e9 * 2 * pi, std::nullopt},
        {1e300, std::nullopt},
        // Angles that are not finite count as 0 rather than never ending.
        {inf, UnitPoint{1, 0.5}},
        {-inf, UnitPoint{1, 0.5}},
        {std::numeric_limits<double>::quiet_NaN(), UnitPoint{1, 0.5}},
        // Overflows to infinity in degrees.
        {std::numeric_limits<double>::max(), UnitPoint{1, 0.5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.angle);
        const UnitPoint p = unitPoint(c.angle);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 1);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 1);
        // The exact comparison demands that one coordinate is precisely 0 or 1, not merely near
        // it. Rows without an expected point rest on this and the range checks, as rounding in
        // such large angles blurs the direction.
        EXPECT_TRUE(p.x == 0 || p.x == 1 || p.y == 0 || p.y == 1);
        if (c.expected) {
            EXPECT_NEAR(p.x, c.expected->x, 1e-6);
            EXPECT_NEAR(p.y, c.expected->y, 1e-6);
        }
    }
}
