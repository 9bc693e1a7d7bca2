// The layer-tree edits of the list and the canvas, on small named trees.
#include "TessaryShared/annotation/LayerTreeEdits.h"

#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/drawguides/TieCoordinates.h"
#include "TessaryShared/drawguides/TieKeyframes.h"
#include "TessaryShared/tests/editor/EditorFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>

namespace TessaryShared {
namespace {

using namespace EditorFixtures;
using Sel = AnnotationSelection;

// Runs the layer-tree edits and lookups on trees built from literals, and compares the child
// order, subpath sets, infos and selections that come out. Most tests walk a table of cases, each
// working on a fresh tree, with a CountingIDs alive during edits that create nodes, so that new
// nodes are called N1, N2 and so on. The later tests also fill the infos of layers with ties and
// attachments through addTie and attach, put those infos into the tree, run one edit, and then
// look the ties up by linked id and the attachments by id on every master. Infos must be filled
// before they are set on their nodes, because the tests build them in local variables.
UnifiedLayerTree abcd() { return layersTree({{"A", {0}}, {"B", {1}}, {"C", {2}}, {"D", {3}}}); }

// A group S under the root holding L; and M beside S.
UnifiedLayerTree nested()
{
    UnifiedLayerTree tree = layersTree({{"M", {0}}});
    tree.tree.setContent(LayerGroup{"S", false}, "S");
    tree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), {1}), "L");
    // K follows L inside S, so a depth-first walk meets the layers as M, L, K. Several tests rest
    // on that order, and on S having two children whose order can be checked.
    tree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), {2}), "K");
    tree.tree.setChildren({"L", "K"}, "S");
    // M is named again next to S, which leaves the root with exactly these two children, M at
    // index 0 and S at index 1.
    tree.tree.setChildren({"M", "S"}, "root");
    return tree;
}

// The new node takes the place of the last selected node in tree order and adopts the selected
// nodes. Entries that name no node to wrap, such as subpaths, leave it empty at the end of the
// root.
TEST(InsertNodeAroundSelection, PlacesTheNodeWhereTheLastSelectedNodeStood)
{
    struct Case {
        const char *name;
        UnifiedLayerTree tree;
        AnnotationSelectionSet selection;
        // The root's children after the edit. When the new node lands deeper, as in the case with
        // two parents, N1 does not appear here and groupParent tells where it went.
        std::vector<std::string> rootAfter;
        std::vector<std::string> groupChildren;
        std::string groupParent;
    };
    // With B (index 1) and D (index 3) selected, D is the last, so the root reads A, C, N1 and the
    // group holds B, D in tree order. With M and K selected the group goes into S, where K stood,
    // and M is pulled out of the root, leaving S alone there. When S and its own layer L are both
    // selected, the group lands inside S and stays empty. An id that is not in the tree is passed
    // over, and the rest of the selection still counts.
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
        // Built anew in each pass, so the numbering restarts and the created node is N1 in every
        // case.
        CountingIDs ids;
        UnifiedLayerTree tree = c.tree;
        // The selection is both input and output: the call reads the nodes to wrap from it and
        // then overwrites it, so the const case is copied first.
        AnnotationSelectionSet selection = c.selection;
        const std::string id = insertNodeAroundSelection(tree, LayerGroup{"Group", true}, selection);
        EXPECT_EQ(id, "N1");
        EXPECT_EQ(childrenOf(tree), c.rootAfter);
        EXPECT_EQ(childrenOf(tree, id), c.groupChildren);
        EXPECT_EQ(tree.tree.parent(id), c.groupParent);
        // The old selection is replaced as a whole by the new node, even where nothing was
        // selected or the entries could not be wrapped.
        EXPECT_EQ(selection, AnnotationSelectionSet{Sel::group(id)});
    }
}

// The kind of the selection entry follows the content that was inserted: a LayerGroup is selected
// with Sel::group, a ShapeGroup with Sel::shapeGroup. The wrapping itself is the same for both, so
// A ends up inside N1.
TEST(InsertNodeAroundSelection, SelectsANewShapeGroupAsAShapeGroup)
{
    CountingIDs ids;
    UnifiedLayerTree tree = abcd();
    AnnotationSelectionSet selection{Sel::layer("A")};
    insertNodeAroundSelection(tree, ShapeGroup<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue()), selection);
    EXPECT_EQ(selection, AnnotationSelectionSet{Sel::shapeGroup("N1")});
    EXPECT_EQ(childrenOf(tree, "N1"), std::vector<std::string>{"A"});
}

// A range exists when the selected nodes are neighbours under one parent. No selection at all
// stands for all children of the root.
TEST(ReversibleLayerRange, FollowsTheSelection)
{
    struct Case {
        const char *name;
        UnifiedLayerTree tree;
        AnnotationSelectionSet selection;
        // Parent id, first index and last index, both ends included: B and C at 1 and 2 give
        // {"root", 1, 2}, and a single node C gives {"root", 2, 2}.
        std::optional<ReversibleLayerRange> range;
    };
    // Without a selection, nested() gives 0 to 1 for M and S, while an empty tree has no children
    // to span and gives none. A and C leave out B at index 1, so they form no run. One subpath
    // entry or one unknown id is enough to refuse the whole selection.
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

// The reversal touches the direct children between the two indices and nothing below them.
TEST(ReverseLayerOrder, ReversesOnlyInsideTheRange)
{
    UnifiedLayerTree tree = layersTree({{"A", {0}}, {"B", {1}}, {"C", {2}}, {"D", {3}}, {"E", {4}}});
    // Indices 1 to 3 cover B, C, D, which become D, C, B, while A at 0 and E at 4 keep their
    // places.
    ASSERT_TRUE(reverseLayerOrder(tree, {"root", 1, 3}));
    EXPECT_EQ(childrenOf(tree), (std::vector<std::string>{"A", "D", "C", "B", "E"}));

    UnifiedLayerTree withGroup = nested();
    // An empty selection yields the range 0 to 1 of the root here, so the optional holds a value
    // and can be dereferenced.
    ASSERT_TRUE(reverseLayerOrder(withGroup, *reversibleLayerRange(withGroup, {})));
    EXPECT_EQ(childrenOf(withGroup), (std::vector<std::string>{"S", "M"}));
    EXPECT_EQ(childrenOf(withGroup, "S"), (std::vector<std::string>{"L", "K"})) << "nested order is kept";

    // The tree has five children, so a last index of 9 lies past the end (4) and the call answers
    // false instead of shortening the range.
    EXPECT_FALSE(reverseLayerOrder(tree, {"root", 3, 9}));
}

// Moving gathers the subpath entries of the selection, whatever layers they come from, into a
// single new layer, and returns a selection that names them under their new layer.
TEST(MoveSelectionToNewLayers, MovesSelectedSubpathsIntoOneDefaultLayer)
{
    struct Case {
        const char *name;
        AnnotationSelectionSet selection;
        NewLayerPlacement placement;
        std::vector<std::string> rootAfter;
        // What N1 must hold afterwards; aLeft is what remains in A, which starts with 0 and 1.
        SubpathIndexSet moved;
        SubpathIndexSet aLeft;
    };
    // Taking 0 from A and 2 from B gives N1 {0, 2} and leaves A with {1}. A selected layer does
    // not count as its subpaths, so that case creates an empty N1 and A keeps both of its own. The
    // index of a subpath entry is used as it stands: 7 moves to N1 although no layer "gone" exists
    // to give it up.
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
        // The returned selection is rebuilt from the moved indices with N1 as their layer. Where
        // nothing moved it must be empty, so the former selection of layer A does not survive.
        AnnotationSelectionSet expected;
        for (SubpathIndex i : c.moved)
            expected.insert(Sel::subpath("N1", i));
        EXPECT_EQ(selection, expected);
    }
}

