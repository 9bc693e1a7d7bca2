/*
 * Exercises the path value through its drawing calls, command lists and raw points, checking that
 * geometry, signed area and clip stroke keyframes stay in step. Keyframes name closed subpaths by
 * index, so a store is cut down to the closes that exist, shifted when paths are joined and
 * rebased when they are split. Path equality looks at geometry alone, which is why keyframes are
 * compared separately throughout. Areas are positive for counterclockwise outlines.
 */
#include "VexillaLib/paths/Path.h"
#include "VexillaLib/paths/PathCommand.h"
#include "VexillaLib/paths/SubpathInfo.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

using namespace VexillaLib;
using Flags = Path::RawClipStrokeKeyframeFlags;
using Distance = Path::KeyframeDistance;
using Keyframe = Path::RawClipStrokeKeyframe;
using Store = Path::ClipStrokeKeyframeStore;
using Set = Store::Set;
using Gk::Point;

namespace {

Keyframe kf(double d0, double d1, float progress = 0.5f)
{
    return {Flags(), progress, Distance(d0), Distance(d1)};
}

// The fourth side comes from the close, so the area of a square, side times side, already depends
// on the closing term. The sign follows the direction.
Path square(double x, double y, double side, bool counterClockwise = true)
{
    Path p;
    p.move({x, y});
    if (counterClockwise) {
        p.addLine({x + side, y});
        p.addLine({x + side, y + side});
        p.addLine({x, y + side});
    } else {
        p.addLine({x, y + side});
        p.addLine({x + side, y + side});
        p.addLine({x + side, y});
    }
    p.closeSubpath();
    return p;
}

// Two closed squares and an open third subpath.
Path twoClosedOneOpen()
{
    Path p = square(0, 0, 1);
    p.append(square(2, 0, 1));
    // This subpath is never closed, so it gets no index and a keyframe at 2.x has nothing to refer
    // to.
    p.move({5, 5});
    p.addLine({6, 5});
    return p;
}

} // namespace

TEST(PathArea, SquaresBothWays)
{
    Path ccw = square(0, 0, 1);
    EXPECT_EQ(ccw.signedArea(), 1);
    EXPECT_FALSE(ccw.isClockwise());
    Path cw = square(0, 0, 1, false);
    EXPECT_EQ(cw.signedArea(), -1);
    EXPECT_TRUE(cw.isClockwise());
}

TEST(PathArea, CurvesMatchTheirExactIntegral)
{
    // A cubic whose controls lie on its chord adds exactly the chord's term.
    Path chord;
    chord.move({0, 0});
    // The mutating calls take the end point first and the controls after it, the reverse of the
    // Cubic and Quad commands, where the end comes last.
    chord.addCurve({3, 3}, {1, 1}, {2, 2});
    Path line;
    line.move({0, 0});
    line.addLine({3, 3});
    EXPECT_EQ(chord.signedArea(), line.signedArea());

    // A quadratic adds exactly the area of its cubic twin.
    Path quad;
    quad.move({0, 0});
    quad.addQuadCurve({4, 0}, {2, 4});
    quad.closeSubpath();
    Path twin;
    twin.move({0, 0});
    // A quadratic becomes a cubic by placing each control at one third of the near end plus two
    // thirds of the quadratic's control: (4/3, 8/3) and (8/3, 8/3). The areas are compared
    // exactly, so control points rounded in another way could fail the test. Both outlines run
    // left to right over the top, which is clockwise and makes the area negative.
    twin.addCurve({4, 0}, {0 * 0.3333333333333333 + 2 * 0.6666666666666666, 0 * 0.3333333333333333 + 4 * 0.6666666666666666},
                  {4 * 0.3333333333333333 + 2 * 0.6666666666666666, 0 * 0.3333333333333333 + 4 * 0.6666666666666666});
    twin.closeSubpath();
    EXPECT_EQ(quad.signedArea(), twin.signedArea());
    // The area under a parabola through (0,0), (4,0) with control (2,4): 2/3 · 4 · 2.
    EXPECT_NEAR(quad.signedArea(), -16.0 / 3.0, 1e-12);

    // A closed half disc drawn with a cubic approximation runs within 0.1 % of π/2.
    const double k = 0.5522847498307936;
    Path half;
    half.move({1, 0});
    half.addCurve({0, 1}, {1, k}, {k, 1});
    half.addCurve({-1, 0}, {-k, 1}, {-1, k});
    // The close draws the diameter along the x axis through the origin, so it adds no area of its
    // own.
    half.closeSubpath();
    EXPECT_NEAR(half.signedArea(), M_PI / 2, M_PI / 2 * 1e-3);
}

