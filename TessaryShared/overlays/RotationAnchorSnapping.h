// Where a dragged rotation anchor lands: the pointer in symbol coordinates,
// pulled along x onto the x of a path vertex and along y onto the y of a
// vertex (possibly another one) when they lie within a few view points.
#pragma once

#include "platform/geometry/GkPath.h"

#include <optional>
#include <span>

namespace TessaryShared {

namespace RotationAnchorSnapping {
// How far from a vertex, in view points, the anchor snaps to it.
inline constexpr double toleranceInViewPoints = 5;
} // namespace RotationAnchorSnapping

struct RotationAnchorSnap {
    GkPoint anchor{0, 0};
    // The vertices the anchor snapped to along x and along y.
    std::optional<GkPoint> snappedXPoint;
    std::optional<GkPoint> snappedYPoint;
};

// The view point in symbol coordinates; none when the transform cannot be
// inverted (a canvas without width or height).
std::optional<GkPoint> symbolPoint(GkPoint viewPoint, const GkAffineTransform &symbolToView);

// The snapping distance in symbol units along x and y: the tolerance in view
// points through the inverse transform, as a size. Its sides are taken
// absolute, so a mirroring transform snaps like any other.
GkSize snappingTolerance(const GkAffineTransform &symbolToView);

// Along each axis the candidate vertices lie within the tolerance of p on
// that axis; the nearest to p (squared distance) wins, the earlier of equals.
RotationAnchorSnap snapRotationAnchor(GkPoint p, std::span<const GkPoint> vertices, GkSize tolerance);

} // namespace TessaryShared
