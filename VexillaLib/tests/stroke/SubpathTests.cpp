/*
 * Builds subpaths from single elements, from geometric pieces joined by caps and from ranges of
 * another subpath, then checks their lengths, end points and tangents. Replaying a subpath into a
 * recording consumer makes its elements visible as text. Distance maps, which tie positions in a
 * source to positions in the copy, are tested both alone and as filled by a range copy. Most range
 * and lookup cases use a square with side 10, so its corners lie at distances 0, 10, 20, 30 and
 * 40.
 */
#include "VexillaLib/paths/stroke/Subpath.h"
#include "platform/geometry/GkPathPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Qv::Path;

namespace {

// Stands for "no distance": it is passed to add when no start is known yet, and a distance map
// answers with it for a position it does not cover.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Records consumer calls as text, one per call.
struct Recorder final : Consumer {
    // The first letter names the call, so a test can check the kind of element alone. Coordinates
    // have the six decimals of std::to_string, as in "L15.000000,0.000000".
    std::vector<std::string> calls;
    static std::string pt(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    void endpath() override { calls.push_back("E"); }
    void closepath() override { calls.push_back("Z"); }
    void moveto(Point p) override { calls.push_back("M" + pt(p)); }
    void lineto(Point p) override { calls.push_back("L" + pt(p)); }
    void quadto(Point c, Point p) override { calls.push_back("Q" + pt(c) + " " + pt(p)); }
    void cubeto(Point a, Point b, Point p) override { calls.push_back("C" + pt(a) + " " + pt(b) + " " + pt(p)); }
};

// The last line returns to the start explicitly, so the square is already closed geometrically and
// has four elements.
Subpath square(int32_t cap = 0)
{
    Subpath s(cap);
    s.reset({0, 0});
    s.add_lineto({10, 0});
    s.add_lineto({10, 10});
    s.add_lineto({0, 10});
    s.add_lineto({0, 0});
    return s;
}

// The start point is not an element: a subpath with one line counts 1.
int elementCount(const Subpath &s)
{
    int n = 0;
    s.for_each_element([&](const auto &, double) { ++n; });
    return n;
}

} // namespace

TEST(PathWalk, AccumulatorRebuildsEveryElementInOrder)
{
    // The second close in a row and the move followed at once by a close draw nothing, yet both
    // must be rebuilt or the paths would differ.
    Platform::GkMutablePathPtr p;
    p.moveTo(1, 2);
    p.lineTo(3, 4);
    p.quadTo(5, 6, 7, 8);
    p.cubicTo(9, 10, 11, 12, 13, 14);
    p.close();
    p.close();
    p.moveTo(0, 0);
    p.close();
    Platform::GkMutablePathPtr rebuilt;
    Accumulator accumulator(rebuilt.get());
    apply_path(p, accumulator);
    accumulator.endpath();
    EXPECT_TRUE(GkPathEqualToPath(p, rebuilt));
}

TEST(Subpath, LengthsAreStoredPerElementAndSummed)
{
    Subpath s;
    s.reset({0, 0});
    s.add_lineto({3, 4});
    s.add_lineto({3, 10}, 100); // a given length is kept as given
    s.add_quadto({3, 20}, {3, 30});
    // The first line is a 3-4-5 triangle's long side. The second is really 6 long but counts as
    // the 100 it was given. The quadratic is straight, from (3, 10) to (3, 30), and adds 20.
    EXPECT_DOUBLE_EQ(s.length(), 5 + 100 + 20);
    EXPECT_EQ(elementCount(s), 3);
    auto [end, tangent] = s.end_point_and_tangent();
    EXPECT_EQ(end, Point(3, 30));
    EXPECT_EQ(tangent, Vector(0, 10)); // from the quadratic's control point
    auto [start, first] = s.start_point_and_tangent();
    EXPECT_EQ(start, Point(0, 0));
    EXPECT_EQ(first, Vector(3, 4));
}

TEST(Subpath, LineTangentComesFromThePreviousElementOrTheStart)
{
    // The tangent is the plain difference of two points, not a unit vector: (4, 1) - (1, 1) = (3,
    // 0) for the first line, and (6, 9) - (6, 3) = (0, 6) for the line after the cubic.
    Subpath s;
    s.reset({1, 1});
    s.add_lineto({4, 1});
    EXPECT_EQ(s.end_point_and_tangent().second, Vector(3, 0));
    s.add_cubeto({5, 1}, {6, 2}, {6, 3});
    s.add_lineto({6, 9});
    EXPECT_EQ(s.end_point_and_tangent().second, Vector(0, 6));
}

TEST(Subpath, DegenerateSegmentAddsNothing)
{
    Subpath s;
    // The infinity passed in comes back when the piece is too short to add, so the caller can see
    // that no start has been found. The subpath stays empty and gets no start point either.
    EXPECT_EQ(s.add(Gk::LineSegment({0, 0}, {0.00005, 0}), kInf), kInf);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.add(Gk::Cubic({1, 1}, {1, 1}, {1.00001, 1}, {1, 1}), kInf), kInf);
    EXPECT_TRUE(s.empty());
}

