// Crossing a stroke and ordering tie ends along an outline.
#include "TessaryShared/geometry/ConstructedPath.h"

#include "TessaryShared/geometry/Curves.h"
#include "TessaryShared/geometry/PointMath.h"
#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "platform/geometry/PathOps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TessaryShared {

using namespace PointMath;

namespace {

constexpr double pi = 3.141592653589793;
// Crossings closer than this in both coordinates are the point itself.
constexpr double coincidence = 0x1p-26;

bool coincide(GkPoint a, GkPoint b) { return std::abs(a.x - b.x) < coincidence && std::abs(a.y - b.y) < coincidence; }

// Distances that are not numbers sort last (and equal to each other).
bool nearer(double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); }

// The unit tangent at a position. A segment without a direction (the
// zero-length segment of a move, or a line to its own start) takes that of the
// outline where it sits: the next drawn segment of its subpath, else the
// previous one.
GkPoint unitTangent(const std::vector<PathSegment> &segments, std::size_t k, double t)
{
    const GkPoint own = normalized(segments[k].curve.tangent(t));
    if (!same(own, {0, 0}))
        return own;
    // The walk goes on while one segment starts where the one before it ended, so it stops at a
    // gap and does not wrap from a closed subpath's last segment to its first.
    for (std::size_t j = k + 1; j < segments.size() && same(segments[j].curve.p0, segments[j - 1].curve.p3); ++j)
        if (const GkPoint next = normalized(segments[j].curve.tangent(0)); !same(next, {0, 0}))
            return next;
    for (std::size_t j = k; j > 0 && same(segments[j - 1].curve.p3, segments[j].curve.p0); --j)
        if (const GkPoint previous = normalized(segments[j - 1].curve.tangent(1)); !same(previous, {0, 0}))
            return previous;
    // No direction was found on the whole joined run. oppositePoint then cuts vertically, and the
    // zero dot product never counts as running the other way.
    return own;
}

} // namespace

double snappedAngle(double degrees)
{
    // A single turn is added, so -90 becomes 270; 350 snaps to 360, the same direction as 0.
    const double a = degrees < 0 ? degrees + 360 : degrees;
    double best = 0;
    double bestDistance = std::abs(a);
    if (!std::isfinite(bestDistance))
        bestDistance = std::numeric_limits<double>::max();
    for (const double candidate : {180.0, 360.0, 90.0, 270.0, 45.0, 135.0, 225.0, 315.0}) {
        if (std::abs(a - candidate) < bestDistance) {
            best = candidate;
            bestDistance = std::abs(a - candidate);
        }
    }
    return best;
}

// Crossings come back in segment order, not by distance. Both ends of a straight segment count, so
// a line through a joint of two of them reports it twice.
std::vector<GkPoint> ConstructedPath::intersections(GkPoint lineFrom, GkPoint to) const
{
    std::vector<GkPoint> points;
    const Line line(lineFrom, to);
    for (const auto &segment : segments) {
        const CubicSegment &c = segment.curve;
        if (c.type == CubicSegmentType::quadratic) {
            // Cut as the quadratic it was raised from: the raised cubic's
            // leading coefficient is rounding noise, and the cubic solver
            // would divide by it and find points off the line.
            const auto crossings = intersect(line, Quad(c.p0, scale(sub(scale(c.p1, 3), c.p0), 0.5), c.p3));
            points.insert(points.end(), crossings.begin(), crossings.end());
            continue;
        }
        if (c.type == CubicSegmentType::cubic) {
            const auto crossings = intersect(line, Cubic(c.p0, c.p1, c.p2, c.p3));
            points.insert(points.end(), crossings.begin(), crossings.end());
            continue;
        }
        if (same(lineFrom, to) || same(c.p0, c.p3))
            continue;
        const GkPoint d = sub(to, lineFrom), e = sub(c.p3, c.p0);
        // A zero `den` means parallel, and a segment lying on the line itself yields nothing. For
        // straight segments the line reaches past its two points, since the bounds below apply to
        // the segment alone: (0, 0) to (0, 1) against (-1, 2) to (3, 2) gives den 4, u 1/4 and the
        // crossing (0, 2).
        const double den = d.y * e.x - d.x * e.y;
        if (den == 0)
            continue;
        const double u = (d.x * c.p0.y - d.y * c.p0.x - (lineFrom.y * to.x - lineFrom.x * to.y)) / den;
        if (u >= 0 && u <= 1)
            points.push_back(add(c.p0, scale(e, u)));
    }
    return points;
}

