#include "TessaryShared/geometry/ConstructedPath.h"

#include "platform/geometry/GkPathPtr.h"

#include "DrawGuideFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using namespace TessaryShared;

constexpr double farAway = std::numeric_limits<double>::max();

using DrawGuideFixtures::rectangle;

void expectPoint(std::optional<GkPoint> actual, GkPoint expected, double within)
{
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->x, expected.x, within);
    EXPECT_NEAR(actual->y, expected.y, within);
}

TEST(ConstructedPath, ClosedSubpathsTileTheirArcLength)
{
    Platform::GkMutablePathPtr two;
    two.moveTo(0, 0);
    two.lineTo(1000, 0);
    two.lineTo(1000, 100);
    two.lineTo(0, 100);
    two.close(); // closing line of length 100
    two.moveTo(0, 500);
    two.lineTo(300, 500);
    two.lineTo(0, 900);
    two.lineTo(0, 500);
    two.close(); // already at its start: no closing line
    const ConstructedPath path(two.snapshot().get());

    ASSERT_EQ(path.segments.size(), 9u);
    const double expected[][2] = {{0, 0},      {0, 1000},    {1000, 1100}, {1100, 2100}, {2100, 2200},
                                  {0, 0},      {2200, 2500}, {2500, 3000}, {3000, 3400}};
    for (std::size_t i = 0; i < path.segments.size(); ++i) {
        EXPECT_NEAR(path.segments[i].start, expected[i][0], 1e-9) << i;
        EXPECT_NEAR(path.segments[i].end, expected[i][1], 1e-9) << i;
        EXPECT_EQ(path.segments[i].curve.type, CubicSegmentType::linear) << i;
    }
    EXPECT_NEAR(path.length, 3400, 1e-9);
}

TEST(ConstructedPath, QuadraticSegmentsStayOnTheirCurve)
{
    Platform::GkMutablePathPtr p;
    p.moveTo(0, 0);
    p.quadTo(50, 100, 100, 0);
    p.close();
    const ConstructedPath path(p.snapshot().get());
    ASSERT_EQ(path.segments.size(), 3u);
    const CubicSegment &q = path.segments[1].curve;
    EXPECT_EQ(q.type, CubicSegmentType::quadratic);
    for (const double t : {0.0, 0.2, 0.5, 0.9, 1.0}) {
        const GkPoint c = q.point(t);
        EXPECT_NEAR(c.x, 2 * (1 - t) * t * 50 + t * t * 100, 1e-9);
        EXPECT_NEAR(c.y, 2 * (1 - t) * t * 100, 1e-9);
    }
    // Splitting keeps the type.
    EXPECT_EQ(q.split(0.3).second.type, CubicSegmentType::quadratic);
}

TEST(ConstructedPath, NearestPositionsAndDistancesAlongABar)
{
    const ConstructedPath bar(rectangle(0, 0, 1000, 100).get()); // perimeter 2200

    const auto near = bar.nearestPosition({300, -7});
    ASSERT_TRUE(near.has_value());
    EXPECT_EQ(near->segment, 1u);
    // Bisected until both ends are equally far within the tolerance 1: about
    // half a unit on this scale.
    EXPECT_NEAR(near->parameter, 0.3, 5e-4);
    EXPECT_NEAR(near->squaredDistance, 49, 0.1);
    EXPECT_FALSE(bar.nearestPosition({std::nan(""), 0}).has_value());
    // A line drawn there and back: both segments are equally near, the earlier wins.
    Platform::GkMutablePathPtr twice;
    twice.moveTo(0, 0);
    twice.lineTo(10, 0);
    twice.lineTo(0, 0);
    EXPECT_EQ(ConstructedPath(twice.snapshot().get()).nearestPosition({5, -3})->segment, 1u);

    struct Case {
        GkPoint from, to;
        double forward;
    };
    const Case cases[] = {
        {{100, 0}, {300, 0}, 200},      // along the top
        {{300, 0}, {100, 0}, 2000},     // behind: around the whole bar
        {{100, 0}, {1000, 50}, 950},    // onto the next side
        {{500, 100}, {100, 0}, 700},    // across the close
        {{100, -20}, {300, 20}, 200},   // points off the outline take their nearest positions
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        const double forward = bar.forwardDistance(c.from, c.to);
        EXPECT_NEAR(forward, c.forward, 0.6);
        EXPECT_NEAR(bar.backwardDistance(c.from, c.to, bar.length), 2200 - c.forward, 0.6);
        EXPECT_NEAR(bar.shortestDistance(c.from, c.to, bar.length), std::min(c.forward, 2200 - c.forward), 0.6);
    }
    // From a point to itself is once around.
    EXPECT_NEAR(bar.forwardDistance({250, 0}, {250, 0}), bar.length, 1e-9);
    EXPECT_NEAR(bar.backwardDistance({250, 0}, {250, 0}, bar.length), 0, 1e-9);
    // To a position given as segment and parameter.
    EXPECT_NEAR(bar.forwardDistance({100, 0}, 2, 0.5), 950, 0.6);
    EXPECT_NEAR(bar.forwardDistance({100, 0}, 1, 0.05), 2150, 0.6);
    // From or to a point that is not finite.
    EXPECT_EQ(bar.forwardDistance({std::nan(""), 0}, {1, 0}), farAway);
    EXPECT_EQ(bar.shortestDistance({1, 0}, {0, std::numeric_limits<double>::infinity()}, bar.length), farAway);
    EXPECT_EQ(bar.forwardDistance({std::nan(""), 0}, 1, 0.5), farAway);
}

