/*
 * Evaluates and cuts timing curves by treating x and y as two separate cubics of one shared
 * parameter. A lookup solves one axis for the parameter, then samples the other axis there.
 * Slicing uses the same solver to turn fractions into parameters, then splits and rescales.
 * Lookups, splits and slices first swap a curve with a non-finite field for the identity, so their
 * arithmetic starts from finite control values.
 */
#include "TessaryShared/animationvalues/SymbolAnimationCurvePoints.h"

namespace TessaryShared {

namespace {

// The cubic ((a t + b) t + c) t.
struct Polynomial {
    double a = 0, b = 0, c = 0;

    // Through 0 and 1, with the inner control values p1 and p2.
    static Polynomial through(double p1, double p2)
    {
        // The coefficients add up to 1, which makes the cubic end at 1. For p1 = 1/3 and p2 = 2/3,
        // c = 1 and a = b = 0, a straight line.
        const double c = 3 * p1;
        const double b = 3 * (p2 - p1) - c;
        return {1 - c - b, b, c};
    }

    double sample(double t) const { return ((a * t + b) * t + c) * t; }
    double derivative(double t) const { return (3 * a * t + 2 * b) * t + c; }
    double solve(double value) const
    {
        return SymbolAnimationCurvePoints::solveCurveX(value, SymbolAnimationCurvePoints::solverEpsilon, a, b, c);
    }
};

const SymbolAnimationCurvePoints &usable(const SymbolAnimationCurvePoints &curve)
{
    return curve.isFinite() ? curve : SymbolAnimationCurvePoints::identity;
}

// (value - origin) / scale, or fallback where the scale has shrunk to nothing.
double rescaled(double value, double origin, double scale, double fallback)
{
    if (scale == 0)
        return fallback;
    const double result = (value - origin) / scale;
    // A tiny scale can still overflow the division, hence the second check.
    return std::isfinite(result) ? result : fallback;
}

} // namespace

SymbolAnimationCurvePoints SymbolAnimationCurvePoints::normalizing(GkPoint p1, GkPoint cp1, GkPoint cp2, GkPoint p2)
{
    const double width = p2.x - p1.x, height = p2.y - p1.y;
    // A segment without width or height divides by 0 here; the non-finite field then makes the
    // whole curve act as the identity, on both axes.
    return {(cp1.x - p1.x) / width, (cp1.y - p1.y) / height, (cp2.x - p1.x) / width, (cp2.y - p1.y) / height};
}

double SymbolAnimationCurvePoints::solveCurveX(double x, double epsilon, double a, double b, double c)
{
    if (std::isnan(x))
        return 0;
    const Polynomial curve{a, b, c};
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = curve.sample(t) - x;
        if (std::abs(error) < epsilon)
            return t;
        const double derivative = curve.derivative(t);
        // Dividing by a nearly flat slope would throw t far away, so the search moves on to
        // bisection.
        if (std::abs(derivative) < 1e-6)
            break;
        t -= error / derivative;
    }

    // Reached only when Newton's method fails; until then x outside 0...1 may solve to t outside
    // it. On the identity curve 1.2 gives 1.2.
    if (x < 0)
        return 0;
    if (x > 1)
        return 1;
    double lower = 0, upper = 1;
    t = x;
    // The cap ends the search even if rounding keeps the error from falling below epsilon.
    for (int i = 0; i < 1024; ++i) {
        const double error = curve.sample(t) - x;
        if (std::abs(error) < epsilon)
            return t;
        if (error < 0)
            lower = t;
        else
            upper = t;
        t = (upper - lower) * 0.5 + lower;
        if (!(upper > lower))
            break;
    }
    return t;
}

double SymbolAnimationCurvePoints::yValue(double atX) const
{
    const auto &curve = usable(*this);
    const Polynomial x = Polynomial::through(curve.x1, curve.x2), y = Polynomial::through(curve.y1, curve.y2);
    // For (0.33, 0, 0.67, 1) at 0.5, x gives t = 0.5, and y = 3t² - 2t³ gives 0.5.
    return y.sample(x.solve(atX));
}

double SymbolAnimationCurvePoints::xValue(double atY) const
{
    const auto &curve = usable(*this);
    const Polynomial x = Polynomial::through(curve.x1, curve.x2), y = Polynomial::through(curve.y1, curve.y2);
    // Where y overshoots, several times can share one progress value; the result is the one the
    // solver lands on.
    return x.sample(y.solve(atY));
}

std::pair<SymbolAnimationCurvePoints, SymbolAnimationCurvePoints> SymbolAnimationCurvePoints::split(double t) const
{
    const auto &curve = usable(*this);
    // The ends need no arithmetic: one half is the whole curve, the other a point.
    if (!(t > 0))
        return {identity, curve};
    if (t >= 1)
        return {curve, identity};

    auto lerp = [t](GkPoint a, GkPoint b) { return GkPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    const GkPoint p0{0, 0}, p1 = curve.p1(), p2 = curve.p2(), p3{1, 1};
    // De Casteljau's construction: p is the cut point, p01 and p012 control the first half, p123
    // and p23 the second.
    const GkPoint p01 = lerp(p0, p1), p12 = lerp(p1, p2), p23 = lerp(p2, p3);
    const GkPoint p012 = lerp(p01, p12), p123 = lerp(p12, p23);
    const GkPoint p = lerp(p012, p123);

    const SymbolAnimationCurvePoints first(rescaled(p01.x, 0, p.x, identity.x1), rescaled(p01.y, 0, p.y, identity.y1),
                                           rescaled(p012.x, 0, p.x, identity.x2),
                                           rescaled(p012.y, 0, p.y, identity.y2));
    const SymbolAnimationCurvePoints second(
        rescaled(p123.x, p.x, 1 - p.x, identity.x1), rescaled(p123.y, p.y, 1 - p.y, identity.y1),
        rescaled(p23.x, p.x, 1 - p.x, identity.x2), rescaled(p23.y, p.y, 1 - p.y, identity.y2));
    return {first, second};
}

namespace {

// Cut at the parameter where `axis` reaches a, then, on the rest, where it
// reaches b's share of what is left.
template <class Solve>
SymbolAnimationCurvePoints slice(const SymbolAnimationCurvePoints &curve, double a, double b, Solve solve)
{
    const SymbolAnimationCurvePoints rest = curve.split(solve(curve, a)).second;
    // With a = 0.2 and b = 0.6, the share is 0.4 / 0.8 = 0.5 of the rest.
    const double share = (b - a) / (1 - a);
    if (!std::isfinite(share))
        return SymbolAnimationCurvePoints::identity;
    // The rest has been rescaled, so its parameter must be solved anew.
    return rest.split(solve(rest, share)).first;
}

} // namespace

SymbolAnimationCurvePoints SymbolAnimationCurvePoints::sliceFromX1(double a, double b) const
{
    // The curve is cleaned before slicing because the lambda reads its fields directly.
    return slice(usable(*this), a, b, [](const SymbolAnimationCurvePoints &curve, double value) {
        return Polynomial::through(curve.x1, curve.x2).solve(value);
    });
}

SymbolAnimationCurvePoints SymbolAnimationCurvePoints::sliceFromY1(double a, double b) const
{
    return slice(usable(*this), a, b, [](const SymbolAnimationCurvePoints &curve, double value) {
        return Polynomial::through(curve.y1, curve.y2).solve(value);
    });
}

} // namespace TessaryShared
