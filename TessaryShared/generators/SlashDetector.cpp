/*
 * Rates how closely each subpath resembles a round-ended diagonal bar and reports the best one.
 * The score method rejects on point counts first, then fits an axis to the on-curve points and
 * tests its angle, the bar's proportions and the position of its tips. Only a subpath that passes
 * all of these gets a number, which then depends on the point counts alone.
 */
#include "TessaryShared/generators/SlashDetector.h"

#include "TessaryShared/geometry/PathElement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace TessaryShared {

std::vector<std::int64_t> SlashDetector::detectSlashes(GkPathRef path) const
{
    const auto subpaths = PathExtractor::extractSubpaths(path);
    std::optional<std::int64_t> best;
    double bestScore = 0;
    for (std::size_t i = 0; i < subpaths.size(); ++i) {
        const auto candidate = score(subpaths[i]);
        if (candidate && (!best || *candidate > bestScore)) {
            best = static_cast<std::int64_t>(i);
            bestScore = *candidate;
        }
    }
    return best ? std::vector<std::int64_t>{*best} : std::vector<std::int64_t>{};
}

std::optional<double> SlashDetector::score(const std::vector<PathElement> &subpath) const
{
    using Type = PathElement::ElementType;
    const bool curved = std::any_of(subpath.begin(), subpath.end(), [](const PathElement &e) {
        return e.type == Type::curveTo || e.type == Type::quadCurveTo;
    });
    if (!curved)
        return std::nullopt;
    const std::vector<GkPoint> on = GeometryHelpers::extractOnCurvePoints(subpath);
    const auto n = static_cast<long>(on.size());
    const auto m = static_cast<long>(GeometryHelpers::countOffCurvePoints(subpath));
    // At least eight control points also keeps the m - 8 below from going negative, so the penalty
    // is never less than 1.
    if (n < 4 || m < 8)
        return std::nullopt;

    // The principal axis of the on-curve points.
    double meanX = 0, meanY = 0;
    for (const auto &p : on)
        meanX += p.x, meanY += p.y;
    meanX /= static_cast<double>(n);
    meanY /= static_cast<double>(n);
    double sxx = 0, sxy = 0, syy = 0;
    for (const auto &p : on) {
        const double dx = p.x - meanX, dy = p.y - meanY;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    // The sums need no division by n, since a common factor does not change the angle. Points (0,
    // 0) and (10, -10) give sxx 50, sxy -50 and syy 50, hence half of -90, or -45 degrees.
    const double theta = 0.5 * std::atan2(2 * sxy, sxx - syy);
    const double degrees = 180 * theta / std::numbers::pi;
    const bool inGate = backslashDirectionOnly ? -maxAngle < degrees && degrees < -minAngle
                                               : minAngle < std::abs(degrees) && std::abs(degrees) < maxAngle;
    if (!inGate)
        return std::nullopt;

    // Extents along the axis (u) and across it (v); the v of the first point
    // at the smallest and at the largest u.
    const double cosine = std::cos(theta), sine = std::sin(theta);
    double minU = 0, maxU = 0, minV = 0, maxV = 0, vAtMinU = 0, vAtMaxU = 0;
    for (std::size_t i = 0; i < on.size(); ++i) {
        const double dx = on[i].x - meanX, dy = on[i].y - meanY;
        const double u = dx * cosine + dy * sine;
        const double v = -dx * sine + dy * cosine;
        // The first point seeds all the extremes; starting from zero would mix in a value that no
        // point has.
        if (i == 0) {
            minU = maxU = u;
            minV = maxV = vAtMinU = vAtMaxU = v;
            continue;
        }
        if (u < minU)
            minU = u, vAtMinU = v;
        if (u > maxU)
            maxU = u, vAtMaxU = v;
        minV = std::min(minV, v);
        maxV = std::max(maxV, v);
    }
    const double width = maxV - minV;
    // The width is tested first to avoid dividing by zero, and the negated form also rejects NaN.
    // A length of 90 with a width of 30 is exactly 3 and fails.
    if (!(width > 0) || !((maxU - minU) / width > 3))
        return std::nullopt;
    const double centre = (minV + maxV) / 2, tolerance = 0.1 * width;
    // Each tip must lie near the centre line, within 2 units for a width of 20. A square-cut end
    // fails because its extreme point is a corner, about half the width away.
    if (!(std::abs(vAtMinU - centre) < tolerance && std::abs(vAtMaxU - centre) < tolerance))
        return std::nullopt;

    // Eight control and six on-curve points give a penalty of 1 and a score of 1; ten and seven
    // give 2 + 1 + 1 = 4 and a score of 0.25.
    const long penalty = (m - 8) + std::labs(n - 6) + 1;
    return 1.0 / static_cast<double>(penalty);
}

} // namespace TessaryShared
