#include "StrokeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace StrokeFixtures;
using Platform::GkMutablePathPtr;
using Platform::GkPathPtr;

namespace {

GkMutablePathPtr clip(GkPathRef path, const std::vector<Keyframe> &keys, double progress, uint32_t flags = 0,
                      int32_t cap = 0)
{
    GkMutablePathRef out = GkPathCreateClippedStrokePath(path, keys.data(), keys.size(), cap, flags, progress);
    EXPECT_NE(out, nullptr);
    return GkMutablePathPtr::adopt(out);
}

GkRect bounds(GkPathRef p) { return GkPathGetBoundingBox(p); }

} // namespace

TEST(ClipStroke, BarAtHalfProgressIsItsFirstHalf)
{
    GkMutablePathPtr out = clip(bar(), barKeyframes(), 0.5);
    // Corners of the result, with lines shorter than 1e-4 (float rounding of the ties) merged.
    std::vector<GkPoint> corners;
    auto list = elements(out);
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        EXPECT_EQ(list[i].type, i == 0 ? kGkPathElementMoveToPoint : kGkPathElementAddLineToPoint);
        GkPoint p = list[i].points[0];
        if (corners.empty() || std::hypot(p.x - corners.back().x, p.y - corners.back().y) > 1e-4)
            corners.push_back(p);
    }
    EXPECT_EQ(list.back().type, kGkPathElementCloseSubpath);
    const GkPoint expected[] = {{0, 0}, {50, 0}, {50, 10}, {0, 10}, {0, 0}};
    ASSERT_EQ(corners.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-4) << i;
    }
}

TEST(ClipStroke, VisibleAreaFollowsTheRange)
{
    struct Case {
        double progress;
        uint32_t flags;
        double area;
    };
    const Case cases[] = {
        {0.25, 0, 250}, {0.5, 0, 500}, {0.75, 0, 750},
        {0.25, kGkPathClipStrokeInverse, 750}, {0.8, kGkPathClipStrokeInverse, 200},
        {0.0, 0, 0}, {1.0, kGkPathClipStrokeInverse, 0},
    };
    GkMutablePathPtr path = bar();
    for (const Case &c : cases) {
        GkMutablePathPtr out = clip(path, barKeyframes(), c.progress, c.flags);
        EXPECT_NEAR(filledArea(out, -10, -10, 140, 30), c.area, 4) << c.progress << " flags " << c.flags;
    }
}

// Across many progress values the visible part only grows, and always stays inside the outline.
TEST(ClipStroke, DrawOnGrowsMonotonicallyInsideTheOutline)
{
    struct Shape {
        const char *name;
        GkMutablePathPtr path;
        std::vector<Keyframe> keys;
    };
    std::vector<Shape> shapes;
    shapes.push_back({"bar", bar(), barKeyframes()});
    shapes.push_back({"capsule", capsule(), capsuleKeyframes()});
    for (const Shape &s : shapes) {
        double previous = -1;
        for (int i = 0; i <= 20; ++i) {
            GkMutablePathPtr out = clip(s.path, s.keys, i / 20.0, 0, 1);
            double area = filledArea(out, -20, -20, 160, 50);
            EXPECT_GE(area, previous - 2) << s.name << " at " << i / 20.0;
            EXPECT_LE(pixelsOutside(out, s.path, -20, -20, 160, 50), 60) << s.name << " at " << i / 20.0;
            previous = area;
        }
        EXPECT_NEAR(previous, filledArea(s.path, -20, -20, 160, 50), 1) << s.name;
    }
}

TEST(ClipStroke, FullRangeIsThePathPlusOneClose)
{
    GkMutablePathPtr path = capsule();
    GkMutablePathPtr out = clip(path, barKeyframes(), 1.0);
    auto in = elements(path), got = elements(out);
    ASSERT_EQ(got.size(), in.size() + 1);
    GkMutablePathPtr expected = GkMutablePathPtr::copyOf(path);
    expected.close();
    EXPECT_TRUE(GkPathEqualToPath(out, expected));
}

