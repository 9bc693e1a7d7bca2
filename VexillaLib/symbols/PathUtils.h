// Small path helpers: linear interpolation and splitting a Bézier segment.
#pragma once

#include "VexillaLib/paths/stroke/CurveGeometry.h"

#include <concepts>
#include <span>
#include <utility>
#include <vector>

namespace VexillaLib {

// a + (b - a) * v, in that order.
template <std::floating_point T>
T lerp(T a, T b, T v)
{
    return a + (b - a) * v;
}

// Points use Gk::lerp, which follows the same order per coordinate.

// De Casteljau split of a line (2 points), quadratic (3) or cubic (4) at t.
// Any other number of points is a programming error and stops the process.
std::pair<std::vector<Gk::Point>, std::vector<Gk::Point>> split(std::span<const Gk::Point> points, double t);

} // namespace VexillaLib
