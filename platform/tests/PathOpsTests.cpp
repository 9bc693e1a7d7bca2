/*
 * Checks path booleans, containment and stroking through areas, contour counts and probe points,
 * since the exact points of a result may vary. Small builders make the operands, and most expected
 * areas can be worked out by hand from squares. Results are expected as resolved outlines, with
 * outer contours counter-clockwise, holes clockwise and one close for each contour. The last part
 * feeds empty, null, non-finite and extreme input through the same calls.
 */
#include "platform/geometry/PathOps.h"

#include "platform/geometry/BooleanEngine.h"

#include "PathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Platform;
using namespace PathTestSupport;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

GkPathPtr emptyPath() { return GkMutablePathPtr().snapshot(); }

// Two overlapping squares of the same direction, 0..10 and 5..15 along x.
GkPathPtr overlappingSquares()
{
    // Added up unresolved, the two contours give an area of 200; with the shared 5 by 10 part
    // counted once it is 150. Tests use that difference to see whether a result was resolved.
    GkMutablePathPtr p;
    addSquare(p, 0, 0, 10);
    addSquare(p, 5, 0, 10);
    return p.snapshot();
}

// Outer 0..10 and inner 3..7, both counter-clockwise.
GkPathPtr nestedSameDirection()
{
    // The centre has winding number 2, so it is filled under non-zero and a hole under even-odd.
    GkMutablePathPtr p;
    addSquare(p, 0, 0, 10);
    addSquare(p, 3, 3, 4);
    return p.snapshot();
}

// Every contour ends with exactly one close and begins with a move.
void expectOneClosePerContour(GkPathRef path)
{
    auto k = kinds(path);
    // A fatal assertion leaves just this helper, and the calling test goes on after it.
    ASSERT_FALSE(k.empty());
    EXPECT_EQ(k.front(), kGkPathElementMoveToPoint);
    EXPECT_EQ(k.back(), kGkPathElementCloseSubpath);
    // Starts at 1 because each check looks at the element before. The last contour has no move
    // after it, so the check of back() above covers its close.
    for (size_t i = 1; i < k.size(); ++i) {
        if (k[i] == kGkPathElementMoveToPoint) {
            EXPECT_EQ(k[i - 1], kGkPathElementCloseSubpath) << "contour ending at element " << i << " is not closed";
        }
        if (k[i] == kGkPathElementCloseSubpath) {
            EXPECT_NE(k[i - 1], kGkPathElementCloseSubpath) << "repeated close at element " << i;
        }
    }
}

double unionOfCirclesArea(double r, double d)
{
    // The lens shared by two circles of equal radius r at distance d, which must not exceed 2r or
    // acos has no result. For r = d = 1 the lens is about 1.228, and the union 6.283 - 1.228 =
    // 5.055.
    double lens = 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d);
    return 2 * M_PI * r * r - lens;
}

} // namespace

// ---- booleans ----------------------------------------------------------------

TEST(PathOps, UnionOfOverlappingCirclesIsOneContourWithTheRightArea)
{
    // Glyph sizes and far smaller ones: Qt alone loses a fifth of the area at radius 1e-5.
    for (double r : {50.0, 1.0, 1e-5}) {
        SCOPED_TRACE(r);
        // Each circle passes through the other's centre, so the overlap is large at any radius.
        GkPathPtr u = unionOf(circle(0, 0, r).get(), circle(r, 0, r).get());
        EXPECT_EQ(countOf(u.get(), kGkPathElementCloseSubpath), 1);
        EXPECT_EQ(countOf(u.get(), kGkPathElementMoveToPoint), 1);
        expectOneClosePerContour(u.get());
        // Comparing a ratio makes the tolerance relative; an absolute 1e-3 would accept anything
        // at radius 1e-5.
        EXPECT_NEAR(signedArea(u.get()) / unionOfCirclesArea(r, r), 1.0, 1e-3);
    }
}

