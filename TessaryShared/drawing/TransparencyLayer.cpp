#include "TessaryShared/drawing/TransparencyLayer.h"

#include <QPaintDevice>

#include <cmath>

namespace TessaryShared {

namespace {

thread_local bool wholeDevice = false;

bool isFinite(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) &&
           std::isfinite(rect.height());
}

// Images and pixmaps measure themselves in pixels, widgets in logical units.
QRect devicePixels(const QPaintDevice &device, qreal ratio)
{
    const bool inPixels = device.devType() == QInternal::Image || device.devType() == QInternal::Pixmap;
    if (inPixels)
        return QRect(0, 0, device.width(), device.height());
    return QRect(0, 0, static_cast<int>(std::ceil(device.width() * ratio)),
                 static_cast<int>(std::ceil(device.height() * ratio)));
}

QRectF scaled(const QRectF &rect, qreal ratio)
{
    return QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
}

// The device pixels `bounds` (logical) touches, one more around for
// antialiasing, within `reach`; all of `reach` for bounds that say nothing.
QRect fitted(const QRectF &bounds, const QRect &reach, qreal ratio)
{
    if (wholeDevice || bounds.isNull() || !isFinite(bounds))
        return reach;
    // Cut to the reach before rounding: far-off bounds must not overflow.
    const QRectF wanted = scaled(bounds.normalized(), ratio).adjusted(-1, -1, 1, 1) & QRectF(reach);
    return wanted.isEmpty() ? QRect() : wanted.toAlignedRect() & reach;
}

} // namespace

TransparencyLayer TransparencyLayer::onDevice(const QPainter &painter, const QRectF &deviceBounds)
{
    const QPaintDevice *device = painter.device();
    if (!device)
        return {};
    const qreal ratio = device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1;
    QRect reach = devicePixels(*device, ratio);
    if (!wholeDevice && painter.hasClipping()) {
        const QRectF clip = painter.worldTransform().mapRect(painter.clipBoundingRect());
        reach &= isFinite(clip) ? scaled(clip, ratio).toAlignedRect() : QRect();
    }
    return TransparencyLayer(fitted(deviceBounds, reach, ratio), ratio);
}

TransparencyLayer TransparencyLayer::over(const QPainter &painter, const QRectF &bounds)
{
    if (bounds.isNull() || !isFinite(bounds))
        return onDevice(painter, QRectF());
    return onDevice(painter, painter.worldTransform().mapRect(bounds));
}

TransparencyLayer TransparencyLayer::within(const QRectF &deviceBounds) const
{
    return TransparencyLayer(fitted(deviceBounds, pixels_, ratio_), ratio_);
}

QImage TransparencyLayer::blank() const
{
    QImage image(pixels_.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio_);
    image.fill(Qt::transparent);
    return image;
}

void TransparencyLayer::composite(QPainter &onto, const QImage &image, QPainter::CompositionMode mode,
                                  qreal opacity) const
{
    if (isEmpty())
        return;
    onto.save();
    onto.resetTransform();
    onto.setCompositionMode(mode);
    onto.setOpacity(opacity);
    onto.drawImage(origin(), image);
    onto.restore();
}

void TransparencyLayer::composite(QImage &outerImage, const TransparencyLayer &outer, const QImage &image,
                                  QPainter::CompositionMode mode, qreal opacity) const
{
    if (isEmpty())
        return;
    QPainter painter(&outerImage);
    painter.setCompositionMode(mode);
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(pixels_.topLeft() - outer.pixels_.topLeft()) / ratio_, image);
}

TransparencyLayer::WholeDevice::WholeDevice() : previous_(wholeDevice) { wholeDevice = true; }

TransparencyLayer::WholeDevice::~WholeDevice() { wholeDevice = previous_; }

void drawInTransparencyLayer(QPainter &painter, const QRectF &bounds, const std::function<void(QPainter &)> &draw)
{
    const TransparencyLayer layer = TransparencyLayer::over(painter, bounds);
    if (layer.isEmpty())
        return;
    QImage image = layer.blank();
    {
        QPainter layerPainter(&image);
        layerPainter.setRenderHints(painter.renderHints());
        layerPainter.setTransform(painter.worldTransform() * layer.fromDevice());
        draw(layerPainter);
    }
    // The painter's opacity applies to the layer as a whole.
    layer.composite(painter, image, painter.compositionMode(), painter.opacity());
}

} // namespace TessaryShared
