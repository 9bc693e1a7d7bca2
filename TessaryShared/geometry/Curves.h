// The pieces of an outline as small values: a straight segment, a quadratic
// and a cubic Bézier curve, with their power forms, and where the infinite
// line through a segment crosses a curve.
#pragma once

#include "platform/geometry/GkPath.h"

#include <array>
#include <vector>

namespace TessaryShared {

struct Line {
    std::array<GkPoint, 2> points{};

    Line() = default;
    Line(GkPoint p0, GkPoint p1) : points{p0, p1} {}

    GkPoint &p0() { return points[0]; }
    GkPoint &p1() { return points[1]; }
    const GkPoint &p0() const { return points[0]; }
    const GkPoint &p1() const { return points[1]; }

    // Both points equal, compared exactly.
    bool isZeroLength() const;
    double dx() const { return p1().x - p0().x; }
    double dy() const { return p1().y - p0().y; }
    double minX() const;
    double maxX() const;
    double minY() const;
    double maxY() const;
    // Power form x(t) = cxa t + cxb, y(t) = cya t + cyb.
    double cxa() const { return dx(); }
    double cxb() const { return p0().x; }
    double cya() const { return dy(); }
    double cyb() const { return p0().y; }
    // The implicit line ia x + ib y + ic = 0.
    double ia() const { return dy(); }
    double ib() const { return -dx(); }
    double ic() const { return p1().x * p0().y - p0().x * p1().y; }
    GkPoint pointAt(double t) const;
};

struct Quad {
    std::array<GkPoint, 3> points{};

    Quad() = default;
    Quad(GkPoint p0, GkPoint p1, GkPoint p2) : points{p0, p1, p2} {}

    GkPoint &p0() { return points[0]; }
    GkPoint &p1() { return points[1]; }
    GkPoint &p2() { return points[2]; }
    const GkPoint &p0() const { return points[0]; }
    const GkPoint &p1() const { return points[1]; }
    const GkPoint &p2() const { return points[2]; }

    // All three points equal.
    bool isZeroLength() const;
    // Power form cxa t² + cxb t + cxc, likewise for y.
    double cxa() const { return p0().x - 2 * p1().x + p2().x; }
    double cya() const { return p0().y - 2 * p1().y + p2().y; }
    double cxb() const { return 2 * (p1().x - p0().x); }
    double cyb() const { return 2 * (p1().y - p0().y); }
    double cxc() const { return p0().x; }
    double cyc() const { return p0().y; }
    GkPoint pointAt(double t) const;
};

struct Cubic {
    std::array<GkPoint, 4> points{};

    Cubic() = default;
    Cubic(GkPoint p0, GkPoint p1, GkPoint p2, GkPoint p3) : points{p0, p1, p2, p3} {}

    GkPoint &p0() { return points[0]; }
    GkPoint &p1() { return points[1]; }
    GkPoint &p2() { return points[2]; }
    GkPoint &p3() { return points[3]; }
    const GkPoint &p0() const { return points[0]; }
    const GkPoint &p1() const { return points[1]; }
    const GkPoint &p2() const { return points[2]; }
    const GkPoint &p3() const { return points[3]; }

    // All four points equal.
    bool isZeroLength() const;
    // Power form cxa t³ + cxb t² + cxc t + cxd, likewise for y.
    double cxa() const { return 3 * p1().x - p0().x - 3 * p2().x + p3().x; }
    double cya() const { return 3 * p1().y - p0().y - 3 * p2().y + p3().y; }
    double cxb() const { return 3 * (p0().x - 2 * p1().x + p2().x); }
    double cyb() const { return 3 * (p0().y - 2 * p1().y + p2().y); }
    double cxc() const { return 3 * (p1().x - p0().x); }
    double cyc() const { return 3 * (p1().y - p0().y); }
    double cxd() const { return p0().x; }
    double cyd() const { return p0().y; }
    GkPoint pointAt(double t) const;
};

// The points where the infinite line through `line` crosses the curve, for
// curve parameters in [0, 1], in the order the root solver finds them (not
// sorted). A zero-length line or a curve of one point crosses nowhere.
std::vector<GkPoint> intersect(const Line &line, const Quad &curve);
std::vector<GkPoint> intersect(const Line &line, const Cubic &curve);

namespace CurveDetail {
// Real roots in [0, 1] of a t² + b t + c and a t³ + b t² + c t + d, in
// candidate order; roots within 1e-10 of 0 become exactly 0. Not sorted,
// duplicates kept.
std::vector<double> quadraticRoots(double a, double b, double c);
std::vector<double> cubicRoots(double a, double b, double c, double d);
} // namespace CurveDetail

} // namespace TessaryShared
