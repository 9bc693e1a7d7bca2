/*
 * Measures a cubic curve by halving it until its control points give a good enough estimate. The
 * exported functions pack their coordinates into four points for the measure functions, which
 * refuse unusable input through wholeCurve. Length and index share walk: it hands out pieces in
 * curve order, so a running sum is the arc length up to the next piece. The nearest search does
 * not use walk; within each half of the curve it keeps one side per step and drops the other. The
 * only shared state is the atomic flag of the log notice.
 */
#include "TessaryShared/geometry/BezierFunctions.h"

#include "TessaryShared/geometry/DrawLog.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <utility>

namespace {

using TessaryShared::BezierDetail::LengthWalk;
using TessaryShared::BezierDetail::ParameterWalk;

struct Vec {
    double x, y;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
// Components beyond about 1e154 overflow when squared and give infinity, which wholeCurve then
// refuses.
double norm(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }
double squaredDistance(Vec a, Vec b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }
Vec mid(Vec a, Vec b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// A part of the curve with its outer leg lengths (carried so that each pass
// measures only the middle leg and the chord) and its parameter span.
struct Piece {
    Vec p0, p1, p2, p3;
    double firstLeg, lastLeg, span;
};

struct Measure {
    double middleLeg, poly, chord;
    // The curve is no shorter than its chord and no longer than its control polygon, so chord 8
    // and polygon 10 give 9, off by at most 1.
    double estimate() const { return (poly + chord) / 2; }
};

Measure measure(const Piece &p)
{
    const double middle = norm(p.p2 - p.p1);
    return {middle, p.firstLeg + middle + p.lastLeg, norm(p.p3 - p.p0)};
}

// De Casteljau at 1/2.
std::pair<Piece, Piece> halves(const Piece &p)
{
    const Vec m01 = mid(p.p0, p.p1), m12 = mid(p.p1, p.p2), m23 = mid(p.p2, p.p3);
    const Vec l2 = mid(m01, m12), r1 = mid(m12, m23), m = mid(l2, r1);
    // m is the midpoint of l2 and r1, so this one length is the last leg of the first half and the
    // first leg of the second.
    const double inner = norm(m - l2);
    const double half = p.span / 2;
    return {Piece{p.p0, m01, l2, m, p.firstLeg / 2, inner, half}, Piece{m, r1, m23, p.p3, inner, p.lastLeg / 2, half}};
}

// The whole curve, or none when a leg length is not finite (a coordinate that
// is infinite or not a number, or a difference that overflows).
std::optional<Piece> wholeCurve(const GkPoint (&c)[4])
{
    const Vec p0{c[0].x, c[0].y}, p1{c[1].x, c[1].y}, p2{c[2].x, c[2].y}, p3{c[3].x, c[3].y};
    const double firstLeg = norm(p1 - p0), lastLeg = norm(p3 - p2);
    if (!std::isfinite(firstLeg + lastLeg) || !std::isfinite(norm(p2 - p1)) || !std::isfinite(norm(p3 - p0)))
        return std::nullopt;
    return Piece{p0, p1, p2, p3, firstLeg, lastLeg, 1.0};
}

// Depth-first halving, first half before second, so pieces are accepted in
// order of increasing parameter. A piece is accepted when `accept` says so or
// when 29 pieces are pending; `visit` sees every accepted piece and returns
// true to end the walk. Once `budget` pieces have been examined, every piece
// still open is accepted as it is. Returns the pieces examined within the
// budget; `budgetSpent` tells whether the budget ended the halving.
template <class Accept, class Visit>
int walk(const Piece &whole, int budget, bool &budgetSpent, Accept &&accept, Visit &&visit)
{
    // Bounds the stack, not the depth: a second half leaves the stack when it is taken up and can
    // be halved further. Accepting at a full stack keeps the push below inside the array.
    constexpr int maxPending = 29;
    Piece pending[maxPending];
    int pendingCount = 0;
    int passes = 0;
    budgetSpent = false;
    Piece current = whole;
    for (;;) {
        const Measure m = measure(current);
        const bool accepted = budgetSpent || pendingCount == maxPending || accept(current, m);
        if (!budgetSpent)
            ++passes;
        if (accepted) {
            if (visit(current, m) || pendingCount == 0)
                return passes;
            current = pending[--pendingCount];
        } else {
            const auto [first, second] = halves(current);
            pending[pendingCount++] = second;
            current = first;
        }
        // Tested after the step, so a walk that ends exactly on the budget has returned with
        // budgetSpent false. At most 30 pieces are left here, the current one and a full stack;
        // they are measured but not counted.
        if (passes == budget)
            budgetSpent = true;
    }
}

std::atomic<bool> lengthBudgetNoticeWritten{false};

// Bisection toward the nearer end of a piece with parameter interval [t0, t1].
double cubic_bezier_nearest_(Vec p0, Vec p1, Vec p2, Vec p3, double t0, double t1, double tolerance, const Vec &q,
                             double *squared, int *halvings)
{
    double d0 = squaredDistance(q, p0), d3 = squaredDistance(q, p3);
    // The ends are compared by squared distance: at tolerance 1, distances 10 and 10.04 (100 and
    // 100.8) stop the search, while 10 and 10.1 (100 and 102.01) continue it.
    const double limit = tolerance * tolerance;
    while (std::abs(d0 - d3) >= limit && *halvings < TessaryShared::BezierDetail::nearestBudget) {
        const double tm = t0 + (t1 - t0) / 2;
        const Vec m01 = mid(p0, p1), m12 = mid(p1, p2), m23 = mid(p2, p3);
        const Vec l2 = mid(m01, m12), r1 = mid(m12, m23), m = mid(l2, r1);
        if (d3 > d0) {
            p1 = m01, p2 = l2, p3 = m;
            t1 = tm;
        } else {
            p0 = m, p1 = r1, p2 = m23;
            t0 = tm;
        }
        d0 = squaredDistance(q, p0);
        d3 = squaredDistance(q, p3);
        ++*halvings;
    }
    *squared = (d0 + d3) / 2;
    return (t0 + t1) / 2;
}

} // namespace

namespace TessaryShared::BezierDetail {

LengthWalk measureLength(const GkPoint (&curve)[4], double tolerance)
{
    LengthWalk result;
    const auto whole = wholeCurve(curve);
    if (!whole || !(tolerance > 0))
        return result;
    double length = 0;
    // Accepted spans add up to 1, so a gap of tolerance * span per piece keeps the summed gap
    // within the tolerance, unless a full stack or the budget forces a piece through.
    result.passes = walk(
        *whole, lengthBudget, result.budgetSpent,
        [tolerance](const Piece &p, const Measure &m) { return tolerance * p.span >= m.poly - m.chord; },
        [&length](const Piece &, const Measure &m) {
            length += m.estimate();
            return false;
        });
    result.length = std::isfinite(length) ? length : 0;
    return result;
}

ParameterWalk measureIndex(const GkPoint (&curve)[4], double s, double tolerance)
{
    ParameterWalk result;
    const auto whole = wholeCurve(curve);
    if (!(s > 0) || !whole || !(tolerance > 0))
        return result;
    double length = 0, parameter = 0;
    std::optional<double> found;
    bool budgetSpent = false;
    result.passes = walk(
        *whole, indexBudget, budgetSpent,
        [tolerance](const Piece &p, const Measure &m) {
            // The legs must also be nearly equal: arc length then grows almost evenly with the
            // parameter, which the linear interpolation in the visitor relies on.
            return tolerance * p.span >= m.poly - m.chord &&
                   std::abs(p.firstLeg - m.middleLeg) + std::abs(p.lastLeg - m.middleLeg) < tolerance;
        },
        [&](const Piece &p, const Measure &m) {
            const double e = m.estimate();
            if (length + e >= s) {
                // With 3 of a piece's 12 units still to go, span 0.25 and parameter 0.5, this
                // gives 0.5 + 0.25 * 3 / 12 = 0.5625. e is above 0 here, because length is still
                // below s.
                found = std::min(1.0, parameter + p.span * (s - length) / e);
                return true;
            }
            length += e;
            parameter += p.span;
            return false;
        });
    // Nothing is found when s exceeds the measured length, and an infinite s can give NaN; both
    // end at 1.
    result.parameter = found && !std::isnan(*found) ? std::clamp(*found, 0.0, 1.0) : 1.0;
    return result;
}

ParameterWalk measureNearest(const GkPoint (&curve)[4], double tolerance, GkPoint point)
{
    ParameterWalk result;
    const auto whole = wholeCurve(curve);
    const Vec q{point.x, point.y};
    if (!whole || !(tolerance > 0) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
        !std::isfinite(squaredDistance(q, whole->p0)) || !std::isfinite(squaredDistance(q, whole->p3)))
        return result;
    // Halved first because a search over the whole curve would stop at once, at 0.5, whenever both
    // curve ends are equally far from the point, as on a closed loop.
    const auto [first, second] = halves(*whole);
    double firstSquared = 0, secondSquared = 0;
    const double a = cubic_bezier_nearest_(first.p0, first.p1, first.p2, first.p3, 0.0, 0.5, tolerance, q,
                                           &firstSquared, &result.passes);
    // A counter of its own gives the second half its full budget of halvings, whatever the first
    // half used.
    int secondPasses = 0;
    const double b = cubic_bezier_nearest_(second.p0, second.p1, second.p2, second.p3, 0.5, 1.0, tolerance, q,
                                           &secondSquared, &secondPasses);
    result.passes += secondPasses;
    result.parameter = firstSquared < secondSquared ? a : b;
    return result;
}

void resetLengthBudgetNotice() { lengthBudgetNoticeWritten = false; }

} // namespace TessaryShared::BezierDetail

extern "C" double cube_length(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                              double y3, double tolerance)
{
    const GkPoint curve[4] = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
    const LengthWalk walk = TessaryShared::BezierDetail::measureLength(curve, tolerance);
    // The flag is touched only once a budget is spent, and the exchange lets a single thread write
    // the notice.
    if (walk.budgetSpent && !lengthBudgetNoticeWritten.exchange(true))
        TessaryShared::drawLogger().info("Measuring a curve took more than %d pieces; the rest was estimated "
                                         "from chords and control polygons.",
                                         TessaryShared::BezierDetail::lengthBudget);
    return walk.length;
}

extern "C" double cube_index(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                             double y3, double s, double tolerance)
{
    const GkPoint curve[4] = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
    return TessaryShared::BezierDetail::measureIndex(curve, s, tolerance).parameter;
}

extern "C" double cubic_bezier_nearest(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                                       double y3, double tolerance, const GkPoint *point)
{
    if (!point)
        return 0;
    const GkPoint curve[4] = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
    return TessaryShared::BezierDetail::measureNearest(curve, tolerance, *point).parameter;
}
