// The layer-tree edits of the list and the canvas, on small named trees.
#include "TessaryShared/annotation/LayerTreeEdits.h"

#include "TessaryShared/tests/editor/EditorFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace TessaryShared {
namespace {

using namespace EditorFixtures;
using Sel = AnnotationSelection;

UnifiedLayerTree abcd() { return layersTree({{"A", {0}}, {"B", {1}}, {"C", {2}}, {"D", {3}}}); }

// A group S under the root holding L; and M beside S.
UnifiedLayerTree nested()
{
    UnifiedLayerTree tree = layersTree({{"M", {0}}});
    tree.tree.setContent(LayerGroup{"S", false}, "S");
    tree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), {1}), "L");
    tree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), {2}), "K");
    tree.tree.setChildren({"L", "K"}, "S");
    tree.tree.setChildren({"M", "S"}, "root");
    return tree;
}

TEST(InsertNodeAroundSelection, PlacesTheNodeWhereTheLastSelectedNodeStood)
{
    struct Case {
        const char *name;
        UnifiedLayerTree tree;
        AnnotationSelectionSet selection;
        std::vector<std::string> rootAfter;
        std::vector<std::string> groupChildren;
        std::string groupParent;
    };
    const std::vector<Case> cases{
        {"B and D selected", abcd(), {Sel::layer("B"), Sel::layer("D")}, {"A", "C", "N1"}, {"B", "D"}, "root"},
        {"nothing selected", abcd(), {}, {"A", "B", "C", "D", "N1"}, {}, "root"},
        {"only subpaths", abcd(), {Sel::subpath("A", 0)}, {"A", "B", "C", "D", "N1"}, {}, "root"},
        {"only a shape group", abcd(), {Sel::shapeGroup("C")}, {"A", "B", "C", "D", "N1"}, {}, "root"},
        {"two parents", nested(), {Sel::layer("M"), Sel::layer("K")}, {"S"}, {"M", "K"}, "S"},
        {"a group and its own layer", nested(), {Sel::group("S"), Sel::layer("L")}, {"M", "S"}, {}, "S"},
        {"a missing node", abcd(), {Sel::layer("gone"), Sel::layer("A")}, {"N1", "B", "C", "D"}, {"A"}, "root"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CountingIDs ids;
        UnifiedLayerTree tree = c.tree;
        AnnotationSelectionSet selection = c.selection;
        const std::string id = insertNodeAroundSelection(tree, LayerGroup{"Group", true}, selection);
        EXPECT_EQ(id, "N1");
        EXPECT_EQ(childrenOf(tree), c.rootAfter);
        EXPECT_EQ(childrenOf(tree, id), c.groupChildren);
        EXPECT_EQ(tree.tree.parent(id), c.groupParent);
        EXPECT_EQ(selection, AnnotationSelectionSet{Sel::group(id)});
    }
}

TEST(InsertNodeAroundSelection, SelectsANewShapeGroupAsAShapeGroup)
{
    CountingIDs ids;
    UnifiedLayerTree tree = abcd();
    AnnotationSelectionSet selection{Sel::layer("A")};
    insertNodeAroundSelection(tree, ShapeGroup<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue()), selection);
    EXPECT_EQ(selection, AnnotationSelectionSet{Sel::shapeGroup("N1")});
    EXPECT_EQ(childrenOf(tree, "N1"), std::vector<std::string>{"A"});
}