TEST(PathArea, ClosingTerms)
{
    // Explicit last edge: the close at the start adds nothing, a second close neither.
    Path p;
    p.move({0, 0});
    for (Point q : {Point{2, 0}, Point{2, 2}, Point{0, 2}, Point{0, 0}})
        p.addLine(q);
    p.closeSubpath();
    EXPECT_EQ(p.signedArea(), 4);
    p.closeSubpath();
    EXPECT_EQ(p.signedArea(), 4);
    // After a close no subpath is open, so there is no start point to report until the next move.
    EXPECT_FALSE(p.lastStartPoint());

    // A subpath abandoned open gets no closing term.
    Path open;
    open.move({0, 0});
    open.addLine({2, 0});
    open.addLine({2, 2});
    double before = open.signedArea();
    open.move({10, 10});
    EXPECT_EQ(open.signedArea(), before);
    EXPECT_EQ(open.lastStartPoint(), Point(10, 10));
}

TEST(PathKeyframes, BuildersDropAbsentSubpaths)
{
    Path p = twoClosedOneOpen();
    EXPECT_EQ(closedSubpathCount(p.path()), 2);
    // A null path counts as having no closed subpaths.
    EXPECT_EQ(closedSubpathCount(nullptr), 0);
    // kf(2.25, 2.5) points at index 2, but the path has two closes and so only the indices 0 and
    // 1. Each of the following ways in has to drop it and keep the rest in their sets.
    Store store{{kf(0.25, 0.5), kf(2.25, 2.5)}, {kf(1.25, 1.75)}};
    Store expected{{kf(0.25, 0.5)}, {kf(1.25, 1.75)}};

    EXPECT_EQ(Path::from(p.path(), store).clipStrokeKeyframes(), expected);
    EXPECT_EQ(Path::copying(p.path(), store).clipStrokeKeyframes(), expected);
    GkPathRef parts[] = {p.path()};
    EXPECT_EQ(Path::from(parts, store).clipStrokeKeyframes(), expected);
    Path assigned = p;
    assigned.setClipStrokeKeyframes(store);
    EXPECT_EQ(assigned.clipStrokeKeyframes(), expected);
    // The callback may leave the store in any state, because the filter runs again afterwards: the
    // keyframe at 3.5 is gone as soon as the call returns.
    assigned.modifyClipStrokeKeyframes([](Store &s) { s.insert(kf(3.5, 3.5), 0); });
    EXPECT_EQ(assigned.clipStrokeKeyframes(), expected);
    Path raw = Path::fromRaw(RawPath(p.path(), store));
    EXPECT_EQ(raw.clipStrokeKeyframes(), expected);

    // Rounding takes the store over as it is.
    EXPECT_EQ(Path::rounding(p.path(), store).clipStrokeKeyframes(), store);
}

TEST(PathKeyframes, InvariantNormalisesAndRefusesMalformedValues)
{
    Path p = square(0, 0, 1);
    p.append(square(2, 0, 1));
    // Read or decoded sets arrive unnormalised and may carry any float.
    Store read = Store::unnormalized({{kf(0.25, 0.5), kf(1.1, 1.2), kf(0.25, 1.5),
                                       kf(1.5, std::numeric_limits<double>::quiet_NaN()), kf(1.25, -3.5),
                                       kf(1.25, 1.5, -1)}});
    // Two of the six keyframes stay. NaN, -3.5 and the progress of -1 are malformed, and kf(0.25,
    // 1.5), which starts at the same 0.25 as the first one, does not survive normalising.
    p.setClipStrokeKeyframes(read);
    EXPECT_EQ(p.clipStrokeKeyframes(), (Store{{kf(0.25, 0.5), kf(1.1, 1.2)}}));
}

