/*
 * Checks how a slash in a glyph's outline is found, annotated and tagged, using one small glyph of
 * three upright bars. The expected values rest on subpath order: the bars are 0 to 2, and whatever
 * crosses them follows. Detection is tested on bare outlines, while the group, the source-based
 * generator and the tag modifier are tested against a symbol from the slashed-symbol constructor.
 * That symbol is built from the same bars and layers the tests use as the source, so its subpaths
 * can be paired with the source's.
 */
#include "TessaryShared/generators/SlashAnnotations.h"
#include "TessaryShared/generators/SlashedSymbolConstructor.h"

#include "GeneratorFixtures.h"
#include "TessaryShared/tests/annotation/UnifiedTreeBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TessaryShared;
using namespace GeneratorTesting;
using UnifiedTreeTesting::drawing;
using UnifiedTreeTesting::TreeBuilder;
using UnifiedTreeTesting::with;
using Info = UnifiedLayerInfo;
using Strings = std::vector<std::string>;
using SlashTagError = SlashTagsAnnotationModifier::SlashTagError;

const ColorName red = ColorName::systemRedColor;

// The bars' annotation: L0 (automatic, pulsing, with draw guides) over the
// first bar, G1 holding L2 over the other two, and L3 over a subpath the
// bars do not have.
UnifiedSymbolAnnotation barLayers()
{
    TreeBuilder b;
    // These three settings are here to be lost: FromTheSourceAnnotation expects L0 to come back
    // without its ties, autovariable and pulse.
    b.layer("root", with(drawing(), [](Info &i) {
                i.useAutovariable = true;
                i.canPulse = true;
                i.drawRailRoadTies.regular.ties = {RailRoadTie({0, 0}, {1, 1}, 0)};
            }),
            {0});
    b.layer(b.group("root", false), drawing().erasing(), {1, 2});
    // The bars have only subpaths 0 to 2, so index 7 tests a layer that points at nothing.
    b.layer("root", drawing(), {7});
    return b.annotation();
}

// The bars crossed by a slash built by the slashed-symbol constructor: the
// bars are subpaths 0 to 2, the band 3 and the bar 4.
std::shared_ptr<SVGSymbol> slashedBars()
{
    // The last argument is empty, so the slash layers start with the single tag "_slash"; the tag
    // modifier test counts on that.
    return SlashedSymbolConstructor(renderable(barsSymbol(), barLayers()),
                                    MainWeightMap<GkPoint>::singleValue({0.5, 0.5}),
                                    MainWeightMap<double>::singleValue(1), red, std::nullopt)
        .makeSymbol();
}

// Three bars and one more bar across them along a diagonal of the glyph
// (y up): from the upper left down to the lower right unless `forward`.
VexillaLib::SimpleSymbol barsAndBar(bool forward, bool band = false)
{
    // Subpath numbers follow the drawing order: bars 0 to 2, then the band if asked for, then the
    // bar. The bar is therefore 3 without a band and 4 with one.
    return masters("bars.slash", [forward, band](Platform::GkMutablePathPtr &p, double w) {
        for (int i = 0; i < 3; ++i)
            addRect(p, 20.0 * i, 0, w, 60);
        // A forward slash swaps only the y values, so it runs from {8, 10} up to {58, 65} instead
        // of from {8, 65} down to {58, 10}.
        const GkPoint high{8, 65}, low{58, 10};
        // The band gets 3 + w where the bar gets 1 + w / 4. At w = 8 that is 11 against 3, so the
        // band stays the larger of the two in each master.
        if (band)
            addCapsule(p, forward ? GkPoint{high.x, low.y} : high, forward ? GkPoint{low.x, high.y} : low, 3 + w);
        addCapsule(p, forward ? GkPoint{high.x, low.y} : high, forward ? GkPoint{low.x, high.y} : low, 1 + w / 4);
    });
}

SymbolPath pathOf(const VexillaLib::SimpleSymbol &symbol)
{
    // With no annotation given, the tests that use this path depend on the outline alone.
    return *renderable(symbol, std::nullopt)->symbolPath(SymbolRenderingMetrics::defaultValue);
}

