// Where a dragged rotation anchor lands among the path vertices.
#include "TessaryShared/overlays/RotationAnchorSnapping.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace TessaryShared;

// Checks three free functions: one snaps a dragged anchor to vertices, one turns a transform into
// a snapping tolerance, and one maps a view point back to symbol space. The tables run each case
// under its own trace name. Optional points are turned into optional pairs here, so that a missing
// point and a wrong point both show up in one comparison.
std::optional<std::pair<double, double>> pair(const std::optional<GkPoint> &p)
{
    return p ? std::optional(std::pair(p->x, p->y)) : std::nullopt;
}

TEST(RotationAnchorSnapping, EachAxisSnapsToTheNearestVertexWithinTheTolerance)
{
    const std::vector<GkPoint> vertices{{10, 10}, {40, 80}, {52, 12}, {48, 90}};
    using P = std::pair<double, double>;
    struct Case {
        const char *name;
        GkPoint pointer;
        P anchor;
        std::optional<P> x;
        std::optional<P> y;
    };
    // The axes are judged apart, so a vertex far away in y can still give its x. For the pointer
    // (13, 50) the vertex (10, 10) is 3 away in x and 40 away in y: x becomes 10 and y stays 50.
    // The limit itself counts as inside, as 15 against 10 shows.
    const Case cases[] = {
        {"x only", {13, 50}, {10, 50}, P{10, 10}, std::nullopt},
        {"y only", {30, 78}, {30, 80}, std::nullopt, P{40, 80}},
        {"x and y from two vertices", {12, 79}, {10, 80}, P{10, 10}, P{40, 80}},
        {"at the edge of the tolerance", {15, 50}, {10, 50}, P{10, 10}, std::nullopt},
        {"beyond it", {15.5, 50}, {15.5, 50}, std::nullopt, std::nullopt},
        // 52 and 48 lie within 5 of 50 along x: the nearer of the two wins.
        {"the nearer of two", {50, 20}, {52, 20}, P{52, 12}, std::nullopt},
        {"nothing near", {200, 200}, {200, 200}, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RotationAnchorSnap snap = snapRotationAnchor(c.pointer, vertices, {5, 5});
        EXPECT_EQ(P(snap.anchor.x, snap.anchor.y), c.anchor);
        EXPECT_EQ(pair(snap.snappedXPoint), c.x);
        EXPECT_EQ(pair(snap.snappedYPoint), c.y);
    }
    // At equal distance the vertex listed first wins.
    const std::vector<GkPoint> twins{{12, 0}, {8, 0}};
    // The result is read without a check, so this line also depends on a snap taking place.
    EXPECT_EQ(snapRotationAnchor({10, 0}, twins, {5, 5}).snappedXPoint->x, 12);
}

TEST(RotationAnchorSnapping, TheToleranceIsFiveViewPointsInSymbolUnits)
{
    struct Case {
        const char *name;
        GkAffineTransform transform;
        GkSize expected;
    };
    // The expected values are 5 divided by the size of the scale: 5 / 2 = 2.5, 5 / 0.5 = 10, 5 / 4
    // = 1.25. A translation plays no part. The singular transform gives zero on both axes, not
    // just on the collapsed one, and no infinity.
    const Case cases[] = {
        {"scaled by 2", GkAffineTransformMakeScale(2, 2), {2.5, 2.5}},
        {"translated", GkAffineTransformMakeTranslation(300, -40), {5, 5}},
        // A mirroring transform gives the same positive tolerance.
        {"mirrored in y", GkAffineTransformMake(0.5, 0, 0, -0.5, 10, 400), {10, 10}},
        {"mirrored in x", GkAffineTransformMake(-4, 0, 0, 4, 0, 0), {1.25, 1.25}},
        {"singular", GkAffineTransformMakeScale(0, 1), {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const GkSize tolerance = snappingTolerance(c.transform);
        EXPECT_DOUBLE_EQ(tolerance.width, c.expected.width);
        EXPECT_DOUBLE_EQ(tolerance.height, c.expected.height);
    }
    // Under the mirrored transform a vertex within the tolerance still snaps.
    const std::vector<GkPoint> vertices{{20, 20}};
    const GkSize mirrored = snappingTolerance(GkAffineTransformMake(0.5, 0, 0, -0.5, 10, 400));
    // The pointer is 7 from the vertex in x, inside the tolerance of 10 but outside an unscaled 5.
    EXPECT_TRUE(snapRotationAnchor({27, 100}, vertices, mirrored).snappedXPoint);
}

TEST(RotationAnchorSnapping, ViewPointsBackInSymbolCoordinates)
{
    // The transform maps x to 2x + 10 and y to -2y + 100, so going back from (30, 50) gives (30 -
    // 10) / 2 = 10 and (100 - 50) / 2 = 25.
    const auto p = symbolPoint({30, 50}, GkAffineTransformMake(2, 0, 0, -2, 10, 100));
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->x, 10);
    EXPECT_DOUBLE_EQ(p->y, 25);
    // A transform that flattens everything to one point has no inverse, so there is no symbol
    // point to give.
    EXPECT_FALSE(symbolPoint({30, 50}, GkAffineTransformMakeScale(0, 0)));
}

} // namespace
