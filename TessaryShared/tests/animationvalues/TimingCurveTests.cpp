/*
 * Checks unit timing curves numerically: progress from time, time from progress, splitting,
 * slicing, tolerant equality and normalising. The helper at() evaluates the Bezier formula
 * directly, without the class's solver, so split halves are compared with an independent
 * reference. Slices are compared with yValue and xValue of the whole curve instead, so those
 * checks lean on the table of known values in the first test. The shared curves are constants,
 * which keeps the tests independent of their order.
 */
#include "TessaryShared/animationvalues/SymbolAnimationCurvePoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TessaryShared;

namespace {

using Curve = SymbolAnimationCurvePoints;

const Curve easeInOut(0.42, 0, 0.58, 1);
// Control points at the thirds give x(t) = y(t) = t, so the parameter, the time and the progress
// are the same number.
const Curve linear(1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3);
// Overshoots above 1 and dips below 0.
const Curve springy(0.3, -0.4, 0.6, 1.5);

void expectFinite(const Curve &curve)
{
    EXPECT_TRUE(curve.isFinite()) << curve.x1 << " " << curve.y1 << " " << curve.x2 << " " << curve.y2;
}

// The point of the curve at parameter t.
GkPoint at(const Curve &c, double t)
{
    // One axis of a cubic whose ends are fixed at 0 and 1: the first end contributes nothing, and
    // the last contributes the bare t * t * t.
    auto bezier = [t](double p1, double p2) {
        const double s = 1 - t;
        return 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t;
    };
    return {bezier(c.x1, c.x2), bezier(c.y1, c.y2)};
}

TEST(TimingCurveTest, SolvesProgressAndTimeAtTheKnownValues)
{
    struct Case {
        Curve curve;
        double x;
        double y;
    };
    const Case cases[] = {
        {Curve(0, 0, 1, 1), 0.25, 0.25},
        {Curve(0, 0, 1, 1), 0.75, 0.75},
        {easeInOut, 0.5, 0.5},
        {easeInOut, 0.25, 0.129161},
        {easeInOut, 0.653802, 0.75},
        {easeInOut, 0, 0},
        {easeInOut, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.curve.x1 << "," << c.curve.y1 << " x " << c.x);
        // Each row is solved in both directions, so a pair such as 0.25 and 0.129161 has to hold
        // for time to progress and back again.
        EXPECT_NEAR(c.curve.yValue(c.x), c.y, 1e-5);
        EXPECT_NEAR(c.curve.xValue(c.y), c.x, 1e-5);
    }
}

TEST(TimingCurveTest, ClampsOnlyWhenNewtonGivesUp)
{
    // x(t) = t: Newton converges at once, even outside the square.
    EXPECT_NEAR(linear.yValue(1.5), 1.5, 1e-9);
    EXPECT_NEAR(linear.yValue(-0.5), -0.5, 1e-9);
    // Flat ends: Newton meets a vanishing slope and the fallback clamps.
    EXPECT_DOUBLE_EQ(Curve(0, 0, 1, 1).yValue(1.5), 1);
    // With these control values x(t) = 3t² - 2t³, whose slope 6t(1 - t) is zero at t = 0 and t =
    // 1.
    EXPECT_DOUBLE_EQ(Curve(0, 0, 1, 1).yValue(-0.5), 0);
    // Overshoot is kept.
    double highest = 0;
    for (double x = 0; x <= 1; x += 0.01)
        highest = std::max(highest, springy.yValue(x));
    EXPECT_GT(highest, 1.05);
}

TEST(TimingCurveTest, TimesAndControlPointsThatAreNotNumbersGiveDefinedAnswers)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // For control values 0 and 1 the cubic is 3(1 - t)t² + t³ = -2t³ + 3t² + 0t, which is where
    // -2, 3 and 0 come from.
    EXPECT_EQ(Curve::solveCurveX(nan, 1e-5, -2, 3, 0), 0);
    EXPECT_DOUBLE_EQ(easeInOut.yValue(nan), 0);
    EXPECT_DOUBLE_EQ(easeInOut.yValue(inf), 1);
    EXPECT_DOUBLE_EQ(easeInOut.yValue(-inf), 0);

    // One non-finite coordinate is enough to make the whole curve answer as the identity; the
    // other three numbers are then ignored. Splitting and slicing must not let the bad value
    // through either.
    for (const Curve &broken : {Curve(nan, 0, 1, 1), Curve(0.4, inf, 0.6, 1), Curve(0, 0, -inf, nan)}) {
        EXPECT_NEAR(broken.yValue(0.3), 0.3, 1e-5) << "the identity curve";
        EXPECT_NEAR(broken.xValue(0.6), 0.6, 1e-5);
        const auto [first, second] = broken.split(0.5);
        expectFinite(first);
        expectFinite(second);
        expectFinite(broken.sliceFromX1(0.2, 0.7));
        expectFinite(broken.sliceFromY1(0.2, 0.7));
    }
}

