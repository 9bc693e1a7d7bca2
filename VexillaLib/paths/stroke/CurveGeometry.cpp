/*
 * Measures, splits and evaluates the line, quadratic and cubic segments of a path, and converts
 * arc lengths to curve parameters. An index method yields the parameter at which split then cuts.
 * Quadratics are measured by recursive halving and inverted by bisection. Cubics hand both jobs to
 * cubic_length and cubic_index, which walk the same CubicIterator points, so for one tolerance a
 * length and a position along it agree. Curve lengths are sums of chords and therefore
 * approximations.
 */
#include "VexillaLib/paths/stroke/CurveGeometry.h"
#include "VexillaLib/paths/stroke/GkPathClipStroke.h"

#include <algorithm>
#include <cmath>

namespace Gk {

namespace {

// A Bézier curve stays within the hull of its control points, so this box contains it but can be
// larger: (0, 0), (5, 10), (10, 0) gives a height of 10 although the curve rises only to 5. The
// list must not be empty.
GkRect controlBounds(std::initializer_list<Point> points)
{
    double minX = points.begin()->x, minY = points.begin()->y;
    double maxX = minX, maxY = minY;
    for (Point p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

// Compared with squared lengths, so it corresponds to a distance of 0.0001.
constexpr double kTangentEpsilon = 1e-8;

// Both halves of a quadratic are equally flat, so measuring to this depth is
// 2^depth chords. A curve still not flat there is huge (|a| > 2·4^10, far
// beyond any glyph); its 1024 chords are within a fraction of a thousandth of
// its length, and deeper levels would cost 2^depth calls per measurement on
// hostile coordinates (and measuring runs inside bisections).
constexpr int kQuadraticWorkDepth = 10;

} // namespace

// The two early returns also cover a zero-length line, so the division never sees a zero length.
double LineSegment::index(double d) const
{
    if (d <= 0)
        return 0;
    double len = length();
    if (d >= len)
        return 1;
    return d / len;
}

std::pair<LineSegment, LineSegment> LineSegment::split(double t) const
{
    Point m = lerp(p0, p1, t);
    return {{p0, m}, {m, p1}};
}

Quadratic::Quadratic(Point q0, Point q1, Point q2)
    : p0(q0), p1(q1), p2(q2),
      b{2 * (q1.x - q0.x), 2 * (q1.y - q0.y)},
      a{q2.x - 2 * q1.x + q0.x, q2.y - 2 * q1.y + q0.y}
{
}

GkRect Quadratic::bounds() const { return controlBounds({p0, p1, p2}); }

Point Quadratic::evaluate(double t) const
{
    return {(a.x * t + b.x) * t + p0.x, (a.y * t + b.y) * t + p0.y};
}

Vector Quadratic::derivative(double t) const { return {2 * a.x * t + b.x, 2 * a.y * t + b.y}; }

// The tolerance is compared with a squared length, which saves the square root; callers pass a
// squared distance.
bool Quadratic::is_flat_(double tolerance) const
{
    Vector d{p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y};
    return d.squared_length() < tolerance;
}

double Quadratic::length(int depth) const
{
    Vector d{p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y};
    // Each halving divides the second difference by 4 and its square by 16. A difference of 40
    // gives 1600, then 100, 6.25 and 0.39, so such a curve is measured as 8 chords.
    double flatness = d.squared_length();
    // A non-finite curve never flattens; its chord is as good an answer as any.
    if (depth > 32 || depth > kQuadraticWorkDepth || flatness < 4 || !std::isfinite(flatness))
        return distance(p0, p2);
    auto [first, second] = split(0.5);
    return first.length(depth + 1) + second.length(depth + 1);
}

std::pair<Quadratic, Quadratic> Quadratic::split(double t) const
{
    Point q0 = lerp(p0, p1, t);
    Point q1 = lerp(p1, p2, t);
    Point m = lerp(q0, q1, t);
    return {Quadratic(p0, q0, m), Quadratic(m, q1, p2)};
}

// Bisects on the length of the left part, which grows with the parameter. The interval drops below
// 0.0001 after 14 halvings, each of which measures a new split, so this costs far more than a
// single length call.
double Quadratic::index(double d) const
{
    if (d <= 0)
        return 0;
    if (d >= length(0))
        return 1;
    double lo = 0, hi = 1;
    while (hi - lo > 0.0001) {
        double mid = (lo + hi) / 2;
        if (split(mid).first.length(0) > d)
            hi = mid;
        else
            lo = mid;
    }
    return (lo + hi) / 2;
}

Cubic::Cubic(Point q0, Point q1, Point q2, Point q3)
    : p0(q0), p1(q1), p2(q2), p3(q3),
      c1{3 * (q1.x - q0.x), 3 * (q1.y - q0.y)},
      c2{3 * (q2.x - 2 * q1.x + q0.x), 3 * (q2.y - 2 * q1.y + q0.y)},
      c3{q3.x - 3 * q2.x + 3 * q1.x - q0.x, q3.y - 3 * q2.y + 3 * q1.y - q0.y}
{
}

GkRect Cubic::bounds() const { return controlBounds({p0, p1, p2, p3}); }

Point Cubic::evaluate(double t) const
{
    return {((c3.x * t + c2.x) * t + c1.x) * t + p0.x, ((c3.y * t + c2.y) * t + c1.y) * t + p0.y};
}

Vector Cubic::derivative(double t) const
{
    // At the exact ends the polynomial gives a zero vector when a control point coincides with its
    // endpoint, so the fallbacks below supply a direction instead.
    if (t == 0)
        return tangent_at_0();
    if (t == 1)
        return tangent_at_1();
    return {c1.x + 2 * c2.x * t + 3 * c3.x * t * t, c1.y + 2 * c2.y * t + 3 * c3.y * t * t};
}

// Takes the first control point that is clearly apart from p0. With p1 on p0 the direction comes
// from p2, then from p3; if all four coincide the result is a zero vector.
Vector Cubic::tangent_at_0() const
{
    Vector v = p1 - p0;
    if (v.squared_length() > kTangentEpsilon)
        return v;
    v = p2 - p0;
    if (v.squared_length() > kTangentEpsilon)
        return v;
    return p3 - p0;
}

Vector Cubic::tangent_at_1() const
{
    Vector v = p3 - p2;
    if (v.squared_length() > kTangentEpsilon)
        return v;
    v = p3 - p1;
    if (v.squared_length() > kTangentEpsilon)
        return v;
    return p3 - p0;
}

Vector Cubic::second_derivative(double t) const
{
    return {2 * c2.x + 6 * c3.x * t, 2 * c2.y + 6 * c3.y * t};
}

double Cubic::curvature(double t) const
{
    Vector d = derivative(t);
    Vector s = second_derivative(t);
    double len = d.length();
    return (d.x * s.y - s.x * d.y) / (len * len * len);
}

bool Cubic::is_flat_(double tolerance) const
{
    Vector u{3 * p1.x - 2 * p0.x - p3.x, 3 * p1.y - 2 * p0.y - p3.y};
    Vector v{3 * p2.x - 2 * p3.x - p0.x, 3 * p2.y - 2 * p3.y - p0.y};
    return std::max(u.x * u.x, v.x * v.x) + std::max(u.y * u.y, v.y * v.y) < tolerance;
}

double Cubic::length(double tolerance) const { return Qv::cubic_length(p0, p1, p2, p3, tolerance); }

double Cubic::index(double d, double tolerance) const { return Qv::cubic_index(p0, p1, p2, p3, d, tolerance); }

// Repeated interpolation; both halves receive the same m, so they join without a gap.
std::pair<Cubic, Cubic> Cubic::split(double t) const
{
    Point q01 = lerp(p0, p1, t);
    Point q12 = lerp(p1, p2, t);
    Point q23 = lerp(p2, p3, t);
    Point r0 = lerp(q01, q12, t);
    Point r1 = lerp(q12, q23, t);
    Point m = lerp(r0, r1, t);
    return {Cubic(p0, q01, r0, m), Cubic(m, r1, q23, p3)};
}

// Solves 6·k3·t + 2·k2 = 0, the zero of one coordinate's second derivative, and accepts it only
// strictly inside the curve. With k3 = -2 and k2 = 3 the result is 0.5.
std::pair<bool, double> Cubic::get_inflection_point(double k3, double k2)
{
    if (k3 != 0) {
        double t = -k2 / (3 * k3);
        if (t > 0 && t < 1)
            return {true, t};
    }
    return {false, -1};
}

// Handles x and y separately and returns the parameters in ascending order, with -1 in unused
// slots. Two that nearly coincide are merged, so a caller does not split twice at one place.
std::pair<double, double> Cubic::inflection_points_classic() const
{
    auto [foundX, tx] = get_inflection_point(c3.x, c2.x);
    auto [foundY, ty] = get_inflection_point(c3.y, c2.y);
    if (foundX && foundY) {
        if (std::fabs(tx - ty) < 1e-6)
            return {tx, -1};
        return {std::min(tx, ty), std::max(tx, ty)};
    }
    if (foundX)
        return {tx, -1};
    if (foundY)
        return {ty, -1};
    return {-1, -1};
}

double Cubic::squared_distance(double t) const { return evaluate(t).vector().squared_length(); }

bool Cubic::is_near(Point point, double t, double tolerance) const
{
    static const double G = 0.6180339887498949;
    const double C = 1 - G;
    const double tol2 = tolerance * tolerance;
    auto D = [&](double s) { return (evaluate(s) - point).squared_length(); };

    double d0 = D(0), d1 = D(1), dt = D(t);
    if (tol2 > d0 || tol2 > d1 || tol2 > dt)
        return true;
    // The search needs a bracket, with the distance at t below that at both ends; otherwise it
    // gives up. It follows one minimum, so the result depends on t.
    if (dt >= d0 || dt >= d1)
        return false;

    // Golden-section search on [0, 1] with t as one inner point.
    double x0 = 0, x3 = 1, x1, x2;
    if (t > 0.5) {
        x2 = t;
        x1 = G * t;
    } else {
        x1 = t;
        x2 = t + C * (1 - t);
    }
    double f1 = D(x1), f2 = D(x2);
    // The sample at t was tested above, so only the newly placed one is checked.
    if (tol2 >= (x1 == t ? f2 : f1))
        return true;
    // Bounded so that a NaN bracket cannot spin forever.
    for (int i = 0; i < 200 && std::fabs(x3 - x0) > 3e-8 * (std::fabs(x1) + std::fabs(x2)); ++i) {
        // The side that cannot hold the minimum is dropped and one inner sample is reused, so each
        // step evaluates the curve once. The assignments must keep this order, as each reads a
        // value the next overwrites.
        if (f2 < f1) {
            x0 = x1;
            x1 = x2;
            x2 = G * x2 + C * x3;
            f1 = f2;
            f2 = D(x2);
            if (tol2 >= f2)
                return true;
        } else {
            x3 = x2;
            x2 = x1;
            x1 = G * x1 + C * x0;
            f2 = f1;
            f1 = D(x1);
            if (tol2 >= f1)
                return true;
        }
    }
    return false;
}

} // namespace Gk

namespace Qv {

int CubicIterator::segment_count(Gk::Point p0, Gk::Point p1, Gk::Point p2, Gk::Point p3, double tolerance)
{
    Gk::Vector d1{std::fabs(p2.x - 2 * p1.x + p0.x), std::fabs(p2.y - 2 * p1.y + p0.y)};
    Gk::Vector d2{std::fabs(p3.x - 2 * p2.x + p1.x), std::fabs(p3.y - 2 * p2.y + p1.y)};
    // Componentwise maximum; a NaN second operand yields the first.
    Gk::Vector m{d2.x > d1.x ? d2.x : d1.x, d2.y > d1.y ? d2.y : d1.y};
    // A larger second difference m or a smaller tolerance gives more chords: a length of 12 with
    // tolerance 0.25 gives the root of 36, so 6. A zero tolerance leads to a non-finite n and a
    // count of 0.
    double n = std::ceil(std::sqrt(m.length() * 0.75 / tolerance));
    if (!std::isfinite(n))
        return 0;
    if (n < 1)
        return p0 == p3 ? 0 : 1;
    return n > 1024 ? 1024 : static_cast<int>(n);
}

// Sets up forward differences, so each later point costs only additions. n must be positive,
// because the step is 1 / n.
CubicIterator::CubicIterator(Gk::Point p0, Gk::Point p1, Gk::Point p2, Gk::Point p3, int n) : point_(p0)
{
    const Gk::Cubic c(p0, p1, p2, p3);
    const float hf = 1.0f / static_cast<float>(n);
    const float h2f = hf * hf;
    const float h3f = h2f * hf;
    const double h = hf, h2 = h2f, h3 = h3f;
    first_ = c.c1 * h + c.c2 * h2 + c.c3 * h3;
    second_ = c.c2 * (2 * h2) + c.c3 * (6 * h3);
    third_ = c.c3 * (6 * h3);
}

Gk::Point CubicIterator::next()
{
    // Each sum must use the difference from before its own update. For t cubed with a step of 1
    // the differences start at 1, 6 and 6, and the points come out as 1, 8, 27.
    point_ += first_;
    first_ += second_;
    second_ += third_;
    return point_;
}

double cubic_length(Gk::Point p0, Gk::Point p1, Gk::Point p2, Gk::Point p3, double tolerance)
{
    int n = CubicIterator::segment_count(p0, p1, p2, p3, tolerance);
    if (n <= 0)
        return 0;
    CubicIterator it(p0, p1, p2, p3, n);
    double total = 0;
    Gk::Point previous = it.point();
    for (int i = 0; i < n; ++i) {
        Gk::Point p = it.next();
        total += Gk::distance(previous, p);
        previous = p;
    }
    return total;
}

double cubic_index(Gk::Point p0, Gk::Point p1, Gk::Point p2, Gk::Point p3, double d, double tolerance)
{
    // Written as a negation so that a NaN distance also returns 0.
    if (!(d > 0))
        return 0;
    int n = CubicIterator::segment_count(p0, p1, p2, p3, tolerance);
    if (n <= 0)
        return 1;
    CubicIterator it(p0, p1, p2, p3, n);
    double cumulative = 0;
    Gk::Point previous = it.point();
    for (int i = 0; i < n; ++i) {
        Gk::Point p = it.next();
        double next = cumulative + Gk::distance(previous, p);
        // Interpolates within the chord that passes d. With 4 chords of 10 and d = 25, i is 2 and
        // the result (2 + 0.5) / 4 = 0.625. The divisor is positive because next exceeds d while
        // cumulative does not.
        if (next > d)
            return (i + (d - cumulative) / (next - cumulative)) / n;
        cumulative = next;
        previous = p;
    }
    return 1;
}

} // namespace Qv

// The number of points selects the curve type, and points must hold that many. The tolerance
// affects cubics only; a null pointer or another count yields 0.
extern "C" double GkSegmentLength(const GkPoint *points, uint64_t count, double tolerance)
{
    if (!points)
        return 0;
    switch (count) {
    case 2: return Gk::distance(points[0], points[1]);
    case 3: return Gk::Quadratic(points[0], points[1], points[2]).length(0);
    case 4: return Gk::Cubic(points[0], points[1], points[2], points[3]).length(tolerance);
    default: return 0;
    }
}
