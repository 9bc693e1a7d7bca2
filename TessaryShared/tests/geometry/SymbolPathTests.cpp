/*
 * Builds small outlines by hand and checks how they are written as text, split into subpaths,
 * recombined by index and held in scaled symbol values. Most checks turn a path into rounded text
 * and compare strings, while checks that need full precision compare the paths themselves. One
 * mixed outline, with a stray line, a doubled close and a lone move, feeds the subpath, point,
 * equality and segment tests, so changing it shifts expected counts and strings in all of them.
 * The remaining tests cover index coding and the grouping of equal neighbours.
 */
#include "TessaryShared/geometry/SymbolPath.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace TessaryShared;
using Platform::GkMutablePathPtr;
using Platform::GkPathPtr;

namespace {

// Element kinds and points of a path, written out for comparison.
std::string describe(GkPathRef path)
{
    // The text keeps two decimals, so differences below about half a hundredth vanish here. Tests
    // that need more use GkPathEqualToPath.
    return roundedPathDString(path);
}

GkPathPtr rectangle(double x, double y, double w, double h)
{
    // The start corner and direction are fixed, so two calls with the same numbers give the same
    // sequence of elements, which the equality checks on scaled and recombined rectangles rely on.
    GkMutablePathPtr p;
    p.moveTo(x, y);
    p.lineTo(x + w, y);
    p.lineTo(x + w, y + h);
    p.lineTo(x, y + h);
    p.close();
    return p.snapshot();
}

// A line with nothing to join, then three subpaths: a quadratic closed twice,
// a cubic with one close, and a lone move.
GkPathPtr mixedPath()
{
    GkMutablePathPtr p;
    // Added through the C call before any move, so the path starts with a line. It stays in the
    // path as an element and as a point, yet belongs to no subpath.
    GkPathAddLineToPoint(p.get(), nullptr, 9, 9);
    p.moveTo(0, 0);
    p.quadTo(5, -10, 10, 0);
    p.close();
    // The second close is an element of its own and shows up as a second Z in the text of subpath
    // 0.
    p.close();
    p.moveTo(20, 0);
    p.cubicTo(20, -5, 30, -5, 30, 0);
    p.close();
    // A move with nothing after it still opens a subpath, here the one with index 2.
    p.moveTo(40, 1);
    return p.snapshot();
}

// Point size 100 makes the factor to size 200 exactly 2, so scaled values can be compared without
// a tolerance.
const SymbolRenderingMetrics regular100{HaldenWeight::regular, 100, HaldenScale::small};

} // namespace

TEST(PathText, TwoDecimalsSingleSpacesAnyLocale)
{
    // A locale with a decimal comma must not change the text.
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the storage behind the
    // returned pointer.
    std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    GkMutablePathPtr example;
    example.moveTo(0, 0);
    example.lineTo(10, 2.5);
    example.close();
    EXPECT_EQ(roundedPathDString(example), "M 0.00 0.00 L 10.00 2.50 Z");

    GkMutablePathPtr curves;
    // The double nearest 1.005 lies slightly below it, so it gives 1.00 and not 1.01. The -0.004
    // rounds to zero but keeps its sign.
    curves.moveTo(-0.004, 1.005);
    curves.quadTo(1, 2, 3, 4);
    // 0.125 is held exactly and is a true tie, so it goes to the even digit and gives 0.12.
    curves.cubicTo(-1.25, 100, 0.125, -7, 123456.789, 0.001);
    EXPECT_EQ(roundedPathDString(curves),
              "M -0.00 1.00 Q 1.00 2.00 3.00 4.00 C -1.25 100.00 0.12 -7.00 123456.79 0.00");
    EXPECT_EQ(roundedPathDString(GkMutablePathPtr()), "");

    // The locale belongs to the whole process and would leak into later tests. The checks above
    // are EXPECT and not ASSERT, so this line is reached even when one of them fails.
    std::setlocale(LC_NUMERIC, saved.c_str());

    EXPECT_EQ(pathDString(kGkPathElementAddQuadCurveToPoint), "Q");
    EXPECT_EQ(pathDString(kGkPathElementCloseSubpath), "Z");
    EXPECT_EQ(pathDString(17), "");
}

