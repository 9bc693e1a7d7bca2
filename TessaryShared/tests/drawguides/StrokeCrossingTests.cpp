#include "TessaryShared/geometry/ConstructedPath.h"
#include "TessaryShared/geometry/Curves.h"
#include "TessaryShared/drawguides/RailRoadTieStore.h"

#include "platform/geometry/GkPathPtr.h"

#include "DrawGuideFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using namespace TessaryShared;
using TieType = SortableRailRoadTiePoint::TieType;

// Closed polygons, each drawn as move, lines and close, in one path.
ConstructedPath polygons(std::initializer_list<std::vector<GkPoint>> shapes)
{
    Platform::GkMutablePathPtr path;
    for (const auto &points : shapes) {
        path.moveTo(points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i)
            path.lineTo(points[i].x, points[i].y);
        path.close();
    }
    return ConstructedPath(path.snapshot().get());
}

// Clockwise with y down: the top edge runs right, the left edge up.
std::vector<GkPoint> box(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<GkPoint> rotated(std::vector<GkPoint> points, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    for (auto &p : points)
        p = {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
    return points;
}

using DrawGuideFixtures::addCircle;

RailRoadTie tie(GkPoint start, GkPoint end, RailRoadTieStyle style = RailRoadTieStyle::automatic)
{
    RailRoadTie t(start, end);
    t.style = style;
    return t;
}

TEST(StrokeCrossings, OppositePointLiesAcrossTheStroke)
{
    Platform::GkMutablePathPtr ringPath;
    addCircle(ringPath, 100, false);
    addCircle(ringPath, 60, true);
    const ConstructedPath ring(ringPath.snapshot().get());

    struct Case {
        const char *name;
        ConstructedPath path;
        GkPoint query;
        bool snaps;
        std::optional<GkPoint> expected;
        double within = 0.6;
    };
    const double w = 80;
    const double c10 = std::cos(10 * std::numbers::pi / 180), s10 = std::sin(10 * std::numbers::pi / 180);
    const Case cases[] = {
        {"bar of width w, from above", polygons({box(0, 0, 1000, w)}), {500, -3}, false, GkPoint{500, w}},
        {"bar of width w, from below", polygons({box(0, 0, 1000, w)}), {500, w + 3}, true, GkPoint{500, 0}},
        // The normal of a 10 degree stroke, 100 degrees, snaps to 90: straight down.
        {"tilted bar, not snapped", polygons({rotated(box(0, 0, 1000, w), 10)}), {500 * c10, 500 * s10}, false,
         GkPoint{500 * c10 - w * s10, 500 * s10 + w * c10}},
        {"tilted bar, snapped", polygons({rotated(box(0, 0, 1000, w), 10)}), {500 * c10, 500 * s10}, true,
         GkPoint{500 * c10, 500 * s10 + w / c10}},
        // The nearer crossing at 150 lies across the gap between two bars.
        {"midpoint outside is skipped", polygons({box(0, 0, 100, 1000), box(150, 0, 250, 1000)}), {103, 500}, false,
         GkPoint{0, 500}},
        // Where two bars overlap, the nearer edge runs the same way.
        {"the outline must run the other way", polygons({box(0, 0, 100, 1000), box(50, 0, 1000, 1000)}),
         {-3, 500}, false, GkPoint{100, 500}},
        // The far side of a thin wedge runs almost the same way: only the second pass takes it.
        {"second pass", polygons({{{0, 0}, {1000, 0}, {0, 200}}}), {-3, 100}, false, GkPoint{500, 100}, 2.5},
        {"curved stroke", ring, {103 * std::numbers::sqrt2 / 2, 103 * std::numbers::sqrt2 / 2}, false,
         GkPoint{30 * std::numbers::sqrt2, 30 * std::numbers::sqrt2}},
        // The nearest position is the subpath's zero-length start, which takes the outline's direction there.
        {"curved stroke at its subpath's start", ring, {103, 0}, false, GkPoint{60, 0}},
        {"nothing across", polygons({box(0, 0, 1000, w)}), {std::nan(""), 0}, false, std::nullopt},
        {"no outline", ConstructedPath(), {0, 0}, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto opposite = c.path.oppositePoint(c.query, c.snaps);
        ASSERT_EQ(opposite.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_NEAR(opposite->x, c.expected->x, c.within);
            EXPECT_NEAR(opposite->y, c.expected->y, c.within);
        }
    }
}

TEST(StrokeCrossings, LinesCrossEverySegmentKind)
{
    Platform::GkMutablePathPtr p;
    p.moveTo(0, 0);
    p.quadTo(50, 100, 100, 0);
    p.lineTo(100, -50);
    p.close();
    const ConstructedPath path(p.snapshot().get());
    // The quadratic segment is crossed where its quadratic curve is.
    const auto crossings = path.intersections({0, 20}, {1, 20});
    const auto expected = intersect(Line({0, 20}, {1, 20}), Quad({0, 0}, {50, 100}, {100, 0}));
    ASSERT_EQ(crossings.size(), 2u);
    ASSERT_EQ(expected.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(crossings[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(crossings[i].y, 20, 1e-9);
    }
    // The infinite line meets the straight segments within their ends only.
    const auto vertical = path.intersections({100, 1000}, {100, 999});
    ASSERT_FALSE(vertical.empty());
    for (const GkPoint &point : vertical) {
        EXPECT_NEAR(point.x, 100, 1e-9);
        EXPECT_TRUE(point.y >= -50 && point.y <= 0) << point.y;
    }
    EXPECT_TRUE(path.intersections({3, 3}, {3, 3}).empty());
}

TEST(StrokeCrossings, QuadraticSegmentsAreCrossedOnTheLineOnly)
{
    // Raised to cubics these quadratics keep a leading coefficient of pure
    // rounding noise; their crossings must still lie on the line.
    for (int k = 0; k < 40; ++k) {
        SCOPED_TRACE(k);
        const double a = 0.37 * k;
        const GkPoint from{400 * std::cos(a), -500 + 410 * std::sin(a)};
        const GkPoint to{430 * std::cos(a + 0.013), -500 + 390 * std::sin(a + 0.013)};
        const GkPoint control{(from.x + to.x) / 2 + 3.1, (from.y + to.y) / 2 - 2.9};
        Platform::GkMutablePathPtr p;
        p.moveTo(from.x, from.y);
        p.quadTo(control.x, control.y, to.x, to.y);
        const ConstructedPath path(p.snapshot().get());
        // From the centre through the chord's midpoint.
        const GkPoint lineFrom{0, -500}, lineTo{(from.x + to.x) / 2, (from.y + to.y) / 2};
        const auto crossings = path.intersections(lineFrom, lineTo);
        EXPECT_EQ(crossings.size(), intersect(Line(lineFrom, lineTo), Quad(from, control, to)).size());
        for (const GkPoint &point : crossings) {
            const double across = (lineTo.x - lineFrom.x) * (point.y - lineFrom.y) -
                                  (lineTo.y - lineFrom.y) * (point.x - lineFrom.x);
            EXPECT_NEAR(across / std::hypot(lineTo.x - lineFrom.x, lineTo.y - lineFrom.y), 0, 1e-6);
        }
    }
}

TEST(StrokeCrossings, SnappedAnglesPreferTheEarlierCandidate)
{
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const double cases[][2] = {{100, 90},  {22.5, 0},  {67.5, 90}, {-10, 360}, {-100, 270}, {200, 180},
                               {337.5, 360}, {359, 360}, {nan, 0},  {inf, 0},   {-inf, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(snappedAngle(c[0]), c[1]) << c[0];
}

TEST(StrokeCrossings, TieEndsAreOrderedAlongTheOutline)
{
    const ConstructedPath bar = polygons({box(0, 0, 1000, 100)}); // perimeter 2200
    const RailRoadTie t0 = tie({100, 0}, {100, 100});
    const RailRoadTie t1 = tie({300, 0}, {300, 100}, RailRoadTieStyle::corner);
    const RailRoadTie t2 = tie({600, 0}, {600, 100});
    const RailRoadTie twin = tie({300, 0}, {300, 100});
    const std::vector<RailRoadTie> ties{t1, t2, twin};

    struct Expected {
        const RailRoadTie *tie;
        TieType type;
        double distance;
    };
    auto check = [](const std::vector<SortableRailRoadTiePoint> &actual, const std::vector<Expected> &expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(actual[i].tieId, expected[i].tie->id);
            EXPECT_EQ(actual[i].type, expected[i].type);
            EXPECT_NEAR(actual[i].distance, expected[i].distance, 0.6);
            EXPECT_EQ(actual[i].style, expected[i].tie->style);
            const GkPoint point = expected[i].type == TieType::start ? expected[i].tie->start : expected[i].tie->end;
            EXPECT_EQ(actual[i].point.x, point.x);
        }
    };
    // Equal distances keep list order (t1 before its twin).
    check(bar.sortedTiePoints(ties, true, t0.start, bar.length),
          {{&t1, TieType::start, 200}, {&twin, TieType::start, 200}, {&t2, TieType::start, 500},
           {&t2, TieType::end, 1400}, {&t1, TieType::end, 1700}, {&twin, TieType::end, 1700}});
    check(bar.sortedTiePoints(ties, false, t0.start, bar.length),
          {{&t1, TieType::end, 500}, {&twin, TieType::end, 500}, {&t2, TieType::end, 800},
           {&t2, TieType::start, 1700}, {&t1, TieType::start, 2000}, {&twin, TieType::start, 2000}});
    EXPECT_TRUE(bar.sortedTiePoints({}, true, t0.start, bar.length).empty());

    // From a tie's own start: its start leads both lists at 0; an end on the
    // reference point would lie a whole length away.
    const std::vector<RailRoadTie> withOwn{t0, t1, t2};
    const auto [forward, reversed] = bar.tieOrder(t0, withOwn, bar.length);
    check(forward, {{&t0, TieType::start, 0}, {&t1, TieType::start, 200}, {&t2, TieType::start, 500},
                    {&t2, TieType::end, 1400}, {&t1, TieType::end, 1700}, {&t0, TieType::end, 1900}});
    check(reversed, {{&t0, TieType::start, 0}, {&t0, TieType::end, 1900}, {&t1, TieType::end, 1700},
                     {&t2, TieType::end, 1400}, {&t2, TieType::start, 500}, {&t1, TieType::start, 200}});
    EXPECT_NEAR(bar.sortedTiePoints(withOwn, true, t0.start, bar.length)[5].distance, 2200, 1e-9);

    // Without an outline every end is infinitely far, in list order.
    const auto nowhere = ConstructedPath().sortedTiePoints(ties, false, t0.start, 0);
    ASSERT_EQ(nowhere.size(), 6u);
    EXPECT_EQ(nowhere[0].distance, std::numeric_limits<double>::max());
    EXPECT_EQ(nowhere[1].tieId, t1.id);
}

} // namespace