TEST(ConstructedPath, NearestPositionIsTheFirstStrictlyNearestOfAllSegments)
{
    Platform::GkMutablePathPtr p;
    DrawGuideFixtures::addCircle(p, 300);
    DrawGuideFixtures::addCircle(p, 200, true);
    p.moveTo(-50, -50);
    p.quadTo(0, 100, 50, -50);
    p.lineTo(50, -50); // a segment of length 0
    p.close();
    const ConstructedPath path(p.snapshot().get());

    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(-400, 400);
    for (int i = 0; i < 2000; ++i) {
        const GkPoint q{coordinate(random), coordinate(random)};
        // Every segment asked, in order.
        std::size_t bestSegment = 0;
        double bestParameter = 0, bestSquared = 0;
        for (std::size_t k = 0; k < path.segments.size(); ++k) {
            const CubicSegment &c = path.segments[k].curve;
            const double t = cubic_bezier_nearest(c.p0.x, c.p0.y, c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y, 1.0, &q);
            const GkPoint at = c.point(t);
            const double squared = (at.x - q.x) * (at.x - q.x) + (at.y - q.y) * (at.y - q.y);
            if (k == 0 || squared < bestSquared) {
                bestSegment = k;
                bestParameter = t;
                bestSquared = squared;
            }
        }
        const auto near = path.nearestPosition(q);
        ASSERT_TRUE(near.has_value());
        ASSERT_EQ(near->segment, bestSegment) << q.x << "," << q.y;
        ASSERT_EQ(near->parameter, bestParameter);
        ASSERT_EQ(near->squaredDistance, bestSquared);
    }
}

TEST(ConstructedPath, FractionsAndPointsOfTheLength)
{
    const ConstructedPath bar(rectangle(0, 0, 1000, 100).get());
    EXPECT_NEAR(bar.progress(1, 0.5, bar.length), 500.0 / 2200, 1e-12);
    EXPECT_NEAR(bar.progress(3, 0.0, bar.length), 1100.0 / 2200, 1e-12);
    EXPECT_NEAR(bar.progress(99, 0.5, bar.length), 1.0, 1e-12);

    struct Case {
        double fraction;
        GkPoint point;
    };
    const Case cases[] = {
        {0.0, {0, 0}},
        {250.0 / 2200, {250, 0}},
        {1.0, {0, 0}},               // the end of the last segment
        {-1100.0 / 2200, {1000, 100}}, // wraps once
        {1 + 500.0 / 2200, {500, 0}},  // wraps once
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fraction);
        expectPoint(bar.pointAtProgress(c.fraction), c.point, 1e-6);
    }
    EXPECT_FALSE(bar.pointAtProgress(2).has_value());
    EXPECT_FALSE(bar.pointAtProgress(-1.5).has_value());
    EXPECT_FALSE(bar.pointAtProgress(std::nan("")).has_value());

    expectPoint(bar.pointInSegment(2, 0.25), {1000, 25}, 1e-6);
    EXPECT_FALSE(bar.pointInSegment(5, 0.5).has_value());
}

TEST(ConstructedPath, EmptyAndZeroLengthOutlinesMeasureWithoutDividingByZero)
{
    Platform::GkMutablePathPtr dot;
    dot.moveTo(5, 5);
    dot.close();
    const ConstructedPath empty(Platform::GkMutablePathPtr().snapshot().get());
    const ConstructedPath zero(dot.snapshot().get());

    EXPECT_TRUE(empty.segments.empty());
    EXPECT_FALSE(empty.nearestPosition({0, 0}).has_value());
    EXPECT_EQ(empty.forwardDistance({0, 0}, {1, 1}), farAway);
    EXPECT_EQ(empty.backwardDistance({0, 0}, {1, 1}, 0), farAway);
    EXPECT_EQ(empty.shortestDistance({0, 0}, {1, 1}, 0), farAway);
    EXPECT_EQ(empty.forwardDistance({0, 0}, 0, 0.5), 0.0);
    EXPECT_EQ(empty.progress(0, 0.5, empty.length), 0.0);
    EXPECT_FALSE(empty.pointAtProgress(0.5).has_value());
    EXPECT_FALSE(empty.pointAtProgress(1).has_value());

    ASSERT_EQ(zero.segments.size(), 1u);
    EXPECT_EQ(zero.length, 0.0);
    EXPECT_EQ(zero.forwardDistance({0, 0}, {9, 9}), farAway);
    EXPECT_EQ(zero.shortestDistance({0, 0}, {9, 9}, zero.length), farAway);
    EXPECT_EQ(zero.forwardDistance({0, 0}, 0, 0.5), 0.0);
    EXPECT_EQ(zero.progress(0, 0.5, zero.length), 0.0);
    EXPECT_FALSE(zero.pointAtProgress(0.5).has_value());
    expectPoint(zero.pointAtProgress(1), {5, 5}, 0);

    // A segment the path lacks ends at once.
    const ConstructedPath bar(rectangle(0, 0, 10, 10).get());
    EXPECT_EQ(bar.forwardDistance({1, 0}, 5, 0.5), farAway);
    EXPECT_EQ(bar.forwardDistance({1, 0}, std::size_t(-1), 0.5), farAway);
}

} // namespace
