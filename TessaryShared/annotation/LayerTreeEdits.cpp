/*
 * Edits a unified layer tree on behalf of a selection: it changes infos, wraps, reverses, moves
 * and splits layers, and keeps draw guides matching the result. Functions that take only a tree do
 * not renumber guides. Those that take an annotation hold on to the old tree, make the edit and
 * pass the old tree to keepDrawGuidesInStep, which compares the two. It needs the old tree because
 * attachments store layer positions and local subpath indices that have a meaning only against it.
 */
#include "TessaryShared/annotation/LayerTreeEdits.h"

#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/drawguides/TieCoordinates.h"
#include "TessaryShared/drawguides/TieKeyframes.h"

#include "platform/geometry/GkPath.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace TessaryShared {

namespace {

using Node = UnifiedLayerTree::Node;
using Kind = AnnotationSelection::Case;

const Node *nodeOf(const UnifiedLayerTree &tree, const std::string &id) { return tree.tree.findContent(id); }

// Compares index paths element by element, a prefix first.
bool pathLess(const std::vector<std::size_t> &a, const std::vector<std::size_t> &b)
{
    // This gives tree order, with a parent ahead of its descendants: {0}, then {0, 2}, then {1}.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace

// --- Reading and writing one node ----------------------------------------------

std::optional<std::string> layerIDContainingSubpath(const UnifiedLayerTree &tree, SubpathIndex index)
{
    const auto layers = tree.layers(tree.rootID());
    // The search runs from the end, so when two layers hold the same subpath the later one in the
    // list wins.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (it->second.subpathIndices.contains(index))
            return it->first;
    return std::nullopt;
}

// A plain group carries no info, so it yields the fallback just as an unknown identifier does; the
// result does not tell the two apart.
UnifiedLayerInfo infoOfNode(const UnifiedLayerTree &tree, const std::string &id, const UnifiedLayerInfo &fallback)
{
    const Node *node = nodeOf(tree, id);
    if (!node)
        return fallback;
    if (const auto *layer = std::get_if<Layer<UnifiedLayerInfo>>(node))
        return layer->info;
    if (const auto *group = std::get_if<ShapeGroup<UnifiedLayerInfo>>(node))
        return group->info;
    return fallback;
}

// Replaces a node with one of the same kind that holds the new info. An unknown identifier or a
// plain group returns false and leaves the tree as it was.
bool setInfoOfNode(UnifiedLayerTree &tree, const UnifiedLayerInfo &info, const std::string &id)
{
    const Node *node = nodeOf(tree, id);
    if (!node)
        return false;
    if (const auto *layer = std::get_if<Layer<UnifiedLayerInfo>>(node)) {
        // The whole content is replaced, so the subpath indices have to be passed along or the
        // layer would lose them.
        tree.tree.setContent(Layer<UnifiedLayerInfo>(info, layer->subpathIndices), id);
        return true;
    }
    if (std::holds_alternative<ShapeGroup<UnifiedLayerInfo>>(*node)) {
        tree.tree.setContent(ShapeGroup<UnifiedLayerInfo>(info), id);
        return true;
    }
    return false;
}

UnifiedLayerInfo layerInfoForSubpath(const UnifiedLayerTree &tree, SubpathIndex index)
{
    if (auto id = layerIDContainingSubpath(tree, index))
        return infoOfNode(tree, *id);
    return UnifiedLayerInfo::defaultValue();
}

bool setLayerInfoForSubpath(UnifiedLayerTree &tree, SubpathIndex index, const UnifiedLayerInfo &info)
{
    if (auto id = layerIDContainingSubpath(tree, index))
        return setInfoOfNode(tree, info, *id);
    return false;
}

// Decides which nodes an edit made on nodeID reaches. A node outside the selection is edited
// alone, while a selected one brings the other selected layers and shape groups along. With A and
// B selected, editing A gives A and B, and editing C gives only C. A plain group or unknown node
// gives an empty list.
std::vector<std::string> formEditTargets(const UnifiedLayerTree &tree, const AnnotationSelectionSet &selection,
                                         const std::string &nodeID)
{
    const Node *node = nodeOf(tree, nodeID);
    if (!node || std::holds_alternative<LayerGroup>(*node))
        return {};
    const AnnotationSelection own = std::holds_alternative<Layer<UnifiedLayerInfo>>(*node)
                                        ? AnnotationSelection::layer(nodeID)
                                        : AnnotationSelection::shapeGroup(nodeID);
    if (!selection.contains(own))
        return {nodeID};
    // The set drops repeats and hands the identifiers back in string order, not in tree order.
    std::set<std::string> targets;
    for (const AnnotationSelection &entry : selection) {
        if (entry.kind() != Kind::layer && entry.kind() != Kind::shapeGroup)
            continue;
        // An entry may name a node that is not in the tree, so it is looked up before it counts as
        // a target.
        const Node *target = nodeOf(tree, entry.layerID());
        if (target && !std::holds_alternative<LayerGroup>(*target))
            targets.insert(entry.layerID());
    }
    return {targets.begin(), targets.end()};
}

// Runs change on a copy of each target's info and writes the copy back. True means at least one
// info was written, even if change left its values equal.
bool modifyInfos(UnifiedLayerTree &tree, const std::vector<std::string> &targets,
                 const std::function<void(UnifiedLayerInfo &)> &change)
{
    bool changed = false;
    for (const std::string &id : targets) {
        const Node *node = nodeOf(tree, id);
        if (!node || std::holds_alternative<LayerGroup>(*node))
            continue;
        UnifiedLayerInfo info = infoOfNode(tree, id);
        change(info);
        // The write stands to the left of the || because short-circuiting would otherwise skip it
        // for the targets after the first success.
        changed = setInfoOfNode(tree, info, id) || changed;
    }
    return changed;
}

// --- Structure ---------------------------------------------------------------------

std::string insertNodeAroundSelection(UnifiedLayerTree &tree, Node node, AnnotationSelectionSet &selection)
{
    // The kind is read here because the node is moved from just below, and the new selection entry
    // at the end depends on it.
    const bool isShapeGroup = std::holds_alternative<ShapeGroup<UnifiedLayerInfo>>(node);
    const bool isGroup = std::holds_alternative<LayerGroup>(node);
    const std::string newID = UnifiedLayerTree::newID();
    tree.tree.setContent(std::move(node), newID);

    std::vector<std::pair<std::vector<std::size_t>, std::string>> pairs;
    for (const AnnotationSelection &entry : selection) {
        if (entry.kind() != Kind::group && entry.kind() != Kind::layer)
            continue;
        // An empty path has no last index to serve as anchor, so such an entry is dropped, as is
        // an identifier without a path.
        if (auto path = tree.tree.indexPath(entry.layerID()); path && !path->empty())
            pairs.emplace_back(std::move(*path), entry.layerID());
    }
    // Tree order decides both the anchor and the order of the moved nodes, whatever order the
    // selection iterates in. Equal paths fall back to the identifier, which keeps the result
    // deterministic.
    std::sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) {
        return pathLess(a.first, b.first) || (!pathLess(b.first, a.first) && a.second < b.second);
    });