// Coordinates are written as to_chars writes two fixed decimals: ties (the
// eighths) to even, negatives that round to zero with their sign, the largest
// and smallest values, and random values of every size and sign.
TEST(PathText, CoordinatesAreToCharsFixedTwoDecimals)
{
    // Near 1e15 neighbouring doubles are 0.125 apart, so 1e15 - 0.125 is held exactly and is a tie
    // at the upper end: 999999999999999.875 becomes 999999999999999.88.
    std::vector<double> values = {0.0,    -0.0,    0.125,   0.375,  0.625,  0.875,   -0.125,  1.125,  2.675,
                                  1.005,  0.995,   -0.004,  -0.005, 0.015,  1e15,    -1e15,   1e15 - 0.125,
                                  1e16,   -1e300,  1e-300,  4.9e-324, 123456.785, 999999999999999.9,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), std::nan("")};
    // A fixed seed gives the same generator sequence on each run, so a failing value can be found
    // again.
    std::mt19937_64 random(11);
    for (int i = 0; i < 100000; ++i) {
        double v = 0;
        switch (i % 3) {
        case 0:
            // The top 53 bits give a fraction from 0 up to but not including 1. The exponent runs
            // from -20 to 49, so the values stay below 2 to the 49th, about 5.6e14.
            v = std::ldexp(double(random() >> 11) / double(1ull << 53), int(random() % 70) - 20);
            break;
        case 1: // exact eighths: every tie there is
            // Dividing an integer by 8 is exact at this size. The results run from -125000000 to
            // 124999999.875, and those with an odd numerator end in .125, .375, .625 or .875,
            // which are the ties.
            v = double(std::int64_t(random() % 2000000000) - 1000000000) / 8.0;
            break;
        default: {
            // Any bit pattern may come up, including infinities and NaN, which the comparison loop
            // passes over.
            const std::uint64_t bits = random();
            v = std::bit_cast<double>(bits);
            break;
        }
        }
        // Odd rounds are negated. The first kind produces no negative values itself, so this is
        // where its negatives come from, for instance at i = 3.
        values.push_back(i % 2 ? -v : v);
    }
    // What the writer wrote before: beyond 64 characters (values past about
    // 1e61) the text stands as an infinity.
    auto expected = [](double v) {
        // A positive value with 61 digits before the point fills the buffer exactly, with the
        // point and two decimals making 64. One more digit, or a minus sign, makes to_chars report
        // an error, and the infinity text is expected instead.
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
        if (ec != std::errc())
            return std::string(std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf"));
        return std::string(buffer, end);
    };
    for (const double v : values) {
        if (!std::isfinite(v))
            continue; // written by to_chars alone, as before
        GkMutablePathPtr p;
        p.moveTo(v, 0.5);
        // ASSERT stops at the first mismatch instead of reporting up to 100000 of them, and the
        // value is printed with it.
        ASSERT_EQ(roundedPathDString(p), "M " + expected(v) + " 0.50") << v;
    }
}

TEST(Subpaths, NumberedByMovesWithQuadsCubicsAndRepeatedCloses)
{
    GkPathPtr path = mixedPath();
    // Numbering starts at the first move. The leading line to (9, 9) therefore appears in none of
    // the three parts.
    auto parts = subpaths(path.get());
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(describe(parts[0].get()), "M 0.00 0.00 Q 5.00 -10.00 10.00 0.00 Z Z");
    EXPECT_EQ(describe(parts[1].get()), "M 20.00 0.00 C 20.00 -5.00 30.00 -5.00 30.00 0.00 Z");
    EXPECT_EQ(describe(parts[2].get()), "M 40.00 1.00");

    auto byIndex = subpathsByIndex(path.get());
    ASSERT_EQ(byIndex.size(), 3u);
    EXPECT_EQ(byIndex.begin()->first, SubpathIndex(0));
    // Three distinct ordered integer keys with 0 first and 2 last can only be 0, 1 and 2, so no
    // number is skipped.
    EXPECT_EQ(byIndex.rbegin()->first, SubpathIndex(2));
    EXPECT_TRUE(GkPathEqualToPath(byIndex.at(1).get(), parts[1].get()));

    EXPECT_TRUE(subpaths(GkMutablePathPtr()).empty());
}

