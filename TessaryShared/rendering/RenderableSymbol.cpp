/*
 * Captures a symbol's outlines, annotation, default mode and draw cache in a snapshot, and derives
 * a path at given metrics from the outlines. The snapshot takes over the fetched values by move,
 * while the draw cache is held through a shared pointer and so stays common to its holders.
 */
#include "TessaryShared/rendering/RenderableSymbol.h"

namespace TessaryShared {

RenderableSymbolSnapshot RenderableSymbol::snapshot() const
{
    auto outlines = this->outlines();
    auto annotation = renderingAnnotation();
    auto mode = defaultRenderingMode();
    return RenderableSymbolSnapshot(std::move(outlines), std::move(annotation), mode, drawCache());
}

std::optional<SymbolPath> RenderableSymbol::symbolPath(const SymbolRenderingMetrics &using_) const
{
    // Nullopt from the outlines is passed on, which makes the mode renderers return no result.
    return outlines().symbolPath(using_);
}

RenderableSymbolSnapshot::RenderableSymbolSnapshot(SymbolOutlines outlines,
                                                   std::optional<UnifiedSymbolAnnotation> renderingAnnotation,
                                                   std::optional<RenderingMode> defaultRenderingMode,
                                                   std::shared_ptr<DrawCache> drawCache)
    : outlines_(std::move(outlines)), renderingAnnotation_(std::move(renderingAnnotation)),
      defaultRenderingMode_(defaultRenderingMode), drawCache_(std::move(drawCache))
{
}

} // namespace TessaryShared
