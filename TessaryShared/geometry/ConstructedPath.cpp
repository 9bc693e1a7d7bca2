/*
 * Turns a platform path into cubic segments with measured lengths and answers questions about
 * positions along them. The constructor converts each element and lays the arc length intervals
 * end to end. Queries about points first go through nearestPosition, which gives a segment and
 * parameter; forwardDistanceFrom then sums lengths from there, and the backward and shortest
 * distances derive from its result. The way back, from length to point, uses cube_index. All
 * subpaths count as one loop, since the moves between them have length 0.
 */
#include "TessaryShared/geometry/ConstructedPath.h"

#include "TessaryShared/geometry/DrawGuideHash.h"
#include "TessaryShared/geometry/PointMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace TessaryShared {

using namespace PointMath;

CubicSegment::CubicSegment(GkPoint p0, GkPoint p1, GkPoint p2, GkPoint p3, CubicSegmentType type)
    : p0(p0), p1(p1), p2(p2), p3(p3), type(type)
{
    // The coefficients are computed only here. Changing a control point later would leave them
    // stale: point() would follow the old curve, split() and length() the new one.
    const GkPoint d01 = sub(p1, p0), d12 = sub(p2, p1), d23 = sub(p3, p2);
    a1 = scale(d01, 3);
    a2 = scale(sub(d12, d01), 3);
    a3 = add(sub(d23, scale(d12, 2)), d01);
}

CubicSegment CubicSegment::line(GkPoint from, GkPoint to)
{
    // Inner points at the thirds make the parameter proportional to the distance along the line.
    const GkPoint third = scale(sub(to, from), 1.0 / 3.0);
    return CubicSegment(from, add(from, third), sub(to, third), to, CubicSegmentType::linear);
}

CubicSegment CubicSegment::quadratic(GkPoint from, GkPoint control, GkPoint end)
{
    // Each inner point lies two thirds of the way from its end to the control: 0, 3, 9 becomes 0,
    // 2, 5, 9.
    return CubicSegment(from, sub(control, scale(sub(control, from), 1.0 / 3.0)),
                        add(control, scale(sub(end, control), 1.0 / 3.0)), end, CubicSegmentType::quadratic);
}

GkPoint CubicSegment::point(double t) const
{
    return {((a3.x * t + a2.x) * t + a1.x) * t + p0.x, ((a3.y * t + a2.y) * t + a1.y) * t + p0.y};
}

GkPoint CubicSegment::tangent(double t) const
{
    constexpr double threshold = 1e-8;
    // The threshold is on squared length, so legs shorter than 1e-4 count as degenerate. The ends
    // return plain differences, at t = 0 a third of the derivative given for inner parameters, so
    // only directions compare. When all points coincide the result is zero.
    if (t == 0) {
        for (const GkPoint candidate : {sub(p1, p0), sub(p2, p0)})
            if (squaredLength(candidate) >= threshold)
                return candidate;
        return sub(p3, p0);
    }
    if (t == 1) {
        for (const GkPoint candidate : {sub(p3, p2), sub(p3, p1)})
            if (squaredLength(candidate) >= threshold)
                return candidate;
        return sub(p3, p0);
    }
    return {(2 * a2.x + 3 * a3.x * t) * t + a1.x, (2 * a2.y + 3 * a3.y * t) * t + a1.y};
}

std::pair<CubicSegment, CubicSegment> CubicSegment::split(double t) const
{
    const GkPoint l1 = lerp(p0, p1, t), h = lerp(p1, p2, t), r2 = lerp(p2, p3, t);
    const GkPoint l2 = lerp(l1, h, t), r1 = lerp(h, r2, t), m = lerp(l2, r1, t);
    return {CubicSegment(p0, l1, l2, m, type), CubicSegment(m, r1, r2, p3, type)};
}

double CubicSegment::length() const
{
    return cube_length(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, 0.25);
}

bool operator==(const CubicSegment &a, const CubicSegment &b)
{
    return same(a.p0, b.p0) && same(a.p1, b.p1) && same(a.p2, b.p2) && same(a.p3, b.p3) && same(a.a1, b.a1) &&
           same(a.a2, b.a2) && same(a.a3, b.a3) && a.type == b.type;
}

