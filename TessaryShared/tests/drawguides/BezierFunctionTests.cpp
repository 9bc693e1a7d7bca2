#include "TessaryShared/geometry/BezierFunctions.h"

#include "DrawGuideFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace TessaryShared;

struct Curve {
    GkPoint p[4];
    double length(double tolerance = 0.25) const
    {
        return cube_length(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, tolerance);
    }
    double index(double s, double tolerance = 0.25) const
    {
        return cube_index(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, s, tolerance);
    }
    double nearest(GkPoint q, double tolerance = 1.0) const
    {
        return cubic_bezier_nearest(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, tolerance, &q);
    }
    GkPoint at(double t) const
    {
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x, a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
    }
    // The length of a fine polyline, as a reference.
    double polylineLength(int steps = 200000) const
    {
        double total = 0;
        GkPoint previous = at(0);
        for (int i = 1; i <= steps; ++i) {
            const GkPoint next = at(static_cast<double>(i) / steps);
            total += std::hypot(next.x - previous.x, next.y - previous.y);
            previous = next;
        }
        return total;
    }
};

const Curve straight{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}};
const Curve straightWithDoubledEnds{{{0, 0}, {0, 0}, {3, 0}, {3, 0}}};

Curve quarterCircle(double r)
{
    const double k = r * 4.0 / 3.0 * (std::numbers::sqrt2 - 1);
    return Curve{{{r, 0}, {r, k}, {k, r}, {0, r}}};
}

Curve scaled(const Curve &c, double factor)
{
    Curve s = c;
    for (auto &p : s.p)
        p = {p.x * factor, p.y * factor};
    return s;
}

// MARK: lengths

TEST(CubeLength, MeasuresStraightQuarterCircleAndDegenerateCurvesInTheExpectedPasses)
{
    struct Case {
        const char *name;
        Curve curve;
        double length;
        double within;
        int passes;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"evenly spaced straight cubic", straight, 3.0, 0, 1},
        {"straight cubic with doubled ends", straightWithDoubledEnds, 3.0, 0, 1},
        {"four equal points", Curve{{{2, 2}, {2, 2}, {2, 2}, {2, 2}}}, 0.0, 0, 1},
        {"quarter circle, radius 100", quarterCircle(100), 157.1, 0.05, 31},
        {"quarter circle, radius 1000", quarterCircle(1000), 1570.8, 0.5, 127},
        {"infinite coordinate", Curve{{{0, 0}, {inf, 0}, {2, 0}, {3, 0}}}, 0.0, 0, 0},
        {"coordinate that is not a number", Curve{{{0, 0}, {std::nan(""), 0}, {2, 0}, {3, 0}}}, 0.0, 0, 0},
        {"a leg that overflows", Curve{{{-1e300, 0}, {1e300, 0}, {0, 1e300}, {0, -1e300}}}, 0.0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.length(), c.length, c.within);
        const auto walk = BezierDetail::measureLength(c.curve.p, 0.25);
        EXPECT_EQ(walk.passes, c.passes);
        EXPECT_FALSE(walk.budgetSpent);
        EXPECT_EQ(walk.length, c.curve.length());
    }
    // The allowed error halves with every level, so the estimate is close.
    EXPECT_NEAR(quarterCircle(100).length(), quarterCircle(100).polylineLength(), 0.02);
}

using CubeLengthBudget = DrawGuideFixtures::DrawLogCapture;

TEST_F(CubeLengthBudget, ASpentBudgetEstimatesTheOpenPiecesAndLogsOnce)
{
    // Long, sharply bent curves need more than 1024 pieces at tolerance 0.25.
    const Curve curves[] = {
        scaled(quarterCircle(1), 1e6),
        Curve{{{0, 0}, {1e5, 1e5}, {-1e5, 1e5}, {0, 0}}},
        Curve{{{0, 0}, {1e6, 0}, {0, 1e5}, {1e6, 1e5}}},
    };
    BezierDetail::resetLengthBudgetNotice();
    for (const Curve &curve : curves) {
        const auto walk = BezierDetail::measureLength(curve.p, 0.25);
        EXPECT_TRUE(walk.budgetSpent);
        EXPECT_EQ(walk.passes, BezierDetail::lengthBudget);
        const double reference = curve.polylineLength();
        EXPECT_NEAR(curve.length(), reference, reference * 0.01);
    }
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("1024"), std::string::npos);
}

// MARK: parameters at lengths

