#include "TessaryShared/geometry/Curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace TessaryShared;

void expectPoints(const std::vector<GkPoint> &actual, const std::vector<GkPoint> &expected, double within = 1e-9)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, within) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, within) << "point " << i;
    }
}

TEST(Curves, PowerFormsMatchTheControlPoints)
{
    const Cubic cubic({0, -1}, {1, 2}, {2, -2}, {3, 1});
    const Quad quad({0, 0}, {1, 1}, {2, 0});
    const Line line({1, 4}, {3, 0});
    for (const double t : {0.0, 0.25, 0.5, 1.0}) {
        const double u = 1 - t;
        const GkPoint c = cubic.pointAt(t);
        EXPECT_NEAR(c.x, 3 * u * u * t * 1 + 3 * u * t * t * 2 + t * t * t * 3, 1e-12);
        EXPECT_NEAR(c.y, -u * u * u + 3 * u * u * t * 2 - 3 * u * t * t * 2 + t * t * t, 1e-12);
        const GkPoint q = quad.pointAt(t);
        EXPECT_NEAR(q.x, 2 * t, 1e-12);
        EXPECT_NEAR(q.y, 2 * u * t, 1e-12);
        const GkPoint l = line.pointAt(t);
        EXPECT_NEAR(l.x, 1 + 2 * t, 1e-12);
        EXPECT_NEAR(l.y, 4 - 4 * t, 1e-12);
    }
    // The implicit line holds for both points.
    for (const GkPoint &p : line.points)
        EXPECT_EQ(line.ia() * p.x + line.ib() * p.y + line.ic(), 0.0);
    EXPECT_EQ(line.minX(), 1.0);
    EXPECT_EQ(line.maxY(), 4.0);
}

TEST(Curves, LinesCrossCurvesInTheSolversOrder)
{
    const Line horizontalHalf({0, 0.5}, {1, 0.5});
    const Cubic arch({0, 0}, {0, 1}, {1, 1}, {1, 0});
    const Cubic wave({0, -1}, {1, 2}, {2, -2}, {3, 1});
    const Quad hill({0, 0}, {1, 1}, {2, 0});
    const double r3 = std::sqrt(3.0);

    // No t³ term: the quadratic solver gives the larger parameter first.
    expectPoints(intersect(horizontalHalf, arch), {arch.pointAt((3 + r3) / 6), arch.pointAt((3 - r3) / 6)});
    EXPECT_NEAR(intersect(horizontalHalf, arch)[0].x, 0.885, 1e-3);

    // Three real roots come largest, smallest, middle.
    const auto three = intersect(Line({0, 0}, {1, 0}), wave);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_NEAR(three[0].x / 3, 0.827, 1e-3);
    EXPECT_NEAR(three[1].x / 3, 0.173, 1e-3);
    EXPECT_NEAR(three[2].x / 3, 0.5, 1e-12);
    for (const GkPoint &p : three)
        EXPECT_NEAR(p.y, 0, 1e-12);

    // A line touching the quadratic's peak crosses once.
    expectPoints(intersect(horizontalHalf, hill), {{1, 0.5}});
    // The line is infinite: a segment far away still crosses.
    expectPoints(intersect(Line({100, 0.5}, {101, 0.5}), arch), intersect(horizontalHalf, arch));
    // A zero-length line or a curve of one point crosses nowhere.
    EXPECT_TRUE(intersect(Line({0.5, 0.5}, {0.5, 0.5}), arch).empty());
    EXPECT_TRUE(intersect(horizontalHalf, Cubic({0, 0.5}, {0, 0.5}, {0, 0.5}, {0, 0.5})).empty());
    EXPECT_TRUE(intersect(horizontalHalf, Quad({0, 0.5}, {0, 0.5}, {0, 0.5})).empty());
    // Crossings beyond the curve's ends are not reported.
    EXPECT_TRUE(intersect(Line({0, 5}, {1, 5}), wave).empty());
}

TEST(Curves, RootSolversKeepCandidateOrderAndSnapOnlyNearZero)
{
    using CurveDetail::cubicRoots;
    using CurveDetail::quadraticRoots;
    const double nan = std::nan("");
    struct Case {
        const char *name;
        std::vector<double> roots;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"linear", quadraticRoots(0, 2, -1), {0.5}},
        {"linear root just below 0 snaps to 0", quadraticRoots(0, 1, 1e-12), {0.0}},
        {"linear root just above 1 is dropped", quadraticRoots(0, 1, -(1 + 1e-12)), {}},
        {"constant", quadraticRoots(0, 0, 1), {}},
        {"two roots, + branch first", quadraticRoots(1, -1, 0.21), {0.7, 0.3}},
        {"two roots with a < 0", quadraticRoots(-1, 1, -0.21), {0.3, 0.7}},
        {"double root", quadraticRoots(4, -4, 1), {0.5}},
        {"no real root", quadraticRoots(1, 0, 1), {}},
        {"not a number", quadraticRoots(nan, 1, 1), {}},
        {"three roots: largest, smallest, middle", cubicRoots(1, -1.6, 0.73, -0.09), {0.9, 0.2, 0.5}},
        {"triple root", cubicRoots(1, -1.5, 0.75, -0.125), {0.5}},
        {"one real root", cubicRoots(1, 0, 1, -0.5), {0.42385379906978327}},
        {"no t³ term", cubicRoots(0, 1, -1, 0.21), {0.7, 0.3}},
        {"roots outside [0, 1] are dropped", cubicRoots(1, -3, 1.25, 1.5), {}},
        {"not a number", cubicRoots(1, nan, 0, 0), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.roots.size(), c.expected.size());
        for (std::size_t i = 0; i < c.roots.size(); ++i)
            EXPECT_NEAR(c.roots[i], c.expected[i], 1e-9) << i;
    }
}

} // namespace
