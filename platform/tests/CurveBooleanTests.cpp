/*
 * Tests boolean operations that keep curves as curves, by comparing them with an engine that
 * flattens. Helpers build closed outlines with known winding, and each result is held to the
 * reference by the pixels both cover and by signed area, which also checks contour direction. A
 * hand-written table covers crossings, nesting, touching and shared edges; two seeded loops add
 * random outlines and strokes. The remaining tests pin down exact output: element lists, untouched
 * contours, distant coordinates, and the fallback with its log messages when the curve engine
 * refuses an input.
 */
#include "platform/geometry/CurveBooleanEngine.h"
#include "platform/geometry/PathOps.h"
#include "platform/geometry/QtPath.h"

#include "PathTestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace Platform;
using namespace PathTestSupport;
using Platform::detail::BooleanOperation;

namespace {

// ---- shapes ------------------------------------------------------------------

void addReversedCircle(GkMutablePathPtr &p, double cx, double cy, double r)
{
    // The handle length grows with the radius. The four quarters go from the right-hand point
    // through cy - r first, which is clockwise with y pointing up, so this contour takes one off
    // the winding inside it.
    double k = kQuarterCircleHandle * r;
    p.moveTo(cx + r, cy);
    p.cubicTo(cx + r, cy - k, cx + k, cy - r, cx, cy - r);
    p.cubicTo(cx - k, cy - r, cx - r, cy - k, cx - r, cy);
    p.cubicTo(cx - r, cy + k, cx - k, cy + r, cx, cy + r);
    p.cubicTo(cx + k, cy + r, cx + r, cy + k, cx + r, cy);
    p.close();
}

// An "O": the outer circle counter-clockwise, its counter clockwise.
GkPathPtr ring(double cx, double cy, double outer, double inner)
{
    GkMutablePathPtr p;
    addCircle(p, cx, cy, outer);
    addReversedCircle(p, cx, cy, inner);
    return p.snapshot();
}

// The winding is 1 between radii 30 and 50, 0 between 10 and 30, and 1 again inside 10, so all
// three contours bound the filled area.
GkPathPtr ringWithDot()
{
    GkMutablePathPtr p;
    addCircle(p, 0, 0, 50);
    addReversedCircle(p, 0, 0, 30);
    addCircle(p, 0, 0, 10);
    return p.snapshot();
}

// Both squares run the same way, so the inner one, from 3 to 7, has winding 2. It vanishes under
// the non-zero rule and becomes a hole under even-odd.
GkPathPtr nestedSquares()
{
    GkMutablePathPtr p;
    addSquare(p, 0, 0, 10);
    addSquare(p, 3, 3, 4);
    return p.snapshot();
}

// As with the squares, the inner circle lies in filled area under the non-zero rule and leaves no
// hole.
GkPathPtr nestedCircles()
{
    GkMutablePathPtr p;
    addCircle(p, 0, 0, 50);
    addCircle(p, 0, 0, 20);
    return p.snapshot();
}

// The squares span 0 to 10 and 5 to 15 in x. The strip they share has winding 2, and the non-zero
// outline is one rectangle of 15 by 10.
GkPathPtr overlappingSquares()
{
    GkMutablePathPtr p;
    addSquare(p, 0, 0, 10);
    addSquare(p, 5, 0, 10);
    return p.snapshot();
}

// Two cubics that cross between their ends: lobes of opposite direction.
GkPathPtr curvedFigureEight()
{
    GkMutablePathPtr p;
    p.moveTo(0, 0);
    // Both cubics pass through (15, 0) at their middle: x is (0 + 30 + 60 + 30) / 8 and y is (60 -
    // 60) / 8. The left lobe runs clockwise, the right one counter-clockwise.
    p.cubicTo(10, 20, 20, -20, 30, 0);
    p.cubicTo(20, 20, 10, -20, 0, 0);
    p.close();
    return p.snapshot();
}

// Lobes that meet where the outline passes through its start a second time.
GkPathPtr figureEightThroughAVertex()
{
    GkMutablePathPtr p;
    p.moveTo(10, 5);
    p.cubicTo(13, 9, 20, 9, 20, 5);
    p.cubicTo(20, 1, 13, 1, 10, 5);
    // The right lobe has just ended at (10, 5), the start point, so here the lobes meet at segment
    // ends and not inside a segment.
    p.cubicTo(7, 9, 0, 9, 0, 5);
    p.cubicTo(0, 1, 7, 1, 10, 5);
    p.close();
    return p.snapshot();
}

// The diagonals cross at (5, 5). One triangle has winding 1 and the other -1, so both rules fill
// both.
GkPathPtr bowtie()
{
    GkMutablePathPtr p;
    p.moveTo(0, 0);
    p.lineTo(10, 10);
    p.lineTo(10, 0);
    p.lineTo(0, 10);
    p.close();
    return p.snapshot();
}

// One cubic that crosses itself, closed by a line.
GkPathPtr loopedCubic()
{
    GkMutablePathPtr p;
    p.moveTo(0, 0);
    // x reaches 50 at t = 0.5 and again near t = 0.17 and 0.83, where y = 300t(1 - t) is about
    // 42.9. The curve crosses itself there, and the loop above it rises to y = 75.
    p.cubicTo(150, 100, -50, 100, 100, 0);
    p.close();
    return p.snapshot();
}

// A contour that winds twice around its middle: a circle, a line in, a
// smaller circle, and the same line out again.
GkPathPtr doubleLoop()
{
    GkMutablePathPtr p;
    p.moveTo(40, 0);
    for (double r : {40.0, 30.0}) {
        double k = kQuarterCircleHandle * r;
        // For radius 40 this line has no length; for radius 30 it is the way in, and the final
        // close is the way out. The two cancel, so a non-zero result has no line left.
        p.lineTo(r, 0);
        p.cubicTo(r, k, k, r, 0, r);
        p.cubicTo(-k, r, -r, k, -r, 0);
        p.cubicTo(-r, -k, -k, -r, 0, -r);
        p.cubicTo(k, -r, r, -k, r, 0);
    }
    p.close();
    return p.snapshot();
}

// An arch of quadratics over a base line, counter-clockwise.
GkPathPtr quadraticArch()
{
    GkMutablePathPtr p;
    p.moveTo(100, 0);
    p.quadTo(100, 60, 50, 60);
    p.quadTo(0, 60, 0, 0);
    p.close();
    return p.snapshot();
}

// The corner (x, y) is the lowest and leftmost, and the contour runs counter-clockwise with y
// pointing up.
GkPathPtr rectangle(double x, double y, double width, double height)
{
    GkMutablePathPtr p;
    p.moveTo(x, y);
    p.lineTo(x + width, y);
    p.lineTo(x + width, y + height);
    p.lineTo(x, y + height);
    p.close();
    return p.snapshot();
}

// The upper half of circle(0, 0, 50), drawn with the circle's own first two cubics.
GkPathPtr upperHalfDisc()
{
    GkMutablePathPtr p;
    double r = 50, k = kQuarterCircleHandle * r;
    p.moveTo(r, 0);
    p.cubicTo(r, k, k, r, 0, r);
    p.cubicTo(-k, r, -r, k, -r, 0);
    p.close();
    return p.snapshot();
}

// The rotation is about the origin, so a circle centred there covers nearly the same area but has
// its segment ends elsewhere.
GkPathPtr turned(GkPathRef path, double angle)
{
    GkAffineTransform t = GkAffineTransformMakeRotation(angle);
    return GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(path, &t));
}

