// The path/rectangle hit test of the subpath selection canvas's marquee,
// answered by the platform's geometry services.
#pragma once

#include "platform/geometry/GkPath.h"

namespace TessaryShared {

class GkPathInternalUtilities {
public:
    GkPathInternalUtilities() = delete;

    // Whether the rectangle at (x, y) of the given size crosses the path or
    // overlaps the area it fills (non-zero rule).
    static bool gkPathIntersectsRect(GkPathRef path, double x, double y, double width, double height);
};

} // namespace TessaryShared
