#include "TessaryShared/drawguides/GkPathInternalUtilities.h"

#include "platform/geometry/GkPathPtr.h"
#include "platform/geometry/PathOps.h"

#include "DrawGuideFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace TessaryShared;

TEST(GkPathInternalUtilities, PassesThePlatformAnswerThrough)
{
    // A square with a square hole drawn the other way round.
    Platform::GkMutablePathPtr ring = Platform::GkMutablePathPtr::copyOf(DrawGuideFixtures::rectangle(0, 0, 100, 100).get());
    const GkAffineTransform mirrored = GkAffineTransformMake(1, 0, 0, -1, 0, 100);
    GkPathAddPath(ring.get(), &mirrored, DrawGuideFixtures::rectangle(20, 20, 60, 60).get());
    const GkRect rects[] = {
        {{-10, -10}, {5, 5}},   // outside
        {{40, 40}, {20, 20}},   // inside the hole
        {{5, 5}, {5, 5}},       // inside the filled band
        {{10, 40}, {20, 5}},    // across the hole's edge
        {{-50, -50}, {300, 300}}, // around everything
        {{95, 95}, {-10, -10}}, // negative size
    };
    for (const GkRect &r : rects) {
        const bool platform = Platform::intersectsRect(ring, r);
        EXPECT_EQ(GkPathInternalUtilities::gkPathIntersectsRect(ring, r.origin.x, r.origin.y, r.size.width,
                                                                r.size.height),
                  platform)
            << r.origin.x << "," << r.origin.y;
    }
}

} // namespace
