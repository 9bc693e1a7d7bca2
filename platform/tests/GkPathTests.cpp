/*
 * Builds small paths through GkMutablePathPtr and checks what the path functions report about
 * them: elements, current point, bounds, reference counts, transforms and closed-subpath counts.
 * Expected values are worked out by hand from the coordinates, so changing a point means working
 * out the expectations below it again. Tests that look at single elements go through
 * forEachElement, directly or by way of a helper that records the walk. Null, empty and non-finite
 * paths are covered as well as ordinary ones.
 */
#include "platform/geometry/GkPathCounts.h"
#include "platform/geometry/GkPathPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Platform;

namespace {

struct Recorded {
    GkPathElementType type;
    std::vector<GkPoint> points;
};

std::vector<Recorded> elements(GkPathRef path)
{
    std::vector<Recorded> out;
    forEachElement(path, [&](const GkPathElement &e) {
        // The points are copied into a vector of their own, so a record stays valid after the
        // callback returns. pointCount sets how many entries of e.points are read for this element
        // type.
        out.push_back({e.type, std::vector<GkPoint>(e.points, e.points + pointCount(e.type))});
    });
    return out;
}

} // namespace

TEST(GkPath, WalkKeepsQuadraticsClosesAndRepeatedCloses)
{
    GkMutablePathPtr p;
    p.moveTo(0, 0);
    p.quadTo(5, 10, 10, 0);
    p.close();
    p.close();
    p.moveTo(20, 20);
    p.close();
    auto e = elements(p);
    // Six elements: move, quad, close, close, move, close. The second close in a row and the close
    // right after a bare move each count. ASSERT stops here on a wrong size, since the lines below
    // index into e.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[1].type, kGkPathElementAddQuadCurveToPoint);
    ASSERT_EQ(e[1].points.size(), 2u);
    EXPECT_EQ(e[1].points[0].x, 5);
    EXPECT_EQ(e[1].points[1].x, 10);
    EXPECT_EQ(e[2].type, kGkPathElementCloseSubpath);
    EXPECT_EQ(e[3].type, kGkPathElementCloseSubpath);
    EXPECT_EQ(e[4].type, kGkPathElementMoveToPoint);
    EXPECT_EQ(e[5].type, kGkPathElementCloseSubpath);
}

TEST(GkPath, CurrentPointReturnsToSubpathStartAfterClose)
{
    GkMutablePathPtr p;
    p.moveTo(1, 2);
    p.lineTo(5, 6);
    EXPECT_EQ(GkPathGetCurrentPoint(p).x, 5);
    p.close();
    // The subpath began at (1, 2), so closing it moves the current point back there from (5, 6).
    EXPECT_EQ(GkPathGetCurrentPoint(p).x, 1);
    EXPECT_EQ(GkPathGetCurrentPoint(p).y, 2);
}

TEST(GkPath, TightBoundsFollowTheCurveNotItsControlPoint)
{
    GkMutablePathPtr p;
    p.moveTo(0, 0);
    p.quadTo(5, 10, 10, 0);
    GkRect tight = GkPathGetBoundingBox(p);
    GkRect loose = GkPathGetPathBoundingBox(p);
    // At t = 0.5 the quadratic's height is 2 * 0.5 * 0.5 * 10 = 5, while the box around the
    // control points reaches 10.
    EXPECT_DOUBLE_EQ(tight.size.height, 5.0);
    EXPECT_DOUBLE_EQ(loose.size.height, 10.0);
    EXPECT_DOUBLE_EQ(tight.size.width, 10.0);

    GkMutablePathPtr c;
    c.moveTo(0, 0);
    c.cubicTo(0, -10, 10, -10, 10, 0);
    GkRect cb = GkPathGetBoundingBox(c);
    // Both control points lie at -10, so the extreme at t = 0.5 is 2 * 3 * 0.125 * -10 = -7.5.
    EXPECT_DOUBLE_EQ(cb.origin.y, -7.5);
    EXPECT_DOUBLE_EQ(cb.size.height, 7.5);
}

// A quadratic raised to a cubic, as interpolation and transforms leave it, has
// a nearly vanishing cubic term; its top must not get lost to rounding.
TEST(GkPath, TightBoundsOfNearlyQuadraticCubics)
{
    for (double wobble : {0.0, 1e-13, 1e-12, -1e-11, 1e-9, 1e-6}) {
        SCOPED_TRACE(wobble);
        GkMutablePathPtr c;
        c.moveTo(0, 0);
        // The cubic coefficient of y is -3 * wobble, so it is zero or tiny, and dividing by it to
        // find the extreme would be unstable. The top is 50 at t = 0.5; the largest wobble raises
        // it by about 3.75e-7, within the 1e-6 tolerance.
        c.cubicTo(100.0 / 3, 200.0 / 3, 200.0 / 3, 200.0 / 3 + wobble, 100, 0);
        GkRect b = GkPathGetBoundingBox(c);
        EXPECT_NEAR(b.size.height, 50, 1e-6);
        EXPECT_NEAR(b.size.width, 100, 1e-9);
    }
}

TEST(GkPath, EmptyPathsHaveNoBoundsAndTransformToEmpty)
{
    GkMutablePathPtr p;
    EXPECT_TRUE(GkRectIsNull(GkPathGetBoundingBox(p)));
    EXPECT_TRUE(GkRectIsNull(GkPathGetPathBoundingBox(p)));
    EXPECT_TRUE(GkRectIsNull(GkPathGetBoundingBox(nullptr)));
    GkAffineTransform t = GkAffineTransformMakeScale(3, 3);
    GkPathPtr copy = GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(p, &t));
    EXPECT_TRUE(GkPathIsEmpty(copy.get()));
    GkPathPtr fromNull = GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(nullptr, &t));
    EXPECT_TRUE(GkPathIsEmpty(fromNull.get()));
    // The callback fails the test if it is called at all, so a null path must yield no elements.
    GkPathApply(nullptr, nullptr, [](void *, const GkPathElement *) { FAIL(); });
}

