#include "TessaryShared/views/SymbolPlayback.h"

#include "TessaryShared/animation/SymbolAnimator.h"

#include <QImage>
#include <QPainter>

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

    const bool isolate = !keep || playback->animation_.options.isolateMultipleSymbols;
    for (const auto &symbol : symbols) {
        if (isolate)
            drawInTransparencyLayer(painter, area,
                                    [&](QPainter &layer) { symbol.render(layer, explodeRatio, drawCache); });
        else
            symbol.render(painter, explodeRatio, drawCache);
    }
}

void drawInTransparencyLayer(QPainter &painter, const QRectF &area, const std::function<void(QPainter &)> &draw)
{
    QPaintDevice *device = painter.device();
    if (!device)
        return;
    // Only the part of the device the drawing may reach: a cell of a grid
    // needs no layer as large as the grid.
    const QRect target =
        painter.transform().mapRect(area).toAlignedRect() & QRect(0, 0, device->width(), device->height());
    if (target.isEmpty())
        return;
    const double ratio = device->devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::ceil(target.width() * ratio)),
                       static_cast<int>(std::ceil(target.height() * ratio)));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.setTransform(painter.transform() * QTransform::fromTranslate(-target.left(), -target.top()));
        layerPainter.setOpacity(painter.opacity());
        draw(layerPainter);
    }
    painter.save();
    painter.resetTransform();
    painter.setOpacity(1);
    painter.drawImage(QPointF(target.topLeft()), layer);
    painter.restore();
}

} // namespace TessaryShared