// Each split subpath gets its own layer under the parent of the old one, with a copy of its info.
// The old layer keeps its id and must not run empty.
TEST(SplitSubpaths, GivesEachSubpathALayerNextToItsOwn)
{
    struct Case {
        const char *name;
        SubpathIndexSet layerSubpaths;
        SubpathIndexSet split;
        // False puts the new layers after the old one in ascending order of subpath, true puts
        // them before it in descending order.
        bool frontToBack;
        std::vector<std::string> rootAfter;
        SubpathIndexSet kept;
        AnnotationSelectionSet selection;
    };
    // When all of 0, 1, 2 are split, 0 stays in L, so two new layers suffice, 1 in N1 and 2 in N2,
    // and L joins the returned selection. When 1 and 3 of five are split, L still has 0, 2, 4 and
    // is left out of the selection. Front to back, N2 comes ahead of N1, and both come ahead of L.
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
        // A tag makes the info differ from the default, so a new layer with a fresh default info
        // would be told apart from one with a copied info. It has to be set on L before the split.
        UnifiedLayerInfo tagged = UnifiedLayerInfo::defaultValue();
        tagged.tags = {"keep"};
        setInfoOfNode(tree, tagged, "L");
        const auto selection = splitSubpaths(tree, c.split, "L", c.frontToBack);
        // Stops the test when no selection comes back, since the optional is dereferenced next.
        ASSERT_TRUE(selection);
        EXPECT_EQ(*selection, c.selection);
        EXPECT_EQ(childrenOf(tree), c.rootAfter);
        EXPECT_EQ(tree.layer("L")->subpathIndices, c.kept);
        EXPECT_EQ(tree.layer("N1")->info.tags, std::vector<std::string>{"keep"}) << "the info is copied";
        EXPECT_EQ(tree.tree.parent("N1"), "root");
    }
}

// A layer with one subpath has nothing to split off, and an unknown id names no layer. Both give
// an empty optional, and the comparison with the whole earlier tree shows that no node was added
// and no index moved.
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
    // L now overlaps both neighbours: 0 is in M and L, 2 is in L and K. In the order M, L, K the
    // later holder is L for 0 and K for 2, and 5 has no holder.
    tree.tree.setContent(Layer<UnifiedLayerInfo>(info, {0, 2}), "L");
    EXPECT_EQ(layerIDContainingSubpath(tree, 0), "L");
    EXPECT_EQ(layerIDContainingSubpath(tree, 2), "K");
    EXPECT_EQ(layerIDContainingSubpath(tree, 5), std::nullopt);

    info.canPulse = true;
    // Writing and reading by subpath settle on the same layer, so the flag set through subpath 2
    // is seen again through subpath 2.
    EXPECT_TRUE(setLayerInfoForSubpath(tree, 2, info));
    EXPECT_TRUE(layerInfoForSubpath(tree, 2).canPulse);
    EXPECT_FALSE(setLayerInfoForSubpath(tree, 5, info)) << "no layer holds it";
    // Reading an index that no layer holds gives the default info, which looks like that of an
    // untouched layer. The false returned by the setter is what tells the two apart.
    EXPECT_EQ(layerInfoForSubpath(tree, 5), UnifiedLayerInfo::defaultValue());
    EXPECT_FALSE(setInfoOfNode(tree, info, "S")) << "groups have no info";
}

// The level for a new layer is chosen by looking at which levels the existing layers use, not at
// how many layers there are.
TEST(NewLayerInfo, TakesTheFirstUnusedOfPrimarySecondaryTertiary)
{
    using Level = UnifiedLayerInfo::UnifiedHierarchyLevel;
    struct Case {
        std::vector<Level> used;
        Level expected;
    };
    // One layer is made for each used level. With primary and secondary taken, tertiary is next;
    // with all three taken, the choice starts over at primary and does not go on to quaternary. A
    // tree that uses quaternary alone still gives primary.
    const std::vector<Case> cases{{{Level::primary, Level::secondary}, Level::tertiary},
                                  {{Level::primary, Level::secondary, Level::tertiary}, Level::primary},
                                  {{Level::quaternary}, Level::primary},
                                  {{Level::primary}, Level::secondary},
                                  {{}, Level::primary}};
    for (const Case &c : cases) {
        // The layers L0, L1 and so on hold no subpaths, since the level in their info is the one
        // thing that matters here.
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

// A tree that has a group but no layer still counts as empty, so the answer cannot be had by
// asking whether the root has children.
TEST(IsLayerSetEmpty, CountsOnlyLayers)
{
    UnifiedLayerTree groups;
    groups.tree.setContent(LayerGroup{"G", false}, "G");
    groups.tree.setChildren({"G"}, "root");
    EXPECT_TRUE(isLayerSetEmpty(groups));
    EXPECT_FALSE(isLayerSetEmpty(abcd()));
}

// Blanks, tabs and line breaks go from both ends, while those inside the tag stay. Input with
// nothing left gives none and not an empty string, so a caller can tell that there is no tag to
// store.
TEST(NormalizedTag, TrimsAndRefusesEmptyTags)
{
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"Wing", "Wing"}, {"  Wing \t", "Wing"}, {"two words", "two words"}, {"", std::nullopt}, {" \n\t ", std::nullopt}};
    for (const auto &[typed, stored] : cases)
        EXPECT_EQ(normalizedTag(typed), stored) << '"' << typed << '"';
}

