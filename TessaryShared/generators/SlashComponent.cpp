/*
 * Recovers a bar's centre line and width from its outline alone, and blends two such measurements.
 * The metrics function turns away open outlines, gathers the ends of the straight segments,
 * reduces them to four corners and pairs those into two ends by distance. The two point helpers
 * also serve slashDrawGuides, which calls straightSegmentEnds with lineEndsMoveOn set, so a change
 * to them affects both users.
 */
#include "TessaryShared/generators/SlashComponent.h"

#include "TessaryShared/geometry/PathElement.h"
#include "TessaryShared/geometry/PointMath.h"
#include "platform/geometry/GkPathPtr.h"

#include <vector>

namespace TessaryShared {

using PointMath::distance;
using PointMath::same;

namespace {

// A path without subpaths counts as not closed, and a close must be the last element of its
// subpath.
bool everySubpathCloses(GkPathRef path)
{
    const auto subpaths = PathExtractor::extractSubpaths(path);
    if (subpaths.empty())
        return false;
    for (const auto &subpath : subpaths)
        if (subpath.back().type != PathElement::ElementType::close)
            return false;
    return true;
}

// Of candidates other than skip, the one nearest to (or farthest from) origin;
// a later one wins only when strictly nearer (farther).
const GkPoint *extreme(const std::vector<GkPoint> &candidates, GkPoint origin, const GkPoint *skip, bool farthest)
{
    // The result points into candidates and is null when nothing but skip is there. Skip is
    // recognised by address, not by coordinates.
    const GkPoint *best = nullptr;
    double bestDistance = 0;
    for (const auto &candidate : candidates) {
        if (&candidate == skip)
            continue;
        const double d = distance(candidate, origin);
        if (!best || (farthest ? d > bestDistance : d < bestDistance)) {
            best = &candidate;
            bestDistance = d;
        }
    }
    return best;
}

GkPoint middle(GkPoint a, GkPoint b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

} // namespace

SlashComponent::Metrics SlashComponent::Metrics::mixed(const Metrics &other, double amount) const
{
    // The amount is not clamped: thicknesses 4 and 8 give 5 at 0.25, and 10 at 1.5.
    return {interpolate(startPoint, other.startPoint, amount), interpolate(endPoint, other.endPoint, amount),
            thickness + (other.thickness - thickness) * amount};
}

GkPoint SlashComponent::interpolate(GkPoint a, GkPoint towards, double amount)
{
    return {a.x + (towards.x - a.x) * amount, a.y + (towards.y - a.y) * amount};
}

std::optional<SlashComponent::Metrics> SlashComponent::metrics(GkPathRef slashPath)
{
    if (!everySubpathCloses(slashPath))
        return std::nullopt;
    // A line starts from the point remembered from the last move or curve.
    const std::vector<GkPoint> list = straightSegmentEnds(slashPath, false);
    const std::vector<GkPoint> corners = distinctPoints(list);
    if (corners.size() != 4)
        return std::nullopt;

    // K and its end partner P; the far corner F and its partner Q.
    const GkPoint &k = corners.front();
    // None of these pointers can be null, because four corners leave three candidates after the
    // skip. For corners (0, 2), (10, 12), (12, 10), (2, 0), K pairs with (2, 0) and F is (12, 10)
    // with partner (10, 12), so the middles are (1, 1) and (11, 11).
    const GkPoint *p = extreme(corners, k, &k, false);
    const GkPoint *f = extreme(corners, k, &k, true);
    const GkPoint *q = extreme(corners, *f, f, false);
    const GkPoint e1 = middle(k, *p), e2 = middle(*f, *q);
    // Four distinct corners guarantee that list[3] exists. In a bar drawn as side, end curve,
    // side, end curve, entries 0 and 3 are the two points joined by the last curve, so their
    // distance is the width.
    const double thickness = distance(list[0], list[3]);
    // Both comparisons are strict, so a level or upright bar fits neither case. The second case
    // covers an outline that starts at the far end.
    if (e1.x < e2.x && e1.y < e2.y)
        return Metrics{e1, e2, thickness};
    if (e2.x < e1.x && e2.y < e1.y)
        return Metrics{e2, e1, thickness};
    return std::nullopt;
}

std::vector<GkPoint> straightSegmentEnds(GkPathRef path, bool lineEndsMoveOn)
{
    std::vector<GkPoint> points;
    // Both stay empty until the first move, so a line before it adds only its own end.
    std::optional<GkPoint> current, subpathStart;
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        switch (e.type) {
        case kGkPathElementMoveToPoint:
            current = subpathStart = e.points[0];
            break;
        case kGkPathElementAddLineToPoint:
            if (current)
                points.push_back(*current);
            points.push_back(e.points[0]);
            if (lineEndsMoveOn)
                current = e.points[0];
            break;
        case kGkPathElementAddQuadCurveToPoint: current = e.points[1]; break;
        case kGkPathElementAddCurveToPoint: current = e.points[2]; break;
        // When the drawing is already back at the start, this adds the same point twice;
        // distinctPoints removes such repeats.
        case kGkPathElementCloseSubpath:
            if (current)
                points.push_back(*current);
            if (subpathStart)
                points.push_back(*subpathStart);
            if (lineEndsMoveOn && subpathStart)
                current = subpathStart;
            break;
        default: break;
        }
    });
    return points;
}

std::vector<GkPoint> distinctPoints(const std::vector<GkPoint> &points)
{
    std::vector<GkPoint> distinct;
    for (const GkPoint &point : points) {
        bool known = false;
        for (const GkPoint &seen : distinct)
            known = known || same(seen, point);
        if (!known)
            distinct.push_back(point);
    }
    return distinct;
}

} // namespace TessaryShared