TEST(PathKeyframes, AppendShiftsAndJoins)
{
    Path three = square(0, 0, 1);
    three.append(square(2, 0, 1));
    three.append(square(4, 0, 1));
    Path one = square(10, 0, 1);
    one.setClipStrokeKeyframes(Store{{kf(0.25, 0.75)}});
    Path joined = three;
    // The receiver has three closed subpaths, so the appended keyframe moves up by 3, from 0.25 to
    // 3.25.
    joined.append(one);
    EXPECT_EQ(joined.clipStrokeKeyframes(), (Store{{kf(3.25, 3.75)}}));
    EXPECT_EQ(joined.signedArea(), 4);
    // The receiver's copy is untouched (copy-on-write).
    EXPECT_EQ(closedSubpathCount(three.path()), 3);

    std::vector<Path> list{three, one};
    Path viaJoin = Path::joining(list);
    // Joining must give the same result as appending one by one, keyframe shifts included.
    EXPECT_EQ(viaJoin, joined);
    EXPECT_EQ(viaJoin.clipStrokeKeyframes(), joined.clipStrokeKeyframes());
    EXPECT_TRUE(Path::joining({}).isEmpty());
    std::vector<Path> single{one};
    EXPECT_EQ(Path::joining(single), one);
    EXPECT_EQ(Path::joining(single).clipStrokeKeyframes(), one.clipStrokeKeyframes());

    // Appending a value to itself.
    Path self = one;
    // Source and target are the same object here, so the shift has to use the count from before
    // the append: 0.25 becomes 1.25, and the original keyframe stays beside it.
    self.append(self);
    EXPECT_EQ(closedSubpathCount(self.path()), 2);
    EXPECT_EQ(self.clipStrokeKeyframes(), (Store{{kf(0.25, 0.75), kf(1.25, 1.75)}}));
}

TEST(PathValue, CopyOnWrite)
{
    Path a = square(0, 0, 1);
    Path b = a;
    EXPECT_EQ(a.path(), b.path()); // shared until a mutation
    b.addLine({5, 5});
    EXPECT_NE(a.path(), b.path());
    // A move, three lines and a close; the line added to b must not show up here.
    EXPECT_EQ(GkPathGetElementCount(a.path()), 5u);
    EXPECT_EQ(GkPathGetElementCount(b.path()), 6u);
    Platform::GkPathPtr snapshot = a.gkPath();
    EXPECT_TRUE(GkPathEqualToPath(snapshot.get(), a.path()));
}

TEST(PathValue, ScaledAndRounded)
{
    Path empty;
    // An empty path has no closed subpath, so this store is filtered to nothing.
    empty.setClipStrokeKeyframes(Store{{kf(0.25, 0.5)}});
    EXPECT_TRUE(empty.scaled(3).isEmpty());

    Path p = square(0, 0, 1);
    p.setClipStrokeKeyframes(Store{{kf(0.25, 0.5)}});
    Path doubled = p.scaled(2);
    // Doubling the sides multiplies the area by 2 * 2. Keyframe distances are fractions of a
    // subpath, so they hold for the scaled path without a change.
    EXPECT_EQ(doubled.signedArea(), 4);
    EXPECT_EQ(doubled.clipStrokeKeyframes(), p.clipStrokeKeyframes());
    EXPECT_EQ(doubled, square(0, 0, 2));

    Path fractional;
    fractional.move({0.5, -0.5});
    fractional.addLine({2.25, 2.5});
    fractional.addQuadCurve({-2.5, 1.49}, {0.4999, -1.5});
    Path rounded = Path::rounding(fractional.path(), {});
    // Halves round away from zero: 0.5 gives 1, -0.5 gives -1 and -2.5 gives -3, where rounding to
    // even would give 0, 0 and -2. The quadratic's control is listed before its end point,
    // although the call above took the end first.
    EXPECT_EQ(rounded.points(), (std::vector<Point>{{1, -1}, {2, 3}, {0, -2}, {-3, 1}}));
}