    std::vector<std::size_t> anchor;
    if (pairs.empty()) {
        const auto *rootChildren = tree.tree.findChildren(tree.rootID());
        // With nothing to wrap, the index is the child count, so the new node goes last under the
        // root.
        anchor = {rootChildren ? rootChildren->size() : 0};
    } else {
        // The new node takes the slot of the last selected one. With A, B, C under the root and A
        // and C selected, the anchor is {2}: the children become A, B, new, C, and after the move
        // below B, new, with A and C inside the new node.
        anchor = pairs.back().first;
    }
    const std::size_t index = anchor.back();
    anchor.pop_back();
    // Without its last index, the anchor is the path of the parent.
    const std::string parentID = tree.tree.idAt(anchor).value_or(tree.rootID());
    std::vector<std::string> siblings = tree.tree.children(parentID).value_or(std::vector<std::string>{});
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), newID);
    tree.tree.setChildren(std::move(siblings), parentID);

    std::vector<std::string> moved;
    moved.reserve(pairs.size());
    for (const auto &pair : pairs)
        moved.push_back(pair.second);
    // The move comes after the new node has its place. Done earlier, it would take siblings out of
    // the list and leave the anchor index pointing at the wrong slot.
    if (!moved.empty())
        tree.tree.moveIDs(moved, newID, 0);

    selection.clear();
    if (isShapeGroup)
        selection.insert(AnnotationSelection::shapeGroup(newID));
    else if (isGroup)
        selection.insert(AnnotationSelection::group(newID));
    else
        selection.insert(AnnotationSelection::layer(newID));
    return newID;
}

