// Transparency layers on the window toolkit's painter: what its device and
// clip let drawing reach, and our images composited onto it.
#include "TessaryShared/drawing/TransparencyLayer.h"

#include "TessaryShared/drawing/RasterImages.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace TessaryShared {

namespace {

// Images and pixmaps measure themselves in pixels, widgets in logical units.
QRect devicePixels(const QPaintDevice &device, qreal ratio)
{
    const bool inPixels = device.devType() == QInternal::Image || device.devType() == QInternal::Pixmap;
    if (inPixels)
        return QRect(0, 0, device.width(), device.height());
    return QRect(0, 0, static_cast<int>(std::ceil(device.width() * ratio)),
                 static_cast<int>(std::ceil(device.height() * ratio)));
}

} // namespace

TransparencyLayer TransparencyLayer::onDevice(const QPainter &painter, const QRectF &deviceBounds)
{
    const QPaintDevice *device = painter.device();
    if (!device)
        return {};
    const qreal ratio = device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1;
    DeviceReach reach{devicePixels(*device, ratio), ratio};
    if (!wholeDeviceOnThisThread() && painter.hasClipping())
        reach = reach.clipped(painter.worldTransform().mapRect(painter.clipBoundingRect()));
    return onDevice(reach, deviceBounds);
}

TransparencyLayer TransparencyLayer::over(const QPainter &painter, const QRectF &bounds)
{
    // Bounds that say nothing (null, not finite) reach everything, mapped or not.
    if (bounds.isNull())
        return onDevice(painter, QRectF());
    return onDevice(painter, painter.worldTransform().mapRect(bounds));
}

void TransparencyLayer::composite(QPainter &onto, const Platform::RasterImage &image, double opacity) const
{
    if (isEmpty() || image.isNull())
        return;
    onto.save();
    onto.resetTransform();
    onto.setCompositionMode(QPainter::CompositionMode_SourceOver);
    onto.setOpacity(opacity);
    onto.drawImage(origin(), RasterImages::wrapped(image));
    onto.restore();
}

void drawInTransparencyLayer(QPainter &painter, const QRectF &bounds, const std::function<void(QPainter &)> &draw)
{
    const TransparencyLayer layer = TransparencyLayer::over(painter, bounds);
    if (layer.isEmpty())
        return;
    QImage image(layer.pixels().size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(layer.pixelRatio());
    image.fill(Qt::transparent);
    {
        QPainter layerPainter(&image);
        layerPainter.setRenderHints(painter.renderHints());
        const GkAffineTransform t = layer.fromDevice();
        layerPainter.setTransform(painter.worldTransform() * QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty));
        draw(layerPainter);
    }
    // The painter's opacity and composition mode apply to the layer as a whole.
    painter.save();
    painter.resetTransform();
    painter.drawImage(layer.origin(), image);
    painter.restore();
}

} // namespace TessaryShared
