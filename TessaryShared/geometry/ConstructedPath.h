// An outline as a list of cubic segments, each with its interval of arc
// length, so that points near the outline, positions on it, lengths along it
// and fractions of its length convert into each other.
#pragma once

#include "platform/geometry/GkPath.h"
#include "platform/geometry/GkPathPtr.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

extern "C" {
// Estimated arc length of the cubic (x0, y0) ... (x3, y3) by adaptive halving
// (Gravesen's estimate per accepted piece). 0 for non-finite input; bounded
// work (1024 pieces, after which it gives 1).
double cube_length(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                   double tolerance);
}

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

    friend bool operator==(const PathSegment &, const PathSegment &) = default;
};

struct ConstructedPath {
    std::vector<PathSegment> segments;
    double length = 0;
    Platform::GkPathPtr gkPath;

    ConstructedPath() = default;
    // Moves become zero-length linear segments; a close that does not end at
    // the subpath start adds the closing line.
    explicit ConstructedPath(GkPathRef path);
};

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::CubicSegment> {
    std::size_t operator()(const TessaryShared::CubicSegment &segment) const noexcept;
};