TEST(Subpaths, CompoundPathsPickIndicesInAscendingOrder)
{
    GkPathPtr path = mixedPath();
    auto parts = subpaths(path.get());
    struct Case {
        SubpathIndexSet including;
        std::string expected;
    };
    // The set {2, 0} gives subpath 0 before subpath 2, whatever order it was written in. Indices
    // that match nothing, such as 5 or -1, are passed over without an error, and an empty set
    // gives an empty path.
    const std::vector<Case> cases{
        {{1}, describe(parts[1].get())},
        {{2, 0}, describe(parts[0].get()) + " " + describe(parts[2].get())},
        {{5}, ""},
        {{}, ""},
        {{-1, 0}, describe(parts[0].get())},
    };
    // The same index sets go through three overloads, taking the whole path, the list of parts and
    // the map, which must all agree.
    std::map<SubpathIndex, GkPathPtr> byIndex = subpathsByIndex(path.get());
    for (const Case &c : cases) {
        EXPECT_EQ(describe(compoundPath(path.get(), c.including).get()), c.expected);
        EXPECT_EQ(describe(compoundPath(std::span<const GkPathPtr>(parts), c.including).get()), c.expected);
        EXPECT_EQ(describe(compoundPath(byIndex, c.including).get()), c.expected);
    }
    // Everything but the stray leading line.
    std::string whole = describe(compoundPath(std::span<const GkPathPtr>(parts)).get());
    EXPECT_EQ(whole, describe(compoundPath(byIndex).get()));
    // The dropped prefix is 12 characters long. What remains must equal the joined parts, so
    // splitting and joining lose nothing but that line.
    EXPECT_EQ(whole, describe(path.get()).substr(std::string("L 9.00 9.00 ").size()));
}

TEST(Subpaths, TwoRectangles)
{
    GkMutablePathPtr p;
    // Each rectangle begins with its own move, so the appended second one gets index 1.
    GkPathAddPath(p.get(), nullptr, rectangle(0, 0, 10, 10).get());
    GkPathAddPath(p.get(), nullptr, rectangle(20, 0, 5, 5).get());
    EXPECT_EQ(subpaths(p).size(), 2u);
    EXPECT_TRUE(GkPathEqualToPath(compoundPath(p, {1}).get(), rectangle(20, 0, 5, 5).get()));
    EXPECT_TRUE(GkPathIsEmpty(compoundPath(p, {5}).get()));
}

TEST(PathPoints, VerticesAndAllPoints)
{
    GkMutablePathPtr cubic;
    cubic.moveTo(1, 2);
    cubic.cubicTo(3, 4, 5, 6, 7, 8);
    cubic.close();
    // A vertex is where an element ends: (1, 2) for the move and (7, 8) for the cubic. The list of
    // all points also holds the two control points, in drawing order, and the close adds to
    // neither.
    auto v = vertices(cubic);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].x, 7);
    EXPECT_EQ(v[1].y, 8);
    auto all = points(cubic);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1].x, 3);
    EXPECT_EQ(all[2].y, 6);

    GkPathPtr mixed = mixedPath();
    // The stray line's point counts too: one per line and move, two per quad, three per cubic.
    EXPECT_EQ(vertices(mixed.get()).size(), 6u);
    // One line, three moves, two for the quad and three for the cubic make 9. Counting end points
    // only gives 1 + 3 + 1 + 1 = 6.
    EXPECT_EQ(points(mixed.get()).size(), 9u);
}

TEST(SymbolPath, KeepsElementsExactlyAndComparesAllFields)
{
    GkPathPtr outline = mixedPath();
    SymbolPath a(regular100, outline.get(), 50, 70);
    // The stray line and the doubled close must survive storage too, although splitting into
    // subpaths drops the line.
    EXPECT_TRUE(GkPathEqualToPath(a.path().get(), outline.get()));
    EXPECT_EQ(describe(a.path().get()), describe(outline.get()));

    SymbolPath same(regular100, outline.get(), 50, 70);
    EXPECT_EQ(a, same);
    EXPECT_EQ(std::hash<SymbolPath>{}(a), std::hash<SymbolPath>{}(same));

    GkMutablePathPtr lineInsteadOfQuad;
    lineInsteadOfQuad.moveTo(0, 0);
    lineInsteadOfQuad.lineTo(10, 0);
    EXPECT_NE(a, SymbolPath(regular100, lineInsteadOfQuad, 50, 70));
    // This and the next two checks change one field at a time, so a field left out of the
    // comparison makes exactly its own check fail.
    EXPECT_NE(a, SymbolPath(regular100, outline.get(), 51, 70));
    EXPECT_NE(a, SymbolPath(regular100, outline.get(), 50, 71));
    EXPECT_NE(a, SymbolPath({HaldenWeight::bold, 100, HaldenScale::small}, outline.get(), 50, 70));

    // Zeros of either sign are equal and hash alike.
    GkMutablePathPtr plus, minus;
    plus.moveTo(0, 1);
    minus.moveTo(-0.0, 1);
    // The two zeros compare equal but differ in their bits, so hashing raw bits would give equal
    // values different hashes. The signed zero sits both in a path coordinate and in the advance,
    // to cover both.
    SymbolPath p(regular100, plus, 0.0, 70), m(regular100, minus, -0.0, 70);
    EXPECT_EQ(p, m);
    EXPECT_EQ(p.hashValue(), m.hashValue());
}

