/*
 * Checks that converting a point to or from a symbol's normalised coordinates gives no value when
 * the symbol has no width or height or the result is not finite, and pins one ordinary conversion.
 */
#include "TessaryShared/drawguides/TieCoordinates.h"

#include "TessaryShared/geometry/SymbolPath.h"
#include "platform/geometry/GkPathPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace TessaryShared;

void expectPoint(std::optional<GkPoint> actual, GkPoint expected)
{
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->x, expected.x, 1e-9);
    EXPECT_NEAR(actual->y, expected.y, 1e-9);
}

TEST(TieCoordinates, NoPointThatIsNotFiniteComesOut)
{
    Platform::GkMutablePathPtr outline;
    outline.moveTo(0, 0);
    outline.lineTo(10, -10);
    const SymbolRenderingMetrics metrics;
    const SymbolPath flat(metrics, outline.snapshot().get(), 10, 0);
    const SymbolPath narrow(metrics, outline.snapshot().get(), 0, 70);
    const SymbolPath normal(metrics, outline.snapshot().get(), 10, 70);
    for (const SymbolPath *path : {&flat, &narrow}) {
        EXPECT_FALSE(normalizedPoint({5, -5}, *path).has_value());
        EXPECT_FALSE(denormalizedPoint({0.5, 0.5}, *path).has_value());
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(normalizedPoint({inf, 0}, normal).has_value());
    EXPECT_FALSE(denormalizedPoint({0, std::nan("")}, normal).has_value());
    // Both coordinates are finite; it is the product 1e308 * 1e10 that overflows, so the result
    // has to be checked as well as the input.
    EXPECT_FALSE(denormalizedPoint({1e308, 0}, SymbolPath(metrics, outline.snapshot().get(), 1e10, 70)).has_value());
    // Half of 10 gives 5, and the middle of the height 70 lies at -35.
    expectPoint(denormalizedPoint({0.5, 0.5}, normal), {5, -35});
}

} // namespace