TEST(PathOps, NestedSquaresOfOneDirectionStayFilled)
{
    const GkPoint probe{5, 5};
    GkPathPtr nested = nestedSameDirection();

    GkPathPtr n = normalized(nested.get());
    EXPECT_TRUE(containsPoint(n.get(), probe));
    // Leaving the inner contour in place would give 100 + 16 = 116.
    EXPECT_NEAR(signedArea(n.get()), 100, 1e-9);

    GkPathPtr u = unionOf(square(0, 0, 10).get(), square(3, 3, 4).get());
    EXPECT_TRUE(containsPoint(u.get(), probe));
    EXPECT_NEAR(signedArea(u.get()), 100, 1e-9);

    // An operand that is itself nested keeps its inside through a subtraction elsewhere.
    GkPathPtr s = subtracting(nested.get(), square(20, 20, 1).get());
    EXPECT_TRUE(containsPoint(s.get(), probe));

    // Under even-odd the inner square is a hole, in every operation.
    GkPathPtr eo = normalized(nested.get(), FillRule::evenOdd);
    EXPECT_FALSE(containsPoint(eo.get(), probe));
    // The inner 4 by 4 square is taken out: 100 - 16 = 84. The union below adds a separate unit
    // square, hence 85.
    EXPECT_NEAR(signedArea(eo.get()), 84, 1e-9);
    GkPathPtr eoUnion = unionOf(nested.get(), square(20, 20, 1).get(), FillRule::evenOdd);
    EXPECT_FALSE(containsPoint(eoUnion.get(), probe));
    EXPECT_NEAR(signedArea(eoUnion.get()), 85, 1e-9);
    // Spans 4.5 to 5.5, wholly within the inner square, so the fill rule alone decides whether it
    // meets the figure.
    GkPathPtr dot = square(4.5, 4.5, 1);
    EXPECT_TRUE(intersects(nested.get(), dot.get()));
    EXPECT_FALSE(intersects(nested.get(), dot.get(), FillRule::evenOdd));
}

TEST(PathOps, ResultsAreOrientedForTheNonZeroRule)
{
    // Outer contours counter-clockwise, holes clockwise, whatever the input direction.
    for (bool clockwiseHole : {false, true}) {
        SCOPED_TRACE(clockwiseHole);
        // The outer square is given clockwise, against the expected result, so its direction has
        // to be turned.
        GkPathPtr ring = subtracting(square(0, 0, 10, true).get(), square(3, 3, 4, clockwiseHole).get());
        expectOneClosePerContour(ring.get());
        auto areas = contourAreas(ring.get());
        ASSERT_EQ(areas.size(), 2u);
        // The order of contours in a result is left open. Sorting puts the negative hole first.
        std::sort(areas.begin(), areas.end());
        EXPECT_NEAR(areas[0], -16, 1e-9);
        EXPECT_NEAR(areas[1], 100, 1e-9);
        EXPECT_FALSE(containsPoint(ring.get(), {5, 5}));
        EXPECT_TRUE(containsPoint(ring.get(), {1, 1}));
    }
}

