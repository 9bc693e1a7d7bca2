// Drawing a symbol onto the window toolkit's painter: the layers are drawn
// into our own images over what the painter's device and clip let them
// reach, then composited onto the device.
#include "TessaryShared/drawing/SymbolDrawing.h"

#include <QPainter>

namespace TessaryShared {

namespace {

// What drawing through the painter reaches, how it is placed and its opacity.
std::optional<DrawingTarget> drawingTarget(const QPainter &painter)
{
    if (!painter.device())
        return std::nullopt;
    const TransparencyLayer reach = TransparencyLayer::onDevice(painter, QRectF());
    const QTransform t = painter.worldTransform();
    return DrawingTarget{DeviceReach{reach.pixels(), reach.pixelRatio()},
                         GkAffineTransformMake(t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()), painter.opacity()};
}

} // namespace

void OffscreenSymbol::draw(QPainter &onto) const
{
    area.composite(onto, image, opacity);
}

void GraphicsContextRenderableSymbol::render(QPainter &into, double explodeRatio,
                                             std::shared_ptr<DrawCache> drawCache) const
{
    if (auto drawn = renderOffscreen(into, explodeRatio, std::move(drawCache)))
        drawn->draw(into);
}

std::optional<OffscreenSymbol> GraphicsContextRenderableSymbol::renderOffscreen(const QPainter &into,
                                                                                double explodeRatio,
                                                                                std::shared_ptr<DrawCache> drawCache,
                                                                                KeptLayerDrawings *kept) const
{
    const std::optional<DrawingTarget> target = drawingTarget(into);
    if (!target)
        return std::nullopt;
    return renderOffscreen(*target, explodeRatio, std::move(drawCache), kept);
}

} // namespace TessaryShared