// Finds the run of siblings that a reversal can act on. An empty selection stands for all children
// of the root. Otherwise the entries must share one parent and sit next to each other, and a
// single subpath entry is enough to give none.
std::optional<ReversibleLayerRange> reversibleLayerRange(const UnifiedLayerTree &tree,
                                                         const AnnotationSelectionSet &selection)
{
    if (selection.empty()) {
        const auto *children = tree.tree.findChildren(tree.rootID());
        if (!children || children->empty())
            return std::nullopt;
        return ReversibleLayerRange{tree.rootID(), 0, children->size() - 1};
    }
    std::optional<std::string> parent;
    for (const AnnotationSelection &entry : selection) {
        if (entry.kind() == Kind::subpath)
            return std::nullopt;
        auto p = tree.tree.parent(entry.layerID());
        if (!p || (parent && *parent != *p))
            return std::nullopt;
        parent = p;
    }
    const auto *children = tree.tree.findChildren(*parent);
    if (!children)
        return std::nullopt;
    std::set<std::size_t> positions;
    for (const AnnotationSelection &entry : selection) {
        auto pos = std::find(children->begin(), children->end(), entry.layerID());
        if (pos == children->end())
            return std::nullopt;
        positions.insert(static_cast<std::size_t>(pos - children->begin()));
    }
    const std::size_t first = *positions.begin();
    const std::size_t last = *positions.rbegin();
    // Distinct positions without a gap span exactly their count: {1, 2, 3} gives 3 - 1 + 1 = 3 and
    // passes, while {1, 3} gives 3 against a count of 2 and is refused.
    if (last - first + 1 != positions.size())
        return std::nullopt;
    return ReversibleLayerRange{*parent, first, last};
}

bool reverseLayerOrder(UnifiedLayerTree &tree, const ReversibleLayerRange &range)
{
    auto children = tree.tree.children(range.parentID);
    // The range may come from an earlier state of the tree, so it is checked against the children
    // as they are now. Its last position is inclusive, so it must be below the size.
    if (!children || range.first > range.last || range.last >= children->size())
        return false;
    // The end iterator has to lie one past the last element, hence the + 1. Range 1 to 3 turns A,
    // B, C, D, E into A, D, C, B, E.
    std::reverse(children->begin() + static_cast<std::ptrdiff_t>(range.first),
                 children->begin() + static_cast<std::ptrdiff_t>(range.last) + 1);
    tree.tree.setChildren(std::move(*children), range.parentID);
    return true;
}

// Gathers the selected subpaths of all layers into one new layer with default info, first or last
// under the root. A source layer stays in the tree even when it loses its last subpath, and the
// new layer is added even when the selection has no subpath entry. The returned selection names
// the same subpaths under their new layer.
AnnotationSelectionSet moveSelectionToNewLayers(UnifiedLayerTree &tree, const AnnotationSelectionSet &selection,
                                                NewLayerPlacement placement)
{
    SubpathIndexSet moved;
    std::map<std::string, Layer<UnifiedLayerInfo>> changed;
    for (const AnnotationSelection &entry : selection) {
        if (entry.kind() != Kind::subpath)
            continue;
        const SubpathIndex index = *entry.subpathIndex();
        // Several entries can name one layer, so its edited copy is kept in the map. Fetching it
        // from the tree again would bring back the subpaths erased for earlier entries.
        auto found = changed.find(entry.layerID());
        if (found == changed.end())
            if (auto layer = tree.layer(entry.layerID()))
                found = changed.emplace(entry.layerID(), std::move(*layer)).first;
        if (found != changed.end())
            found->second.subpathIndices.erase(index);
        moved.insert(index);
    }
    for (auto &[id, layer] : changed)
        tree.tree.setContent(std::move(layer), id);

    const std::string newID = UnifiedLayerTree::newID();
    tree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), moved), newID);
    auto children = tree.tree.children(tree.rootID()).value_or(std::vector<std::string>{});
    if (placement == NewLayerPlacement::prepend)
        children.insert(children.begin(), newID);
    else
        children.push_back(newID);
    tree.tree.setChildren(std::move(children), tree.rootID());

    AnnotationSelectionSet result;
    for (SubpathIndex index : moved)
        result.insert(AnnotationSelection::subpath(newID, index));
    return result;
}