// Cases that Qt answers without its clipper: disjoint bounds, identical
// operands, rectangles. The answers must be resolved all the same.
TEST(PathOps, ShortcutCasesAreResolvedToo)
{
    struct Case {
        const char *name;
        GkPathPtr result;
        double area;
        int contours;
    };
    // Overlapping itself, this operand shows when a shortcut hands back its input unresolved: the
    // area would be 200 in two contours and not 150 in one.
    GkPathPtr overlapping = overlappingSquares(); // area 150 once resolved
    // Areas follow from the sides: 150 + 1 for the disjoint union, 100 - 25 for the cut corner,
    // 100 - 9 for the inner hole. A hole counts as a contour of its own.
    Case cases[] = {
        {"union with disjoint operand", unionOf(overlapping.get(), square(100, 100, 1).get()), 151, 2},
        {"subtraction of disjoint operand", subtracting(overlapping.get(), square(100, 100, 1).get()), 150, 1},
        {"union with itself", unionOf(overlapping.get(), overlapping.get()), 150, 1},
        {"intersection with itself", intersection(overlapping.get(), overlapping.get()), 150, 1},
        {"intersection with enclosing rectangle", intersection(overlapping.get(), square(-5, -5, 30).get()), 150, 1},
        {"union with empty", unionOf(overlapping.get(), emptyPath().get()), 150, 1},
        // A corner cut out of a rectangle, sharing two of its edges.
        {"rectangle minus corner", subtracting(square(0, 0, 10).get(), square(0, 0, 5).get()), 75, 1},
        {"rectangle minus inner", subtracting(square(0, 0, 10).get(), square(2, 2, 3).get()), 91, 2},
        {"rectangle and inner", intersection(square(0, 0, 10).get(), square(2, 2, 3).get()), 9, 1},
        {"rectangle in rectangle, united", unionOf(square(2, 2, 3).get(), square(0, 0, 10).get()), 100, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectOneClosePerContour(c.result.get());
        EXPECT_NEAR(signedArea(c.result.get()), c.area, 1e-9);
        EXPECT_EQ(countOf(c.result.get(), kGkPathElementCloseSubpath), c.contours);
        // The total could hide slivers left along shared edges. The smallest real contour here has
        // area 1, so anything below 0.5 is a leftover.
        for (double a : contourAreas(c.result.get()))
            EXPECT_GT(std::abs(a), 0.5);
    }
    // Area and contour count do not say which corner went, so two probes settle it.
    GkPathPtr l = subtracting(square(0, 0, 10).get(), square(0, 0, 5).get());
    EXPECT_FALSE(containsPoint(l.get(), {2, 2}));
    EXPECT_TRUE(containsPoint(l.get(), {7, 7}));
}

TEST(PathOps, SubtractionAndIntersectionFollowNonZero)
{
    // b covers a entirely, edges touching: nothing is left.
    GkPathPtr covered = subtracting(square(0, 0, 5).get(), square(0, 0, 10).get());
    EXPECT_TRUE(GkPathIsEmpty(covered.get()));

    // A probe in the overlap of same-direction contours is removed by a subtraction of their overlap.
    GkPathPtr s = subtracting(overlappingSquares().get(), square(6, 1, 2).get());
    EXPECT_FALSE(containsPoint(s.get(), {7, 2}));
    EXPECT_NEAR(signedArea(s.get()), 146, 1e-9);

    // The square covers one quadrant of the circle, so a quarter of its area remains.
    GkPathPtr i = intersection(circle(0, 0, 50).get(), square(0, 0, 100).get());
    EXPECT_NEAR(signedArea(i.get()) / (M_PI * 2500 / 4), 1.0, 1e-3);
}

TEST(PathOps, IntersectsNeedsSharedArea)
{
    struct Case {
        const char *name;
        GkPathPtr a, b;
        bool expected;
    };
    // Shared edges or corners do not count as area. The two circles overlap by 0.1, since their
    // radii add up to 20 and the centres are 19.9 apart. The ring's hole runs from 2 to 8 and
    // holds the square from 4 to 6 without contact.
    Case cases[] = {
        {"overlapping", square(0, 0, 10), square(5, 5, 10), true},
        {"contained", square(0, 0, 10), square(2, 2, 1), true},
        {"touching along an edge", square(0, 0, 10), square(10, 0, 10), false},
        {"touching at a corner", square(0, 0, 10), square(10, 10, 10), false},
        {"apart", square(0, 0, 10), square(20, 0, 10), false},
        {"in the hole of a ring", subtracting(square(0, 0, 10).get(), square(2, 2, 6).get()), square(4, 4, 2), false},
        {"circles overlapping slightly", circle(0, 0, 10), circle(19.9, 0, 10), true},
        {"empty operand", square(0, 0, 10), emptyPath(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(intersects(c.a.get(), c.b.get()), c.expected);
        // The answer must not depend on the order of the operands.
        EXPECT_EQ(intersects(c.b.get(), c.a.get()), c.expected);
    }
}

TEST(PathOps, RectanglesHitTheAreaOrTheOutline)
{
    // A band 20 wide around a hole from 20 to 80, which separates being inside the outer bounds
    // from touching filled area.
    const GkPathPtr ring = subtracting(square(0, 0, 100).get(), square(20, 20, 60).get());
    const GkPathPtr empty = emptyPath();
    // Two points enclose no area, so a hit on this path can come from its outline alone.
    GkMutablePathPtr open;
    open.moveTo(0, 0);
    open.lineTo(100, 100);
    struct Case {
        const char *name;
        // A borrowed reference, so the paths in the table have to be named objects that outlive
        // it.
        GkPathRef path;
        GkRect rect;
        bool expected;
    };
    // A negative size reaches back from the origin: 12 with -5 covers 7 to 12, inside the band.
    // The rectangle 40 to 60 by 60 to 80 meets the diagonal at its corner (60, 60), and that touch
    // counts. The one around everything crosses no edge and must still hit.
    const Case cases[] = {
        {"outside", ring.get(), {{-10, -10}, {5, 5}}, false},
        {"inside the hole", ring.get(), {{40, 40}, {20, 20}}, false},
        {"inside the band", ring.get(), {{5, 5}, {5, 5}}, true},
        {"across the hole's edge", ring.get(), {{10, 40}, {20, 5}}, true},
        {"around everything", ring.get(), {{-50, -50}, {300, 300}}, true},
        {"negative size", ring.get(), {{12, 12}, {-5, -5}}, true},
        {"a side crossing an open line", open, {{40, 60}, {20, 20}}, true},
        {"beside an open line", open, {{60, 10}, {20, 20}}, false},
        {"not finite", ring.get(), {{kNaN, 0}, {5, 5}}, false},
        {"infinite size", ring.get(), {{0, 0}, {kInf, 5}}, false},
        {"empty path", empty.get(), {{0, 0}, {5, 5}}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(intersectsRect(c.path, c.rect), c.expected) << c.name;
}

// The flattening engine (the fallback) keeps its error below 0.01 for
// outlines of 100 units and more, and shrinks it with smaller outlines.
TEST(PathOps, FlatteningStaysWithinTolerance)
{
    struct Case {
        double radius, tolerance;
    };
    // Radius 50 is an outline 100 units across, where the full 0.01 applies; radius 1 has to do
    // better than 2e-4.
    for (Case c : {Case{50, 0.01}, Case{500, 0.01}, Case{1, 2e-4}}) {
        SCOPED_TRACE(c.radius);
        GkPathPtr source = circle(0, 0, c.radius);
        // Calls the engine directly, so the test covers it whichever engine the public functions
        // use. Normalizing takes one operand, hence the null second one.
        GkPathPtr flat = detail::flatteningBooleanEngine().combine(detail::BooleanOperation::normalize, source.get(),
                                                                   nullptr, FillRule::nonZero);
        // Sampled far more finely than the flattened result, so the reference's own error does not
        // disturb the measurement.
        auto curve = sampledContours(source.get(), 4096).front();
        auto result = sampledContours(flat.get()).front();
        EXPECT_EQ(countOf(flat.get(), kGkPathElementAddCurveToPoint), 0);
        double worst = 0;
        for (size_t i = 0; i < result.size(); ++i) {
            // The remainder joins the last vertex to the first, so the closing edge is measured
            // too.
            GkPoint a = result[i], b = result[(i + 1) % result.size()];
            // With both ends on the curve, a chord strays farthest from a circular arc at its
            // middle.
            worst = std::max(worst, distanceToPolyline({(a.x + b.x) / 2, (a.y + b.y) / 2}, curve));
            // Vertices lie on the curve.
            EXPECT_LT(distanceToPolyline(a, curve), c.tolerance / 10);
        }
        EXPECT_LT(worst, c.tolerance);
        // A lower limit as well: at tolerance 0.01 an error under 0.0002 would mean many more
        // segments than the result needs.
        EXPECT_GT(worst, c.tolerance / 50) << "flattened far finer than needed";
    }
}

// ---- containment -------------------------------------------------------------

TEST(PathOps, ContainmentWithBothRules)
{
    GkPathPtr figure = overlappingSquares();
    struct Case {
        GkPoint point;
        bool nonZero, evenOdd;
    };
    // Both squares run in one direction, so the overlap has winding number 2: filled under
    // non-zero, but an even count and thus empty under even-odd.
    Case cases[] = {
        {{7, 5}, true, false},   // covered twice
        {{2, 5}, true, true},    // covered once
        {{12, 5}, true, true},   // covered once
        {{20, 5}, false, false}, // outside
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(containsPoint(figure.get(), c.point), c.nonZero);
        EXPECT_EQ(containsPoint(figure.get(), c.point, FillRule::evenOdd), c.evenOdd);
    }

    // Containment follows the curve, not its chord or control polygon.
    GkMutablePathPtr bulge;
    // The curve peaks halfway at y = 2 * 0.5 * 0.5 * 10 = 5, between its chord at 0 and its
    // control point at 10. The probes at 4.9 and 5.1 lie just on either side.
    bulge.moveTo(0, 0);
    bulge.quadTo(5, 10, 10, 0);
    bulge.close();
    EXPECT_TRUE(containsPoint(bulge, {5, 4.9}));
    EXPECT_FALSE(containsPoint(bulge, {5, 5.1}));

    // Small glyphs answer alike.
    GkMutablePathPtr tiny;
    // The same shape scaled by 1e-6, with probes 1e-7 from the peak; a fixed tolerance larger than
    // that would blur the two answers.
    tiny.moveTo(0, 0);
    tiny.quadTo(5e-6, 1e-5, 1e-5, 0);
    tiny.close();
    EXPECT_TRUE(containsPoint(tiny, {5e-6, 4.9e-6}));
    EXPECT_FALSE(containsPoint(tiny, {5e-6, 5.1e-6}));
}

// ---- stroking ----------------------------------------------------------------

TEST(PathOps, StrokedLineWithRoundCapsContainsItsEnds)
{
    GkMutablePathPtr line;
    line.moveTo(0, 0);
    line.lineTo(10, 0);
    // Width 2 gives a cap radius of 1, so the outline reaches from -1 to 11 along x.
    GkPathPtr round = strokedPath(line, 2, LineCap::round, LineJoin::miter, 10);
    expectOneClosePerContour(round.get());
    EXPECT_TRUE(containsPoint(round.get(), {0, 0}));
    EXPECT_TRUE(containsPoint(round.get(), {10, 0}));
    EXPECT_TRUE(containsPoint(round.get(), {-0.9, 0}));
    EXPECT_TRUE(containsPoint(round.get(), {10.9, 0}));
    EXPECT_FALSE(containsPoint(round.get(), {11.1, 0}));
    // The probe is sqrt(0.8 * 0.8 + 0.8 * 0.8), about 1.13, from the end point; a square cap would
    // contain it.
    EXPECT_FALSE(containsPoint(round.get(), {10.8, 0.8})); // the cap is round, not square
    // The body is 10 by 2, and the two half discs of radius 1 add up to one full disc.
    EXPECT_NEAR(signedArea(round.get()), 20 + M_PI, 1e-3);

    GkPathPtr butt = strokedPath(line, 2, LineCap::butt, LineJoin::miter, 10);
    EXPECT_FALSE(containsPoint(butt.get(), {10.5, 0}));
    GkPathPtr square = strokedPath(line, 2, LineCap::square, LineJoin::miter, 10);
    EXPECT_TRUE(containsPoint(square.get(), {10.9, 0.9}));

    // A pen far thinner than the path still gives an outline.
    GkPathPtr hairline = strokedPath(line, 1e-4, LineCap::butt, LineJoin::miter, 10);
    EXPECT_TRUE(containsPoint(hairline.get(), {5, 0}));
    // Length 10 times width 1e-4. The tolerance is a millionth of that area.
    EXPECT_NEAR(signedArea(hairline.get()), 1e-3, 1e-9);
}

// The limit is a ratio of miter length to line width: a right angle has sqrt(2).
TEST(PathOps, MiterLimitIsTheRatioOfMiterLengthToWidth)
{
    struct Case {
        double angle, limit;
        bool mitered;
    };
    const double sqrt2 = std::sqrt(2.0);
    // The ratio is 1 / sin(angle / 2): about 1.414 for a right angle and 2 for 60 degrees. A limit
    // equal to the ratio still gives a miter, and must do so in each rotation despite rounding.
    Case cases[] = {
        {M_PI / 2, sqrt2, true}, {M_PI / 2, 1.4, false}, {M_PI / 3, 2.01, true}, {M_PI / 3, 1.99, false},
    };
    for (const Case &c : cases)
        for (double rotation : {0.0, 0.3, 1.0, 2.5}) {
            SCOPED_TRACE(testing::Message() << c.angle << " " << c.limit << " " << rotation);
            // Two legs meeting at the origin with the given inner angle, turned as a whole.
            GkAffineTransform turn = GkAffineTransformMakeRotation(rotation);
            GkMutablePathPtr corner;
            GkPathMoveToPoint(corner.get(), &turn, -10, 0);
            GkPathAddLineToPoint(corner.get(), &turn, 0, 0);
            GkPathAddLineToPoint(corner.get(), &turn, -10 * std::cos(c.angle), 10 * std::sin(c.angle));
            // Width 2 makes half the width 1, which is the numerator of the tip distance below.
            GkPathPtr stroke = strokedPath(corner, 2, LineCap::butt, LineJoin::miter, c.limit);
            // The legs leave the corner at angles pi and pi - angle, so the
            // miter tip lies at angle -angle/2, (w/2) / sin(angle/2) away.
            double tipDistance = 1 / std::sin(c.angle / 2);
            // At 95 percent of the tip distance the probe is inside a miter but well outside a
            // bevel. For the right angle it lies 1.34 from the corner, while a bevel ends at about
            // 0.71.
            GkPoint nearTip{0.95 * tipDistance * std::cos(-c.angle / 2), 0.95 * tipDistance * std::sin(-c.angle / 2)};
            EXPECT_EQ(containsPoint(stroke.get(), GkPointApplyAffineTransform(nearTip, turn)), c.mitered);
        }
}

TEST(PathOps, RoundJoinsAndClosedPaths)
{
    // A width of 10 around radius 100 fills the band from 95 to 105. A closed path has no ends, so
    // caps must not show and the middle stays empty.
    GkPathPtr ring = strokedPath(circle(0, 0, 100).get(), 10, LineCap::butt, LineJoin::round, 10);
    expectOneClosePerContour(ring.get());
    EXPECT_FALSE(containsPoint(ring.get(), {0, 0}));
    EXPECT_TRUE(containsPoint(ring.get(), {104.9, 0}));
    EXPECT_TRUE(containsPoint(ring.get(), {0, -95.1}));
    EXPECT_FALSE(containsPoint(ring.get(), {105.1, 0}));
    // The offset curves stay within 0.01 of the true offset.
    GkPathPtr source = circle(0, 0, 100);
    // Distances are taken to a polyline, so it needs enough points to stand in for the circle.
    auto curve = sampledContours(source.get(), 2048).front();
    double worst = 0;
    // Goes over the inner and the outer contour alike; points of both should lie half the width,
    // 5, from the source.
    for (const auto &contour : sampledContours(ring.get(), 32))
        for (GkPoint p : contour)
            worst = std::max(worst, std::abs(distanceToPolyline(p, curve) - 5));
    EXPECT_LT(worst, 0.01);
}

// ---- bad input ---------------------------------------------------------------

TEST(PathOps, EmptyAndNullOperandsGiveEmptyOrTheOtherOperand)
{
    GkPathPtr sq = square(0, 0, 10);
    GkPathPtr empty = emptyPath();
    // Null and an empty path must behave the same. The cast gives both entries of the list one
    // type, which the loop needs to deduce it.
    for (GkPathRef nothing : {static_cast<GkPathRef>(nullptr), empty.get()}) {
        EXPECT_NEAR(signedArea(unionOf(nothing, sq.get()).get()), 100, 1e-9);
        EXPECT_NEAR(signedArea(unionOf(sq.get(), nothing).get()), 100, 1e-9);
        EXPECT_NEAR(signedArea(subtracting(sq.get(), nothing).get()), 100, 1e-9);
        // Subtraction is not symmetric: taking nothing away keeps the square, but taking the
        // square from nothing leaves nothing.
        EXPECT_TRUE(GkPathIsEmpty(subtracting(nothing, sq.get()).get()));
        EXPECT_TRUE(GkPathIsEmpty(intersection(sq.get(), nothing).get()));
        EXPECT_TRUE(GkPathIsEmpty(normalized(nothing).get()));
        EXPECT_TRUE(GkPathIsEmpty(unionOf(nothing, nothing).get()));
        EXPECT_FALSE(intersects(nothing, sq.get()));
        EXPECT_FALSE(containsPoint(nothing, {0, 0}));
        EXPECT_TRUE(GkPathIsEmpty(strokedPath(nothing, 2, LineCap::round, LineJoin::round, 10).get()));
    }
    // Results are always paths, never null.
    EXPECT_NE(normalized(nullptr).get(), nullptr);
    // Outlines without area: a lone move, a line, a point.
    GkMutablePathPtr flat;
    // The closed line runs out and back over itself and the final move draws nothing, so no area
    // remains to return.
    flat.moveTo(1, 1);
    flat.lineTo(5, 1);
    flat.close();
    flat.moveTo(3, 3);
    EXPECT_TRUE(GkPathIsEmpty(normalized(flat).get()));
    EXPECT_TRUE(GkPathIsEmpty(unionOf(flat, flat).get()));
}

TEST(PathOps, NonFiniteCoordinatesNeverCrash)
{
    // A contour with a non-finite point is left out; the others still count.
    for (double bad : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(bad);
        // Two contours turn bad here: the cubic, and the line after the close, which starts again
        // at (20, 20). What counts is the square added last.
        GkMutablePathPtr p;
        p.moveTo(20, 20);
        p.cubicTo(bad, 0, 30, bad, 25, 25);
        p.close();
        p.lineTo(bad, bad); // continues from the subpath start
        addSquare(p, 0, 0, 10);
        EXPECT_NEAR(signedArea(normalized(p).get()), 100, 1e-9);
        // The squares share a 5 by 10 part, so the union is 100 + 100 - 50, and the subtraction
        // below leaves 50.
        EXPECT_NEAR(signedArea(unionOf(p, square(5, 0, 10).get()).get()), 150, 1e-9);
        EXPECT_NEAR(signedArea(subtracting(square(5, 0, 10).get(), p).get()), 50, 1e-9);
        EXPECT_TRUE(intersects(p, square(5, 5, 1).get()));
        EXPECT_TRUE(containsPoint(p, {5, 5}));
        EXPECT_FALSE(containsPoint(p, {bad, 5}));
        // A stroke of width 1 covers half a unit on each side of the square's left edge, where the
        // probe sits.
        GkPathPtr stroke = strokedPath(p, 1, LineCap::round, LineJoin::miter, 4);
        EXPECT_TRUE(containsPoint(stroke.get(), {0, 5}));
    }
    GkPathPtr sq = square(0, 0, 10);
    // A width that is not positive and finite gives an empty path and not an error.
    for (double width : {0.0, -1.0, kNaN, kInf})
        EXPECT_TRUE(GkPathIsEmpty(strokedPath(sq.get(), width, LineCap::butt, LineJoin::miter, 4).get()));
    // An unusable miter limit must not lose the stroke. The probe is halfway along an edge, away
    // from the corners where the limit matters.
    for (double limit : {kNaN, kInf, -1.0, 0.0})
        EXPECT_TRUE(containsPoint(strokedPath(sq.get(), 1, LineCap::butt, LineJoin::miter, limit).get(), {0, 5}));

    // Coordinates at the ends of the double range.
    auto areaScaledBy = [](GkPathRef path, double s) {
        // Scaling comes before measuring, because the area of a path about 1e300 wide does not fit
        // in a double.
        GkAffineTransform t = GkAffineTransformMakeScale(s, s);
        return signedArea(GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(path, &t)).get());
    };
    // Runs from -1e300 to 0.5e300, so the scaled area is 1.5 * 1.5 = 2.25. The union adds 1 and
    // counts the shared 0.5 by 0.5 corner once: 2.25 + 1 - 0.25 = 3.
    GkPathPtr huge = square(-1e300, -1e300, 1.5e300);
    EXPECT_NEAR(areaScaledBy(normalized(huge.get()).get(), 1e-300), 2.25, 1e-9);
    EXPECT_NEAR(areaScaledBy(unionOf(huge.get(), square(0, 0, 1e300).get()).get(), 1e-300), 3.0, 1e-9);
    GkMutablePathPtr wide;
    // Each coordinate is finite, but the width of 3.4e308 is past the largest double, so a plain
    // maximum minus minimum becomes infinite.
    wide.moveTo(-1.7e308, -1.7e308);
    wide.lineTo(1.7e308, -1.7e308);
    wide.lineTo(1.7e308, 1.7e308);
    wide.lineTo(-1.7e308, 1.7e308);
    wide.close();
    EXPECT_NEAR(areaScaledBy(normalized(wide).get(), 1e-308), 4 * 1.7 * 1.7, 1e-9);
    EXPECT_TRUE(containsPoint(wide, {0, 0}));
    // The size is below the smallest normal double, about 2.2e-308. Precision is lost there, so
    // the calls merely have to return and their results are dropped.
    GkPathPtr subnormal = square(0, 0, 1e-310);
    (void)normalized(subnormal.get());
    (void)containsPoint(subnormal.get(), {5e-311, 5e-311});
}
