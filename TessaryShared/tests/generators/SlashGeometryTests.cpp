#include "TessaryShared/generators/SlashComponent.h"
#include "TessaryShared/generators/SlashDetector.h"
#include "TessaryShared/geometry/PathElement.h"

#include "platform/geometry/GkPathPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace TessaryShared;
using Platform::GkMutablePathPtr;

namespace {

GkPoint plus(GkPoint a, GkPoint b, double k = 1) { return {a.x + b.x * k, a.y + b.y * k}; }

// How a bar's sides are drawn.
enum class Sides {
    lines,        // two straight sides: 8 control points, 6 on-curve points
    splitSide,    // one side in two lines: 7 on-curve points
    curvedSide,   // one side as a straight cubic: 10 control points
};

// A bar with round ends from `from` to `to` (the centres of its end caps),
// drawn from the end at `to`: side, cap of two quarter cubics, side, cap,
// close. The caps may be pushed across the bar by tipShift.
void addBar(GkMutablePathPtr &path, GkPoint from, GkPoint to, double r, Sides sides = Sides::lines,
            double tipShift = 0)
{
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    const GkPoint d{(to.x - from.x) / length, (to.y - from.y) / length};
    const GkPoint n{-d.y, d.x};
    const double k = 0.5523 * r;
    const GkPoint a = plus(from, n, r), b = plus(to, n, r), c = plus(to, n, -r), e = plus(from, n, -r);
    const GkPoint tip1 = plus(plus(to, d, r), n, tipShift), tip2 = plus(plus(from, d, -r), n, tipShift);
    auto cubic = [&path](GkPoint c1, GkPoint c2, GkPoint end) { path.cubicTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y); };
    path.moveTo(b.x, b.y);
    cubic(plus(b, d, k), plus(tip1, n, k), tip1);
    cubic(plus(tip1, n, -k), plus(c, d, k), c);
    switch (sides) {
    case Sides::lines: path.lineTo(e.x, e.y); break;
    case Sides::splitSide: {
        const GkPoint middle{(c.x + e.x) / 2, (c.y + e.y) / 2};
        path.lineTo(middle.x, middle.y);
        path.lineTo(e.x, e.y);
        break;
    }
    case Sides::curvedSide: cubic(plus(c, d, -length / 3), plus(e, d, length / 3), e); break;
    }
    cubic(plus(e, d, -k), plus(tip2, n, -k), tip2);
    cubic(plus(tip2, n, k), plus(a, d, -k), a);
    path.close();
}

GkMutablePathPtr bar(GkPoint from, GkPoint to, double r = 5, Sides sides = Sides::lines, double tipShift = 0)
{
    GkMutablePathPtr path;
    addBar(path, from, to, r, sides, tipShift);
    return path;
}

// A bar of 80 between its cap centres through (50, 50) at an angle in degrees.
GkMutablePathPtr barAt(double degrees, Sides sides = Sides::lines)
{
    const double a = degrees * std::numbers::pi / 180;
    const GkPoint half{40 * std::cos(a), 40 * std::sin(a)};
    return bar(plus({50, 50}, half, -1), plus({50, 50}, half), 5, sides);
}

std::vector<std::int64_t> indices(std::initializer_list<std::int64_t> list) { return list; }

// A thin diagonal quadrilateral of straight lines.
GkMutablePathPtr straightBar(bool closed)
{
    GkMutablePathPtr path;
    path.moveTo(10, 14);
    path.lineTo(86, 90);
    path.lineTo(90, 86);
    path.lineTo(14, 10);
    if (closed)
        path.close();
    return path;
}

TEST(SlashDetectorTest, AcceptsBarsAlongTheGatedDiagonal)
{
    const SlashDetector detector;
    struct Case {
        double degrees;
        bool backslashOnly;
        bool found;
    };
    const Case cases[] = {
        {-45, true, true},  {-31, true, true},  {-29, true, false}, {-59, true, true},
        {-61, true, false}, {45, true, false},  {45, false, true},  {-45, false, true},
        {20, false, false}, {135, true, true}, // the same diagonal, drawn the other way
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << (c.backslashOnly ? " backslash only" : " either"));
        SlashDetector gate;
        gate.backslashDirectionOnly = c.backslashOnly;
        EXPECT_EQ(gate.detectSlashes(barAt(c.degrees)), c.found ? indices({0}) : indices({}));
    }
    EXPECT_TRUE(detector.detectSlashes(GkMutablePathPtr()).empty());
}