TEST(ReversibleLayerRange, FollowsTheSelection)
{
    struct Case {
        const char *name;
        UnifiedLayerTree tree;
        AnnotationSelectionSet selection;
        std::optional<ReversibleLayerRange> range;
    };
    const std::vector<Case> cases{
        {"nothing selected", nested(), {}, ReversibleLayerRange{"root", 0, 1}},
        {"a run of siblings", abcd(), {Sel::layer("B"), Sel::layer("C")}, ReversibleLayerRange{"root", 1, 2}},
        {"one node", abcd(), {Sel::layer("C")}, ReversibleLayerRange{"root", 2, 2}},
        {"a gap", abcd(), {Sel::layer("A"), Sel::layer("C")}, std::nullopt},
        {"a subpath", abcd(), {Sel::layer("A"), Sel::subpath("B", 1)}, std::nullopt},
        {"two parents", nested(), {Sel::layer("M"), Sel::layer("L")}, std::nullopt},
        {"a missing node", abcd(), {Sel::layer("gone")}, std::nullopt},
        {"an empty tree", UnifiedLayerTree(), {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reversibleLayerRange(c.tree, c.selection), c.range);
    }
}

TEST(ReverseLayerOrder, ReversesOnlyInsideTheRange)
{
    UnifiedLayerTree tree = layersTree({{"A", {0}}, {"B", {1}}, {"C", {2}}, {"D", {3}}, {"E", {4}}});
    ASSERT_TRUE(reverseLayerOrder(tree, {"root", 1, 3}));
    EXPECT_EQ(childrenOf(tree), (std::vector<std::string>{"A", "D", "C", "B", "E"}));

    UnifiedLayerTree withGroup = nested();
    ASSERT_TRUE(reverseLayerOrder(withGroup, *reversibleLayerRange(withGroup, {})));
    EXPECT_EQ(childrenOf(withGroup), (std::vector<std::string>{"S", "M"}));
    EXPECT_EQ(childrenOf(withGroup, "S"), (std::vector<std::string>{"L", "K"})) << "nested order is kept";

    EXPECT_FALSE(reverseLayerOrder(tree, {"root", 3, 9}));
}

TEST(MoveSelectionToNewLayers, MovesSelectedSubpathsIntoOneDefaultLayer)
{
    struct Case {
        const char *name;
        AnnotationSelectionSet selection;
        NewLayerPlacement placement;
        std::vector<std::string> rootAfter;
        SubpathIndexSet moved;
        SubpathIndexSet aLeft;
    };
    const std::vector<Case> cases{
        {"canvas: appended", {Sel::subpath("A", 0), Sel::subpath("B", 2)}, NewLayerPlacement::append,
         {"A", "B", "N1"}, {0, 2}, {1}},
        {"list: prepended", {Sel::subpath("A", 0), Sel::subpath("A", 1)}, NewLayerPlacement::prepend,
         {"N1", "A", "B"}, {0, 1}, {}},
        {"no subpath", {Sel::layer("A")}, NewLayerPlacement::prepend, {"N1", "A", "B"}, {}, {0, 1}},
        {"a missing layer still moves its index", {Sel::subpath("gone", 7)}, NewLayerPlacement::append,
         {"A", "B", "N1"}, {7}, {0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CountingIDs ids;
        UnifiedLayerTree tree = layersTree({{"A", {0, 1}}, {"B", {2}}});
        const AnnotationSelectionSet selection = moveSelectionToNewLayers(tree, c.selection, c.placement);
        EXPECT_EQ(childrenOf(tree), c.rootAfter);
        EXPECT_EQ(tree.layer("N1")->subpathIndices, c.moved);
        EXPECT_EQ(tree.layer("N1")->info, UnifiedLayerInfo::defaultValue());
        EXPECT_EQ(tree.layer("A")->subpathIndices, c.aLeft) << "the old layer stays, maybe empty";
        AnnotationSelectionSet expected;
        for (SubpathIndex i : c.moved)
            expected.insert(Sel::subpath("N1", i));
        EXPECT_EQ(selection, expected);
    }
}

TEST(SplitSubpaths, GivesEachSubpathALayerNextToItsOwn)
{
    struct Case {
        const char *name;
        SubpathIndexSet layerSubpaths;
        SubpathIndexSet split;
        bool frontToBack;
        std::vector<std::string> rootAfter;
        SubpathIndexSet kept;
        AnnotationSelectionSet selection;
    };
    const std::vector<Case> cases{
        {"all three of 0, 1, 2", {0, 1, 2}, {0, 1, 2}, false, {"X", "L", "N1", "N2", "Y"}, {0},
         {Sel::layer("N1"), Sel::layer("N2"), Sel::layer("L")}},
        {"two of five", {0, 1, 2, 3, 4}, {1, 3}, false, {"X", "L", "N1", "N2", "Y"}, {0, 2, 4},
         {Sel::layer("N1"), Sel::layer("N2")}},
        {"front to back: before, descending", {0, 1, 2, 3, 4}, {1, 3}, true, {"X", "N2", "N1", "L", "Y"},
         {0, 2, 4}, {Sel::layer("N1"), Sel::layer("N2")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CountingIDs ids;
        UnifiedLayerTree tree = layersTree({{"X", {9}}, {"L", c.layerSubpaths}, {"Y", {8}}});
        UnifiedLayerInfo tagged = UnifiedLayerInfo::defaultValue();
        tagged.tags = {"keep"};
        setInfoOfNode(tree, tagged, "L");
        const auto selection = splitSubpaths(tree, c.split, "L", c.frontToBack);
        ASSERT_TRUE(selection);
        EXPECT_EQ(*selection, c.selection);
        EXPECT_EQ(childrenOf(tree), c.rootAfter);
        EXPECT_EQ(tree.layer("L")->subpathIndices, c.kept);
        EXPECT_EQ(tree.layer("N1")->info.tags, std::vector<std::string>{"keep"}) << "the info is copied";
        EXPECT_EQ(tree.tree.parent("N1"), "root");
    }
}

TEST(SplitSubpaths, LeavesALayerOfOneSubpathAndUnknownLayersAlone)
{
    UnifiedLayerTree tree = layersTree({{"L", {4}}});
    const UnifiedLayerTree before = tree;
    EXPECT_FALSE(splitSubpaths(tree, {4}, "L", false));
    EXPECT_FALSE(splitSubpaths(tree, {4}, "gone", false));
    EXPECT_EQ(tree, before);
}

TEST(LayerIDContainingSubpath, TheLaterLayerInDepthFirstOrderWins)
{
    UnifiedLayerTree tree = nested(); // M{0}, S(L{1}, K{2})
    UnifiedLayerInfo info = UnifiedLayerInfo::defaultValue();
    tree.tree.setContent(Layer<UnifiedLayerInfo>(info, {0, 2}), "L");
    EXPECT_EQ(layerIDContainingSubpath(tree, 0), "L");
    EXPECT_EQ(layerIDContainingSubpath(tree, 2), "K");
    EXPECT_EQ(layerIDContainingSubpath(tree, 5), std::nullopt);

    info.canPulse = true;
    EXPECT_TRUE(setLayerInfoForSubpath(tree, 2, info));
    EXPECT_TRUE(layerInfoForSubpath(tree, 2).canPulse);
    EXPECT_FALSE(setLayerInfoForSubpath(tree, 5, info)) << "no layer holds it";
    EXPECT_EQ(layerInfoForSubpath(tree, 5), UnifiedLayerInfo::defaultValue());
    EXPECT_FALSE(setInfoOfNode(tree, info, "S")) << "groups have no info";
}

TEST(NewLayerInfo, TakesTheFirstUnusedOfPrimarySecondaryTertiary)
{
    using Level = UnifiedLayerInfo::UnifiedHierarchyLevel;
    struct Case {
        std::vector<Level> used;
        Level expected;
    };
    const std::vector<Case> cases{{{Level::primary, Level::secondary}, Level::tertiary},
                                  {{Level::primary, Level::secondary, Level::tertiary}, Level::primary},
                                  {{Level::quaternary}, Level::primary},
                                  {{Level::primary}, Level::secondary},
                                  {{}, Level::primary}};
    for (const Case &c : cases) {
        std::vector<std::pair<std::string, SubpathIndexSet>> layers;
        for (std::size_t i = 0; i < c.used.size(); ++i)
            layers.push_back({"L" + std::to_string(i), {}});
        UnifiedLayerTree tree = layersTree(layers);
        for (std::size_t i = 0; i < c.used.size(); ++i) {
            UnifiedLayerInfo info = UnifiedLayerInfo::defaultValue();
            info.hierarchical = c.used[i];
            setInfoOfNode(tree, info, "L" + std::to_string(i));
        }
        EXPECT_EQ(newLayerInfo(tree).hierarchical, c.expected) << c.used.size() << " levels used";
    }
}

TEST(IsLayerSetEmpty, CountsOnlyLayers)
{
    UnifiedLayerTree groups;
    groups.tree.setContent(LayerGroup{"G", false}, "G");
    groups.tree.setChildren({"G"}, "root");
    EXPECT_TRUE(isLayerSetEmpty(groups));
    EXPECT_FALSE(isLayerSetEmpty(abcd()));
}

TEST(NormalizedTag, TrimsAndRefusesEmptyTags)
{
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"Wing", "Wing"}, {"  Wing \t", "Wing"}, {"two words", "two words"}, {"", std::nullopt}, {" \n\t ", std::nullopt}};
    for (const auto &[typed, stored] : cases)
        EXPECT_EQ(normalizedTag(typed), stored) << '"' << typed << '"';
}

TEST(FormEditTargets, SelectedRowEditsEverySelectedLayerAndShapeGroup)
{
    UnifiedLayerTree tree = abcd();
    tree.tree.setContent(ShapeGroup<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue()), "SG");
    tree.tree.setContent(LayerGroup{"G", false}, "G");
    tree.tree.setChildren({"A", "B", "C", "D", "SG", "G"}, "root");
    const AnnotationSelectionSet selection{Sel::layer("A"), Sel::layer("B"), Sel::shapeGroup("SG"), Sel::group("G"),
                                           Sel::subpath("C", 2)};
    using Targets = std::vector<std::string>;
    EXPECT_EQ(formEditTargets(tree, selection, "A"), (Targets{"A", "B", "SG"}));
    EXPECT_EQ(formEditTargets(tree, selection, "D"), (Targets{"D"})) << "a row outside the selection";
    EXPECT_EQ(formEditTargets(tree, selection, "C"), (Targets{"C"})) << "only a subpath of it is selected";
    EXPECT_EQ(formEditTargets(tree, selection, "G"), Targets{}) << "groups take no edits";
    EXPECT_EQ(formEditTargets(tree, selection, "gone"), Targets{});
}

// A layer with a tie on the regular master, and one attachment in another
// layer that refers to it.
UnifiedSymbolAnnotation annotationWithGuides()
{
    UnifiedSymbolAnnotation annotation;
    annotation.layerTree = layersTree({{"A", {0, 1}}, {"B", {2}}});
    const Platform::Uuid tie = Platform::Uuid::random();
    UnifiedLayerInfo a = UnifiedLayerInfo::defaultValue();
    RailRoadTie own;
    own.id = tie;
    a.drawRailRoadTies[MainWeight::regular].ties.push_back(own);
    setInfoOfNode(annotation.layerTree, a, "A");
    UnifiedLayerInfo b = UnifiedLayerInfo::defaultValue();
    RailRoadTie other;
    other.id = Platform::Uuid::random();
    b.drawRailRoadTies[MainWeight::regular].ties.push_back(other);
    DrawAttachment attachment;
    attachment.anchorTieID = tie;
    attachment.attachingTieId = b.drawRailRoadTies[MainWeight::regular].ties.front().id;
    b.drawRailRoadTies[MainWeight::regular].attachments.push_back(attachment);
    setInfoOfNode(annotation.layerTree, b, "B");
    return annotation;
}

TEST(SetLayerTree, DropsTheDrawGuidesOfLayersWhoseSubpathsChanged)
{
    struct Case {
        const char *name;
        std::function<void(UnifiedLayerTree &)> edit;
        bool aKeepsTies;
        bool bKeepsAttachment;
    };
    const std::vector<Case> cases{
        {"a subpath unticked", [](UnifiedLayerTree &t) { t.setSubpathIndex(1, false, "A"); }, false, false},
        {"a subpath added", [](UnifiedLayerTree &t) { t.setSubpathIndex(5, true, "A"); }, false, false},
        {"the order changed", [](UnifiedLayerTree &t) { t.tree.setChildren({"B", "A"}, "root"); }, true, true},
        {"an info changed",
         [](UnifiedLayerTree &t) {
             UnifiedLayerInfo info = infoOfNode(t, "A");
             info.canPulse = true;
             setInfoOfNode(t, info, "A");
         },
         true, true},
        {"moved into a new layer",
         [](UnifiedLayerTree &t) { moveSelectionToNewLayers(t, {Sel::subpath("A", 0)}, NewLayerPlacement::append); },
         false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UnifiedSymbolAnnotation annotation = annotationWithGuides();
        UnifiedLayerTree tree = annotation.layerTree;
        c.edit(tree);
        setLayerTree(annotation, std::move(tree));
        EXPECT_EQ(!infoOfNode(annotation.layerTree, "A").drawRailRoadTies.isEmpty(), c.aKeepsTies);
        const auto &bSection = infoOfNode(annotation.layerTree, "B").drawRailRoadTies[MainWeight::regular];
        EXPECT_EQ(!bSection.attachments.empty(), c.bKeepsAttachment);
        EXPECT_EQ(bSection.ties.size(), 1u) << "B's own subpaths did not change";
    }
}

TEST(SplitSelectionIntoNewLayers, DropsTiesOfSelectedNodesAndSelectsTheNewLayers)
{
    CountingIDs ids;
    UnifiedSymbolAnnotation annotation = annotationWithGuides();
    const AnnotationSelectionSet selection =
        splitSelectionIntoNewLayers(annotation, {Sel::subpath("A", 0), Sel::subpath("A", 1)}, false);
    EXPECT_EQ(selection, (AnnotationSelectionSet{Sel::layer("N1"), Sel::layer("A")}));
    EXPECT_TRUE(infoOfNode(annotation.layerTree, "A").drawRailRoadTies.isEmpty());
    EXPECT_TRUE(infoOfNode(annotation.layerTree, "N1").drawRailRoadTies.isEmpty()) << "no stale copy of the ties";
    EXPECT_TRUE(infoOfNode(annotation.layerTree, "B").drawRailRoadTies[MainWeight::regular].attachments.empty());

    UnifiedSymbolAnnotation single;
    single.layerTree = layersTree({{"L", {3}}});
    EXPECT_TRUE(splitSelectionIntoNewLayers(single, {Sel::subpath("L", 3)}, false).empty());
    EXPECT_EQ(childrenOf(single.layerTree), std::vector<std::string>{"L"});
}

TEST(CenteredRotationAnchor, CentresOnTheTightBoundsInMetricsUnits)
{
    const SymbolPath path(SymbolRenderingMetrics{}, ringAndDot().get(), 100, 100);
    // The dot's centre (50, -50) in a rectangle from (0, -100) of 100 × 100.
    const auto dot = centeredRotationAnchor(path, {2});
    ASSERT_TRUE(dot);
    EXPECT_DOUBLE_EQ(dot->x, 0.5);
    EXPECT_DOUBLE_EQ(dot->y, 0.5);

    struct Case {
        const char *name;
        double advance;
        double capHeight;
        SubpathIndexSet indices;
    };
    for (const Case &c : std::vector<Case>{{"zero advance", 0, 100, {2}},
                                           {"zero cap height", 100, 0, {2}},
                                           {"no subpath", 100, 100, {}},
                                           {"an index the path lacks", 100, 100, {9}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(centeredRotationAnchor(SymbolPath(SymbolRenderingMetrics{}, ringAndDot().get(), c.advance,
                                                    c.capHeight),
                                         c.indices),
                  std::nullopt);
    }
}

TEST(SubpathIndicesOfSelection, UnitesNodesAndSubpaths)
{
    const UnifiedLayerTree tree = nested();
    EXPECT_EQ(subpathIndicesOfSelection(tree, {Sel::group("S")}), (SubpathIndexSet{1, 2}));
    EXPECT_EQ(subpathIndicesOfSelection(tree, {Sel::layer("M"), Sel::subpath("L", 7)}), (SubpathIndexSet{0, 7}));
    EXPECT_EQ(subpathIndicesOfSelection(tree, {}), std::nullopt);
}

} // namespace
} // namespace TessaryShared