TEST(ClipStroke, EmptyRangeGivesAnEmptyPathUnlessNoRemove)
{
    GkMutablePathPtr empty = clip(bar(), barKeyframes(), 0.0);
    EXPECT_TRUE(GkPathIsEmpty(empty));
    // noRemove sends the subpath through the clipper all the same.
    GkMutablePathPtr kept = clip(bar(), barKeyframes(), 0.0, kGkPathClipStrokeNoRemove);
    EXPECT_FALSE(GkPathIsEmpty(kept));
    EXPECT_EQ(GkPathCreateClippedStrokePath(nullptr, nullptr, 0, 0, 0, 0.5), nullptr);
}

TEST(ClipStroke, SubpathsWithoutKeyframesAreCopiedOrRemoved)
{
    // Subpath 0 is a bare triangle, left open; subpath 1 the bar with its ties.
    GkMutablePathPtr path;
    path.moveTo(200, 0);
    path.lineTo(210, 0);
    path.lineTo(205, 5);
    path.moveTo(0, 0);
    path.lineTo(100, 0);
    path.lineTo(100, 10);
    path.lineTo(0, 10);
    path.close();
    auto keys = barKeyframes(0, 1);
    GkMutablePathPtr out = clip(path, keys, 0.5);
    EXPECT_EQ(closeCount(out), 2);
    EXPECT_NEAR(filledArea(out, -10, -10, 240, 30), 500 + 25, 4);
    auto list = elements(out);
    // The open triangle comes back closed by a straight line.
    EXPECT_EQ(list[3].type, kGkPathElementAddLineToPoint);
    EXPECT_EQ(list[3].points[0].x, 200);

    GkMutablePathPtr only = clip(path, keys, 0.5, kGkPathClipStrokeRemoveOtherSubpaths);
    EXPECT_EQ(closeCount(only), 1);
    EXPECT_NEAR(filledArea(only, -10, -10, 240, 30), 500, 4);

    // No keyframes at all: every subpath is copied.
    GkMutablePathRef copy = GkPathCreateClippedStrokePath(path, nullptr, 0, 0, 0, 0.5);
    EXPECT_EQ(closeCount(copy), 2);
    GkPathRelease(copy);
}

TEST(ClipStroke, KeyframesPastTheLastSubpathChangeNothing)
{
    // Two closed subpaths: the clip completes a third, empty one at the end, which receives index 2.
    GkMutablePathPtr path = bar();
    path.moveTo(0, 20);
    path.lineTo(10, 20);
    path.lineTo(10, 30);
    path.close();
    auto keys = barKeyframes(0, 2);
    GkMutablePathPtr out = clip(path, keys, 0.5);
    EXPECT_NEAR(filledArea(out, -10, -10, 140, 50), 1000 + 50, 4);
}

TEST(ClipStroke, RangeBeyondTheEndsExtendsTheStroke)
{
    GkMutablePathPtr path = bar();
    // Range (0, 1.2): the stroke is drawn on 0.2 × (100 units per progress) past its end.
    GkMutablePathPtr out = clip(path, barKeyframes(), 1.2);
    EXPECT_NEAR(bounds(out).origin.x + bounds(out).size.width, 120, 1e-4);
    GkMutablePathPtr clamped = clip(path, barKeyframes(), 1.2, kGkPathClipStrokeNoExtend);
    EXPECT_TRUE(GkPathEqualToPath(clamped, clip(path, barKeyframes(), 1.0)));
    // Inverse at -0.1: the start is pushed 10 units back.
    GkMutablePathPtr back = clip(path, barKeyframes(), -0.1, kGkPathClipStrokeInverse);
    EXPECT_NEAR(bounds(back).origin.x, -10, 1e-4);
}