TEST(DetectSlash, TheSmallerOfExactlyTwoSubpathsIsTheBar)
{
    const SymbolPath path = pathOf(barsAndBar(false, true)); // band 3, bar 4
    struct Case {
        const char *name;
        SubpathIndexSet offered;
        std::optional<SlashSubpathIndices> expected;
    };
    // The expected value names the bar first and the band second. The path has subpaths 0 to 4, so
    // 9 and -1 are both out of range, and one bad index is enough to get no result even though 4
    // is valid.
    const Case cases[] = {
        {"band and bar", {3, 4}, SlashSubpathIndices{{4}, {3}}},
        {"one", {4}, std::nullopt},
        {"three", {2, 3, 4}, std::nullopt},
        {"none", {}, std::nullopt},
        // Bars 0 and 1 have equal boxes: the lower index is the bar.
        {"equal boxes", {0, 1}, SlashSubpathIndices{{0}, {1}}},
        {"one of them no subpath", {4, 9}, std::nullopt},
        {"negative", {-1, 4}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(detectSlash(path, c.offered, true), c.expected) << c.name;
    // Leaving the eraser out changes nothing: the band is always given.
    EXPECT_EQ(detectSlash(path, {3, 4}, false), (SlashSubpathIndices{{4}, {3}}));
}

TEST(SlashSubpathIndices, MakesTheSlashGroupOfTheSymbolsOwnPaths)
{
    // The group made for a slashed derived symbol's own band and bar is the
    // one its constructor made.
    const auto symbol = slashedBars();
    ASSERT_TRUE(symbol);
    const auto &tree = symbol->annotation().layerTree;
    // The slash group is the last child of the root, after the layers that came from the base.
    const std::string slash = tree.tree.children("root")->back();
    // The colour must be the one given to the constructor, as the layers are compared whole below.
    const AnnotationComponent made = SlashSubpathIndices{{4}, {3}}.makeComponent(red, *symbol);
    EXPECT_EQ(std::get<LayerGroup>(made.node), (LayerGroup{"slash", true}));
    ASSERT_EQ(made.children.size(), 2u);
    const Strings layers = *tree.tree.children(slash);
    EXPECT_EQ(std::get<Layer<Info>>(made.children[0].node), *tree.layer(layers[0])); // band
    EXPECT_EQ(std::get<Layer<Info>>(made.children[1].node), *tree.layer(layers[1])); // bar
    // Made from a symbol, the bar has draw guides; the generator that sees only an outline leaves
    // them empty.
    EXPECT_FALSE(std::get<Layer<Info>>(made.children[1].node).info.drawRailRoadTies.isEmpty());
}

TEST(SlashedAnnotationGenerator, FromTheOutlineAlone)
{
    struct Case {
        const char *name;
        VexillaLib::SimpleSymbol symbol;
        SubpathIndexSet base;
        std::optional<SubpathIndex> slash;
    };
    // Only the slash falling from the upper left is split off. The forward one is no slash here,
    // so its subpath 3 stays in the base layer with the bars.
    const Case cases[] = {
        {"no slash", barsSymbol(), {0, 1, 2}, std::nullopt},
        {"a slash from the upper left", barsAndBar(false), {0, 1, 2}, SubpathIndex(3)},
        {"a forward slash", barsAndBar(true), {0, 1, 2, 3}, std::nullopt},
    };
    const Info base = with(drawing(), [](Info &i) {
        i.multicolor = Info::MulticolorInfo(red, Percentage::oneHundred);
        i.hierarchical = Info::UnifiedHierarchyLevel::secondary;
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto generator = SlashedAnnotationGenerator::make(*renderable(c.symbol, std::nullopt), "x", red);
        ASSERT_TRUE(generator);
        const UnifiedSymbolAnnotation a = generator->makeAnnotation();
        const auto layers = a.layerTree.identifiedLayers();
        // The base layer comes first and the bar, if found, second. Stopping on a wrong count
        // keeps the reads of layers[1] below within bounds.
        ASSERT_EQ(layers.size(), c.slash ? 2u : 1u);
        EXPECT_EQ(layers[0].second, Layer<Info>(base, c.base));
        if (c.slash) {
            EXPECT_EQ(layers[1].second, Layer<Info>(slashBarInfo().withMulticolorName(red), {*c.slash}));
            EXPECT_EQ(layers[1].second.info.tags, (Strings{"_slash"}));
            EXPECT_TRUE(layers[1].second.info.drawRailRoadTies.isEmpty());
        }
    }
    // With no outline to put in a base layer, no generator is made.
    EXPECT_FALSE(SlashedAnnotationGenerator::make(*renderable(VexillaLib::SimpleSymbol("empty"), std::nullopt),
                                                  std::nullopt, red));
}

TEST(SlashedAnnotationGenerator, FromTheSourceAnnotation)
{
    const auto slashed = slashedBars();
    ASSERT_TRUE(slashed);
    const auto source = renderable(barsSymbol(), barLayers());
    // Blue differs from the red the slashed symbol was built with, so a colour copied from its own
    // annotation instead of taken from this argument would fail the checks below.
    const auto generator = SlashedAnnotationGenerator::make(*source, "bars", *slashed, ColorName::systemBlueColor);
    ASSERT_TRUE(generator);
    const UnifiedSymbolAnnotation a = generator->makeAnnotation();
    const auto &tree = a.layerTree.tree;
    const Strings top = *tree.children("root");
    ASSERT_EQ(top.size(), 2u);
    // The source's three top-level nodes in one motion group.
    EXPECT_EQ(*a.layerTree.group(top[0]), (LayerGroup{"nested", true}));
    // The nodes keep their names and their order when they move into the new group, which is why
    // the layers can be looked up below as L0, L2 and L3.
    EXPECT_EQ(tree.children(top[0]), (Strings{"L0", "G1", "L3"}));
    const Info carried = with(drawing(), [](Info &i) {
        i.multicolor = Info::MulticolorInfo(ColorName::systemBlueColor, Percentage::oneHundred);
        i.hierarchical = Info::UnifiedHierarchyLevel::secondary;
    });
    EXPECT_EQ(*a.layerTree.layer("L0"), Layer<Info>(carried, {0})); // no ties, no autovariable, no pulse
    // An erasing layer is carried over as it was: unlike L0 it gains neither a colour nor a
    // hierarchy level.
    EXPECT_EQ(*a.layerTree.layer("L2"), Layer<Info>(drawing().erasing(), {1, 2}));
    EXPECT_EQ(a.layerTree.layer("L3")->subpathIndices, SubpathIndexSet{}); // its subpath has no partner
    // Then the slash group of the two subpaths the slash adds.
    EXPECT_EQ(*a.layerTree.group(top[1]), (LayerGroup{"slash", true}));
    const Strings slash = *tree.children(top[1]);
    EXPECT_EQ(*a.layerTree.layer(slash[0]),
              std::get<Layer<Info>>(SlashSubpathIndices{{4}, {3}}.makeComponent(ColorName::systemBlueColor, *slashed)
                                        .children[0]
                                        .node));
    EXPECT_EQ(a.layerTree.layer(slash[1])->subpathIndices, SubpathIndexSet{4});
    EXPECT_EQ(a.layerTree.layer(slash[1])->info.multicolor->colorName, ColorName::systemBlueColor);

    // Without exactly two added subpaths, or without an annotation, nothing.
    const auto oneAdded = renderable(barsAndBar(false), std::nullopt);
    // The three bars pair with the source's, which leaves one subpath over here. In the next
    // symbol the ring counts as two, its outer and inner edge, and the capsule makes three.
    const auto threeAdded = renderable(masters("bars.ring.slash",
                                               [](Platform::GkMutablePathPtr &p, double w) {
                                                   for (int i = 0; i < 3; ++i)
                                                       addRect(p, 20.0 * i, 0, w, 60);
                                                   addRing(p, 45, 30, 40, w);
                                                   addCapsule(p, {8, 65}, {58, 10}, 2);
                                               }),
                                       std::nullopt);
    EXPECT_FALSE(SlashedAnnotationGenerator::make(*source, std::nullopt, *oneAdded, red));
    EXPECT_FALSE(SlashedAnnotationGenerator::make(*source, std::nullopt, *threeAdded, red));
    EXPECT_FALSE(SlashedAnnotationGenerator::make(*renderable(barsSymbol(), std::nullopt), std::nullopt, *slashed, red));
}

TEST(SlashTagsAnnotationModifier, TagsTheSlashGroupAndTheBase)
{
    const auto slashed = slashedBars();
    ASSERT_TRUE(slashed);
    // A copy, because the modifier changes the annotation it is given.
    UnifiedSymbolAnnotation a = slashed->annotation();
    applyModifier(a, SlashTagsAnnotationModifier("bars"));
    const std::string slash = a.layerTree.tree.children("root")->back();
    // The constructor had already written "_slash" and the modifier adds its own without looking
    // for an earlier one, so the tag appears twice.
    for (const auto &[id, layer] : a.layerTree.layers(slash))
        EXPECT_EQ(layer.info.tags, (Strings{"_slash", "_slash"})) << id;
    // L2 lies inside G1, so the base tag has to reach nested layers and not just the top-level
    // ones.
    for (const char *id : {"__enclosed-L0", "__enclosed-L2", "__enclosed-L3"})
        EXPECT_EQ(a.layerTree.layer(id)->info.tags, (Strings{"bars"})) << id;

    // One top-level node, or none: an error, and nothing changed.
    TreeBuilder single;
    single.layer("root", drawing());
    for (const UnifiedSymbolAnnotation &unchanged : {single.annotation(), UnifiedSymbolAnnotation()}) {
        UnifiedSymbolAnnotation copy = unchanged;
        try {
            applyModifier(copy, SlashTagsAnnotationModifier("bars"));
            // Reaching this line means the modifier accepted a tree it must refuse; the comparison
            // after the catch still runs.
            ADD_FAILURE() << "nothing thrown";
        } catch (const SlashTagError &error) {
            EXPECT_EQ(error, SlashTagError(SlashTagError::Case::noRootGroups));
        }
        EXPECT_EQ(copy, unchanged);
    }
}

} // namespace
