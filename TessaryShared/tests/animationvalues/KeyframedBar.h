// A 100 x 10 bar whose one clip-stroke keyframe set draws it from left to
// right, for tests of partly drawn outlines.
#pragma once

#include "VexillaLib/paths/Path.h"
#include "platform/geometry/GkPathPtr.h"

namespace TessaryShared::Fixtures {

inline VexillaLib::Path keyframedBar(double left = 0)
{
    Platform::GkMutablePathPtr bar;
    bar.moveTo(left, 0);
    bar.lineTo(left + 100, 0);
    bar.lineTo(left + 100, 10);
    bar.lineTo(left, 10);
    bar.close();
    using Path = VexillaLib::Path;
    auto keyframe = [](float progress, float d0, float d1) {
        return Path::RawClipStrokeKeyframe{{}, progress, Path::KeyframeDistance(d0), Path::KeyframeDistance(d1)};
    };
    // Ties across the bar at its left end and at its right end.
    const Path::ClipStrokeKeyframeStore store{{keyframe(0, 0, 210.0f / 220), keyframe(1, 100.0f / 220, 110.0f / 220)}};
    return Path::from(bar, store);
}

// The horizontal extent of an outline.
inline std::pair<double, double> horizontalExtent(GkPathRef path)
{
    const GkRect box = GkPathGetBoundingBox(path);
    return {box.origin.x, box.origin.x + box.size.width};
}

} // namespace TessaryShared::Fixtures
