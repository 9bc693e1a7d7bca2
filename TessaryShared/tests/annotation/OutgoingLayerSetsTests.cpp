/*
 * Follows an annotation's layer tree to the layers handed out for drawing, in monochrome,
 * multicolour and hierarchical mode. TreeBuilder collects the nodes and makes the annotation;
 * makeDeliverables() then flattens it into layers that hold one optional info per mode. The
 * constructed layer sets give the same for a single mode, and OutgoingLayerSets reduces them to
 * plain lists of subpath indices for JSON. Variable thresholds, motion groups, erasing and tags
 * are worked out on the way, so expected values depend on the order of the layers and on which of
 * them take part in a mode.
 */
#include "TessaryShared/annotation/OutgoingLayerSets.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"

#include "UnifiedTreeBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TessaryShared;
using Info = UnifiedLayerInfo;
using Order = UnifiedSymbolAnnotation::VariableColorOrder;

using UnifiedTreeTesting::automatic;
using UnifiedTreeTesting::drawing;
using UnifiedTreeTesting::TreeBuilder;
using UnifiedTreeTesting::with;

// Gives -1 for a layer without a threshold. Thresholds are percentages from 0 to 100, so -1 cannot
// be mistaken for one, and the list keeps one entry per layer.
std::vector<std::int64_t> thresholds(const ConstructedLayerSet<MulticolorRenderingLayerInfo> &set)
{
    std::vector<std::int64_t> result;
    for (const auto &layer : set.layers)
        result.push_back(layer.info.sharedRenderingInfo.variableThreshold
                             ? layer.info.sharedRenderingInfo.variableThreshold->intValue()
                             : -1);
    return result;
}

TEST(Deliverables, EmptyTreeGivesNothing)
{
    const UnifiedSymbolAnnotation annotation;
    EXPECT_TRUE(annotation.makeDeliverables().layers.empty());
    // For an empty tree a mode's set is absent, not present with no layers. That is why the
    // encoded object below has no keys at all.
    EXPECT_FALSE(annotation.monochromeConstructedLayerSet());
    EXPECT_FALSE(annotation.multicolorConstructedLayerSet());
    EXPECT_FALSE(annotation.hierarchicalConstructedLayerSet());
    const OutgoingLayerSets outgoing(annotation);
    EXPECT_EQ(outgoing, OutgoingLayerSets());
    EXPECT_EQ(outgoing.encode().dump(), "{}");
}

TEST(Deliverables, AutomaticThresholdsSplitEvenlyOneAboveTheShare)
{
    // With n automatic layers, the share of each is k/n as a rounded percentage, plus one unless k
    // is 0. For three layers 2/3 gives 67 + 1 = 68, 1/3 gives 33 + 1 = 34, and the last gets 0.
    // The opposite order mirrors the list.
    const struct {
        int count;
        Order order;
        std::vector<std::int64_t> expected; // in flattened order
    } cases[] = {
        {1, Order::frontToBack, {0}},
        {3, Order::frontToBack, {68, 34, 0}},
        {3, Order::backToFront, {0, 34, 68}},
        {4, Order::frontToBack, {76, 51, 26, 0}},
        {4, Order::backToFront, {0, 26, 51, 76}},
    };
    for (const auto &c : cases) {
        TreeBuilder builder;
        for (int i = 0; i < c.count; ++i)
            builder.layer("root", with(drawing(), automatic));
        const UnifiedSymbolAnnotation annotation = builder.annotation(c.order);
        // The set is dereferenced directly, which relies on the builder having added at least one
        // layer; without layers there would be no set.
        EXPECT_EQ(thresholds(*annotation.multicolorConstructedLayerSet()), c.expected) << c.count;
        // Every mode hands them out alike.
        const auto deliverables = annotation.makeDeliverables();
        for (std::size_t i = 0; i < deliverables.layers.size(); ++i) {
            const DeliverableLayerInfo &info = deliverables.layers[i].info;
            EXPECT_EQ(info.monochrome->sharedRenderingInfo.variableThreshold->intValue(), c.expected[i]);
            EXPECT_EQ(info.hierarchical->sharedRenderingInfo.variableThreshold->intValue(), c.expected[i]);
        }
    }
}

TEST(Deliverables, AutomaticThresholdsNeverExceedOneHundredPercent)
{
    TreeBuilder builder;
    for (int i = 0; i < 201; ++i)
        builder.layer("root", with(drawing(), automatic));
    const std::vector<std::int64_t> values = thresholds(*builder.annotation().multicolorConstructedLayerSet());
    // 200/201 rounds to 100 and must not become 101.
    EXPECT_EQ(values.front(), 100); // 200/201 is 99.5 %, one above would be unreachable
    EXPECT_EQ(values.back(), 0);
    EXPECT_EQ(values[values.size() - 2], 0); // 1/201 rounds to 0 and stays the fraction
    for (std::int64_t v : values)
        EXPECT_LE(v, 100);
}