// The row being edited decides: if it is itself a selected layer or shape group, the edit reaches
// all selected layers and shape groups; otherwise it stays with that row.
TEST(FormEditTargets, SelectedRowEditsEverySelectedLayerAndShapeGroup)
{
    UnifiedLayerTree tree = abcd();
    tree.tree.setContent(ShapeGroup<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue()), "SG");
    tree.tree.setContent(LayerGroup{"G", false}, "G");
    // The root's list is stated in full, with the four layers again, so that SG and G join them as
    // its last children.
    tree.tree.setChildren({"A", "B", "C", "D", "SG", "G"}, "root");
    // The selection mixes every kind of entry. C is in it through its subpath 2 alone, which does
    // not make the layer C selected.
    const AnnotationSelectionSet selection{Sel::layer("A"), Sel::layer("B"), Sel::shapeGroup("SG"), Sel::group("G"),
                                           Sel::subpath("C", 2)};
    using Targets = std::vector<std::string>;
    // From the five entries the group G and the subpath of C drop out, which leaves A, B and SG.
    EXPECT_EQ(formEditTargets(tree, selection, "A"), (Targets{"A", "B", "SG"}));
    EXPECT_EQ(formEditTargets(tree, selection, "D"), (Targets{"D"})) << "a row outside the selection";
    EXPECT_EQ(formEditTargets(tree, selection, "C"), (Targets{"C"})) << "only a subpath of it is selected";
    // G is selected, yet as the edited row it does not pass the edit on to A, B and SG.
    EXPECT_EQ(formEditTargets(tree, selection, "G"), Targets{}) << "groups take no edits";
    EXPECT_EQ(formEditTargets(tree, selection, "gone"), Targets{});
}

// The split on an annotation finds the layer from the subpath entries and returns a plain
// selection, empty when nothing was split.
TEST(SplitSelectionIntoNewLayers, SelectsTheNewLayers)
{
    CountingIDs ids;
    UnifiedSymbolAnnotation annotation;
    annotation.layerTree = layersTree({{"A", {0, 1}}, {"B", {2}}});
    // No outline for any master. The layers of this test carry no ties, so nothing has to be
    // located on an outline.
    const MasterOutlines none = MasterOutlines::singleValue(std::nullopt);
    // Both subpaths of A are selected, so 0 stays in A and 1 goes to N1, directly after A and
    // ahead of B. Both layers come back selected.
    EXPECT_EQ(splitSelectionIntoNewLayers(annotation, {Sel::subpath("A", 0), Sel::subpath("A", 1)}, false, none),
              (AnnotationSelectionSet{Sel::layer("N1"), Sel::layer("A")}));
    EXPECT_EQ(childrenOf(annotation.layerTree), (std::vector<std::string>{"A", "N1", "B"}));

    UnifiedSymbolAnnotation single;
    single.layerTree = layersTree({{"L", {3}}});
    EXPECT_TRUE(splitSelectionIntoNewLayers(single, {Sel::subpath("L", 3)}, false, none).empty());
    EXPECT_EQ(childrenOf(single.layerTree), std::vector<std::string>{"L"});
}

// The ring and dot on all three masters, at the draw-on's metrics: 100 × 100
// from (0, -100), so a normalised point is (x / 100, (y + 100) / 100).
MasterOutlines ringAndDotMasters()
{
    // Each master gets its own drawing configuration but the same path, so a tie at given points
    // meets the same subpath on all of them.
    return MasterOutlines::make([](MainWeight master) -> std::optional<SymbolPath> {
        return SymbolPath(SymbolRenderingMetrics::drawConfig(master), ringAndDot().get(), 100, 100);
    });
}

// A regular tie and its counterparts on ultralight and black, at the same
// points: their linked id.
Platform::Uuid addTie(RailRoadTieStore &store, GkPoint start, GkPoint end, std::optional<std::int64_t> favoured)
{
    // The tie for regular is made first and then copied, so all counterparts share its points, its
    // favoured subpath and its linked id.
    const RailRoadTie regular(start, end, favoured);
    for (MainWeight master : MainWeight::allCases()) {
        RailRoadTie tie = regular;
        // The counterparts need ids of their own, because an attachment names the tie of its own
        // master by id. The regular one keeps the id it was made with.
        if (master != MainWeight::regular)
            tie.id = Platform::Uuid::random();
        store[master].ties.push_back(tie);
    }
    // The linked id is the one key that finds this tie on every master, so the tests hold on to it
    // and not to the id.
    return regular.linkedID;
}

// The ties of one master by linked id.
std::map<Platform::Uuid, RailRoadTie> tiesByLink(const RailRoadSection &section)
{
    // Holds copies, so the map stays valid when the section changes later. Should two ties share a
    // linked id, the first one is kept.
    std::map<Platform::Uuid, RailRoadTie> result;
    for (const RailRoadTie &tie : section.ties)
        result.emplace(tie.linkedID, tie);
    return result;
}