TEST(GkPath, NonFiniteCoordinatesNeverCrash)
{
    const double inf = std::numeric_limits<double>::infinity();
    GkMutablePathPtr p;
    p.moveTo(std::nan(""), 0);
    p.cubicTo(inf, -inf, 0, std::nan(""), 1, 1);
    p.close();
    // NaN equals nothing, itself included, so only element counts are compared: move, cubic and
    // close.
    EXPECT_EQ(elements(p).size(), 3u);
    (void)GkPathGetBoundingBox(p);
    GkAffineTransform t = GkAffineTransformMakeRotation(0.5);
    GkPathPtr copy = GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(p, &t));
    EXPECT_EQ(GkPathGetElementCount(copy.get()), 3u);
}

TEST(GkPath, RetainAndReleaseCountReferences)
{
    GkPathPtr a = GkMutablePathPtr().snapshot();
    // The temporary mutable path is gone by now, which leaves a as the one holder.
    EXPECT_EQ(GkPathGetRetainCount(a.get()), 1);
    {
        GkPathPtr b = a;
        EXPECT_EQ(b.get(), a.get());
        EXPECT_EQ(GkPathGetRetainCount(a.get()), 2);
    }
    EXPECT_EQ(GkPathGetRetainCount(a.get()), 1);
}

TEST(GkPath, TransformsComposeInOrder)
{
    GkAffineTransform scale = GkAffineTransformMakeScale(2, 2);
    GkAffineTransform move = GkAffineTransformMakeTranslation(10, 0);
    // The first argument of the concatenation applies first: (1, 1) scales to (2, 2), then moves
    // to (12, 2). The other order would give (22, 2).
    GkPoint p = GkPointApplyAffineTransform({1, 1}, GkAffineTransformConcat(scale, move));
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 2);
    GkAffineTransform inv = GkAffineTransformInvert(GkAffineTransformConcat(scale, move));
    GkPoint back = GkPointApplyAffineTransform(p, inv);
    EXPECT_DOUBLE_EQ(back.x, 1);
    EXPECT_DOUBLE_EQ(back.y, 1);
}

TEST(GkPath, AddPathToItselfDoublesIt)
{
    GkMutablePathPtr p;
    p.moveTo(0, 0);
    p.lineTo(1, 0);
    p.close();
    // Source and destination are the same path, so only the three elements present at the start
    // may be appended; reading on into the new ones would never end.
    GkPathAddPath(p.get(), nullptr, p);
    EXPECT_EQ(GkPathGetElementCount(p), 6u);
}

// The closed-subpath count the path keeps agrees with a walk of its
// elements however the path was made.
TEST(GkPath, TheClosedSubpathCountFollowsEveryWayOfBuilding)
{
    const auto walked = [](GkPathRef path) {
        size_t closes = 0;
        forEachElement(path, [&](const GkPathElement &e) { closes += e.type == kGkPathElementCloseSubpath; });
        return closes;
    };
    GkMutablePathPtr square;
    square.moveTo(0, 0);
    square.lineTo(1, 0);
    square.lineTo(1, 1);
    square.close();
    square.close(); // a repeated close is an element of its own
    square.moveTo(5, 5);
    square.lineTo(6, 5); // left open
    const GkAffineTransform shift = GkAffineTransformMakeTranslation(3, 0);

    GkMutablePathPtr grown;
    GkPathAddPath(grown.get(), nullptr, square);
    GkPathAddPath(grown.get(), &shift, square);
    // The two appends give 2 + 2 = 4 closes, and adding the path to itself doubles them to 8.
    GkPathAddPath(grown.get(), nullptr, grown); // onto itself
    const GkPathPtr copied = GkPathPtr::adopt(GkPathCreateCopy(square));
    const GkPathPtr moved = GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(grown, &shift));
    const GkMutablePathPtr empty;
    const struct {
        const char *what;
        GkPathRef path;
        size_t closes;
    } cases[] = {
        {"built", square, 2},
        {"appended twice, then onto itself", grown, 8},
        {"copied", copied.get(), 2},
        {"copied under a transform", moved.get(), 8},
        {"empty", empty, 0},
        {"none", nullptr, 0},
    };
    for (const auto &c : cases) {
        // The fixed number catches a mistake that the kept count and the walk might share.
        EXPECT_EQ(GkPathGetClosedSubpathCount(c.path), c.closes) << c.what;
        EXPECT_EQ(GkPathGetClosedSubpathCount(c.path), walked(c.path)) << c.what;
    }
}

TEST(GkPath, WalkSurvivesACallbackThatGrowsThePath)
{
    GkMutablePathPtr p;
    p.moveTo(0, 0);
    p.lineTo(1, 0);
    GkMutablePathRef target = p.get();
    int calls = 0;
    forEachElement(p, [&](const GkPathElement &e) {
        ++calls;
        // e.points is read again after each append, so the element handed to the callback must
        // stay valid while the path grows.
        for (int i = 0; i < 100; ++i)
            GkPathAddLineToPoint(target, nullptr, e.points[0].x + i, 1);
    });
    // The walk covers just the two elements there when it began. Each call adds 100 lines, giving
    // 2 + 2 * 100 = 202.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(GkPathGetElementCount(p), 202u);
}
