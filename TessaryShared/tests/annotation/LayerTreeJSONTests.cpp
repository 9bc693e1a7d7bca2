/*
 * Checks how layer trees and flat layer sets turn into JSON text and back, and which input the
 * reader refuses. Trees are built by attaching nodes below the root or by parsing literal text,
 * then compared as dumped strings, so key order and index order count. The JSON carries no node
 * identifiers: a decoded tree gets new ones and differs from its source, which is why results are
 * compared by layer set or by encoding them again. Where exact identifiers matter, a SequentialIDs
 * object has to be alive while the tree is decoded.
 */
#include "LayerTreeTestSupport.h"

#include "TessaryShared/annotation/LayerTreeCoding.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TessaryShared;
using namespace LayerTreeTesting;
using Json = RenderingInfoJson;

namespace {

TestTree decode(const std::string &text)
{
    return decodeLayerTree<TestInfo>(Json::parse(text));
}

// The dumped text has no spaces or line breaks, so expected strings must be written just as
// compactly.
std::string encode(const TestTree &t)
{
    return encodeLayerTree(t).dump();
}

// A refused attachment is reported as a failure but does not stop the test. The new identifier is
// returned so that the caller can attach further nodes below this one.
std::string add(TestTree &t, const std::string &parent, TestTree::Node node)
{
    const std::string id = TestTree::newID();
    t.tree.setContent(std::move(node), id);
    EXPECT_TRUE(t.tree.appendID(id, parent));
    return id;
}

// [layer A {2, 0}, group G (animates together) [shape group S (erase) [layer B {1}]], layer C {}]
TestTree sampleTree()
{
    TestTree t;
    // The indices go in as {2, 0} and appear as [0,2] in sampleText, because the set orders them.
    add(t, "root", TestLayer(TestInfo{"A"}, {2, 0}));
    const std::string g = add(t, "root", LayerGroup{"G", true});
    const std::string s = add(t, g, ShapeGroup<TestInfo>(TestInfo{"S", true}));
    add(t, s, TestLayer(TestInfo{"B"}, {1}));
    add(t, "root", TestLayer(TestInfo{"C"}));
    return t;
}

// Only S has an "erase" key, since TestInfo writes it just when true, while C keeps its
// "components" key although the list is empty. "type" comes last in each node, after any children.
const char *const sampleText =
    R"([{"name":"A","components":[0,2],"type":"layer"},)"
    R"({"displayName":"G","animateTogether":true,"children":[)"
    R"({"name":"S","erase":true,"children":[{"name":"B","components":[1],"type":"layer"}],"type":"shapeGroup"}],)"
    R"("type":"group"},)"
    R"({"name":"C","components":[],"type":"layer"}])";

// n groups, each inside the previous one.
std::string nestedGroups(int n)
{
    // All n levels are opened before the first is closed, so the innermost group has an empty
    // children list. For n = 2 the nesting is [{..[{..[]}]}], and n = 0 gives "[]".
    std::string text;
    for (int i = 0; i < n; ++i)
        text += R"({"type":"group","displayName":"g","animateTogether":false,"children":[)";
    for (int i = 0; i < n; ++i)
        text += "]}";
    return "[" + text + "]";
}

} // namespace

TEST(LayerTreeJSONTest, EmptyTreeAndEmptyArray)
{
    // A new tree has no children list for the root, yet it writes the same text as a tree whose
    // list is empty. This difference is therefore lost on a round trip.
    EXPECT_EQ(encode(TestTree()), "[]");
    const TestTree read = decode("[]");
    EXPECT_EQ(read.rootID(), "root");
    // The root's name and flag are not in the JSON; the reader starts from the same root group
    // that a new tree has.
    EXPECT_EQ(read.group("root"), (LayerGroup{"Root", false}));
    EXPECT_EQ(read.tree.children("root"), std::vector<std::string>{});
    EXPECT_NE(read, TestTree()) << "an empty children list is not a missing one";
}

TEST(LayerTreeJSONTest, WritesNodesWithKeysInOrder)
{
    EXPECT_EQ(encode(sampleTree()), sampleText);
}

