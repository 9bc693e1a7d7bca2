// The layer outline as the user drives it: rows shown last child first with
// every subpath under each layer, expansion and selection through in-place
// refreshes, Space and Delete, and the context menu with its commands.
#include "TessaryShared/tests/editor/canvas/CanvasFixtures.h"

#include <QCheckBox>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace TessaryShared {
namespace {

// Drives the layer outline through a Listing, which ties a list widget to an annotation model. The
// tests send real clicks, key presses and menu actions, then read the result back from the rows or
// from the model's tree, selection and undo history. Where a change reaches the rows later,
// settle() runs before they are read. Items and row widgets are looked up by layer id, and a test
// that counts writes or rebuilds records the starting number just before the action. The constant
// below matters only for its initializer, which installs the application that widgets need before
// any can be built.
[[maybe_unused]] const bool widgets = WidgetTesting::installWidgetApplication();

using namespace CanvasFixtures;
using Preset = AnimatingModel::Preset;

TEST(Outline, ShowsChildrenLastFirstAndEverySubpathUnderALayer)
{
    // The default listing holds A, B, C and D in tree order, so the last child, D, takes the top
    // row.
    Listing listing;
    EXPECT_EQ(listing.rows(), (std::vector<std::string>{"D", "C", "B", "A"}));

    QTreeWidgetItem *a = listing.item("A");
    a->setExpanded(true);
    // Stops the test on a wrong count, because the loop below asks for the children by position.
    ASSERT_EQ(a->childCount(), 5) << "one row per subpath of the symbol, included or not";
    for (int i = 0; i < 5; ++i) {
        auto *row = dynamic_cast<SubpathOutlineCell *>(listing.outline()->rowFor(a->child(i)));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->title()->text(), subpathTitle(SubpathIndex(i)));
        // Layer A holds only subpath 0, so the other four rows must be present with their boxes
        // clear.
        EXPECT_EQ(row->inclusion()->isChecked(), i == 0) << "subpath " << i;
    }
}

TEST(Outline, GroupsOpenOnFirstLoadAndExpansionSurvivesEdits)
{
    Listing listing(nestedGroups());
    EXPECT_TRUE(listing.item("G")->isExpanded());
    EXPECT_TRUE(listing.item("H")->isExpanded()) << "groups reached through groups open";
    EXPECT_FALSE(listing.item("S")->isExpanded()) << "shape groups stay closed";
    // Reversal applies inside groups too: these rows mean that G's children are stored as E, H, S.
    EXPECT_EQ(listing.rows(listing.item("G")), (std::vector<std::string>{"S", "H", "E"}));

    // H is closed and E opened, each the opposite of its state on first load, so falling back to
    // the defaults would show up in the checks below.
    listing.item("H")->setExpanded(false);
    QTreeWidgetItem *e = listing.item("E");
    e->setExpanded(true);
    listing.select({Sel::layer("B")});
    // Read after the expansion and selection changes, so that the comparisons below count only
    // what the click and the later edit cause.
    const int rebuilds = listing.outline()->rebuildCount();

    // Ticking a subpath changes no child list: the rows refresh in place.
    auto *row = dynamic_cast<SubpathOutlineCell *>(listing.outline()->rowFor(listing.subpathItem("E", 3)));
    ASSERT_NE(row, nullptr);
    row->inclusion()->click();
    settle();
    // The click adds 3 to the 2 that E already held.
    EXPECT_EQ(listing.model->tree().layer("E")->subpathIndices, (SubpathIndexSet{2, 3}));
    EXPECT_EQ(listing.outline()->rebuildCount(), rebuilds);
    EXPECT_TRUE(listing.item("E")->isExpanded());
    EXPECT_FALSE(listing.item("H")->isExpanded());
    EXPECT_TRUE(listing.item("B")->isSelected());
    // This is the row fetched before the click, not a new lookup: an in-place refresh has to
    // update the existing widget.
    EXPECT_TRUE(row->inclusion()->isChecked());

    // A structural edit rebuilds, keeping what was open or closed.
    listing.model->setEditedAnnotation([&] {
        // Works on a copy and hands the whole annotation back, so the outline has to find out for
        // itself that a child list changed.
        UnifiedSymbolAnnotation a = listing.model->editedAnnotation();
        // The same three children in a new order: B, A, G in the tree must read G, A, B on screen.
        a.layerTree.tree.setChildren({"B", "A", "G"}, a.layerTree.rootID());
        return a;
    }());
    settle();
    EXPECT_GT(listing.outline()->rebuildCount(), rebuilds);
    EXPECT_EQ(listing.rows(), (std::vector<std::string>{"G", "A", "B"}));
    // Looked up by id again, since the item pointer taken before the rebuild may no longer be
    // valid.
    EXPECT_TRUE(listing.item("E")->isExpanded());
    EXPECT_FALSE(listing.item("H")->isExpanded());
    EXPECT_TRUE(listing.item("B")->isSelected());
}

