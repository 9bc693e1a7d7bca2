/*
 * Measures the elements of a path and uses the lengths to turn distances along subpaths into an
 * element index and a fraction within it. The constructor walks the path once and fills two
 * parallel lists with one entry per element, plus one length per closed subpath. The lookups only
 * read these lists, so an index in them is also the element's position in the path.
 */
#include "VexillaLib/paths/Path.h"

#include "platform/support/Fatal.h"

#include <cmath>

namespace VexillaLib::PathTypes {

namespace {

// Same tolerance as the stroke engine, so that keyframe ends land on the same spot.
constexpr double kLengthTolerance = 0.5;

} // namespace

// acc is the distance covered since the last close. A unit square M L L L Z gives start lengths 0,
// 0, 1, 2, 3, element lengths 0, 1, 1, 1, 1 and a subpath length of 4.
LengthData::LengthData(GkPathRef path)
{
    Gk::Point current{0, 0};
    std::optional<Gk::Point> start;
    double acc = 0;
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        // Read before a close adds its subpath, so the close itself still belongs to the subpath
        // it ends.
        elementToSubpathIndex.push_back(static_cast<int64_t>(subpathLengths.size()));
        auto addLength = [&](double len) {
            elementLengths.push_back({acc, len});
            totalLength += len;
            acc = len + acc;
        };
        switch (e.type) {
        case kGkPathElementMoveToPoint:
            elementLengths.push_back({acc, 0});
            start = current = e.points[0];
            break;
        case kGkPathElementAddLineToPoint:
        case kGkPathElementAddQuadCurveToPoint:
        case kGkPathElementAddCurveToPoint: {
            const int n = Platform::pointCount(e.type);
            GkPoint pts[4] = {current};
            for (int i = 0; i < n; ++i)
                pts[i + 1] = e.points[i];
            addLength(GkSegmentLength(pts, static_cast<uint64_t>(n + 1), kLengthTolerance));
            current = e.points[n - 1];
            break;
        }
        case kGkPathElementCloseSubpath: {
            double len = 0;
            if (!start) {
                current = {0, 0};
            } else if (!(start->x == current.x && start->y == current.y)) {
                GkPoint pts[2] = {current, *start};
                len = GkSegmentLength(pts, 2, kLengthTolerance);
                current = *start;
            }
            // Added even when len is 0, as elementLengths must keep one entry per path element.
            addLength(len);
            subpathLengths.push_back(acc);
            acc = 0;
            start.reset();
            break;
        }
        default:
            TESSARY_FATAL("Fatal error");
        }
    });
}

// With a start length of 2, a length of 4 and a fraction of 0.25 the answer is 3. The fraction is
// not clamped; an element without length answers with its start, and an index out of range with
// nothing.
std::optional<double> LengthData::length(int64_t element, double elementFraction) const
{
    if (element < 0 || static_cast<size_t>(element) >= elementLengths.size())
        return std::nullopt;
    const ElementLength &e = elementLengths[static_cast<size_t>(element)];
    if (e.length > 0)
        return e.startLength + elementFraction * e.length;
    return e.startLength;
}

std::optional<std::pair<ElementDistance, ElementDistance>>
LengthData::convertToElementKeyframe(const RawClipStrokeKeyframe &keyframe) const
{
    const auto [lo, hi] = keyframe.subpathBounds();
    const int64_t s0 = keyframe.distance0.subpathIndex();
    const int64_t s1 = keyframe.distance1.subpathIndex();
    const auto validSubpath = [&](int64_t s) { return s >= 0 && static_cast<size_t>(s) < subpathLengths.size(); };
    if (!validSubpath(s0) || !validSubpath(s1) || elementLengths.empty())
        return std::nullopt;

    const float f0 = keyframe.distance0.rawValue - std::floor(keyframe.distance0.rawValue);
    const float f1 = keyframe.distance1.rawValue - std::floor(keyframe.distance1.rawValue);
    // A fraction of 0.25 on a subpath of length 8 gives the target distance 2.
    const double target0 = static_cast<double>(f0) * subpathLengths[static_cast<size_t>(s0)];
    const double target1 = static_cast<double>(f1) * subpathLengths[static_cast<size_t>(s1)];

    std::optional<ElementDistance> d0, d1;
    for (size_t i = 0; i < elementLengths.size(); ++i) {
        const int64_t sub = elementToSubpathIndex[i];
        if (sub < lo)
            continue;
        const double start = elementLengths[i].startLength;
        const double length = elementLengths[i].length;
        const double end = start + length;
        // The first element ending beyond the target wins: target 2 in an element from 1 to 5
        // gives the fraction 0.25. A target exactly on a joint goes to the following element, and
        // the small slack does the same for an end barely above target0.
        if (!d0 && sub == s0 && end > target0 + 2.220446049250313e-16)
            d0 = ElementDistance{static_cast<int64_t>(i), length == 0 ? 0 : (target0 - start) / length};
        if (!d1 && sub == s1 && end > target1)
            d1 = ElementDistance{static_cast<int64_t>(i), length == 0 ? 0 : (target1 - start) / length};
        if ((d0 && d1) || sub > hi)
            break;
    }
    if (d0 && d1)
        return std::make_pair(*d0, *d1);
    // A subpath of length 0 ends up here, because none of its elements ends beyond the target 0.
    return std::nullopt;
}

} // namespace VexillaLib::PathTypes