TEST(SymbolPath, ScalingAboutTheOrigin)
{
    SymbolPath at100(regular100, rectangle(2, -60, 40, 60).get(), 46, 70.5);
    // The factor is 200 / 100 = 2 and applies to positions as well as sizes: the left edge goes
    // from 2 to 4, the advance from 46 to 92 and the cap height from 70.5 to 141.
    SymbolPath at200 = at100.scaledToPointSize(200);
    EXPECT_EQ(at200.metrics(), (SymbolRenderingMetrics{HaldenWeight::regular, 200, HaldenScale::small}));
    EXPECT_TRUE(GkPathEqualToPath(at200.path().get(), rectangle(4, -120, 80, 120).get()));
    EXPECT_EQ(at200.advance(), 92);
    EXPECT_EQ(at200.capHeight(), 141);
    EXPECT_EQ(at100.scaledToPointSize(100), at100);
    // Factors 2 and 0.5 are exact in binary, so the round trip may be compared for plain equality.
    EXPECT_EQ(at200.scaledToPointSize(100), at100);

    // A size of zero collapses the outline; scaling back out of it has no
    // finite factor and leaves the path as it is instead of storing NaNs.
    SymbolPath collapsed = at100.scaledToPointSize(0);
    EXPECT_EQ(collapsed.advance(), 0);
    // The factor would be 100 / 0, and infinity times a zero coordinate is NaN. The result equals
    // the input in its metrics too, so it still carries size 0.
    EXPECT_EQ(collapsed.scaledToPointSize(100), collapsed);
    EXPECT_EQ(at100.scaledToPointSize(NAN), at100);
    EXPECT_EQ(at100.scaledToPointSize(INFINITY), at100);
}

TEST(SymbolPath, MetricsRectangleAndNormalizedPoints)
{
    SymbolPath path(regular100, rectangle(0, -70, 40, 70).get(), 40, 70);
    // The top is the negated cap height and the bottom is the baseline at 0, so y grows downwards.
    GkRect r = path.metricsRect();
    EXPECT_EQ(r.origin.x, 0);
    EXPECT_EQ(r.origin.y, -70);
    EXPECT_EQ(r.size.width, 40);
    EXPECT_EQ(r.size.height, 70);
    EXPECT_EQ(path.symbolBoundsRect().size.width, 40);

    struct Case {
        GkPoint point, normalized;
    };
    // For (10, -35) the result is 10 / 40 = 0.25 and (-35 + 70) / 70 = 0.5. Points outside the
    // rectangle are not clamped: (-20, 35) gives -0.5 and 105 / 70 = 1.5.
    const std::vector<Case> cases{
        {{0, -70}, {0, 0}},
        {{40, 0}, {1, 1}},
        {path.metricsCenter(), {0.5, 0.5}},
        {{10, -35}, {0.25, 0.5}},
        {{-20, 35}, {-0.5, 1.5}},
    };
    for (const Case &c : cases) {
        auto n = path.normalize(c.point);
        ASSERT_TRUE(n.has_value());
        EXPECT_DOUBLE_EQ(n->x, c.normalized.x);
        EXPECT_DOUBLE_EQ(n->y, c.normalized.y);
        GkPoint back = path.unnormalize(*n);
        EXPECT_NEAR(back.x, c.point.x, 1e-12);
        EXPECT_NEAR(back.y, c.point.y, 1e-12);
    }
}

TEST(SymbolPath, NormalizingAgainstAnEmptyRectangleGivesNothingRatherThanNaN)
{
    // The outline itself is 5 by 10, so the missing result comes from the zero advance or cap
    // height and not from an empty shape. One zero side is enough, even if the other axis could be
    // divided.
    GkPathPtr outline = rectangle(0, -10, 5, 10);
    for (const SymbolPath &degenerate : {SymbolPath(regular100, outline.get(), 0, 70),
                                         SymbolPath(regular100, outline.get(), 40, 0),
                                         SymbolPath(regular100, outline.get(), 0, 0)}) {
        EXPECT_EQ(degenerate.normalize({0, 0}), std::nullopt);
        EXPECT_EQ(degenerate.normalize({3, -5}), std::nullopt);
    }
}

