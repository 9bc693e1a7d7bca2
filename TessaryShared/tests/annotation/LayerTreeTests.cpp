/*
 * Exercises the in-memory layer tree: building it, walking it, and changing content, infos and
 * subpath indices. Nodes are stored by identifier, and their content is separate from their place
 * in a parent's children list, so a node can have content without being attached. Most checks turn
 * on that split: walks start at a node and follow children lists, whereas modifyInfo reaches all
 * stored infos. The local add function stores a node, attaches it and returns the identifier used
 * by later calls.
 */
#include "LayerTreeTestSupport.h"

#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace TessaryShared;
using namespace LayerTreeTesting;

namespace {

// The erase flag stays at its default of false, so layers made here differ only in name and
// indices.
TestLayer layer(const std::string &name, SubpathIndexSet indices = {})
{
    return TestLayer(TestInfo{name}, std::move(indices));
}

LayerSet<TestInfo> threeLayers()
{
    return LayerSet<TestInfo>({layer("A", {0}), layer("B", {1, 2}), layer("C")});
}

// Adds a node under parent and returns its identifier.
std::string add(TestTree &t, const std::string &parent, TestTree::Node node)
{
    const std::string id = TestTree::newID();
    t.tree.setContent(std::move(node), id);
    EXPECT_TRUE(t.tree.appendID(id, parent));
    return id;
}

// Keeps the walk order and drops the identifiers, which are generated and cannot be written into
// an expected list.
std::vector<std::string> names(const std::vector<TestTree::IdentifiedLayer> &layers)
{
    std::vector<std::string> out;
    for (const auto &[id, l] : layers)
        out.push_back(l.info.name);
    return out;
}

} // namespace

TEST(LayerTreeTest, NewTreeHoldsOnlyTheRootGroup)
{
    const TestTree t;
    EXPECT_EQ(t.rootID(), "root");
    EXPECT_EQ(t.tree.rootID, "root");
    EXPECT_EQ(t.group("root"), (LayerGroup{"Root", false}));
    // The children list is missing here, not empty; it first appears when a node is attached or a
    // list is set.
    EXPECT_FALSE(t.tree.children("root"));
    EXPECT_TRUE(t.identifiedLayers().empty());
    EXPECT_TRUE(t.layerSet().layers.empty());
    // The predicate accepts any info, so false proves that it was never called: the root is a
    // plain group and carries no info.
    EXPECT_FALSE(t.containsInfo([](const TestInfo &) { return true; }));
}

TEST(LayerTreeTest, BuiltFromLayerSetKeepsOrder)
{
    const LayerSet<TestInfo> set = threeLayers();
    {
        // The inner block ends the counting source before the trees a and b are built, so those
        // take their identifiers from the default source.
        SequentialIDs ids;
        const TestTree t(set);
        EXPECT_EQ(t.tree.children("root"), (std::vector<std::string>{SequentialIDs::id(1), SequentialIDs::id(2),
                                                                       SequentialIDs::id(3)}));
        EXPECT_EQ(t.layerSet(), set);
        EXPECT_EQ(t.layer(SequentialIDs::id(2)), set.layers[1]);
    }
    // Fresh identifiers each time: equal content, different trees.
    const TestTree a(set), b(set);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.layerSet(), b.layerSet());
    EXPECT_EQ(a.tree.children("root")->size(), 3u);
}

TEST(LayerTreeTest, GeneratedIdentifiersAreUpperCaseUUIDs)
{
    const std::string id = TestTree::newID();
    // 32 hexadecimal digits and 4 hyphens make 36 characters. The positions checked below split
    // them as 8-4-4-4-12, and lower-case digits fail.
    ASSERT_EQ(id.size(), 36u);
    for (std::size_t i = 0; i < id.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(id[i], '-');
        else
            EXPECT_TRUE((id[i] >= '0' && id[i] <= '9') || (id[i] >= 'A' && id[i] <= 'F')) << id;
    }
    EXPECT_NE(id, TestTree::newID());
}

