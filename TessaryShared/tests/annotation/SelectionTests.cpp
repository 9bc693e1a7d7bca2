/*
 * Checks how annotation selections turn into JSON, how that JSON travels on a pasteboard within
 * one editing session, and how a selection edits a layer tree. The codec tests expect
 * AnnotationSelectionDecodingError for bad input, while the pasteboard tests expect pasteboardItem
 * and readSelection to report the same trouble as an empty result. The deletion tests start from a
 * fresh sampleTree and read the outcome back through layerIDs or the tree's own links.
 */
#include "TessaryShared/annotation/AnnotationSelection.h"

#include <gtest/gtest.h>

#include <QMimeData>

#include <string>

namespace {

using namespace TessaryShared;
using Json = nlohmann::json;
using Tree = LayerTree<UnifiedLayerInfo>;

TEST(AnnotationSelection, CodesEachCaseUnderItsName)
{
    const struct {
        AnnotationSelection selection;
        const char *json;
    } cases[] = {
        {AnnotationSelection::group("G"), R"({"group":{"_0":"G"}})"},
        {AnnotationSelection::layer("L"), R"({"layer":{"_0":"L"}})"},
        {AnnotationSelection::shapeGroup("S"), R"({"shapeGroup":{"_0":"S"}})"},
        {AnnotationSelection::subpath("L", 4), R"({"subpath":{"_0":"L","_1":4}})"},
    };
    for (const auto &c : cases) {
        // Written output is compared as text, so spacing and key order count too. The default
        // nlohmann object keeps its keys sorted, which puts "_0" before "_1".
        EXPECT_EQ(c.selection.encode().dump(), c.json);
        EXPECT_EQ(AnnotationSelection::decode(Json::parse(c.json)), c.selection) << c.json;
    }
}

TEST(AnnotationSelection, AccessorsAndEquality)
{
    const AnnotationSelection group = AnnotationSelection::group("G");
    // A group answers layerID as well: the accessor returns the stored identifier and does not
    // imply that the node is a layer.
    EXPECT_EQ(group.layerID(), "G");
    EXPECT_FALSE(group.subpathIndex());
    EXPECT_EQ(AnnotationSelection::subpath("L", 2).layerID(), "L");
    EXPECT_EQ(AnnotationSelection::subpath("L", 2).subpathIndex(), SubpathIndex(2));

    // Same identifier, different case or index: different selections.
    const AnnotationSelectionSet set{AnnotationSelection::group("X"), AnnotationSelection::layer("X"),
                                     AnnotationSelection::subpath("X", 1), AnnotationSelection::subpath("X", 2),
                                     AnnotationSelection::subpath("X", 1)};
    // Five entries go in and subpath("X", 1) is there twice, which leaves four.
    EXPECT_EQ(set.size(), 4u);
}

TEST(AnnotationSelection, ReadingRefusesMalformedObjects)
{
    using Case = AnnotationSelectionDecodingError::Case;
    // An object must hold exactly one known case, so both two cases and none give typeMismatch. A
    // known case that lacks "_0" or "_1" gives keyNotFound. The number 18446744073709551615 is
    // 2^64 - 1, which would turn into -1 if it were simply cast to a signed 64-bit integer; it has
    // to be refused instead.
    const struct {
        const char *json;
        Case errorCase;
    } failures[] = {
        {R"({"layer":{"_0":"A"},"group":{"_0":"B"}})", Case::typeMismatch},
        {R"({})", Case::typeMismatch},
        {R"({"subpath":{"_0":"A"}})", Case::keyNotFound},
        {R"({"layer":{}})", Case::keyNotFound},
        {R"({"layer":{"_0":5}})", Case::typeMismatch},
        {R"({"layer":"A"})", Case::typeMismatch},
        {R"({"subpath":{"_0":"A","_1":"4"}})", Case::typeMismatch},
        {R"({"subpath":{"_0":"A","_1":1.5}})", Case::typeMismatch},
        {R"({"subpath":{"_0":"A","_1":18446744073709551615}})", Case::typeMismatch},
        {R"(["layer"])", Case::typeMismatch},
    };
    for (const auto &f : failures) {
        // Written out by hand because EXPECT_THROW would check the exception's type but not its
        // errorCase.
        try {
            AnnotationSelection::decode(Json::parse(f.json));
            // ADD_FAILURE records the failure without leaving the loop, so the remaining rows
            // still run.
            ADD_FAILURE() << "read " << f.json;
        } catch (const AnnotationSelectionDecodingError &error) {
            EXPECT_EQ(error.errorCase(), f.errorCase) << f.json;
        }
    }
    // The first row of the table already proves that this input throws; here the message matters.
    try {
        AnnotationSelection::decode(Json::parse(R"({"layer":{"_0":"A"},"group":{"_0":"B"}})"));
    } catch (const AnnotationSelectionDecodingError &error) {
        EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.");
    }
    // Unrelated keys are ignored.
    EXPECT_EQ(AnnotationSelection::decode(Json::parse(R"({"layer":{"_0":"A"},"colour":"red"})")),
              AnnotationSelection::layer("A"));
}

TEST(TransferableAnnotationSelection, RequiresSessionAndSelection)
{
    // The array names layer A twice and the set keeps it once, so duplicates in the input are not
    // an error.
    const TransferableAnnotationSelection read = TransferableAnnotationSelection::decode(
        Json::parse(R"({"sessionID":"S","selection":[{"layer":{"_0":"A"}},{"layer":{"_0":"A"}}]})"));
    EXPECT_EQ(read.sessionID, "S");
    EXPECT_EQ(read.selection, AnnotationSelectionSet{AnnotationSelection::layer("A")});

    // Either key on its own is not enough, and the selection must be an array. In the last text a
    // single bad entry fails the whole read; it is not skipped.
    for (const char *text : {R"({"selection":[]})", R"({"sessionID":"S"})", R"({"sessionID":"S","selection":{}})",
                             R"({"sessionID":"S","selection":[{}]})"})
        EXPECT_THROW(TransferableAnnotationSelection::decode(Json::parse(text)), AnnotationSelectionDecodingError)
            << text;
}

TEST(AnnotationPasteboard, RoundTripOnlyWithinTheSession)
{
    const std::vector<AnnotationSelection> written{AnnotationSelection::layer("A"),
                                                   AnnotationSelection::subpath("B", 3),
                                                   AnnotationSelection::shapeGroup("C")};
    const std::unique_ptr<QMimeData> item = pasteboardItem(written, "session-1");
    // An assertion and not an expectation, since the next lines dereference the item.
    ASSERT_TRUE(item);
    // One format is offered and nothing else, so a plain text paste finds no JSON to insert.
    EXPECT_EQ(item->formats(), QStringList{ContentType::annotationSelection().mimeType()});

    const std::optional<AnnotationSelectionSet> same = readSelection(item.get(), "session-1");
    ASSERT_TRUE(same);
    // The written vector is turned into a set first, because its order does not survive the trip.
    EXPECT_EQ(*same, AnnotationSelectionSet(written.begin(), written.end()));
    // Valid data from another editing session is never accepted.
    EXPECT_FALSE(readSelection(item.get(), "session-2"));
    // Session identifiers are compared with regard to case.
    EXPECT_FALSE(readSelection(item.get(), "Session-1"));
}

TEST(AnnotationPasteboard, EmptySelectionTravelsAsAnEmptyArray)
{
    const std::unique_ptr<QMimeData> item = pasteboardItem({}, "s");
    ASSERT_TRUE(item);
    // Parsed before the comparison, so this test does not depend on key order.
    const Json json = Json::parse(item->data(ContentType::annotationSelection().mimeType()).toStdString());
    EXPECT_EQ(json, Json::parse(R"({"sessionID":"s","selection":[]})"));
    // The result is a present but empty set. An empty optional would compare unequal here, which
    // keeps "nothing selected" apart from "nothing to accept".
    EXPECT_EQ(readSelection(item.get(), "s"), AnnotationSelectionSet{});
}

TEST(AnnotationPasteboard, ForeignOrBrokenDataIsNothingToAccept)
{
    const QString type = ContentType::annotationSelection().mimeType();
    EXPECT_FALSE(readSelection(nullptr, "s"));

    // The JSON itself is valid for session "s" but is stored as text, so it is the format and not
    // the content that makes readSelection turn it down.
    QMimeData other;
    other.setText(R"({"sessionID":"s","selection":[]})");
    EXPECT_FALSE(readSelection(&other, "s"));

    // Nested a hundred thousand levels deep: refused before anything walks it.
    const std::string deep = R"({"sessionID":"s","selection":[{"layer":)" + std::string(100000, '[') +
                             std::string(100000, ']') + "}]}";
    // In turn: no bytes, no JSON, no selection key, an entry without a case, a byte that is not
    // UTF-8, and the deep nesting. The fifth text is an ordinary literal because a raw one would
    // keep \xff as four characters instead of one byte.
    for (const std::string data : {std::string(), std::string("not json"), std::string(R"({"sessionID":"s"})"),
                                   std::string(R"({"sessionID":"s","selection":[{}]})"),
                                   std::string("{\"sessionID\":\"s\",\"selection\":[{\"layer\":{\"_0\":\"\xff\"}}]}"),
                                   deep}) {
        QMimeData broken;
        broken.setData(type, QByteArray::fromStdString(data));
        // The message is cut to 60 characters, or a failure would print two hundred thousand
        // brackets.
        EXPECT_FALSE(readSelection(&broken, "s")) << data.substr(0, 60);
    }
}

TEST(AnnotationPasteboard, UnencodableSelectionGivesNoItem)
{
    // The JSON writer refuses text that is not UTF-8.
    EXPECT_FALSE(pasteboardItem({AnnotationSelection::layer("\xff\xfe")}, "s"));
    // 0xC3 opens a two-byte UTF-8 sequence that is not finished. The session identifier is written
    // even when the selection is empty, so it can fail alone.
    EXPECT_FALSE(pasteboardItem({}, "\xc3"));
}

TEST(AnnotationPasteboard, ContentType)
{
    const ContentType &type = ContentType::annotationSelection();
    EXPECT_EQ(type.identifier, "com.orthane.tessary.annotation-selection");
    EXPECT_EQ(type.conformsTo, std::vector<std::string>{"public.data"});
    EXPECT_EQ(type.mimeType(), "application/x-com.orthane.tessary.annotation-selection");
    // Comparing addresses shows that both calls return the same object, so holding the reference
    // is fine.
    EXPECT_EQ(&type, &ContentType::annotationSelection());
}

// root: group G (layers A {0}, B {1}), layer L {1, 2, 3}
Tree sampleTree()
{
    Tree tree;
    tree.tree.setContent(LayerGroup{"G", false}, "G");
    tree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), {0}), "A");
    tree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), {1}), "B");
    tree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), {1, 2, 3}), "L");
    // Content alone does not place a node. These two calls attach the nodes, and their list order
    // gives the A, B, L order that the tests below expect.
    tree.tree.setChildren({"G", "L"}, tree.rootID());
    tree.tree.setChildren({"A", "B"}, "G");
    return tree;
}

