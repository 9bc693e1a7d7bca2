// Fixtures of the outline and canvas tests: a symbol of five squares in a row
// (subpaths 0 to 4) annotated with nested groups, the layer list over it, and
// a subpath canvas over the ring-and-dot symbol of the editor tests.
#pragma once

#include "TessaryShared/editor/AnnotationList.h"
#include "TessaryShared/editor/OutlineCommands.h"
#include "TessaryShared/editor/OutlineDrops.h"
#include "TessaryShared/editor/AnnotationCanvas.h"

#include "TessaryShared/tests/editor/EditorFixtures.h"
#include "TessaryShared/tests/views/WidgetApplication.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTreeWidgetItem>

#include <memory>
#include <string>
#include <vector>

namespace TessaryShared::CanvasFixtures {

using namespace EditorFixtures;
using Sel = AnnotationSelection;

// Squares of 12 points at x = 4, 22, 40, 58, 76, from y = −60 to −48.
inline Platform::GkPathPtr fiveSquares()
{
    Platform::GkMutablePathPtr path;
    for (int i = 0; i < 5; ++i) {
        // The step of 18 against a width of 12 leaves a gap of 6, so no two squares touch: square
        // 1 ends at x = 34 and square 2 starts at 40.
        const double x = 4 + 18 * i;
        path.moveTo(x, -60);
        path.lineTo(x + 12, -60);
        path.lineTo(x + 12, -48);
        path.lineTo(x, -48);
        // Closing each square before the next moveTo keeps it a subpath of its own, so square i is
        // subpath i, the number the layers below refer to.
        path.close();
    }
    return path.snapshot();
}

// root: A {0}, B {1}, G (group: E {2}, H (group: F {3}), S (shape group: K {4}))
inline UnifiedSymbolAnnotation nestedGroups()
{
    UnifiedSymbolAnnotation annotation;
    UnifiedLayerTree &tree = annotation.layerTree;
    // Stores a layer under its id without placing it anywhere; it joins the tree when a
    // setChildren call below names it.
    auto layer = [&](const std::string &id, SubpathIndexSet indices) {
        tree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), std::move(indices)), id);
    };
    layer("A", {0});
    layer("B", {1});
    layer("E", {2});
    layer("F", {3});
    layer("K", {4});
    // The groups get their contents here, before the setChildren calls that fill them, so each id
    // named below already has a node.
    tree.tree.setContent(LayerGroup{"G", true}, "G");
    tree.tree.setContent(LayerGroup{"H", true}, "H");
    tree.tree.setContent(ShapeGroup<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue()), "S");
    tree.tree.setChildren({"K"}, "S");
    tree.tree.setChildren({"F"}, "H");
    tree.tree.setChildren({"E", "H", "S"}, "G");
    // Children are listed from the bottom up, while the outline shows the top first: A, B, G here
    // is displayed as G, B, A.
    tree.tree.setChildren({"A", "B", "G"}, tree.rootID());
    return annotation;
}

// The four layers cover all five squares. D holds two of them (3 and 4), so a test can take one
// away and still find D with a subpath left.
inline UnifiedSymbolAnnotation fourLayers()
{
    UnifiedSymbolAnnotation annotation;
    annotation.layerTree = layersTree({{"A", {0}}, {"B", {1}}, {"C", {2}}, {"D", {3, 4}}});
    return annotation;
}

// Each call draws a fresh random id, so ties handed to several layers stay distinct.
inline RailRoadTie tie()
{
    RailRoadTie t;
    t.id = Platform::Uuid::random();
    return t;
}

// A layer's regular ties.
inline std::size_t tieCount(const UnifiedLayerTree &tree, const std::string &id)
{
    return infoOfNode(tree, id).drawRailRoadTies[MainWeight::regular].ties.size();
}

// Adds one tie per listed id to the regular weight, which is the weight tieCount reads. An id
// listed twice gets two ties. The info is a local copy, so the change reaches the tree when
// setInfoOfNode writes it back.
inline void giveTies(UnifiedSymbolAnnotation &annotation, const std::vector<std::string> &ids)
{
    for (const std::string &id : ids) {
        UnifiedLayerInfo info = infoOfNode(annotation.layerTree, id);
        info.drawRailRoadTies[MainWeight::regular].ties.push_back(tie());
        setInfoOfNode(annotation.layerTree, info, id);
    }
}

// A model and the layer list shown over it, ready for a test to drive. The model is declared first
// so that it is destroyed last: members go in reverse order, and the list is built on a reference
// to the model.
struct Listing {
    std::shared_ptr<FixtureModel> model;
    std::unique_ptr<AnnotationList> list;

    explicit Listing(UnifiedSymbolAnnotation annotation = fourLayers(), AnnotationListOptions options = {})
        : model(FixtureModel::make(std::move(annotation), fiveSquares()))
    {
        // The list is given a size and shown before the events settle, so that its rows are laid
        // out when a test asks for a row's rectangle to aim a drop at.
        list = std::make_unique<AnnotationList>(*model, handler(), options);
        list->resize(420, 900);
        list->show();
        settle();
    }

    AnnotationOutlineViewController *outline() const { return list->outline(); }
    const AnnotationListContents &contents() const { return *outline()->contents(); }
    QTreeWidgetItem *item(const std::string &id) const { return outline()->itemFor(id); }
    // Expands the layer's row and leaves it expanded. The layer must have a row already, since its
    // item is used without a check.
    QTreeWidgetItem *subpathItem(const std::string &layer, std::int64_t index) const
    {
        outline()->itemFor(layer)->setExpanded(true);
        return outline()->itemFor(layer, SubpathIndex(index));
    }
    // Goes through the model, as an edit elsewhere would, and settles so that the outline has
    // caught up before the test reads it.
    void select(AnnotationSelectionSet selection)
    {
        model->setEditedSelection(std::move(selection));
        settle();
    }
    // The displayed ids of the item's children (top level without one).
    std::vector<std::string> rows(QTreeWidgetItem *parent = nullptr) const
    {
        // Collects direct children in displayed order and does not descend. For fourLayers the top
        // level reads D, C, B, A, the reverse of the tree's own order.
        std::vector<std::string> ids;
        const int count = parent ? parent->childCount() : outline()->topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem *child = parent ? parent->child(i) : outline()->topLevelItem(i);
            ids.push_back(child->data(0, AnnotationOutlineViewController::idRole).toString().toStdString());
        }
        return ids;
    }
    std::vector<QString> menuTitles(QTreeWidgetItem *clicked) const
    {
        std::vector<QString> titles;
        for (QAction *action : outline()->contextMenuFor(clicked)->actions())
            if (!action->isSeparator())
                titles.push_back(action->text());
        return titles;
    }
    // Matches the whole title exactly and returns the first action that has it, or null if none
    // does, so a test can check that an entry is absent.
    QAction *menuAction(QTreeWidgetItem *clicked, const QString &title) const
    {
        for (QAction *action : outline()->contextMenuFor(clicked)->actions())
            if (action->text() == title)
                return action;
        return nullptr;
    }
};

} // namespace TessaryShared::CanvasFixtures