TEST(LayerTreeTest, InfoWalks)
{
    auto matching = [](std::initializer_list<const char *> names) {
        std::vector<std::string> set(names.begin(), names.end());
        // The returned predicate owns a copy of the names as strings, so it compares text and not
        // pointers, and it outlives the initializer list.
        return [set](const TestInfo &info) { return std::find(set.begin(), set.end(), info.name) != set.end(); };
    };
    struct Case {
        const char *name;
        bool groupFirst; // [G(A), B] instead of [A, G(B)]
        std::vector<const char *> matches;
        std::optional<std::string> first;
    };
    // The first case catches a walk that gives up after a group without a match: in [G(A), B] it
    // must leave G and go on to B. In the second, both A and the nested B match, and A has to win
    // because it comes first.
    const std::vector<Case> cases = {
        {"match after a group without one", true, {"B"}, "B"},
        {"earlier layer wins over one in a later group", false, {"A", "B"}, "A"},
        {"match inside a group", false, {"B"}, "B"},
        {"no match", true, {"Z"}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestTree t;
        if (c.groupFirst) {
            const std::string g = add(t, "root", LayerGroup{"G", false});
            add(t, g, layer("A"));
            add(t, "root", layer("B"));
        } else {
            add(t, "root", layer("A"));
            const std::string g = add(t, "root", LayerGroup{"G", false});
            add(t, g, layer("B"));
        }
        std::vector<std::string> set(c.matches.begin(), c.matches.end());
        auto pred = [&](const TestInfo &info) { return std::find(set.begin(), set.end(), info.name) != set.end(); };
        EXPECT_EQ(t.containsInfo(pred), c.first.has_value());
        const auto first = t.firstInfo(pred);
        // Both sides are reduced to an optional name, so "no match" is compared in the same way as
        // a match.
        EXPECT_EQ(first ? std::optional(first->name) : std::nullopt, c.first);
    }

    // A shape group's own info counts; the layers inside it are not searched.
    TestTree t;
    // The same shape group is searched from two starting points. From the root its own info is
    // tested and its contents are skipped; starting at s, the layers below it are tested.
    const std::string s = add(t, "root", ShapeGroup<TestInfo>(TestInfo{"S"}));
    add(t, s, layer("inner"));
    EXPECT_TRUE(t.containsInfo(matching({"S"})));
    EXPECT_FALSE(t.containsInfo(matching({"inner"})));
    EXPECT_FALSE(t.containsInfo(matching({"Root"}))) << "the root itself is never tested";
    EXPECT_TRUE(t.containsInfo(s, matching({"inner"}))) << "walking below the shape group itself";
    EXPECT_EQ(t.firstInfo(s, matching({"inner"}))->name, "inner");
}

TEST(LayerTreeTest, IdentifiedLayersWalkGroupsAndShapeGroupsInOrder)
{
    // Builds [A, S [S1, G [S2]], B, D], with a child under layer B and with D removed again. Both
    // the hidden child and D still have content, so only the walk itself can leave them out.
    TestTree t;
    add(t, "root", layer("A"));
    const std::string s = add(t, "root", ShapeGroup<TestInfo>(TestInfo{"S"}));
    add(t, s, layer("S1"));
    const std::string g = add(t, s, LayerGroup{"G", true});
    add(t, g, layer("S2"));
    const std::string b = add(t, "root", layer("B"));
    // Children stored under a layer are never visited.
    t.tree.setChildren({"under-layer"}, b);
    t.tree.setContent(layer("hidden"), "under-layer");
    const std::string detached = add(t, "root", layer("D"));
    t.tree.removeIDFromParent(detached);

    EXPECT_EQ(names(t.identifiedLayers()), (std::vector<std::string>{"A", "S1", "S2", "B"}));
    EXPECT_EQ(names(t.layers(s)), (std::vector<std::string>{"S1", "S2"}));
    // Starting at a layer yields that layer itself, while starting at a shape group yields only
    // what lies below it.
    EXPECT_EQ(names(t.layers(b)), std::vector<std::string>{"B"});
    EXPECT_TRUE(t.layers("missing").empty());
    EXPECT_EQ(t.allLayers().size(), 4u);
}

TEST(LayerTreeTest, SubscriptsChangeContentOnly)
{
    TestTree t;
    const std::string g = add(t, "root", LayerGroup{"G", false});
    const std::string a = add(t, g, layer("A", {1}));
    const TestTree before = t;

    // An empty optional means "leave unchanged", not "erase": the whole tree must still equal the
    // earlier copy.
    t.setLayer(a, std::nullopt);
    t.setGroup(g, std::nullopt);
    EXPECT_EQ(t, before);
    EXPECT_FALSE(t.layer(g)) << "a group is not a layer";
    EXPECT_FALSE(t.group(a));
    EXPECT_FALSE(t.layer("missing"));

    // Replaces the content of a group that has a child. Only the kind of node changes, so A stays
    // in the children list of what is now a layer.
    t.setLayer(g, layer("was a group"));
    EXPECT_EQ(t.layer(g)->info.name, "was a group");
    EXPECT_EQ(t.tree.children(g), std::vector<std::string>{a}) << "place and children list are kept";
    EXPECT_EQ(t.tree.indexPath(g), (std::vector<std::size_t>{0}));

    t.setLayer("nowhere", layer("X"));
    EXPECT_FALSE(t.tree.parent("nowhere")) << "setting content never attaches";
    // The one layer found is g. A is no longer reached, because walks do not go below a layer, and
    // "nowhere" has content but no parent.
    EXPECT_EQ(t.identifiedLayers().size(), 1u);
}

TEST(LayerTreeTest, SubpathMembershipByLayerID)
{
    TestTree t;
    const std::string g = add(t, "root", LayerGroup{"G", false});
    const std::string a = add(t, g, layer("A", {1}));
    // Starting from {1}, adding 4 and removing 1 leaves {4}.
    t.setSubpathIndex(4, true, a);
    t.setSubpathIndex(1, false, a);
    EXPECT_EQ(t.layer(a)->subpathIndices, SubpathIndexSet{4});
    EXPECT_TRUE(t.subpathIndexIsIncluded(4, a));
    EXPECT_FALSE(t.subpathIndexIsIncluded(1, a));

    const TestTree before = t;
    // A group has no indices and "missing" has no content. Both calls must do nothing, and in
    // particular must not create a layer under the unknown identifier.
    t.setSubpathIndex(2, true, g);
    t.setSubpathIndex(2, true, "missing");
    EXPECT_EQ(t, before);
    EXPECT_FALSE(t.subpathIndexIsIncluded(2, g));
}

TEST(LayerTreeTest, ModifyInfoReachesDetachedNodesAndNamesDescendants)
{
    TestTree t;
    const std::string s = add(t, "root", ShapeGroup<TestInfo>(TestInfo{"S"}));
    const std::string inner = add(t, s, layer("I", {3}));
    const std::string gone = add(t, "root", layer("D"));
    t.tree.removeIDFromParent(gone);

    // Runs over stored content and not over a walk from the root, so the detached D becomes "D'".
    // Groups have no info and keep their names, and layers keep their indices.
    t.modifyInfo([](const TestInfo &info) { return TestInfo{info.name + "'"}; });
    EXPECT_EQ(t.layer(gone)->info.name, "D'");
    EXPECT_EQ(t.shapeGroup(s)->info.name, "S'");
    EXPECT_EQ(t.layer(inner)->subpathIndices, SubpathIndexSet{3});
    EXPECT_EQ(t.group("root")->name, "Root");
    EXPECT_EQ(names(t.identifiedLayers()), std::vector<std::string>{"I'"});

    std::vector<std::string> seen;
    // This form passes the identifier as well. Despite its name it starts with the given node: s
    // is seen first, then the layer inside it. The erase flag serves as a mark, showing that D
    // outside this branch is untouched.
    t.modifyInfoOfDescendantsOf(s, [&](const std::string &id, const TestInfo &info) {
        seen.push_back(id);
        return TestInfo{info.name, true};
    });
    EXPECT_EQ(seen, (std::vector<std::string>{s, inner}));
    EXPECT_TRUE(t.layer(inner)->info.erase);
    EXPECT_FALSE(t.layer(gone)->info.erase);
}

TEST(LayerTreeTest, LayerAndLayerSetOperations)
{
    TestLayer l = layer("A", {0, 5});
    // Index 5 is already present, so including it again changes nothing. Adding 7 and removing 0
    // then turns {0, 5} into {5, 7}.
    l.setSubpathIndex(5, true);
    l.setSubpathIndex(7, true);
    l.setSubpathIndex(0, false);
    EXPECT_EQ(l.subpathIndices, (SubpathIndexSet{5, 7}));
    EXPECT_EQ(l.offsettingSubpathIndices(10).subpathIndices, (SubpathIndexSet{15, 17}));
    EXPECT_EQ(l.offsettingSubpathIndices(-5).subpathIndices, (SubpathIndexSet{0, 2}));
    const auto max = std::numeric_limits<std::int64_t>::max();
    // 5 + max and 7 + max both exceed the 64-bit range and are held at max, so the two indices
    // fall together into one.
    EXPECT_EQ(l.offsettingSubpathIndices(max).subpathIndices, SubpathIndexSet{max}) << "saturates, never wraps";

    const Layer<int> mapped = l.mapInfo([](const TestInfo &info) { return static_cast<int>(info.name.size()); });
    EXPECT_EQ(mapped.info, 1);
    EXPECT_EQ(mapped.subpathIndices, l.subpathIndices);

    LayerSet<TestInfo> set = threeLayers();
    // Returning nullopt drops the whole layer along with its indices. With B gone, C moves from
    // position 2 to position 1.
    const auto compact = set.compactMapInfo([](const TestInfo &info) -> std::optional<std::string> {
        if (info.name == "B")
            return std::nullopt;
        return info.name;
    });
    ASSERT_EQ(compact.layers.size(), 2u);
    EXPECT_EQ(compact.layers[1].info, "C");
    EXPECT_EQ(set.mapInfo([](const TestInfo &info) { return info.name; }).layers[1].subpathIndices,
              (SubpathIndexSet{1, 2}));

    // Layers of a flat set are addressed by position, so 2 is C, the last of three, and 3 is just
    // past the end.
    set.setSubpathIndex(9, true, 2);
    set.setSubpathIndex(9, true, 3); // beyond the set: nothing
    EXPECT_TRUE(set.subpathIndexIsIncludedInLayerAtIndex(9, 2));
    EXPECT_FALSE(set.subpathIndexIsIncludedInLayerAtIndex(9, 3));
    EXPECT_EQ(set.layers.size(), 3u);
}

TEST(LayerTreeTest, DebugDescriptionOutlinesTheTree)
{
    EXPECT_EQ(TestTree().debugDescription(), "<root>\n");

    LayerTree<UnifiedLayerInfo> t;
    UnifiedLayerInfo eraser = UnifiedLayerInfo::defaultValue();
    eraser.shapeGroupBehavior = UnifiedLayerInfo::MonochromeMode::erase;
    const std::string id = LayerTree<UnifiedLayerInfo>::newID();
    t.tree.setContent(Layer<UnifiedLayerInfo>(eraser, {2, 0}), id);
    t.tree.appendID(id, "root");
    const std::string text = t.debugDescription();
    // A position of 0 means that the text starts with the root line. The other checks only look
    // for fragments, so the layout around them may change without breaking the test.
    EXPECT_EQ(text.rfind("<root>\n", 0), 0u) << text;
    // The indices were given as {2, 0} and are printed in ascending order.
    EXPECT_NE(text.find("layer {0, 2}"), std::string::npos) << text;
    EXPECT_NE(text.find("erase"), std::string::npos) << text;
}
