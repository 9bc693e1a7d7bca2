// Drag and drop in the layer outline: the drag data, what a proposed drop
// becomes in the reversed display, what a drop does to the tree, and the
// drags that are refused (another session, bad data, stale positions).
#include "TessaryShared/tests/editor/canvas/CanvasFixtures.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

namespace TessaryShared {
namespace {

// The outlines and canvases below are widgets, so the application has to be in place before a test
// makes its first Listing.
[[maybe_unused]] const bool widgets = WidgetTesting::installWidgetApplication();

using namespace CanvasFixtures;

// Takes the session by name, so a test can build a drag that belongs to a different one. The
// overload below uses the session of the listing itself.
std::unique_ptr<QMimeData> dragOf(const std::vector<AnnotationSelection> &entries, const std::string &session)
{
    return outlineDragData(entries, session);
}

std::unique_ptr<QMimeData> dragOf(const Listing &listing, const std::vector<AnnotationSelection> &entries)
{
    return dragOf(entries, listing.contents().sessionID);
}

// Sends a drag move and a drop at the point of the outline's viewport, as
// the window system does; whether the drop was taken.
bool dropAt(AnnotationOutlineViewController *outline, const QMimeData *data, QPoint point, Qt::DropActions actions)
{
    // The enter event comes first, as in a real drag, and its result is not looked at. The events
    // carry the caller's data pointer, so the data must outlive the call.
    QDragEnterEvent enter(point, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(outline->viewport(), &enter);
    QDragMoveEvent move(point, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(outline->viewport(), &move);
    // A refused move ends the drag without a drop event, so false means that either the move or
    // the drop was turned down.
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(point), actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(outline->viewport(), &drop);
    return drop.isAccepted();
}

// Runs the whole path from pointer events to the tree. Below C in the display means just before C
// in the tree, so A, B, C, D becomes B, A, C, D.
TEST(OutlineDrop, ALayerDroppedOnAnotherLandsJustBelowIt)
{
    Listing listing;
    ASSERT_EQ(listing.rows(), (std::vector<std::string>{"D", "C", "B", "A"}));
    const auto data = dragOf(listing, {Sel::layer("A")});
    const QPoint onC = listing.outline()->visualItemRect(listing.item("C")).center();
    // Index −1 means on the row itself; 0 and up name a gap between its children.
    EXPECT_EQ(listing.outline()->dropPositionAt(onC), (OutlineDropPosition{Sel::layer("C"), -1}));
    // Both actions are offered and the node is moved: A appears once in the rows afterwards.
    ASSERT_TRUE(dropAt(listing.outline(), data.get(), onC, Qt::MoveAction | Qt::CopyAction));
    settle();
    EXPECT_EQ(listing.rows(), (std::vector<std::string>{"D", "C", "A", "B"}));
    EXPECT_EQ(childrenOf(listing.model->tree()), (std::vector<std::string>{"B", "A", "C", "D"}));
}

// One entry of each kind goes in, so each kind has to survive being written and read. The result
// is compared as a set, without regard to order.
TEST(OutlineDrop, TheDragDataRoundTripsUnderItsSession)
{
    const std::vector<AnnotationSelection> entries{Sel::group("G"), Sel::layer("A"), Sel::shapeGroup("S"),
                                                   Sel::subpath("A", 3)};
    const auto data = dragOf(entries, "S-1-unified");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(readSelection(data.get(), "S-1-unified"),
              AnnotationSelectionSet(entries.begin(), entries.end()));
    // Another session's data reads as no selection at all, which differs from an empty one.
    EXPECT_EQ(readSelection(data.get(), "S-2-unified"), std::nullopt);
}

// Maps the position the view reports to the one the drop would use. Indices count displayed gaps
// from the top: the root shows G, B, A and so has gaps 0 to 3.
TEST(OutlineDrop, ProposalsFollowTheReversedDisplay)
{
    // Root: A, B, G(E, H(F), S(K)); displayed G, B, A.
    const UnifiedLayerTree tree = nestedGroups().layerTree;
    const std::string root = tree.rootID();
    using P = OutlineDropPosition;
    using O = DropOperation;
    // A row whose expected value is empty compares with a default proposal, the outcome for drags
    // that have no valid place to go.
    struct Case {
        const char *name;
        AnnotationSelectionSet dragged;
        P proposed;
        bool move;
        OutlineDropProposal expected;
    };
    const AnnotationSelectionSet node{Sel::layer("A")};
    const AnnotationSelectionSet subpaths{Sel::subpath("A", 0), Sel::subpath("B", 1)};
    // A node dropped on a layer goes to the gap below it. B is displayed second, at index 1, so
    // the result is root gap 2; E is third in G (S, H, E), so gap 3; K is alone in S, so gap 1.
    // Gap 3 is the last at the top level, which is why 4 is refused. Subpaths aimed at a layer
    // join it, so their index becomes −1.
    const std::vector<Case> cases{
        {"node on a top-level layer: below it", node, {Sel::layer("B"), -1}, true, {O::move, {Sel::group(root), 2}}},
        {"node on a nested layer", node, {Sel::layer("E"), -1}, true, {O::move, {Sel::group("G"), 3}}},
        {"node on a shape group's layer", node, {Sel::layer("K"), -1}, false, {O::copy, {Sel::group("S"), 1}}},
        {"node on a group: unchanged", node, {Sel::group("H"), 1}, true, {O::move, {Sel::group("H"), 1}}},
        {"node on a subpath", node, {Sel::subpath("B", 1), -1}, true, {}},
        {"node on the outline: the bottom", node, {std::nullopt, -1}, true, {O::move, {std::nullopt, 3}}},
        {"node into a gap of the top level", node, {std::nullopt, 1}, true, {O::move, {std::nullopt, 1}}},
        {"subpaths on a layer: onto it", subpaths, {Sel::layer("E"), 0}, true, {O::move, {Sel::layer("E"), -1}}},
        {"subpaths into a group", subpaths, {Sel::group("G"), 2}, false, {O::copy, {Sel::group("G"), 2}}},
        {"subpaths onto the outline", subpaths, {std::nullopt, -1}, true, {O::move, {std::nullopt, -1}}},
        {"subpaths on a subpath", subpaths, {Sel::subpath("E", 2), -1}, true, {}},
        {"subpaths on a shape group: not proposed", subpaths, {Sel::shapeGroup("S"), -1}, true, {}},
        {"mixed", {Sel::layer("A"), Sel::subpath("B", 1)}, {Sel::group("G"), -1}, true, {}},
        {"gap past the end", node, {std::nullopt, 4}, true, {}},
        {"gap before the start", node, {Sel::group("G"), -2}, true, {}},
        {"unknown target", node, {Sel::layer("Z"), -1}, true, {}},
        {"target of another kind", node, {Sel::group("A"), -1}, true, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(proposeOutlineDrop(tree, c.dragged, c.proposed, c.move), c.expected) << c.name;
}

// Applies node drops and compares the children of the root and of G with what is expected. In the
// refused rows both lists must come out as they went in.
TEST(OutlineDrop, NodeDropsMoveNodesAndNeverCopyThem)
{
    struct Case {
        const char *name;
        AnnotationSelectionSet dragged;
        OutlineDropPosition at;
        bool move;
        bool taken;
        std::vector<std::string> rootChildren;
        std::vector<std::string> gChildren;
    };
    // On a group's row the node goes to the end of its children, which is displayed as the top: E,
    // H, S, A. Displayed gap 0 is that same end, and A and B keep their tree order there. H has
    // one child, so its gaps are 0 and 1 and gap 2 no longer fits.
    const std::vector<Case> cases{
        {"into a group's row: its top", {Sel::layer("A")}, {Sel::group("G"), -1}, true, true, {"B", "G"},
         {"E", "H", "S", "A"}},
        {"into a shape group", {Sel::layer("B")}, {Sel::shapeGroup("S"), -1}, true, true, {"A", "G"},
         {"E", "H", "S"}},
        {"two together keep their order", {Sel::layer("A"), Sel::layer("B")}, {Sel::group("G"), 0}, true, true,
         {"G"}, {"E", "H", "S", "A", "B"}},
        {"a group into its own descendant", {Sel::group("G")}, {Sel::group("H"), -1}, true, false, {"A", "B", "G"},
         {"E", "H", "S"}},
        {"a copy", {Sel::layer("A")}, {Sel::group("G"), -1}, false, false, {"A", "B", "G"}, {"E", "H", "S"}},
        {"a stale gap", {Sel::layer("A")}, {Sel::group("H"), 2}, true, false, {"A", "B", "G"}, {"E", "H", "S"}},
    };
    for (const Case &c : cases) {
        // Each row gets its own listing, because an accepted drop changes the tree for good.
        Listing listing(nestedGroups());
        // E is in none of the dragged sets, so a drop that selected what it moved would show up in
        // the last check.
        const AnnotationSelectionSet selection{Sel::layer("E")};
        listing.select(selection);
        EXPECT_EQ(acceptOutlineDrop(listing.contents(), c.dragged, c.at, c.move), c.taken) << c.name;
        const UnifiedLayerTree tree = listing.model->tree();
        EXPECT_EQ(childrenOf(tree), c.rootChildren) << c.name;
        EXPECT_EQ(childrenOf(tree, "G"), c.gChildren) << c.name;
        EXPECT_EQ(listing.model->selection, selection) << c.name << ": no drop changes the selection";
    }
}

TEST(OutlineDrop, SubpathsDroppedOnTheOutlineMakeANewTopLayer)
{
    // Must be alive before the drop, since it makes the new layer's id predictable: N1.
    CountingIDs ids;
    UnifiedSymbolAnnotation annotation = fourLayers();
    giveTies(annotation, {"A", "C"});
    Listing listing(annotation);
    // The count is taken after the listing is built, so that the check below measures the drop
    // alone.
    const int writes = listing.model->writes();
    // Index 0 arrives twice, under A and under D, although D holds 3 and 4. The new layer gets {0,
    // 3}, A is left empty and D keeps {4}.
    ASSERT_TRUE(acceptOutlineDrop(listing.contents(), {Sel::subpath("A", 0), Sel::subpath("D", 0), Sel::subpath("D", 3)},
                                  {std::nullopt, -1}, true));
    const UnifiedLayerTree tree = listing.model->tree();
    EXPECT_EQ(childrenOf(tree), (std::vector<std::string>{"A", "B", "C", "D", "N1"})) << "the top of the display";
    EXPECT_EQ(tree.layer("N1")->subpathIndices, (SubpathIndexSet{0, 3})) << "equal indices become one";
    EXPECT_EQ(tree.layer("A")->subpathIndices, SubpathIndexSet{}) << "an emptied layer stays";
    EXPECT_EQ(tree.layer("D")->subpathIndices, SubpathIndexSet{4});
    // Losing a subpath clears the ties of the layer it left; C took no part and keeps its tie.
    EXPECT_EQ(tieCount(tree, "A"), 0u) << "A lost subpaths";
    EXPECT_EQ(tieCount(tree, "C"), 1u);
    EXPECT_EQ(listing.model->writes(), writes + 1);
    // A single undo has to bring back the subpaths and A's tie and remove N1, so the whole tree is
    // compared with the starting one.
    listing.model->undo.undo();
    EXPECT_EQ(listing.model->tree(), annotation.layerTree) << "one undo step";
}

TEST(OutlineDrop, SubpathsDroppedBetweenRowsOfAGroupLandAtThatRow)
{
    CountingIDs ids;
    Listing listing(nestedGroups());
    // G shows S, H, E: the gap below S is displayed position 1.
    ASSERT_TRUE(acceptOutlineDrop(listing.contents(), {Sel::subpath("A", 0)}, {Sel::group("G"), 1}, false));
    // The rows come from the widget and need the events to settle first; the model's tree can be
    // read straight after the drop.
    settle();
    // Displayed gap 1 of three children is tree index 3 − 1 = 2, so the tree order becomes E, H,
    // N1, S and the display S, N1, H, E.
    EXPECT_EQ(listing.rows(listing.item("G")), (std::vector<std::string>{"S", "N1", "H", "E"}));
    EXPECT_EQ(listing.model->tree().layer("A")->subpathIndices, SubpathIndexSet{0}) << "a copy leaves the source";
}

// Drags subpath 0 of A in each row. Dropping it on A itself counts as taken and leaves both layers
// as they were, so a move does not remove what it has just placed.
TEST(OutlineDrop, SubpathsDroppedOnALayerJoinIt)
{
    struct Case {
        const char *name;
        std::string target;
        bool move;
        SubpathIndexSet a;
        SubpathIndexSet b;
    };
    const std::vector<Case> cases{
        {"move", "B", true, {}, {1, 0}},
        {"copy", "B", false, {0}, {0, 1}},
        {"onto its own layer", "A", true, {0}, {1}},
    };
    for (const Case &c : cases) {
        UnifiedSymbolAnnotation annotation = fourLayers();
        giveTies(annotation, {"A", "C"});
        Listing listing(annotation);
        EXPECT_TRUE(acceptOutlineDrop(listing.contents(), {Sel::subpath("A", 0)}, {Sel::layer(c.target), -1}, c.move))
            << c.name;
        const UnifiedLayerTree tree = listing.model->tree();
        EXPECT_EQ(tree.layer("A")->subpathIndices, c.a) << c.name;
        EXPECT_EQ(tree.layer("B")->subpathIndices, c.b) << c.name;
        EXPECT_EQ(tieCount(tree, "C"), 1u) << c.name;
    }
}

// Each row spoils one thing about a drag: the session, the length, the type, the shape, the
// indices or the data's presence.
TEST(OutlineDrop, DataThatIsNotThisSessionsSelectionIsRefused)
{
    Listing listing;
    const std::string session = listing.contents().sessionID;
    auto truncated = dragOf(listing, {Sel::layer("A")});
    const QString type = ContentType::annotationSelection().mimeType();
    // Keeps the right type and cuts the content to its first 20 bytes, so the refusal has to come
    // from reading it.
    truncated->setData(type, truncated->data(type).left(20));
    QMimeData otherType;
    // Carries the right session and a well-formed body, but as plain text, so the type alone is
    // grounds for refusal.
    otherType.setText("{\"sessionID\":\"" + QString::fromStdString(session) + "\",\"selection\":[]}");
    QMimeData wrongShape;
    // Valid JSON of the right type, with a number where the session string belongs and an object
    // where the list belongs.
    wrongShape.setData(type, "{\"sessionID\": 7, \"selection\": {}}");
    // Holds bare pointers, so the data objects are kept in locals that outlive the loop.
    struct Case {
        const char *name;
        const QMimeData *data;
    };
    const auto foreign = dragOf({Sel::layer("A")}, "0F0F0F0F-0000-4000-8000-000000000002-unified");
    // The session is right, but the squares are numbered 0 to 4, so 5 and −1 lie just outside at
    // either end.
    const auto unknownSubpaths = dragOf(listing, {Sel::subpath("A", 5), Sel::subpath("A", -1)});
    const std::vector<Case> cases{
        {"another window's symbol", foreign.get()},
        {"truncated", truncated.get()},
        {"another type", &otherType},
        {"wrong shape", &wrongShape},
        {"subpaths the symbol does not have", unknownSubpaths.get()},
        {"nothing", nullptr},
    };
    // One copy taken before the loop serves all rows, since no refused drag may leave a trace in
    // the tree.
    const UnifiedLayerTree before = listing.model->tree();
    for (const Case &c : cases) {
        // Each row is tried as a proposal on the empty outline, as a direct drop on B and, where
        // there is data, as real events over C.
        EXPECT_EQ(proposeOutlineDrop(listing.contents(), c.data, {std::nullopt, -1}, true).operation,
                  DropOperation::none)
            << c.name;
        EXPECT_FALSE(acceptOutlineDrop(listing.contents(), c.data, {Sel::layer("B"), -1}, true)) << c.name;
        if (c.data) {
            const QPoint onC = listing.outline()->visualItemRect(listing.item("C")).center();
            EXPECT_FALSE(dropAt(listing.outline(), c.data, onC, Qt::MoveAction)) << c.name;
        }
    }
    EXPECT_EQ(listing.model->tree(), before);
}

// The canvas stands on the same model as the listing, so its drags carry the session that the
// outline accepts.
TEST(OutlineDrop, ACanvasDragOfSubpathsIsTakenLikeOneFromTheOutline)
{
    Listing listing;
    AnnotationCanvas canvas(*listing.model, handler());
    canvas.resize(300, 300);
    canvas.reread();
    listing.select({Sel::subpath("A", 0), Sel::subpath("C", 2)});
    // The drag starts on subpath 2, which is selected, and takes the whole selection along: B,
    // which held 1, ends up with 0 and 2 as well.
    const auto data = canvas.dragDataFor(SubpathIndex(2));
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(acceptOutlineDrop(listing.contents(), data.get(), {Sel::layer("B"), -1}, true));
    EXPECT_EQ(listing.model->tree().layer("B")->subpathIndices, (SubpathIndexSet{0, 1, 2}));

    // With a layer selected next to the subpath, the drag must not be taken as a subpath drop. The
    // outline refuses mixed entries and null data alike, so the check holds whichever the canvas
    // returns.
    listing.select({Sel::subpath("D", 3), Sel::layer("A")});
    const auto mixed = canvas.dragDataFor(SubpathIndex(3));
    EXPECT_FALSE(acceptOutlineDrop(listing.contents(), mixed.get(), {Sel::layer("B"), -1}, true));
}

} // namespace
} // namespace TessaryShared