// A closed outline of n cubics around a wobbly circle, as in the benchmark.
void addWobblyRing(GkMutablePathPtr &p, double cx, double cy, double radius, int n, bool clockwise = false)
{
    auto at = [&](double a) {
        // The radius swings by 8 percent with five bumps per turn.
        double r = radius * (1 + 0.08 * std::sin(5 * a));
        return GkPoint{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
    // A cubic's handle is a third of the tangent times the parameter step. The step is negative
    // for clockwise rings, and its sign carries through h and k to turn the handles round.
    double step = (clockwise ? -1 : 1) * 2 * M_PI / n, h = step / 3;
    GkPoint start = at(0);
    p.moveTo(start.x, start.y);
    for (int i = 1; i <= n; ++i) {
        GkPoint p0 = at((i - 1) * step), p1 = at(i * step);
        // Points a small angle inside each end stand for the tangents there. Dividing their offset
        // by that angle and multiplying by h gives the handle; with n = 24, h is about 0.0873 and
        // k about 873.
        GkPoint d0 = at((i - 1) * step + 1e-4), d1 = at(i * step - 1e-4);
        double k = h / 1e-4;
        p.cubicTo(p0.x + (d0.x - p0.x) * k, p0.y + (d0.y - p0.y) * k, p1.x + (d1.x - p1.x) * k,
                  p1.y + (d1.y - p1.y) * k, p1.x, p1.y);
    }
    p.close();
}

// The hole runs the other way, so the non-zero rule leaves it empty. The two outlines have
// different numbers of segments, so their ends do not line up.
GkPathPtr glyphLike(double cx, double cy)
{
    GkMutablePathPtr p;
    addWobblyRing(p, cx, cy, 40, 24);
    addWobblyRing(p, cx, cy, 25, 16, true);
    return p.snapshot();
}

// ---- measuring ---------------------------------------------------------------

GkRect unionRect(GkRect a, GkRect b)
{
    // A null rectangle is skipped so that its coordinates never enter the minimum and maximum.
    // This matters for normalize, which has no second operand.
    if (GkRectIsNull(a))
        return b;
    if (GkRectIsNull(b))
        return a;
    double minX = std::min(a.origin.x, b.origin.x), minY = std::min(a.origin.y, b.origin.y);
    double maxX = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    double maxY = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

// The pixels path covers with the non-zero rule, frame mapped onto size x size.
QImage coverage(GkPathRef path, GkRect frame, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // One factor for both axes keeps the shape. A frame of 150 by 100 on 600 pixels gets 4 and
    // fills 600 by 400, with the rest left transparent.
    double scale = size / std::max(frame.size.width, frame.size.height);
    // The frame's origin is moved to zero before scaling; in the other order the translation would
    // have to be scaled as well.
    GkAffineTransform t = GkAffineTransformConcat(GkAffineTransformMakeTranslation(-frame.origin.x, -frame.origin.y),
                                                  GkAffineTransformMakeScale(scale, scale));
    QPainterPath q = toQPainterPath(path, &t);
    // Results are outlines whose holes run against their outer contours, so the non-zero rule also
    // suits those computed from even-odd operands.
    q.setFillRule(Qt::WindingFill);
    QPainter painter(&image);
    // Without antialiasing a pixel is either painted or untouched, so testing alpha against 0 is
    // enough to compare two images.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(q, Qt::black);
    return image;
}

struct CoverageComparison {
    long covered = 0;   // by the reference
    long differing = 0; // covered by one of them only
};

CoverageComparison compareCoverage(GkPathRef result, GkPathRef reference, GkRect frame)
{
    const int size = 600;
    // Both paths are drawn with the same frame and size, so equal pixel positions mean equal
    // places in the plane.
    QImage a = coverage(result, frame, size), b = coverage(reference, frame, size);
    CoverageComparison c;
    for (int y = 0; y < size; ++y) {
        const QRgb *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            bool inA = qAlpha(ra[x]) != 0, inB = qAlpha(rb[x]) != 0;
            c.covered += inB;
            c.differing += inA != inB;
        }
    }
    return c;
}

// Accepts an empty path. Otherwise the path must begin with a move and end with a close, each
// later move must follow a close, and two closes may not stand together.
bool everyContourClosedOnce(GkPathRef path)
{
    auto k = kinds(path);
    if (k.empty())
        return true;
    if (k.front() != kGkPathElementMoveToPoint || k.back() != kGkPathElementCloseSubpath)
        return false;
    for (size_t i = 1; i < k.size(); ++i) {
        if (k[i] == kGkPathElementMoveToPoint && k[i - 1] != kGkPathElementCloseSubpath)
            return false;
        if (k[i] == kGkPathElementCloseSubpath && k[i - 1] == kGkPathElementCloseSubpath)
            return false;
    }
    return true;
}

const char *opName(BooleanOperation op)
{
    switch (op) {
    case BooleanOperation::unite: return "union";
    case BooleanOperation::subtract: return "subtraction";
    case BooleanOperation::intersect: return "intersection";
    case BooleanOperation::normalize: return "normalisation";
    }
    // Reached only for a value outside the four named operations.
    return "";
}

enum class Kinds {
    any,
    curvesOnly,     // no line element
    quadraticsKept, // quadratics present, no cubic made up
};

// One row of the table. For normalize the second path is null, and the rule says how the operands'
// own windings are read.
struct Case {
    std::string name;
    GkPathPtr a, b;
    BooleanOperation op;
    int contours; // -1: not checked
    Kinds kinds = Kinds::any;
    FillRule rule = FillRule::nonZero;
};

} // namespace

// Hand-written pairs, each held to the flattening engine's answer by the
// pixels both cover, with the curve kinds and contour counts checked as well.
TEST(CurveBooleans, MatchTheFlatteningReference)
{
    const auto unite = BooleanOperation::unite, subtract = BooleanOperation::subtract;
    const auto intersect = BooleanOperation::intersect, normalize = BooleanOperation::normalize;
    GkPathPtr none;
    // The contour counts follow from the geometry. A square minus the ring with a dot leaves 4:
    // the square, its hole of radius 50, and the band between 30 and 10 with its two edges. The
    // bar from y = -60 to -50 only touches the circle and stays separate, while one 10.5 high
    // reaches -49.5 and merges.
    const Case cases[] = {
        // Curves crossing curves.
        {"circles", circle(0, 0, 50), circle(50, 0, 50), unite, 1, Kinds::curvesOnly},
        {"circles", circle(0, 0, 50), circle(50, 0, 50), intersect, 1, Kinds::curvesOnly},
        {"circles", circle(0, 0, 50), circle(50, 0, 50), subtract, 1, Kinds::curvesOnly},
        {"circle and square", circle(0, 0, 50), square(0, 0, 100), subtract, 1},
        {"circle and square", circle(0, 0, 50), square(0, 0, 100), intersect, 1},
        {"circle and its turned copy", circle(0, 0, 50), turned(circle(0, 0, 50).get(), 0.4), unite, 1,
         Kinds::curvesOnly},
        {"glyphs with counters", glyphLike(50, 50), glyphLike(80, 55), unite, 4, Kinds::curvesOnly},
        {"glyphs with counters", glyphLike(50, 50), glyphLike(80, 55), subtract, -1, Kinds::curvesOnly},
        {"glyphs with counters", glyphLike(50, 50), glyphLike(80, 55), intersect, -1, Kinds::curvesOnly},
        {"quadratic arch and bar", quadraticArch(), square(40, -20, 20), unite, 1, Kinds::quadraticsKept},
        {"quadratic arch and bar", quadraticArch(), square(40, 50, 20), subtract, 1, Kinds::quadraticsKept},
        // Nesting, holes and a dot in a hole.
        {"nested same-direction squares", nestedSquares(), none, normalize, 1},
        {"nested same-direction squares", nestedSquares(), square(5, 5, 10), subtract, 1},
        {"nested same-direction circles", nestedCircles(), square(15, -5, 10), subtract, 2},
        {"nested same-direction circles", nestedCircles(), circle(0, 0, 20), subtract, 2, Kinds::curvesOnly},
        {"nested squares, even-odd", nestedSquares(), none, normalize, 2, Kinds::any, FillRule::evenOdd},
        {"dot in a hole", ringWithDot(), none, normalize, 3, Kinds::curvesOnly},
        {"dot in a hole", ringWithDot(), rectangle(-5, -60, 10, 60), unite, 2},
        {"dot in a hole", ringWithDot(), rectangle(-5, -60, 10, 60), subtract, 2},
        {"dot in a hole", ringWithDot(), rectangle(-5, -60, 10, 60), intersect, 2},
        {"dot in a hole", square(-60, -60, 120), ringWithDot(), subtract, 4},
        {"ring and dot", ring(0, 0, 50, 30), circle(0, 0, 10), unite, 3, Kinds::curvesOnly},
        {"ring and dot", ring(0, 0, 50, 30), circle(0, 0, 10), intersect, 0},
        // Touching.
        {"squares touching along an edge", square(0, 0, 10), square(10, 0, 10), unite, 1},
        {"squares touching along an edge", square(0, 0, 10), square(10, 0, 10), subtract, 1},
        {"squares touching along an edge", square(0, 0, 10), square(10, 0, 10), intersect, 0},
        {"squares touching at a corner", square(0, 0, 10), square(10, 10, 10), unite, 2},
        {"circles touching", circle(0, 0, 50), circle(100, 0, 50), unite, 2, Kinds::curvesOnly},
        {"bar touching a circle", circle(0, 0, 50), square(-5, -60, 10), unite, 2},
        {"bar touching a circle", circle(0, 0, 50), rectangle(-5, -60, 10, 10.5), unite, 1},
        {"circle touching a square from inside", square(-50, -50, 100), circle(0, 0, 50), subtract, 4},
        {"circle touching a square from inside", circle(0, 0, 50), square(-50, -50, 100), subtract, 0},
        {"square in a square, sharing a corner", square(0, 0, 10), square(0, 0, 4), subtract, 1},
        // Coincident edges and curves.
        {"squares sharing part of two edges", square(0, 0, 10), square(5, 0, 10), unite, 1},
        {"squares sharing part of two edges", square(0, 0, 10), square(5, 0, 10), intersect, 1},
        {"circle and itself", circle(0, 0, 50), circle(0, 0, 50), unite, 1, Kinds::curvesOnly},
        {"circle and itself", circle(0, 0, 50), circle(0, 0, 50), subtract, 0},
        {"circle and its upper half", circle(0, 0, 50), upperHalfDisc(), subtract, 1},
        {"circle and its upper half", circle(0, 0, 50), upperHalfDisc(), unite, 1, Kinds::curvesOnly},
        {"upper half and circle", upperHalfDisc(), circle(0, 0, 50), intersect, 1},
        // Self-overlapping operands.
        {"curved figure eight", curvedFigureEight(), none, normalize, 2, Kinds::curvesOnly},
        {"curved figure eight", curvedFigureEight(), square(10, -10, 10), subtract, 2},
        {"figure eight through a vertex", figureEightThroughAVertex(), none, normalize, 2, Kinds::curvesOnly},
        {"bowtie", bowtie(), none, normalize, 2},
        {"bowtie", bowtie(), none, normalize, 2, Kinds::any, FillRule::evenOdd},
        {"overlapping squares in one operand", overlappingSquares(), none, normalize, 1},
        {"overlapping squares in one operand", overlappingSquares(), square(6, 1, 2), subtract, 2},
        {"cubic crossing itself", loopedCubic(), none, normalize, 2},
        {"contour winding twice", doubleLoop(), none, normalize, 1, Kinds::curvesOnly},
        {"contour winding twice", doubleLoop(), none, normalize, 2, Kinds::any, FillRule::evenOdd},
        // Stroked outlines, whose contours overlap where the pen turns.
        {"stroked circle", strokedPath(circle(0, 0, 50).get(), 10, LineCap::butt, LineJoin::round, 10), none,
         normalize, 2},
        {"stroked arch", strokedPath(quadraticArch().get(), 8, LineCap::round, LineJoin::miter, 4), none, normalize,
         -1},
        {"stroked figure eight", strokedPath(curvedFigureEight().get(), 3, LineCap::square, LineJoin::bevel, 4), none,
         normalize, -1},
    };
    for (const Case &c : cases) {
        // Several rows share a name and differ in operation or rule, so all three go into the
        // trace.
        SCOPED_TRACE(c.name + ", " + opName(c.op) + (c.rule == FillRule::evenOdd ? ", even-odd" : ""));
        detail::CurveCombination result = detail::combineKeepingCurves(c.op, c.a.get(), c.b.get(), c.rule);
        // A null path means the engine refused the input. An empty result, as from squares that
        // only touch, must still be a path, just one without elements.
        ASSERT_TRUE(result.path) << "refused: " << result.refusal;
        GkPathRef path = result.path.get();
        // The flattening engine gets the same operands and rule, so its lines approximate the same
        // area.
        GkPathPtr reference = detail::flatteningBooleanEngine().combine(c.op, c.a.get(), c.b.get(), c.rule);

        EXPECT_TRUE(everyContourClosedOnce(path));
        // A count of -1 leaves the number of contours open, where it depends on how the outlines
        // happen to cut each other. An expected count of 0 is checked.
        if (c.contours >= 0) {
            // Moves and closes are counted separately, which adds to the order check above that no
            // contour is reopened without a move.
            EXPECT_EQ(countOf(path, kGkPathElementCloseSubpath), c.contours);
            EXPECT_EQ(countOf(path, kGkPathElementMoveToPoint), c.contours);
        }
        // The frame comes from the operands, whose boxes bound every result, and not from the
        // result being tested.
        GkRect frame = unionRect(GkPathGetBoundingBox(c.a.get()), GkPathGetBoundingBox(c.b.get()));
        CoverageComparison cover = compareCoverage(path, reference.get(), frame);
        // Half a percent of the reference's pixels may differ: 500 for 100000 covered. If the
        // reference covers nothing, no pixel may be painted at all.
        EXPECT_LE(cover.differing, 0.005 * cover.covered) << cover.differing << " of " << cover.covered << " pixels";
        // Outer contours run counter-clockwise and holes clockwise, so the
        // signed areas add up to the covered area.
        EXPECT_NEAR(signedArea(path), signedArea(reference.get()), 1e-3 * std::abs(signedArea(reference.get())) + 1e-9);

        int lines = countOf(path, kGkPathElementAddLineToPoint);
        int quads = countOf(path, kGkPathElementAddQuadCurveToPoint);
        int cubics = countOf(path, kGkPathElementAddCurveToPoint);
        switch (c.kinds) {
        case Kinds::any: break;
        case Kinds::curvesOnly:
            EXPECT_EQ(lines, 0);
            // Without this an empty result would pass as free of lines.
            EXPECT_GT(quads + cubics, 0);
            break;
        case Kinds::quadraticsKept:
            EXPECT_GT(quads, 0);
            // A quadratic may be cut into smaller quadratics, but it may not be raised to a cubic.
            EXPECT_EQ(cubics, 0);
            break;
        }
        // Pieces of one segment are joined again: never more curves than the
        // operands had, plus one per cut at most.
        int operandCurves = countOf(c.a.get(), kGkPathElementAddCurveToPoint)
            + countOf(c.a.get(), kGkPathElementAddQuadCurveToPoint)
            + countOf(c.b.get(), kGkPathElementAddCurveToPoint) + countOf(c.b.get(), kGkPathElementAddQuadCurveToPoint);
        // Two circles of four cubics each allow 2 * 8 + 4 = 20 curves. Operands made of lines
        // alone allow 4.
        EXPECT_LE(quads + cubics, 2 * operandCurves + 4);
    }
}

// Outlines of random lines, quadratics and cubics, some crossing themselves,
// in every operation and both rules. The reference is taken at 1024 times the
// size, where its flattening is finer than any difference that matters here.
TEST(CurveBooleans, RandomOutlinesMatchTheFlatteningReference)
{
    // The fixed seed makes a build draw the same outlines on each run, so a failing index in the
    // trace can be reproduced.
    std::mt19937 random(17);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    auto outline = [&] {
        GkMutablePathPtr p;
        // Truncation gives one or two contours, and below, 3 to 8 corners each.
        for (int contour = 0, contours = int(uniform(1, 3)); contour < contours; ++contour) {
            double cx = uniform(-30, 30), cy = uniform(-30, 30), r = uniform(15, 60);
            int n = int(uniform(3, 9));
            // About three contours in ten run clockwise, so windings can cancel as well as add up
            // where contours overlap.
            bool clockwise = uniform(0, 1) < 0.3;
            std::vector<GkPoint> pts;
            for (int i = 0; i < n; ++i) {
                // The corners are evenly spaced in angle, with distances between 0.4 and 1.2 times
                // r, so the curves' random handles do most of the folding.
                double a = (clockwise ? -1 : 1) * 2 * M_PI * i / n, rr = r * uniform(0.4, 1.2);
                pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
            }
            p.moveTo(pts[0].x, pts[0].y);
            for (int i = 1; i <= n; ++i) {
                // The index wraps at i = n, so the last segment already ends on the first corner
                // and the close adds no edge of its own.
                GkPoint a = pts[size_t(i - 1)], b = pts[size_t(i % n)];
                // Lines, quadratics and cubics are equally likely.
                double kind = uniform(0, 3);
                if (kind < 1)
                    p.lineTo(b.x, b.y);
                else if (kind < 2)
                    p.quadTo((a.x + b.x) / 2 + uniform(-r, r) / 2, (a.y + b.y) / 2 + uniform(-r, r) / 2, b.x, b.y);
                else
                    p.cubicTo(a.x + uniform(-r, r) / 2, a.y + uniform(-r, r) / 2, b.x + uniform(-r, r) / 2,
                              b.y + uniform(-r, r) / 2, b.x, b.y);
            }
            p.close();
        }
        return p.snapshot();
    };
    // 1024 is a power of two, so scaling up and back changes only the exponents of ordinary
    // coordinates and adds no rounding of its own.
    const GkAffineTransform up = GkAffineTransformMakeScale(1024, 1024), down = GkAffineTransformMakeScale(1.0 / 1024, 1.0 / 1024);
    auto transformed = [](GkPathRef path, const GkAffineTransform &t) {
        return GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(path, &t));
    };
    for (int i = 0; i < 48; ++i) {
        SCOPED_TRACE(i);
        GkPathPtr a = outline(), b = outline();
        // The cast relies on the four operations being numbered 0 to 3.
        BooleanOperation op = BooleanOperation(i % 4);
        // Every fifth outline pair uses even-odd. As 4 and 5 share no factor, i = 4, 9, 14 and 19
        // pair that rule with each of the four operations.
        FillRule rule = i % 5 == 4 ? FillRule::evenOdd : FillRule::nonZero;
        detail::CurveCombination result = detail::combineKeepingCurves(op, a.get(), b.get(), rule);
        ASSERT_TRUE(result.path) << "refused: " << result.refusal;
        GkPathPtr reference = transformed(
            detail::flatteningBooleanEngine()
                .combine(op, transformed(a.get(), up).get(), transformed(b.get(), up).get(), rule)
                .get(),
            down);
        EXPECT_TRUE(everyContourClosedOnce(result.path.get()));
        double area = signedArea(reference.get());
        // The absolute part keeps the check usable when the area is close to zero, as for an
        // intersection of outlines that barely meet.
        EXPECT_NEAR(signedArea(result.path.get()), area, 1e-4 * std::abs(area) + 1e-6);
        GkRect frame = unionRect(GkPathGetBoundingBox(a.get()), GkPathGetBoundingBox(b.get()));
        CoverageComparison cover = compareCoverage(result.path.get(), reference.get(), frame);
        EXPECT_LE(cover.differing, 0.005 * cover.covered);
    }
}