TEST(PathValue, EqualityOrderingDescription)
{
    Path a = square(0, 0, 1);
    Path b = square(0, 0, 1);
    b.setClipStrokeKeyframes(Store{{kf(0.25, 0.5)}});
    // Different keyframes do not make paths unequal, but the drawing direction does.
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == square(0, 0, 1, false));
    Path big = square(0, 0, 3, false);
    EXPECT_LT(a, big); // |−9| > |1|: the sign does not count
    EXPECT_GT(big, a);
    EXPECT_LE(a, b);
    EXPECT_GE(a, b);
    EXPECT_FALSE(a < b);

    Path line;
    line.move({0, 0});
    line.addLine({1, 0});
    EXPECT_EQ(line.description(), "Path(commands: <M [(0.0, 0.0)]>\n<L [(1.0, 0.0)]>, area: 0.0)");
    Path quad;
    quad.move({0, 0});
    quad.addQuadCurve({1, 2.5}, {0.5, 1e-5});
    quad.closeSubpath();
    // Descriptions list the end point before the control, unlike points(). Numbers below 0.0001
    // switch to exponent form.
    EXPECT_EQ(Path::elementList(quad.path(), false)[1].description(), "<Q [(1.0, 2.5), (0.5, 1e-05)]>");
    EXPECT_EQ(Path::elementList(quad.path(), false)[2].description(), "<Z []>");
    EXPECT_EQ(doubleDescription(-0.0), "-0.0");
    EXPECT_EQ(doubleDescription(0.0001), "0.0001");
    EXPECT_EQ(doubleDescription(123456.5), "123456.5");
    EXPECT_EQ(doubleDescription(1e300), "1e+300");
}

TEST(PathRawPoints, RejectsMissingPoints)
{
    const Point points[] = {{0, 0}, {1, 0}, {1, 1}};
    // The move takes one point and the quadratic two, which uses up all three; closes take none.
    // The repeated close counts as a subpath of its own.
    const GkPathElementType ok[] = {kGkPathElementMoveToPoint, kGkPathElementAddQuadCurveToPoint,
                                    kGkPathElementCloseSubpath, kGkPathElementCloseSubpath};
    Path p = Path::fromRawPoints(points, ok, {});
    EXPECT_EQ(closedSubpathCount(p.path()), 2);
    // One point for the move and three for the cubic make four, one more than there are.
    const GkPathElementType tooMany[] = {kGkPathElementMoveToPoint, kGkPathElementAddCurveToPoint};
    EXPECT_THROW(Path::fromRawPoints(points, tooMany, {}), PathCodingError);
    // Points beyond those used are ignored.
    const GkPathElementType few[] = {kGkPathElementMoveToPoint};
    EXPECT_EQ(Path::fromRawPoints(points, few, {}).points(), (std::vector<Point>{{0, 0}}));
}

TEST(PathSubpaths, SplitWithRebasedKeyframes)
{
    Path p = square(0, 0, 1);
    p.append(square(2, 0, 1, false));
    p.setClipStrokeKeyframes(Store{{}, {kf(1.25, 1.5)}});
    std::vector<Path> parts = p.subpaths();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], square(0, 0, 1));
    EXPECT_TRUE(parts[0].clipStrokeKeyframes().isEmpty());
    EXPECT_EQ(parts[1], square(2, 0, 1, false));
    EXPECT_EQ(parts[1].signedArea(), -1);
    // Only the distances are rebased, 1.25 - 1 = 0.25. The sets keep their positions, so the empty
    // first set is still there.
    EXPECT_EQ(parts[1].clipStrokeKeyframes(), (Store{{}, {kf(0.25, 0.5)}}));

    // An open subpath between two closed ones belongs to neither.
    Path gap = square(0, 0, 1);
    // The open run takes no index, so the square after it is still the second part.
    gap.move({5, 5});
    gap.addLine({6, 6});
    gap.append(square(2, 0, 1));
    parts = gap.subpaths();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1], square(2, 0, 1));
}