TEST(ClipStroke, SynthesisedCapsFollowTheLineCap)
{
    struct Case {
        int32_t cap;
        double right;
    };
    // The cut at x = 50 is closed flat (butt), squared off or rounded by half the width.
    for (Case c : {Case{0, 50}, Case{2, 55}, Case{1, 55}}) {
        GkMutablePathPtr out = clip(bar(), barKeyframes(), 0.5, 0, c.cap);
        GkRect b = bounds(out);
        EXPECT_NEAR(b.origin.x + b.size.width, c.right, 1e-4) << c.cap;
    }
    GkMutablePathPtr flat = clip(bar(), barKeyframes(), 0.5, kGkPathClipStrokeNoEndcaps, 1);
    GkRect b = bounds(flat);
    EXPECT_NEAR(b.origin.x + b.size.width, 50, 1e-4);
}

TEST(ClipStroke, LineCapKeyframeLendsTheStrokeEndToTheCut)
{
    GkMutablePathPtr path = capsule();
    std::vector<Keyframe> keys = capsuleKeyframes(kGkPathClipStrokeKeyframeLineCap);
    // Drawing off from 0.5: the cut at x = 50 takes the shape of the round start, bulging back to x = 45.
    GkMutablePathPtr out = clip(path, keys, 0.5, kGkPathClipStrokeInverse);
    EXPECT_NEAR(bounds(out).origin.x, 45, 0.05);
    // Drawing on to 0.5: the cut takes the round end's shape, reaching x = 55.
    GkMutablePathPtr on = clip(path, keys, 0.5);
    GkRect b = bounds(on);
    EXPECT_NEAR(b.origin.x + b.size.width, 55, 0.05);
    // Without the flag and with a butt cap the cut is flat.
    for (Keyframe &k : keys)
        k.flags = 0;
    EXPECT_NEAR(bounds(clip(path, keys, 0.5, kGkPathClipStrokeInverse)).origin.x, 50, 1e-4);
}

TEST(ClipStroke, BisectionSplitsTheOutlineInTwo)
{
    // removeOtherSubpaths with the full range sends the outline through the clipper whole;
    // the bisection at progress 0.5 makes it two closed halves.
    GkMutablePathPtr out = clip(bar(), barKeyframes(kGkPathClipStrokeKeyframeBisectionPoint), 1.0,
                                kGkPathClipStrokeRemoveOtherSubpaths);
    EXPECT_EQ(closeCount(out), 2);
    EXPECT_NEAR(filledArea(out, -10, -10, 140, 30), 1000, 4);
    // Drawn to 0.75, the second half is cut at x = 75.
    GkMutablePathPtr part = clip(bar(), barKeyframes(kGkPathClipStrokeKeyframeBisectionPoint), 0.75);
    EXPECT_NEAR(filledArea(part, -10, -10, 140, 30), 750, 4);
}

TEST(ClipStroke, CornerSplitsAnElbow)
{
    // An elbow: right along y = 0, then up along x = 100, 10 wide.
    GkMutablePathPtr path;
    path.moveTo(0, -5);
    path.lineTo(105, -5);
    path.lineTo(105, 100);
    path.lineTo(95, 100);
    path.lineTo(95, 5);
    path.lineTo(0, 5);
    path.close();
    float length = 105 + 105 + 10 + 95 + 95 + 10;
    auto keys = [&](uint32_t cornerFlags) {
        return std::vector<Keyframe>{{0, 0.0f, 0.0f, (105 + 105 + 10 + 95 + 95) / length},
                                     {cornerFlags, 0.5f, 105 / length, (105 + 105 + 10 + 95) / length},
                                     {0, 1.0f, (105 + 105) / length, (105 + 105 + 10) / length}};
    };
    double whole = filledArea(path, -10, -10, 130, 120);
    for (uint32_t flags : {0u, static_cast<uint32_t>(kGkPathClipStrokeKeyframeCorner)}) {
        double previous = 0;
        for (int i = 1; i <= 10; ++i) {
            GkMutablePathPtr out = clip(path, keys(flags), i / 10.0);
            double area = filledArea(out, -10, -10, 130, 120);
            EXPECT_GE(area, previous - 2) << flags << " at " << i;
            EXPECT_LE(pixelsOutside(out, path, -10, -10, 130, 120), 40) << flags << " at " << i;
            previous = area;
        }
        EXPECT_NEAR(previous, whole, 2);
    }
    // The cut between the interpolated ends is squared off by moving the lagging end
    // forward, so each arm ends flat: at x = 52.5, at the corner, at y = 52.5.
    for (uint32_t flags : {0u, static_cast<uint32_t>(kGkPathClipStrokeKeyframeCorner)}) {
        for (auto [progress, area] : {std::pair{0.25, 525.0}, {0.5, 1050.0}, {0.75, 1525.0}}) {
            GkMutablePathPtr out = clip(path, keys(flags), progress);
            EXPECT_NEAR(filledArea(out, -10, -10, 130, 120), area, 6) << flags << " at " << progress;
        }
    }
}

