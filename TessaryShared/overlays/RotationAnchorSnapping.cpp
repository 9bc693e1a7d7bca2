/*
 * Turns a dragged pointer position into an anchor in symbol coordinates, lined up with path
 * vertices where they are near. The pointer and the view tolerance each go through the inverse
 * transform first; the snap then takes both and searches x and y independently in one pass over
 * the vertices.
 */
#include "TessaryShared/overlays/RotationAnchorSnapping.h"

#include <cmath>

namespace TessaryShared {

namespace {

bool isInvertible(const GkAffineTransform &t)
{
    // A determinant that is zero, infinite or NaN gives no usable inverse; the callers then return
    // no point, or a zero tolerance.
    const double det = t.a * t.d - t.b * t.c;
    return det != 0 && std::isfinite(det);
}

double squaredDistance(GkPoint a, GkPoint b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

std::optional<GkPoint> symbolPoint(GkPoint viewPoint, const GkAffineTransform &symbolToView)
{
    if (!isInvertible(symbolToView))
        return std::nullopt;
    return GkPointApplyAffineTransform(viewPoint, GkAffineTransformInvert(symbolToView));
}

GkSize snappingTolerance(const GkAffineTransform &symbolToView)
{
    if (!isInvertible(symbolToView))
        return {0, 0};
    const GkAffineTransform t = GkAffineTransformInvert(symbolToView);
    const double w = RotationAnchorSnapping::toleranceInViewPoints, h = w;
    return {std::abs(t.a * w + t.c * h), std::abs(t.b * w + t.d * h)};
}

// With p (1, 9), a tolerance of 2 by 2 and vertices (0, 0) and (10, 10), x comes from the first
// vertex and y from the second, so the anchor is (0, 10). An axis without a candidate keeps p's
// own coordinate.
RotationAnchorSnap snapRotationAnchor(GkPoint p, std::span<const GkPoint> vertices, GkSize tolerance)
{
    const GkPoint *nearestX = nullptr, *nearestY = nullptr;
    double nearestXDistance = 0, nearestYDistance = 0;
    for (const GkPoint &v : vertices) {
        const bool alongX = std::abs(v.x - p.x) <= tolerance.width;
        const bool alongY = std::abs(v.y - p.y) <= tolerance.height;
        if (!alongX && !alongY)
            continue;
        const double d = squaredDistance(v, p);
        if (alongX && (!nearestX || d < nearestXDistance)) {
            nearestX = &v;
            nearestXDistance = d;
        }
        if (alongY && (!nearestY || d < nearestYDistance)) {
            nearestY = &v;
            nearestYDistance = d;
        }
    }
    RotationAnchorSnap snap;
    snap.anchor = {nearestX ? nearestX->x : p.x, nearestY ? nearestY->y : p.y};
    if (nearestX)
        snap.snappedXPoint = *nearestX;
    if (nearestY)
        snap.snappedYPoint = *nearestY;
    return snap;
}

} // namespace TessaryShared
