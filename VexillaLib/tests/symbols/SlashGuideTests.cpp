/*
 * Checks the two nested capsule outlines built along a line, first through capsulePath with
 * explicit widths and then through SlashGuide, which derives the widths from a symbol
 * configuration and a point size. The helpers flatten a path into an indexable list of elements,
 * or replay one subpath into a new path to measure it. Subpath 0 is the wide capsule and subpath 1
 * the narrow one. Most guides lie on the x axis, so half of a width can be read directly from the
 * bounding box.
 */
#include "VexillaLib/symbols/SlashGuide.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VexillaLib;
using Json = Coding::Json;

namespace {

// Keeps the points in its own vector, so a test can index the elements after the walk over the
// path has ended.
struct Element {
    GkPathElementType type;
    std::vector<Gk::Point> points;
};

std::vector<Element> elements(GkPathRef path)
{
    std::vector<Element> list;
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        Element element{e.type, {}};
        // The element type decides how many entries of e.points may be read.
        for (int i = 0; i < Platform::pointCount(e.type); ++i)
            element.points.emplace_back(e.points[i]);
        list.push_back(element);
    });
    return list;
}

// Bounds of one subpath, from its own elements.
GkRect subpathBounds(GkPathRef path, int subpath)
{
    Platform::GkMutablePathPtr one;
    // Counts closed subpaths. Only a close element moves it on, so the path must close each
    // subpath for the next one to be told apart.
    int index = 0;
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        if (index == subpath) {
            switch (e.type) {
            case kGkPathElementMoveToPoint: one.moveTo(e.points[0].x, e.points[0].y); break;
            case kGkPathElementAddLineToPoint: one.lineTo(e.points[0].x, e.points[0].y); break;
            case kGkPathElementAddCurveToPoint:
                one.cubicTo(e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
                break;
            default: one.close(); break;
            }
        }
        // Advance after the element was replayed, so that the close still goes to the subpath it
        // ends.
        if (e.type == kGkPathElementCloseSubpath)
            ++index;
    });
    return GkPathGetBoundingBox(one);
}

// Takes opposite corners rather than an origin and a size, which lets a test write the capsule's
// extent as an end point plus or minus half the width.
void expectRect(GkRect r, double minX, double minY, double maxX, double maxY)
{
    EXPECT_NEAR(r.origin.x, minX, 1e-9);
    EXPECT_NEAR(r.origin.y, minY, 1e-9);
    EXPECT_NEAR(r.origin.x + r.size.width, maxX, 1e-9);
    EXPECT_NEAR(r.origin.y + r.size.height, maxY, 1e-9);
}

// One capsule: start beside p0, two curves round that end, a straight side to p1, two curves round
// the other end. The second straight side has no element of its own, because closing the subpath
// draws it.
const std::vector<GkPathElementType> capsuleTypes{
    kGkPathElementMoveToPoint,  kGkPathElementAddCurveToPoint, kGkPathElementAddCurveToPoint,
    kGkPathElementAddLineToPoint, kGkPathElementAddCurveToPoint, kGkPathElementAddCurveToPoint,
    kGkPathElementCloseSubpath};

} // namespace

TEST(SlashCapsules, WideCapsuleThenNarrow)
{
    // The narrow width is passed first, yet the wide capsule is emitted first. Width 6 gives the
    // start (0, 3), width 2 gives (0, 1).
    const auto path = capsulePath({0, 0}, {10, 0}, 2, 6);
    const auto list = elements(path.get());
    ASSERT_EQ(list.size(), 14u);
    for (std::size_t i = 0; i < 14; ++i)
        EXPECT_EQ(list[i].type, capsuleTypes[i % 7]) << i;
    EXPECT_EQ(list[0].points[0], Gk::Point(0, 3));
    EXPECT_EQ(list[7].points[0], Gk::Point(0, 1));
    EXPECT_EQ(list[3].points[0], Gk::Point(10, -3)); // the first straight side ends below p1
    // The round ends reach half a width beyond the points, so x runs from 0 - 3 to 10 + 3.
    expectRect(subpathBounds(path.get(), 0), -3, -3, 13, 3);
    expectRect(subpathBounds(path.get(), 1), -1, -1, 11, 1);
}

