// What the layer editor's menus ask the overlays on small layer trees.
#include "TessaryShared/overlays/OverlayMenuSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace TessaryShared;

// root
// ├─ group "g": layer "a" {0, 1}, group "inner" (layer "deep" {9}), shape group "s" (layer "c" {4})
// ├─ layer "b" {3, 4, 7}
// ├─ group "groupsOnly": group "empty"
// └─ shape group "shape": layer "d" {5}
UnifiedLayerTree tree()
{
    UnifiedLayerTree t;
    auto &nodes = t.tree;
    // Stores a layer under its id with default info. The subpath numbers differ between layers, so
    // an expected set shows which layers contributed to it.
    const auto layer = [&](const std::string &id, SubpathIndexSet subpaths) {
        nodes.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo(), std::move(subpaths)), id);
    };
    nodes.setContent(LayerGroup{"g", false}, "g");
    layer("a", {0, 1});
    nodes.setContent(LayerGroup{"inner", false}, "inner");
    layer("deep", {9});
    nodes.setContent(ShapeGroup<UnifiedLayerInfo>(UnifiedLayerInfo()), "s");
    layer("c", {4});
    layer("b", {3, 4, 7});
    nodes.setContent(LayerGroup{"groupsOnly", false}, "groupsOnly");
    nodes.setContent(LayerGroup{"empty", false}, "empty");
    nodes.setContent(ShapeGroup<UnifiedLayerInfo>(UnifiedLayerInfo()), "shape");
    layer("d", {5});
    // Nesting comes only from these lists, as the contents above are stored flat by id. "root"
    // gets children but no content of its own, and every id listed here was given content first.
    nodes.setChildren({"g", "b", "groupsOnly", "shape"}, "root");
    nodes.setChildren({"a", "inner", "s"}, "g");
    nodes.setChildren({"deep"}, "inner");
    nodes.setChildren({"c"}, "s");
    nodes.setChildren({"empty"}, "groupsOnly");
    nodes.setChildren({"d"}, "shape");
    return t;
}

TEST(OverlayMenuSupport, TheSubpathsOneSelectionConcerns)
{
    const UnifiedLayerTree t = tree();
    struct Case {
        const char *name;
        AnnotationSelection selection;
        SubpathIndexSet expected;
    };
    // The result depends on the kind of the selection as well as its id: "b" gives {3, 4, 7} as a
    // layer and nothing as a group. For group "g" only "a" counts, so 9 from "deep" and 4 from "c"
    // stay out.
    const Case cases[] = {
        {"a group's direct child layers only", AnnotationSelection::group("g"), {0, 1}},
        {"a group of groups", AnnotationSelection::group("groupsOnly"), {}},
        {"a layer", AnnotationSelection::layer("b"), {3, 4, 7}},
        {"one subpath of a layer: all of the layer's", AnnotationSelection::subpath("b", 4), {3, 4, 7}},
        {"a shape group", AnnotationSelection::shapeGroup("shape"), {}},
        {"a layer named as a group", AnnotationSelection::group("b"), {}},
        {"a group named as a layer", AnnotationSelection::layer("g"), {}},
        {"no such node", AnnotationSelection::layer("missing"), {}},
    };
    for (const Case &c : cases) {
        // Names the row in a failure message. EXPECT_EQ doesn't stop the test, so the remaining
        // rows still run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(subpathIndices(t, c.selection), c.expected);
    }
}

TEST(OverlayMenuSupport, TheUnionOfASelectionSetAndItsLayers)
{
    const UnifiedLayerTree t = tree();
    // The subpath selection widens to its whole layer before the union: "a" gives 0 and 1, and
    // subpath 3 of "b" brings in 4 and 7 too.
    EXPECT_EQ(subpathIndices(t, AnnotationSelectionSet{AnnotationSelection::layer("a"),
                                                        AnnotationSelection::subpath("b", 3)}),
              (SubpathIndexSet{0, 1, 3, 4, 7}));
    // For a set of selections, finding no subpaths gives a result that tests false, whereas a
    // single selection gives an empty set.
    EXPECT_FALSE(subpathIndices(t, AnnotationSelectionSet{}));
    EXPECT_FALSE(subpathIndices(t, AnnotationSelectionSet{AnnotationSelection::shapeGroup("shape")}));

    // Duplicates are kept: the layer and its subpath each yield "a", while the group and the shape
    // group yield no id.
    auto ids = layerIDs(AnnotationSelectionSet{AnnotationSelection::layer("a"), AnnotationSelection::subpath("a", 1),
                                               AnnotationSelection::group("g"), AnnotationSelection::shapeGroup("s")});
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "a"}));
}

TEST(OverlayMenuSupport, TheMetricsOfTheMasters)
{
    // The requested size is passed through to each entry, and the entries run in the order of the
    // weights below.
    const auto metrics = MetricsConfig::metricsOfMainWeights(1000);
    const HaldenWeight weights[] = {HaldenWeight::ultralight, HaldenWeight::regular, HaldenWeight::black};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(metrics[i].weight, weights[i]);
        EXPECT_EQ(metrics[i].pointSize, 1000);
        EXPECT_EQ(metrics[i].scale, HaldenScale::small);
    }
}

TEST(OverlayMenuSupport, ResettingOverriddenTiesApplies)
{
    UnifiedLayerTree t = tree();
    // An overridden tie on black in "c", inside the shape group under "g".
    auto c = *t.layer("c");
    RailRoadTie overridden({0.1, 0.1}, {0.2, 0.2});
    overridden.isOverridden = true;
    // A plain tie comes first, so the check has to look past it to find the overridden one. Only
    // the black list is filled.
    c.info.drawRailRoadTies.black.ties = {RailRoadTie({0.3, 0.3}, {0.4, 0.4}), overridden};
    // The layer was copied out of the tree, so without this store the tree would keep its old
    // ties.
    t.setLayer("c", c);
    using Preset = AnimatingModel::Preset;
    struct Case {
        const char *name;
        std::string node;
        Preset preset;
        HaldenWeight weight;
        bool suppressed;
        bool expected;
    };
    // The first row is the base case, and each row expecting false changes exactly one of its
    // values. From "g" the search must go down through shape group "s" to reach "c", deeper than
    // the direct children that count for subpaths.
    const Case cases[] = {
        {"below the node, on black", "g", Preset::drawOn, HaldenWeight::black, false, true},
        {"draw off too", "root", Preset::drawOff, HaldenWeight::black, false, true},
        {"the layer itself", "c", Preset::drawOn, HaldenWeight::black, false, true},
        {"never on regular", "g", Preset::drawOn, HaldenWeight::regular, false, false},
        {"not on another master's section", "g", Preset::drawOn, HaldenWeight::ultralight, false, false},
        {"not off the masters", "g", Preset::drawOn, HaldenWeight::bold, false, false},
        {"not for other presets", "g", Preset::rotate, HaldenWeight::black, false, false},
        {"not while the canvas suppresses it", "g", Preset::drawOn, HaldenWeight::black, true, false},
        {"not beside the node", "b", Preset::drawOn, HaldenWeight::black, false, false},
    };
    // Inside the loop c is the table row and hides the layer of the same name.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hasOverriddenTies(t, c.node, c.preset, c.weight, c.suppressed), c.expected);
    }
}

} // namespace