// Returns the identifiers of the layers reachable in the tree, in tree order. Groups are not
// listed, so G does not show up in the results.
std::vector<std::string> layerIDs(const Tree &tree)
{
    std::vector<std::string> ids;
    for (const auto &[id, layer] : tree.identifiedLayers())
        ids.push_back(id);
    return ids;
}

TEST(DeleteSelection, SubpathsThenLayersThenGroups)
{
    Tree tree = sampleTree();
    deleteSelection(tree, {AnnotationSelection::subpath("L", 2), AnnotationSelection::layer("L")});
    EXPECT_EQ(layerIDs(tree), (std::vector<std::string>{"A", "B"}));
    // Detached, not erased: the subpath went first.
    EXPECT_EQ(tree.layer("L")->subpathIndices, (SubpathIndexSet{1, 3}));
    EXPECT_FALSE(tree.tree.parent("L"));

    tree = sampleTree();
    deleteSelection(tree, {AnnotationSelection::subpath("L", 1), AnnotationSelection::subpath("L", 2),
                           AnnotationSelection::subpath("L", 3)});
    // A layer that loses its last subpath stays in the tree with an empty index set.
    EXPECT_EQ(layerIDs(tree), (std::vector<std::string>{"A", "B", "L"}));
    EXPECT_TRUE(tree.layer("L")->subpathIndices.empty());

    tree = sampleTree();
    deleteSelection(tree, {AnnotationSelection::layer("A"), AnnotationSelection::layer("B")});
    // G outlives its layers and keeps a child list that is present but empty, which differs from
    // having no list.
    EXPECT_EQ(tree.tree.children("G"), std::vector<std::string>{});
    EXPECT_EQ(tree.tree.children(tree.rootID()), (std::vector<std::string>{"G", "L"}));

    // The case is not checked against the node: a layer selection of a group removes the group.
    tree = sampleTree();
    deleteSelection(tree, {AnnotationSelection::layer("G")});
    // A and B hung below G, so they disappear from the walk together with it.
    EXPECT_EQ(layerIDs(tree), std::vector<std::string>{"L"});
}

