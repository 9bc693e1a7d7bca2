// Vector arithmetic on platform points for the draw-guide geometry.
#pragma once

#include "platform/geometry/GkPath.h"

#include <cmath>

namespace TessaryShared::PointMath {

inline GkPoint add(GkPoint a, GkPoint b) { return {a.x + b.x, a.y + b.y}; }
inline GkPoint sub(GkPoint a, GkPoint b) { return {a.x - b.x, a.y - b.y}; }
inline GkPoint scale(GkPoint a, double s) { return {a.x * s, a.y * s}; }
inline GkPoint lerp(GkPoint a, GkPoint b, double t) { return add(a, scale(sub(b, a), t)); }
inline double dot(GkPoint a, GkPoint b) { return a.x * b.x + a.y * b.y; }
inline double squaredLength(GkPoint v) { return dot(v, v); }
inline double distance(GkPoint a, GkPoint b) { return std::sqrt(squaredLength(sub(a, b))); }
// Exact comparison of both coordinates.
inline bool same(GkPoint a, GkPoint b) { return a.x == b.x && a.y == b.y; }
// A unit vector, or the zero vector as it is.
inline GkPoint normalized(GkPoint v)
{
    const double length = std::sqrt(squaredLength(v));
    return length > 0 ? scale(v, 1 / length) : v;
}

} // namespace TessaryShared::PointMath