// A check box redraws the thumbnail of its own layer and no other picture.
TEST(Outline, ACheckBoxRedrawsOnlyItsLayersThumbnail)
{
    Listing listing;
    auto *clicked = dynamic_cast<SubpathOutlineCell *>(listing.outline()->rowFor(listing.subpathItem("D", 0)));
    ASSERT_NE(clicked, nullptr);
    settle();
    (void)listing.list->grab();
    // A QImage's cache key stays the same while its contents are untouched and differs for a newly
    // drawn image, so comparing keys reveals a redraw even when the pixels come out equal.
    std::map<std::string, qint64> layerPictures;
    for (const std::string id : {"A", "B", "C", "D"}) {
        auto *row = dynamic_cast<LayerOutlineCell *>(listing.outline()->rowFor(listing.item(id)));
        ASSERT_NE(row, nullptr);
        // Null images share one key, so without this check a layer that never got a picture would
        // pass as not redrawn.
        ASSERT_FALSE(row->thumbnail()->image().isNull()) << id;
        layerPictures[id] = row->thumbnail()->image().cacheKey();
    }
    // Keeps the row widgets along with their keys, so the later check reads the same widgets
    // again.
    std::vector<std::pair<SubpathOutlineCell *, qint64>> subpathPictures;
    for (int i = 0; i < 5; ++i) {
        auto *row = dynamic_cast<SubpathOutlineCell *>(listing.outline()->rowFor(listing.subpathItem("D", i)));
        subpathPictures.emplace_back(row, row->thumbnail()->image().cacheKey());
    }

    clicked->inclusion()->click();
    settle();
    (void)listing.list->grab();
    // D starts with {3, 4}, and ticking subpath 0 adds it. This must hold first, or unchanged
    // pictures would prove nothing.
    ASSERT_EQ(listing.model->tree().layer("D")->subpathIndices, (SubpathIndexSet{0, 3, 4}));
    for (const auto &[id, key] : layerPictures) {
        auto *row = dynamic_cast<LayerOutlineCell *>(listing.outline()->rowFor(listing.item(id)));
        // Checks both directions at once: the key must differ for D and must be equal for A, B and
        // C.
        EXPECT_EQ(row->thumbnail()->image().cacheKey() != key, id == "D") << id;
    }
    // Includes the row that was clicked: its picture shows the subpath itself, which ticking does
    // not alter.
    for (const auto &[row, key] : subpathPictures)
        EXPECT_EQ(row->thumbnail()->image().cacheKey(), key) << row->title()->text().toStdString();
}

// Rows are made as they come into view: by expanding, collapsing or scrolling.
TEST(Outline, EveryRowInViewHasItsControls)
{
    Listing listing;
    listing.list->resize(420, 400); // some rows lie out of view
    settle();
    AnnotationOutlineViewController *outline = listing.outline();
    // Walks every item, whether or not its parents are open, and fails on the first one that shows
    // in the viewport, even partly, without a widget in column 0.
    const auto everyRowInViewMade = [&] {
        for (QTreeWidgetItemIterator it(outline); *it; ++it) {
            const QRect rect = outline->visualItemRect(*it);
            // Items under a closed parent have an invalid rectangle and are passed over, as are
            // rows scrolled out of view.
            if (rect.isValid() && rect.intersects(outline->viewport()->rect()) && !outline->itemWidget(*it, 0))
                return false;
        }
        return true;
    };
    // Opens 4 layers of 5 subpaths each, 24 rows in all.
    for (const std::string id : {"D", "C", "B", "A"})
        listing.item(id)->setExpanded(true);
    settle();
    EXPECT_TRUE(everyRowInViewMade()) << "after expanding";
    // D and C stand at the top, so closing them takes away 10 rows and pulls those of B and A up
    // into view.
    listing.item("D")->setExpanded(false);
    listing.item("C")->setExpanded(false);
    settle();
    EXPECT_TRUE(everyRowInViewMade()) << "after collapsing";
    outline->verticalScrollBar()->setValue(outline->verticalScrollBar()->maximum());
    settle();
    EXPECT_TRUE(everyRowInViewMade()) << "after scrolling";
    listing.select({Sel::subpath("A", 2)});
    EXPECT_TRUE(everyRowInViewMade()) << "after an in-place refresh";
}

