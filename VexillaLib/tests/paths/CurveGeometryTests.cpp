#include "VexillaLib/paths/stroke/CurveGeometry.h"
#include "VexillaLib/paths/stroke/GkPathClipStroke.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

using Gk::Cubic;
using Gk::Point;
using Gk::Quadratic;

namespace {

// Length of the polyline through n + 1 evenly spaced parameters (ground truth for arc length).
template <class Curve>
double polylineLength(const Curve &c, int n)
{
    double total = 0;
    Point previous = c.evaluate(0);
    for (int i = 1; i <= n; ++i) {
        Point p = c.evaluate(double(i) / n);
        total += Gk::distance(previous, p);
        previous = p;
    }
    return total;
}

} // namespace

TEST(SegmentLength, ByPointCount)
{
    const GkPoint line[2] = {{0, 0}, {3, 4}};
    EXPECT_DOUBLE_EQ(GkSegmentLength(line, 2, 0.5), 5);

    const GkPoint five[5] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    EXPECT_EQ(GkSegmentLength(five, 5, 0.5), 0);
    EXPECT_EQ(GkSegmentLength(five, 1, 0.5), 0);
    EXPECT_EQ(GkSegmentLength(nullptr, 2, 0.5), 0);

    // A quadratic ignores the tolerance; a cubic uses it.
    const GkPoint quad[3] = {{0, 0}, {50, 100}, {100, 0}};
    EXPECT_EQ(GkSegmentLength(quad, 3, 0.5), GkSegmentLength(quad, 3, 100));
    EXPECT_EQ(GkSegmentLength(quad, 3, 0.5), Quadratic(quad[0], quad[1], quad[2]).length(0));
    const GkPoint cubic[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    EXPECT_EQ(GkSegmentLength(cubic, 4, 0.5), Cubic(cubic[0], cubic[1], cubic[2], cubic[3]).length(0.5));
}

TEST(CubicLength, StraightAndDegenerate)
{
    // Controls evenly spaced on a line: one step, the chord.
    Cubic straight({0, 0}, {1, 0}, {2, 0}, {3, 0});
    EXPECT_EQ(Qv::CubicIterator::segment_count(straight.p0, straight.p1, straight.p2, straight.p3, 0.5), 1);
    EXPECT_DOUBLE_EQ(straight.length(0.5), 3);

    // All four points equal: no steps, length 0, index 1 for any positive distance.
    Cubic dot({2, 2}, {2, 2}, {2, 2}, {2, 2});
    EXPECT_EQ(dot.length(0.5), 0);
    EXPECT_EQ(dot.index(0.25, 0.5), 1);
    EXPECT_EQ(dot.index(0, 0.5), 0);

    // Tolerance 0 makes the step count infinite: no steps at all.
    Cubic bent({0, 0}, {0, 10}, {10, 10}, {10, 0});
    EXPECT_EQ(bent.length(0), 0);
}

TEST(CubicLength, StepCountIsCapped)
{
    Cubic wild({0, 0}, {1e9, 1e9}, {-1e9, 1e9}, {1, 0});
    EXPECT_EQ(Qv::CubicIterator::segment_count(wild.p0, wild.p1, wild.p2, wild.p3, 0.5), 1024);
    EXPECT_TRUE(std::isfinite(wild.length(0.5)));
}

TEST(CubicLength, CloseToTheTrueArcLength)
{
    Cubic c({0, 0}, {0, 100}, {100, 100}, {100, 0});
    double truth = polylineLength(c, 100000);
    // Tolerance 0.5 allows 15 chords here.
    EXPECT_NEAR(c.length(0.5), truth, truth * 3e-3);
    EXPECT_NEAR(c.length(0.01), truth, truth * 1e-4);
    // The length is that of a polyline inscribed in the curve: never longer.
    EXPECT_LE(c.length(0.5), truth + 1e-9);
}

TEST(CubicIndex, InvertsLength)
{
    Cubic c({0, 0}, {0, 100}, {100, 100}, {100, 0});
    const double total = c.length(0.5);
    EXPECT_EQ(c.index(-1, 0.5), 0);
    EXPECT_EQ(c.index(total * 2, 0.5), 1);
    // By symmetry half the length is at t = 0.5.
    EXPECT_NEAR(c.index(total / 2, 0.5), 0.5, 1e-6);
    // Measuring the first part of a split brings back the distance.
    for (double share : {0.1, 0.3, 0.7, 0.9}) {
        double t = c.index(total * share, 0.5);
        double measured = polylineLength(c.split(t).first, 20000);
        EXPECT_NEAR(measured, total * share, total * 2e-3) << share;
    }
}

TEST(QuadraticLength, MatchesArcLengthAndIndexBounds)
{
    Quadratic q({0, 0}, {50, 100}, {100, 0});
    double truth = polylineLength(q, 100000);
    EXPECT_NEAR(q.length(0), truth, truth * 1e-3);

    // Far beyond glyph sizes the subdivision stops early but stays close.
    for (const Quadratic &large : {Quadratic({0, 0}, {5e8, 1e9}, {1e9, 0}), Quadratic({0, 0}, {1e9, 3e8}, {1, 0})}) {
        const double largeTruth = polylineLength(large, 1000000);
        EXPECT_NEAR(large.length(0), largeTruth, largeTruth * 1e-3);
    }

    Quadratic flat({0, 0}, {1, 0.5}, {2, 0});
    EXPECT_DOUBLE_EQ(flat.length(0), 2); // flat enough: the chord

    EXPECT_EQ(q.index(0), 0);
    EXPECT_EQ(q.index(-5), 0);
    EXPECT_EQ(q.index(q.length(0)), 1);
    EXPECT_EQ(q.index(q.length(0) + 1), 1);
    double t = q.index(q.length(0) / 2);
    EXPECT_NEAR(t, 0.5, 1e-4);
}

TEST(QuadraticLength, HostileCoordinatesFinishQuickly)
{
    // Not finite, or so large that subdividing until flat would take 2^33 calls.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Quadratic({0, 0}, {nan, 1}, {2, 0}).length(0), 2); // the chord
    double huge = Quadratic({0, 0}, {1e30, 1e30}, {2e30, 0}).length(0);
    EXPECT_TRUE(std::isfinite(huge));
    EXPECT_GT(huge, 2e30);
    // A runaway subdivision would not end: the test's own time limit catches it.
}

TEST(CurveGeometry, EvaluateSplitAndDerivative)
{
    Cubic c({0, 0}, {1, 3}, {4, 3}, {6, 0});
    // Bernstein form at 0.5: (P0 + 3 P1 + 3 P2 + P3) / 8.
    Point mid = c.evaluate(0.5);
    EXPECT_DOUBLE_EQ(mid.x, (0 + 3 * 1 + 3 * 4 + 6) / 8.0);
    EXPECT_DOUBLE_EQ(mid.y, (0 + 9 + 9 + 0) / 8.0);
    auto [a, b] = c.split(0.5);
    EXPECT_EQ(a.p0, c.p0);
    EXPECT_EQ(b.p3, c.p3);
    EXPECT_EQ(a.p3, mid);
    EXPECT_EQ(b.p0, mid);
    Point onSecond = b.evaluate(0.5);
    Point onWhole = c.evaluate(0.75);
    EXPECT_NEAR(onSecond.x, onWhole.x, 1e-12);
    EXPECT_NEAR(onSecond.y, onWhole.y, 1e-12);

    // Degenerate handle at the start: the tangent falls back to p2 - p0.
    Cubic handleless({0, 0}, {0, 0}, {3, 4}, {6, 0});
    EXPECT_EQ(handleless.derivative(0), Gk::Vector(3, 4));
    EXPECT_EQ(handleless.tangent_at_1(), Gk::Vector(3, -4));

    Quadratic q({0, 0}, {1, 2}, {2, 0});
    EXPECT_EQ(q.evaluate(0.5), Point(1, 1));
    EXPECT_EQ(q.derivative(0.5), Gk::Vector(2, 0));
    auto [qa, qb] = q.split(0.5);
    EXPECT_EQ(qa.end_point(), Point(1, 1));
    EXPECT_EQ(qb.start_point(), Point(1, 1));
    EXPECT_EQ(qa.p1, Point(0.5, 1));

    Gk::LineSegment line({0, 0}, {10, 0});
    EXPECT_EQ(line.index(-1), 0);
    EXPECT_EQ(line.index(4), 0.4);
    EXPECT_EQ(line.index(12), 1);
    EXPECT_EQ(line.split(0.25).first.p1, Point(2.5, 0));
}

TEST(CurveGeometry, InflectionsBoundsAndNearness)
{
    // c3 = 0 in both coordinates: no inflection.
    Cubic straight({0, 0}, {1, 0}, {2, 0}, {3, 0});
    EXPECT_EQ(straight.inflection_points_classic(), std::make_pair(-1.0, -1.0));
    // An S curve turns where x'' or y'' vanishes.
    Cubic s({0, 0}, {1, 1}, {2, -1}, {3, 0});
    auto [t0, t1] = s.inflection_points_classic();
    EXPECT_NEAR(t0, 0.5, 1e-12);
    EXPECT_EQ(t1, -1);

    GkRect box = s.bounds();
    EXPECT_EQ(box.origin.x, 0);
    EXPECT_EQ(box.origin.y, -1);
    EXPECT_EQ(box.size.width, 3);
    EXPECT_EQ(box.size.height, 2);

    Cubic arch({0, 0}, {0, 10}, {10, 10}, {10, 0});
    Point top = arch.evaluate(0.5); // (5, 7.5)
    EXPECT_TRUE(arch.is_near({top.x, top.y + 0.05}, 0.3, 0.1));
    EXPECT_FALSE(arch.is_near({top.x, top.y + 1}, 0.3, 0.1));
    EXPECT_TRUE(arch.is_near({0, 0.05}, 0.5, 0.1));
}
