// Where a transparency layer lies on a drawing device: drawing that is
// composited as one (erasers inside reach only what the same drawing put
// down, an opacity applies to the whole) goes through an offscreen image
// only as large as what the drawing covers on the device, within the
// device's clip, padded for antialiasing and rounded out to whole device
// pixels. Its images share the device's pixel grid (and pixel ratio), so
// compositing one back moves pixels without resampling them.
//
// The layers and their images are our own bitmaps; only the functions that
// take a painter reach the window toolkit's painting library.
#pragma once

#include "platform/raster/Raster.h"

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <functional>

class QPainter;

namespace TessaryShared {

// What drawing can reach on a device: the device pixels within its clip,
// and the device's pixels per logical unit.
struct DeviceReach {
    QRect pixels;
    double pixelRatio = 1;

    // All of an image of that many pixels at that ratio.
    static DeviceReach wholeImage(int width, int height, double ratio) { return {QRect(0, 0, width, height), ratio}; }
    // What of it a clip leaves, the clip in the device's logical
    // coordinates: nothing for a clip that is not finite.
    DeviceReach clipped(const QRectF &clip) const;
};

class TransparencyLayer {
public:
    // Nothing: no pixel to draw.
    TransparencyLayer() = default;

    // A layer over `deviceBounds` (the device's logical coordinates) within
    // what drawing can reach on the device. Bounds that are not finite or not
    // valid reach everything it can.
    static TransparencyLayer onDevice(const DeviceReach &device, const QRectF &deviceBounds);
    // The same on a painter's device (the painter with its transform reset),
    // within the painter's clip.
    static TransparencyLayer onDevice(const QPainter &painter, const QRectF &deviceBounds);
    // The same, `bounds` in the painter's own coordinates.
    static TransparencyLayer over(const QPainter &painter, const QRectF &bounds);
    // A layer nested in this one, to be composited into this one's images.
    TransparencyLayer within(const QRectF &deviceBounds) const;

    bool isEmpty() const { return pixels_.isEmpty(); }
    // The device pixels it covers and their ratio to logical coordinates.
    QRect pixels() const { return pixels_; }
    double pixelRatio() const { return ratio_; }
    // Its top left in the device's logical coordinates.
    QPointF origin() const { return QPointF(pixels_.topLeft()) / ratio_; }
    // From the device's logical coordinates to those of its images.
    GkAffineTransform fromDevice() const { return GkAffineTransformMakeTranslation(-origin().x(), -origin().y()); }

    // A transparent image of the layer, at the device's pixel ratio.
    Platform::RasterImage blank() const;
    // Draws an image of this layer where it belongs on the painter's device
    // (the painter's transform set aside, its clip kept), source-over.
    void composite(QPainter &onto, const Platform::RasterImage &image, double opacity = 1) const;
    // Draws an image of this layer into an image of `outer`, the layer it lies in.
    void composite(Platform::RasterImage &outerImage, const TransparencyLayer &outer,
                   const Platform::RasterImage &image,
                   Platform::Raster::Blend blend = Platform::Raster::Blend::sourceOver, double opacity = 1) const;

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
    TransparencyLayer(QRect pixels, double ratio) : pixels_(pixels), ratio_(ratio) {}
    static bool wholeDeviceOnThisThread();

    QRect pixels_;
    double ratio_ = 1;
};

// Draws with the window toolkit's painter into a transparency layer over
// `bounds` (the painter's coordinates), then composites it with the
// painter's opacity and composition mode: `draw` gets a painter with the
// same transform and render hints.
void drawInTransparencyLayer(QPainter &painter, const QRectF &bounds, const std::function<void(QPainter &)> &draw);

} // namespace TessaryShared