// Stroked outlines fold and graze at cusps and joins; normalising them still
// keeps their curves.
TEST(CurveBooleans, StrokedOutlinesNormaliseWithoutFallingBack)
{
    // A seed of its own, so changing the random outlines of the test before does not change these
    // strokes.
    std::mt19937 random(99);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    const GkAffineTransform up = GkAffineTransformMakeScale(1024, 1024), down = GkAffineTransformMakeScale(1.0 / 1024, 1.0 / 1024);
    auto transformed = [](GkPathRef path, const GkAffineTransform &t) {
        return GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(path, &t));
    };
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        GkMutablePathPtr q;
        int n = int(uniform(3, 9));
        double r = uniform(20, 60);
        std::vector<GkPoint> pts;
        for (int k = 0; k < n; ++k) {
            double a = 2 * M_PI * k / n, rr = r * uniform(0.5, 1.2);
            pts.push_back({rr * std::cos(a), rr * std::sin(a)});
        }
        q.moveTo(pts[0].x, pts[0].y);
        for (int k = 1; k <= n; ++k) {
            // As in the random outlines, the wrapped index brings the last curve back to the first
            // corner before the close.
            GkPoint a = pts[size_t(k - 1)], b = pts[size_t(k % n)];
            // Cubics and quadratics alternate, and as there are at least three segments, each
            // stroke starts from both kinds.
            if (k % 2)
                q.cubicTo(a.x + uniform(-r, r) / 2, a.y + uniform(-r, r) / 2, b.x + uniform(-r, r) / 2,
                          b.y + uniform(-r, r) / 2, b.x, b.y);
            else
                q.quadTo((a.x + b.x) / 2 + uniform(-r, r) / 3, (a.y + b.y) / 2 + uniform(-r, r) / 3, b.x, b.y);
        }
        q.close();
        // The cap changes with each step and the join with every third, so nine consecutive steps
        // go through all nine pairs.
        GkPathPtr stroke = strokedPath(q, uniform(1, 10), LineCap(i % 3), LineJoin((i / 3) % 3), 4);
        // The stroke is the single operand: normalising resolves its overlaps under the non-zero
        // rule.
        detail::CurveCombination result = detail::combineKeepingCurves(BooleanOperation::normalize, stroke.get(), nullptr,
                                                                       FillRule::nonZero);
        ASSERT_TRUE(result.path) << "refused: " << result.refusal;
        EXPECT_TRUE(everyContourClosedOnce(result.path.get()));
        // The reference is again computed at 1024 times the size, so that its flattening error
        // does not blur the tight area check.
        GkPathPtr reference = transformed(detail::flatteningBooleanEngine()
                                              .combine(BooleanOperation::normalize, transformed(stroke.get(), up).get(),
                                                       nullptr, FillRule::nonZero)
                                              .get(),
                                          down);
        double area = signedArea(reference.get());
        // No absolute allowance is needed here, because a stroke at least 1 wide covers a clearly
        // positive area.
        EXPECT_NEAR(signedArea(result.path.get()), area, 1e-4 * std::abs(area));
        // Curves stay curves: no more elements than the stroke had, give or take its cuts.
        EXPECT_GT(countOf(result.path.get(), kGkPathElementAddCurveToPoint), 0);
        // Flattening would multiply the number of elements, so a bound of twice the stroke's own
        // count catches it.
        EXPECT_LE(GkPathGetElementCount(result.path.get()), 2 * GkPathGetElementCount(stroke.get()));
    }
}

