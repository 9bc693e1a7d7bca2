// How long the draw effects take per motion group: the draw time of a stroke
// from its length, what each group's undrawn content takes to fade and
// scale, and the share of one continuous draw that each group covers.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace TessaryShared::DrawSpec {

struct DrawDurations {
    // Seconds the group's strokes take to draw.
    std::optional<double> draw;
    // Seconds the group's undrawn content takes to fade and scale.
    std::optional<double> nonDraw;

    // The larger of the two; 0 when both are absent. What a group occupies
    // on the timeline when later groups wait for it.
    double effectiveDuration() const;

    friend bool operator==(const DrawDurations &, const DrawDurations &) = default;
};

// By motion group.
using DrawDurationTable = std::map<std::int64_t, DrawDurations>;

// The stroke length (points at the draw metrics) that takes the longest draw.
inline constexpr double longestStrokeLength = 581.79;

// Seconds to draw a stroke of the given length: between 8 and 60 frames of
// 1/60 s, growing along a curve with the length up to the longest stroke,
// in whole frames. A length that is not finite draws as fast as the
// shortest stroke.
double drawDuration(double strokeLength);

// Where a group's draw lies within the draw of all groups, as fractions.
struct ProgressRange {
    double start = 0;
    double end = 0;

    friend bool operator==(const ProgressRange &, const ProgressRange &) = default;
};
// The draws of the groups that precede the group (higher numbers when
// reversedOrder) over the draws of all groups. Without any draw time there is
// nothing to share: the range lies at the end, (1, 1).
ProgressRange progressRange(std::int64_t motionGroup, const DrawDurationTable &durations, bool reversedOrder);

// Whether group `other` plays before `group`.
inline bool precedes(std::int64_t other, std::int64_t group, bool reversedOrder)
{
    return reversedOrder ? other > group : other < group;
}

} // namespace TessaryShared::DrawSpec
