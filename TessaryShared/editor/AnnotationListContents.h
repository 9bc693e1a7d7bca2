// What the layer outline, its rows, its menu and its drops share: the
// contents the list makes for them, and where a drop lands.
#pragma once

#include "TessaryShared/animation/AnimatingModel.h"
#include "TessaryShared/editor/LayerForm.h"
#include "TessaryShared/editor/LayerEditorContext.h"

#include <memory>
#include <optional>
#include <string>

namespace TessaryShared {

// Everything the outline and its rows need, made fresh by the list.
struct AnnotationListContents {
    std::shared_ptr<const RenderableSymbol> provider;
    EditorBindings bindings;
    UnifiedAnnotationHandler handler;
    std::string sessionID;
    std::optional<std::string> lastCreatedGroupID;
    bool showVariableRenderingControls = false;
    bool differentiateWithoutColor = false;
    Platform::UndoManager *undoManager = nullptr;

    // Set by the outline: the tree its rows show.
    std::shared_ptr<const LayerTreeSnapshot> snapshot = nullptr;

    // Where the symbol is shown: the subpath rows are those of its outline
    // there, and the menu offers what the animation being annotated needs.
    SymbolRenderingMetrics metrics = SymbolRenderingMetrics::defaultValue;
    std::optional<AnimatingModel::Preset> animationPreset;

    UnifiedLayerTree layerTree() const { return bindings.layerTree.get(); }
    // The snapshot's tree (a fresh read without one).
    const UnifiedLayerTree &shownTree() const;
    AnnotationSelectionSet selection() const { return bindings.selection.get(); }
    // The shape of a layer or shape group, members resolved by the handler.
    std::optional<ConstructedShape> constructedShape(const std::string &id) const;
    LayerEditorContext editorContext(const std::string &nodeID, bool isSelected) const;
};

// Where a drop lands: a target entry (none for the top level) and a child
// index among its displayed children, −1 for "on the target itself".
struct OutlineDropPosition {
    std::optional<AnnotationSelection> target;
    int childIndex = -1;
    friend bool operator==(const OutlineDropPosition &, const OutlineDropPosition &) = default;
};

} // namespace TessaryShared
