/*
 * Keyframes pair two places on a stroke's closed outline at one progress; this code turns them
 * into records holding a center and a rigid motion. Path calls build the current subpath, and
 * closepath closes it, takes that subpath's run of sorted keyframe ends and walks neighbouring
 * ends to find where each value falls. Interpolated keyframes become arc lengths, then points,
 * then a rotation and a shift. The cursor into the sorted ends only moves forward, so subpaths
 * must arrive in the order the distances number them.
 */
#include "VexillaLib/paths/stroke/MapStroke.h"
#include "VexillaLib/paths/stroke/SegmentOps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace Qv::Path {

static_assert(sizeof(MapStroke::Mapping) == 80 && alignof(MapStroke::Mapping) == 8);
static_assert(offsetof(GkPathClipStrokeMapping, subpath_index) == 0);
static_assert(offsetof(GkPathClipStrokeMapping, value) == 8);
static_assert(offsetof(GkPathClipStrokeMapping, center) == 16);
static_assert(offsetof(GkPathClipStrokeMapping, transform) == 32);

namespace {

constexpr const char *kSource = "path-map-stroke";
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kSpanEpsilon = 1.1920928955078125e-07f;
// Named as the keyframe flag reads in the check's report.
constexpr uint32_t QvPathClipStroke_KeyframeFlagsCorner = kCornerFlag;
#define QvPathClipStroke_(name) QvPathClipStroke_##name

double lerp(double a, double b, double t) { return a == b ? a : t * (b - a) + a; }

} // namespace

// The range may run in either direction. Values and keyframes are kept as views, so the caller's
// arrays must outlive the last closepath.
MapStroke::MapStroke(float range_start, float range_end, std::span<const float> values,
                     std::span<const Keyframe> keyframes)
    : _lo(std::min(range_start, range_end)), _hi(std::max(range_start, range_end)), _values(values),
      _keyframes(keyframes)
{
    _entries.reserve(keyframes.size() * 2);
    for (size_t i = 0; i < keyframes.size(); ++i) {
        const Keyframe &keyframe = keyframes[i];
        QV_PATH_CHECK(!(keyframe.flags & QvPathClipStroke_(KeyframeFlagsCorner)), "MapStroke", kSource);
        auto index = static_cast<uint32_t>(i);
        // Both ends enter separately, so that sorting makes list neighbours out of outline
        // neighbours. A distance of 2.25 means a quarter of the way along subpath 2.
        _entries.push_back({keyframe.distance0, keyframe.progress, index, keyframe.flags});
        _entries.push_back({keyframe.distance1, keyframe.progress, index, keyframe.flags});
    }
    std::sort(_entries.begin(), _entries.end(), [](const Entry &a, const Entry &b) { return a.distance < b.distance; });
}

void MapStroke::closepath()
{
    // Closing may add a bridge back to the start, and fractions are scaled by the length that
    // includes it.
    _subpath.close();
    emit_mappings(_subpath_index);
    ++_subpath_index;
    _subpath.reset({0, 0});
}

std::span<const MapStroke::Entry> MapStroke::advance_keyframes(uint64_t s)
{
    size_t n = _entries.size();
    // Skips entries of earlier subpaths. The cursor ends up past the entries of s, so a second
    // call for the same s finds none.
    while (_next_entry < n && subpath_of(_entries[_next_entry].distance) < s)
        ++_next_entry;
    size_t begin = _next_entry;
    while (_next_entry < n && subpath_of(_entries[_next_entry].distance) == s)
        ++_next_entry;
    return std::span<const Entry>(_entries).subspan(begin, _next_entry - begin);
}

double MapStroke::partner(const Entry &e) const
{
    const Keyframe &k = _keyframes[e.index];
    return static_cast<double>(k.distance0) == e.distance ? k.distance1 : k.distance0;
}