TEST(Subpath, TouchingPiecesNeedNoCapAndGapsGetOne)
{
    Subpath s;
    // The result is the distance at which the added piece begins: 0, then 10 after the first
    // segment. The third begins at 20, which is 10 + 5 plus the bridge of 5.
    EXPECT_EQ(s.add(Gk::LineSegment({0, 0}, {10, 0}), kInf), 0);
    EXPECT_EQ(s.add(Gk::LineSegment({10, 0}, {10, 5}), kInf), 10);
    EXPECT_EQ(elementCount(s), 2);
    // A gap of 5 is bridged by a straight line (cap 0), and the segment begins after it.
    EXPECT_EQ(s.add(Gk::LineSegment({5, 5}, {0, 5}), kInf), 20);
    EXPECT_EQ(elementCount(s), 4);
    EXPECT_DOUBLE_EQ(s.length(), 25);
}

TEST(Subpath, CapsFollowTheCapStyle)
{
    struct Case {
        int32_t cap;
        int elements;
        std::string last;
    };
    // From (10, 0) heading right to (10, 10) re-entering heading left.
    for (const Case &c : {Case{0, 1, "L"}, Case{2, 3, "L"}, Case{1, 1, "C"}, Case{7, 1, "C"}}) {
        Subpath s(c.cap);
        s.reset({0, 0});
        s.add_lineto({10, 0});
        s.add_capto({10, 10}, {-1, 0});
        Recorder r;
        s.replay(r, true);
        // The 3 are the move, the first line and the closing call. The cap's last element is
        // therefore the last call but one. Style 7 gives the same single cubic as style 1.
        ASSERT_EQ(r.calls.size(), 3u + c.elements) << c.cap;
        EXPECT_EQ(r.calls[r.calls.size() - 2].substr(0, 1), c.last) << c.cap;
        EXPECT_EQ(s.end_point(), Point(10, 10)) << c.cap;
    }
    // Square: out along the end tangent by half the gap, across, back in.
    Subpath s(2);
    s.reset({0, 0});
    s.add_lineto({10, 0});
    s.add_capto({10, 10}, {-1, 0});
    Recorder r;
    s.replay(r, false);
    EXPECT_EQ(r.calls[2], "L15.000000,0.000000");
    EXPECT_EQ(r.calls[3], "L15.000000,10.000000");
}

TEST(Subpath, CloseOnlyWhenTheEndIsAway)
{
    // The square ends on its start, so closing adds nothing and the count stays 4. The open shape
    // ends at (10, 10) and gains a third line back to the origin.
    Subpath s = square();
    s.close();
    EXPECT_EQ(elementCount(s), 4);
    Subpath open;
    open.reset({0, 0});
    open.add_lineto({10, 0});
    open.add_lineto({10, 10});
    open.close();
    EXPECT_EQ(elementCount(open), 3);
    EXPECT_EQ(open.end_point(), Point(0, 0));
}

