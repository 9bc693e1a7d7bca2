/*
 * Checks that converting a tie point between symbol space and units of the metrics rectangle works
 * in both directions, at two point sizes and for a weight that has no path.
 */
#include "TessaryShared/renderable/RenderableSymbol.h"

#include "../rendering/SymbolRenderingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace TessaryShared;

void expectPoint(std::optional<GkPoint> actual, GkPoint expected)
{
    // The assertion leaves this helper before an empty value is dereferenced; the calling test
    // carries on.
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->x, expected.x, 1e-9);
    EXPECT_NEAR(actual->y, expected.y, 1e-9);
}

TEST(TieCoordinates, TiePointsAreStoredInUnitsOfTheMetricsRectangle)
{
    const Fixtures::TestSymbol symbol(Fixtures::squaresOutlines(4), std::nullopt);
    for (const double pointSize : {100.0, 1000.0}) {
        SCOPED_TRACE(pointSize);
        const SymbolRenderingMetrics metrics(HaldenWeight::regular, pointSize, HaldenScale::small);
        const auto path = symbol.symbolPath(metrics);
        ASSERT_TRUE(path.has_value());
        const double a = path->advance(), h = path->capHeight();
        ASSERT_GT(a, 0);
        ASSERT_GT(h, 0);

        struct Case {
            GkPoint symbolSpace, normalized;
        };
        // With advance a and cap height h the mapping is (x / a, (y + h) / h): (a / 4, -h / 2)
        // gives (0.25, 0.5), and (-a, h) gives (-1, 2), so nothing is clamped to the rectangle.
        const Case cases[] = {
            {{0, -h}, {0, 0}},                 // left end of the cap line
            {{a, 0}, {1, 1}},                  // right end of the baseline
            {{a / 4, -h / 2}, {0.25, 0.5}},
            {{-a, h}, {-1, 2}},                // outside the rectangle
        };
        for (const Case &c : cases) {
            expectPoint(normalizedPoint(c.symbolSpace, metrics, symbol), c.normalized);
            expectPoint(denormalizedPoint(c.normalized, metrics, symbol), c.symbolSpace);
        }
    }
    // Without a path at the metrics the point stays as it is.
    const SymbolRenderingMetrics thin(HaldenWeight::thin, 100, HaldenScale::small);
    ASSERT_FALSE(symbol.symbolPath(thin).has_value());
    expectPoint(normalizedPoint({3, -4}, thin, symbol), {3, -4});
    expectPoint(denormalizedPoint({0.5, 0.5}, thin, symbol), {0.5, 0.5});
}

} // namespace
