#include "platform/raster/RasterImage.h"

#include "platform/raster/PixelMath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

namespace Platform {

namespace {

// 0...1 to 0...255, rounded; NaN is 0.
std::uint32_t channelByte(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 255;
    return std::uint32_t(v * 255 + 0.5);
}

double saneRatio(double ratio) { return std::isfinite(ratio) && ratio > 0 ? ratio : 1; }

// A buffer of n pixels, all 0, or null when it cannot be had.
std::shared_ptr<std::vector<PremultipliedPixel>> allocatePixels(std::size_t n)
{
    try {
        return std::make_shared<std::vector<PremultipliedPixel>>(n);
    } catch (const std::bad_alloc &) {
        return nullptr;
    } catch (const std::length_error &) {
        return nullptr;
    }
}

} // namespace

PremultipliedPixel RasterColor::premultiplied() const
{
    std::uint32_t a = channelByte(alpha);
    std::uint32_t straight = (a << 24) | (channelByte(red) << 16) | (channelByte(green) << 8) | channelByte(blue);
    return Raster::detail::premultiply(straight);
}

RasterImage::RasterImage(int width, int height, double pixelRatio)
    : ratio_(saneRatio(pixelRatio))
{
    if (width <= 0 || height <= 0 || std::int64_t(width) * std::int64_t(height) > maximumPixels)
        return;
    pixels_ = allocatePixels(std::size_t(width) * std::size_t(height));
    if (pixels_) {
        width_ = width;
        height_ = height;
    }
}

void RasterImage::setPixelRatio(double ratio) { ratio_ = saneRatio(ratio); }

PremultipliedPixel *RasterImage::mutablePixels()
{
    if (!pixels_)
        return nullptr;
    if (pixels_.use_count() > 1) {
        // Another image still reads these pixels: write into a copy of them.
        // (Should the copy fail, the bad_alloc goes to the caller rather than
        // a write landing in pixels that are shared.)
        pixels_ = std::make_shared<std::vector<PremultipliedPixel>>(*pixels_);
    } else {
        // The count was read without ordering: make the last reader's reads,
        // in whichever thread it let go, happen before our writes.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return pixels_->data();
}

PremultipliedPixel RasterImage::pixel(int x, int y) const
{
    if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return row(y)[x];
}

void RasterImage::fill(PremultipliedPixel value)
{
    if (!pixels_)
        return;
    if (pixels_.use_count() > 1) {
        // Every pixel is written: a fresh buffer saves copying the old ones.
        auto fresh = allocatePixels(std::size_t(width_) * std::size_t(height_));
        if (!fresh)
            throw std::bad_alloc();
        pixels_ = std::move(fresh);
    }
    PremultipliedPixel *p = mutablePixels();
    std::fill(p, p + std::size_t(width_) * std::size_t(height_), value);
}

bool RasterImage::samePixels(const RasterImage &other) const
{
    if (width_ != other.width_ || height_ != other.height_ || isNull() != other.isNull())
        return false;
    if (isNull() || pixels_ == other.pixels_)
        return true;
    return std::memcmp(pixels(), other.pixels(), sizeInBytes()) == 0;
}

} // namespace Platform
