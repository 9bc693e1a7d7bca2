// Drag and drop in the layer outline, apart from the widget: what a drag
// writes, what a proposed drop becomes, and what an accepted drop does to the
// tree. Groups, layers and shape groups are reordered or moved into groups;
// subpaths are added to a layer or made into a new one. Only selections of
// the outline's own editing session are taken.
//
// Positions are the outline's: a target entry (none for the top level) and a
// child index among the target's displayed children, −1 for "on the target
// itself". Children are shown last first, so displayed gap c among n children
// is stored position n − c.
#pragma once

#include "TessaryShared/editor/AnnotationListContents.h"

#include <QMimeData>

#include <memory>
#include <optional>
#include <vector>

namespace TessaryShared {

enum class DropOperation { none, copy, move };

struct OutlineDropProposal {
    DropOperation operation = DropOperation::none;
    OutlineDropPosition position;
    friend bool operator==(const OutlineDropProposal &, const OutlineDropProposal &) = default;
};

// Nodes only (an empty selection counts), subpaths only, or both.
enum class DragKind { nodes, subpaths, mixed };
DragKind dragKind(const AnnotationSelectionSet &selection);

// The drag data of the entries under the session; null when they cannot be
// encoded.
std::unique_ptr<QMimeData> outlineDragData(const std::vector<AnnotationSelection> &entries,
                                           const std::string &sessionID);

// What a drop at the proposed position would do, and where it would land
// (a node dropped on a layer lands just below it; a subpath drop on a layer
// goes onto the layer). Positions are checked against the tree: an unknown
// target, a target of another kind than its entry says, or a child index out
// of range proposes nothing; so does a subpath drag onto a shape group, which
// could not be carried out.
OutlineDropProposal proposeOutlineDrop(const UnifiedLayerTree &tree, const AnnotationSelectionSet &dragged,
                                       const OutlineDropPosition &proposed, bool sourceAllowsMove);

// The drop carried out on the current tree (checked again) in one write and
// one undo step; false, and nothing changes, when it cannot be. The selection
// is left as it is.
bool acceptOutlineDrop(const AnnotationListContents &contents, const AnnotationSelectionSet &dragged,
                       const OutlineDropPosition &position, bool sourceAllowsMove);

// Reads the drag data of the contents' session and proposes or accepts; data
// of another session, another type or that does not read is refused.
OutlineDropProposal proposeOutlineDrop(const AnnotationListContents &contents, const QMimeData *data,
                                       const OutlineDropPosition &proposed, bool sourceAllowsMove);
bool acceptOutlineDrop(const AnnotationListContents &contents, const QMimeData *data,
                       const OutlineDropPosition &position, bool sourceAllowsMove);

} // namespace TessaryShared
