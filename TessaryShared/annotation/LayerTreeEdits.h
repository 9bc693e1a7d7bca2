// The edits the annotation editor makes to a unified layer tree, as pure
// functions on values: the owner of a subpath, reading and writing one node's
// info, making groups around a selection, moving and splitting subpaths into
// new layers, reversing a run of siblings, the info of a new layer, and how
// a changed tree goes back into its annotation with its draw guides kept in
// step: whichever edit changed it, a layer keeps the guides that lie on its
// own subpaths, and every attachment keeps naming its attaching layer.
#pragma once

#include "TessaryShared/annotation/AnnotationSelection.h"
#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/geometry/SymbolPath.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TessaryShared {

using UnifiedLayerTree = LayerTree<UnifiedLayerInfo>;

// --- Reading and writing one node ------------------------------------------

// The layer holding the subpath; when several do, the last one in depth-first
// order from the root.
std::optional<std::string> layerIDContainingSubpath(const UnifiedLayerTree &tree, SubpathIndex index);

// The info of a layer or shape group; `fallback` for a group or a missing node.
UnifiedLayerInfo infoOfNode(const UnifiedLayerTree &tree, const std::string &id,
                            const UnifiedLayerInfo &fallback = UnifiedLayerInfo::defaultValue());
// A layer keeps its subpaths, a shape group its children; false, and nothing
// changes, for a group or a missing node.
bool setInfoOfNode(UnifiedLayerTree &tree, const UnifiedLayerInfo &info, const std::string &id);

// The info of the layer holding the subpath (the default when none does), and
// a write to that layer (nothing when none does).
UnifiedLayerInfo layerInfoForSubpath(const UnifiedLayerTree &tree, SubpathIndex index);
bool setLayerInfoForSubpath(UnifiedLayerTree &tree, SubpathIndex index, const UnifiedLayerInfo &info);

// The nodes a form edit made in the row of `nodeID` changes: every selected
// layer and shape group when the row's node is selected in its own kind, else
// the node alone; nothing for a group or a missing node. Sorted by identifier.
std::vector<std::string> formEditTargets(const UnifiedLayerTree &tree, const AnnotationSelectionSet &selection,
                                         const std::string &nodeID);
// Applies the change to the info of every target in one tree; false when
// there was no target.
bool modifyInfos(UnifiedLayerTree &tree, const std::vector<std::string> &targets,
                 const std::function<void(UnifiedLayerInfo &)> &change);

// --- Structure -------------------------------------------------------------

// Stores the node under a fresh identifier in place of the last selected group
// or layer (in outline order), moves the selected groups and layers under it,
// and makes it the only selected entry (a shape group as a shape group).
// Returns the new identifier.
std::string insertNodeAroundSelection(UnifiedLayerTree &tree, UnifiedLayerTree::Node node,
                                      AnnotationSelectionSet &selection);

// A run of siblings whose order can be reversed: the parent and the first and
// last positions, inclusive.
struct ReversibleLayerRange {
    std::string parentID;
    std::size_t first = 0;
    std::size_t last = 0;
    friend bool operator==(const ReversibleLayerRange &, const ReversibleLayerRange &) = default;
};
// The root's children for an empty selection; otherwise the selected nodes
// when they are siblings without gaps; none for anything else.
std::optional<ReversibleLayerRange> reversibleLayerRange(const UnifiedLayerTree &tree,
                                                         const AnnotationSelectionSet &selection);
// Reverses the children inside the range; false when the range does not fit.
bool reverseLayerOrder(UnifiedLayerTree &tree, const ReversibleLayerRange &range);

enum class NewLayerPlacement { append, prepend };
// Takes every selected subpath out of its layer (the layer stays, maybe empty)
// into one new default layer under the root, and returns the selection of
// those subpaths under the new layer.
AnnotationSelectionSet moveSelectionToNewLayers(UnifiedLayerTree &tree, const AnnotationSelectionSet &selection,
                                                NewLayerPlacement placement);
// The outline of the symbol at each master, as the draw-on files ties on it;
// none at a master the symbol has no outline for.
using MasterOutlines = MainWeightMap<std::optional<SymbolPath>>;

