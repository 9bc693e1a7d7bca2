/*
 * Carries out the outline's menu commands and subpath toggles on the annotation model.
 * outlineActionTargets settles which entries a click concerns, outlineMenuItems turns them and the
 * editor's state into menu entries, and performOutlineCommand sends the chosen one to its
 * function. The edits share a pattern: read a value through a binding, change the copy, and set it
 * inside an UndoGroup. Layer commands write the tree binding, while guide points and the rotation
 * anchor write the annotation binding.
 */
#include "TessaryShared/editor/OutlineCommands.h"

#include "TessaryShared/views/LocalizedText.h"
#include "TessaryShared/views/OverlayMenuSupport.h"

#include <QLocale>

#include <algorithm>
#include <tuple>

namespace TessaryShared {

namespace {

QString text(const char *key, const char *comment) { return frameworkText(key, comment); }

// An absent preset equals neither value, so it gives false.
bool isDrawPreset(const std::optional<AnimatingModel::Preset> &preset)
{
    return preset == AnimatingModel::Preset::drawOn || preset == AnimatingModel::Preset::drawOff;
}

// Orders entries by kind, then layer, then subpath. An entry without a subpath index counts as -1
// and so comes before index 0.
auto sortKey(const AnnotationSelection &entry)
{
    return std::make_tuple(int(entry.kind()), entry.layerID(), entry.subpathIndex().value_or(SubpathIndex(-1)).rawValue);
}

// Writes the tree through the one setter (it keeps the draw guides in step).
void writeTree(const AnnotationListContents &contents, UnifiedLayerTree tree)
{
    contents.bindings.layerTree.set(std::move(tree));
}

} // namespace

// A click on an unselected row acts on that row alone. With A and B selected, clicking C gives
// {C}, while clicking A, or no row, gives {A, B}.
AnnotationSelectionSet outlineActionTargets(const AnnotationSelectionSet &selection,
                                            const std::optional<AnnotationSelection> &clickedEntry)
{
    if (clickedEntry && !selection.contains(*clickedEntry))
        return {*clickedEntry};
    return selection;
}

std::vector<OutlineMenuItem> outlineMenuItems(const AnnotationListContents &contents,
                                              const AnnotationSelectionSet &targets)
{
    const AnnotationSelectionSet selection = contents.selection();
    std::vector<OutlineMenuItem> items;
    if (!selection.empty())
        items.push_back({OutlineCommand::createGroup,
                         text("New Group from Selection",
                              "menu item title for creating a new layer group with the selected layers"),
                         true});
    // Whole sets are compared: with A and B selected, a click on A offers "Delete 2 Selected
    // Layers" and a click on C the single-layer text. The count is put in by replacing "%lu", so a
    // translation has to keep that marker.
    if (targets == selection)
        items.push_back({OutlineCommand::deleteLayers,
                         text("Delete %lu Selected Layers", "menu item title for deleting some number of selected layers")
                             .replace(QStringLiteral("%lu"), QLocale().toString(qulonglong(targets.size())))});
    else
        items.push_back({OutlineCommand::deleteLayers,
                         text("Delete Layer", "menu item title for deleting a single, unselected layer")});
    // Preset and weight are tested here, when the menu is built; performOutlineCommand runs the
    // command it is given without asking again.
    if (isDrawPreset(contents.animationPreset) && contents.metrics.weight == HaldenWeight::regular)
        items.push_back({OutlineCommand::deleteGuidePoints,
                         QString::fromStdString(OverlayMenuTitles::deleteGuidePoints())});
    if (contents.animationPreset == AnimatingModel::Preset::rotate
        && MetricsConfig::isTemplateWeight(contents.metrics.weight) && !selection.empty())
        items.push_back({OutlineCommand::centerRotationAnchor,
                         QString::fromStdString(OverlayMenuTitles::centerRotationAnchorOnLayer())});
    return items;
}

// Takes the smallest sortKey, so the answer does not hang on the set's iteration order. Subpath 3
// of layer "a" wins over subpath 0 of layer "b", because the layer is compared first.
std::optional<AnnotationSelection> firstSelectedSubpath(const AnnotationSelectionSet &selection)
{
    std::optional<AnnotationSelection> first;
    for (const AnnotationSelection &entry : selection)
        if (entry.kind() == AnnotationSelection::Case::subpath && (!first || sortKey(entry) < sortKey(*first)))
            first = entry;
    return first;
}

void setSubpathInclusion(const AnnotationListContents &contents, const std::string &layerID, SubpathIndex index,
                         bool included)
{
    const AnnotationSelectionSet selection = contents.selection();
    std::vector<SubpathIndex> indices{index};
    // A selected subpath brings along the other selected subpaths of its layer. With a/1, a/2 and
    // b/4 selected, a change to a/1 sets 1 and 2 in layer a and leaves b alone; a change to an
    // unselected a/5 touches only 5.
    if (selection.contains(AnnotationSelection::subpath(layerID, index))) {
        indices.clear();
        for (const AnnotationSelection &entry : selection)
            if (entry.kind() == AnnotationSelection::Case::subpath && entry.layerID() == layerID)
                indices.push_back(*entry.subpathIndex());
    }
    UnifiedLayerTree tree = contents.layerTree();
    std::optional<Layer<UnifiedLayerInfo>> layer = tree.layer(layerID);
    if (!layer)
        return;
    // Kept for comparison, so that including what is already included writes nothing and leaves no
    // undo step.
    const SubpathIndexSet before = layer->subpathIndices;
    for (SubpathIndex i : indices)
        layer->setSubpathIndex(i, included);
    if (layer->subpathIndices == before)
        return;
    tree.setLayer(layerID, std::move(layer));
    UndoGroup gesture(contents.undoManager);
    writeTree(contents, std::move(tree));
}

bool toggleSubpathInclusion(const AnnotationListContents &contents)
{
    const std::optional<AnnotationSelection> entry = firstSelectedSubpath(contents.selection());
    if (!entry)
        return false;
    // The first subpath decides for all of them: if 1 is included and 2 is not, both end up
    // excluded, rather than each being flipped.
    const bool included = contents.layerTree().subpathIndexIsIncluded(*entry->subpathIndex(), entry->layerID());
    setSubpathInclusion(contents, entry->layerID(), *entry->subpathIndex(), !included);
    return true;
}

bool deleteLayers(const AnnotationListContents &contents, const AnnotationSelectionSet &targets)
{
    if (targets.empty())
        return false;
    // Spans both the tree write and the clearing of the selection below.
    UndoGroup gesture(contents.undoManager);
    UnifiedLayerTree tree = contents.layerTree();
    deleteSelection(tree, targets);
    writeTree(contents, std::move(tree));
    // Deleting a clicked row outside the selection leaves the selection as it was; it is cleared
    // only when it was itself what got deleted.
    if (targets == contents.selection())
        contents.bindings.selection.set({});
    return true;
}

LayerGroup newLayerGroup()
{
    //: Every new group gets this name.
    return LayerGroup{text("Group", "New Layer Group Name").toStdString(), true};
}

// Takes tree and selection together, lets the tree-editing function of the same name work on both
// copies, and stores both in one undo group. Both reads come before the first write, so the two
// belong to the same state.
std::string insertNodeAroundSelection(const EditorBindings &bindings, Platform::UndoManager *undoManager,
                                      UnifiedLayerTree::Node node)
{
    UndoGroup gesture(undoManager);
    UnifiedLayerTree tree = bindings.layerTree.get();
    AnnotationSelectionSet selection = bindings.selection.get();
    std::string id = TessaryShared::insertNodeAroundSelection(tree, std::move(node), selection);
    bindings.selection.set(std::move(selection));
    bindings.layerTree.set(std::move(tree));
    return id;
}

void createGroup(const AnnotationListContents &contents)
{
    insertNodeAroundSelection(contents.bindings, contents.undoManager, newLayerGroup());
}

void createShapeGroup(const AnnotationListContents &contents)
{
    insertNodeAroundSelection(contents.bindings, contents.undoManager,
                              ShapeGroup<UnifiedLayerInfo>(contents.handler.newLayerInfo(contents.layerTree())));
}

bool centerRotationAnchorOnLayer(const AnnotationListContents &contents)
{
    // A group counts with the layers directly inside it.
    return centerRotationAnchor(contents, subpathIndices(contents.layerTree(), contents.selection()));
}

// Every step that can refuse comes before the undo group, so a false result means that nothing was
// written.
bool centerRotationAnchor(const AnnotationListContents &contents, const std::optional<SubpathIndexSet> &indices)
{
    if (!contents.provider || !indices)
        return false;
    // Weight and point size follow the editor, but the scale is always small, whatever scale the
    // editor is showing.
    const SymbolRenderingMetrics metrics{contents.metrics.weight, contents.metrics.pointSize, HaldenScale::small};
    const std::optional<SymbolPath> path = contents.provider->symbolPath(metrics);
    if (!path)
        return false;
    const std::optional<GkPoint> anchor = centeredRotationAnchor(*path, *indices);
    if (!anchor)
        return false;
    UnifiedSymbolAnnotation annotation = contents.bindings.annotation.get();
    // The anchor is stored under the weight the returned path reports, not the one asked for, so
    // that point and outline belong together.
    if (!annotation.setNormalizedRotationAnchorPoint(*anchor, path->metrics().weight))
        return false;
    UndoGroup gesture(contents.undoManager);
    contents.bindings.annotation.set(std::move(annotation));
    return true;
}

bool deleteLayerGuidePoints(const AnnotationListContents &contents)
{
    const std::vector<std::string> ids = layerIDs(contents.selection());
    if (ids.empty())
        return false;
    UnifiedSymbolAnnotation annotation = contents.bindings.annotation.get();
    // Empties the guide points of each selected layer at all the main weights for the current
    // point size, not just at the weight being shown.
    for (const std::string &id : ids)
        for (const SymbolRenderingMetrics &metrics : MetricsConfig::metricsOfMainWeights(contents.metrics.pointSize))
            annotation.setDrawRailRoadTies({}, id, metrics);
    UndoGroup gesture(contents.undoManager);
    contents.bindings.annotation.set(std::move(annotation));
    return true;
}

// Only deleteLayers uses targets; the other commands act on the current selection, even if the
// click was on an unselected row. The functions' results are dropped, so a refused command simply
// does nothing.
void performOutlineCommand(OutlineCommand command, const AnnotationListContents &contents,
                           const AnnotationSelectionSet &targets)
{
    switch (command) {
    case OutlineCommand::createGroup:
        createGroup(contents);
        break;
    case OutlineCommand::deleteLayers:
        deleteLayers(contents, targets);
        break;
    case OutlineCommand::deleteGuidePoints:
        deleteLayerGuidePoints(contents);
        break;
    case OutlineCommand::centerRotationAnchor:
        centerRotationAnchorOnLayer(contents);
        break;
    }
}

std::size_t symbolSubpathCount(const AnnotationListContents &contents)
{
    if (!contents.provider)
        return 0;
    const std::optional<SymbolPath> path = contents.provider->symbolPath(contents.metrics);
    if (!path || !path->path())
        return 0;
    // Each subpath opens with a move-to, so counting those counts the subpaths: a ring made of an
    // outer and an inner contour gives 2. The callback is a plain C function pointer and cannot
    // capture, hence the counter travels through the info pointer.
    std::size_t moves = 0;
    GkPathApply(path->path().get(), &moves, [](void *info, const GkPathElement *element) {
        if (element->type == kGkPathElementMoveToPoint)
            ++*static_cast<std::size_t *>(info);
    });
    return moves;
}

} // namespace TessaryShared