AnnotationSelectionSet moveSelectionToNewLayers(UnifiedSymbolAnnotation &annotation,
                                                const AnnotationSelectionSet &selection, NewLayerPlacement placement,
                                                const MasterOutlines &outlines)
{
    // The copy must precede the edit, which changes the tree in place. The new layer is not
    // reported as a copy of another, so guides found on the moved subpaths are dropped and do not
    // follow them.
    const UnifiedLayerTree before = annotation.layerTree;
    AnnotationSelectionSet result = moveSelectionToNewLayers(annotation.layerTree, selection, placement);
    keepDrawGuidesInStep(annotation, before, outlines);
    return result;
}

namespace {

// A layer whose subpaths changed, or a copy of another layer's info: its
// local subpath indices (positions among its subpaths, ascending) before
// and now. A copy holds its original's guides, the original's subpaths
// before: what lies on none of the copy's own subpaths is the original's.
class Renumbering {
public:
    Renumbering(SubpathIndexSet before, SubpathIndexSet now, bool copy)
        : beforeSet_(std::move(before)), before_(beforeSet_.begin(), beforeSet_.end()), now_(std::move(now)),
          copy_(copy)
    {
    }

    bool stays(SubpathIndex index) const { return now_.contains(index); }
    // The local index now of what was local `index`; none when that subpath
    // left. An index that named no subpath stays as it was in the original
    // and goes from a copy.
    std::optional<std::int64_t> operator()(std::int64_t index) const
    {
        if (index < 0 || static_cast<std::uint64_t>(index) >= before_.size())
            return copy_ ? std::nullopt : std::optional<std::int64_t>(index);
        // With subpaths {2, 5, 9} before and {2, 9} now, local 0 stays 0, local 1 gives none and
        // local 2 becomes 1. Local 7 names no subpath, so it stays 7 in the original and gives
        // none in a copy.
        const SubpathIndex subpath = before_[static_cast<std::size_t>(index)];
        if (!stays(subpath))
            return std::nullopt;
        // The set is ascending, so the distance from its start is the local index.
        return static_cast<std::int64_t>(std::distance(now_.begin(), now_.find(subpath)));
    }
    const SubpathIndexSet &before() const { return beforeSet_; }
    bool isCopy() const { return copy_; }

private:
    // This must stay declared ahead of before_: members are initialised in declaration order, and
    // before_ is filled from it.
    SubpathIndexSet beforeSet_;
    std::vector<SubpathIndex> before_;
    SubpathIndexSet now_;
    bool copy_;
};

// The linked ids of the ties of one master's section that lie on a subpath
// that left the layer, filed as the draw-on files them: over the layer's
// subpaths in the master's outline, by favoured subpath or else the nearest.
// Without an outline only a favoured subpath tells, and a copy leaves the
// ties without one to its original.
void collectTiesThatLeft(const RailRoadSection &section, const Renumbering &renumbering,
                         const std::optional<SymbolPath> &outline, std::unordered_set<Platform::Uuid> &linkedIDs)
{
    // These are the subpaths the layer had before the edit, so the indices in the table below
    // follow the old local numbering, which is what renumbering takes as input.
    std::vector<Platform::GkPathPtr> layerSubpaths;
    if (outline)
        layerSubpaths = subpaths(pathFromSubpaths(renumbering.before(), subpaths(outline->path().get())).get());
    // This also covers an outline that yields none of the layer's subpaths, where there is nothing
    // to measure the ties against.
    if (layerSubpaths.empty()) {
        for (const RailRoadTie &tie : section.ties)
            if (tie.favoredSubpathIndex ? !renumbering(*tie.favoredSubpathIndex) : renumbering.isCopy())
                linkedIDs.insert(tie.linkedID);
        return;
    }
    DrawCache cache;
    const TieSubpathTable table =
        tieSubpathData(denormalizedTies(section.ties, outline->metricsRect()), layerSubpaths, false, cache);
    // A filed tie has three local indices: the key it is filed under, its start and its end. It
    // leaves as soon as one of them lies on a subpath that left.
    for (const auto &[key, list] : table)
        for (const TieSubpathData &filed : list)
            if (!renumbering(key) || !renumbering(filed.startIndex) || !renumbering(filed.endIndex))
                linkedIDs.insert(filed.tie.linkedID);
}

// The ids of every tie of the layers, on every master.
std::unordered_set<Platform::Uuid> tieIDs(const std::vector<UnifiedLayerTree::IdentifiedLayer> &layers)
{
    std::unordered_set<Platform::Uuid> ids;
    for (const auto &entry : layers)
        for (const RailRoadSection &section : entry.second.info.drawRailRoadTies.sections())
            for (const RailRoadTie &tie : section.ties)
                ids.insert(tie.id);
    return ids;
}

// One layer with a tie store that is not empty is enough, and the search stops there.
bool holdsDrawGuides(const std::vector<UnifiedLayerTree::IdentifiedLayer> &layers)
{
    return std::any_of(layers.begin(), layers.end(),
                       [](const auto &entry) { return !entry.second.info.drawRailRoadTies.isEmpty(); });
}

} // namespace