TEST(SubpathIndex, OrderingStrideAndBareIntegerCoding)
{
    SubpathIndexSet set{3, 1, 2};
    EXPECT_EQ(set.begin()->rawValue, 1);
    EXPECT_LT(SubpathIndex(1), SubpathIndex(2));
    EXPECT_EQ(SubpathIndex(4).advanced(-3), SubpathIndex(1));
    // The distance runs from the object to the argument, 9 - 4 = 5.
    EXPECT_EQ(SubpathIndex(4).distance(9), 5);
    EXPECT_EQ(SubpathIndex(7).encode(), MetricsJson(7));

    EXPECT_EQ(SubpathIndex::decode(MetricsJson(7)), SubpathIndex(7));
    EXPECT_EQ(SubpathIndex::decode(MetricsJson(7.0)), SubpathIndex(7));
    // 7.0 passes because it is a whole number. These fail for a fraction, a wrong type, or a size
    // no signed 64-bit integer can hold, and each must end in the decoding error and not in a
    // truncated index.
    for (const char *bad : {"7.5", "\"7\"", "1e300", "null", "18446744073709551615", "[1]"})
        EXPECT_THROW(SubpathIndex::decode(MetricsJson::parse(bad)), MetricsDecodingError) << bad;
}

TEST(Subsequences, MaximalRunsOfEqualKeys)
{
    struct Case {
        std::string keys;
        std::vector<std::pair<char, std::string>> expected;
    };
    // In "aaba" the key a comes back after b and opens a new group, so only neighbours are joined
    // and a key may occur more than once in the result.
    const std::vector<Case> cases{
        {"aaba", {{'a', "aa"}, {'b', "b"}, {'a', "a"}}},
        {"", {}},
        {"x", {{'x', "x"}}},
        {"abc", {{'a', "a"}, {'b', "b"}, {'c', "c"}}},
        {"bbbb", {{'b', "bbbb"}}},
    };
    for (const Case &c : cases) {
        auto groups = subsequences(c.keys, [](char ch) { return ch; });
        ASSERT_EQ(groups.size(), c.expected.size()) << c.keys;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i].grouping, c.expected[i].first);
            EXPECT_EQ(std::string(groups[i].elements.begin(), groups[i].elements.end()), c.expected[i].second);
        }
    }
    // Slices refer to the collection itself, keyed by a derived value.
    std::vector<int> numbers{1, 3, 2, 4, 5};
    // The keys are 1, 1, 0, 0, 1, which gives the runs {1, 3}, {2, 4} and {5}.
    auto parity = subsequences(numbers, [](int n) { return n % 2; });
    ASSERT_EQ(parity.size(), 3u);
    // Equal addresses show that a group points into the vector and holds no copy, so the vector
    // must outlive its groups.
    EXPECT_EQ(&*parity[1].elements.begin(), &numbers[2]);
    EXPECT_EQ(parity[1].elements.size(), 2u);

    int calls = 0;
    EXPECT_THROW(subsequences(numbers,
                              [&](int n) {
                                  if (++calls == 3)
                                      throw std::runtime_error("key");
                                  return n;
                              }),
                 std::runtime_error);
    // An exception from the key function passes through unchanged, and the function is not called
    // again after it.
    EXPECT_EQ(calls, 3);
}

TEST(SymbolPath, SegmentsAndConstructedSubpaths)
{
    GkPathPtr outline = mixedPath();
    SymbolPath path(regular100, outline.get(), 50, 70);
    SendablePath segments = path.sendablePath();
    ASSERT_EQ(segments.segments.size(), GkPathGetElementCount(outline.get()));
    // There is one segment per element, so the stray line is 0, the first move 1 and the quad 2.
    EXPECT_TRUE(std::holds_alternative<SendablePath::QuadCurve>(segments.segments[2]));
    EXPECT_EQ(SymbolPath(regular100, segments, 50, 70), path);

    EXPECT_TRUE(path.constructedSubpaths({}).empty());
    auto constructed = path.constructedSubpaths({1, 7});
    ASSERT_EQ(constructed.size(), 1u);
    EXPECT_TRUE(GkPathEqualToPath(constructed[0].gkPath.get(), subpaths(outline.get())[1].get()));
    // The cubic spans 10 from (20, 0) to (30, 0) and must be longer than that because it bends.
    // The closing line adds another 10, so the length exceeds 20.
    EXPECT_GT(constructed[0].length, 20);
    EXPECT_EQ(path.constructedSubpaths({0, 1, 2}).size(), 3u);
}
