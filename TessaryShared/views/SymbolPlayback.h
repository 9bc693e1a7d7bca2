// A symbol playing one animation request: the animation made for the symbol
// as rendered (with the second symbol a replace brings in), drawn as of any
// time since its start. Symbol views and the browsers' cells play through it.
#pragma once

#include "TessaryShared/animation/SymbolAnimation.h"
#include "TessaryShared/animation/SymbolAnimationRequest.h"
#include "TessaryShared/drawing/SymbolDrawing.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/rendering/SymbolRenderer.h"
#include "TessaryShared/rendering/SymbolRenderingInfo.h"
#include "TessaryShared/rendering/SystemColors.h"

#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace TessaryShared {

class SymbolPlayback {
public:
    // None for a stop request or a request without an animator. A second
    // symbol that cannot be rendered is left out.
    static std::optional<SymbolPlayback> make(const SymbolRenderingInfo &info, const SymbolAnimationRequest &request,
                                              const AnySymbolRenderer &renderer, const SymbolRenderingMetrics &metrics,
                                              std::shared_ptr<DrawCache> drawCache);

    const SymbolAnimation &animation() const { return animation_; }
    // Whether the animation still moves `elapsed` seconds after its start.
    bool runsAt(double elapsed) const;

    // Draws the symbols the playback was made for into `area` (the painter's
    // coordinates) as of `elapsed` seconds, which the animation runs at.
    // What does not change from frame to frame (the symbols' rendering
    // information, the animation, their outlines' subpaths and the layers'
    // shapes) is made once for the playback: a frame only moves it on.
    void drawFrame(QPainter &painter, const QRectF &area, double elapsed, SystemAppearance::Mode scheme,
                   double explodeRatio, const std::shared_ptr<DrawCache> &drawCache) const;

private:
    // A symbol a frame draws, with what its renderings keep of its outline.
    struct FrameSymbol {
        GraphicsContextRenderableSymbol symbol;
        std::shared_ptr<KeptLayerDrawings> kept;
    };

    SymbolPlayback(const SymbolRenderingInfo &info, SymbolAnimation animation,
                   std::optional<SymbolRenderingInfo> second);

    SymbolAnimation animation_;
    // In the order they are drawn; each frame sets their time and appearance.
    mutable std::vector<FrameSymbol> frameSymbols_;
};

// Draws the symbol into `area` (the painter's coordinates) as of `elapsed`
// seconds of the playback, which was made for `info`; still when there is no
// playback, no elapsed time or the animation has ended.
void drawSymbolFrame(QPainter &painter, const QRectF &area, const SymbolRenderingInfo &info,
                     const SymbolPlayback *playback, std::optional<double> elapsed, SystemAppearance::Mode scheme,
                     double explodeRatio, const std::shared_ptr<DrawCache> &drawCache);

} // namespace TessaryShared