// Brings ties and attachments up to date after an edit; copies maps each copied layer to its
// original. The passes depend on their order: layers are matched, ties are dropped and renumbered,
// the surviving ties are located, and only then can attachments be judged. It should run once per
// edit, because a second run against the same old tree would map indices that are already new.
void keepDrawGuidesInStep(UnifiedSymbolAnnotation &annotation, const UnifiedLayerTree &before,
                          const MasterOutlines &outlines, const CopiedLayers &copies)
{
    using Identified = UnifiedLayerTree::IdentifiedLayer;
    const std::vector<Identified> layersBefore = before.identifiedLayers();
    if (!holdsDrawGuides(layersBefore))
        return; // nothing to keep in step
    const std::vector<Identified> layersNow = annotation.layerTree.identifiedLayers();
    // The pointers refer into layersBefore, which must stay alive and unchanged while this map is
    // in use.
    std::unordered_map<std::string, const Layer<UnifiedLayerInfo> *> layerBefore;
    for (const auto &[id, layer] : layersBefore)
        layerBefore.emplace(id, &layer);

    // Where each layer now comes from (itself, or the layer it copied), its
    // place in the tree, and how the local indices of those whose subpaths
    // changed move.
    std::unordered_map<std::string, std::string> origin;
    std::unordered_map<std::string, std::int64_t> positionNow;
    std::unordered_map<std::string, Renumbering> changed;
    // Starting from the size comparison also guards the access to layersBefore[i] below: once this
    // is false, the && no longer reads that element.
    bool sameOrder = layersNow.size() == layersBefore.size();
    for (std::size_t i = 0; i < layersNow.size(); ++i) {
        const auto &[id, layer] = layersNow[i];
        positionNow.emplace(id, static_cast<std::int64_t>(i));
        sameOrder = sameOrder && layersBefore[i].first == id;
        const auto copied = copies.find(id);
        const bool copy = copied != copies.end();
        // A copy is compared with the subpaths of its original. A layer with no counterpart in the
        // old tree gets a position but neither an origin nor a renumbering, so its own indices are
        // left alone.
        const auto was = layerBefore.find(copy ? copied->second : id);
        if (was == layerBefore.end())
            continue;
        origin.emplace(id, was->first);
        // A copy is entered even when its subpaths equal the original's, since the rule that
        // leaves unplaced guides with the original applies to it as well.
        if (copy || was->second->subpathIndices != layer.subpathIndices)
            changed.emplace(id, Renumbering(was->second->subpathIndices, layer.subpathIndices, copy));
    }
    // A mere change of order must go on, because attachments refer to layers by position.
    if (sameOrder && changed.empty())
        return; // no layer moved, went or changed its subpaths

    // The ties that left their layer go with their counterparts; the
    // favoured subpaths of the others are renumbered.
    for (const auto &entry : changed) {
        const std::string &id = entry.first;
        const Renumbering &renumbering = entry.second; // not a structured binding: clang 14 lets no lambda capture one
        // This is a separate copy, so the changes reach the tree only through setLayer at the end
        // of the loop.
        Layer<UnifiedLayerInfo> layer = *annotation.layerTree.layer(id);
        RailRoadTieStore &store = layer.info.drawRailRoadTies;
        std::unordered_set<Platform::Uuid> leaving;
        // All masters are examined before a tie is erased. A tie that left on one master thereby
        // takes along its counterparts with the same linkedID on the others, even where those
        // would have stayed.
        for (MainWeight master : MainWeight::allCases())
            collectTiesThatLeft(store[master], renumbering, outlines[master], leaving);
        for (MainWeight master : MainWeight::allCases())
            std::erase_if(store[master].ties, [&](RailRoadTie &tie) {
                if (leaving.contains(tie.linkedID))
                    return true;
                if (tie.favoredSubpathIndex)
                    tie.favoredSubpathIndex = renumbering(*tie.favoredSubpathIndex);
                return false;
            });
        annotation.layerTree.setLayer(id, std::move(layer));
    }

    // The ties the edit took away (with a layer that went, or off subpaths
    // that left), and the layer each tie lies in now.
    const std::vector<Identified> layersAfter = annotation.layerTree.identifiedLayers();
    // Starts with the ties of the old tree and strikes out those still found, which leaves the
    // ones no layer holds now. A tie that went into a copy therefore does not count as removed.
    std::unordered_set<Platform::Uuid> removedTies = tieIDs(layersBefore);
    std::unordered_map<Platform::Uuid, std::string> tieLayer;
    for (const auto &[id, layer] : layersAfter)
        for (const RailRoadSection &section : layer.info.drawRailRoadTies.sections())
            for (const RailRoadTie &tie : section.ties) {
                removedTies.erase(tie.id);
                // If two layers hold a tie with the same id, emplace keeps the first of them.
                tieLayer.emplace(tie.id, id);
            }

    // Attachments: those that lost their tie, their shape or their attaching
    // subpath go on every master; the others follow their layers, and their
    // attaching tie into the copy that holds it now.
    const auto attachingLayer = [&](const DrawAttachment &attachment) -> std::optional<std::string> {
        // The index is read as a position in the old tree, so this has to be called before the
        // attachment receives its new position.
        const std::int64_t index = attachment.attachingLayerIndex;
        if (index < 0 || static_cast<std::uint64_t>(index) >= layersBefore.size())
            return std::nullopt;
        const std::string &was = layersBefore[static_cast<std::size_t>(index)].first;
        // If A at position 0 was split into A and B and the attaching tie now lies in B, the
        // origin of B is A, so the answer is B. A holder that came from some other layer is
        // ignored and the old layer is returned.
        if (const auto holder = tieLayer.find(attachment.attachingTieId); holder != tieLayer.end())
            if (const auto from = origin.find(holder->second); from != origin.end() && from->second == was)
                return holder->second;
        return was;
    };
    for (const auto &[id, unused] : layersAfter) {
        Layer<UnifiedLayerInfo> layer = *annotation.layerTree.layer(id);
        RailRoadTieStore &store = layer.info.drawRailRoadTies;
        if (store.isEmpty())
            continue;
        // An attachment involves two layers: the one that stores it and the one it attaches to.
        // This is the renumbering of the storing layer; that of the other is looked up further
        // down, and the two must not be mixed.
        const auto own = changed.find(id);
        // False when the attachment goes.
        const auto renumbered = [&](DrawAttachment &attachment) {
            // Losing either of its two ties is enough to end an attachment.
            if (removedTies.contains(attachment.attachingTieId) || removedTies.contains(attachment.anchorTieID))
                return false;
            if (own != changed.end()) {
                if (own->second.isCopy() && attachment.subpathIndices.empty())
                    return false; // it stays with the original
                // One shape that left drops the whole attachment; it is not cut down to the shapes
                // that remain.
                for (const SubpathIndex shape : attachment.subpathIndices)
                    if (!own->second.stays(shape))
                        return false;
                for (std::int64_t &local : attachment.localSubpathIndices) {
                    const auto now = own->second(local);
                    if (!now)
                        return false;
                    local = *now;
                }
            }
            const std::optional<std::string> attaching = attachingLayer(attachment);
            // An index outside the old layers cannot be mapped, so it is left as it stands and the
            // attachment is kept.
            if (!attaching)
                return true;
            if (const auto there = changed.find(*attaching); there != changed.end()) {
                const auto now = there->second(attachment.localAttachingSubpathIndex);
                // Both forms of the attaching subpath are tested: the global index must still
                // belong to the layer, and the local one must have a new value.
                if (!there->second.stays(attachment.attachingSubpathIndex) || !now)
                    return false;
                attachment.localAttachingSubpathIndex = *now;
            }
            // From here on the index counts positions in the new tree, so this lambda may run only
            // once for each attachment.
            if (const auto now = positionNow.find(*attaching); now != positionNow.end())
                attachment.attachingLayerIndex = now->second;
            return true;
        };
        // Collecting first lets an attachment lost on one master be erased by id on the others
        // too, and it avoids erasing from a list while looping over it.
        std::unordered_set<Platform::Uuid> gone;
        for (MainWeight master : MainWeight::allCases())
            for (DrawAttachment &attachment : store[master].attachments)
                if (!renumbered(attachment))
                    gone.insert(attachment.id);
        for (MainWeight master : MainWeight::allCases())
            std::erase_if(store[master].attachments,
                          [&](const DrawAttachment &attachment) { return gone.contains(attachment.id); });
        annotation.layerTree.setLayer(id, std::move(layer));
    }
}

