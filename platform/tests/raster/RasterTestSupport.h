// Helpers shared by the raster tests: conversions to and from the window
// toolkit's images (the oracle), pixel comparisons that name the worst
// pixel, and the paths the tests fill.
#pragma once

#include "platform/geometry/GkPathPtr.h"
#include "platform/geometry/PathOps.h"
#include "platform/raster/RasterImage.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <string>

namespace RasterTestSupport {

using namespace Platform;

// Painting and image files of the toolkit want a GUI application: one for
// the whole program, offscreen.
void ensureApplication();

// Copies, premultiplied ARGB32 on the toolkit's side, at the same ratio.
QImage toQImage(const RasterImage &image);
RasterImage fromQImage(const QImage &image);

// The largest difference of one channel between two images of one size,
// and the first pixel where it is.
struct Difference {
    int worst = 0;
    int x = -1, y = -1;
    std::uint32_t ours = 0, theirs = 0;
    bool sizesDiffer = false;
    std::string describe() const;
};
Difference compare(const RasterImage &ours, const QImage &theirs);
Difference compare(const RasterImage &ours, const RasterImage &theirs);

// Sum of alpha over every pixel, in pixels (255 is one).
double totalAlpha(const RasterImage &image);
double totalAlpha(const QImage &image);

QTransform toQTransform(const GkAffineTransform &t);
// A straight 8-bit colour on both sides.
QColor qColor(std::uint32_t straightArgb);
PremultipliedPixel premultipliedOf(std::uint32_t straightArgb);

// The path as polygons: its curves sampled 512 times each, contours with a
// non-finite point left out.
QPainterPath finelyFlattened(GkPathRef path);

// The path filled by the toolkit's painter, antialiased, into a copy of
// image (in the image's logical units, by its ratio), with one colour. The
// painter's coverage of polygons is their exact area, but it flattens curves
// itself to within about half a pixel (26/255 off at the edge of a circle of
// radius 20), so curves are handed to it finely flattened.
QImage qtFill(const RasterImage &image, GkPathRef path, const GkAffineTransform *transform, FillRule rule,
              std::uint32_t straightArgb);

// Paths.
GkPathPtr rectangle(double x, double y, double w, double h, bool clockwise = false);
// Four cubics, the usual 0.5523 approximation.
void addCircle(GkMutablePathPtr &p, double cx, double cy, double r, bool clockwise = false);
GkPathPtr circle(double cx, double cy, double r, bool clockwise = false);
// A five-pointed star drawn in one stroke, overlapping itself in the middle.
GkPathPtr star(double cx, double cy, double r);

} // namespace RasterTestSupport
