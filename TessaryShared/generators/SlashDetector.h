// Finds the one subpath of an outline that looks like a slash bar: a long,
// thin, curved-ended bar along a diagonal.
#pragma once

#include "platform/geometry/GkPath.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace TessaryShared {

struct PathElement;

struct SlashDetector {
    // Only bars whose axis angle lies between -maxAngle and -minAngle (in the
    // path's own coordinates; with y pointing up, the diagonal from top left
    // to bottom right); otherwise either diagonal.
    bool backslashDirectionOnly = true;
    double minAngle = 30; // degrees
    double maxAngle = 60; // degrees

    // Empty, or the index of the best candidate among the path's subpaths
    // (numbered as PathExtractor splits them). Ties keep the earlier subpath.
    std::vector<std::int64_t> detectSlashes(GkPathRef path) const;

    // How much a subpath looks like a slash bar: 1 for a bar of two straight
    // sides and two ends of two cubics each (eight control points, six
    // on-curve points), less for every point more or fewer; none when it is
    // no bar along an accepted diagonal.
    std::optional<double> score(const std::vector<PathElement> &subpath) const;
};

} // namespace TessaryShared