TEST(PathSubpaths, OneValuePerCloseWithoutRepeatingGeometry)
{
    // Drawing after a close without a move, and a repeated close: every close
    // still numbers a subpath, and no value carries another one's elements.
    Path p = buildPath({Move(0, 0), Line(1, 0), Line(1, 1), Close(), Line(0, 1), Line(-1, 1), Close(), Close()});
    p.setClipStrokeKeyframes(Store{{kf(2.25, 2.25)}});
    std::vector<Path> parts = p.subpaths();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], buildPath({Move(0, 0), Line(1, 0), Line(1, 1), Close()}));
    // A close returns the current point to the subpath's start, so drawing on without a move
    // begins at (0, 0). The part needs that move written out to stand alone.
    EXPECT_EQ(parts[1], buildPath({Move(0, 0), Line(0, 1), Line(-1, 1), Close()}));
    EXPECT_EQ(parts[2], buildPath({Move(0, 0), Close()}));
    // Index 2 belongs to the bare second close, and its keyframe moves down to subpath 0.
    EXPECT_EQ(parts[2].clipStrokeKeyframes(), (Store{{kf(0.25, 0.25)}}));
}

TEST(PathReversal, TriangleAndCurve)
{
    Path tri = buildPath({Move(0, 0), Line(4, 0), Line(0, 3), Close()});
    tri.setClipStrokeKeyframes(Store{{kf(0.25, 0.5)}});
    Path reversed = Path::reversing(tri.path());
    // The start point stays and the others are visited backwards. The edge that used to be drawn
    // by the close becomes the first line, and the old first line is left to the new close.
    EXPECT_EQ(reversed, buildPath({Move(0, 0), Line(0, 3), Line(4, 0), Close()}));
    EXPECT_EQ(reversed.signedArea(), -tri.signedArea());
    EXPECT_TRUE(reversed.clipStrokeKeyframes().isEmpty());

    Path curve = buildPath({Move(0, 0), Cubic(1, 2, 3, 2, 4, 0), Line(0, 0), Close()});
    // The explicit line back to the start turns into the first line, and the cubic swaps its
    // controls. It keeps its end at (0, 0), since a close can only draw a straight edge.
    EXPECT_EQ(Path::reversing(curve.path()), buildPath({Move(0, 0), Line(4, 0), Cubic(3, 2, 1, 2, 0, 0), Close()}));
    EXPECT_NEAR(Path::reversing(curve.path()).signedArea(), -curve.signedArea(), 1e-12);

    Path quad = buildPath({Move(0, 0), Line(4, 0), Quad(2, 4, 0, 0), Close()});
    // The reversed first line would end at the start point, so it is dropped and the close draws
    // it.
    EXPECT_EQ(Path::reversing(quad.path()), buildPath({Move(0, 0), Quad(2, 4, 4, 0), Close()}));

    // Two subpaths each keep their start; an open one is left out.
    Path two = buildPath({Move(0, 0), Line(1, 0), Line(0, 1), Close(), Move(9, 9), Line(10, 9),
                          Move(5, 5), Line(6, 5), Line(5, 6), Close()});
    // The open run loses its line, but its move to (9, 9) stays as an element.
    EXPECT_EQ(Path::reversing(two.path()), buildPath({Move(0, 0), Line(0, 1), Line(1, 0), Close(), Move(9, 9),
                                                      Move(5, 5), Line(5, 6), Line(6, 5), Close()}));
}