// Gives each index a layer of its own next to the original. None means nothing was changed: the
// layer or its place among its siblings was not found, or the request covered a whole layer of at
// most one subpath. No indices for a layer that has subpaths gives an empty selection instead.
std::optional<AnnotationSelectionSet> splitSubpaths(UnifiedLayerTree &tree, const SubpathIndexSet &indices,
                                                    const std::string &layerID, bool frontToBack)
{
    std::optional<Layer<UnifiedLayerInfo>> layer = tree.layer(layerID);
    if (!layer)
        return std::nullopt;
    const auto parentID = tree.tree.parent(layerID);
    if (!parentID)
        return std::nullopt;
    auto siblings = tree.tree.children(*parentID);
    if (!siblings)
        return std::nullopt;
    auto position = std::find(siblings->begin(), siblings->end(), layerID);
    if (position == siblings->end())
        return std::nullopt;
    const auto k = position - siblings->begin();

    std::vector<SubpathIndex> sorted(indices.begin(), indices.end()); // a set: ascending
    const bool whole = layer->subpathIndices == indices;
    if (whole) {
        if (layer->subpathIndices.size() <= 1)
            return std::nullopt;
        // The original keeps its lowest subpath so that it does not end up empty: asking for all
        // of {3, 5, 8} leaves 3 in place and makes new layers for 5 and 8.
        sorted.erase(sorted.begin());
    }
    // Copied out before the layer is moved into the tree. The info includes the draw guides, so
    // each new layer starts with all of them until keepDrawGuidesInStep shares them out.
    const UnifiedLayerInfo before = layer->info;
    for (SubpathIndex index : sorted)
        layer->subpathIndices.erase(index);
    tree.tree.setContent(std::move(*layer), layerID);

    AnnotationSelectionSet result;
    std::vector<std::string> newIDs;
    newIDs.reserve(sorted.size());
    for (SubpathIndex index : sorted) {
        newIDs.push_back(UnifiedLayerTree::newID());
        tree.tree.setContent(Layer<UnifiedLayerInfo>(before, {index}), newIDs.back());
        result.insert(AnnotationSelection::layer(newIDs.back()));
    }
    // With 3 left in the original and new layers for 5 and 8, the children read 8, 5, 3 in the
    // first case and 3, 5, 8 in the second.
    if (frontToBack)
        siblings->insert(siblings->begin() + k, newIDs.rbegin(), newIDs.rend());
    else
        siblings->insert(siblings->begin() + k + 1, newIDs.begin(), newIDs.end());
    tree.tree.setChildren(std::move(*siblings), *parentID);
    // Here the original is one of the requested pieces, so it is selected too; after a partial
    // split only the new layers are.
    if (whole)
        result.insert(AnnotationSelection::layer(layerID));
    return result;
}

