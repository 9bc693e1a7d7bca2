// Small helpers shared by the platform path tests.
#pragma once

#include "platform/geometry/GkPathPtr.h"

#include <cmath>
#include <vector>

namespace PathTestSupport {

using namespace Platform;

// Holds its own copies of the points, so a test can compare elements after the walk over the path
// has ended.
struct Recorded {
    GkPathElementType type;
    std::vector<GkPoint> points;
};

inline std::vector<Recorded> elements(GkPathRef path)
{
    std::vector<Recorded> out;
    forEachElement(path, [&](const GkPathElement &e) {
        // The range needs pointCount because e.points carries no length; a count of zero gives an
        // empty list.
        out.push_back({e.type, std::vector<GkPoint>(e.points, e.points + pointCount(e.type))});
    });
    return out;
}

inline std::vector<GkPathElementType> kinds(GkPathRef path)
{
    std::vector<GkPathElementType> out;
    forEachElement(path, [&](const GkPathElement &e) { out.push_back(e.type); });
    return out;
}

inline int countOf(GkPathRef path, GkPathElementType type)
{
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    forEachElement(path, [&](const GkPathElement &e) { n += e.type == type; });
    return n;
}

// Points along the path, curves sampled densely; one list per contour.
inline std::vector<std::vector<GkPoint>> sampledContours(GkPathRef path, int samplesPerCurve = 256)
{
    std::vector<std::vector<GkPoint>> out;
    // The pen position and the current contour's first point outlive each callback, because a line
    // or curve element names only where it goes, not where it starts.
    GkPoint cur{0, 0}, start{0, 0};
    bool open = false;
    // Starts a list at the pen position when something is drawn with no contour open. Move (0,0),
    // line (1,0), close, line (0,1) gives a second list that begins at (0,0). Without this, a path
    // that begins with a line would call back() on an empty vector.
    auto ensure = [&] {
        if (!open) {
            out.push_back({cur});
            open = true;
        }
    };
    forEachElement(path, [&](const GkPathElement &e) {
        const GkPoint *p = e.points;
        switch (e.type) {
        case kGkPathElementMoveToPoint:
            cur = start = p[0];
            // Done for every move, so a move with nothing drawn after it leaves a one-point
            // contour, whose area is 0.
            out.push_back({cur});
            open = true;
            break;
        case kGkPathElementAddLineToPoint:
            ensure();
            cur = p[0];
            out.back().push_back(cur);
            break;
        case kGkPathElementAddQuadCurveToPoint:
            ensure();
            // Counts from 1 because the point at t = 0 is already in the list; the last step has t
            // = 1 and lands on the end point. The formula reads cur as the curve's start, so cur
            // may move only after the loop.
            for (int i = 1; i <= samplesPerCurve; ++i) {
                double t = double(i) / samplesPerCurve, u = 1 - t;
                out.back().push_back({u * u * cur.x + 2 * u * t * p[0].x + t * t * p[1].x,
                                      u * u * cur.y + 2 * u * t * p[0].y + t * t * p[1].y});
            }
            cur = p[1];
            break;
        case kGkPathElementAddCurveToPoint:
            ensure();
            for (int i = 1; i <= samplesPerCurve; ++i) {
                double t = double(i) / samplesPerCurve, u = 1 - t;
                double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                out.back().push_back({a * cur.x + b * p[0].x + c * p[1].x + d * p[2].x,
                                      a * cur.y + b * p[0].y + c * p[1].y + d * p[2].y});
            }
            cur = p[2];
            break;
        case kGkPathElementCloseSubpath:
            // Adds no point: the area helpers join the last point to the first themselves. A
            // caller that measures distances along a contour doesn't get that closing edge.
            cur = start;
            open = false;
            break;
        }
    });
    return out;
}

// Signed area (positive counter-clockwise with y up), every contour taken as closed.
inline double signedArea(GkPathRef path)
{
    // Twice the area, summed over all contours, so a hole wound the other way subtracts: a
    // counter-clockwise square of side 4 with a clockwise one of side 2 inside gives 16 - 4 = 12.
    double sum = 0;
    for (const auto &c : sampledContours(path))
        for (size_t i = 0; i < c.size(); ++i) {
            const GkPoint &a = c[i], &b = c[(i + 1) % c.size()];
            sum += a.x * b.y - b.x * a.y;
        }
    return sum / 2;
}

// Keeps the areas apart in path order, so opposite windings can't cancel: the same two squares
// give 16 and -4.
inline std::vector<double> contourAreas(GkPathRef path)
{
    std::vector<double> out;
    for (const auto &c : sampledContours(path)) {
        double sum = 0;
        for (size_t i = 0; i < c.size(); ++i) {
            // The remainder pairs the last point with the first, which supplies the closing edge.
            const GkPoint &a = c[i], &b = c[(i + 1) % c.size()];
            sum += a.x * b.y - b.x * a.y;
        }
        out.push_back(sum / 2);
    }
    return out;
}

// Axis-aligned rectangle; counter-clockwise (y up) unless clockwise is set.
inline void addRectangle(GkMutablePathPtr &p, double x, double y, double width, double height, bool clockwise = false)
{
    p.moveTo(x, y);
    if (clockwise) {
        p.lineTo(x, y + height);
        p.lineTo(x + width, y + height);
        p.lineTo(x + width, y);
    } else {
        p.lineTo(x + width, y);
        p.lineTo(x + width, y + height);
        p.lineTo(x, y + height);
    }
    // Draws the fourth side; only three are drawn as lines.
    p.close();
}

inline void addSquare(GkMutablePathPtr &p, double x, double y, double size, bool clockwise = false)
{
    addRectangle(p, x, y, size, size, clockwise);
}

inline GkPathPtr square(double x, double y, double size, bool clockwise = false)
{
    GkMutablePathPtr p;
    addSquare(p, x, y, size, clockwise);
    return p.snapshot();
}

// Circle of four cubics, counter-clockwise, as fonts draw them.
constexpr double kQuarterCircleHandle = 0.5519150244935106;

inline void addCircle(GkMutablePathPtr &p, double cx, double cy, double r)
{
    // Distance from each end point to its control point, about 55.19 for r = 100. The handles on
    // both sides of a join lie on one tangent, so the outline has no corners. It is still an
    // approximation, so areas need a tolerance.
    double k = kQuarterCircleHandle * r;
    p.moveTo(cx + r, cy);
    p.cubicTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    p.cubicTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    p.cubicTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    p.cubicTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    p.close();
}

inline GkPathPtr circle(double cx, double cy, double r)
{
    GkMutablePathPtr p;
    addCircle(p, cx, cy, r);
    return p.snapshot();
}

inline double distanceToPolyline(GkPoint p, const std::vector<GkPoint> &line)
{
    // Stays infinite when the line has fewer than two points, as there is no segment to measure.
    double best = INFINITY;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        GkPoint a = line[i], b = line[i + 1];
        double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        // Position of the nearest point along the segment, 0 at a and 1 at b; a segment of no
        // length uses a.
        double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
        // Keeps the nearest point on the segment. For (0,0) to (10,0) and the point (13,4), t is
        // 1.3, becomes 1, and the distance is 5.
        t = std::fmax(0, std::fmin(1, t));
        best = std::fmin(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return best;
}

} // namespace PathTestSupport
