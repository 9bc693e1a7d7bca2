// Drawing into our own bitmaps: antialiased path fills, images drawn onto
// images, and shading a drawn area with a colour, a linear gradient or an
// image pattern. Enough to composite symbol layers without the window
// toolkit's painting library.
//
// Coordinates are those of the target image's logical units: every
// transform given maps into them, and the image's pixel ratio then scales
// them to pixels (pixel (i, j) covers [i, i+1) × [j, j+1) in pixels; its
// centre is (i + 0.5, j + 0.5)). Coverage is the exact area of each pixel
// a fill covers, counted with its fill rule, in 8 bits. (Where contours cross
// inside a pixel, the pixel's winding-weighted area stands for it, as in the
// window toolkit's painter: under the non-zero rule min(1, |area|), under
// even-odd the triangle wave of |area|.) Curves are flattened to within 1/128
// of a pixel.
#pragma once

#include "platform/geometry/GkPathPtr.h"
#include "platform/geometry/PathOps.h"
#include "platform/raster/RasterImage.h"

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace Platform::Raster {

// How drawn pixels s (premultiplied, already scaled by coverage and
// opacity) meet the pixels d beneath them.
enum class Blend {
    sourceOver,     // s + d × (1 − sα)
    destinationOut, // d × (1 − sα)
    plus,           // s + d, each channel at most 255
};

// Fills path (mapped by transform, a null one the identity) with one
// premultiplied colour. Only pixels the path covers change: a pixel of
// coverage c becomes c × blend(colour, d) + (1 − c) × d. Open contours are
// closed; contours with a non-finite point are left out; far-off
// coordinates are clipped, never wrapped or overflowed.
void fillPath(RasterImage &target, GkPathRef path, const GkAffineTransform *transform, FillRule rule,
              PremultipliedPixel color, Blend blend = Blend::sourceOver);

// Keeps only what path covers: every pixel is multiplied by its coverage
// (0 outside the path, so an empty or null path clears the image).
void maskWithPath(RasterImage &target, GkPathRef path, const GkAffineTransform *transform,
                  FillRule rule = FillRule::nonZero);

// Draws source with its top left at pixel (x, y) of target, pixel for pixel
// (the ratios are not looked at), its every channel scaled by opacity
// (clamped to 0...1; NaN is 0). Pixels of target outside the source do not
// change. The opacity scales the source before it meets the target, in plus
// as in the others (the window toolkit's painter instead mixes the saturated
// sum with the target, which differs only where the sum saturates).
void drawImage(RasterImage &target, const RasterImage &source, int x, int y, Blend blend = Blend::sourceOver,
               double opacity = 1);

// Draws source over target scaled into rect (target's logical units),
// sampled bilinearly at pixel centres (edge pixels extend to the rect's
// edges, nothing beyond it), source-over; pixels the rect only partly
// covers are covered in proportion. A rect of negative width or height is
// the same rect the other way round (the image is not flipped); an empty
// rect or one with a non-finite coordinate draws nothing.
void drawImageScaled(RasterImage &target, const RasterImage &source, GkRect rect);

// --- Shading.

// A linear gradient from start to end (the paint's own coordinates), its
// stops' offsets from 0 to 1 in order, each colour straight; between stops
// the premultiplied colours are interpolated, before the first and after
// the last the end colours continue (pad). Without stops it paints nothing
// (transparent); with start equal to end, the last stop's colour.
// Stops given out of order are sorted by offset, keeping the order of those
// with equal offsets (two at one offset make a sharp edge, the later one
// given showing from there on); offsets outside 0...1 are clamped, a stop
// with a NaN offset is left out. The colours between stops are the 8-bit
// premultiplied stop colours interpolated, looked up in steps of 1/1023 of
// the gradient (1/255 for gradients 255 pixels long or less).
struct LinearGradient {
    GkPoint start{}, end{};
    std::vector<std::pair<double, RasterColor>> stops;
};

// An image repeated in both directions; transform maps the image's pixels
// (pixel (i, j) covering [i, i+1) × [j, j+1)) into the paint's coordinates.
// Sampled at the nearest pixel.
struct ImagePattern {
    RasterImage image;
    GkAffineTransform transform = GkAffineTransformIdentity;
};

using Paint = std::variant<PremultipliedPixel, LinearGradient, ImagePattern>;

// Replaces every pixel of target by the paint there, scaled by the pixel's
// alpha (source-in): a pixel's paint is the paint's value at the pixel's
// centre, mapped back through toTarget (the paint's coordinates to target's
// logical units; one that cannot be inverted paints nothing).
// "Nothing" is transparent paint, so source-in then clears the target: so
// with a transform that cannot be inverted (or has a non-finite part), for
// every kind of paint, and with a pattern whose image is null or whose own
// transform cannot be inverted.
void shade(RasterImage &target, const Paint &paint, const GkAffineTransform &toTarget);

} // namespace Platform::Raster