TEST(Subpath, AppendRange)
{
    Subpath source = square(); // length 40
    struct Case {
        double a, b;
        double length;
        Point start, end;
    };
    // In the last case the range wraps, and the low piece comes first: (0, 0) to (5, 0), a
    // diagonal of 5√2 to (0, 5), then down to (0, 0). Unlike append_logical_range, this does not
    // run through the start point.
    const Case cases[] = {
        {5, 15, 10, {5, 0}, {10, 5}},
        {12, 12, 40, {0, 0}, {0, 0}},            // a = b: the whole source
        {35, 5, 10 + 5 * std::sqrt(2.0), {0, 0}, {0, 0}}, // [0, 5], a bridge, then [35, 40]
    };
    for (const Case &c : cases) {
        Subpath s;
        s.append_range(source, c.a, c.b, nullptr);
        EXPECT_NEAR(s.length(), c.length, 1e-9) << c.a << " " << c.b;
        EXPECT_EQ(s.start(), c.start) << c.a << " " << c.b;
        EXPECT_EQ(s.end_point(), c.end) << c.a << " " << c.b;
    }
}

TEST(Subpath, LogicalRangeWrapsEndFirst)
{
    Subpath source = square();
    Subpath s;
    Subpath::DistanceMap map;
    s.append_logical_range(source, 32, 8, &map);
    // [32, 40] then [0, 8], continuous through the start point.
    EXPECT_EQ(s.start(), Point(0, 8));
    EXPECT_EQ(s.end_point(), Point(8, 0));
    EXPECT_NEAR(s.length(), 16, 1e-9);
    // The piece [32, 40] fills 0 to 8 of the copy and [0, 8] fills 8 to 16. Source 36 is thus at 4
    // and source 2 at 8 + 2 = 10, while 20 was not copied.
    EXPECT_NEAR(map(36).second, 4, 1e-9);
    EXPECT_NEAR(map(2).second, 10, 1e-9);
    EXPECT_EQ(map(20).second, kInf);
}

TEST(DistanceMap, LookupTable)
{
    // The arguments are source start, target start and length. A position slightly past a piece's
    // end is still mapped by that piece: 16 is 1 past the end at 15 and gives 6, whereas 17.5
    // gives infinity. Before the first piece there is no such margin, so 9 is not found.
    Subpath::DistanceMap map;
    map.append(10, 0, 5);
    map.append(20, 5, 5);
    ASSERT_EQ(map.elements().size(), 2u);
    const std::pair<double, double> cases[] = {{12, 2}, {16, 6}, {17.5, kInf}, {20, 5}, {9, kInf}, {26, 11}, {27.5, kInf}};
    for (auto [x, expected] : cases)
        EXPECT_EQ(map(x).second, expected) << x;
    EXPECT_EQ(map.front(), 0);
    EXPECT_EQ(Subpath::DistanceMap().front(), kInf);
}

TEST(DistanceMap, ContinuingPiecesMergeAndUnorderedPiecesSort)
{
    Subpath::DistanceMap map;
    map.append(30, 0, 5);
    map.append(35.5, 5.5, 4); // continues within one unit in source and target
    ASSERT_EQ(map.elements().size(), 1u);
    // The merged length runs from 30 to 39.5 and so includes the gap of 0.5; adding the two
    // lengths would give 9.
    EXPECT_DOUBLE_EQ(map.elements()[0].length, 9.5);
    map.append(0, 20, 10);
    EXPECT_EQ(map(5).second, 25);
    // Pieces are ordered by source, so the one appended last, at source 0, is now first. front
    // returns its target start, 20, although the other piece has the smaller target 0.
    EXPECT_EQ(map.front(), 20);
}

TEST(Subpath, ReplayTransformsEveryPoint)
{
    Subpath s = square();
    GkAffineTransform t = GkAffineTransformMakeTranslation(1, 2);
    Recorder r;
    s.replay(r, true, &t);
    ASSERT_EQ(r.calls.size(), 6u);
    EXPECT_EQ(r.calls[0], "M1.000000,2.000000");
    EXPECT_EQ(r.calls[1], "L11.000000,2.000000");
    EXPECT_EQ(r.calls[5], "Z");
    Recorder none;
    // An empty subpath sends no calls at all, not even the close that was asked for.
    Subpath().replay(none, true);
    EXPECT_TRUE(none.calls.empty());
}

TEST(Subpath, PointAt)
{
    // The argument is a fraction of the total length of 40: 0.25 is distance 10, exactly a corner,
    // and 0.125 is distance 5, halfway along the first side.
    Subpath s = square();
    EXPECT_EQ(s.point_at(0.25f), Point(10, 0));
    EXPECT_EQ(s.point_at(0.5f), Point(10, 10));
    Point p = s.point_at(0.125f);
    EXPECT_NEAR(p.x, 5, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
}
