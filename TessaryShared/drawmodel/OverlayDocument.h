// The symbol that the canvas overlays show and edit: drawn through its
// RenderableSymbol side, its annotation written through its AnnotationAccess
// side (where the symbol itself publishes, saves and invalidates its draw
// cache). A handle: copies share the one symbol.
#pragma once

#include "TessaryShared/drawmodel/AnnotationAccess.h"
#include "TessaryShared/drawmodel/DrawModel.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/rendering/RenderingModel.h"

#include <concepts>
#include <memory>

namespace TessaryShared {

class OverlayDocument {
public:
    template <class Symbol>
        requires std::derived_from<Symbol, RenderableSymbol> && std::derived_from<Symbol, AnnotationAccess>
    explicit OverlayDocument(const std::shared_ptr<Symbol> &symbol)
        : renderable_(symbol, symbol.get()), access_(symbol, symbol.get())
    {
    }

    const RenderableSymbol &renderable() const { return *renderable_; }
    AnnotationAccess &annotationAccess() const { return *access_; }
    // For work that runs later (undo steps): it must not keep the symbol alive.
    std::weak_ptr<AnnotationAccess> weakAnnotationAccess() const { return access_; }

    DrawRenderingData drawRenderingData(RenderingModel renderingModel = RenderingModel()) const
    {
        return DrawRenderingData(*renderable_, *access_, std::move(renderingModel));
    }

    friend bool operator==(const OverlayDocument &a, const OverlayDocument &b) { return a.access_ == b.access_; }

private:
    std::shared_ptr<const RenderableSymbol> renderable_;
    std::shared_ptr<AnnotationAccess> access_;
};

} // namespace TessaryShared