TEST(ClipStroke, MeasureGivesTheLongestStroke)
{
    EXPECT_NEAR(GkPathMeasureClippedStrokePath(0, bar(), barKeyframes().data(), 3), 100, 1e-4);
    // Two strokes: the bar, and one twice as long; the answer is the longer one, not the sum.
    GkMutablePathPtr two = bar();
    two.moveTo(0, 20);
    two.lineTo(200, 20);
    two.lineTo(200, 30);
    two.lineTo(0, 30);
    two.close();
    auto keys = barKeyframes();
    keys.push_back({0, 0.0f, 1.0f, 1.0f + 410.0f / 420});
    keys.push_back({0, 1.0f, 1.0f + 200.0f / 420, 1.0f + 210.0f / 420});
    EXPECT_NEAR(GkPathMeasureClippedStrokePath(0, two, keys.data(), keys.size()), 200, 1e-4);
    EXPECT_TRUE(std::isnan(GkPathMeasureClippedStrokePath(1, two, keys.data(), keys.size())));
    EXPECT_EQ(GkPathMeasureClippedStrokePath(1, nullptr, keys.data(), keys.size()), 0);
    // All ties at one progress: no estimate.
    for (Keyframe &k : keys)
        k.progress = 0.5f;
    EXPECT_EQ(GkPathMeasureClippedStrokePath(0, two, keys.data(), keys.size()), 0);
}

// Caller data that breaks what the stages assume gives the unclipped path in a
// release build (and stops a debug build at the check).
TEST(ClipStroke, BrokenKeyframesGiveTheUnclippedPath)
{
    GkMutablePathPtr path = bar();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<std::vector<Keyframe>> broken = {
        {{0, 0.5f, 0.25f, nan}},
        {{0, 0.5f, -3.5f, 0.5f}},
        {{0, inf, 0.25f, 0.5f}},
        {{0, 0.5f, 1e30f, 0.5f}},
        {{0, 0.5f, 1.25f, 1.5f}, {0, 0.5f, 0.25f, 0.5f}}, // not grouped by subpath
    };
    for (const auto &keys : broken) {
#ifdef NDEBUG
        GkMutablePathPtr out = clip(path, keys, 0.5);
        EXPECT_TRUE(GkPathEqualToPath(out, path));
#else
        EXPECT_DEATH(clip(path, keys, 0.5), "Assertion failed");
#endif
    }
#ifdef NDEBUG
    // Coordinates that are not numbers leave nothing to measure or sort.
    GkMutablePathPtr notANumber = bar();
    notANumber.moveTo(0, 20);
    notANumber.lineTo(std::nan(""), 20);
    notANumber.lineTo(10, 30);
    notANumber.close();
    auto twoStrokes = barKeyframes();
    twoStrokes.push_back({0, 0.0f, 1.0f, 1.5f});
    twoStrokes.push_back({0, 1.0f, 1.25f, 1.75f});
    // The copy has the same elements (NaN never compares equal, so count them).
    EXPECT_EQ(GkPathGetElementCount(clip(notANumber, twoStrokes, 0.5)), GkPathGetElementCount(notANumber));
    // A non-finite progress is no range at all.
    EXPECT_TRUE(GkPathEqualToPath(clip(path, barKeyframes(), std::numeric_limits<double>::infinity()), path));
#endif
}
