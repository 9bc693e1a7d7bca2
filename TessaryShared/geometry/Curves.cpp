/*
 * Finds where the infinite line through a segment meets a quadratic or cubic curve. Each
 * `intersect` puts the curve's power form into the line's implicit equation, which leaves one
 * polynomial in the curve parameter t. The root solvers keep the real roots in [0, 1], and the
 * curve is then evaluated at each one. The functions share no state, and the order of the roots
 * carries through to the points.
 */
#include "TessaryShared/geometry/Curves.h"

#include <algorithm>
#include <cmath>

namespace TessaryShared {

namespace {

bool same(const GkPoint &a, const GkPoint &b) { return a.x == b.x && a.y == b.y; }

constexpr double snapToZero = 1e-10;

// Candidates near 0 become 0; only those in [0, 1] stay, in their order.
std::vector<double> keepUnitRoots(std::initializer_list<double> candidates)
{
    std::vector<double> roots;
    for (double r : candidates) {
        // Rounding can push a crossing at the curve's start just below 0: -3e-11 becomes 0 and
        // stays, while -1e-9 is dropped. A NaN fails both tests and is dropped too.
        if (std::abs(r) <= snapToZero)
            r = 0;
        if (r >= 0 && r <= 1)
            roots.push_back(r);
    }
    return roots;
}

// The parameters belong to the curve, not to the line, so the points come from the curve's own
// `pointAt`.
template <class Curve>
std::vector<GkPoint> pointsAt(const Curve &curve, const std::vector<double> &parameters)
{
    std::vector<GkPoint> points;
    points.reserve(parameters.size());
    for (const double t : parameters)
        points.push_back(curve.pointAt(t));
    return points;
}

} // namespace

bool Line::isZeroLength() const { return same(p0(), p1()); }
double Line::minX() const { return std::min(p0().x, p1().x); }
double Line::maxX() const { return std::max(p0().x, p1().x); }
double Line::minY() const { return std::min(p0().y, p1().y); }
double Line::maxY() const { return std::max(p0().y, p1().y); }
// t is not clamped: 0 gives p0, 1 gives p1, and values outside that range continue along the
// infinite line.
GkPoint Line::pointAt(double t) const { return {p0().x + t * dx(), p0().y + t * dy()}; }

bool Quad::isZeroLength() const { return same(p0(), p1()) && same(p1(), p2()); }
GkPoint Quad::pointAt(double t) const
{
    const double t2 = t * t;
    return {cxa() * t2 + cxb() * t + cxc(), cya() * t2 + cyb() * t + cyc()};
}

bool Cubic::isZeroLength() const { return same(p0(), p1()) && same(p1(), p2()) && same(p2(), p3()); }
GkPoint Cubic::pointAt(double t) const
{
    const double t2 = t * t, t3 = std::pow(t, 3);
    return {cxa() * t3 + cxb() * t2 + cxc() * t + cxd(), cya() * t3 + cyb() * t2 + cyc() * t + cyd()};
}

namespace CurveDetail {

std::vector<double> quadraticRoots(double a, double b, double c)
{
    if (a == 0) {
        // A constant has no single root to report, even when c is 0 too, so a curve lying wholly
        // on the line gives no points.
        if (b == 0)
            return {};
        return keepUnitRoots({-c / b});
    }
    const double disc = -4 * a * c + b * b;
    if (disc > 0) {
        const double root = std::sqrt(disc);
        // For 2t² - 3t + 1, disc is 1 and the candidates are 1, then 0.5: with a positive a the
        // larger root comes first.
        return keepUnitRoots({(-b + root) / (2 * a), (-b - root) / (2 * a)});
    }
    if (disc == 0)
        return keepUnitRoots({-b / (2 * a)});
    return {};
}

std::vector<double> cubicRoots(double a, double b, double c, double d)
{
    // The steps below divide by a, so an exact 0 must leave here; a cubic that is really a
    // quadratic or a straight line takes this way.
    if (a == 0)
        return quadraticRoots(b, c, d);
    // Substituting t = u + shift removes the square term and leaves u³ + pu + q = 0; adding shift
    // to each u turns it back into t.
    const double shift = -b / (3 * a);
    const double p = (3 * a * c - b * b) / (3 * a * a);
    const double numerator = std::fma(27, d * (a * a), std::fma(-9, a * b * c, 2 * b * b * b));
    const double q = numerator / (27 * a * a * a);
    const double disc = 27 * q * q + 4 * p * p * p;
    // Three distinct real roots. disc can only be negative when p is, so both square roots below
    // have positive arguments.
    if (disc < 0) {
        constexpr double twoPi = 6.283185307179586, fourPi = 12.566370614359172;
        const double m = 2 * std::sqrt(-p / 3);
        // Within [-1, 1] in exact arithmetic; rounding must not lose all three roots.
        const double phi = std::acos(std::clamp(3 * q / (2 * p) * std::sqrt(-3 / p), -1.0, 1.0));
        // For t³ - 1.5t² + 0.5t, shift is 0.5, p is -0.25 and q is 0, so phi is a quarter turn and
        // the exact candidates come as 1, 0, 0.5.
        return keepUnitRoots({shift + m * std::cos(phi / 3), shift + m * std::cos((phi + twoPi) / 3),
                              shift + m * std::cos((phi + fourPi) / 3)});
    }
    if (disc == 0) {
        if (p == 0)
            return keepUnitRoots({shift});
        // The simple root comes first, then the double root, listed once. For t³ - 2t² + t these
        // are 0 and 1.
        return keepUnitRoots({shift + 3 * q / p, shift - 3 * q / (2 * p)});
    }
    if (disc > 0) {
        // The radicand is disc / 108, so it is positive here. `cbrt` also accepts the negative
        // arguments that can follow.
        const double s = std::sqrt(q * q / 4 + p * p * p / 27);
        return keepUnitRoots({shift + std::cbrt(-q / 2 + s) + std::cbrt(-q / 2 - s)});
    }
    return {}; // not a number
}

} // namespace CurveDetail

std::vector<GkPoint> intersect(const Line &line, const Quad &curve)
{
    if (line.isZeroLength() || curve.isZeroLength())
        return {};
    const double dx = line.dx(), dy = line.dy();
    const double a = dy * curve.cxa() - dx * curve.cya();
    const double b = dy * curve.cxb() - dx * curve.cyb();
    // The constant term is the implicit equation at the curve's start. For the line (0,1)-(4,1)
    // and the curve (0,0), (1,2), (2,0) the polynomial is 16t² - 16t + 4, whose double root 0.5
    // gives the single touching point (1,1).
    const double c = line.ic() + (dy * curve.p0().x - dx * curve.p0().y);
    return pointsAt(curve, CurveDetail::quadraticRoots(a, b, c));
}

std::vector<GkPoint> intersect(const Line &line, const Cubic &curve)
{
    if (line.isZeroLength() || curve.isZeroLength())
        return {};
    const double dx = line.dx(), dy = line.dy();
    const double a = dy * curve.cxa() - dx * curve.cya();
    const double b = dy * curve.cxb() - dx * curve.cyb();
    const double c = dy * curve.cxc() - dx * curve.cyc();
    const double d = line.ic() + (dy * curve.p0().x - dx * curve.p0().y);
    return pointsAt(curve, CurveDetail::cubicRoots(a, b, c, d));
}

} // namespace TessaryShared
