// A drawn symbol's draw guides as the draw-guide editor edits them: drawn
// through the symbol itself, the annotation read from it (with the default
// layer a symbol without layers is shown) and written back through its own
// setter, so every edit of a tie registers undo, saves the symbol and drops
// its draw cache as any other annotation change does.
//
// The symbol owns its one such object; handles to it share the symbol's
// lifetime (they keep the symbol alive, and a weak handle, as an undo step
// keeps it, lasts exactly as long as the symbol).
#pragma once

#include "Tessary/symbols/DrawnSymbol.h"
#include "TessaryShared/drawmodel/AnnotationAccess.h"
#include "TessaryShared/drawmodel/OverlayDocument.h"
#include "TessaryShared/drawmodel/TieEditorModel.h"

#include <memory>
#include <optional>

namespace Tessary {

class DrawnSymbolDrawGuides final : public TessaryShared::RenderableSymbol, public TessaryShared::AnnotationAccess {
public:
    // The symbol's own object, as a handle that shares the symbol's lifetime.
    static std::shared_ptr<DrawnSymbolDrawGuides> of(const std::shared_ptr<DrawnSymbol> &symbol);
    // The symbol as the overlays take it: every document of one symbol
    // writes through the same object.
    static TessaryShared::OverlayDocument document(const std::shared_ptr<DrawnSymbol> &symbol);
    // The editor's model over the symbol's draw guides, at the regular weight
    // until the editor is given other metrics.
    static std::shared_ptr<TessaryShared::TieEditorModel> editorModel(std::shared_ptr<DrawnSymbol> symbol);

    DrawnSymbol &symbol() const { return symbol_; }

    TessaryShared::SymbolOutlines outlines() const override { return symbol_.outlines(); }
    std::optional<TessaryShared::UnifiedSymbolAnnotation> renderingAnnotation() const override
    {
        return symbol_.renderingAnnotation();
    }
    std::optional<TessaryShared::RenderingMode> defaultRenderingMode() const override
    {
        return symbol_.defaultRenderingMode();
    }
    std::shared_ptr<TessaryShared::DrawCache> drawCache() const override { return symbol_.drawCache(); }

    // The annotation the editors edit: the symbol's own, or the default
    // shown over it (see showDefaultIfNoLayers()).
    TessaryShared::UnifiedSymbolAnnotation annotation() const override;
    // Writes the edit into the symbol, which registers its undo and saves.
    // While a default is shown, the first edit of the layers writes the
    // default with the edit, as one step; an edit beside the layers (a
    // rotation anchor) writes only itself, and one that only takes away what
    // the default added (its layer deleted) writes nothing and ends the
    // default.
    void setAnnotation(TessaryShared::UnifiedSymbolAnnotation annotation) override;

    // A symbol that can be annotated but has no layer (a new one, or one
    // whose layers the user deleted, its groups kept) is edited from a
    // default: its annotation with one layer over all its subpaths added.
    // The default is only shown, for as long as the symbol's layer tree is
    // the one it was made from (an undo of the first edit brings it back,
    // with the same identifiers); nothing is written until the user edits.
    // Called when an editor starts on the symbol; a default already shown
    // over the same annotation is kept.
    void showDefaultIfNoLayers();
    bool showsDefault() const;

private:
    friend class DrawnSymbol;
    explicit DrawnSymbolDrawGuides(DrawnSymbol &symbol) : symbol_(symbol) {}

    // The layer tree shown over the symbol's own, made once for each tree
    // it stands for, so that its layers keep their identifiers. Changes of
    // the annotation that leave its tree (the animation defaults) keep it.
    struct ShownDefault {
        TessaryShared::LayerTree<TessaryShared::UnifiedLayerInfo> basedOn;
        TessaryShared::LayerTree<TessaryShared::UnifiedLayerInfo> shown;
    };

    DrawnSymbol &symbol_;
    std::optional<ShownDefault> shownDefault_;
};

} // namespace Tessary
