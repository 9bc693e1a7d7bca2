// PNG files of our own bitmaps: written as 8-bit RGBA with straight alpha,
// read back from the common kinds of PNG file.
#pragma once

#include "platform/raster/RasterImage.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Png {

// 96 dots per inch.
inline constexpr int defaultDotsPerMeter = 3780;

// The image as a PNG file (RGBA, 8 bits a channel, its resolution stated
// in a pHYs chunk; a dotsPerMeter that is not positive is written as the
// default). None for a null image. Colours are unpremultiplied with rounding,
// (c × 255 + a / 2) / a, and transparent pixels written as 0, 0, 0, 0, so
// that decoding gives every valid premultiplied pixel back exactly.
std::optional<std::string> encode(const RasterImage &image, int dotsPerMeter = defaultDotsPerMeter);

// The image a PNG file holds, premultiplied, at pixel ratio 1: greyscale,
// grey with alpha, RGB, RGBA and palette images (with transparency) of 8 bits
// a channel or fewer, 16-bit ones reduced to 8, interlaced or not. None for
// anything else, for a damaged file (a chunk's check value, a cut stream),
// or for an image larger than RasterImage allows.
// Refused too: a missing IEND, image data that runs past the declared image
// or stops short of it (or bytes after the end of its stream), IDAT chunks
// split by another chunk, and any critical chunk not known here. Unknown
// ancillary chunks, and a tRNS out of place or of the wrong size, are
// skipped; what follows IEND is not read. 16-bit samples are rounded to 8
// bits; a palette index past the palette is opaque black, as libpng makes it.
std::optional<RasterImage> decode(std::string_view file);

} // namespace Platform::Png
