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

private:
    SymbolPlayback(SymbolAnimation animation, std::optional<SymbolRenderingInfo> second)
        : animation_(std::move(animation)), secondRenderingInfo_(std::move(second))
    {
    }
    friend void drawSymbolFrame(QPainter &, const QRectF &, const SymbolRenderingInfo &, const SymbolPlayback *,
                                std::optional<double>, SystemAppearance::Mode, double,
                                const std::shared_ptr<DrawCache> &);

    SymbolAnimation animation_;
    std::optional<SymbolRenderingInfo> secondRenderingInfo_;
};

// Draws the symbol into `area` (the painter's coordinates) as of `elapsed`
// seconds of the playback; still when there is no playback, no elapsed time
// or the animation has ended.
void drawSymbolFrame(QPainter &painter, const QRectF &area, const SymbolRenderingInfo &info,
                     const SymbolPlayback *playback, std::optional<double> elapsed, SystemAppearance::Mode scheme,
                     double explodeRatio, const std::shared_ptr<DrawCache> &drawCache);

} // namespace TessaryShared
