/*
 * Converts outlines between the platform path and a list of segment values, and hashes both forms.
 * Reading and replaying follow the element order, so the segments describe the same drawing steps
 * in both directions. The hashes mix in kinds, points and order through the shared `combine` and
 * `ofDouble`.
 */
#include "TessaryShared/geometry/SendablePath.h"

#include "TessaryShared/geometry/DrawGuideHash.h"

namespace TessaryShared {

using DrawGuideHash::combine;
using DrawGuideHash::ofDouble;

SendablePath::SendablePath(GkPathRef gkPath)
{
    // A null path leaves the segment list empty, so it compares equal to a default-constructed
    // value.
    if (!gkPath)
        return;
    Platform::forEachElement(gkPath, [this](const GkPathElement &e) {
        switch (e.type) {
        case kGkPathElementMoveToPoint: segments.emplace_back(Move{e.points[0]}); break;
        case kGkPathElementAddLineToPoint: segments.emplace_back(Line{e.points[0]}); break;
        case kGkPathElementAddQuadCurveToPoint: segments.emplace_back(QuadCurve{e.points[0], e.points[1]}); break;
        case kGkPathElementAddCurveToPoint:
            segments.emplace_back(CubicCurve{e.points[0], e.points[1], e.points[2]});
            break;
        case kGkPathElementCloseSubpath: segments.emplace_back(Close{}); break;
        default: break;
        }
    });
}

Platform::GkPathPtr SendablePath::gkPath() const
{
    Platform::GkMutablePathPtr path;
    for (const auto &segment : segments) {
        std::visit(
            [&path](const auto &s) {
                using S = std::decay_t<decltype(s)>;
                // Each kind needs its own branch, since the last `else` takes whatever is left as
                // a close. A new alternative in `Segment` must be added here and in the
                // constructor's switch.
                if constexpr (std::is_same_v<S, Move>)
                    path.moveTo(s.point.x, s.point.y);
                else if constexpr (std::is_same_v<S, Line>)
                    path.lineTo(s.point.x, s.point.y);
                else if constexpr (std::is_same_v<S, QuadCurve>)
                    path.quadTo(s.control.x, s.control.y, s.end.x, s.end.y);
                else if constexpr (std::is_same_v<S, CubicCurve>)
                    path.cubicTo(s.control1.x, s.control1.y, s.control2.x, s.control2.y, s.end.x, s.end.y);
                else
                    path.close();
            },
            segment);
    }
    return path.snapshot();
}

std::size_t hashOfPath(GkPathRef path)
{
    std::size_t seed = 0;
    // Null and empty paths both hash to 0.
    if (!path || GkPathIsEmpty(path))
        return seed;
    Platform::forEachElement(path, [&seed](const GkPathElement &e) {
        // The kind goes in before the points, so a move and a line to the same point feed
        // different values into the hash. `pointCount` limits the loop to the points this kind
        // really has.
        combine(seed, static_cast<std::size_t>(e.type));
        for (int i = 0; i < Platform::pointCount(e.type); ++i) {
            combine(seed, ofDouble(e.points[i].x));
            combine(seed, ofDouble(e.points[i].y));
        }
    });
    return seed;
}

} // namespace TessaryShared

std::size_t std::hash<TessaryShared::SendablePath::Segment>::operator()(
    const TessaryShared::SendablePath::Segment &segment) const noexcept
{
    using namespace TessaryShared;
    // The variant index is the starting seed: a move to (1,2) starts from 0 and a line to (1,2)
    // from 1. Reordering the alternatives changes the hashes.
    std::size_t seed = segment.index();
    auto point = [&seed](const GkPoint &p) {
        // `ofDouble` maps -0 to 0, which is needed because segment equality treats them as equal
        // and equal keys must have equal hashes.
        combine(seed, ofDouble(p.x));
        combine(seed, ofDouble(p.y));
    };
    std::visit(
        [&point](const auto &s) {
            using S = std::decay_t<decltype(s)>;
            // A close has no points and no branch, so its hash is just its index, 4.
            if constexpr (std::is_same_v<S, SendablePath::Move> || std::is_same_v<S, SendablePath::Line>) {
                point(s.point);
            } else if constexpr (std::is_same_v<S, SendablePath::QuadCurve>) {
                point(s.control);
                point(s.end);
            } else if constexpr (std::is_same_v<S, SendablePath::CubicCurve>) {
                point(s.control1);
                point(s.control2);
                point(s.end);
            }
        },
        segment);
    return seed;
}

std::size_t std::hash<TessaryShared::SendablePath>::operator()(const TessaryShared::SendablePath &path) const noexcept
{
    // Starts from the segment count, then mixes in each segment's hash in order. `hashOfPath`
    // starts from 0 and mixes the coordinates directly, so the two hashes must not be compared
    // with each other.
    std::size_t seed = path.segments.size();
    for (const auto &segment : path.segments)
        TessaryShared::DrawGuideHash::combine(seed, std::hash<TessaryShared::SendablePath::Segment>{}(segment));
    return seed;
}