ConstructedPath::ConstructedPath(GkPathRef path) : gkPath(Platform::GkPathPtr::retain(path))
{
    if (!path)
        return;
    std::optional<GkPoint> subpathStart;
    GkPoint current{0, 0};
    double running = 0;
    auto append = [&](const CubicSegment &curve) {
        const double measured = curve.length();
        const double start = running;
        const double end = running + measured;
        running += std::abs(end - start);
        segments.push_back(PathSegment{start, end, curve, measured});
    };
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        switch (e.type) {
        case kGkPathElementMoveToPoint:
            // The interval is [0, 0] even in the middle of a path, so start is no running position
            // for a move; progress therefore sums lengths instead.
            segments.push_back(PathSegment{0, 0, CubicSegment::line(e.points[0], e.points[0]), 0});
            subpathStart = e.points[0];
            current = e.points[0];
            break;
        case kGkPathElementAddLineToPoint:
            append(CubicSegment::line(current, e.points[0]));
            current = e.points[0];
            break;
        case kGkPathElementAddQuadCurveToPoint:
            append(CubicSegment::quadratic(current, e.points[0], e.points[1]));
            current = e.points[1];
            break;
        case kGkPathElementAddCurveToPoint:
            append(CubicSegment(current, e.points[0], e.points[1], e.points[2], CubicSegmentType::cubic));
            current = e.points[2];
            break;
        case kGkPathElementCloseSubpath:
            // An outline already back at its start gets no extra segment of length 0.
            if (subpathStart && !same(current, *subpathStart)) {
                append(CubicSegment::line(current, *subpathStart));
                current = *subpathStart;
            }
            break;
        default: break;
        }
    });
    for (const auto &segment : segments)
        length += segment.length;
}

// MARK: positions and distances

namespace {

// Marks an unmeasurable distance and is recognised by ==, so it has to be passed on unchanged.
// Subtracted from a length it would become hugely negative and win as the shortest.
constexpr double farAway = std::numeric_limits<double>::max();

// The squared distance from q to the box around the segment's four points,
// a little short of it: the curve, and any point computed on it, lies no
// nearer, so a segment farther than the best so far cannot replace it.
double squaredDistanceBound(const CubicSegment &s, GkPoint q)
{
    const double minX = std::min({s.p0.x, s.p1.x, s.p2.x, s.p3.x}), maxX = std::max({s.p0.x, s.p1.x, s.p2.x, s.p3.x});
    const double minY = std::min({s.p0.y, s.p1.y, s.p2.y, s.p3.y}), maxY = std::max({s.p0.y, s.p1.y, s.p2.y, s.p3.y});
    // The slack grows with the coordinates, as rounding errors do, so that a computed point
    // slightly outside the box is not ruled out.
    const double slack = 1e-9 * (1 + std::max({std::abs(minX), std::abs(maxX), std::abs(minY), std::abs(maxY)}));
    const double dx = std::max({minX - q.x, q.x - maxX, 0.0}), dy = std::max({minY - q.y, q.y - maxY, 0.0});
    const double sx = std::max(dx - slack, 0.0), sy = std::max(dy - slack, 0.0);
    return sx * sx + sy * sy;
}

} // namespace

std::optional<NearestPosition> ConstructedPath::nearestPosition(GkPoint to) const
{
    std::optional<NearestPosition> best;
    if (!std::isfinite(to.x) || !std::isfinite(to.y))
        return best;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const CubicSegment &s = segments[i].curve;
        if (best && squaredDistanceBound(s, to) > best->squaredDistance)
            continue;
        // The parameter is the middle of the last interval searched, not an exact minimum, so the
        // distance is measured again at its point. On a line from 0 to 16 asked about 0, the
        // search ends on [0, 1/32] and gives t = 1/64, the point 0.25.
        const double t = cubic_bezier_nearest(s.p0.x, s.p0.y, s.p1.x, s.p1.y, s.p2.x, s.p2.y, s.p3.x, s.p3.y, 1.0, &to);
        const GkPoint point = s.point(t);
        const double squared = squaredLength(sub(point, to));
        if (!best || squared < best->squaredDistance)
            best = NearestPosition{i, t, point, squared};
    }
    return best;
}

double ConstructedPath::lengthBefore(std::size_t segment, double parameter) const
{
    return segments[segment].curve.split(parameter).first.length();
}

double ConstructedPath::forwardDistanceFrom(const NearestPosition &from, std::size_t toSegment, double parameter) const
{
    const std::size_t d = from.segment, count = segments.size();
    const double before = lengthBefore(d, from.parameter);
    // A target at or behind the start falls through to the loop, so equal positions are a whole
    // turn apart, not 0.
    if (toSegment == d) {
        const double target = lengthBefore(d, parameter);
        if (before < target)
            return target - before;
    }
    // With lengths 10, 20, 30, from 5 into the second segment to 4 into the first: 15 + 30 + 4 =
    // 49. Steps run up to count so that the walk can come back to its own segment.
    double distance = segments[d].length - before;
    for (std::size_t step = 1; step <= count; ++step) {
        const std::size_t j = (d + step) % count;
        if (j == toSegment)
            return distance + lengthBefore(j, parameter);
        distance += segments[j].length;
    }
    return distance; // not reached: toSegment is a valid index
}