TEST(LayerTreeJSONTest, ReadingMakesFreshIdentifiersInPreOrder)
{
    const TestTree original = sampleTree();
    // Created after sampleTree() has taken its five identifiers, so counting starts with the first
    // decoded node. Created earlier, it would hand 1 to 5 to the original tree.
    SequentialIDs ids;
    const TestTree read = decodeLayerTree<TestInfo>(encodeLayerTree(original));
    EXPECT_EQ(encode(read), sampleText);
    EXPECT_EQ(read.layerSet(), original.layerSet());
    EXPECT_NE(read, original);

    // Parent before children, children in order: A=1, G=2, S=3, B=4, C=5.
    EXPECT_EQ(read.tree.children("root"),
              (std::vector<std::string>{SequentialIDs::id(1), SequentialIDs::id(2), SequentialIDs::id(5)}));
    EXPECT_EQ(read.group(SequentialIDs::id(2)), (LayerGroup{"G", true}));
    EXPECT_EQ(read.shapeGroup(SequentialIDs::id(3))->info, (TestInfo{"S", true}));
    EXPECT_EQ(read.tree.parent(SequentialIDs::id(4)), SequentialIDs::id(3));
}

TEST(LayerTreeJSONTest, SubpathIndexKeys)
{
    struct Case {
        const char *name;
        const char *object;
        SubpathIndexSet expected;
    };
    const std::vector<Case> cases = {
        {"older key", R"({"name":"x","subpaths":[3,1]})", {1, 3}},
        {"components wins over the older key", R"({"name":"x","components":[5],"subpaths":[3,1]})", {5}},
        {"neither key", R"({"name":"x"})", {}},
        {"duplicates collapse", R"({"name":"x","components":[4,4,2]})", {2, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Adding 1 skips the opening brace of the object, so the type can be put in front:
        // {"name":"x"} becomes [{"type":"layer","name":"x"}]. The unchanged object serves the flat
        // decoder below, which needs no type.
        const std::string text = std::string("[") + R"({"type":"layer",)" + (c.object + 1) + "]";
        const TestTree t = decode(text);
        // Stops the test on a wrong count, because the next check reads element 0.
        ASSERT_EQ(t.allLayers().size(), 1u);
        EXPECT_EQ(t.allLayers()[0].subpathIndices, c.expected);

        const LayerSet<TestInfo> flat = decodeLayerSet<TestInfo>(Json::parse(std::string("[") + c.object + "]"));
        ASSERT_EQ(flat.layers.size(), 1u);
        EXPECT_EQ(flat.layers[0].subpathIndices, c.expected);
    }
    // Old keys are normalised on writing.
    EXPECT_EQ(encode(decode(R"([{"type":"layer","name":"x","subpaths":[3,1]}])")),
              R"([{"name":"x","components":[1,3],"type":"layer"}])");
}

TEST(LayerTreeJSONTest, MalformedInputIsRefused)
{
    // Apart from the fault named, each text is otherwise well formed, so the refusal can be traced
    // to one cause. In the last case the unknown type sits inside a valid shape group inside a
    // valid group, so the error has to pass up through both levels.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"not an array", R"({"type":"layer","name":"x"})"},
        {"node not an object", R"([3])"},
        {"missing type", R"([{"name":"x"}])"},
        {"type in another case", R"([{"type":"Layer","name":"x"}])"},
        {"type not a string", R"([{"type":1,"name":"x"}])"},
        {"group without children", R"([{"type":"group","displayName":"g","animateTogether":false}])"},
        {"group without name", R"([{"type":"group","animateTogether":false,"children":[]}])"},
        {"group flag not Boolean", R"([{"type":"group","displayName":"g","animateTogether":"yes","children":[]}])"},
        {"children not an array", R"([{"type":"shapeGroup","name":"s","children":{}}])"},
        {"info refuses", R"([{"type":"layer"}])"},
        {"components not integers", R"([{"type":"layer","name":"x","components":["1"]}])"},
        {"bad node deep inside",
         R"([{"type":"group","displayName":"g","animateTogether":false,"children":[{"type":"shapeGroup","name":"s","children":[{"type":"other"}]}]}])"},
    };
    for (const auto &[name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(decode(text), RenderingInfoCodingError);
    }
    // The flat decoder has its own entry point and is held to the same rules: an array is
    // required, and an info without its name is refused.
    EXPECT_THROW(decodeLayerSet<TestInfo>(Json::parse(R"({"name":"x"})")), RenderingInfoCodingError);
    EXPECT_THROW(decodeLayerSet<TestInfo>(Json::parse(R"([{"components":[1]}])")), RenderingInfoCodingError);
}

TEST(LayerTreeJSONTest, GroupWithEmptyChildrenAndLayerWithChildren)
{
    const TestTree t = decode(
        R"([{"type":"group","displayName":"g","animateTogether":false,"children":[]},)"
        R"({"type":"layer","name":"x","children":[{"type":"nonsense"}]}])");
    // Identifiers are generated freely here, so the two nodes are reached by their position in the
    // root's list.
    const auto top = *t.tree.children("root");
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(t.tree.children(top[0]), std::vector<std::string>{});
    EXPECT_EQ(t.layer(top[1])->info.name, "x") << "children of a layer are not read";
    // A layer gets no children list at all, whereas the empty group above has one with nothing in
    // it.
    EXPECT_FALSE(t.tree.children(top[1]));
}

TEST(LayerTreeJSONTest, OnlyAttachedNodesWithContentAreWritten)
{
    TestTree t = sampleTree();
    const auto top = *t.tree.children("root");
    // Makes both halves of the rule: A keeps its content but hangs under no parent, while
    // "no-content" is in the root's list with nothing stored for it. Neither may appear in the
    // text.
    t.tree.removeIDFromParent(top[0]);
    EXPECT_TRUE(t.tree.appendID("no-content", "root"));
    EXPECT_EQ(encode(t), R"([{"displayName":"G","animateTogether":true,"children":[)"
                         R"({"name":"S","erase":true,"children":[{"name":"B","components":[1],"type":"layer"}],"type":"shapeGroup"}],)"
                         R"("type":"group"},{"name":"C","components":[],"type":"layer"}])");
}

TEST(LayerTreeJSONTest, NestingDepthIsBounded)
{
    // The bound is inclusive: exactly the maximum number of nested groups is read, and one more is
    // refused.
    EXPECT_NO_THROW(decode(nestedGroups(static_cast<int>(maxLayerTreeNestingDepth))));
    try {
        decode(nestedGroups(static_cast<int>(maxLayerTreeNestingDepth) + 1));
        FAIL() << "a tree nested too deep was read";
    } catch (const RenderingInfoCodingError &e) {
        EXPECT_EQ(e.errorCase(), RenderingInfoCodingError::Case::dataCorrupted);
    }
    // Far beyond the bound: refused without exhausting the stack.
    EXPECT_THROW(decode(nestedGroups(10000)), RenderingInfoCodingError);

    // What could not be read back is not written.
    TestTree deep;
    std::string parent = deep.rootID();
    // Counting from 0 with <= nests one group more than the maximum, the smallest depth the writer
    // must refuse. It reports invalidValue, whereas the reader reports dataCorrupted for the same
    // depth.
    for (std::size_t i = 0; i <= maxLayerTreeNestingDepth; ++i)
        parent = add(deep, parent, LayerGroup{"g", false});
    try {
        encodeLayerTree(deep);
        FAIL() << "a tree nested too deep was written";
    } catch (const RenderingInfoCodingError &e) {
        EXPECT_EQ(e.errorCase(), RenderingInfoCodingError::Case::invalidValue);
    }
}

TEST(LayerTreeJSONTest, FlatLayerSetHasNoType)
{
    const LayerSet<TestInfo> set({TestLayer(TestInfo{"a", true}, {3, 1}), TestLayer(TestInfo{"b"})});
    const Json json = encodeLayerSet(set);
    EXPECT_EQ(json.dump(), R"([{"name":"a","erase":true,"components":[1,3]},{"name":"b","components":[]}])");
    // A flat set holds no identifiers, so unlike a tree the decoded value can equal the original
    // directly.
    EXPECT_EQ(decodeLayerSet<TestInfo>(json), set);
}

TEST(LayerTreeJSONTest, UnifiedLayerInfoTreeRoundTrips)
{
    LayerTree<UnifiedLayerInfo> t;
    UnifiedLayerInfo info = UnifiedLayerInfo::defaultValue();
    info.shapeGroupBehavior = UnifiedLayerInfo::MonochromeMode::erase;
    info.tags = {"outline"};
    const std::string s = LayerTree<UnifiedLayerInfo>::newID();
    const std::string l = LayerTree<UnifiedLayerInfo>::newID();
    t.tree.setContent(ShapeGroup<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue()), s);
    t.tree.setContent(Layer<UnifiedLayerInfo>(info, {0, 4}), l);
    t.tree.appendID(s, "root");
    t.tree.appendID(l, s);

    const Json json = encodeLayerTree(t);
    const auto read = decodeLayerTree<UnifiedLayerInfo>(json);
    EXPECT_EQ(read.layerSet(), t.layerSet());
    // Comparing the JSON also covers the nesting and the shape group's info, which a flat list of
    // layers does not show.
    EXPECT_EQ(encodeLayerTree(read), json);
    EXPECT_EQ(json[0]["type"], "shapeGroup");
    EXPECT_EQ(json[0]["children"][0]["components"], Json::parse("[0,4]"));
}
