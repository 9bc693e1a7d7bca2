/*
 * Turns a drag over the layer outline into a proposed landing place and, on release, into one
 * write of the layer tree. Both the proposal and the acceptance first check the position against a
 * tree, then branch on whether the drag holds nodes or subpaths; a mixture is refused. A proposal
 * only rewrites the position, for instance from a layer to a gap among its siblings, and
 * acceptance expects that rewritten position. Acceptance edits a local copy of the tree and hands
 * it to the binding only when the whole drop has succeeded, so a refusal halfway leaves nothing to
 * undo. The overloads taking mime data decode and filter the selection, then call the ones taking
 * a selection.
 */
#include "TessaryShared/editor/OutlineDrops.h"

#include "TessaryShared/editor/OutlineCommands.h"

#include <algorithm>
#include <variant>

namespace TessaryShared {

namespace {

using Case = AnnotationSelection::Case;

// Guards against stale or foreign entries: the identifier has to exist in this tree and its
// content has to match the kind the entry claims.
bool nodeIs(const UnifiedLayerTree &tree, const AnnotationSelection &entry)
{
    const auto *node = tree.tree.findContent(entry.layerID());
    if (!node)
        return false;
    switch (entry.kind()) {
    case Case::group: // a drop retargeted to a layer's parent names it a group, whatever it is
        return !std::holds_alternative<Layer<UnifiedLayerInfo>>(*node);
    case Case::shapeGroup:
        return std::holds_alternative<ShapeGroup<UnifiedLayerInfo>>(*node);
    case Case::layer:
    case Case::subpath:
        return std::holds_alternative<Layer<UnifiedLayerInfo>>(*node);
    }
    return false;
}

// A node without a child list counts as having none, so only −1 and gap 0 fit it.
int childCount(const UnifiedLayerTree &tree, const std::string &id)
{
    const auto *children = tree.tree.findChildren(id);
    return children ? int(children->size()) : 0;
}

// The target names a node of its kind and the index fits its children (a
// layer's child rows are its subpaths: any gap among them is taken as the
// layer itself).
bool positionFits(const UnifiedLayerTree &tree, const OutlineDropPosition &position)
{
    if (position.childIndex < -1)
        return false;
    // Without a target the position refers to the top level, whose rows are the root's children.
    // Gap n, below the last row, is still valid, hence <= and not <.
    if (!position.target)
        return position.childIndex <= childCount(tree, tree.rootID());
    if (!nodeIs(tree, *position.target))
        return false;
    switch (position.target->kind()) {
    case Case::group:
    case Case::shapeGroup:
        return position.childIndex <= childCount(tree, position.target->layerID());
    case Case::layer:
        return true;
    case Case::subpath:
        // A subpath row has no children, so only a drop on the row itself fits.
        return position.childIndex == -1;
    }
    return false;
}

DropOperation operation(bool sourceAllowsMove) { return sourceAllowsMove ? DropOperation::move : DropOperation::copy; }

OutlineDropProposal proposeNodeDrop(const UnifiedLayerTree &tree, const OutlineDropPosition &proposed,
                                    DropOperation op)
{
    if (!proposed.target) {
        // Empty space below the rows means the bottom of the list, but dropNodes reads −1 as the
        // top. The explicit gap n avoids that: with 3 top-level rows it gives 3, which is stored
        // position 0, shown last.
        if (proposed.childIndex == -1)
            return {op, {std::nullopt, childCount(tree, tree.rootID())}};
        return {op, proposed};
    }
    switch (proposed.target->kind()) {
    case Case::layer: {
        // Just below the layer on screen: among its siblings, in its parent.
        const std::optional<std::string> parent = tree.tree.parent(proposed.target->layerID());
        const auto *siblings = parent ? tree.tree.findChildren(*parent) : nullptr;
        if (!siblings)
            return {};
        const auto at = std::find(siblings->begin(), siblings->end(), proposed.target->layerID());
        if (at == siblings->end())
            return {};
        const int n = int(siblings->size());
        const int j = int(at - siblings->begin());
        // Stored index j is displayed at row n − 1 − j, so the gap under it is n − j. With 4
        // siblings and j = 1 the layer is row 2 and the gap is 3, which dropNodes turns back into
        // stored position 1.
        return {op, {AnnotationSelection::group(*parent), n - j}};
    }
    case Case::group:
    case Case::shapeGroup:
        return {op, proposed};
    case Case::subpath:
        break;
    }
    return {};
}

OutlineDropProposal proposeSubpathDrop(const OutlineDropPosition &proposed, DropOperation op)
{
    if (!proposed.target)
        return {op, proposed};
    switch (proposed.target->kind()) {
    case Case::layer:
        // A gap between the layer's subpath rows has no meaning for a drop, so gap 2 and −1 both
        // become the layer as a whole.
        return {op, {proposed.target, -1}};
    case Case::group:
        return {op, proposed};
    case Case::shapeGroup: // a shape group's members are layers and groups, never bare subpaths
    case Case::subpath:
        break;
    }
    return {};
}

// The dragged nodes that exist, in their stored order, so that they land in
// the order they had.
std::vector<std::string> draggedNodeIDs(const UnifiedLayerTree &tree, const AnnotationSelectionSet &dragged)
{
    std::vector<std::pair<std::vector<std::size_t>, std::string>> found;
    for (const AnnotationSelection &entry : dragged) {
        if (entry.kind() == Case::subpath || !nodeIs(tree, entry))
            continue;
        if (const auto path = tree.tree.indexPath(entry.layerID()))
            found.push_back({std::vector<std::size_t>(path->begin(), path->end()), entry.layerID()});
    }
    // Index paths compare element by element, so {0, 2} comes before {1}, and a parent's path
    // comes before those of its descendants.
    std::sort(found.begin(), found.end());
    std::vector<std::string> ids;
    for (auto &[path, id] : found)
        ids.push_back(std::move(id));
    return ids;
}

// Expects a position that proposeNodeDrop has already moved off layers; a target that is not a
// group or shape group is counted as the top level. The tree is the caller's copy, and false makes
// the caller discard it.
bool dropNodes(UnifiedLayerTree &tree, const AnnotationSelectionSet &dragged, const OutlineDropPosition &position)
{
    const std::string parent = position.target && (position.target->kind() == Case::group
                                                   || position.target->kind() == Case::shapeGroup)
                                   ? position.target->layerID()
                                   : tree.rootID();
    const int n = childCount(tree, parent);
    // Past this check n − childIndex cannot go negative, which the cast to an unsigned index would
    // turn into a huge number.
    if (position.childIndex > n)
        return false;
    // With 4 children, gap 1 becomes stored index 3; −1 becomes 4, the end of the stored list and
    // thus the first row shown.
    const std::size_t index = std::size_t(position.childIndex == -1 ? n : n - position.childIndex);
    const std::vector<std::string> ids = draggedNodeIDs(tree, dragged);
    if (ids.empty())
        return false;
    return tree.tree.moveIDs(ids, parent, index);
}

// Every dragged entry has to be a subpath, since the index is dereferenced unchecked; the caller
// ensures this through dragKind.
bool dropSubpathsIntoNewLayer(UnifiedLayerTree &tree, const UnifiedAnnotationHandler &handler,
                              const AnnotationSelectionSet &dragged, const OutlineDropPosition &position,
                              bool move)
{
    const std::string group = position.target ? position.target->layerID() : tree.rootID();
    std::vector<std::string> kept = tree.tree.children(group).value_or(std::vector<std::string>{});
    // On the group itself means gap 0: the new layer goes to the end of the stored list and shows
    // first.
    const int p = position.childIndex == -1 ? 0 : position.childIndex;
    if (p > int(kept.size()))
        return false;
    SubpathIndexSet indices;
    for (const AnnotationSelection &entry : dragged)
        indices.insert(*entry.subpathIndex()); // equal indices from two layers become one
    const UnifiedLayerInfo info = handler.newLayerInfo(tree);
    // The source layer is fetched again for each entry, because two dragged subpaths may share a
    // layer and the second removal has to build on the first. For a copy the sources stay
    // untouched.
    if (move)
        for (const AnnotationSelection &entry : dragged)
            if (auto source = tree.layer(entry.layerID())) {
                source->setSubpathIndex(*entry.subpathIndex(), false);
                tree.setLayer(entry.layerID(), std::move(source)); // an emptied layer stays
            }
    const std::string id = UnifiedLayerTree::newID();
    tree.setLayer(id, Layer<UnifiedLayerInfo>(info, indices));
    // With 3 children and gap 1 the identifier goes in at stored index 2, leaving one stored
    // sibling after it and so one row above it.
    kept.insert(kept.begin() + (std::ptrdiff_t(kept.size()) - p), id);
    tree.tree.setChildren(std::move(kept), group);
    return true;
}

bool dropSubpathsOntoLayer(UnifiedLayerTree &tree, const AnnotationSelectionSet &dragged, const std::string &target,
                           bool move)
{
    // This copy gathers the added subpaths over the whole loop and is written back after each one.
    std::optional<Layer<UnifiedLayerInfo>> layer = tree.layer(target);
    if (!layer)
        return false;
    for (const AnnotationSelection &entry : dragged) {
        // A subpath dropped on its own layer is already there. Going on would, for a move, add it
        // and then take it out again. A drag made up only of such entries still counts as done.
        if (entry.layerID() == target)
            continue;
        layer->setSubpathIndex(*entry.subpathIndex(), true);
        tree.setLayer(target, layer);
        if (move)
            if (auto source = tree.layer(entry.layerID())) {
                source->setSubpathIndex(*entry.subpathIndex(), false);
                tree.setLayer(entry.layerID(), std::move(source));
            }
    }
    return true;
}

// Subpath entries for subpaths the symbol does not have are dropped (a drag
// written elsewhere may name any index).
AnnotationSelectionSet withKnownSubpaths(const AnnotationListContents &contents, AnnotationSelectionSet dragged)
{
    // Without an outline the count is 0 and every subpath entry goes; with 5 subpaths, indices 0
    // to 4 stay. Node entries carry no index and pass through.
    const auto count = std::int64_t(symbolSubpathCount(contents));
    std::erase_if(dragged, [count](const AnnotationSelection &entry) {
        const auto index = entry.subpathIndex();
        return index && (index->rawValue < 0 || index->rawValue >= count);
    });
    return dragged;
}

std::optional<AnnotationSelectionSet> draggedSelection(const AnnotationListContents &contents, const QMimeData *data)
{
    std::optional<AnnotationSelectionSet> dragged = readSelection(data, contents.sessionID);
    if (!dragged)
        return std::nullopt;
    // Has to be noted before the filter runs: dragKind calls an empty selection nodes, so a drag
    // that lost all its subpaths would otherwise be taken for a node drag.
    const bool hadSubpaths = dragKind(*dragged) != DragKind::nodes;
    AnnotationSelectionSet known = withKnownSubpaths(contents, std::move(*dragged));
    if (hadSubpaths && known.empty())
        return std::nullopt; // only subpaths this symbol does not have
    return known;
}

} // namespace

DragKind dragKind(const AnnotationSelectionSet &selection)
{
    bool subpaths = false, nodes = false;
    for (const AnnotationSelection &entry : selection)
        (entry.kind() == Case::subpath ? subpaths : nodes) = true;
    if (subpaths && nodes)
        return DragKind::mixed;
    return subpaths ? DragKind::subpaths : DragKind::nodes;
}

std::unique_ptr<QMimeData> outlineDragData(const std::vector<AnnotationSelection> &entries,
                                           const std::string &sessionID)
{
    return pasteboardItem(entries, sessionID);
}

OutlineDropProposal proposeOutlineDrop(const UnifiedLayerTree &tree, const AnnotationSelectionSet &dragged,
                                       const OutlineDropPosition &proposed, bool sourceAllowsMove)
{
    if (!positionFits(tree, proposed))
        return {};
    const DropOperation op = operation(sourceAllowsMove);
    switch (dragKind(dragged)) {
    case DragKind::nodes:
        return proposeNodeDrop(tree, proposed, op);
    case DragKind::subpaths:
        return proposeSubpathDrop(proposed, op);
    case DragKind::mixed:
        break;
    }
    return {};
}

bool acceptOutlineDrop(const AnnotationListContents &contents, const AnnotationSelectionSet &dragged,
                       const OutlineDropPosition &position, bool sourceAllowsMove)
{
    // Works on the bindings' tree as it is now, while the mime data proposal looked at the shown
    // tree; the position is therefore checked anew.
    UnifiedLayerTree tree = contents.layerTree();
    if (!positionFits(tree, position))
        return false;
    bool done = false;
    switch (dragKind(dragged)) {
    case DragKind::nodes:
        // Nodes are moved, never copied.
        done = sourceAllowsMove && dropNodes(tree, dragged, position);
        break;
    case DragKind::subpaths:
        // No target and a group both make a new layer, and a layer takes the subpaths in. Other
        // targets leave done false, so the drop is refused.
        if (!position.target || position.target->kind() == Case::group)
            done = dropSubpathsIntoNewLayer(tree, contents.handler, dragged, position, sourceAllowsMove);
        else if (position.target->kind() == Case::layer)
            done = dropSubpathsOntoLayer(tree, dragged, position.target->layerID(), sourceAllowsMove);
        break;
    case DragKind::mixed:
        break;
    }
    if (!done)
        return false;
    // Opened only after success, so a refused drop starts no undo group, and declared before the
    // write so that the write falls within its scope.
    UndoGroup gesture(contents.undoManager);
    contents.bindings.layerTree.set(std::move(tree));
    return true;
}

OutlineDropProposal proposeOutlineDrop(const AnnotationListContents &contents, const QMimeData *data,
                                       const OutlineDropPosition &proposed, bool sourceAllowsMove)
{
    const std::optional<AnnotationSelectionSet> dragged = draggedSelection(contents, data);
    if (!dragged)
        return {};
    return proposeOutlineDrop(contents.shownTree(), *dragged, proposed, sourceAllowsMove);
}

bool acceptOutlineDrop(const AnnotationListContents &contents, const QMimeData *data,
                       const OutlineDropPosition &position, bool sourceAllowsMove)
{
    const std::optional<AnnotationSelectionSet> dragged = draggedSelection(contents, data);
    return dragged && acceptOutlineDrop(contents, *dragged, position, sourceAllowsMove);
}

} // namespace TessaryShared