double ConstructedPath::forwardDistance(GkPoint from, std::size_t toSegment, double parameter) const
{
    if (segments.empty())
        return 0;
    const auto position = nearestPosition(from);
    if (toSegment >= segments.size() || !position)
        return farAway;
    return forwardDistanceFrom(*position, toSegment, parameter);
}

double ConstructedPath::forwardDistance(GkPoint from, GkPoint to) const
{
    if (!hasExtent())
        return farAway;
    const auto target = nearestPosition(to);
    return forwardDistanceBetween(nearestPosition(from), target);
}

double ConstructedPath::forwardDistanceBetween(const std::optional<NearestPosition> &from,
                                               const std::optional<NearestPosition> &to) const
{
    // The segments are not checked against this path, so both positions must come from its own
    // nearestPosition.
    if (!hasExtent() || !from || !to)
        return farAway;
    return forwardDistanceFrom(*from, to->segment, to->parameter);
}

double ConstructedPath::backwardDistance(GkPoint from, GkPoint to, double length) const
{
    const double forward = forwardDistance(from, to);
    if (!hasExtent() || forward == farAway)
        return farAway;
    return length - forward;
}

double ConstructedPath::shortestDistance(GkPoint from, GkPoint to, double length) const
{
    const double forward = forwardDistance(from, to);
    if (!hasExtent() || forward == farAway)
        return farAway;
    // On a path of length 60, a forward distance of 49 gives 11. Equal points, a whole turn apart
    // going forward, give about 0.
    return length - forward < forward ? length - forward : forward;
}

double ConstructedPath::progress(std::size_t segment, double parameter, double length) const
{
    double covered = 0;
    const std::size_t whole = std::min(segment, segments.size());
    for (std::size_t i = 0; i < whole; ++i)
        covered += segments[i].length;
    if (segment < segments.size())
        covered += lengthBefore(segment, parameter);
    const double fraction = covered / length;
    // Catches a length of 0, where the division gives infinity or NaN.
    return std::isfinite(fraction) ? fraction : 0;
}

std::optional<GkPoint> ConstructedPath::pointAtProgress(double fraction) const
{
    // Handled before the wrapping below, which would take 1 to the start of the path.
    if (fraction == 1 && !segments.empty()) {
        const CubicSegment &last = segments.back().curve;
        return add(add(add(last.p0, last.a1), last.a2), last.a3);
    }
    double s = fraction * length;
    // At length 60, -0.25 gives -15 and then 45, and 1.5 gives 90 and then 30. The order matters:
    // a tiny negative s can round up to length here, and the next step takes it to 0.
    if (s < 0)
        s += length;
    if (s >= length)
        s -= length;
    for (const auto &segment : segments) {
        // Half-open, so a joint belongs to the segment that starts there, and segments of length 0
        // are never chosen.
        if (segment.start <= s && s < segment.end) {
            const CubicSegment &c = segment.curve;
            return c.point(cube_index(c.p0.x, c.p0.y, c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y, s - segment.start,
                                      0.25));
        }
    }
    return std::nullopt;
}

std::optional<GkPoint> ConstructedPath::pointInSegment(std::size_t segment, double fraction) const
{
    if (segment >= segments.size())
        return std::nullopt;
    const PathSegment &s = segments[segment];
    const CubicSegment &c = s.curve;
    // cube_index limits the result: fractions of 0 or less give the segment's start, and those
    // well above 1 its end.
    return c.point(cube_index(c.p0.x, c.p0.y, c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y,
                              fraction * std::abs(s.end - s.start), 0.25));
}

} // namespace TessaryShared

std::size_t std::hash<TessaryShared::CubicSegment>::operator()(const TessaryShared::CubicSegment &s) const noexcept
{
    using TessaryShared::DrawGuideHash::combine;
    using TessaryShared::DrawGuideHash::ofDouble;
    std::size_t seed = 0;
    // These are the fields operator== compares; hashing one it ignores would let equal segments
    // hash apart.
    for (const GkPoint &p : {s.p0, s.p1, s.p2, s.p3, s.a1, s.a2, s.a3}) {
        combine(seed, ofDouble(p.x));
        combine(seed, ofDouble(p.y));
    }
    combine(seed, static_cast<std::size_t>(s.type));
    return seed;
}
