// Merges each pair of adjacent subpaths that one stroke's outline is made of
// (a ring's outer and inner contour) into a single outline opened where the
// stroke starts, and rewrites the keyframes for the merged, renumbered outline.
#pragma once

#include "VexillaLib/paths/stroke/Subpath.h"

#include <span>
#include <vector>

namespace Qv::Path {

class JoinStroke final : public Consumer {
public:
    using Keyframe = GkPathClipStrokeKeyframe;

    JoinStroke(Consumer *output, uint32_t flags, LineCap line_cap, std::span<const Keyframe> keyframes);

    void set_output(Consumer *output) { _output = output; }
    // The pairs (lower, upper) of subpath indices to merge, ascending.
    const std::vector<std::pair<uint64_t, uint64_t>> &joins() const { return _joins; }
    // The rewritten keyframes in output order; complete after endpath.
    const std::vector<Keyframe> &new_keyframes() const { return _new_keyframes; }

    void endpath() override;
    void closepath() override;
    void moveto(Point p) override;
    void lineto(Point p) override;
    void quadto(Point c, Point p) override;
    void cubeto(Point c1, Point c2, Point p) override;

private:
    void merge(std::span<const Keyframe> run, bool invert);

    Consumer *_output;
    uint32_t _flags;
    LineCap _line_cap;
    std::span<const Keyframe> _keyframes;
    std::vector<Keyframe> _new_keyframes;
    std::vector<std::pair<uint64_t, uint64_t>> _joins;
    uint64_t _keyframe_index = 0;
    uint64_t _subpath_index = 0;
    uint64_t _output_index = 0;
    uint64_t _join_index = 0;
    Subpath _subpath;
    Subpath _held;
};

} // namespace Qv::Path