TEST(Outline, ContextMenuTitlesFollowTheClickAndTheSelection)
{
    // One right click: what is selected beforehand, which row is hit, and the complete menu
    // expected, in order.
    struct Case {
        const char *name;
        AnnotationSelectionSet selection;
        const char *clicked; // null: empty space
        std::vector<QString> titles;
    };
    // A click outside the selection offers to delete that row alone, while the group command still
    // speaks of the selection. A click inside it, or on empty space, counts the selected entries,
    // so two subpaths of the one layer D count as 2. With nothing selected, the group command is
    // absent and the count is 0.
    const std::vector<Case> cases{
        {"unselected row, two selected", {Sel::layer("A"), Sel::layer("B")}, "C",
         {"New Group from Selection", "Delete Layer"}},
        {"selected row, three selected", {Sel::layer("A"), Sel::layer("B"), Sel::layer("C")}, "B",
         {"New Group from Selection", "Delete 3 Selected Layers"}},
        {"empty space, nothing selected", {}, nullptr, {"Delete 0 Selected Layers"}},
        {"subpaths count as entries", {Sel::subpath("D", 3), Sel::subpath("D", 4)}, nullptr,
         {"New Group from Selection", "Delete 2 Selected Layers"}},
    };
    for (const Case &c : cases) {
        // A fresh listing for each case, so that no selection carries over.
        Listing listing;
        listing.select(c.selection);
        EXPECT_EQ(listing.menuTitles(c.clicked ? listing.item(c.clicked) : nullptr), c.titles) << c.name;
    }
}

TEST(Outline, MenuOffersGuideAndAnchorCommandsPerPresetAndWeight)
{
    const QString guides = "Delete Guide Points", anchor = "Center Rotation Anchor on Layer";
    struct Case {
        // Empty means that no animation preset is being edited.
        std::optional<Preset> preset;
        HaldenWeight weight;
        bool selected;
        bool offersGuides;
        bool offersAnchor;
    };
    // Guide deletion depends on a draw preset and the weight, not on a selection: drawOff offers
    // it with nothing selected, while drawOn at black does not. The anchor command needs the
    // rotate preset and a selection, and is still missing at medium. The rotate row at regular
    // weight lacks it because nothing is selected there.
    const std::vector<Case> cases{
        {Preset::drawOn, HaldenWeight::regular, true, true, false},
        {Preset::drawOff, HaldenWeight::regular, false, true, false},
        {Preset::drawOn, HaldenWeight::black, true, false, false},
        {Preset::rotate, HaldenWeight::ultralight, true, false, true},
        {Preset::rotate, HaldenWeight::black, true, false, true},
        {Preset::rotate, HaldenWeight::medium, true, false, false},
        {Preset::rotate, HaldenWeight::regular, false, false, false},
        {Preset::bounce, HaldenWeight::regular, true, false, false},
        {std::nullopt, HaldenWeight::regular, true, false, false},
    };
    for (const Case &c : cases) {
        AnnotationListOptions options;
        options.metrics = SymbolRenderingMetrics(c.weight, 100, HaldenScale::small);
        options.animationPreset = c.preset;
        Listing listing(fourLayers(), options);
        if (c.selected)
            listing.select({Sel::layer("A")});
        const std::vector<QString> titles = listing.menuTitles(nullptr);
        // Looks for a title anywhere in the menu, since these cases test presence and not order.
        const auto has = [&](const QString &t) { return std::find(titles.begin(), titles.end(), t) != titles.end(); };
        EXPECT_EQ(has(guides), c.offersGuides) << int(c.weight) << " " << c.selected;
        EXPECT_EQ(has(anchor), c.offersAnchor) << int(c.weight) << " " << c.selected;
    }
}