TEST(DeleteSelection, UnknownIdentifiersAndTheRootChangeNothing)
{
    // Five selections that match nothing deletable: the root, a subpath of a group, and three
    // identifiers without a node. sampleTree uses fixed identifiers, so a newly built tree serves
    // as the reference.
    Tree tree = sampleTree();
    deleteSelection(tree, {AnnotationSelection::group("root"), AnnotationSelection::layer("missing"),
                           AnnotationSelection::subpath("G", 0), AnnotationSelection::subpath("missing", 1),
                           AnnotationSelection::shapeGroup("nowhere")});
    EXPECT_EQ(tree, sampleTree());
}

TEST(DefaultLayerTree, OneDefaultLayerOverAllSubpaths)
{
    // An empty index set still has to give one layer, not a tree without layers.
    for (const SubpathIndexSet &indices : {SubpathIndexSet{}, SubpathIndexSet{0, 1, 4}}) {
        const Tree tree = defaultLayerTree(indices);
        const auto layers = tree.identifiedLayers();
        // Stops here on a wrong count, because layers[0] is read below.
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_EQ(layers[0].second, Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), indices));
        EXPECT_EQ(tree.tree.children(tree.rootID()), std::vector<std::string>{layers[0].first});
        // The layer's identifier is read back and not assumed; it must differ from the root's, or
        // the root would be listed as its own child.
        EXPECT_NE(layers[0].first, "root");
    }
}

} // namespace
