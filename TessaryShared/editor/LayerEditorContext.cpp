/*
 * Turns one outline row into bindings whose getters read the row's node and whose setters write
 * back a changed copy of the whole layer tree. Getters go through info(), which the shared
 * snapshot may serve, while setters start from layerTree.get() and so build on the current model.
 * Form edits funnel through modifySelectedInfos and can reach several nodes; tags change the row's
 * node alone. The lambdas hold their own copy of the context, so a binding may outlive the context
 * that made it, but undoManager is copied as a raw pointer and has to live as long as the binding
 * is used.
 */
#include "TessaryShared/editor/LayerEditorContext.h"

namespace TessaryShared {

// --- LayerEditorContext ----------------------------------------------------------

UnifiedLayerInfo LayerEditorContext::info(const std::string &id) const
{
    return withTree([&](const UnifiedLayerTree &tree) { return infoOfNode(tree, id, defaultLayerInfo); });
}

void LayerEditorContext::setInfo(const UnifiedLayerInfo &info, const std::string &id) const
{
    UnifiedLayerTree tree = layerTree.get();
    // The edit is made on a copy, so an id that setInfoOfNode refuses leads to no write at all.
    if (setInfoOfNode(tree, info, id))
        layerTree.set(std::move(tree));
}

void LayerEditorContext::modifySelectedInfos(const std::function<void(UnifiedLayerInfo &)> &change) const
{
    UnifiedLayerTree tree = layerTree.get();
    const std::vector<std::string> targets = formEditTargets(tree, selection.get(), nodeID);
    if (targets.empty())
        return;
    const UnifiedLayerTree before = tree;
    modifyInfos(tree, targets, change);
    if (tree == before)
        return; // nothing to save or undo
    // Opened only once a real change is known, and before set(), so that the write falls inside
    // the group.
    UndoGroup gesture(undoManager);
    layerTree.set(std::move(tree));
}

Binding<ColorName> LayerEditorContext::colorName() const
{
    LayerEditorContext self = *this;
    return Binding<ColorName>(
        [self] {
            const UnifiedLayerInfo info = self.info();
            return info.multicolor ? info.multicolor->colorName : ColorName::hidden;
        },
        [self](ColorName name) {
            self.modifySelectedInfos([&](UnifiedLayerInfo &info) {
                // An empty name counts as no colour too. Where a colour exists only its name is
                // replaced, so a layer at 40 % keeps its 40 % when it changes colour.
                if (name.rawValue.empty() || name == ColorName::hidden) {
                    info.multicolor.reset();
                } else if (info.multicolor) {
                    info.multicolor->colorName = name;
                } else {
                    info.multicolor = UnifiedLayerInfo::MulticolorInfo(name, Percentage::oneHundred);
                }
            });
        },
        layerTree.changes());
}

Binding<double> LayerEditorContext::opacity() const
{
    LayerEditorContext self = *this;
    return Binding<double>(
        [self] {
            const UnifiedLayerInfo info = self.info();
            // The stored opacity of an erase colour is not shown: one stored at 0.3 still reads
            // 1.0.
            if (!info.multicolor || info.multicolor->colorName == ColorName::unifiedErase)
                return 1.0;
            return static_cast<double>(info.multicolor->opacity.floatValue);
        },
        [self](double value) {
            if (!std::isfinite(value))
                return; // never store a NaN
            // Finite values are brought into range, so 1.7 is stored as 1.0 and -0.2 as 0.0;
            // infinities were already dropped above rather than clamped.
            const Percentage opacity = Percentage::fromGkFloatValue(std::clamp(value, 0.0, 1.0));
            self.modifySelectedInfos([&](UnifiedLayerInfo &info) {
                if (info.multicolor)
                    info.multicolor->opacity = opacity;
            });
        },
        layerTree.changes());
}

namespace {

// The member pointer selects the flag, so both gradient switches share this getter and setter. The
// flag that is not written keeps its value.
Binding<bool> gradientFlag(const LayerEditorContext &context, bool GradientInfo::*flag)
{
    LayerEditorContext self = context;
    return Binding<bool>(
        [self, flag] {
            const UnifiedLayerInfo info = self.info();
            return info.gradientInfo ? (*info.gradientInfo).*flag : false;
        },
        [self, flag](bool value) {
            self.modifySelectedInfos([&](UnifiedLayerInfo &info) {
                if (!info.gradientInfo)
                    info.gradientInfo = GradientInfo{};
                (*info.gradientInfo).*flag = value;
            });
        },
        context.layerTree.changes());
}

} // namespace

Binding<bool> LayerEditorContext::gradientAlignToLayer() const { return gradientFlag(*this, &GradientInfo::alignToLayer); }
Binding<bool> LayerEditorContext::gradientOptOut() const { return gradientFlag(*this, &GradientInfo::optOut); }

Binding<std::vector<std::string>> LayerEditorContext::tags() const
{
    LayerEditorContext self = *this;
    return Binding<std::vector<std::string>>(
        [self] { return self.info().tags; },
        [self](std::vector<std::string> tags) {
            // Reads the model rather than self.info(), because the snapshot may be older than the
            // tree that is about to be written back.
            UnifiedLayerTree tree = self.layerTree.get();
            UnifiedLayerInfo info = infoOfNode(tree, self.nodeID, self.defaultLayerInfo);
            if (info.tags == tags)
                return;
            info.tags = std::move(tags);
            if (!setInfoOfNode(tree, info, self.nodeID))
                return;
            UndoGroup gesture(self.undoManager);
            self.layerTree.set(std::move(tree));
        },
        layerTree.changes());
}

bool LayerEditorContext::isShapeGroup() const
{
    return withTree([&](const UnifiedLayerTree &tree) {
        const auto *node = tree.tree.findContent(nodeID);
        return node && std::holds_alternative<ShapeGroup<UnifiedLayerInfo>>(*node);
    });
}

bool LayerEditorContext::isInsideShapeGroup() const
{
    return withTree([&](const UnifiedLayerTree &tree) {
        // Starts at the parent, so a shape group does not count as being inside itself. A layer in
        // a plain group within a shape group is found at the second step.
        std::optional<std::string> current = tree.tree.parent(nodeID);
        // Bounded, so that a cycle in a hand-edited file cannot hang the walk.
        for (std::size_t steps = 0; current && steps < 1'000'000; ++steps) {
            const auto *node = tree.tree.findContent(*current);
            if (node && std::holds_alternative<ShapeGroup<UnifiedLayerInfo>>(*node))
                return true;
            current = tree.tree.parent(*current);
        }
        return false;
    });
}

} // namespace TessaryShared