TEST(Outline, SpaceTogglesEverySelectedSubpathOfTheLayerInOneStep)
{
    Listing listing;
    listing.select({Sel::subpath("D", 3), Sel::subpath("D", 4)});
    // Counted after selecting, so that only the key press can add to it.
    const int writes = listing.model->writes();
    listing.outline()->setFocus();
    QTest::keyClick(listing.outline(), Qt::Key_Space);
    EXPECT_EQ(listing.model->tree().layer("D")->subpathIndices, SubpathIndexSet{});
    // Two subpaths change in a single write, which is what makes them one undo step.
    EXPECT_EQ(listing.model->writes(), writes + 1);
    QTest::keyClick(listing.outline(), Qt::Key_Space);
    EXPECT_EQ(listing.model->tree().layer("D")->subpathIndices, (SubpathIndexSet{3, 4}));
    // Takes back only the second Space, so D is empty again as it was after the first.
    listing.model->undo.undo();
    EXPECT_EQ(listing.model->tree().layer("D")->subpathIndices, SubpathIndexSet{});

    // The check box of an unselected subpath changes only that one.
    listing.select({Sel::subpath("D", 3)});
    auto *row = dynamic_cast<SubpathOutlineCell *>(listing.outline()->rowFor(listing.subpathItem("D", 1)));
    ASSERT_NE(row, nullptr);
    row->inclusion()->click();
    // D was empty after the undo and subpath 3 is still selected. Had the box acted on the
    // selection as Space does, 3 would be here too.
    EXPECT_EQ(listing.model->tree().layer("D")->subpathIndices, SubpathIndexSet{1});
}

TEST(Outline, SpaceWithoutASelectedSubpathDoesNothing)
{
    for (const AnnotationSelectionSet &selection : {AnnotationSelectionSet{}, AnnotationSelectionSet{Sel::layer("A")}}) {
        Listing listing;
        listing.select(selection);
        // The whole tree is kept by value, so a change to any layer would be noticed, not just one
        // to A.
        const UnifiedLayerTree before = listing.model->tree();
        QTest::keyClick(listing.outline(), Qt::Key_Space);
        EXPECT_EQ(listing.model->tree(), before);
    }
}

