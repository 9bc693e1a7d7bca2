// A cubic timing curve on the unit square, its ends fixed at (0, 0) and (1, 1):
// x is the fraction of elapsed time, y the fraction of progress.
#pragma once

#include <cmath>

namespace TessaryShared {

struct SymbolAnimationCurvePoints {
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;

    constexpr SymbolAnimationCurvePoints() = default;
    constexpr SymbolAnimationCurvePoints(double x1, double y1, double x2, double y2)
        : x1(x1), y1(y1), x2(x2), y2(y2) {}

    // Curves whose control points differ by less than 0.005 per field are
    // the same curve to the eye.
    friend bool operator==(const SymbolAnimationCurvePoints &a, const SymbolAnimationCurvePoints &b)
    {
        constexpr double tolerance = 0.005;
        return std::abs(a.x1 - b.x1) < tolerance && std::abs(a.y1 - b.y1) < tolerance
            && std::abs(a.x2 - b.x2) < tolerance && std::abs(a.y2 - b.y2) < tolerance;
    }
};

} // namespace TessaryShared