TEST(Deliverables, OnlyAutomaticLayersOfAModeShareItsThresholds)
{
    // Hidden in multicolour only; the layer stays automatic and still takes part in the other
    // modes.
    const Info hidden = with(drawing(), [](Info &i) {
        i.useAutovariable = true;
        i.multicolor->colorName = ColorName::hidden;
    });
    TreeBuilder builder;
    builder.layer("root", with(drawing(), automatic));
    builder.layer("root", hidden);
    builder.layer("root", drawing());
    const UnifiedSymbolAnnotation annotation = builder.annotation();
    const auto multicolor = *annotation.multicolorConstructedLayerSet();
    ASSERT_EQ(multicolor.layers.size(), 2u); // the hidden layer takes no part
    // The first layer is the only automatic one left in this mode, so it gets 0. The plain layer
    // has no threshold and shows as -1.
    EXPECT_EQ(thresholds(multicolor), (std::vector<std::int64_t>{0, -1}));
    // In monochrome both automatic layers count.
    const auto monochrome = *annotation.monochromeConstructedLayerSet();
    // Two automatic layers share the range here: 1/2 gives 50 + 1 = 51 for the front one and 0 for
    // the other. The third is not automatic and does not change the split.
    EXPECT_EQ(monochrome.layers[0].info.sharedRenderingInfo.variableThreshold->intValue(), 51);
    EXPECT_EQ(monochrome.layers[1].info.sharedRenderingInfo.variableThreshold->intValue(), 0);
    EXPECT_FALSE(monochrome.layers[2].info.sharedRenderingInfo.variableThreshold);
}

TEST(Deliverables, CompatibilityBelowFourHasNoMonochrome)
{
    TreeBuilder builder;
    builder.layer("root", drawing());
    // Covers the value just below the limit, the limit itself and no version at all; a missing
    // version counts as supporting monochrome.
    for (std::optional<std::int64_t> version : {std::optional<std::int64_t>(3), std::optional<std::int64_t>(4),
                                                std::optional<std::int64_t>()}) {
        // A new annotation is made in each round, so only the version differs between them.
        UnifiedSymbolAnnotation annotation = builder.annotation();
        annotation.compatibilityVersion = version;
        const bool monochrome = !version || *version >= 4;
        EXPECT_EQ(annotation.makeDeliverables().layers[0].info.monochrome.has_value(), monochrome);
        EXPECT_EQ(annotation.monochromeConstructedLayerSet().has_value(), monochrome);
        EXPECT_TRUE(annotation.multicolorConstructedLayerSet());
        EXPECT_TRUE(annotation.hierarchicalConstructedLayerSet());
        EXPECT_EQ(OutgoingLayerSets(annotation).monochrome.has_value(), monochrome);
    }
}

TEST(Deliverables, ErasingAndClearingPerMode)
{
    TreeBuilder builder;
    // Erasing is expressed in each mode as zero opacity together with clearBehind, while colour
    // and level come out as tintColor and primary. The second layer sets clearBehind alone and
    // keeps its own colour, opacity and level.
    builder.layer("root", drawing().erasing());
    builder.layer("root", with(drawing(), [](Info &i) {
        i.clearBehind = true;
        i.multicolor = Info::MulticolorInfo(ColorName::systemRedColor, Percentage::fromIntValue(40));
        i.hierarchical = Info::UnifiedHierarchyLevel::tertiary;
    }));
    // Copies the list out of a temporary result, so the references taken below stay valid for the
    // rest of the test.
    const auto layers = builder.annotation().makeDeliverables().layers;
    ASSERT_EQ(layers.size(), 2u);

    const DeliverableLayerInfo &erase = layers[0].info;
    EXPECT_EQ(erase.monochrome->sharedRenderingInfo.opacity, Percentage::zero);
    EXPECT_TRUE(erase.monochrome->sharedRenderingInfo.clearBehind);
    EXPECT_EQ(erase.multicolor->colorName, ColorName::tintColor);
    EXPECT_EQ(erase.multicolor->sharedRenderingInfo.opacity, Percentage::zero);
    EXPECT_TRUE(erase.multicolor->sharedRenderingInfo.clearBehind);
    EXPECT_EQ(erase.hierarchical->level, HierarchyLevel::primary);
    EXPECT_EQ(erase.hierarchical->sharedRenderingInfo.opacity, Percentage::zero);
    EXPECT_TRUE(erase.hierarchical->sharedRenderingInfo.clearBehind);

    const DeliverableLayerInfo &clear = layers[1].info;
    // The 40 percent belongs to the multicolour info alone, so the other two modes stay fully
    // opaque.
    EXPECT_EQ(clear.monochrome->sharedRenderingInfo.opacity, Percentage::oneHundred);
    EXPECT_TRUE(clear.monochrome->sharedRenderingInfo.clearBehind);
    EXPECT_EQ(clear.multicolor->colorName, ColorName::systemRedColor);
    EXPECT_EQ(clear.multicolor->sharedRenderingInfo.opacity.intValue(), 40);
    EXPECT_TRUE(clear.multicolor->sharedRenderingInfo.clearBehind);
    EXPECT_EQ(clear.hierarchical->level, HierarchyLevel::tertiary);
    EXPECT_EQ(clear.hierarchical->sharedRenderingInfo.opacity, Percentage::oneHundred);
}