TEST(CurveBooleans, TwoCirclesUniteIntoEightCubics)
{
    // Each circle loses the quarter inside the other and has two quarters cut:
    // two whole quarters and two cut ones from each.
    GkPathPtr u = unionOf(circle(0, 0, 50).get(), circle(50, 0, 50).get());
    // One move, eight cubics and one close. The order of kinds also shows that the outline is a
    // single contour without a closing line.
    EXPECT_EQ(kinds(u.get()), (std::vector<GkPathElementType>{
                                  kGkPathElementMoveToPoint, kGkPathElementAddCurveToPoint,
                                  kGkPathElementAddCurveToPoint, kGkPathElementAddCurveToPoint,
                                  kGkPathElementAddCurveToPoint, kGkPathElementAddCurveToPoint,
                                  kGkPathElementAddCurveToPoint, kGkPathElementAddCurveToPoint,
                                  kGkPathElementAddCurveToPoint, kGkPathElementCloseSubpath}));
    // The cut points lie where the circles cross, (25, +-43.3).
    int atCrossings = 0;
    for (const Recorded &e : elements(u.get()))
        if (e.type == kGkPathElementAddCurveToPoint)
            atCrossings += std::abs(e.points[2].x - 25) < 0.05 && std::abs(std::abs(e.points[2].y) - 43.3) < 0.05;
    // points[2] is where a curve ends. Each crossing ends one curve and starts the next, so it is
    // counted once. The height is the square root of 50 * 50 - 25 * 25, about 43.30.
    EXPECT_EQ(atCrossings, 2);
}

