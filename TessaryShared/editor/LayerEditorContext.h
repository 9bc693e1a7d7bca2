// The context one outline row hands its form: the row's node and the bindings
// through which every control reads and writes the layer tree.
#pragma once

#include "TessaryShared/annotation/LayerTreeEdits.h"
#include "TessaryShared/editor/EditorBindings.h"
#include "TessaryShared/rendering/UnifiedAnnotationHandler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TessaryShared {

// The tree as the outline last read it, shared by its rows so that showing a
// row copies nothing; the outline renews it before it refreshes the rows.
struct LayerTreeSnapshot {
    std::optional<UnifiedLayerTree> tree;
};

// What one outline row hands its form and its tags.
struct LayerEditorContext {
    Binding<UnifiedLayerTree> layerTree;
    Binding<AnnotationSelectionSet> selection;
    std::string nodeID;
    UnifiedLayerInfo defaultLayerInfo = UnifiedLayerInfo::defaultValue();
    bool showVariableRenderingControls = false;
    bool isSelected = false;
    // The undo manager that groups a gesture's writes; may be null.
    Platform::UndoManager *undoManager = nullptr;
    // When given, reads for showing come from it (writes always read afresh),
    // and whoever renews it refreshes the views.
    std::shared_ptr<const LayerTreeSnapshot> snapshot = nullptr;

    // Calls read(tree) with the tree to show.
    template <typename Read>
    auto withTree(Read &&read) const
    {
        if (snapshot && snapshot->tree)
            return read(*snapshot->tree);
        const UnifiedLayerTree tree = layerTree.get();
        return read(tree);
    }
    // The same context reading the model itself.
    LayerEditorContext unsnapshotted() const
    {
        LayerEditorContext copy = *this;
        copy.snapshot.reset();
        return copy;
    }

    UnifiedLayerInfo info(const std::string &id) const;
    UnifiedLayerInfo info() const { return info(nodeID); }
    // Nothing for a group or a missing node.
    void setInfo(const UnifiedLayerInfo &info, const std::string &id) const;
    // The change applied to every target of the row (the selected layers and
    // shape groups when the row's node is selected, else the node): one write
    // of the tree, one undo step.
    void modifySelectedInfos(const std::function<void(UnifiedLayerInfo &)> &change) const;

    // A field of the row's node: reads its value, writes it to every target.
    template <typename T>
    Binding<T> field(T UnifiedLayerInfo::*member) const
    {
        LayerEditorContext self = *this;
        return Binding<T>([self, member] { return self.info().*member; },
                          [self, member](T value) {
                              self.modifySelectedInfos([&](UnifiedLayerInfo &info) { info.*member = value; });
                          },
                          layerTree.changes());
    }

    // The colour name (absent multicolor reads "hidden"; writing "hidden"
    // removes it; a new colour comes at 100 %), the opacity (1 for none or
    // "erase"; written only where multicolor exists) and the gradient flags
    // (absent reads false; writing makes a gradient at angle 0).
    Binding<ColorName> colorName() const;
    Binding<double> opacity() const;
    Binding<bool> gradientAlignToLayer() const;
    Binding<bool> gradientOptOut() const;
    // The node's tags: read from and written to the node alone.
    Binding<std::vector<std::string>> tags() const;

    // Whether the node is a shape group, and whether some ancestor is one.
    bool isShapeGroup() const;
    bool isInsideShapeGroup() const;
};

} // namespace TessaryShared