// Ties on the ring's outline, its hole, across the band between them and on
// the dot, favoured or filed on the nearest subpath; subpaths moved out of
// the layer. The ties filed on a subpath that left go on every master; the
// favoured subpaths of the others are renumbered for what the layer holds.
TEST(MoveSelectionToNewLayers, TiesOfTheSubpathsThatLeaveGoAndTheOthersAreRenumbered)
{
    // The enumerators index names, links and the after array of each case, so all of them must
    // stay in this order, and count must stay last as it gives their length.
    enum Tie { favoursOutline, favoursHole, favoursDot, onOutline, acrossTheBand, onHole, onDot, blackOnHole, count };
    const char *names[count] = {"favoursOutline", "favoursHole", "favoursDot", "onOutline",
                                "acrossTheBand",  "onHole",      "onDot",      "blackOnHole"};
    using Kept = std::optional<std::optional<std::int64_t>>; // none: gone; else the favoured subpath after
    // The initialiser of unfavoured is an empty inner optional, which gives a Kept that has a
    // value: the tie stays, with no favoured subpath. A bare nullopt, as for gone, empties the
    // outer level instead.
    const Kept gone = std::nullopt, unfavoured = std::optional<std::int64_t>();
    const auto favours = [](std::int64_t local) { return Kept(std::optional<std::int64_t>(local)); };
    struct Case {
        const char *name;
        SubpathIndexSet moved;
        std::array<Kept, count> after;
    };
    // When the hole (1) leaves, R keeps {0, 2}, so a tie favouring the dot changes from 2 to 1 and
    // one favouring the outline stays at 0. When the outline leaves, the hole becomes 0 and the
    // dot 1. When both leave, the dot becomes 0. Moving the dot shifts nothing, as it is the last.
    // The tie across the band goes as soon as either end loses its subpath.
    const std::vector<Case> cases{
        {"the hole, below the dot", {1},
         {favours(0), gone, favours(1), unfavoured, gone, gone, unfavoured, gone}},
        {"the outline, below both", {0},
         {gone, favours(0), favours(1), gone, gone, unfavoured, unfavoured, gone}},
        {"the dot, the last", {2},
         {favours(0), favours(1), gone, unfavoured, unfavoured, unfavoured, gone, unfavoured}},
        {"the outline and the hole", {0, 1},
         {gone, gone, favours(0), gone, gone, gone, unfavoured, gone}},
        {"all of them", {0, 1, 2}, {gone, gone, gone, gone, gone, gone, gone, gone}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CountingIDs ids;
        UnifiedSymbolAnnotation annotation;
        annotation.layerTree = layersTree({{"R", {0, 1, 2}}});
        UnifiedLayerInfo info = UnifiedLayerInfo::defaultValue();
        // A reference into the local info: ties are added through it here, and the tree receives
        // them with setInfoOfNode further down.
        RailRoadTieStore &store = info.drawRailRoadTies;
        std::array<Platform::Uuid, count> links;
        // Favoured ties lie where the favoured subpath is, wherever their points are.
        links[favoursOutline] = addTie(store, {0.5, 0.5}, {0.55, 0.5}, 0);
        // The points of this tie, as of the one before it, start at the centre of the dot, (50,
        // -50), so filing it by its points would put it on subpath 2 and not on the hole it
        // favours.
        links[favoursHole] = addTie(store, {0.5, 0.5}, {0.55, 0.5}, 1);
        // Here it is the other way round: the points, from (20, -80), lie away from the dot, and
        // the favoured subpath 2 still ties it to the dot.
        links[favoursDot] = addTie(store, {0.2, 0.2}, {0.25, 0.2}, 2);
        links[onOutline] = addTie(store, {0.5, 0.1}, {0.5, 0.15}, std::nullopt);
        links[acrossTheBand] = addTie(store, {0.25, 0.1}, {0.25, 0.3}, std::nullopt); // outline to hole
        links[onHole] = addTie(store, {0.3, 0.6}, {0.35, 0.6}, std::nullopt);
        links[onDot] = addTie(store, {0.45, 0.5}, {0.55, 0.5}, std::nullopt);
        // On the outline, but its black counterpart dragged onto the hole:
        // where either goes, the whole tie goes.
        links[blackOnHole] = addTie(store, {0.6, 0.1}, {0.6, 0.15}, std::nullopt);
        // The black counterpart has to be found by linked id, since its own id differs from the
        // regular one. On the other masters the tie stays on the outline, which is why it must go
        // when either the outline or the hole moves, and stays when the dot moves.
        for (RailRoadTie &tie : store[MainWeight::black].ties)
            if (tie.linkedID == links[blackOnHole]) {
                tie.start = {0.32, 0.72};
                tie.end = {0.36, 0.72};
                tie.isOverridden = true;
            }
        setInfoOfNode(annotation.layerTree, info, "R");
        AnnotationSelectionSet selection;
        for (SubpathIndex index : c.moved)
            selection.insert(Sel::subpath("R", index));

        // The outlines are needed for the ties without a favoured subpath, which are filed by
        // their points on the subpaths of each master.
        moveSelectionToNewLayers(annotation, selection, NewLayerPlacement::append, ringAndDotMasters());

        const auto left = annotation.layerTree.layer("R");
        ASSERT_TRUE(left);
        for (MainWeight master : MainWeight::allCases()) {
            SCOPED_TRACE(static_cast<int>(master));
            const auto ties = tiesByLink(left->info.drawRailRoadTies[master]);
            for (int t = 0; t < count; ++t) {
                const auto found = ties.find(links[t]);
                // Presence must agree on every master, so a tie dropped from one master alone
                // fails here as well.
                EXPECT_EQ(found != ties.end(), c.after[t].has_value()) << names[t];
                // The favoured subpath is compared only when the tie is both there and expected,
                // which keeps both dereferences valid.
                if (found != ties.end() && c.after[t]) {
                    EXPECT_EQ(found->second.favoredSubpathIndex, *c.after[t]) << names[t];
                }
            }
        }
        EXPECT_TRUE(annotation.layerTree.layer("N1")->info.drawRailRoadTies.isEmpty()) << "the new layer has none";
    }
}

// An attachment on every master, naming that master's counterparts of the
// attaching and the anchor tie: its id.
Platform::Uuid attach(RailRoadTieStore &owner, const RailRoadTieStore &tieStore, DrawAttachment attachment,
            const Platform::Uuid &attachingLink, const Platform::Uuid &anchorLink)
{
    // One id serves all masters, unlike the ids of ties, so the tests can look the attachment up
    // by the same id everywhere.
    attachment.id = Platform::Uuid::random();
    for (MainWeight master : MainWeight::allCases()) {
        // Both ties must already be in the store on every master, as at() throws for a linked id
        // it lacks. The map holds copies, so owner and tieStore may be the same store, as for a
        // shape hanging on a tie of its own layer.
        const auto ties = tiesByLink(tieStore[master]);
        attachment.attachingTieId = ties.at(attachingLink).id;
        attachment.anchorTieID = ties.at(anchorLink).id;
        owner[master].attachments.push_back(attachment);
    }
    return attachment.id;
}

// An attachment of one shape on a tie of the attaching layer (its place in
// the tree) starting on a subpath; symbol-wide and local indices.
DrawAttachment hanging(std::int64_t layer, std::int64_t attaching, std::int64_t localAttaching, std::int64_t shape,
                       std::int64_t localShape)
{
    // For example hanging(0, 2, 2, 3, 0) hangs subpath 3, the first of its layer, on a tie of the
    // layer at place 0, starting on subpath 2, which is the third there. The tie ids stay unset
    // until attach fills them in for each master.
    DrawAttachment attachment;
    attachment.attachingLayerIndex = layer;
    attachment.attachingSubpathIndex = attaching;
    attachment.localAttachingSubpathIndex = localAttaching;
    attachment.subpathIndices = {shape};
    attachment.localSubpathIndices = {localShape};
    return attachment;
}

// Where an attachment hangs: its attaching layer, its shape within its own
// layer, its attaching subpath within the attaching layer.
struct Where {
    // Both subpath numbers count within a layer, so they change when a lower subpath leaves it.
    // The layer index changes when a layer is put in ahead.
    std::int64_t attachingLayerIndex;
    std::vector<std::int64_t> localSubpathIndices;
    std::int64_t localAttachingSubpathIndex;
    friend bool operator==(const Where &, const Where &) = default;
    // Lets a failed comparison print the place in words.
    friend std::ostream &operator<<(std::ostream &out, const Where &w)
    {
        out << "layer " << w.attachingLayerIndex << ", shape";
        for (std::int64_t i : w.localSubpathIndices)
            out << ' ' << i;
        return out << ", attaching " << w.localAttachingSubpathIndex;
    }
};

// Attachments on the ring's layer R {0, 1, 2} (on its outline's, hole's and
// dot's ties) and on a layer X {3} with a tie of its own, shapes held by
// either. Those hanging on a tie or carrying a shape that left go on every
// master; the others keep naming the same subpaths and layers.
TEST(MoveSelectionToNewLayers, DrawAttachmentsFollowTheirTiesShapesAndLayers)
{
    // The first word names the shape that hangs, the rest the tie that carries it. The exception
    // is xAnchoredOnHole: its attaching tie is on the outline and only its anchor tie on the hole.
    enum Attachment { dotOnOutline, holeOnOutline, xOnDot, xOnHole, xAnchoredOnHole, dotOnX, count };
    using Kept = std::optional<Where>;
    struct Case {
        const char *name;
        AnnotationSelectionSet selection;
        NewLayerPlacement placement;
        std::array<Kept, count> after;
    };
    // With the hole gone, R holds {0, 2}, so the dot changes from local 2 to 1, both as a shape
    // and as an attaching subpath. Three attachments go: the one whose shape is the hole, the one
    // on the hole's tie and the one merely anchored there. Appending leaves R at 0 and X at 1;
    // prepending makes them 1 and 2. The last case moves nothing, yet the new empty layer in front
    // still raises every layer index by one.
    const std::vector<Case> cases{
        {"the hole, appended", {Sel::subpath("R", 1)}, NewLayerPlacement::append,
         {Where{0, {1}, 0}, std::nullopt, Where{0, {0}, 1}, std::nullopt, std::nullopt, Where{1, {1}, 0}}},
        {"the hole, prepended", {Sel::subpath("R", 1)}, NewLayerPlacement::prepend,
         {Where{1, {1}, 0}, std::nullopt, Where{1, {0}, 1}, std::nullopt, std::nullopt, Where{2, {1}, 0}}},
        {"nothing, prepended", {}, NewLayerPlacement::prepend,
         {Where{1, {2}, 0}, Where{1, {1}, 0}, Where{1, {0}, 2}, Where{1, {0}, 1}, Where{1, {0}, 0},
          Where{2, {2}, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CountingIDs ids;
        UnifiedSymbolAnnotation annotation;
        annotation.layerTree = layersTree({{"R", {0, 1, 2}}, {"X", {3}}});
        UnifiedLayerInfo r = UnifiedLayerInfo::defaultValue(), x = UnifiedLayerInfo::defaultValue();
        const Platform::Uuid outline = addTie(r.drawRailRoadTies, {0.5, 0.1}, {0.5, 0.15}, 0);
        const Platform::Uuid hole = addTie(r.drawRailRoadTies, {0.3, 0.6}, {0.35, 0.6}, 1);
        const Platform::Uuid dot = addTie(r.drawRailRoadTies, {0.45, 0.5}, {0.55, 0.5}, 2);
        const Platform::Uuid xTie = addTie(x.drawRailRoadTies, {0.9, 0.9}, {0.95, 0.9}, 0);
        RailRoadTieStore &inR = r.drawRailRoadTies, &inX = x.drawRailRoadTies;
        std::array<Platform::Uuid, count> attachmentIDs;
        // The first store belongs to the layer that holds the shape, the second to the layer that
        // holds the ties. They differ when a shape hangs on another layer's tie, as in the four
        // attachments between R and X.
        attachmentIDs[dotOnOutline] = attach(inR, inR, hanging(0, 0, 0, 2, 2), outline, outline);
        attachmentIDs[holeOnOutline] = attach(inR, inR, hanging(0, 0, 0, 1, 1), outline, outline);
        attachmentIDs[xOnDot] = attach(inX, inR, hanging(0, 2, 2, 3, 0), dot, outline);
        attachmentIDs[xOnHole] = attach(inX, inR, hanging(0, 1, 1, 3, 0), hole, outline);
        attachmentIDs[xAnchoredOnHole] = attach(inX, inR, hanging(0, 0, 0, 3, 0), outline, hole);
        attachmentIDs[dotOnX] = attach(inR, inX, hanging(1, 3, 0, 2, 2), xTie, xTie);
        // The infos are set on the nodes after the last attach, as inR and inX refer to the local
        // r and x.
        setInfoOfNode(annotation.layerTree, r, "R");
        setInfoOfNode(annotation.layerTree, x, "X");

        moveSelectionToNewLayers(annotation, c.selection, c.placement, ringAndDotMasters());

        for (MainWeight master : MainWeight::allCases()) {
            SCOPED_TRACE(static_cast<int>(master));
            // Collected from R and X together, so an attachment counts as kept whichever of the
            // two holds it. N1 is not searched.
            std::map<Platform::Uuid, Where> found;
            for (const char *id : {"R", "X"}) {
                const Layer<UnifiedLayerInfo> layer = *annotation.layerTree.layer(id);
                for (const DrawAttachment &a : layer.info.drawRailRoadTies[master].attachments)
                    found.emplace(a.id, Where{a.attachingLayerIndex, a.localSubpathIndices, a.localAttachingSubpathIndex});
            }
            for (int a = 0; a < count; ++a) {
                const auto it = found.find(attachmentIDs[a]);
                // A missing attachment becomes an empty Kept, so one comparison covers both
                // whether it is there and where it hangs.
                EXPECT_EQ(it == found.end() ? Kept() : Kept(it->second), c.after[a]) << "attachment " << a;
            }
        }
    }
}

// Layers A {0, 1}, B {2} with a tie, C {3, 4}, and D {5} holding an
// attachment on B's tie: splitting A or C keeps it on B's tie, wherever the
// new layers put B in the tree.
TEST(SplitSelectionIntoNewLayers, AttachmentsKeepNamingTheirAttachingLayer)
{
    struct Case {
        const char *name;
        AnnotationSelectionSet selection;
        bool frontToBack;
        std::int64_t attachingLayerIndex;
    };
    // Splitting both subpaths of A makes one new layer, since 0 stays in A. The order is A, N1, B
    // or N1, A, B, and B moves from 1 to 2 either way. Splitting 4 off C puts N1 behind C, so B
    // stays at 1.
    const std::vector<Case> cases{
        {"a layer before B, new layers after it", {Sel::subpath("A", 0), Sel::subpath("A", 1)}, false, 2},
        {"a layer before B, new layers before it", {Sel::subpath("A", 0), Sel::subpath("A", 1)}, true, 2},
        {"a layer after B", {Sel::subpath("C", 4)}, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CountingIDs ids;
        UnifiedSymbolAnnotation annotation;
        annotation.layerTree = layersTree({{"A", {0, 1}}, {"B", {2}}, {"C", {3, 4}}, {"D", {5}}});
        UnifiedLayerInfo b = UnifiedLayerInfo::defaultValue(), d = UnifiedLayerInfo::defaultValue();
        const Platform::Uuid tie = addTie(b.drawRailRoadTies, {0.5, 0.5}, {0.55, 0.5}, 0);
        DrawAttachment attachment;
        // Place 1 is that of B before the edit, and its subpath is 2 in the symbol. The edit has
        // to change the place but not the subpath.
        attachment.attachingLayerIndex = 1;
        attachment.attachingSubpathIndex = 2;
        attachment.subpathIndices = {5};
        attachment.localSubpathIndices = {0};
        attach(d.drawRailRoadTies, b.drawRailRoadTies, attachment, tie, tie);
        setInfoOfNode(annotation.layerTree, b, "B");
        setInfoOfNode(annotation.layerTree, d, "D");

        // The tie favours subpath 0 of B, so the split needs no outline to know where it belongs.
        splitSelectionIntoNewLayers(annotation, c.selection, c.frontToBack, MasterOutlines::singleValue(std::nullopt));

        const auto layers = annotation.layerTree.allLayers();
        // Four layers and the single new one. Stopping here on a mismatch keeps the lookup by
        // index below in range.
        ASSERT_EQ(layers.size(), 5u);
        for (MainWeight master : MainWeight::allCases()) {
            const auto attachments = infoOfNode(annotation.layerTree, "D").drawRailRoadTies[master].attachments;
            ASSERT_EQ(attachments.size(), 1u);
            EXPECT_EQ(attachments.front().attachingLayerIndex, c.attachingLayerIndex);
            // Shows that the expected index really is B's place, since B is the layer that holds
            // exactly subpath 2.
            EXPECT_EQ(layers[static_cast<std::size_t>(c.attachingLayerIndex)].subpathIndices, SubpathIndexSet{2});
        }
    }
}

// A ring with a dot in its hole (subpaths 0, 1, 2) and a square with a dot
// in it (3, 4), in a metrics rectangle of 200 × 100 from (0, -100): a
// normalised point is (x / 200, (y + 100) / 100).
Platform::GkPathPtr ringAndSquare()
{
    Platform::GkMutablePathPtr path;
    const auto square = [&](double left, double top, double right, double bottom) {
        path.moveTo(left, top);
        path.lineTo(right, top);
        path.lineTo(right, bottom);
        path.lineTo(left, bottom);
        path.close();
    };
    // Every call adds one closed subpath, so the order of the five calls fixes the numbers 0 to 4
    // that the layers use. The left edge of the first square, at x = 10, is 10 / 200 = 0.05 in
    // normalised points, and its top edge at y = -90 is (-90 + 100) / 100 = 0.1.
    square(10, -90, 90, -10);
    square(30, -70, 70, -30);
    square(45, -55, 55, -45);
    square(110, -90, 190, -10);
    square(145, -55, 155, -45);
    return path.snapshot();
}

// The same path on every master, each with its own drawing configuration. The width and height
// passed here must match the rectangle for which the normalised points of the ties are worked out.
MasterOutlines ringAndSquareMasters()
{
    return MasterOutlines::make([](MainWeight master) -> std::optional<SymbolPath> {
        return SymbolPath(SymbolRenderingMetrics::drawConfig(master), ringAndSquare().get(), 200, 100);
    });
}

// Where the draw-on draws each tie of a layer at a master: filed over the
// layer's subpaths, the symbol's subpaths of its two ends, by linked id.
std::map<Platform::Uuid, std::pair<SubpathIndex, SubpathIndex>> filedOn(const Layer<UnifiedLayerInfo> &layer,
                                                                        const SymbolPath &outline, MainWeight master)
{
    // Filing gives positions within the layer, and this list turns them back into numbers of the
    // symbol: for a layer {0, 2} position 1 is subpath 2. Results from before and after an edit
    // can then be compared although the layer's own numbering has shifted.
    const std::vector<SubpathIndex> symbolIndex(layer.subpathIndices.begin(), layer.subpathIndices.end());
    // Picks the layer's subpaths out of the whole outline, so that a tie cannot be filed on a
    // subpath of another layer, however near it lies.
    const auto own = subpaths(pathFromSubpaths(layer.subpathIndices, subpaths(outline.path().get())).get());
    DrawCache cache;
    std::map<Platform::Uuid, std::pair<SubpathIndex, SubpathIndex>> result;
    // Ties are stored normalised, so they are brought into the units of the outline before they
    // are measured against its subpaths.
    const auto ties = denormalizedTies(layer.info.drawRailRoadTies[master].ties, outline.metricsRect());
    // The keys are not needed, as each entry carries its tie and the subpaths of both ends. at()
    // throws if a position lies outside the layer.
    for (const auto &[key, list] : tieSubpathData(ties, own, false, cache))
        for (const TieSubpathData &filed : list)
            result.emplace(filed.tie.linkedID,
                           std::pair{symbolIndex.at(static_cast<std::size_t>(filed.startIndex)),
                                     symbolIndex.at(static_cast<std::size_t>(filed.endIndex))});
    return result;
}

// The position of a subpath among those of a layer.
std::int64_t localIndex(const SubpathIndexSet &layer, SubpathIndex index)
{
    // The position in ascending order, so 2 in {0, 2} gives 1. An index the layer lacks gives -1,
    // which no valid position can equal.
    const auto found = layer.find(index);
    return found == layer.end() ? -1 : static_cast<std::int64_t>(std::distance(layer.begin(), found));
}

// Every edit of the tree the editors make, on a ring with its dot (layer R
// {0, 1, 2}) beside a square (S {3}) with its dot (T {4}); ties on each
// subpath and across the ring's band, an attachment of T's dot on R's dot's
// tie and one of R's dot on S's tie. After each edit every layer holds the
// ties that lie on its own subpaths (drawn where they were drawn before, on
// every master), no tie lies in two layers, and every attachment left names
// the layer, tie and subpaths it hangs on.
TEST(KeepDrawGuidesInStep, EveryEditOfTheTreeKeepsTheGuidesOfTheSubpathsThatStay)
{
    // As in the earlier table, the enumerators index the names, the links and the expected
    // holders, and the last one gives the length.
    enum Tie { rOutline, rBand, rHole, rDot, sSquare, tDot, tieCount };
    const char *tieNames[tieCount] = {"rOutline", "rBand", "rHole", "rDot", "sSquare", "tDot"};
    enum Attachment { tDotOnRDot, rDotOnSSquare, attachmentCount };
    const char *attachmentNames[attachmentCount] = {"tDotOnRDot", "rDotOnSSquare"};
    // Wraps an edit of a bare tree: it runs on a copy, so the annotation still has the old tree,
    // guides and all, when setLayerTree is handed the new one.
    const auto onTree = [](std::function<void(UnifiedLayerTree &)> edit) {
        return [edit](UnifiedSymbolAnnotation &annotation, const MasterOutlines &outlines) {
            UnifiedLayerTree tree = annotation.layerTree;
            edit(tree);
            // The outlines go in as a callable that refers to the caller's object, which outlives
            // this call.
            setLayerTree(annotation, std::move(tree), [&] { return outlines; });
        };
    };
    // Splitting acts on the annotation itself and takes the outlines directly, so it does not pass
    // through setLayerTree. The selection is captured by value, because the function is stored in
    // the table and run later.
    const auto split = [](AnnotationSelectionSet selection, bool frontToBack) {
        return [selection, frontToBack](UnifiedSymbolAnnotation &annotation, const MasterOutlines &outlines) {
            splitSelectionIntoNewLayers(annotation, selection, frontToBack, outlines);
        };
    };
    using Holder = std::optional<std::string>; // the layer holding it, none: gone
    const Holder gone;
    struct Case {
        const char *name;
        std::function<void(UnifiedSymbolAnnotation &, const MasterOutlines &)> edit;
        std::vector<std::string> layersAfter; // allLayers, by id
        std::array<Holder, tieCount> ties;
        std::array<Holder, attachmentCount> attachments;
        // False hands the edit no outlines and skips the check of where ties are drawn. It comes
        // last with a default, so most cases can leave it out.
        bool withOutlines = true;
    };
    const std::array<Holder, tieCount> unchanged{"R", "R", "R", "R", "S", "T"};
    // A tie goes to the layer that takes its subpath in a split, but is dropped when its subpath
    // is deleted, unticked or moved to another layer by an edit of the tree. With the hole and the
    // dot of R split off, rHole goes to N1 and rDot to N2, while rBand is gone, as its ends now
    // lie in two layers. The attachment rDotOnSSquare follows its shape to N2, and tDotOnRDot
    // stays in T, still hanging on the tie that has moved.
    const std::vector<Case> cases{
        {"the layer order reversed", onTree([](UnifiedLayerTree &t) { reverseLayerOrder(t, {"root", 0, 2}); }),
         {"T", "S", "R"}, unchanged, {"T", "R"}},
        {"a new group around R and T",
         onTree([](UnifiedLayerTree &t) {
             // The call needs a variable, as it overwrites the selection. The group takes T's
             // place, behind S, and holds R and T, so the layers read S, R, T; the group itself is
             // not counted among them.
             AnnotationSelectionSet selection{Sel::layer("R"), Sel::layer("T")};
             insertNodeAroundSelection(t, LayerGroup{"Group", true}, selection);
         }),
         {"S", "R", "T"}, unchanged, {"T", "R"}},
        {"R dropped at the top", onTree([](UnifiedLayerTree &t) { t.tree.moveIDs({"R"}, "root", 3); }),
         {"S", "T", "R"}, unchanged, {"T", "R"}},
        {"S deleted", onTree([](UnifiedLayerTree &t) { deleteSelection(t, {Sel::layer("S")}); }), {"R", "T"},
         {"R", "R", "R", "R", gone, "T"}, {"T", gone}},
        {"R deleted", onTree([](UnifiedLayerTree &t) { deleteSelection(t, {Sel::layer("R")}); }), {"S", "T"},
         {gone, gone, gone, gone, "S", "T"}, {gone, gone}},
        {"the hole unticked", onTree([](UnifiedLayerTree &t) { t.setSubpathIndex(1, false, "R"); }),
         {"R", "S", "T"}, {"R", gone, gone, "R", "S", "T"}, {"T", "R"}},
        {"the ring's dot dropped onto T",
         onTree([](UnifiedLayerTree &t) {
             // Dropping is two steps, out of R and into T, which leaves R {0, 1} and T {2, 4}. The
             // tie of the dot does not follow it. Both attachments go: one hung on that tie, the
             // other carried subpath 2 as a shape of R.
             t.setSubpathIndex(2, false, "R");
             t.setSubpathIndex(2, true, "T");
         }),
         {"R", "S", "T"}, {"R", "R", "R", gone, "S", "T"}, {gone, gone}},
        {"the square copied onto T", onTree([](UnifiedLayerTree &t) { t.setSubpathIndex(3, true, "T"); }),
         {"R", "S", "T"}, unchanged, {"T", "R"}},
        {"the hole moved into a new layer",
         onTree([](UnifiedLayerTree &t) {
             // This overload changes the bare tree, so the guides are brought in step afterwards
             // by the setLayerTree of the wrapper.
             moveSelectionToNewLayers(t, {Sel::subpath("R", 1)}, NewLayerPlacement::prepend);
         }),
         {"N1", "R", "S", "T"}, {"R", gone, gone, "R", "S", "T"}, {"T", "R"}},
        {"an info changed",
         onTree([](UnifiedLayerTree &t) {
             // The info is read whole, changed in one flag and written back, so the ties inside it
             // travel along. None of them may be dropped for it.
             UnifiedLayerInfo info = infoOfNode(t, "S");
             info.canPulse = true;
             setInfoOfNode(t, info, "S");
         }),
         {"R", "S", "T"}, unchanged, {"T", "R"}},
        {"the hole and the ring's dot split off", split({Sel::subpath("R", 1), Sel::subpath("R", 2)}, false),
         {"R", "N1", "N2", "S", "T"}, {"R", gone, "N1", "N2", "S", "T"}, {"T", "N2"}},
        {"the whole ring split, front to back",
         split({Sel::subpath("R", 0), Sel::subpath("R", 1), Sel::subpath("R", 2)}, true),
         {"N2", "N1", "R", "S", "T"}, {"R", gone, "N1", "N2", "S", "T"}, {"T", "N2"}},
        // Only favoured subpaths tell: the ties without one stay with R.
        {"the ring's dot split off without outlines", split({Sel::subpath("R", 2)}, false),
         {"R", "N1", "S", "T"}, {"R", "R", "R", "R", "S", "T"}, {gone, "N1"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CountingIDs ids;
        UnifiedSymbolAnnotation annotation;
        annotation.layerTree = layersTree({{"R", {0, 1, 2}}, {"S", {3}}, {"T", {4}}});
        // One info for each layer, filled with ties and attachments first and set on the nodes
        // afterwards.
        UnifiedLayerInfo r = UnifiedLayerInfo::defaultValue(), sq = UnifiedLayerInfo::defaultValue(),
                         t = UnifiedLayerInfo::defaultValue();
        std::array<Platform::Uuid, tieCount> links;
        links[rOutline] = addTie(r.drawRailRoadTies, {0.25, 0.1}, {0.25, 0.15}, 0);
        // From x = 0.05 × 200 = 10, the outline's left edge, to 0.15 × 200 = 30, the hole's left
        // edge, both at y = -50. The two ends thus belong to different subpaths of R.
        links[rBand] = addTie(r.drawRailRoadTies, {0.05, 0.5}, {0.15, 0.5}, std::nullopt); // outline to hole
        links[rHole] = addTie(r.drawRailRoadTies, {0.25, 0.7}, {0.25, 0.65}, 1);
        // Spans the dot from x = 45 to 55 at its middle. It favours no subpath, so it takes an
        // outline to tell that it lies on 2.
        links[rDot] = addTie(r.drawRailRoadTies, {0.225, 0.5}, {0.275, 0.5}, std::nullopt);
        links[sSquare] = addTie(sq.drawRailRoadTies, {0.75, 0.1}, {0.75, 0.15}, 0);
        links[tDot] = addTie(t.drawRailRoadTies, {0.725, 0.5}, {0.775, 0.5}, 0);
        std::array<Platform::Uuid, attachmentCount> attachments;
        // T's subpath 4 hangs on R, the layer at place 0, and the attachment is stored in T, the
        // layer of the shape. The one below runs from R to S at place 1, so edits of either layer
        // are covered.
        attachments[tDotOnRDot] =
            attach(t.drawRailRoadTies, r.drawRailRoadTies, hanging(0, 2, 2, 4, 0), links[rDot], links[rDot]);
        attachments[rDotOnSSquare] =
            attach(r.drawRailRoadTies, sq.drawRailRoadTies, hanging(1, 3, 0, 2, 2), links[sSquare], links[sSquare]);
        setInfoOfNode(annotation.layerTree, r, "R");
        setInfoOfNode(annotation.layerTree, sq, "S");
        setInfoOfNode(annotation.layerTree, t, "T");
        const MasterOutlines outlines = ringAndSquareMasters();
        // Taken once the guides are in the tree and before the edit, as the record of where each
        // tie was drawn.
        const UnifiedSymbolAnnotation before = annotation;

        c.edit(annotation, c.withOutlines ? outlines : MasterOutlines::singleValue(std::nullopt));

        const auto layers = annotation.layerTree.identifiedLayers();
        std::vector<std::string> order;
        for (const auto &[id, layer] : layers)
            order.push_back(id);
        // Compares the layers by id in depth-first order, in which attachingLayerIndex counts. The
        // checks below index this list, so a wrong order ends the test here.
        ASSERT_EQ(order, c.layersAfter);
        for (MainWeight master : MainWeight::allCases()) {
            SCOPED_TRACE(static_cast<int>(master));
            // Which layer holds each tie and each attachment on this master. An emplace that
            // inserts nothing means the same guide was already met in another layer.
            std::map<Platform::Uuid, std::string> holder;
            std::map<Platform::Uuid, std::pair<std::string, DrawAttachment>> attachedIn;
            for (const auto &[id, layer] : layers) {
                for (const RailRoadTie &tie : layer.info.drawRailRoadTies[master].ties)
                    EXPECT_TRUE(holder.emplace(tie.linkedID, id).second) << "a tie in two layers";
                for (const DrawAttachment &a : layer.info.drawRailRoadTies[master].attachments)
                    EXPECT_TRUE(attachedIn.emplace(a.id, std::pair{id, a}).second) << "an attachment in two layers";
            }
            for (int k = 0; k < tieCount; ++k) {
                const auto found = holder.find(links[k]);
                // A tie found in no layer compares as gone, so a tie lost by mistake and one kept
                // by mistake both show up here.
                EXPECT_EQ(found == holder.end() ? gone : Holder(found->second), c.ties[k]) << tieNames[k];
            }
            if (c.withOutlines) {
                // Drawn on the subpaths it was drawn on.
                const SymbolPath &outline = *outlines[master];
                // Gathers the subpaths of both ends for every tie before the edit, from all old
                // layers. They are numbers of the symbol, so a tie may change its layer and still
                // compare equal.
                std::map<Platform::Uuid, std::pair<SubpathIndex, SubpathIndex>> was;
                for (const auto &[id, layer] : before.layerTree.identifiedLayers())
                    was.merge(filedOn(layer, outline, master));
                // Each tie is filed again over the subpaths its layer has now. If it had stayed in
                // a layer without its old subpath, it would land on another one and differ from
                // the record.
                for (const auto &[id, layer] : layers)
                    for (const auto &[link, ends] : filedOn(layer, outline, master))
                        EXPECT_EQ(ends, was.at(link)) << id;
            }
            for (int k = 0; k < attachmentCount; ++k) {
                SCOPED_TRACE(attachmentNames[k]);
                const auto found = attachedIn.find(attachments[k]);
                // Stops the test on a wrong holder, since the lines after the next check look into
                // that layer. An attachment that is rightly gone has nothing more to check.
                ASSERT_EQ(found == attachedIn.end() ? gone : Holder(found->second.first), c.attachments[k]);
                if (found == attachedIn.end())
                    continue;
                const DrawAttachment &a = found->second.second;
                const auto owner = *annotation.layerTree.layer(found->second.first);
                // The index must point into the current list of layers before it is used to fetch
                // the attaching layer.
                ASSERT_GE(a.attachingLayerIndex, 0);
                ASSERT_LT(a.attachingLayerIndex, static_cast<std::int64_t>(layers.size()));
                const auto &attaching = layers[static_cast<std::size_t>(a.attachingLayerIndex)].second;
                // Ties have separate ids on each master, so the attaching tie is looked for among
                // those of this master alone.
                const auto &tiesThere = attaching.info.drawRailRoadTies[master].ties;
                EXPECT_TRUE(std::any_of(tiesThere.begin(), tiesThere.end(),
                                        [&](const RailRoadTie &tie) { return tie.id == a.attachingTieId; }))
                    << "its attaching layer holds its tie";
                // The number within the layer must agree with the number in the symbol. If the
                // attaching layer no longer held that subpath, localIndex would give -1.
                EXPECT_EQ(a.localAttachingSubpathIndex, localIndex(attaching.subpathIndices, a.attachingSubpathIndex));
                ASSERT_EQ(a.localSubpathIndices.size(), 1u);
                // The same agreement for the shape, this time within the layer that holds the
                // attachment.
                EXPECT_EQ(a.localSubpathIndices.front(), localIndex(owner.subpathIndices, a.subpathIndices.front()));
            }
        }
    }
}

TEST(CenteredRotationAnchor, CentresOnTheTightBoundsInMetricsUnits)
{
    const SymbolPath path(SymbolRenderingMetrics{}, ringAndDot().get(), 100, 100);
    // The dot's centre (50, -50) in a rectangle from (0, -100) of 100 × 100.
    const auto dot = centeredRotationAnchor(path, {2});
    ASSERT_TRUE(dot);
    // (50 - 0) / 100 and (-50 + 100) / 100 both give 0.5.
    EXPECT_DOUBLE_EQ(dot->x, 0.5);
    EXPECT_DOUBLE_EQ(dot->y, 0.5);

    struct Case {
        const char *name;
        double advance;
        double capHeight;
        SubpathIndexSet indices;
    };
    // The anchor is a fraction of the advance and the cap height, so neither may be zero. Without
    // a subpath in the path there are no bounds to centre on. All four cases give none instead of
    // a point.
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

// Nodes add all the subpaths below them, and subpath entries add their own index.
TEST(SubpathIndicesOfSelection, UnitesNodesAndSubpaths)
{
    const UnifiedLayerTree tree = nested();
    // The group has no subpaths itself, so 1 and 2 come from its children L and K.
    EXPECT_EQ(subpathIndicesOfSelection(tree, {Sel::group("S")}), (SubpathIndexSet{1, 2}));
    // 7 is taken from the entry as it stands, although L holds only 1, and selecting a subpath of
    // L does not bring in the rest of L.
    EXPECT_EQ(subpathIndicesOfSelection(tree, {Sel::layer("M"), Sel::subpath("L", 7)}), (SubpathIndexSet{0, 7}));
    // Nothing selected gives none, which a caller can tell from a selection whose set of subpaths
    // is empty.
    EXPECT_EQ(subpathIndicesOfSelection(tree, {}), std::nullopt);
}

} // namespace
} // namespace TessaryShared
