/*
 * Cuts one outline down to the stretches whose progress lies in the visible range and sends them
 * to the transform's consumer as a single closed subpath. The constructor places distance 0
 * between two keyframe sides. Then run normally passes each segment through split_segment, which
 * breaks it at keyframe sides, clip_segment, which breaks it at the range ends, and emit_segment,
 * which draws it after any cap that is due. These steps share the running progress, the hidden
 * flag and the pending cap, so segments must come in outline order and a clipper serves one run.
 */
#include "VexillaLib/paths/stroke/ClipStrokeClipper.h"
#include "VexillaLib/paths/stroke/SegmentOps.h"

#include <algorithm>
#include <cmath>

namespace Qv::Path::ClipStroke {

namespace {

constexpr const char *kSource = "path-clip-stroke";
constexpr float kProgressEpsilon = 0.0001f;
constexpr double kSplitEpsilon = 0.0001;
// Stands for a point not set yet, which run recognises with isfinite, and for the width at a
// corner.
constexpr double kInf = std::numeric_limits<double>::infinity();
// A switched-off range end is NaN, so it has to be tested through on; comparing it with == would
// be false even against itself.
constexpr float kOff = std::numeric_limits<float>::quiet_NaN();
// Control-point distance of a quarter circle drawn as one cubic.
constexpr double kKappa = 0.5522847498;

bool on(float end) { return !std::isnan(end); }

} // namespace

Transform::Clipper::Clipper(Transform &transform, const Subpath &subpath, const Subpath *start_cap,
                            const Subpath *end_cap, std::span<const SingleKeyframe> keyframes,
                            std::pair<float, float> progress_span, double scale)
    : _transform(transform), _lo(transform._lo), _hi(transform._hi), _subpath(subpath), _start_cap(start_cap),
      _end_cap(end_cap), _keyframes(keyframes), _klo(progress_span.first), _khi(progress_span.second),
      _scale(scale), _last_point(kInf, kInf), _first_point(kInf, kInf)
{
    QV_PATH_CHECK(!keyframes.empty(), "Clipper", kSource);
    // The outline is cyclic, so the last side, moved back one outline length, comes before the
    // first. With length 100 and sides at 10 and 90 the bracket starts as -10 to 10, and distance
    // 0 gets the mean of their progresses.
    _k0 = keyframes.back();
    _k0.distance -= subpath.length();
    _k1 = keyframes.front();
    QV_PATH_CHECK(!_k0.is_skipped() && !_k1.is_skipped(), "Clipper", kSource);
    QV_PATH_CHECK(_k1.distance >= 0, "Clipper", kSource);

    // Range ends that do not cut this subpath are switched off. A lo below 0
    // still cuts a stroke whose progress starts at 0 (and a hi above 1 one that
    // ends at 1): that is how a range beyond [0, 1] draws the stroke on past its ends.
    if ((_klo == 0 && std::abs(_lo) < kProgressEpsilon) || (_klo != 0 && _klo + kProgressEpsilon > _lo))
        _lo = kOff;
    // A subpath whose progress tops out at 0.6 is not cut by a hi of 0.8. One that reaches 1 is
    // still cut by a hi of 1.2, which emit_cap turns into an extension of 0.2.
    if ((_khi == 1 && std::abs(_hi - 1) < kProgressEpsilon) || (_khi != 1 && _hi > _khi - kProgressEpsilon))
        _hi = kOff;

    auto m = static_cast<float>((0 - _k0.distance) / (_k1.distance - _k0.distance));
    _progress = _k0.progress + m * (_k1.progress - _k0.progress);
    _hidden = outside(_progress);
}

bool Transform::Clipper::outside(float progress) const
{
    // The ends are clamped to 0 and 1, so with lo at -0.2 a progress of exactly 0 counts as
    // outside and gives the walk a cut to extend from.
    return (on(_lo) && progress <= std::max(_lo, 0.0f)) || (on(_hi) && progress >= std::min(_hi, 1.0f));
}

double Transform::Clipper::cap_width() const
{
    if (_k1.flags & kCornerFlag)
        return kInf;
    double span = std::abs(_k1.distance - _k0.distance);
    // The shorter way round the outline: with length 100 and sides at 5 and 95 the span is 90 and
    // the result 10.
    return std::min(_subpath.length() - span, span);
}

void Transform::Clipper::run()
{
    // Without a positive distance between the sides there is nothing to interpolate over, so the
    // outline is copied whole.
    bool advancing = _k1.distance > _k0.distance;
    _subpath.for_each_element([&](const auto &segment, double length) {
        if (advancing)
            split_segment(segment, length);
        else
            emit_segment(segment);
    });
    if (!_emitted)
        return;
    // A walk that started hidden deferred the cap at its first entry; it
    // closes the outline from the last visible point back to the first.
    if (std::isfinite(_first_point.x) && std::isfinite(_first_point.y) && !same_point(_first_point, _last_point)) {
        if (!_hidden && outside(_first_progress))
            _hidden = true;
        if (_hidden) {
            // emit_cap measures the extension from the current progress, so the value saved at the
            // deferred entry is put back first.
            _progress = _first_progress;
            _pending_cap_ids.insert(_pending_cap_ids.end(), _first_cap_ids.begin(), _first_cap_ids.end());
            emit_cap(_first_point, _first_vector, _first_width, _first_side);
        }
    }
    _transform._consumer.closepath();
}

// Moves the bracket from _k0 to _k1 forward until _k1 lies beyond d or the sides run out. The
// index starts at 1 because the constructor has already taken the front side.
void Transform::Clipper::advance_keyframes(double d)
{
    size_t size = _keyframes.size();
    while (_k1.distance <= d) {
        if (_keyframe_index >= size)
            break;
        const SingleKeyframe &next = _keyframes[_keyframe_index];
        if (next.distance < _k1.distance)
            break;
        ++_keyframe_index;
        if (next.is_skipped()) {
            QV_PATH_CHECK(_keyframe_index < _keyframes.size(), "advance_keyframes", kSource);
            continue;
        }
        // The id sits above the low 8 bits of the flags. Ids passed while hidden are kept for the
        // cap that bridges the gap.
        if (_hidden && (_k1.flags & kCapIdFlag))
            _pending_cap_ids.push_back(_k1.flags >> 8);
        _k0 = _k1;
        _k1 = next;
    }
    if (_k1.distance <= d && _keyframe_index == size) {
        // Past the last side: the first one again, one outline length on.
        if (_hidden && (_k1.flags & kCapIdFlag))
            _pending_cap_ids.push_back(_k1.flags >> 8);
        _k0 = _k1;
        _k1 = _keyframes.front();
        _k1.distance += _subpath.length();
        // Puts the index beyond size, so the wrap happens only once.
        ++_keyframe_index;
    }
}

// Cuts a segment at the keyframe sides it passes, so progress is linear in arc length over each
// piece. With 20 walked, a segment 30 long that meets a side at 40 is cut after 20; the remaining
// 10 end at 50, halfway to a next side at 60.
template <class Segment>
void Transform::Clipper::split_segment(Segment segment, double length)
{
    double end = _walked + length;
    double base = _walked;
    while (end > _k1.distance) {
        double t = segment::index(segment, _k1.distance - base);
        if (t > kSplitEpsilon) {
            auto [first, second] = segment.split(t);
            double first_length = segment::length(first);
            clip_segment(first, first_length, _k1.progress);
            segment = second;
            length -= first_length;
            base = _k1.distance;
        }
        double before = _k1.distance;
        advance_keyframes(_k1.distance);
        // Rounding can leave the walk a hair past the wrapped first side; nothing is left to reach then.
        if (!(_k1.distance > before))
            break;
    }
    auto f = static_cast<float>((end - _k0.distance) / (_k1.distance - _k0.distance));
    clip_segment(segment, length, _k0.progress + f * (_k1.progress - _k0.progress));
    _walked = end;
}

// Progress runs one way from _progress to p1, so a piece can enter the range at most once and then
// leave it at most once. Going from 0.1 to 0.5 over 40 units with a range of 0.2 to 0.4, it enters
// after 10 units, leaves 20 later and hides the last 10.
template <class Segment>
void Transform::Clipper::clip_segment(Segment segment, double length, float p1)
{
    float cur = _progress;
    bool ascending = cur < p1;
    for (int pass = 0; pass < 2; ++pass) {
        if (cur == p1)
            break;
        // Pass 0: the end where the walk can enter the range; pass 1: where it can leave it.
        float t = (pass == 0) == ascending ? _lo : _hi;
        if (!on(t))
            continue;
        QV_PATH_CHECK(std::isfinite(t), "clip_segment", kSource);
        float c = std::min(std::max(t, _klo), _khi);
        bool crossed = ascending ? (cur <= c && c <= p1) : (p1 <= c && c <= cur);
        if (!crossed || (pass == 0) != _hidden)
            continue;
        float f = (c - cur) / (p1 - cur);
        double at = segment::index(segment, static_cast<double>(f) * length);
        if (at > kSplitEpsilon) {
            auto [first, second] = segment.split(at);
            if (!_hidden)
                emit_segment(first);
            segment = second;
            length *= 1 - static_cast<double>(f);
        }
        cur = c;
        _progress = c;
        if (pass == 0) {
            _hidden = false;
            _cap_pending = true;
            // Entering upwards crosses the low end, so the gap belongs to the stroke's start;
            // entering downwards crosses the high end.
            _cap_side = ascending;
        } else {
            _hidden = true;
            _cap_pending = false;
        }
    }
    if (!_hidden)
        emit_segment(segment);
    _progress = p1;
}

template <class Segment>
void Transform::Clipper::emit_segment(const Segment &s)
{
    // A pending cap waits past a degenerate segment, which has no usable direction to orient it.
    if (segment::degenerate(s))
        return;
    Point start = s.start_point();
    Vector back = -segment::start_tangent(s);
    if (_cap_pending) {
        emit_cap(start, back, cap_width(), _cap_side);
        _cap_pending = false;
    }
    if (!_emitted) {
        _first_point = start;
        _first_vector = back;
        _transform._consumer.moveto(start);
        _emitted = true;
    }
    segment::send(_transform._consumer, s);
    _last_point = s.end_point();
    _last_direction = segment::end_tangent(s);
    _last_width = cap_width();
}

// Bridges the gap from _last_point to p, where v points back out of the visible part.
void Transform::Clipper::emit_cap(Point p, Vector v, double width, bool side)
{
    Consumer &out = _transform._consumer;
    if (!_emitted) {
        // Nothing drawn yet: the cap closes the outline at the end of the walk.
        _first_point = p;
        _first_vector = v;
        _first_width = width;
        _first_progress = _progress;
        _first_side = side;
        _first_cap_ids = std::move(_pending_cap_ids);
        // A moved-from vector has unspecified contents, so it is emptied explicitly.
        _pending_cap_ids.clear();
        return;
    }
    Point a = _last_point;
    Point b2 = p;
    if (_transform._flags & kNoEndcaps) {
        _transform.record_cap(a, p, _pending_cap_ids);
        out.lineto(p);
    } else {
        Vector u = normalized(_last_direction), w = normalized(v);
        // The base is made square to the direction of the narrower side.
        Vector dir = _last_width > width ? u : w;
        double s = dot(p - a, dir);
        // The end lying behind slides forward along dir until the base is square to it: with a at
        // (0, 0), p at (3, 10) and dir (1, 0), a2 becomes (3, 0).
        Point a2 = a;
        if (s > 0)
            a2 = a + s * dir;
        else
            b2 = p - s * dir;

        if (!(_transform._flags & kNoExtend)) {
            // Only a range beyond [0, 1] gives a positive excess. A switched-off end makes it NaN,
            // which fails the comparison below.
            float e = _progress;
            if (side)
                e = e <= 0 ? e - _lo : 0;
            else
                e = e >= 1 ? _hi - e : 0;
            if (e > kProgressEpsilon) {
                Vector push = static_cast<double>(e) * _scale * normalized(u + w);
                a2 += push;
                b2 += push;
            }
        }
        if (!same_point(a2, a))
            out.lineto(a2);
        _transform.record_cap(a2, b2, _pending_cap_ids);

        const Subpath *shape = side ? _start_cap : _end_cap;
        Point shape_start, shape_end;
        double shape_span = 0;
        if (shape) {
            shape_start = shape->start();
            shape_end = shape->end_point();
            shape_span = (shape_end - shape_start).length();
        }
        if (shape && shape_span > 0 && std::isfinite(shape_span)) {
            // Rotate and scale the stroke's own end onto the base.
            Vector from = shape_end - shape_start, to = b2 - a2;
            double k = to.length() / shape_span;
            double angle = std::atan2(cross(from, to), dot(from, to));
            double cs = k * std::cos(angle), sn = k * std::sin(angle);
            GkAffineTransform t{cs, sn, -sn, cs, 0, 0};
            // The translation depends on the finished rotation and scale, and lands the shape's
            // start on a2.
            t.tx = a2.x - (t.a * shape_start.x + t.c * shape_start.y);
            t.ty = a2.y - (t.b * shape_start.x + t.d * shape_start.y);
            shape->replay(out, false, &t);
        } else {
            Point c{(a2.x + b2.x) / 2, (a2.y + b2.y) / 2};
            double h = (b2 - a2).length() / 2;
            Vector f = dir * h;
            Vector q = h > 0 ? (a2 - c) / h : Vector{};
            switch (static_cast<int32_t>(_transform._line_cap)) {
            case static_cast<int32_t>(LineCap::square):
                out.lineto(a2 + f);
                out.lineto(b2 + f);
                out.lineto(b2);
                break;
            case static_cast<int32_t>(LineCap::round):
                // Two quarter arcs meet at the tip c + f; a base 10 wide bulges out by 5.
                out.cubeto(a2 + kKappa * f, c + f + kKappa * h * q, c + f);
                out.cubeto(c + f - kKappa * h * q, b2 + kKappa * f, b2);
                break;
            default:
                out.lineto(b2);
                break;
            }
        }
    }
    if (!same_point(b2, p))
        out.lineto(p);
    _last_point = p;
    _last_direction = -v;
    _last_width = width;
}

} // namespace Qv::Path::ClipStroke