void MapStroke::emit_mappings(uint64_t s)
{
    std::span<const Entry> run = advance_keyframes(s);
    if (run.size() < 4)
        return;
    float span = _hi - _lo;
    if (span < kSpanEpsilon)
        return;

    size_t count = _values.size();
    std::vector<float> ws(count);
    std::vector<std::optional<Keyframe>> pending_w(count), pending_u(count);
    // Places the value within the range: 0.5 in a range from 0.2 to 0.6 gives 0.4.
    for (size_t v = 0; v < count; ++v)
        ws[v] = _values[v] * span + _lo;

    double last = run.back().distance;
    double last_fraction = last - std::ceil(last);
    double c = 0;
    for (size_t i = 0; i < run.size(); ++i) {
        const Entry &cur = run[i];
        const Entry &prev = run[i == 0 ? run.size() - 1 : i - 1];
        if (prev.index == cur.index) {
            c = cur.distance;
            continue;
        }
        // With entries 0.1A 0.3A 0.5B 0.6C 0.8C 0.9B, the stretch from 0.9B across the start to
        // 0.1A is used first. Its other side is skipped at 0.5B, whose partner 0.9 is the last
        // entry, and 0.9B is skipped because its partner 0.5 lies behind c = 0.8.
        double f = partner(cur);
        // Each stretch between two keyframes is used once, on the side met first.
        if (c >= f || f - std::ceil(f) >= last_fraction || count == 0) {
            c = cur.distance;
            continue;
        }
        float low = std::min(prev.progress, cur.progress);
        float high = std::max(prev.progress, cur.progress);
        auto inside = [&](float x) { return x >= low && x <= high; };
        for (size_t v = 0; v < count; ++v) {
            // The value u and its place w in the range may fall in different stretches, so the one
            // met first waits in a pending slot. With keyframes at 0, 0.45 and 1, w = 0.4 and u =
            // 0.5 are found separately.
            float u = _values[v], w = ws[v];
            bool w_in = inside(w), u_in = inside(u);
            if (w_in && u_in && u == w) {
                Keyframe k = interpolate_keyframes(prev, cur, u);
                double length = _subpath.length();
                double x0 = static_cast<double>(fraction_of(k.distance0)) * length;
                double x1 = static_cast<double>(fraction_of(k.distance1)) * length;
                auto [p0, p1] = resolve_points(std::min(x0, x1), std::max(x0, x1));
                Mapping m{};
                m.subpath_index = static_cast<int64_t>(s);
                m.value = u;
                m.center = {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
                m.transform = GkAffineTransformIdentity;
                _mappings.push_back(m);
                pending_w[v].reset();
                pending_u[v].reset();
            } else if (w_in && u_in) {
                emit_mapping(s, u, interpolate_keyframes(prev, cur, u), interpolate_keyframes(prev, cur, w));
                pending_w[v].reset();
                pending_u[v].reset();
            } else if (w_in) {
                if (pending_u[v]) {
                    emit_mapping(s, u, *pending_u[v], interpolate_keyframes(prev, cur, w));
                    pending_w[v].reset();
                    pending_u[v].reset();
                } else {
                    pending_w[v] = interpolate_keyframes(prev, cur, w);
                }
            } else if (u_in) {
                if (pending_w[v]) {
                    emit_mapping(s, u, interpolate_keyframes(prev, cur, u), *pending_w[v]);
                    pending_w[v].reset();
                    pending_u[v].reset();
                } else {
                    pending_u[v] = interpolate_keyframes(prev, cur, u);
                }
            }
        }
        c = cur.distance;
    }
}

MapStroke::Keyframe MapStroke::interpolate_keyframes(const Entry &a, const Entry &b, float x) const
{
    // An exact hit returns the stored keyframe, which also covers equal progress at both ends,
    // where the division below would be by zero.
    if (x == b.progress)
        return _keyframes[b.index];
    if (x == a.progress)
        return _keyframes[a.index];
    float t = (x - a.progress) / (b.progress - a.progress);

    double own;
    // From 0.9 to 0.1, a quarter of the way: -0.1 towards 0.1 gives -0.05, and adding 1 gives
    // 0.95.
    if (a.distance > b.distance) {
        // The stretch crosses the subpath's start.
        own = lerp(a.distance - 1, b.distance, t);
        if (own < std::floor(a.distance))
            own += 1;
    } else {
        own = lerp(a.distance, b.distance, t);
    }
    double pa = partner(a), pb = partner(b), other;
    // Partners run the opposite way, so a rise means they cross the start. From 0.1 to 0.9, a
    // quarter of the way: 1.1 towards 0.9 gives 1.05, which wraps to 0.05.
    if (pb > pa) {
        other = lerp(pa + 1, pb, t);
        if (other > std::floor(pa) + 1)
            other -= 1;
    } else {
        other = lerp(pa, pb, t);
    }
    Keyframe k = _keyframes[b.index];
    k.progress = x;
    k.distance0 = static_cast<float>(own);
    k.distance1 = static_cast<float>(other);
    return k;
}

void MapStroke::emit_mapping(uint64_t s, float value, const Keyframe &k1, const Keyframe &k2)
{
    double length = _subpath.length();
    auto arc = [length](float d) { return static_cast<double>(fraction_of(d)) * length; };
    double a0 = arc(k1.distance0), a1 = arc(k1.distance1);
    double b0 = arc(k2.distance0), b1 = arc(k2.distance1);
    double p_lo = std::min(a0, a1), p_hi = std::max(a0, a1);
    double q_lo = std::min(b0, b1), q_hi = std::max(b0, b1);
    // Points must pair up along the same side of the stroke. Nested spans pair low with low, but
    // for 0.1 to 0.3 against 0.5 to 0.9 the stroke crosses the start, so 0.1 belongs with 0.9.
    if (p_hi < q_lo || q_hi < p_lo)
        std::swap(q_lo, q_hi);
    auto [p0, p1] = resolve_points(p_lo, p_hi);
    auto [q0, q1] = resolve_points(q_lo, q_hi);
    emit_mapping(s, value, p0, p1, q0, q1);
}

void MapStroke::emit_mapping(uint64_t s, float value, Point p0, Point p1, Point q0, Point q1)
{
    Mapping m{};
    m.subpath_index = static_cast<int64_t>(s);
    m.value = value;
    Point mid{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
    m.center = mid;
    m.transform = GkAffineTransformIdentity;
    Vector e = p1 - p0, f = q1 - q0;
    double norm = e.length() * f.length();
    // A cross-section of zero length has no direction, so the identity stays.
    if (std::isfinite(1 / norm)) {
        // Cosine and sine of the turn from e to f, without scaling: e = (2, 0) and f = (0, 3) give
        // 0 and 1, a quarter turn. The shift then carries mid onto t.
        double cs = dot(e, f) / norm, sn = cross(e, f) / norm;
        Point t{(q0.x + q1.x) / 2, (q0.y + q1.y) / 2};
        m.transform = {cs, sn, -sn, cs, t.x - (cs * mid.x - sn * mid.y), t.y - (sn * mid.x + cs * mid.y)};
    }
    _mappings.push_back(m);
}

std::pair<Point, Point> MapStroke::resolve_points(double x0, double x1) const
{
    Point r0{kInf, kInf}, r1{kInf, kInf};
    bool found0 = false, found1 = false;
    double e = 0;
    _subpath.for_each_element([&](const auto &segment, double length) {
        if (found0 && found1)
            return;
        // Half-open spans give a joint to the element after it and never match a zero-length
        // element. A place at or past the total length keeps its infinite point.
        if (!found0 && e <= x0 && x0 < e + length) {
            r0 = segment::point_at(segment, x0 - e);
            found0 = true;
        }
        if (!found1 && e <= x1 && x1 < e + length) {
            r1 = segment::point_at(segment, x1 - e);
            found1 = true;
        }
        e += length;
    });
    return {r0, r1};
}

void apply_path(GkPathRef path, MapStroke &map)
{
    // The lambda captures nothing, so it can serve as a plain callback; the map reaches it through
    // the info pointer.
    GkPathApply(path, &map, [](void *info, const GkPathElement *e) {
        auto &m = *static_cast<MapStroke *>(info);
        const GkPoint *p = e->points;
        switch (e->type) {
        case kGkPathElementMoveToPoint: m.moveto(p[0]); break;
        case kGkPathElementAddLineToPoint: m.lineto(p[0]); break;
        case kGkPathElementAddQuadCurveToPoint: m.quadto(p[0], p[1]); break;
        case kGkPathElementAddCurveToPoint: m.cubeto(p[0], p[1], p[2]); break;
        case kGkPathElementCloseSubpath: m.closepath(); break;
        default: break;
        }
    });
}

} // namespace Qv::Path