TEST(Deliverables, PerModeInfosCarryTheLayersAnimationAndDrawSettings)
{
    RailRoadTieStore ties;
    ties.regular.ties = {RailRoadTie({0.1, 0.1}, {0.2, 0.2})};
    const Info info = with(drawing(), [&](Info &i) {
        i.canPulse = true;
        i.canRotate = true;
        // The repeated and unordered tags tell the two levels apart: the layer keeps the list as
        // given, while each mode holds a set in which b, a, b becomes a, b.
        i.tags = {"b", "a", "b"};
        i.drawRailRoadTies = ties;
        i.enableVariableDraw = true;
        i.gradientInfo = GradientInfo{0, true, false};
    });
    TreeBuilder builder;
    builder.layer("root", info, {2, 5});
    // at() throws when there is no layer, so an empty result fails the test instead of reading
    // past the end.
    const auto layer = builder.annotation().makeDeliverables().layers.at(0);
    EXPECT_EQ(layer.shape, ConstructedShape::subpathIndices({2, 5}));
    EXPECT_EQ(layer.info.tags, (std::vector<std::string>{"b", "a", "b"}));
    for (const SharedRenderingInfo &shared :
         {layer.info.monochrome->sharedRenderingInfo, layer.info.multicolor->sharedRenderingInfo,
          layer.info.hierarchical->sharedRenderingInfo}) {
        EXPECT_TRUE(shared.canPulse && shared.canRotate && shared.enableVariableDraw);
        EXPECT_EQ(shared.tags, (std::set<std::string>{"a", "b"}));
        EXPECT_EQ(shared.drawRailRoadTies, ties);
        EXPECT_EQ(shared.gradientInfo, (GradientInfo{0, true, false}));
        // Enabling variable draw does not by itself give a threshold; this layer was not made
        // automatic.
        EXPECT_FALSE(shared.variableThreshold);
    }
}

// Returns one number per layer in flattened order, read from monochrome, after checking that the
// other modes agree. Each layer must therefore have an info in all three modes, since the
// optionals are dereferenced unchecked.
std::vector<std::int64_t> motionGroups(const UnifiedSymbolAnnotation &annotation)
{
    std::vector<std::int64_t> groups;
    for (const auto &layer : annotation.makeDeliverables().layers) {
        const std::int64_t group = layer.info.monochrome->sharedRenderingInfo.motionGroup;
        EXPECT_EQ(layer.info.multicolor->sharedRenderingInfo.motionGroup, group);
        EXPECT_EQ(layer.info.hierarchical->sharedRenderingInfo.motionGroup, group);
        groups.push_back(group);
    }
    return groups;
}

TEST(Deliverables, MotionGroupsCountFromTheBack)
{
    // layer, together-group (layer, plain group (layer), together-group (layer)), plain group (layer, layer), layer
    TreeBuilder builder;
    // Worked from the back: the last layer is 0, and the two in the plain group get 1 and 2. The
    // together-group takes the single number 3 for all its layers, whatever groups lie inside it,
    // and the first layer gets 4. An inner group cannot split an outer one that animates together.
    builder.layer("root", drawing());
    const std::string together = builder.group("root", true);
    builder.layer(together, drawing());
    builder.layer(builder.group(together, false), drawing());
    builder.layer(builder.group(together, true), drawing());
    const std::string plain = builder.group("root", false);
    builder.layer(plain, drawing());
    builder.layer(plain, drawing());
    builder.layer("root", drawing());
    EXPECT_EQ(motionGroups(builder.annotation()), (std::vector<std::int64_t>{4, 3, 3, 3, 2, 1, 0}));
}