// Every way of changing a layer's subpaths keeps the draw guides of the
// subpaths it still holds, renumbered, and drops those of the subpaths that
// left; moving layers keeps them all. Each change is one undo step.
TEST(Outline, EveryChangeOfALayersSubpathsKeepsTheGuidesOfTheSubpathsThatStay)
{
    struct Case {
        const char *name;
        // Performs exactly one change, since a single undo has to reverse it.
        std::function<void(Listing &)> act;
        std::vector<SubpathIndex> dTiesOn; // the subpaths of D's ties, as the symbol numbers them
    };
    // D starts with {3, 4} and a tie on each. Ticking 0 makes the set {0, 3, 4}, so the ties must
    // move from places 0 and 1 to places 1 and 2 to stay on 3 and 4. Deleting 3 leaves {4}, so the
    // tie on 4 moves from place 1 to place 0 and the other goes.
    const std::vector<Case> cases{
        {"check box",
         [](Listing &l) {
             dynamic_cast<SubpathOutlineCell *>(l.outline()->rowFor(l.subpathItem("D", 0)))->inclusion()->click();
         },
         {3, 4}},
        {"Space",
         [](Listing &l) {
             l.select({Sel::subpath("D", 4)});
             QTest::keyClick(l.outline(), Qt::Key_Space);
         },
         {3}},
        {"Delete of a subpath",
         [](Listing &l) {
             l.select({Sel::subpath("D", 3)});
             QTest::keyClick(l.outline(), Qt::Key_Delete);
         },
         {4}},
        {"regrouping",
         [](Listing &l) {
             l.select({Sel::layer("D"), Sel::layer("C")});
             l.menuAction(nullptr, "New Group from Selection")->trigger();
         },
         {3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UnifiedSymbolAnnotation annotation = fourLayers();
        // C gets a guide as a control: no case changes its subpaths, though the last one moves it
        // into a group.
        giveTies(annotation, {"C"});
        UnifiedLayerInfo d = infoOfNode(annotation.layerTree, "D");
        // The last argument is a place among D's own subpaths, not a number in the symbol: 0
        // stands for subpath 3 and 1 for subpath 4.
        d.drawRailRoadTies[MainWeight::regular].ties = {RailRoadTie({0.7, 0.5}, {0.7, 0.55}, 0),
                                                        RailRoadTie({0.85, 0.5}, {0.85, 0.55}, 1)};
        setInfoOfNode(annotation.layerTree, d, "D");
        Listing listing(annotation);
        c.act(listing);
        settle();
        const Layer<UnifiedLayerInfo> after = *listing.model->tree().layer("D");
        const std::vector<SubpathIndex> subpaths(after.subpathIndices.begin(), after.subpathIndices.end());
        std::vector<SubpathIndex> tiesOn;
        for (const RailRoadTie &tie : after.info.drawRailRoadTies[MainWeight::regular].ties)
            tiesOn.push_back(subpaths.at(static_cast<std::size_t>(*tie.favoredSubpathIndex)));
        EXPECT_EQ(tiesOn, c.dTiesOn);
        EXPECT_EQ(tieCount(listing.model->tree(), "C"), 1u) << "another layer keeps its guides";
        listing.model->undo.undo();
        // Compares the complete annotation, so guides that the change dropped must come back with
        // the subpaths.
        EXPECT_EQ(listing.model->editedAnnotation(), annotation) << "one undo step";
    }
}

TEST(Outline, DeleteKeyDeletesTheSelectionAndEmptiesIt)
{
    Listing listing;
    // Mixes whole layers with a single subpath, so one key press has to remove A and C but only
    // shrink D from {3, 4} to {3}.
    listing.select({Sel::layer("A"), Sel::layer("C"), Sel::subpath("D", 4)});
    QTest::keyClick(listing.outline(), Qt::Key_Delete);
    const UnifiedLayerTree tree = listing.model->tree();
    EXPECT_EQ(childrenOf(tree), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(tree.layer("D")->subpathIndices, SubpathIndexSet{3}) << "the layer of a deleted subpath stays";
    EXPECT_TRUE(listing.model->selection.empty());
    listing.model->undo.undo();
    // One undo brings back both layers, so the mixed deletion is a single step.
    EXPECT_EQ(childrenOf(listing.model->tree()), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST(Outline, DeleteLayerOnAnUnselectedRowKeepsTheSelection)
{
    Listing listing;
    const AnnotationSelectionSet selection{Sel::layer("A"), Sel::layer("B")};
    listing.select(selection);
    // Sent to the viewport, because that is the widget of an item view that receives mouse events,
    // at a position in its coordinates.
    QTest::mousePress(listing.outline()->viewport(), Qt::RightButton, {},
                      listing.outline()->visualItemRect(listing.item("C")).center());
    settle();
    EXPECT_EQ(listing.model->selection, selection) << "a right click selects nothing";
    QAction *remove = listing.menuAction(listing.item("C"), "Delete Layer");
    ASSERT_NE(remove, nullptr);
    remove->trigger();
    EXPECT_EQ(childrenOf(listing.model->tree()), (std::vector<std::string>{"A", "B", "D"}));
    // C was never part of the selection, so deleting it leaves A and B selected, unlike the Delete
    // key, which empties the selection.
    EXPECT_EQ(listing.model->selection, selection);
}

TEST(Outline, DeletingAGroupTakesEverythingInIt)
{
    Listing listing(nestedGroups());
    // Only the group itself is selected, so its contents must go without being named in the
    // selection.
    listing.select({Sel::group("G")});
    QTest::keyClick(listing.outline(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(listing.rows(), (std::vector<std::string>{"B", "A"}));
}

TEST(Outline, NewGroupFromSelectionReplacesItAndStaysClosed)
{
    // Makes new ids predictable: the group created below is N1.
    CountingIDs ids;
    Listing listing;
    listing.select({Sel::layer("B"), Sel::layer("D")});
    listing.menuAction(listing.item("B"), "New Group from Selection")->trigger();
    settle();
    const UnifiedLayerTree tree = listing.model->tree();
    // B and D leave the root for the new group, where they keep their order, and the group stands
    // after C.
    EXPECT_EQ(childrenOf(tree), (std::vector<std::string>{"A", "C", "N1"}));
    EXPECT_EQ(childrenOf(tree, "N1"), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(tree.group("N1")->name, "Group");
    EXPECT_EQ(listing.model->selection, AnnotationSelectionSet{Sel::group("N1")});
    ASSERT_NE(listing.item("N1"), nullptr);
    EXPECT_TRUE(listing.item("N1")->isSelected());
    // Differs from the first load of an annotation, when plain groups open by themselves.
    EXPECT_FALSE(listing.item("N1")->isExpanded()) << "only the list's New Group opens its group";
}

TEST(Outline, ShapeGroupCommandSelectsTheShapeGroup)
{
    CountingIDs ids;
    Listing listing;
    listing.select({Sel::layer("A")});
    // Calls the command directly on the list's contents instead of going through the menu.
    createShapeGroup(listing.contents());
    EXPECT_TRUE(listing.model->tree().shapeGroup("N1").has_value());
    EXPECT_EQ(listing.model->selection, AnnotationSelectionSet{Sel::shapeGroup("N1")});
}

TEST(Outline, CenterRotationAnchorOnLayerUsesTheWholeLayerOfASubpath)
{
    AnnotationListOptions options;
    options.animationPreset = Preset::rotate;
    Listing listing(fourLayers(), options);
    // Selects one of D's two subpaths; the anchor must still come from the bounds of both.
    listing.select({Sel::subpath("D", 3)});
    QAction *centre = listing.menuAction(nullptr, "Center Rotation Anchor on Layer");
    ASSERT_NE(centre, nullptr);
    centre->trigger();
    // D holds squares 3 and 4: x from 58 to 88, y from −60 to −48, in a
    // metrics rectangle of advance 100 over the cap height.
    const auto anchor = listing.model->editedAnnotation().normalizedRotationAnchorPoint(HaldenWeight::regular);
    ASSERT_TRUE(anchor.has_value());
    // The middle of 58 and 88 is 73, which is 0.73 of the advance of 100.
    EXPECT_NEAR(anchor->x, 0.73, 1e-9);
    const SymbolPath path = *listing.model->annotatedSymbol()->symbolPath(SymbolRenderingMetrics::defaultValue);
    // The middle of −60 and −48 is −54. Adding the cap height and dividing by it maps the cap line
    // to 0 and the baseline to 1.
    EXPECT_NEAR(anchor->y, (-54 + path.capHeight()) / path.capHeight(), 1e-9);
}

TEST(Outline, DeleteGuidePointsClearsTheSelectedLayersOnEveryMaster)
{
    UnifiedSymbolAnnotation annotation = fourLayers();
    giveTies(annotation, {"A", "B", "D"});
    // Adds a tie on the black master as well, so that clearing a single master would leave the
    // layer's ties non-empty.
    for (const std::string id : {"A", "B", "D"}) {
        UnifiedLayerInfo info = infoOfNode(annotation.layerTree, id);
        info.drawRailRoadTies[MainWeight::black].ties.push_back(tie());
        setInfoOfNode(annotation.layerTree, info, id);
    }
    AnnotationListOptions options;
    options.animationPreset = Preset::drawOn;
    Listing listing(annotation, options);
    // D is reached only through one of its subpaths, yet all its guides must go; B stays
    // unselected as the control.
    listing.select({Sel::layer("A"), Sel::subpath("D", 3)});
    const int writes = listing.model->writes();
    listing.menuAction(nullptr, "Delete Guide Points")->trigger();
    const UnifiedLayerTree tree = listing.model->tree();
    for (const std::string id : {"A", "D"}) {
        EXPECT_TRUE(infoOfNode(tree, id).drawRailRoadTies.isEmpty()) << id;
    }
    EXPECT_EQ(tieCount(tree, "B"), 1u);
    // Both layers and all their masters are cleared in one write.
    EXPECT_EQ(listing.model->writes(), writes + 1);
}

} // namespace
} // namespace TessaryShared