TEST(SlashCapsules, DiagonalCapsuleIsCentredOnItsLine)
{
    // The line has length 50 and direction (0.6, 0.8), so n is (-0.8, 0.6). Half of width 10 gives
    // the start (-4, 3), and the first side ends at p1 - 5n = (34, 37).
    const auto path = capsulePath({0, 0}, {30, 40}, 0, 10);
    const auto list = elements(path.get());
    // Start: p0 + h·n with n the direction turned counter-clockwise.
    EXPECT_NEAR(list[0].points[0].x, -4, 1e-12);
    EXPECT_NEAR(list[0].points[0].y, 3, 1e-12);
    EXPECT_NEAR(list[3].points[0].x, 34, 1e-12);
    EXPECT_NEAR(list[3].points[0].y, 37, 1e-12);
}

TEST(SlashCapsules, CoincidentPointsGiveCircles)
{
    // The direction has length zero here, and normalising it by plain division would fill the
    // outline with NaN. Circles of radius 3 and 1 round (5, 5) are expected instead.
    const auto path = capsulePath({5, 5}, {5, 5}, 2, 6);
    for (const Element &e : elements(path.get()))
        for (Gk::Point p : e.points)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    expectRect(subpathBounds(path.get(), 0), 2, 2, 8, 8);
    expectRect(subpathBounds(path.get(), 1), 4, 4, 6, 6);

    // Points so far apart that their difference overflows still give a finite outline.
    const auto far = capsulePath({-1e308, 0}, {1e308, 0}, 2, 6);
    // The difference is 2e308, beyond the largest double of about 1.8e308, and infinity divided by
    // infinity would be NaN.
    for (const Element &e : elements(far.get()))
        for (Gk::Point p : e.points)
            EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
}

TEST(SlashGuides, OutlineWidthsFollowTheScalars)
{
    const SlashGuide guide{{0, 0}, {100, 0}};
    // Regular-S has scalars (0, 0).
    const auto regular = guide.gkPath(Symbol::Configuration(Symbol::Scale::small, Symbol::Weight::regular), 100);
    // Widths are fractions of the point size: at 100 the wide capsule is 0.1681640625 * 100
    // across.
    expectRect(subpathBounds(regular.get(), 0), -16.81640625 / 2, -16.81640625 / 2, 100 + 16.81640625 / 2, 16.81640625 / 2);
    expectRect(subpathBounds(regular.get(), 1), -7.01171875 / 2, -7.01171875 / 2, 100 + 7.01171875 / 2, 7.01171875 / 2);

    // Black-S has (0, 1): the wide capsule grows by the bold coefficient.
    const auto black = guide.gkPath(Symbol::Configuration(Symbol::Scale::small, Symbol::Weight::black), 50);
    // About 0.18711 * 50 = 9.355. The size scales only the width: the guide's end point stays at x
    // = 100.
    const double wide = (0.1681640625 + 0.018945312500000006) * 50;
    expectRect(subpathBounds(black.get(), 0), -wide / 2, -wide / 2, 100 + wide / 2, wide / 2);
}

TEST(SlashGuidesDeathTest, MiniConfigurationStops)
{
    // The threadsafe style runs the test binary again for the child process instead of continuing
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const SlashGuide guide{{0, 0}, {1, 1}};
    EXPECT_DEATH(guide.gkPath(Symbol::Configuration(Symbol::Scale::mini, Symbol::Weight::regular), 100),
                 "Mini scale not supported");
}

TEST(SlashGuides, Coding)
{
    // Each point is stored as a two-number array under its own key.
    const SlashGuide guide = SlashGuide::decode(Json::parse(R"({"p0": [1, 2], "p1": [3, 4]})"));
    EXPECT_EQ(guide, (SlashGuide{{1, 2}, {3, 4}}));
    EXPECT_EQ(guide.encode().dump(), R"({"p0":[1,2],"p1":[3,4]})");
    EXPECT_EQ(SlashGuide::decode(Json::parse(R"({"p0": [12.5, 80], "p1": [88, 4]})")).p0, Gk::Point(12.5, 80));
    // In turn: a missing point, a point with one coordinate, a point that is a string, and an
    // array where the object belongs.
    for (const char *bad : {R"({"p0": [1, 2]})", R"({"p0": [1, 2], "p1": [3]})", R"({"p0": [1, 2], "p1": "x"})", "[1,2]"})
        EXPECT_THROW(SlashGuide::decode(Json::parse(bad)), SymbolDecodingError) << bad;
    // Equality follows numeric value, not bit pattern, so the sign of a zero does not matter.
    EXPECT_EQ((SlashGuide{{-0.0, 0}, {1, 1}}), (SlashGuide{{0.0, 0}, {1, 1}}));
}
