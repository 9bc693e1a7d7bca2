/*
 * Checks how annotation entries, and the keyed stores that hold them, are read from JSON, written
 * back and looked up. The expected values come mostly from two helpers: an entry decoded from an
 * empty object and a tree with one monochrome layer. A lookup that misses returns a shared static
 * fallback entry, which one test replaces, so that test has to restore it before other tests
 * compare against it.
 */
#include "VexillaLib/layers/AnnotationStore.h"

#include <gtest/gtest.h>

using namespace VexillaLib;

namespace {

LayerJson parse(const char *text) { return LayerJson::parse(text); }

LayerTree oneLayer(intptr_t subpath)
{
    return LayerTree(std::vector<LayerTree::Layer>{
        LayerTree::Layer({}, LayerTree::Backing::subpaths({subpath}), {}, MonochromeInfo(FillAction::add))});
}

// Decoded and not copied from AnnotationEntry::empty(), so it stays a fixed baseline while a test
// has the fallback replaced.
AnnotationEntry plainEntry() { return AnnotationEntry::fromJSON(LayerJson::object()); }

// Restores the shared fallback entry after a test replaces it.
struct EmptyEntryGuard {
    // Saved at construction, so the guard must be declared before the first setEmpty call. The
    // destructor also runs when a failed ASSERT returns early.
    AnnotationEntry saved = AnnotationEntry::empty();
    ~EmptyEntryGuard() { AnnotationEntry::setEmpty(saved); }
};

} // namespace

TEST(AnnotationEntry, EmptyEntryIsAnEmptyObject)
{
    AnnotationEntry entry = plainEntry();
    EXPECT_EQ(entry.toJSON().dump(), "{}");
    EXPECT_EQ(entry, AnnotationEntry::empty());
    EXPECT_EQ(entry.tree, LayerTree::empty());
    EXPECT_FALSE(entry.rotationAnchor);
    EXPECT_TRUE(entry.drawAttachmentData.empty());
    EXPECT_TRUE(entry.clipStrokeKeyframes.isEmpty());
    EXPECT_TRUE(entry.defaults.isEmpty());

    // Tags of a tree without nodes are not written.
    AnnotationEntry tagsOnly = plainEntry();
    tagsOnly.tree.tags = {"t"};
    EXPECT_EQ(tagsOnly.toJSON().dump(), "{}");
    // The tags are therefore lost on a round trip: "{}" decodes to the empty tree, without "t".
    EXPECT_EQ(AnnotationEntry::fromJSON(tagsOnly.toJSON()).tree, LayerTree::empty());
}

TEST(AnnotationEntry, MembersRoundTrip)
{
    // Already in the exact form the encoder writes, down to 45.0 instead of 45, because the last
    // check compares the whole text.
    const char *text = R"({"layerTree":{"layers":[{"subpaths":[0],"monochrome":{"motionGroup":0}}]},)"
                       R"("rotationAnchor":[[1,2],[3,4],[5,6]],)"
                       R"("drawAttachmentData":[{"progress":[1,1,1],"startProgress":[0,0.5,0],"anchor":[[0,0],[1,1],[2,2]]}],)"
                       R"("defaults":{"wiggle-angle":45.0}})";
    AnnotationEntry entry = AnnotationEntry::fromJSON(parse(text));
    EXPECT_EQ(entry.tree, oneLayer(0));
    ASSERT_TRUE(entry.rotationAnchor);
    // The three points are read by position: black takes the third pair, [5,6].
    EXPECT_EQ(entry.rotationAnchor->black.x(), 5);
    ASSERT_EQ(entry.drawAttachmentData.size(), 1u);
    EXPECT_EQ(entry.drawAttachmentData[0].startProgress.regular, 0.5f);
    EXPECT_EQ(entry.defaults.wiggleAngle, 45);
    EXPECT_EQ(AnnotationEntry::fromJSON(entry.toJSON()), entry);
    EXPECT_EQ(entry.toJSON().dump(), std::string(text)); // members in their fixed order
}

TEST(AnnotationEntry, KeyframesRoundTrip)
{
    // Three stores, of which only the first holds a keyframe, a group of four numbers. One filled
    // store is enough for the member to be written.
    AnnotationEntry entry = AnnotationEntry::fromJSON(parse(R"({"clipStrokeKeyframes":[[[[0,0.5,0.0,0.5]]],[],[]]})"));
    EXPECT_FALSE(entry.clipStrokeKeyframes.isEmpty());
    EXPECT_TRUE(entry.toJSON().contains("clipStrokeKeyframes"));
    EXPECT_EQ(AnnotationEntry::fromJSON(entry.toJSON()), entry);
    // Three empty stores are not written.
    EXPECT_EQ(AnnotationEntry::fromJSON(parse(R"({"clipStrokeKeyframes":[[],[],[]]})")).toJSON().dump(), "{}");
}

