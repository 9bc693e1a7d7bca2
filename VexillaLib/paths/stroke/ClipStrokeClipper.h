// The back half of the clip: walks one subpath's outline once, interpolating
// progress in arc length between its keyframe sides, cuts where the progress
// crosses an end of the visible range and bridges each gap with a cap.
#pragma once

#include "VexillaLib/paths/stroke/ClipStroke.h"

namespace Qv::Path::ClipStroke {

class Transform::Clipper {
public:
    Clipper(Transform &transform, const Subpath &subpath, const Subpath *start_cap, const Subpath *end_cap,
            std::span<const SingleKeyframe> keyframes, std::pair<float, float> progress_span, double scale);

    void run();

private:
    void advance_keyframes(double d);
    template <class Segment>
    void split_segment(Segment segment, double length);
    template <class Segment>
    void clip_segment(Segment segment, double length, float p1);
    template <class Segment>
    void emit_segment(const Segment &segment);
    void emit_cap(Point p, Vector v, double width, bool side);

    double cap_width() const;
    // Whether a progress lies outside the visible range (switched-off ends never count).
    bool outside(float progress) const;

    Transform &_transform;
    float _lo;
    float _hi;
    const Subpath &_subpath;
    const Subpath *_start_cap;
    const Subpath *_end_cap;
    std::span<const SingleKeyframe> _keyframes;
    float _klo;
    float _khi;
    double _scale;
    uint64_t _keyframe_index = 1;
    double _walked = 0;
    SingleKeyframe _k0;
    SingleKeyframe _k1;
    float _progress = 0;
    bool _emitted = false;
    bool _hidden = false;
    bool _cap_side = false;
    bool _cap_pending = false;
    std::vector<uint32_t> _pending_cap_ids;
    Point _last_point;
    Vector _last_direction;
    double _last_width = 0;
    Point _first_point;
    Vector _first_vector;
    double _first_width = 0;
    float _first_progress = 0;
    bool _first_side = false;
    std::vector<uint32_t> _first_cap_ids;
};

} // namespace Qv::Path::ClipStroke