TEST(Deliverables, ShapeGroupsAreOneCompositeLayer)
{
    const Info groupInfo = with(drawing(), [](Info &i) { i.tags = {"group"}; });
    TreeBuilder builder;
    const std::string shapeGroup = builder.shapeGroup("root", groupInfo);
    // The two children become steps of one shape: the drawing child adds subpath 0 and the erasing
    // child subtracts subpath 1. Their order must be kept, because subtracting works on what was
    // added before.
    builder.layer(shapeGroup, drawing(), {0});
    builder.layer(shapeGroup, drawing().erasing(), {1});
    const UnifiedSymbolAnnotation annotation = builder.annotation();

    const auto layers = annotation.makeDeliverables().layers;
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].shape, ConstructedShape::composite(
                                   {ShapeConstructor(ConstructedShape::subpathIndices({0}), ShapeConstructor::Action::add),
                                    ShapeConstructor(ConstructedShape::subpathIndices({1}),
                                                     ShapeConstructor::Action::subtract)}));
    // The tags come from the shape group's own info, not from the layers inside it.
    EXPECT_EQ(layers[0].info.tags, std::vector<std::string>{"group"});
    EXPECT_TRUE(annotation.multicolorConstructedLayerSet());
    // A flat layer set cannot hold it.
    const OutgoingLayerSets outgoing(annotation);
    // An outgoing layer lists subpath indices only and has no way to express a subtraction, so a
    // composite shape leaves all three modes without a set.
    EXPECT_FALSE(outgoing.monochrome || outgoing.multicolor || outgoing.hierarchical);
}

TEST(OutgoingLayerSets, FlatSetsPerMode)
{
    TreeBuilder builder;
    builder.layer("root", drawing(), {0, 1});
    // This layer takes part in multicolour only. The other modes leave it out entirely, which is
    // why their sets have one layer and multicolour has two.
    builder.layer("root", with(drawing(), [](Info &i) {
        i.monochrome.reset();
        i.hierarchical.reset();
        i.multicolor = Info::MulticolorInfo(ColorName::systemBlueColor, Percentage::oneHundred);
    }), {2});
    const OutgoingLayerSets outgoing(builder.annotation());
    ASSERT_TRUE(outgoing.monochrome && outgoing.multicolor && outgoing.hierarchical);
    EXPECT_EQ(outgoing.monochrome->layers.size(), 1u);
    EXPECT_EQ(outgoing.multicolor->layers.size(), 2u);
    EXPECT_EQ(outgoing.multicolor->layers[1].subpathIndices, SubpathIndexSet{2});
    // Motion groups are numbered per mode: the first layer is 0 alone in monochrome, 1 in multicolour.
    EXPECT_EQ(outgoing.encode().dump(),
              R"({"monochrome":[{"motionGroup":0,"components":[0,1]}],)"
              R"("multicolor":[{"color":"tintColor","motionGroup":1,"components":[0,1]},)"
              R"({"color":"systemBlueColor","motionGroup":0,"components":[2]}],)"
              R"("hierarchical":[{"level":0,"motionGroup":0,"components":[0,1]}]})");
}

TEST(DeliverableLayerInfo, CodesEachModeAsANestedObject)
{
    TreeBuilder builder;
    builder.layer("root", with(drawing(), [](Info &i) { i.tags = {"t"}; }));
    // Copies the info out of the temporary list, so it can still be compared after the round trip.
    const DeliverableLayerInfo info = builder.annotation().makeDeliverables().layers.at(0).info;
    const RenderingInfoJson json = encodeRenderingInfo(info);
    // Tags are written twice, once inside each mode and once for the layer itself, because both
    // levels store them.
    EXPECT_EQ(json.dump(), R"({"monochrome":{"motionGroup":0,"tags":["t"]},)"
                           R"("multicolor":{"color":"tintColor","motionGroup":0,"tags":["t"]},)"
                           R"("hierarchical":{"level":0,"motionGroup":0,"tags":["t"]},"tags":["t"]})");
    EXPECT_EQ(decodeRenderingInfo<DeliverableLayerInfo>(json), info);
    // All keys are optional: an empty object reads as a default info in which no mode is set.
    EXPECT_EQ(decodeRenderingInfo<DeliverableLayerInfo>(RenderingInfoJson::object()), DeliverableLayerInfo{});
    // Covers a wrong type at each depth: tags that are not a list, a tag that is not a string, a
    // mode that is not an object, and a bad value inside a mode. Each must surface as the coding
    // error, whichever nested decoder finds it.
    for (const char *bad : {R"({"tags": "t"})", R"({"tags": [1]})", R"({"multicolor": 1})",
                            R"({"hierarchical": {"opacity": "half"}})"})
        EXPECT_THROW(decodeRenderingInfo<DeliverableLayerInfo>(RenderingInfoJson::parse(bad)),
                     RenderingInfoCodingError)
            << bad;
}

} // namespace
