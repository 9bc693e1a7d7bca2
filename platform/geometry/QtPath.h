// Conversion between the platform path and Qt's QPainterPath, for painting and
// for the geometry services. QPainterPath has no quadratic element and no close
// element of its own: quadratics become cubics, a close becomes closeSubpath().
#pragma once

#include "platform/geometry/GkPathPtr.h"

#include <QPainterPath>

namespace Platform {

// The path as a QPainterPath with the winding fill rule. Contours holding a
// non-finite coordinate are left out. A null transform is the identity.
QPainterPath toQPainterPath(GkPathRef path, const GkAffineTransform *transform = nullptr);

enum class ContourClosing {
    // A close element ends each contour whose last point is its first (Qt's
    // notion of a closed subpath).
    closedContours,
    // Every contour with at least one segment is closed: for filled outlines,
    // which fill as if closed anyway.
    everyContour,
};

// The QPainterPath as a platform path: one close element per closed contour,
// with no line back to the start before it (the close stands for that line).
// Cubics stay cubics.
GkPathPtr fromQPainterPath(const QPainterPath &path, const GkAffineTransform *transform = nullptr,
                           ContourClosing closing = ContourClosing::closedContours);

} // namespace Platform