TEST(AnnotationEntry, NullAndUnknownMembers)
{
    // Null counts as absent. Member names are case-sensitive, so "LayerTree" is unknown and its
    // value [1] is ignored.
    AnnotationEntry entry = AnnotationEntry::fromJSON(
        parse(R"({"layerTree":null,"rotationAnchor":null,"defaults":null,"LayerTree":[1],"other":{}})"));
    EXPECT_EQ(entry, plainEntry());
    // A bare array of nodes is a tree.
    EXPECT_EQ(AnnotationEntry::fromJSON(parse(R"({"layerTree":[{"subpaths":[0],"monochrome":{"motionGroup":0}}]})")).tree,
              oneLayer(0));
}

TEST(AnnotationEntry, MalformedMembersFailAsLayerErrors)
{
    // Wrong types, too few points, missing members and an unknown style word all surface as the
    // same exception type, so a caller needs to catch only that one.
    const char *bad[] = {
        R"({"layerTree":{"layers":[{"tags":[]}]}})",
        R"({"rotationAnchor":[[1,2]]})",
        R"({"rotationAnchor":"x"})",
        R"({"drawAttachmentData":[{"progress":[1,1,1]}]})",
        R"({"drawAttachmentData":{}})",
        R"({"clipStrokeKeyframes":"x"})",
        R"({"defaults":{"wiggle-style":"x"}})",
        R"([])",
    };
    for (const char *text : bad)
        EXPECT_THROW(AnnotationEntry::fromJSON(parse(text)), LayerDecodingError) << text;
}

TEST(AnnotationStore, LookupsAndFallbacks)
{
    EmptyEntryGuard guard;
    AnnotationEntry withTree = plainEntry();
    withTree.tree = oneLayer(1);
    // Both pairs use the key "a.b"; the later one wins, so the mapping holds one entry, the one
    // with the tree.
    AnnotationStore<AnnotationEntry> store{{"a.b", plainEntry()}, {"a.b", withTree}};
    EXPECT_EQ(store.mapping.size(), 1u);
    EXPECT_EQ(store.entry("a.b"), withTree);
    // Keys are case-sensitive, so "A.b" misses and gets the fallback.
    EXPECT_EQ(store.annotation("A.b"), AnnotationEntry::empty());
    EXPECT_EQ(store.entry("missing"), plainEntry());

    AnnotationEntry replacement = plainEntry();
    replacement.tree = oneLayer(9);
    AnnotationEntry::setEmpty(replacement);
    // The store was built before the replacement, so the fallback is read at each lookup and not
    // captured by the store.
    EXPECT_EQ(store.entry("missing"), replacement);
    EXPECT_EQ(store.annotation("missing"), replacement);
    // Decoding does not use the replaceable value.
    EXPECT_EQ(AnnotationEntry::fromJSON(LayerJson::object()).tree, LayerTree::empty());
}

TEST(AnnotationStore, StoreOfTrees)
{
    AnnotationStore<LayerTree> trees{{"x", oneLayer(2)}};
    EXPECT_EQ(trees.annotation("y"), LayerTree::empty());
    // A store of bare trees can still hand out entries: the tree is wrapped in an entry whose
    // other members are empty.
    AnnotationEntry entry = trees.entry("x");
    EXPECT_EQ(entry.tree, oneLayer(2));
    EXPECT_FALSE(entry.rotationAnchor);
    EXPECT_TRUE(entry.defaults.isEmpty());
    EXPECT_TRUE(entry.clipStrokeKeyframes.isEmpty());

    // Values are decoded as the store's own element type, so here the node array stands directly
    // under the key, without a "layerTree" member.
    auto decoded = AnnotationStore<LayerTree>::fromJSON(parse(R"({"x":[{"subpaths":[2],"monochrome":{"motionGroup":0}}]})"));
    EXPECT_EQ(decoded.annotation("x"), oneLayer(2));
}

TEST(AnnotationStore, JSON)
{
    auto empty = AnnotationStore<AnnotationEntry>::fromJSON(LayerJson::object());
    EXPECT_TRUE(empty.mapping.empty());
    EXPECT_EQ(empty.toJSON().dump(), "{}");

    // Keys differing only in case stay separate, and an entry that is an empty object is kept,
    // also through the round trip below.
    auto store = AnnotationStore<AnnotationEntry>::fromJSON(
        parse(R"({"star.fill":{"layerTree":[{"subpaths":[1],"monochrome":{"motionGroup":0}}]},"Star.fill":{}})"));
    EXPECT_EQ(store.mapping.size(), 2u);
    EXPECT_EQ(store.entry("star.fill").tree, oneLayer(1));
    EXPECT_EQ(AnnotationStore<AnnotationEntry>::fromJSON(store.toJSON()).mapping, store.mapping);

    // One bad value fails the whole store, although "a" is valid.
    EXPECT_THROW(AnnotationStore<AnnotationEntry>::fromJSON(parse(R"({"a":{},"b":{"layerTree":3}})")),
                 LayerDecodingError);
    EXPECT_THROW(AnnotationStore<AnnotationEntry>::fromJSON(parse("[]")), LayerDecodingError);
}
