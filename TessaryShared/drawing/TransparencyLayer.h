// Where a transparency layer lies on a painter's device: drawing that is
// composited as one (erasers inside reach only what the same drawing put
// down, an opacity applies to the whole) goes through an offscreen image
// only as large as what the drawing covers on the device, within the
// painter's clip, padded for antialiasing and rounded out to whole device
// pixels. Its images share the device's pixel grid (and pixel ratio), so
// compositing one back moves pixels without resampling them.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <functional>

namespace TessaryShared {

class TransparencyLayer {
public:
    // Nothing: no pixel to draw.
    TransparencyLayer() = default;

    // A layer on the painter's device over `deviceBounds` (the device's
    // logical coordinates, those of the painter with its transform reset):
    // within the device and the painter's clip. Bounds that are not finite
    // or not valid reach everything the painter can reach.
    static TransparencyLayer onDevice(const QPainter &painter, const QRectF &deviceBounds);
    // The same, `bounds` in the painter's own coordinates.
    static TransparencyLayer over(const QPainter &painter, const QRectF &bounds);
    // A layer nested in this one, to be composited into this one's images.
    TransparencyLayer within(const QRectF &deviceBounds) const;

    bool isEmpty() const { return pixels_.isEmpty(); }
    // The device pixels it covers and their ratio to logical coordinates.
    QRect pixels() const { return pixels_; }
    qreal pixelRatio() const { return ratio_; }
    // Its top left in the device's logical coordinates.
    QPointF origin() const { return QPointF(pixels_.topLeft()) / ratio_; }
    // From the device's logical coordinates to those of its images.
    QTransform fromDevice() const { return QTransform::fromTranslate(-origin().x(), -origin().y()); }

    // A transparent image of the layer, at the device's pixel ratio.
    QImage blank() const;
    // Draws an image of this layer where it belongs on the painter's device
    // (the painter's transform set aside, its clip kept).
    void composite(QPainter &onto, const QImage &image, QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver,
                   qreal opacity = 1) const;
    // Draws an image of this layer into an image of `outer`, the layer it lies in.
    void composite(QImage &outerImage, const TransparencyLayer &outer, const QImage &image,
                   QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver, qreal opacity = 1) const;

    // While one lives, every layer made on this thread covers the whole
    // device, as layers did before they were fitted to their drawing: tests
    // compare the two pixel for pixel.
    class WholeDevice {
    public:
        WholeDevice();
        ~WholeDevice();
        WholeDevice(const WholeDevice &) = delete;
        WholeDevice &operator=(const WholeDevice &) = delete;

    private:
        bool previous_;
    };

private:
    TransparencyLayer(QRect pixels, qreal ratio) : pixels_(pixels), ratio_(ratio) {}

    QRect pixels_;
    qreal ratio_ = 1;
};

// Draws into a transparency layer over `bounds` (the painter's coordinates),
// then composites it with the painter's opacity and composition mode: `draw`
// gets a painter with the same transform and render hints.
void drawInTransparencyLayer(QPainter &painter, const QRectF &bounds, const std::function<void(QPainter &)> &draw);

} // namespace TessaryShared
