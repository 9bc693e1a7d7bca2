/*
 * Packs the loose coordinates into one rectangle and leaves the hit test to the platform, keeping
 * no state.
 */
#include "TessaryShared/drawguides/GkPathInternalUtilities.h"

#include "platform/geometry/PathOps.h"

namespace TessaryShared {

bool GkPathInternalUtilities::gkPathIntersectsRect(GkPathRef path, double x, double y, double width, double height)
{
    return Platform::intersectsRect(path, GkRect{{x, y}, {width, height}});
}

} // namespace TessaryShared