TEST(CurveBooleans, UntouchedContoursComeBackVerbatim)
{
    // Contours that nothing crosses keep their elements bit for bit, at any size.
    for (double size : {1.0, 100.0, 1e-4}) {
        SCOPED_TRACE(size);
        // The arch is 100 wide, so it comes out size wide. At 1e-4 the factor is 1e-6, which would
        // expose a tolerance fixed in absolute units.
        GkAffineTransform t = GkAffineTransformMakeScale(size / 100, size / 100);
        GkPathPtr shape = GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(quadraticArch().get(), &t));
        // Before scaling the circle spans 280 to 320 on both axes and the arch stays within 0 to
        // 100, so they cannot meet at any size.
        GkPathPtr far = GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(circle(300, 300, 20).get(), &t));
        GkPathPtr u = unionOf(shape.get(), far.get());
        // The expected path lists the first operand's elements before the second's, so the order
        // of contours is checked along with their values.
        GkMutablePathPtr expected = GkMutablePathPtr::copyOf(shape.get());
        GkPathAddPath(expected.get(), nullptr, far.get());
        EXPECT_TRUE(GkPathEqualToPath(u.get(), expected));
    }
}

TEST(CurveBooleans, EdgesAlongOneLineBecomeOne)
{
    // Two squares side by side, and two overlapping: one rectangle of four corners.
    for (double offset : {10.0, 5.0}) {
        SCOPED_TRACE(offset);
        // At offset 10 the squares share the edge x = 10, which must vanish. At 5 they overlap
        // along y = 0 and y = 10, and those pieces must join into single edges.
        GkPathPtr u = unionOf(square(0, 0, 10).get(), square(offset, 0, 10).get());
        // Three lines and a close make four corners; the fourth side is drawn by the close itself.
        EXPECT_EQ(kinds(u.get()), (std::vector<GkPathElementType>{
                                      kGkPathElementMoveToPoint, kGkPathElementAddLineToPoint,
                                      kGkPathElementAddLineToPoint, kGkPathElementAddLineToPoint,
                                      kGkPathElementCloseSubpath}));
        // The rectangle is 10 high and 10 + offset wide: 200 and 150.
        EXPECT_NEAR(signedArea(u.get()), 10 * (10 + offset), 1e-9);
    }
}