AnnotationSelectionSet splitSelectionIntoNewLayers(UnifiedSymbolAnnotation &annotation,
                                                   const AnnotationSelectionSet &selection, bool frontToBack,
                                                   const MasterOutlines &outlines)
{
    // Indices are grouped so that each layer is split once with its full set. Splitting them one
    // by one would hide that a whole layer was selected.
    std::map<std::string, SubpathIndexSet> byLayer;
    for (const AnnotationSelection &entry : selection)
        if (entry.kind() == Kind::subpath)
            byLayer[entry.layerID()].insert(*entry.subpathIndex());
    const UnifiedLayerTree before = annotation.layerTree;
    CopiedLayers copies;
    AnnotationSelectionSet result;
    for (const auto &[layerID, indices] : byLayer)
        if (auto split = splitSubpaths(annotation.layerTree, indices, layerID, frontToBack))
            for (const AnnotationSelection &entry : *split) {
                result.insert(entry);
                // The split of a whole layer returns the original as well. Listing it as a copy of
                // itself would make it lose the guides that a copy leaves to its original.
                if (entry.layerID() != layerID)
                    copies.emplace(entry.layerID(), layerID);
            }
    // Each of the layers keeps the guides on its own subpaths.
    keepDrawGuidesInStep(annotation, before, outlines, copies);
    return result;
}