// The same in the annotation: the layers the subpaths leave keep the draw
// guides of the subpaths that stay, renumbered for the smaller layer; the
// guides of the subpaths that left go (see keepDrawGuidesInStep()), and the
// new layer starts without any.
AnnotationSelectionSet moveSelectionToNewLayers(UnifiedSymbolAnnotation &annotation,
                                                const AnnotationSelectionSet &selection, NewLayerPlacement placement,
                                                const MasterOutlines &outlines);

// The layers an edit made as copies of another layer's info: the new layer's
// identifier to that of the layer it copied (in the tree before the edit).
using CopiedLayers = std::map<std::string, std::string>;

// After an edit of the tree (the annotation holds the tree as it is now,
// `before` the tree with its guides as it was; layers keep their ids): a
// layer whose subpaths changed, and a copy, which starts with its original's
// guides, keeps the guides that lie on the subpaths it holds. On every
// master, a tie that the outline files (on its favoured subpath, or the
// nearest) on a subpath that left the layer goes with its counterparts on
// the other masters, and so does every draw attachment hanging on a tie that
// went, carrying a shape that left, or attached to a subpath that left; the
// local subpath indices of what stays are renumbered for the subpaths their
// layer holds, and every attachment's attaching layer index follows the
// layer holding its attaching tie (a copy, or the same layer) to its place
// in the tree. Ties of a layer that went go with it, and so do the
// attachments on them. Without an outline at a master only favoured
// subpaths tell where a tie lies, and a copy leaves the others to its
// original.
void keepDrawGuidesInStep(UnifiedSymbolAnnotation &annotation, const UnifiedLayerTree &before,
                          const MasterOutlines &outlines, const CopiedLayers &copies = {});

// Gives each of the subpaths its own layer beside the layer they leave, with a
// copy of that layer's info (before the new layers when `frontToBack`, else
// after). When the subpaths are all the layer has, the smallest stays; a layer
// of one subpath is not split (none). The selection of the new layers, and of
// the old one when all its subpaths were named.
std::optional<AnnotationSelectionSet> splitSubpaths(UnifiedLayerTree &tree, const SubpathIndexSet &indices,
                                                    const std::string &layerID, bool frontToBack);
// Splits the selected subpaths of every layer; each layer, the one split and
// each new one, keeps the draw guides lying on its own subpaths (see
// keepDrawGuidesInStep()). Returns the new selection.
AnnotationSelectionSet splitSelectionIntoNewLayers(UnifiedSymbolAnnotation &annotation,
                                                   const AnnotationSelectionSet &selection, bool frontToBack,
                                                   const MasterOutlines &outlines);

// Every subpath of the selected groups, layers and shape groups, and the
// selected subpaths; none when that is nothing.
std::optional<SubpathIndexSet> subpathIndicesOfSelection(const UnifiedLayerTree &tree,
                                                         const AnnotationSelectionSet &selection);
// The centre of the tight bounds of the subpaths, in units of the symbol's
// metrics rectangle; none for no subpath, empty bounds or a zero advance or
// cap height.
std::optional<GkPoint> centeredRotationAnchor(const SymbolPath &symbolPath, const SubpathIndexSet &indices);

// --- Infos -----------------------------------------------------------------

// The default info at the first of primary, secondary, tertiary no layer uses.
UnifiedLayerInfo newLayerInfo(const UnifiedLayerTree &tree);
// No layer below the root (groups and shape groups do not count).
bool isLayerSetEmpty(const UnifiedLayerTree &tree);
// One layer over all the subpaths.
UnifiedLayerTree resetLayerTree(const SubpathIndexSet &allSubpathIndices);

// --- Tags ------------------------------------------------------------------

// The tag as stored: surrounding white space trimmed; none when nothing is left.
std::optional<std::string> normalizedTag(const std::string &typed);

// --- Writing back ----------------------------------------------------------

// The annotation with the new tree, its draw guides kept in step with it
// (see keepDrawGuidesInStep()); the outlines are asked for only when a layer
// with guides holds other subpaths than before.
void setLayerTree(UnifiedSymbolAnnotation &annotation, UnifiedLayerTree tree,
                  const std::function<MasterOutlines()> &outlines);

} // namespace TessaryShared
