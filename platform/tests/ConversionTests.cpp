/*
 * Converts paths to QPainterPath and to lib2geom path vectors and back, and checks what survives
 * each trip. One mixed path, with a closed and an open contour, feeds both round trips; the other
 * tests build small paths around a single edge case. Results are mostly compared as lists of
 * element kinds, with coordinates checked where a conversion computes new points. Qt has no
 * quadratic element, so its round trip is compared by sampled points, while the lib2geom trip must
 * give back an equal path.
 */
#include "platform/geometry/Geom2Path.h"
#include "platform/geometry/QtPath.h"

#include "PathTestSupport.h"

#include <2geom/elliptical-arc.h>
#include <2geom/path.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Platform;
using namespace PathTestSupport;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A closed contour of every kind, then an open one.
GkPathPtr mixedPath()
{
    GkMutablePathPtr p;
    p.moveTo(0, 0);
    p.lineTo(10, 0);
    p.quadTo(15, 5, 10, 10);
    p.cubicTo(7, 12, 3, 12, 0, 10);
    p.close();
    p.moveTo(20, 0);
    p.lineTo(30, 0);
    p.quadTo(35, 5, 30, 10);
    return p.snapshot();
}

} // namespace

TEST(QtPath, RoundTripKeepsClosesWithoutAddingLines)
{
    GkPathPtr source = mixedPath();
    QPainterPath q = toQPainterPath(source.get());
    // A new QPainterPath uses the odd-even rule, so this shows that the conversion sets the
    // winding rule itself.
    EXPECT_EQ(q.fillRule(), Qt::WindingFill);
    GkPathPtr back = fromQPainterPath(q);
    // Qt holds quadratics as cubics; everything else comes back as it was.
    std::vector<GkPathElementType> expected = {
        kGkPathElementMoveToPoint,     kGkPathElementAddLineToPoint,  kGkPathElementAddCurveToPoint,
        kGkPathElementAddCurveToPoint, kGkPathElementCloseSubpath,    kGkPathElementMoveToPoint,
        kGkPathElementAddLineToPoint,  kGkPathElementAddCurveToPoint,
    };
    EXPECT_EQ(kinds(back.get()), expected);
    // The quadratic's cubic form traces the same curve.
    auto a = sampledContours(source.get(), 8), b = sampledContours(back.get(), 8);
    // The sizes are asserted, not just expected, because the loops index both lists with the same
    // counters.
    ASSERT_EQ(a.size(), b.size());
    for (size_t c = 0; c < a.size(); ++c) {
        ASSERT_EQ(a[c].size(), b[c].size());
        for (size_t i = 0; i < a[c].size(); ++i) {
            // The cubic form of a quadratic has handles computed with thirds, so the points agree
            // to rounding and not bit for bit.
            EXPECT_NEAR(a[c][i].x, b[c][i].x, 1e-12);
            EXPECT_NEAR(a[c][i].y, b[c][i].y, 1e-12);
        }
    }
}

TEST(QtPath, ClosingFollowsTheContourOrTheCaller)
{
    QPainterPath q;
    q.moveTo(0, 0);
    q.lineTo(10, 0);
    q.lineTo(10, 10);
    q.lineTo(0, 0); // back at the start: closed in Qt's sense
    q.moveTo(20, 0);
    q.lineTo(30, 0);
    q.lineTo(30, 10);
    q.moveTo(40, 40); // a lone move

    // With the default closing mode the first contour's third line, which returns to its start,
    // becomes the close instead of being kept beside it. The second contour stays open and the
    // lone move is kept.
    auto closedOnly = kinds(fromQPainterPath(q).get());
    std::vector<GkPathElementType> expected = {
        kGkPathElementMoveToPoint, kGkPathElementAddLineToPoint, kGkPathElementAddLineToPoint,
        kGkPathElementCloseSubpath, kGkPathElementMoveToPoint,   kGkPathElementAddLineToPoint,
        kGkPathElementAddLineToPoint, kGkPathElementMoveToPoint,
    };
    EXPECT_EQ(closedOnly, expected);

    // Closing every contour adds a close to the second one as well, and the trailing lone move
    // disappears.
    auto every = kinds(fromQPainterPath(q, nullptr, ContourClosing::everyContour).get());
    expected = {
        kGkPathElementMoveToPoint,  kGkPathElementAddLineToPoint, kGkPathElementAddLineToPoint,
        kGkPathElementCloseSubpath, kGkPathElementMoveToPoint,    kGkPathElementAddLineToPoint,
        kGkPathElementAddLineToPoint, kGkPathElementCloseSubpath,
    };
    EXPECT_EQ(every, expected);

    GkAffineTransform half = GkAffineTransformMakeScale(0.5, 0.5);
    auto scaled = elements(fromQPainterPath(q, &half).get());
    // Element 1 is the first line, which ends at (10, 0), so its x is halved to 5.
    EXPECT_EQ(scaled[1].points[0].x, 5);
}