TEST(CurveBooleans, FarFromTheOriginWorksAsNearIt)
{
    // A unit square a billion units out: moved to the origin and back exactly.
    GkPathPtr a = square(1e9, -1e9, 1), b = square(1e9 + 0.5, -1e9, 1);
    detail::CurveCombination u = detail::combineKeepingCurves(BooleanOperation::unite, a.get(), b.get(), FillRule::nonZero);
    ASSERT_TRUE(u.path) << u.refusal;
    GkMutablePathPtr expected;
    expected.moveTo(1e9, -1e9);
    expected.lineTo(1e9 + 1.5, -1e9);
    expected.lineTo(1e9 + 1.5, -1e9 + 1);
    expected.lineTo(1e9, -1e9 + 1);
    expected.close();
    // Equality is exact, so the start corner, the direction and the joined edges must match as
    // well as the area.
    EXPECT_TRUE(GkPathEqualToPath(u.path.get(), expected));

    // The fallback as well; areas are measured after moving back, where they can be.
    GkAffineTransform back = GkAffineTransformMakeTranslation(-1e9, 1e9);
    // Area sums multiply coordinates, and products near 1e18 are 128 apart, so an area of 1.5
    // would be lost if measured in place.
    auto areaBack = [&](GkPathRef path) {
        return signedArea(GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(path, &back)).get());
    };
    const detail::BooleanEngine &flat = detail::flatteningBooleanEngine();
    // The union is 1.5 wide and 1 high.
    EXPECT_NEAR(areaBack(flat.combine(BooleanOperation::unite, a.get(), b.get(), FillRule::nonZero).get()), 1.5, 1e-9);
    GkPathPtr disc = circle(1e9, -1e9, 1);
    EXPECT_NEAR(areaBack(flat.combine(BooleanOperation::normalize, disc.get(), nullptr, FillRule::nonZero).get()), M_PI,
                1e-3);
}