TEST(SlashDetectorTest, GateBoundsAreStrict)
{
    // A level bar has an axis angle of exactly 0.
    const GkMutablePathPtr level = bar({10, 50}, {90, 50});
    struct Case {
        bool backslashOnly;
        double minAngle;
        double maxAngle;
        bool found;
    };
    const Case cases[] = {
        {true, -1, 1, true}, {true, 0, 1, false}, {true, -1, 0, false},
        {false, -1, 1, true}, {false, 0, 1, false}, {false, -1, 0, false},
    };
    for (const auto &c : cases) {
        SlashDetector detector;
        detector.backslashDirectionOnly = c.backslashOnly;
        detector.minAngle = c.minAngle;
        detector.maxAngle = c.maxAngle;
        EXPECT_EQ(!detector.detectSlashes(level).empty(), c.found)
            << c.backslashOnly << " " << c.minAngle << "..." << c.maxAngle;
    }
}

TEST(SlashDetectorTest, BarsMustBeLongThinCurvedAndCentred)
{
    SlashDetector level;
    level.minAngle = -1;
    level.maxAngle = 1;
    struct Case {
        std::string name;
        GkMutablePathPtr path;
        bool found;
    };
    // Half width 5, so width 10: a length of 30 over the tips is exactly three widths.
    const Case cases[] = {
        {"three widths long", bar({10, 50}, {30, 50}), false},
        {"a little longer", bar({10, 50}, {31, 50}), true},
        {"tips off centre by a tenth of the width", bar({10, 50}, {90, 50}, 5, Sides::lines, 1.1), false},
        {"tips off centre by less", bar({10, 50}, {90, 50}, 5, Sides::lines, 0.9), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(!level.detectSlashes(c.path).empty(), c.found) << c.name;

    // Straight lines only, however slash-like.
    EXPECT_TRUE(SlashDetector{.backslashDirectionOnly = false}.detectSlashes(straightBar(true)).empty());
    // Ends of one cubic each: four control points are too few.
    GkMutablePathPtr lens;
    lens.moveTo(10, 50);
    lens.cubicTo(30, 40, 70, 40, 90, 50);
    lens.cubicTo(70, 60, 30, 60, 10, 50);
    lens.close();
    EXPECT_TRUE(level.detectSlashes(lens).empty());
}

TEST(SlashDetectorTest, ScoresFavourTheCanonicalBarAndKeepTheEarlierOnTies)
{
    const SlashDetector detector;
    auto scoreOf = [&detector](const GkMutablePathPtr &path) {
        return detector.score(PathExtractor::extractSubpaths(path).at(0));
    };
    EXPECT_EQ(scoreOf(barAt(-45)), 1.0);
    EXPECT_EQ(scoreOf(barAt(-45, Sides::splitSide)), 0.5);
    EXPECT_EQ(scoreOf(barAt(-45, Sides::curvedSide)), 1.0 / 3);

    auto both = [](Sides first, Sides second) {
        GkMutablePathPtr path;
        addBar(path, {10, 60}, {60, 10}, 5, first);
        addBar(path, {40, 90}, {90, 40}, 5, second);
        return path;
    };
    EXPECT_EQ(detector.detectSlashes(both(Sides::splitSide, Sides::lines)), indices({1}));
    EXPECT_EQ(detector.detectSlashes(both(Sides::lines, Sides::splitSide)), indices({0}));
    EXPECT_EQ(detector.detectSlashes(both(Sides::curvedSide, Sides::splitSide)), indices({1}));
    EXPECT_EQ(detector.detectSlashes(both(Sides::lines, Sides::lines)), indices({0}));
}

void expectPoint(GkPoint actual, GkPoint expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(SlashMetricsTest, MeasuresTheBarFromItsStraightSides)
{
    // Half width 4 * sqrt(2): the corners are whole numbers.
    const double r = 4 * std::sqrt(2.0);
    for (const auto &[from, to] : {std::pair<GkPoint, GkPoint>{{10, 10}, {90, 90}}, {{90, 90}, {10, 10}}}) {
        SCOPED_TRACE(::testing::Message() << "drawn from " << from.x);
        const auto metrics = SlashComponent::metrics(bar(from, to, r));
        ASSERT_TRUE(metrics);
        expectPoint(metrics->startPoint, {10, 10}, 1e-12);
        expectPoint(metrics->endPoint, {90, 90}, 1e-12);
        EXPECT_NEAR(metrics->thickness, 2 * r, 1e-12);
    }

    GkMutablePathPtr point;
    point.moveTo(5, 5);
    GkMutablePathPtr level = bar({10, 50}, {90, 50});
    struct Case {
        std::string name;
        Platform::GkPathPtr path;
    };
    const Case refused[] = {
        {"the other diagonal", bar({10, 90}, {90, 10}, r).snapshot()},
        {"level", level.snapshot()},
        {"five corners", bar({10, 10}, {90, 90}, r, Sides::splitSide).snapshot()},
        {"empty", GkMutablePathPtr().snapshot()},
        {"a single point", point.snapshot()},
        {"open", straightBar(false).snapshot()},
    };
    for (const auto &c : refused)
        EXPECT_FALSE(SlashComponent::metrics(c.path.get())) << c.name;
    // Closed, the same four corners make a bar.
    const auto closed = SlashComponent::metrics(straightBar(true));
    ASSERT_TRUE(closed);
    expectPoint(closed->startPoint, {12, 12});
}

TEST(SlashMetricsTest, StraightSegmentEndsStartFromTheRememberedOrTheCurrentPoint)
{
    // Three sides as lines, the fourth as the close, then a curve and a line.
    GkMutablePathPtr path;
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    path.lineTo(10, 5);
    path.lineTo(0, 5);
    path.close();
    path.moveTo(20, 0);
    path.cubicTo(21, 1, 22, 1, 23, 0);
    path.lineTo(30, 0);
    auto list = [](std::initializer_list<GkPoint> points) { return std::vector<GkPoint>(points); };
    auto same = [](const std::vector<GkPoint> &a, const std::vector<GkPoint> &b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](GkPoint p, GkPoint q) { return p.x == q.x && p.y == q.y; });
    };
    // Lines start from the move or the curve's end...
    EXPECT_TRUE(same(straightSegmentEnds(path, false),
                     list({{0, 0}, {10, 0}, {0, 0}, {10, 5}, {0, 0}, {0, 5}, {0, 0}, {0, 0}, {23, 0}, {30, 0}})));
    // ...or from where the last segment ended.
    EXPECT_TRUE(same(straightSegmentEnds(path, true),
                     list({{0, 0}, {10, 0}, {10, 0}, {10, 5}, {10, 5}, {0, 5}, {0, 5}, {0, 0}, {23, 0}, {30, 0}})));
    EXPECT_TRUE(same(distinctPoints(straightSegmentEnds(path, true)),
                     list({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {23, 0}, {30, 0}})));
}

TEST(SlashMetricsTest, BlendsEveryNumber)
{
    const SlashComponent::Metrics a{{0, 10}, {20, 30}, 4};
    const SlashComponent::Metrics b{{10, 20}, {40, 50}, 8};
    EXPECT_EQ(a.mixed(b, 0), a);
    EXPECT_EQ(a.mixed(b, 1), b);
    EXPECT_EQ(a.mixed(b, 0.5), (SlashComponent::Metrics{{5, 15}, {30, 40}, 6}));
    expectPoint(SlashComponent::interpolate({0, 0}, {10, -10}, 0.25), {2.5, -2.5});
}

// The slashed-annotation generator hands the detector the symbol path
// mirrored to y up, while the slash effects measure the bar as drawn (y down).
// A bar from the top left to the bottom right on screen passes both.
TEST(SlashMetricsTest, DetectionOfTheMirroredPathAndMeasurementAgreeOnTheOnScreenBackslash)
{
    const GkAffineTransform mirror = GkAffineTransformMakeScale(1, -1);
    auto mirrored = [&mirror](GkPathRef path) {
        return Platform::GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(path, &mirror));
    };
    const SlashDetector detector;
    // Symbol coordinates at point size 1000: the cap line near y = -700.
    const GkMutablePathPtr backslash = bar({200, -700}, {700, -100}, 40);
    EXPECT_EQ(detector.detectSlashes(mirrored(backslash).get()), indices({0}));
    EXPECT_TRUE(detector.detectSlashes(backslash).empty()) << "unmirrored it runs the other way";
    const auto metrics = SlashComponent::metrics(backslash);
    ASSERT_TRUE(metrics);
    expectPoint(metrics->startPoint, {200, -700}, 1e-9);
    expectPoint(metrics->endPoint, {700, -100}, 1e-9);

    const GkMutablePathPtr forward = bar({200, -100}, {700, -700}, 40);
    EXPECT_TRUE(detector.detectSlashes(mirrored(forward).get()).empty());
    EXPECT_FALSE(SlashComponent::metrics(forward));
}

} // namespace
