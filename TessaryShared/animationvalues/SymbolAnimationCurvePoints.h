// A cubic timing curve on the unit square, its ends fixed at (0, 0) and (1, 1):
// x is the fraction of elapsed time, y the fraction of progress. The fields are
// not checked: y outside 0...1 overshoots, x outside is used as it is. A curve
// with a control point that is not finite acts as the identity curve.
#pragma once

#include "platform/geometry/GkPath.h"

#include <cmath>
#include <utility>

namespace TessaryShared {

struct SymbolAnimationCurvePoints {
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;

    // y = x: the curve every degenerate case falls back to.
    static const SymbolAnimationCurvePoints identity;
    // How close the solvers get: |x(t) - x| below this ends the search.
    static constexpr double solverEpsilon = 1e-5;

    constexpr SymbolAnimationCurvePoints() = default;
    constexpr SymbolAnimationCurvePoints(double x1, double y1, double x2, double y2)
        : x1(x1), y1(y1), x2(x2), y2(y2) {}

    // The curve of a cubic segment from p1 to p2 with controls cp1 and cp2,
    // the controls mapped into the box of p1 and p2, each axis on its own.
    static SymbolAnimationCurvePoints normalizing(GkPoint p1, GkPoint cp1, GkPoint cp2, GkPoint p2);

    GkPoint p1() const { return {x1, y1}; }
    GkPoint p2() const { return {x2, y2}; }
    void setP1(GkPoint p) { x1 = p.x, y1 = p.y; }
    void setP2(GkPoint p) { x2 = p.x, y2 = p.y; }

    bool isFinite() const
    {
        return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
    }

    // Progress at a time fraction, and the time fraction at a progress.
    double yValue(double atX) const;
    double xValue(double atY) const;

    // The two halves of the Bezier cut at curve parameter t (not at a time
    // fraction), each scaled back to the unit square. A half that has shrunk
    // to a point on an axis takes the identity curve's values on that axis.
    std::pair<SymbolAnimationCurvePoints, SymbolAnimationCurvePoints> split(double t) const;
    // The part between two time fractions, and between two progress values,
    // scaled to the unit square. A slice from 1 has nothing left: identity.
    SymbolAnimationCurvePoints sliceFromX1(double a, double b) const;
    SymbolAnimationCurvePoints sliceFromY1(double a, double b) const;

    // The parameter t at which the cubic ((a t + b) t + c) t reaches x:
    // Newton's method from t = x (8 steps), else bisection on 0...1 (x below 0
    // gives 0, above 1 gives 1). Not a number gives 0.
    static double solveCurveX(double x, double epsilon, double a, double b, double c);

    // Curves whose control points differ by less than 0.005 per field are
    // the same curve to the eye.
    friend bool operator==(const SymbolAnimationCurvePoints &a, const SymbolAnimationCurvePoints &b)
    {
        constexpr double tolerance = 0.005;
        return std::abs(a.x1 - b.x1) < tolerance && std::abs(a.y1 - b.y1) < tolerance
            && std::abs(a.x2 - b.x2) < tolerance && std::abs(a.y2 - b.y2) < tolerance;
    }
};

inline constexpr SymbolAnimationCurvePoints SymbolAnimationCurvePoints::identity{1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3};

} // namespace TessaryShared
