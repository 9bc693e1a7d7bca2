/*
 * Builds shapes and editor contexts for the outline's rows, taking the tree from the shared
 * snapshot where there is one, so that rows of one refresh agree, and otherwise from a fresh read.
 */
#include "TessaryShared/editor/AnnotationListContents.h"

namespace TessaryShared {

const UnifiedLayerTree &AnnotationListContents::shownTree() const
{
    if (snapshot && snapshot->tree)
        return *snapshot->tree;
    // The returned reference outlives the call, but the next call without a snapshot on the same
    // thread overwrites the tree behind it.
    thread_local UnifiedLayerTree fresh;
    fresh = layerTree();
    return fresh;
}

std::optional<ConstructedShape> AnnotationListContents::constructedShape(const std::string &id) const
{
    const UnifiedLayerTree &tree = shownTree();
    return tree.constructedShape(id, [](const UnifiedLayerInfo &info) {
        return std::optional(UnifiedAnnotationHandler::resolveShapeGroupBehavior(info));
    });
}

LayerEditorContext AnnotationListContents::editorContext(const std::string &nodeID, bool isSelected) const
{
    LayerEditorContext context{bindings.layerTree, bindings.selection, nodeID};
    context.showVariableRenderingControls = showVariableRenderingControls;
    context.isSelected = isSelected;
    context.undoManager = undoManager;
    context.snapshot = snapshot;
    return context;
}

} // namespace TessaryShared