TEST(CubeIndex, FindsTheParameterAtAnArcLength)
{
    for (const Curve &c : {straight, straightWithDoubledEnds}) {
        EXPECT_EQ(c.index(0), 0.0);
        EXPECT_DOUBLE_EQ(c.index(1.5), 0.5);
        EXPECT_EQ(c.index(3.0), 1.0);
        EXPECT_EQ(c.index(3.5), 1.0);
        EXPECT_EQ(c.index(std::numeric_limits<double>::infinity()), 1.0);
        EXPECT_EQ(c.index(-1), 0.0);
    }
    // Along a curve the parameter found measures back to the length asked for.
    const Curve circle = quarterCircle(1000);
    double previous = 0;
    for (double s = 100; s < 1500; s += 100) {
        const double t = circle.index(s);
        EXPECT_GT(t, previous);
        previous = t;
        const GkPoint a = circle.at(t);
        // The piece before t, measured through the same function.
        const double u = 1 - t;
        const GkPoint c1{circle.p[0].x * u + circle.p[1].x * t, circle.p[0].y * u + circle.p[1].y * t};
        const GkPoint h{circle.p[1].x * u + circle.p[2].x * t, circle.p[1].y * u + circle.p[2].y * t};
        const GkPoint c2{c1.x * u + h.x * t, c1.y * u + h.y * t};
        EXPECT_NEAR(cube_length(circle.p[0].x, circle.p[0].y, c1.x, c1.y, c2.x, c2.y, a.x, a.y, 0.25), s, 0.5) << s;
    }
}

// MARK: nearest points

TEST(CubicBezierNearest, BisectsTowardTheNearerEndOfEachHalf)
{
    struct Case {
        const char *name;
        Curve curve;
        GkPoint query;
        double parameter;
    };
    const Case cases[] = {
        {"start of a short straight cubic", straight, {0, 0}, 1.0 / 8},
        {"the same scaled by 100", scaled(straight, 100), {0, 0}, 1.0 / 1024},
        {"equally far halves: the second wins", scaled(straight, 100), {150, 10}, 0.5 + 1.0 / 1024},
        {"end of the scaled cubic", scaled(straight, 100), {300, 0}, 1 - 1.0 / 1024},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.curve.nearest(c.query), c.parameter);
    }
    // Off the curve, the parameter found lies close to the true foot point.
    const Curve circle = quarterCircle(1000);
    const double angle = 0.3;
    const GkPoint outside{1100 * std::cos(angle), 1100 * std::sin(angle)};
    const GkPoint found = circle.at(circle.nearest(outside));
    EXPECT_NEAR(std::atan2(found.y, found.x), angle, 2e-3);
}

// MARK: hostile input

TEST(BezierFunctions, UnmeasurableCurvesEndQuicklyWithZeroOrAParameterInRange)
{
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> pick(0, 7);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const double badTolerances[] = {0, -0.25, -1, nan, -inf};
    const double hugeScales[] = {1e150, 1e200, 1e300, 1.7e308};

    for (int i = 0; i < 10000; ++i) {
        Curve c;
        for (auto &p : c.p)
            p = {unit(random) * 1000, unit(random) * 1000};
        double tolerance = 0.25;
        bool measurable = true;
        switch (i % 3) {
        case 0: { // a coordinate that is not finite
            double *coordinates = &c.p[0].x;
            const double bad[] = {inf, -inf, nan};
            coordinates[pick(random)] = bad[i % 9 / 3];
            measurable = false;
            break;
        }
        case 1: // a tolerance that is not positive
            tolerance = badTolerances[i % 5];
            measurable = false;
            break;
        default: // coordinates near the largest doubles
            for (auto &p : c.p)
                p = {p.x / 1000 * hugeScales[i % 4], p.y / 1000 * hugeScales[i % 4]};
            break;
        }
        const GkPoint query{unit(random) * 1000, unit(random) * 1000};
        SCOPED_TRACE(testing::Message() << "curve " << i);

        const auto length = BezierDetail::measureLength(c.p, tolerance);
        EXPECT_LE(length.passes, BezierDetail::lengthBudget);
        EXPECT_TRUE(std::isfinite(length.length) && length.length >= 0);
        EXPECT_EQ(c.length(tolerance), length.length);

        const auto index = BezierDetail::measureIndex(c.p, 500, tolerance);
        EXPECT_LE(index.passes, BezierDetail::indexBudget);
        EXPECT_TRUE(index.parameter >= 0 && index.parameter <= 1);

        const auto nearest = BezierDetail::measureNearest(c.p, tolerance, query);
        EXPECT_LE(nearest.passes, 2 * BezierDetail::nearestBudget);
        EXPECT_TRUE(nearest.parameter >= 0 && nearest.parameter <= 1);

        if (!measurable) {
            EXPECT_EQ(length.length, 0.0);
            EXPECT_EQ(index.parameter, 0.0);
            EXPECT_EQ(nearest.parameter, 0.0);
        }
        if (HasFailure())
            break;
    }

    // A query point that is not finite, or none at all.
    const GkPoint nowhere{nan, 0};
    EXPECT_EQ(cubic_bezier_nearest(0, 0, 1, 0, 2, 0, 3, 0, 1.0, &nowhere), 0.0);
    EXPECT_EQ(cubic_bezier_nearest(0, 0, 1, 0, 2, 0, 3, 0, 1.0, nullptr), 0.0);
    EXPECT_EQ(cube_index(0, 0, 1, 0, 2, 0, 3, 0, nan, 0.25), 0.0);
}

} // namespace
