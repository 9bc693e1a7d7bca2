// An outline as a list of cubic segments, each with its interval of arc
// length, so that points near the outline, positions on it, lengths along it
// and fractions of its length convert into each other.
#pragma once

#include "TessaryShared/geometry/BezierFunctions.h"
#include "platform/geometry/GkPath.h"
#include "platform/geometry/GkPathPtr.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace TessaryShared {

// What a segment was in the source path.
enum class CubicSegmentType { linear, cubic, quadratic };

struct CubicSegment {
    GkPoint p0{0, 0}, p1{0, 0}, p2{0, 0}, p3{0, 0};
    // Power form: point(t) = p0 + a1 t + a2 t² + a3 t³.
    GkPoint a1{0, 0}, a2{0, 0}, a3{0, 0};
    CubicSegmentType type = CubicSegmentType::cubic;

    CubicSegment() = default;
    CubicSegment(GkPoint p0, GkPoint p1, GkPoint p2, GkPoint p3, CubicSegmentType type);
    // A line from a to b.
    static CubicSegment line(GkPoint from, GkPoint to);
    // The degree-elevated cubic of a quadratic curve.
    static CubicSegment quadratic(GkPoint from, GkPoint control, GkPoint end);

    GkPoint point(double t) const;
    // Not normalised; at the ends falls back to further control points when a leg is degenerate.
    GkPoint tangent(double t) const;
    // De Casteljau at t; both parts keep the segment's type.
    std::pair<CubicSegment, CubicSegment> split(double t) const;
    double length() const; // cube_length, tolerance 0.25

    friend bool operator==(const CubicSegment &a, const CubicSegment &b);
};

struct PathSegment {
    double start = 0; // interval of arc length along the path
    double end = 0;
    CubicSegment curve;
    double length = 0; // the curve's cube_length, measured once

    friend bool operator==(const PathSegment &, const PathSegment &) = default;
};

struct RailRoadTie;
struct SortableRailRoadTiePoint;

// A position on a constructed path: a segment and a parameter on it, the point
// there and its squared distance from the point asked about.
struct NearestPosition {
    std::size_t segment = 0;
    double parameter = 0;
    GkPoint point{0, 0};
    double squaredDistance = 0;
};

// Distances along a path are measured forward from the nearest position of
// their first point. Where a path has no segments, or only segments of length
// 0, distances between points (and from a point that is not finite) are the
// largest finite double; without segments positions and points are none. The length arguments take the path's own
// length.
struct ConstructedPath {
    std::vector<PathSegment> segments;
    double length = 0;
    Platform::GkPathPtr gkPath;

    ConstructedPath() = default;
    // Moves become zero-length linear segments with the interval [0, 0]; a
    // close that does not end at the subpath start adds the closing line.
    explicit ConstructedPath(GkPathRef path);

    // The first segment whose point nearest to `to` is strictly nearest; none
    // for a point that is not finite.
    std::optional<NearestPosition> nearestPosition(GkPoint to) const;
    // From the nearest position of `from` forward to the position: once around
    // the whole path when that position lies at or behind it on the same
    // segment. 0 without segments; the largest finite double for a segment
    // the path lacks or a point that is not finite.
    double forwardDistance(GkPoint from, std::size_t toSegment, double parameter) const;
    double forwardDistance(GkPoint from, GkPoint to) const;
    // The same between the nearest positions of the two points, as
    // nearestPosition gives them (the largest finite double for none).
    double forwardDistanceBetween(const std::optional<NearestPosition> &from,
                                  const std::optional<NearestPosition> &to) const;
    // length - forward distance.
    double backwardDistance(GkPoint from, GkPoint to, double length) const;
    // The shorter of the forward and backward distance.
    double shortestDistance(GkPoint from, GkPoint to, double length) const;
    // The arc length up to the position as a fraction of `length`; 0 when
    // `length` is 0. A segment beyond the last counts the whole path.
    double progress(std::size_t segment, double parameter, double length) const;
    // The point at a fraction of the length: 1 is the end of the last segment;
    // fractions in [-1, 2) wrap once, others give none.
    std::optional<GkPoint> pointAtProgress(double fraction) const;
    // The point at a fraction of one segment's length.
    std::optional<GkPoint> pointInSegment(std::size_t segment, double fraction) const;

    // Across the stroke: the crossing of the normal through the nearest
    // outline point whose midpoint with it lies inside the outline (non-zero
    // rule), preferring one where the outline runs the other way. Snapping
    // rounds the normal to a multiple of 45 degrees.
    std::optional<GkPoint> oppositePoint(GkPoint to, bool snapsAngle) const;
    // Every point where the infinite line through the two points meets the
    // outline, segment by segment.
    std::vector<GkPoint> intersections(GkPoint lineFrom, GkPoint to) const;
    // Both ends of every tie with their distance from `from` (forward or
    // backward), ordered by distance; ends at equal distance keep list order.
    std::vector<SortableRailRoadTiePoint> sortedTiePoints(std::span<const RailRoadTie> ties, bool forward,
                                                          GkPoint from, double length) const;
    // The tie ends in forward order from the tie's own start, and that order
    // reversed; both begin with the tie's start at distance 0.
    std::pair<std::vector<SortableRailRoadTiePoint>, std::vector<SortableRailRoadTiePoint>>
    tieOrder(const RailRoadTie &tie, std::span<const RailRoadTie> ties, double length) const;

private:
    // Some segment with a length: distances between points mean something.
    bool hasExtent() const { return length > 0; }
    double forwardDistanceFrom(const NearestPosition &from, std::size_t toSegment, double parameter) const;
    // cube_length of the part of segment k before t.
    double lengthBefore(std::size_t segment, double parameter) const;
};

// An angle in degrees rounded to the nearest of 0, 45, ... 360 (earlier
// candidates of 0, 180, 360, 90, 270, 45, 135, 225, 315 win ties).
double snappedAngle(double degrees);

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::CubicSegment> {
    std::size_t operator()(const TessaryShared::CubicSegment &segment) const noexcept;
};
