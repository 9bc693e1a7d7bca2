// The clip of the stroke engine: a consumer that groups a walked path into
// subpaths with their keyframes, and for each subpath copies it, drops it or
// cuts it down to the part whose progress lies in the visible range, closing
// every cut with a cap. The length estimator shares the grouping.
#pragma once

#include "VexillaLib/paths/stroke/Subpath.h"

#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace Qv::Path::ClipStroke {

using Keyframe = GkPathClipStrokeKeyframe;
using KeyframeSpan = std::span<const Keyframe>;

// One side of one keyframe: the unit the clipper walks.
struct SingleKeyframe {
    double distance; // arc length along the subpath's outline
    float progress;  // +infinity marks the entry as skipped
    uint32_t index;  // position of the keyframe in the subpath's run
    uint32_t flags;

    bool is_skipped() const { return progress == std::numeric_limits<float>::infinity(); }
};

struct KeyframesMetadata {
    float lowest = std::numeric_limits<float>::infinity();
    float highest = -std::numeric_limits<float>::infinity();
    double distance_total = 0;
    float progress_total = 0;
};

struct SubpathTransform {
    uint64_t subpath_index;
    GkAffineTransform transform;
    bool skip;
};

struct RecordedCap {
    uint32_t id;
    Point start;
    Point end;
};

// Groups the walked path into subpaths and hands each, with its run of
// keyframes, to subpath_keyframes. Keyframes must be grouped by the subpath of
// distance0, in ascending order.
class KeyframeConsumer : public Consumer {
public:
    void endpath() override;
    void closepath() override;
    void moveto(Point p) override;
    void lineto(Point p) override;
    void quadto(Point c, Point p) override;
    void cubeto(Point c1, Point c2, Point p) override;

    virtual void subpath_keyframes(KeyframeSpan keyframes) = 0;

protected:
    explicit KeyframeConsumer(KeyframeSpan keyframes) : _keyframes(keyframes) {}
    ~KeyframeConsumer() = default;

    KeyframeSpan _keyframes;
    uint64_t _keyframe_index = 0;
    uint64_t _subpath_index = 0;
    Subpath _subpath;
};

// Both sides of every keyframe of a run as arc lengths on subpath, sorted by
// arc length, with the progress span and the totals the scale comes from.
bool make_single_keyframes(KeyframeSpan keyframes, const Subpath &subpath, std::vector<SingleKeyframe> &list,
                           KeyframesMetadata &metadata);

class Transform final : public KeyframeConsumer {
public:
    class Clipper;

    Transform(Consumer &consumer, uint32_t flags, float start, float end, LineCap line_cap, KeyframeSpan keyframes,
              std::span<const SubpathTransform> subpath_transforms = {},
              std::vector<RecordedCap> *recorded_caps = nullptr);

    void endpath() override;
    void closepath() override;
    void moveto(Point p) override;
    void lineto(Point p) override;
    void quadto(Point c, Point p) override;
    void cubeto(Point c1, Point c2, Point p) override;
    void subpath_keyframes(KeyframeSpan keyframes) override;

    float range_lo() const { return _lo; }
    float range_hi() const { return _hi; }
    bool pass_through() const { return _pass_through; }
    bool drop_all() const { return _drop_all; }

private:
    struct BisectState;

    bool make_keyframes(KeyframeSpan keyframes, const Subpath &subpath, std::vector<SingleKeyframe> &list,
                        std::pair<float, float> &progress_span, double &scale);
    std::optional<Subpath> cap_shape(KeyframeSpan run, size_t position, const Subpath &subpath) const;
    // Copies, splits or clips one subpath. (Not "emit": Qt defines that as a macro.)
    void emit_subpath(Subpath &subpath, KeyframeSpan keyframes, uint32_t all_flags, std::vector<SingleKeyframe> &list,
              const Subpath *start_cap, const Subpath *end_cap);
    void emit_bisections(Subpath &subpath, KeyframeSpan keyframes, std::vector<SingleKeyframe> &list,
                         const Subpath *start_cap, const Subpath *end_cap);
    void emit_corners(Subpath &subpath, KeyframeSpan keyframes, std::vector<SingleKeyframe> &list,
                      const Subpath *start_cap, const Subpath *end_cap);
    void record_cap(Point start, Point end, std::vector<uint32_t> &ids);

    Consumer &_consumer;
    std::span<const SubpathTransform> _subpath_transforms;
    std::vector<RecordedCap> *_recorded_caps;
    uint32_t _flags;
    float _lo;
    float _hi;
    LineCap _line_cap;
    bool _pass_through = false;
    bool _drop_all = false;
    std::vector<SingleKeyframe> _singles;
};

// Estimates each stroke's length from its keyframes and keeps the largest.
class LengthEstimator final : public KeyframeConsumer {
public:
    explicit LengthEstimator(KeyframeSpan keyframes) : KeyframeConsumer(keyframes) {}

    void subpath_keyframes(KeyframeSpan keyframes) override;

    double sum() const { return _sum; }
    double largest() const { return _largest; }

private:
    double _sum = 0;
    double _largest = 0;
    std::vector<SingleKeyframe> _singles;
};

} // namespace Qv::Path::ClipStroke
