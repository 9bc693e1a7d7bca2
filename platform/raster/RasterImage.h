// A bitmap of our own for drawing offscreen without the window toolkit's
// painting library: premultiplied ARGB, one 32-bit word per pixel
// (0xAARRGGBB, the same words in the same order as the toolkit's
// premultiplied ARGB32 images, so either side can wrap the other's pixels
// without converting them), rows top to bottom with no padding.
//
// Images are values whose pixels are shared until one of them is written:
// copying is cheap, and writing through mutablePixels() (or any drawing
// function) first makes the pixels its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

// Premultiplied 8-bit channels in one word: alpha in the top byte.
using PremultipliedPixel = std::uint32_t;

constexpr std::uint32_t pixelAlpha(PremultipliedPixel p) { return p >> 24; }
constexpr std::uint32_t pixelRed(PremultipliedPixel p) { return (p >> 16) & 0xff; }
constexpr std::uint32_t pixelGreen(PremultipliedPixel p) { return (p >> 8) & 0xff; }
constexpr std::uint32_t pixelBlue(PremultipliedPixel p) { return p & 0xff; }

// A colour with straight (not premultiplied) sRGB channels from 0 to 1.
struct RasterColor {
    double red = 0, green = 0, blue = 0, alpha = 1;

    // Channels outside 0...1 are clamped; NaN counts as 0. Each channel is
    // rounded to 8 bits before it is multiplied by the alpha.
    PremultipliedPixel premultiplied() const;
    friend bool operator==(const RasterColor &, const RasterColor &) = default;
};

inline constexpr PremultipliedPixel opaqueBlack = 0xff000000u;

class RasterImage {
public:
    // The null image: no pixels, 0 × 0.
    RasterImage() = default;
    // A transparent image. Null when a side is not positive, or the pixels
    // would exceed maximumPixels or cannot be allocated. A ratio that is
    // not a positive finite number is 1.
    RasterImage(int width, int height, double pixelRatio = 1);

    // More than this many pixels (a 16384-pixel square) is refused.
    static constexpr std::int64_t maximumPixels = std::int64_t(16384) * 16384;

    bool isNull() const { return !pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Device pixels per logical unit: drawing functions take coordinates in
    // logical units and multiply them by it.
    double pixelRatio() const { return ratio_; }
    void setPixelRatio(double ratio);

    std::size_t sizeInBytes() const { return std::size_t(width_) * std::size_t(height_) * 4; }
    const PremultipliedPixel *pixels() const { return pixels_ ? pixels_->data() : nullptr; }
    const PremultipliedPixel *row(int y) const { return pixels() + std::size_t(y) * std::size_t(width_); }
    // Makes the pixels this image's own first.
    PremultipliedPixel *mutablePixels();
    PremultipliedPixel *mutableRow(int y) { return mutablePixels() + std::size_t(y) * std::size_t(width_); }
    // 0 outside the image.
    PremultipliedPixel pixel(int x, int y) const;

    // Every pixel; a buffer shared with another image is left to that image
    // rather than copied first.
    void fill(PremultipliedPixel value);

    // Whether both hold the same pixels at the same size (the ratio is not compared).
    bool samePixels(const RasterImage &other) const;
    // Whether the two share one buffer of pixels (for tests of sharing).
    bool sharesPixelsWith(const RasterImage &other) const { return pixels_ && pixels_ == other.pixels_; }

private:
    std::shared_ptr<std::vector<PremultipliedPixel>> pixels_;
    int width_ = 0;
    int height_ = 0;
    double ratio_ = 1;
};

} // namespace Platform