// Takes the outline point nearest to `to`, cuts the outline along the normal there and returns the
// closest crossing on the far side of the stroke, or none if no crossing qualifies.
std::optional<GkPoint> ConstructedPath::oppositePoint(GkPoint to, bool snapsAngle) const
{
    const auto near = nearestPosition(to);
    if (!near)
        return std::nullopt;
    const GkPoint k = near->point;
    const GkPoint tangent = unitTangent(segments, near->segment, near->parameter);
    double theta = std::atan2(tangent.y, tangent.x) * 180 / pi + 90;
    if (snapsAngle)
        theta = snappedAngle(theta);
    const GkPoint normal{std::cos(pi * theta / 180), std::sin(pi * theta / 180)};

    auto crossings = intersections(add(k, normal), sub(k, normal));
    std::stable_sort(crossings.begin(), crossings.end(),
                     [k](GkPoint a, GkPoint b) { return nearer(distance(a, k), distance(b, k)); });

    // The cut also meets the outline at k, which is dropped here. A midpoint inside the path means
    // that filled area, not a gap, separates k from n.
    auto across = [&](GkPoint n) {
        return !coincide(k, n) && Platform::containsPoint(gkPath.get(), scale(add(k, n), 0.5));
    };
    // The far side of a stroke usually runs against the near one. Below -0.5 the unit tangents are
    // more than 120 degrees apart; a crossing that fails this is kept for the second pass.
    auto runsTheOtherWay = [&](GkPoint n) {
        const auto there = nearestPosition(n);
        return there && dot(unitTangent(segments, there->segment, there->parameter), tangent) < -0.5;
    };
    for (const GkPoint n : crossings)
        if (across(n) && runsTheOtherWay(n))
            return n;
    for (const GkPoint n : crossings)
        if (across(n))
            return n;
    return std::nullopt;
}

std::vector<SortableRailRoadTiePoint> ConstructedPath::sortedTiePoints(std::span<const RailRoadTie> ties,
                                                                       bool forward, GkPoint from,
                                                                       double length) const
{
    using TieType = SortableRailRoadTiePoint::TieType;
    std::vector<SortableRailRoadTiePoint> points;
    if (ties.empty())
        return points;
    const auto reference = nearestPosition(from);
    // An end without a position gets the largest distance and sorts behind the measured ones. With
    // no reference all ends get it, and the stable sort keeps tie order, start before end.
    auto distanceTo = [&](GkPoint end) {
        const auto target = nearestPosition(end);
        if (!reference || !target || !hasExtent())
            return std::numeric_limits<double>::max();
        const double ahead = forwardDistanceFrom(*reference, target->segment, target->parameter);
        // `length` has to be the length of the outline: with 100, an end 30 ahead lies 70 behind.
        // An end at `from` itself is 0 ahead, so backwards it gets 100.
        return forward ? ahead : length - ahead;
    };
    points.reserve(ties.size() * 2);
    for (const RailRoadTie &tie : ties) {
        points.push_back({tie.id, tie.start, TieType::start, distanceTo(tie.start), tie.style});
        points.push_back({tie.id, tie.end, TieType::end, distanceTo(tie.end), tie.style});
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const auto &a, const auto &b) { return nearer(a.distance, b.distance); });
    return points;
}

std::pair<std::vector<SortableRailRoadTiePoint>, std::vector<SortableRailRoadTiePoint>>
ConstructedPath::tieOrder(const RailRoadTie &tie, std::span<const RailRoadTie> ties, double length) const
{
    using TieType = SortableRailRoadTiePoint::TieType;
    auto order = sortedTiePoints(ties, true, tie.start, length);
    // The tie's own start is taken out and put back at the head of both lists, because another end
    // at distance 0 could sort before it and reversing would move it to the back. With own start A
    // and others B, C the lists are A, B, C and A, C, B; the second keeps its forward distances,
    // so they fall after A.
    std::erase_if(order, [&tie](const auto &p) { return p.tieId == tie.id && p.type == TieType::start; });
    std::vector<SortableRailRoadTiePoint> reversed(order.rbegin(), order.rend());
    const SortableRailRoadTiePoint own{tie.id, tie.start, TieType::start, 0, tie.style};
    order.insert(order.begin(), own);
    reversed.insert(reversed.begin(), own);
    return {std::move(order), std::move(reversed)};
}

} // namespace TessaryShared