TEST(CurveBooleans, RefusedInputsFallBackAndAreLogged)
{
    // A Qt message handler is a plain function pointer, so the lambda cannot capture anything. A
    // static list can be used without capture, and it is cleared in case the test runs again in
    // the same process.
    static std::vector<std::string> messages;
    messages.clear();
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &m) {
        // Messages of other categories are swallowed while this handler is installed. The category
        // may be null and is tested before it becomes a string.
        if (context.category && std::string(context.category) == "com.orthane.Tessary.geometry")
            messages.push_back(m.toStdString());
    });
    // A polygon of more segments than the curve engine takes on.
    GkMutablePathPtr many;
    // The move and 20000 lines give 20001 corners, and the close adds the last edge.
    const int n = 20001;
    many.moveTo(50, 0);
    for (int i = 1; i < n; ++i)
        many.lineTo(50 * std::cos(2 * M_PI * i / n), 50 * std::sin(2 * M_PI * i / n));
    many.close();
    GkPathPtr bar = rectangle(-10, -10, 100, 20);
    // Called directly, the engine returns no path but a reason, which is kept to look for in the
    // log below.
    detail::CurveCombination direct = detail::combineKeepingCurves(BooleanOperation::unite, many, bar.get(),
                                                                   FillRule::nonZero);
    EXPECT_FALSE(direct.path);
    ASSERT_NE(direct.refusal, nullptr);
    // The same operands through the public functions must still give an answer, although the curve
    // engine turns them down.
    GkPathPtr u = unionOf(many, bar.get());
    bool overlapping = intersects(many, bar.get());
    // The earlier handler is put back before the results are judged, so later messages go where
    // they did before.
    qInstallMessageHandler(previous);

    // The disc, and the bar where it sticks out: 1800 less the disc's band between y = -10 and 10.
    double band = 10 * std::sqrt(2400.0) + 2500 * std::asin(0.2);
    EXPECT_NEAR(signedArea(u.get()), M_PI * 2500 + 1800 - band, 0.5);
    EXPECT_TRUE(overlapping);
    // Three calls ran under the handler and two messages are expected. The first must name the
    // union and carry the engine's own reason.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("union"), std::string::npos);
    EXPECT_NE(messages[0].find(direct.refusal), std::string::npos);
}
