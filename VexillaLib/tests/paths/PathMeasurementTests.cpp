#include "VexillaLib/paths/Path.h"
#include "VexillaLib/paths/PathCommand.h"

#include <gtest/gtest.h>

using namespace VexillaLib;
using Flags = Path::RawClipStrokeKeyframeFlags;
using Distance = Path::KeyframeDistance;
using Keyframe = Path::RawClipStrokeKeyframe;
using Length = Path::LengthData::ElementLength;
using Gk::Point;

namespace {

Keyframe kf(double d0, double d1) { return {Flags(), 0.5f, Distance(d0), Distance(d1)}; }

// Square of side 10 drawn with three lines (the close draws the fourth side) or four.
Path square10(bool fourLines, double x = 0)
{
    std::vector<PathCommand> c{Move(x, 0), Line(x + 10, 0), Line(x + 10, 10), Line(x, 10)};
    if (fourLines)
        c.push_back(Line(x, 0));
    c.push_back(Close());
    return buildPath(c);
}

} // namespace

TEST(LengthData, SquareDrawnBothWays)
{
    Path::LengthData three = square10(false).lengthData();
    EXPECT_EQ(three.elementLengths, (std::vector<Length>{{0, 0}, {0, 10}, {10, 10}, {20, 10}, {30, 10}}));
    EXPECT_EQ(three.totalLength, 40);
    EXPECT_EQ(three.subpathLengths, (std::vector<double>{40}));
    EXPECT_EQ(three.elementToSubpathIndex, (std::vector<int64_t>{0, 0, 0, 0, 0}));

    Path::LengthData four = square10(true).lengthData();
    EXPECT_EQ(four.elementLengths.back(), (Length{40, 0}));
    EXPECT_EQ(four.totalLength, 40);
    EXPECT_EQ(four.subpathLengths, (std::vector<double>{40}));
    EXPECT_EQ(four.elementLengths[4].endLength(), 40);

    EXPECT_EQ(Path().lengthData(), Path::LengthData());
}

TEST(LengthData, SubpathsAndOpenRuns)
{
    Path two = square10(false);
    two.append(square10(false, 20));
    Path::LengthData d = two.lengthData();
    EXPECT_EQ(d.subpathLengths, (std::vector<double>{40, 40}));
    EXPECT_EQ(d.elementLengths[5], (Length{0, 0}));
    EXPECT_EQ(d.elementLengths[6], (Length{0, 10}));
    EXPECT_EQ(d.elementToSubpathIndex, (std::vector<int64_t>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));

    // An open run is counted into the next closed subpath.
    Path open = buildPath({Move(0, 0), Line(5, 0), Move(20, 0), Line(30, 0), Line(30, 10), Close()});
    Path::LengthData o = open.lengthData();
    EXPECT_EQ(o.subpathLengths.size(), 1u);
    EXPECT_NEAR(o.subpathLengths[0], 5 + 10 + 10 + std::sqrt(200.0), 1e-12);
    EXPECT_EQ(o.elementToSubpathIndex, (std::vector<int64_t>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(o.elementLengths[2], (Length{5, 0})); // a move does not reset the run

    // Curves are measured like the stroke engine measures them.
    Path curve = buildPath({Move(0, 0), Cubic(0, 10, 10, 10, 10, 0), Quad(5, -5, 0, 0), Close()});
    Path::LengthData c = curve.lengthData();
    const GkPoint cubic[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const GkPoint quad[3] = {{10, 0}, {5, -5}, {0, 0}};
    EXPECT_EQ(c.elementLengths[1].length, GkSegmentLength(cubic, 4, 0.5));
    EXPECT_EQ(c.elementLengths[2].length, GkSegmentLength(quad, 3, 0.5));
}

TEST(LengthData, LengthAtElementFraction)
{
    Path::LengthData d = square10(false).lengthData();
    EXPECT_EQ(d.length(0, 0.7), 0);    // a move answers its start for any fraction
    EXPECT_EQ(d.length(2, 0.5), 15);
    EXPECT_EQ(d.length(4, 1), 40);
    EXPECT_FALSE(d.length(5, 0));
    EXPECT_FALSE(d.length(-1, 0));
}

TEST(LengthData, KeyframeToElements)
{
    Path::LengthData d = square10(true).lengthData();
    // 0.5 of 40 is the end of the second line: placed at the start of the third.
    auto half = d.convertToElementKeyframe(kf(0.5, 0.5));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->first, (Path::ElementDistance{3, 0}));
    EXPECT_EQ(half->second, (Path::ElementDistance{3, 0}));

    // The very start lands on the first line, never on the move.
    auto start = d.convertToElementKeyframe(kf(0, 0.375));
    ASSERT_TRUE(start);
    EXPECT_EQ(start->first, (Path::ElementDistance{1, 0}));
    EXPECT_EQ(start->second, (Path::ElementDistance{2, 0.5}));

    // Compound across two subpaths.
    Path two = square10(false);
    two.append(square10(false, 20));
    auto compound = two.lengthData().convertToElementKeyframe(kf(1.125, 0.875));
    ASSERT_TRUE(compound);
    EXPECT_EQ(compound->first, (Path::ElementDistance{6, 0.5}));
    EXPECT_EQ(compound->second, (Path::ElementDistance{4, 0.5}));

    // Subpaths outside the table, and empty tables, give nothing.
    EXPECT_FALSE(d.convertToElementKeyframe(kf(0.5, 1.5)));
    EXPECT_FALSE(d.convertToElementKeyframe(kf(-0.5, 0.5)));
    EXPECT_FALSE(d.convertToElementKeyframe(kf(std::numeric_limits<double>::quiet_NaN(), 0.5)));
    EXPECT_FALSE(Path::LengthData().convertToElementKeyframe(kf(0.5, 0.5)));
}
