// A path's outline at a draw progress, its estimated stroke length and the
// drawing tip's place and turn for a list of progress values: the stroke
// engine run on a Path with one of its keyframe sets.
//
// These extend Path from outside its own unit; the operations are free
// functions taking the path first (clipped(path, ...) is path.clipped(...)),
// the types live beside Path's other nested types (Path::... via PathTypes).
#pragma once

#include "VexillaLib/paths/Path.h"
#include "platform/geometry/PathOps.h"

#include <cstdint>
#include <span>
#include <vector>

namespace VexillaLib {

template <class T>
struct ClosedRange {
    T lowerBound{};
    T upperBound{};

    friend bool operator==(const ClosedRange &, const ClosedRange &) = default;
};

namespace PathTypes {

// One answer of the mapping: where the drawing tip is for one progress value
// and the transform that follows the contour there.
class ClipStrokeMappedSlice {
public:
    ClipStrokeMappedSlice(int64_t subpathIndex, float progress, ClosedRange<float> clippedProgress, Gk::Point center,
                          GkAffineTransform transform)
        : clippedProgress(clippedProgress), center(center), transform(transform), subpathIndex_(subpathIndex),
          progress_(progress)
    {
    }

    int64_t subpathIndex() const { return subpathIndex_; }
    float progress() const { return progress_; }

    ClosedRange<float> clippedProgress;
    Gk::Point center;
    GkAffineTransform transform;

private:
    int64_t subpathIndex_;
    float progress_;
};

} // namespace PathTypes

using ClipStrokeMappedSlice = PathTypes::ClipStrokeMappedSlice;

// The keyframes of one set in the order the engine clips them: grouped by the
// subpath of distance0, ascending; simple keyframes of a subpath by progress,
// compound ones in their given order. Stable.
std::vector<Path::RawClipStrokeKeyframe> clipOrdered(std::span<const Path::RawClipStrokeKeyframe> set);

// The outline as the engine walks it: subpaths never closed are left out, so
// that the engine numbers subpaths by their close elements as keyframes do,
// and a segment right after a close starts with an explicit move. The path
// itself (one more reference) when nothing needs changing.
Platform::GkPathPtr closedSubpathsOnly(GkPathRef path);

// The visible part of path at progress (from 0 to progress, or from progress to
// 1 with the inverse flag) by keyframe set keyframeSetIndex, without keyframes.
// A path without keyframes comes back unchanged; a set the store does not have
// counts as a set without keyframes. With masked the result is cut to the
// path's own outline, so caps never reach beyond it.
Path clipped(const Path &path, double progress, int64_t keyframeSetIndex, Platform::LineCap linecap, bool masked,
             Path::RawClipStrokeFlags flags);

// The engine's estimate of the stroke length of the path's only keyframe set;
// 0 unless the store has exactly one set.
double estimatedClipStrokeLength(const Path &path);

// For each progress value, where the drawing tip is on the stroke drawn over
// range, and how it turns. Corner ties are mapped as plain ties.
std::vector<ClipStrokeMappedSlice> mappedSlices(const Path &path, ClosedRange<double> range,
                                                std::span<const double> values, int64_t keyframeSetIndex,
                                                Platform::LineCap linecap);
std::vector<ClipStrokeMappedSlice> clipStrokeMap(GkPathRef path, const Path::ClipStrokeKeyframeStore &store,
                                                 int64_t keyframeSet, std::span<const double> values,
                                                 ClosedRange<double> range, Platform::LineCap linecap);

} // namespace VexillaLib
