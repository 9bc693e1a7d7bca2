// The coverage of a filled path on a grid of pixels, for the drawing
// functions of Raster.h: the exact area of every pixel the path covers,
// counted with the fill rule, in 8 bits.
#pragma once

#include "platform/geometry/GkPathPtr.h"
#include "platform/geometry/PathOps.h"

#include <cstddef>
#include <cstdint>

namespace Platform::Raster::detail {

// Receives coverage one row at a time, rows in increasing order. Pixels of a
// reported row outside [x0, x1), and every row not reported, have coverage 0.
class CoverageSink {
public:
    // coverage[(x - x0) * stride] is pixel x's coverage, 0 to 255.
    virtual void row(int y, int x0, int x1, const std::uint8_t *coverage, std::ptrdiff_t stride) = 0;

protected:
    ~CoverageSink() = default;
};

// The coverage of path, mapped by toPixels into pixel coordinates, on a
// width × height grid. Contours with a non-finite point are left out, open
// ones are closed. Memory is proportional to the path (its flattened
// segments) and to the width of the part of the grid it reaches; time to
// the path's size and the area it reaches, however far its coordinates go.
void rasterize(GkPathRef path, const GkAffineTransform &toPixels, int width, int height, FillRule rule,
               CoverageSink &sink);

} // namespace Platform::Raster::detail