TEST(QtPath, ContoursWithNonFinitePointsAreLeftOut)
{
    GkMutablePathPtr p;
    p.lineTo(5, 5); // before any move: starts at (0, 0)
    p.close();
    p.moveTo(1, 1);
    p.lineTo(kNaN, 2);
    p.close();
    p.lineTo(7, 7); // after a close: starts at the last subpath's start, (1, 1)
    QPainterPath q = toQPainterPath(p);
    // The contour from (1, 1) through NaN is dropped whole, its move included. Three elements come
    // from the first contour and two from the last.
    ASSERT_EQ(q.elementCount(), 5);
    EXPECT_EQ(QPointF(q.elementAt(0)), QPointF(0, 0));
    EXPECT_EQ(QPointF(q.elementAt(1)), QPointF(5, 5));
    EXPECT_EQ(QPointF(q.elementAt(2)), QPointF(0, 0)); // Qt's closing line
    EXPECT_EQ(QPointF(q.elementAt(3)), QPointF(1, 1));
    EXPECT_EQ(QPointF(q.elementAt(4)), QPointF(7, 7));
    EXPECT_TRUE(toQPainterPath(nullptr).isEmpty());
}

TEST(Geom2Path, RoundTripKeepsElementKinds)
{
    GkPathPtr source = mixedPath();
    Geom::PathVector pv = toPathVector(source.get());
    ASSERT_EQ(pv.size(), 2u);
    EXPECT_TRUE(pv[0].closed());
    EXPECT_FALSE(pv[1].closed());
    // Curve 0 is the line, so the quadratic is at index 1 and the cubic at index 2. The casts show
    // that both keep their own type.
    EXPECT_NE(dynamic_cast<const Geom::QuadraticBezier *>(&pv[0][1]), nullptr);
    EXPECT_NE(dynamic_cast<const Geom::CubicBezier *>(&pv[0][2]), nullptr);
    GkPathPtr back = fromPathVector(pv);
    // Nothing is raised to a cubic on this trip, so kinds and coordinates can be compared exactly.
    EXPECT_TRUE(GkPathEqualToPath(source.get(), back.get()));

}

TEST(Geom2Path, WhatAPathVectorCannotHold)
{
    GkMutablePathPtr p;
    p.moveTo(0, 0);
    p.lineTo(1, 0);
    p.close();
    p.close(); // repeated closes collapse
    p.moveTo(5, 5);
    p.cubicTo(kNaN, 0, 1, 1, 2, 2); // not finite: left out
    p.moveTo(9, 9);
    p.close(); // move then close stays an empty closed path
    p.moveTo(20, 20);
    p.lineTo(21, 20);
    p.lineTo(20, 20); // a line back to the start merges into the close
    p.close();
    Geom::PathVector pv = toPathVector(p);
    // Four contours were begun; the one with the NaN handle is missing, which leaves the line, the
    // empty closed path at (9, 9) and the last line.
    ASSERT_EQ(pv.size(), 3u);
    // size_open leaves out the closing segment, so a move followed by a close counts 0.
    EXPECT_EQ(pv[1].size_open(), 0u);
    auto k = kinds(fromPathVector(pv).get());
    std::vector<GkPathElementType> expected = {
        kGkPathElementMoveToPoint, kGkPathElementAddLineToPoint, kGkPathElementCloseSubpath,
        kGkPathElementMoveToPoint, kGkPathElementCloseSubpath,   kGkPathElementMoveToPoint,
        kGkPathElementAddLineToPoint, kGkPathElementCloseSubpath};
    EXPECT_EQ(k, expected);
    EXPECT_TRUE(toPathVector(nullptr).empty());
}

TEST(Geom2Path, OtherCurvesBecomeCubics)
{
    // Half a circle of radius 10: the ends (10, 0) and (-10, 0) are a diameter apart, so the
    // centre is the origin.
    Geom::Path arcPath(Geom::Point(10, 0));
    arcPath.appendNew<Geom::EllipticalArc>(10, 10, 0, false, true, Geom::Point(-10, 0));
    GkPathPtr converted = fromPathVector(Geom::PathVector(arcPath));
    auto e = elements(converted.get());
    // At least a move and one curve. How many cubics the arc is split into is left open.
    ASSERT_GE(e.size(), 2u);
    for (size_t i = 1; i < e.size(); ++i)
        EXPECT_EQ(e[i].type, kGkPathElementAddCurveToPoint);
    // The third point of a cubic element is its end, which must be the arc's own end point.
    EXPECT_NEAR(e.back().points[2].x, -10, 1e-9);
    // Every sampled point should lie 10 from the origin. The tolerance leaves room for cubics only
    // approximating a circle.
    for (const auto &contour : sampledContours(converted.get(), 16))
        for (GkPoint q : contour)
            EXPECT_NEAR(std::hypot(q.x, q.y), 10, 1e-3);
}
