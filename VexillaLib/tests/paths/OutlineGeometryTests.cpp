/*
 * Tests stroking a path into an outline, classifying how two outlines lie to each other and
 * finding a point inside one. The shapes are small enough to work out their areas by hand. Stroke
 * results are judged by filled area and by probe points close to the edges, so the tests do not
 * depend on which elements the outline is made of. Only a stroke without a usable width is
 * compared element by element, because it must return the input.
 */
#include "VexillaLib/paths/Path.h"
#include "VexillaLib/paths/PathCommand.h"

#include "platform/geometry/PathOps.h"

#include <gtest/gtest.h>

using namespace VexillaLib;
using Gk::Point;
using Relationship = Path::Relationship;

namespace {

Path rect(double x, double y, double w, double h, bool counterClockwise = true)
{
    // Both directions start at (x, y) and leave the last side to the close; only the winding
    // differs.
    if (counterClockwise)
        return buildPath({Move(x, y), Line(x + w, y), Line(x + w, y + h), Line(x, y + h), Close()});
    return buildPath({Move(x, y), Line(x, y + h), Line(x + w, y + h), Line(x + w, y), Close()});
}

// Area filled under the non-zero rule.
double filledArea(GkPathRef path)
{
    // Signed area weights a region by its winding, so overlapping pieces of a raw stroke would
    // count more than once. Normalizing comes first for that reason, and the absolute value then
    // drops the direction.
    Platform::GkPathPtr n = Platform::normalized(path);
    return std::fabs(Path::copying(n.get(), {}).signedArea());
}

} // namespace

TEST(StrokedOutline, SquareCapsAndMiterJoins)
{
    // An open 10-unit line with square caps: 12 by 2.
    Path line = buildPath({Move(0, 0), Line(10, 0)});
    auto stroke = strokedOutline(line.path(), 2);
    EXPECT_NEAR(filledArea(stroke), 24, 0.05);
    // This probe sits in the corner of the cap, about 1.27 from the line's end, where a round cap
    // of radius 1 would not reach.
    EXPECT_TRUE(Platform::containsPoint(stroke, {-0.9, 0.9}));
    EXPECT_FALSE(Platform::containsPoint(stroke, {-1.1, 0}));

    // A closed square keeps its mitred corners: a frame from -1 to 11.
    Path sq = rect(0, 0, 10, 10);
    auto frame = strokedOutline(sq.path(), 2);
    // Outer square 12 by 12 minus the 8 by 8 hole, which is 80.
    EXPECT_NEAR(filledArea(frame), 144 - 64, 0.1);
    // A bevelled or round join would leave this corner point outside.
    EXPECT_TRUE(Platform::containsPoint(frame, {-0.95, -0.95}));
    EXPECT_FALSE(Platform::containsPoint(frame, {5, 5}));
}

TEST(StrokedOutline, ZeroAndHairlineWidths)
{
    Path sq = rect(0, 0, 10, 10);
    // A zero or NaN width hands back the path's own geometry, not an empty outline.
    auto copy = strokedOutline(sq.path(), 0);
    EXPECT_TRUE(GkPathEqualToPath(copy, sq.path()));
    auto nanWidth = strokedOutline(sq.path(), std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(GkPathEqualToPath(nanWidth, sq.path()));

    // Width 0.1 is the 0.2 stroke of the path scaled by 2, scaled back.
    auto thin = strokedOutline(sq.path(), 0.1);
    Path doubled = sq.scaled(2);
    auto wide = strokedOutline(doubled.path(), 0.2);
    // Areas grow with the square of the scale, hence the division by 4.
    EXPECT_NEAR(filledArea(thin), filledArea(wide) / 4, 1e-3);
    EXPECT_NEAR(filledArea(thin), 10.1 * 10.1 - 9.9 * 9.9, 0.01);
}

TEST(Relationship, Cases)
{
    Path big = rect(0, 0, 10, 10);
    Path small = rect(2, 2, 3, 3);
    Path far = rect(100, 100, 5, 5);
    Path beside = rect(5, 0, 10, 10);
    EXPECT_EQ(Path::relationship(big.path(), big.path()), Relationship::duplicate);
    // The result is read from the first argument: contains means that it lies within the second.
    // Swapping the two gives a plain overlap, so the order of the arguments matters.
    EXPECT_EQ(Path::relationship(small.path(), big.path()), Relationship::contains);
    EXPECT_EQ(Path::relationship(big.path(), small.path()), Relationship::overlap);
    EXPECT_EQ(Path::relationship(big.path(), far.path()), Relationship::none);
    EXPECT_EQ(Path::relationship(big.path(), beside.path()), Relationship::overlap);
    // Touching along an edge only: no shared area.
    Path touching = rect(10, 0, 5, 10);
    EXPECT_EQ(Path::relationship(big.path(), touching.path()), Relationship::none);
    // The same outline drawn the other way is no duplicate, but covered.
    Path reversed = rect(0, 0, 10, 10, false);
    EXPECT_EQ(Path::relationship(reversed.path(), big.path()), Relationship::contains);
    EXPECT_EQ(Path::relationship(Path().path(), big.path()), Relationship::none);
}

TEST(InteriorPoint, InsideThinAndCurvedOutlines)
{
    const Path cases[] = {
        rect(0, 0, 100, 1),
        rect(0, 0, 10, 10, false),
        buildPath({Move(0, 0), Quad(50, 80, 100, 0), Close()}),
        // A ring: the point must avoid the hole.
        [] {
            // The inner square runs the other way, so its winding cancels the outer one and leaves
            // a hole. The centre (5, 5) falls into it, and only a wall 1 unit wide is left to hit.
            Path ring = rect(0, 0, 10, 10);
            ring.append(rect(1, 1, 8, 8, false));
            return ring;
        }(),
    };
    for (const Path &p : cases) {
        auto point = interiorPoint(p.path());
        // The assertion stops the test here, before an empty optional is dereferenced.
        ASSERT_TRUE(point) << p.description();
        EXPECT_TRUE(Platform::containsPoint(p.path(), *point)) << p.description();
    }
    EXPECT_FALSE(interiorPoint(Path().path()));
}