TEST(PathViews, PointsAndSegments)
{
    Path p = buildPath({Move(1, 1), Quad(2, 2, 3, 1), Close()});
    EXPECT_EQ(p.points(), (std::vector<Point>{{1, 1}, {2, 2}, {3, 1}}));

    Path line = buildPath({Move(1, 1), Line(2, 3), Close()});
    auto segs = line.segments();
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(segs[0], (Path::Segment{kGkPathElementMoveToPoint, {{1, 1}}}));
    EXPECT_EQ(segs[1], (Path::Segment{kGkPathElementAddLineToPoint, {{1, 1}, {2, 3}}}));
    // The close appears as a line back to the start. Each segment except the move begins with the
    // previous end point, so it can be evaluated without its neighbours.
    EXPECT_EQ(segs[2], (Path::Segment{kGkPathElementAddLineToPoint, {{2, 3}, {1, 1}}}));

    Path::Segment cubic{kGkPathElementAddCurveToPoint, {{0, 0}, {1, 3}, {4, 3}, {6, 0}}};
    Point mid = cubic.point(0.5);
    // At one half the cubic weights are 1, 3, 3 and 1 over 8, which gives x = 21 / 8 = 2.625 and y
    // = 18 / 8 = 2.25.
    EXPECT_DOUBLE_EQ(mid.x, (0 + 3 * 1 + 3 * 4 + 6) / 8.0);
    EXPECT_DOUBLE_EQ(mid.y, (0 + 3 * 3 + 3 * 3 + 0) / 8.0);
    EXPECT_EQ(cubic.point(0), Point(0, 0));
    EXPECT_EQ(cubic.point(1), Point(6, 0));
    Path::Segment quad{kGkPathElementAddQuadCurveToPoint, {{0, 0}, {1, 2}, {2, 0}}};
    EXPECT_EQ(quad.point(0.5), Point(1, 1));
    // A segment without the points its type needs answers the origin.
    EXPECT_EQ((Path::Segment{kGkPathElementAddLineToPoint, {}}).point(0.5), Point(0, 0));
}

TEST(PathCommands, BuildLikeTheMutatingBuilders)
{
    EXPECT_TRUE(buildPath({}).isEmpty());
    EXPECT_EQ(buildPath({}).signedArea(), 0);
    // The block form takes the commands as separate arguments and must build the same path as a
    // list.
    Path sq = buildPath([] { return PathBuilder::buildBlock(Move(0, 0), Line(1, 0), Line(1, 1), Line(0, 1), Close()); });
    EXPECT_EQ(sq.signedArea(), 1);
    EXPECT_EQ(closedSubpathCount(sq.path()), 1);
    EXPECT_EQ(sq, square(0, 0, 1));

    Path quad = buildPath({Move(0, 0), Quad(2, 4, 4, 0), Close()});
    Path twin = buildPath({Move(0, 0), Cubic(4.0 / 3, 8.0 / 3, 8.0 / 3, 8.0 / 3, 4, 0), Close()});
    EXPECT_NEAR(quad.signedArea(), twin.signedArea(), 1e-12);

    // Left open: no closed subpath, so no keyframe can stay.
    Path open = buildPath({Move(0, 0), Line(1, 0), Line(1, 1)});
    EXPECT_EQ(open.lastStartPoint(), Point(0, 0));
    open.setClipStrokeKeyframes(Store{{kf(0.25, 0.5)}});
    EXPECT_TRUE(open.clipStrokeKeyframes().isEmpty());
    // The index counts from zero, so Close is the fifth alternative.
    EXPECT_EQ(PathBuilder::buildExpression(Close()).value.index(), 4u);
}

TEST(SubpathInfo, OrderEqualityHashing)
{
    // The first number decides and the second breaks ties, so (3, 0) comes after (2, 5).
    EXPECT_LT(SubpathInfo(2, 0), SubpathInfo(2, 1));
    EXPECT_LT(SubpathInfo(2, 1), SubpathInfo(3, 0));
    EXPECT_FALSE(SubpathInfo(3, 0) < SubpathInfo(2, 5));
    std::unordered_set<SubpathInfo> set{{2, 0}, {2, 1}, {2, 1}};
    EXPECT_EQ(set.size(), 2u);
    const intptr_t plain[] = {4, 7};
    // Plain integers become the first number, with the second set to 0 and the order kept.
    EXPECT_EQ(subpathInfos(plain), (std::vector<SubpathInfo>{{4, 0}, {7, 0}}));
}
