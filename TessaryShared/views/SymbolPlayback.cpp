#include "TessaryShared/views/SymbolPlayback.h"

#include "TessaryShared/animation/SymbolAnimator.h"

#include <QPainter>
#include <QRect>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TessaryShared {

std::optional<SymbolPlayback> SymbolPlayback::make(const SymbolRenderingInfo &info,
                                                   const SymbolAnimationRequest &request,
                                                   const AnySymbolRenderer &renderer,
                                                   const SymbolRenderingMetrics &metrics,
                                                   std::shared_ptr<DrawCache> drawCache)
{
    const AnySymbolAnimator *animator = request.action.animator();
    if (!animator)
        return std::nullopt;
    std::optional<SymbolRenderingInfo> secondInfo;
    if (auto second = animator->secondSymbol())
        secondInfo = renderer.render(*second, metrics);
    SymbolAnimationContext context(info, secondInfo, std::move(drawCache), false);
    return SymbolPlayback(animator->makeAnimation(context), std::move(secondInfo));
}

bool SymbolPlayback::runsAt(double elapsed) const
{
    return std::isfinite(elapsed) && elapsed <= animation_.runtime.duration();
}

void drawSymbolFrame(QPainter &painter, const QRectF &area, const SymbolRenderingInfo &info,
                     const SymbolPlayback *playback, std::optional<double> elapsed, SystemAppearance::Mode scheme,
                     double explodeRatio, const std::shared_ptr<DrawCache> &drawCache)
{
    const bool keep = playback && elapsed && playback->runsAt(*elapsed);
    using SymbolKey = LayerAnimationAdjustments::Request::SymbolKey;
    std::vector<GraphicsContextRenderableSymbol> symbols;
    auto add = [&](const SymbolRenderingInfo &each, SymbolKey key) {
        std::optional<GraphicsContextRenderableSymbol::Animation> animation;
        if (keep)
            animation = GraphicsContextRenderableSymbol::Animation{playback->animation_, key, *elapsed};
        symbols.emplace_back(each, scheme, std::move(animation));
    };
    if (keep && playback->secondRenderingInfo_)
        add(*playback->secondRenderingInfo_, SymbolKey::second);
    add(info, SymbolKey::first);
    if (keep && playback->animation_.options.invertZOrder)
        std::reverse(symbols.begin(), symbols.end());

    // Each symbol composites its layers through a transparency layer of its
    // own, so the erasers of one never reach the other; nothing reaches past
    // the whole pixels of the area.
    const QRect reach = painter.worldTransform().mapRect(area).toAlignedRect();
    painter.save();
    const QTransform transform = painter.worldTransform();
    painter.resetTransform();
    painter.setClipRect(reach, Qt::IntersectClip);
    painter.setWorldTransform(transform);
    for (const auto &symbol : symbols)
        symbol.render(painter, explodeRatio, drawCache);
    painter.restore();
}

} // namespace TessaryShared