TEST(TimingCurveTest, SplitHalvesRetraceTheCurve)
{
    for (const Curve &curve : {easeInOut, springy, Curve(0.1, 0.8, 0.2, 0.9)}) {
        for (double t : {0.25, 0.5, 0.8}) {
            SCOPED_TRACE(::testing::Message() << curve.x1 << "," << curve.y1 << " at " << t);
            const auto [first, second] = curve.split(t);
            // Both halves are rescaled to run from (0, 0) to (1, 1), so the split point p is
            // needed to map them back onto the original curve.
            const GkPoint p = at(curve, t);
            for (double u : {0.0, 0.3, 0.6, 1.0}) {
                const GkPoint a = at(first, u);
                // Parameter u of the first half is t * u of the whole: with t = 0.5 and u = 0.6
                // that is 0.3.
                const GkPoint whole = at(curve, t * u);
                EXPECT_NEAR(a.x * p.x, whole.x, 1e-12);
                EXPECT_NEAR(a.y * p.y, whole.y, 1e-12);
                const GkPoint b = at(second, u);
                // The second half starts at t and covers the remaining 1 - t: with t = 0.5 and u =
                // 0.6 that is 0.8.
                const GkPoint rest = at(curve, t + (1 - t) * u);
                EXPECT_NEAR(p.x + b.x * (1 - p.x), rest.x, 1e-12);
                EXPECT_NEAR(p.y + b.y * (1 - p.y), rest.y, 1e-12);
            }
        }
    }
    const auto [left, right] = linear.split(0.5);
    EXPECT_EQ(left, linear);
    EXPECT_EQ(right, linear);
}

TEST(TimingCurveTest, SplitAtTheEndsGivesTheWholeCurveAndTheIdentity)
{
    for (const Curve &curve : {easeInOut, springy}) {
        // At t = 0 the first half has no extent to rescale, so the identity stands in for it; at t
        // = 1 the same holds for the second half.
        const auto [none, whole] = curve.split(0);
        EXPECT_EQ(none, Curve::identity);
        EXPECT_EQ(whole, curve);
        const auto [all, rest] = curve.split(1);
        EXPECT_EQ(all, curve);
        EXPECT_EQ(rest, Curve::identity);
    }
    // A half that shrinks to a point on one axis only: y(t) = 0 at t = 0.5.
    const Curve dip(0.3, -2.0 / 3, 0.6, 1.0 / 3);
    // The terms cancel: 0.375 * (-2/3) + 0.375 * (1/3) + 0.125 = 0. The first half then has zero
    // height but not zero width.
    ASSERT_NEAR(at(dip, 0.5).y, 0, 1e-15);
    const auto [first, second] = dip.split(0.5);
    expectFinite(first);
    expectFinite(second);
}

TEST(TimingCurveTest, SlicesRescaleTheirPartOfTheCurve)
{
    struct Case {
        double a;
        double b;
    };
    for (const Case c : {Case{0, 1}, Case{0, 0.5}, Case{0.5, 1}, Case{0.25, 0.75}}) {
        SCOPED_TRACE(::testing::Message() << c.a << "..." << c.b);
        // Between time fractions: the slice's progress is the curve's, rescaled.
        const Curve byTime = easeInOut.sliceFromX1(c.a, c.b);
        // For 0.25...0.75 the ends are 0.129161 and 0.870839. At u = 0.5 the curve gives 0.5, and
        // (0.5 - 0.129161) / 0.741678 = 0.5 is the slice's progress.
        const double ya = easeInOut.yValue(c.a), yb = easeInOut.yValue(c.b);
        for (double u : {0.2, 0.5, 0.9})
            EXPECT_NEAR(byTime.yValue(u), (easeInOut.yValue(c.a + u * (c.b - c.a)) - ya) / (yb - ya), 1e-4);
        // Between progress values: the time the slice takes to a progress.
        const Curve byProgress = easeInOut.sliceFromY1(c.a, c.b);
        const double xa = easeInOut.xValue(c.a), xb = easeInOut.xValue(c.b);
        for (double u : {0.2, 0.5, 0.9})
            EXPECT_NEAR(byProgress.xValue(u), (easeInOut.xValue(c.a + u * (c.b - c.a)) - xa) / (xb - xa), 1e-4);
    }
    EXPECT_EQ(easeInOut.sliceFromX1(0, 1), easeInOut);
    // Nothing is left after the end: no division by 1 - a = 0.
    for (double b : {1.0, 0.5}) {
        // The end b plays no part once a is 1, so b = 0.5, which lies before the start, gives the
        // identity as well.
        EXPECT_EQ(easeInOut.sliceFromX1(1, b), Curve::identity);
        EXPECT_EQ(easeInOut.sliceFromY1(1, b), Curve::identity);
    }
}

TEST(TimingCurveTest, EqualityToleratesLessThanFiveThousandths)
{
    // A coordinate off by 0.004 still counts as equal, while 0.006 on a single coordinate is
    // enough to differ.
    EXPECT_EQ(easeInOut, Curve(0.424, 0, 0.58, 1));
    EXPECT_NE(easeInOut, Curve(0.42, 0, 0.586, 1));
    EXPECT_NE(easeInOut, Curve(0.42, -0.006, 0.58, 1));
}

TEST(TimingCurveTest, NormalizingMapsControlPointsIntoTheSegmentsBox)
{
    // The box runs from (10, 10) to (110, 110), so each coordinate loses 10 and is divided by 100:
    // (30, 50) becomes (0.2, 0.4).
    const Curve curve = Curve::normalizing({10, 10}, {20, 10}, {30, 50}, {110, 110});
    EXPECT_DOUBLE_EQ(curve.x1, 0.1);
    EXPECT_DOUBLE_EQ(curve.y1, 0);
    EXPECT_DOUBLE_EQ(curve.x2, 0.2);
    EXPECT_DOUBLE_EQ(curve.y2, 0.4);
    Curve moved = curve;
    moved.setP2({0.7, 0.9});
    EXPECT_EQ(moved.p1().x, 0.1);
    EXPECT_EQ(moved.p2().y, 0.9);
}

} // namespace
