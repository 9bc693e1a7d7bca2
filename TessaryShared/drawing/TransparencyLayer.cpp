/*
 * Works out which device pixels an offscreen layer covers and draws finished layers into the one
 * around them. Bounds are scaled to pixels, padded and cut to what the device or the enclosing
 * layer allows. Pixel rectangles stay in device coordinates at every nesting depth, so compositing
 * finds its offset by subtracting two corners.
 */
#include "TessaryShared/drawing/TransparencyLayer.h"

#include <cmath>

namespace TessaryShared {

namespace {

// One flag per thread, so a WholeDevice guard leaves layers made on other threads alone.
thread_local bool wholeDevice = false;

bool isFinite(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) &&
           std::isfinite(rect.height());
}

QRectF scaled(const QRectF &rect, double ratio)
{
    return QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
}

// The device pixels `bounds` (logical) touches, one more around for
// antialiasing, within `reach`; all of `reach` for bounds that say nothing.
QRect fitted(const QRectF &bounds, const QRect &reach, double ratio)
{
    // isNull needs both sides to be zero, so a vertical line of zero width is still fitted and
    // gets its pixels from the padding.
    if (wholeDevice || bounds.isNull() || !isFinite(bounds))
        return reach;
    // Cut to the reach before rounding: far-off bounds must not overflow.
    const QRectF wanted = scaled(bounds.normalized(), ratio).adjusted(-1, -1, 1, 1) & QRectF(reach);
    // At ratio 2, bounds from x 10.2 to 14.2 scale to 20.4 to 28.4, pad to 19.4 to 29.4 and round
    // out to 19 to 30.
    return wanted.isEmpty() ? QRect() : wanted.toAlignedRect() & reach;
}

} // namespace

DeviceReach DeviceReach::clipped(const QRectF &clip) const
{
    return {isFinite(clip) ? pixels & scaled(clip, pixelRatio).toAlignedRect() : QRect(), pixelRatio};
}

TransparencyLayer TransparencyLayer::onDevice(const DeviceReach &device, const QRectF &deviceBounds)
{
    const double ratio = device.pixelRatio > 0 && std::isfinite(device.pixelRatio) ? device.pixelRatio : 1;
    return TransparencyLayer(fitted(deviceBounds, device.pixels, ratio), ratio);
}

TransparencyLayer TransparencyLayer::within(const QRectF &deviceBounds) const
{
    return TransparencyLayer(fitted(deviceBounds, pixels_, ratio_), ratio_);
}

Platform::RasterImage TransparencyLayer::blank() const
{
    return Platform::RasterImage(pixels_.width(), pixels_.height(), ratio_);
}

void TransparencyLayer::composite(Platform::RasterImage &outerImage, const TransparencyLayer &outer,
                                  const Platform::RasterImage &image, Platform::Raster::Blend blend,
                                  double opacity) const
{
    if (isEmpty())
        return;
    const QPoint offset = pixels_.topLeft() - outer.pixels_.topLeft();
    Platform::Raster::drawImage(outerImage, image, offset.x(), offset.y(), blend, opacity);
}

// Keeping the previous value lets guards nest: when an inner one ends, the flag stays set for the
// outer.
TransparencyLayer::WholeDevice::WholeDevice() : previous_(wholeDevice) { wholeDevice = true; }

TransparencyLayer::WholeDevice::~WholeDevice() { wholeDevice = previous_; }

bool TransparencyLayer::wholeDeviceOnThisThread() { return wholeDevice; }

} // namespace TessaryShared
