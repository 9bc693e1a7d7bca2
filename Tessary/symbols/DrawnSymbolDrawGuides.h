// A drawn symbol's draw guides as the draw-guide editor edits them: drawn
// through the symbol itself, the annotation read from it and written back
// through its own setter, so every edit of a tie registers undo, saves the
// symbol and drops its draw cache as any other annotation change does.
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

    TessaryShared::UnifiedSymbolAnnotation annotation() const override { return symbol_.unifiedAnnotation(); }
    void setAnnotation(TessaryShared::UnifiedSymbolAnnotation annotation) override
    {
        symbol_.setUnifiedAnnotation(std::move(annotation));
    }

private:
    friend class DrawnSymbol;
    explicit DrawnSymbolDrawGuides(DrawnSymbol &symbol) : symbol_(symbol) {}

    DrawnSymbol &symbol_;
};

} // namespace Tessary
