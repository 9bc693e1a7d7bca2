/*
 * Works out the translation that puts a symbol's advance box on a point, shared by the static
 * transforms and the renderers' centred modifiers.
 */
#include "TessaryShared/rendering/SymbolRenderer.h"

namespace TessaryShared {

GkPoint midPoint(GkRect rect)
{
    return {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
}

GkAffineTransform centeringTranslation(const SymbolPath &path, GkPoint at)
{
    // With advance 20, cap height 14 and at (50, 50) the result is (40, 57): the box spans x 40 to
    // 60 and y 43 to 57.
    return GkAffineTransformMakeTranslation(at.x - path.advance() / 2, at.y + path.capHeight() / 2);
}

GkAffineTransform SymbolRenderer::centeringTransform(const RenderableSymbol &symbol, GkRect in,
                                                     const SymbolRenderingMetrics &metrics)
{
    return centeringTransform(symbol, midPoint(in), metrics);
}

GkAffineTransform SymbolRenderer::centeringTransform(const RenderableSymbol &symbol, GkPoint at,
                                                     const SymbolRenderingMetrics &metrics)
{
    auto path = symbol.symbolPath(metrics);
    if (!path)
        return GkAffineTransformIdentity;
    return centeringTranslation(*path, at);
}

} // namespace TessaryShared