// A subpath entry adds its own index, and the other kinds add the subpaths the tree reports for
// their node. Overlaps merge in the set, and an empty outcome is reported as none.
std::optional<SubpathIndexSet> subpathIndicesOfSelection(const UnifiedLayerTree &tree,
                                                         const AnnotationSelectionSet &selection)
{
    SubpathIndexSet result;
    for (const AnnotationSelection &entry : selection) {
        if (entry.kind() == Kind::subpath) {
            result.insert(*entry.subpathIndex());
        } else if (auto indices = tree.subpathIndices(entry.layerID())) {
            result.insert(indices->begin(), indices->end());
        }
    }
    if (result.empty())
        return std::nullopt;
    return result;
}

std::optional<GkPoint> centeredRotationAnchor(const SymbolPath &symbolPath, const SubpathIndexSet &indices)
{
    if (indices.empty() || !symbolPath.path())
        return std::nullopt;
    // The subpaths are joined first, so the anchor is the centre of their common box and not an
    // average of separate centres.
    const Platform::GkPathPtr joined = compoundPath(symbolPath.path().get(), indices);
    if (!joined)
        return std::nullopt;
    const GkRect box = GkPathGetBoundingBox(joined.get());
    // Infinite or undefined values would carry over into the centre, so they are refused before
    // the arithmetic.
    if (GkRectIsNull(box) || !std::isfinite(box.origin.x) || !std::isfinite(box.origin.y)
        || !std::isfinite(box.size.width) || !std::isfinite(box.size.height))
        return std::nullopt;
    // normalize() refuses a zero advance or cap height.
    return symbolPath.normalize({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
}

// --- Infos -------------------------------------------------------------------------

UnifiedLayerInfo newLayerInfo(const UnifiedLayerTree &tree)
{
    using Level = UnifiedLayerInfo::UnifiedHierarchyLevel;
    // The levels in use are collected first, then the first free one is taken: with primary and
    // tertiary in use, the new layer gets secondary. When all three are in use, the level of the
    // default info stands.
    std::set<Level> used;
    for (const auto &[id, layer] : tree.layers(tree.rootID()))
        if (layer.info.hierarchical)
            used.insert(*layer.info.hierarchical);
    UnifiedLayerInfo info = UnifiedLayerInfo::defaultValue();
    for (Level level : {Level::primary, Level::secondary, Level::tertiary})
        if (!used.contains(level)) {
            info.hierarchical = level;
            break;
        }
    return info;
}

bool isLayerSetEmpty(const UnifiedLayerTree &tree) { return tree.layers(tree.rootID()).empty(); }

UnifiedLayerTree resetLayerTree(const SubpathIndexSet &allSubpathIndices)
{
    return defaultLayerTree(allSubpathIndices);
}

// --- Tags --------------------------------------------------------------------------

std::optional<std::string> normalizedTag(const std::string &typed)
{
    // Only these characters are trimmed, and only at the ends. Two spaces, then "a b", then one
    // space gives begin 2 and end 4, so 4 - 2 + 1 = 3 characters are kept.
    constexpr const char *space = " \t\r\n\v\f";
    const auto begin = typed.find_first_not_of(space);
    // An empty or blank text has no tag in it and gives none.
    if (begin == std::string::npos)
        return std::nullopt;
    const auto end = typed.find_last_not_of(space);
    return typed.substr(begin, end - begin + 1);
}

// --- Writing back ------------------------------------------------------------------

void setLayerTree(UnifiedSymbolAnnotation &annotation, UnifiedLayerTree tree,
                  const std::function<MasterOutlines()> &outlines)
{
    // The outlines tell only where a layer with guides holds other subpaths.
    bool filing = false;
    // This comparison must run while the annotation still holds the old tree, which is moved out
    // below.
    for (const auto &[id, layer] : annotation.layerTree.identifiedLayers())
        if (!layer.info.drawRailRoadTies.isEmpty())
            if (const auto now = tree.layer(id); now && now->subpathIndices != layer.subpathIndices) {
                filing = true;
                break;
            }
    const UnifiedLayerTree before = std::move(annotation.layerTree);
    annotation.layerTree = std::move(tree);
    // The callback runs only if a layer with guides changed its subpaths, so other edits do not
    // pay for building outlines. If it is needed but empty, each master goes without an outline
    // and only favoured subpaths place the ties.
    keepDrawGuidesInStep(annotation, before,
                         filing && outlines ? outlines() : MasterOutlines::singleValue(std::nullopt));
}

} // namespace TessaryShared
