/*
 * Stores a subpath as one flat array of numbers and builds new subpaths out of ranges cut from
 * others by arc length. Range appends visit the source's elements, clamp and split each one, and
 * add the piece, bridging a gap before it with a cap. On request a distance map notes where each
 * piece landed, so that source positions can be translated later. The total length, the last
 * element's offset and the array must change together, because the tangent and point queries rely
 * on all three.
 */
#include "VexillaLib/paths/stroke/Subpath.h"
#include "VexillaLib/paths/stroke/SegmentOps.h"

#include <algorithm>
#include <cmath>

namespace Qv::Path {

namespace {
constexpr const char *kSource = "path-subpath";
// Doubles as a marker: as a length it asks for measuring, as a result it means no position.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Pieces shorter than this, in arc length or in parameter, are not worth a cut.
constexpr double kCutEpsilon = 0.0001;
} // namespace

// ---- DistanceMap

void Subpath::DistanceMap::append(double source, double target, double length)
{
    QV_PATH_CHECK(std::isfinite(source) && std::isfinite(target), "append", kSource);
    if (!_elements.empty()) {
        Element &e = _elements.back();
        // A piece {10, 0, 5} followed by source 15, target 5, length 3 grows to length 8. Gaps
        // under one unit on both sides are absorbed.
        if (std::abs(e.source + e.length - source) < 1 && std::abs(e.length + e.target - target) < 1) {
            // Continues the last piece in source and target: grow it.
            e.length = source + length - e.source;
            return;
        }
        _sorted = _sorted && source > e.source;
    }
    _elements.push_back({source, target, length});
}

void Subpath::DistanceMap::ensure_sorted()
{
    if (_sorted)
        return;
    std::sort(_elements.begin(), _elements.end(),
              [](const Element &a, const Element &b) { return a.source < b.source; });
    _sorted = true;
}

std::pair<const Subpath::DistanceMap::Element *, double> Subpath::DistanceMap::operator()(double x)
{
    ensure_sorted();
    // Finds the first piece whose end, plus the one unit of slack that append also allows, reaches
    // x. With pieces {0, 0, 5} and {20, 5, 10}, 22 maps to 7, while 12 falls before the second
    // piece and gives infinity.
    auto it = std::partition_point(_elements.begin(), _elements.end(),
                                   [x](const Element &e) { return !(x <= e.source + e.length + 1); });
    if (it != _elements.end() && x - it->source >= -kCutEpsilon)
        return {&*it, it->target + (x - it->source)};
    return {nullptr, kInf};
}

double Subpath::DistanceMap::front()
{
    ensure_sorted();
    return _elements.empty() ? kInf : _elements.front().target;
}

// ---- Building

void Subpath::reset(Point p)
{
    // The cap setting survives a reset.
    _start = p;
    _length = 0;
    _values.clear();
    _last_kind = kNone;
    _last_offset = 0;
}

void Subpath::push_element(Kind kind, double length, std::initializer_list<Point> points)
{
    // An element takes 4, 6 or 8 numbers: kind, length, then one to three points. The readers step
    // by these sizes, so the layout must change in all of them at once.
    _last_offset = _values.size();
    _values.push_back(static_cast<double>(kind));
    _values.push_back(length);
    for (Point p : points) {
        _values.push_back(p.x);
        _values.push_back(p.y);
    }
    _length += length;
    _last_kind = kind;
}

void Subpath::add_lineto(Point p, double length)
{
    // Written as a negated comparison so that NaN is measured too, not only infinity.
    if (!(length < kInf))
        length = Gk::distance(current(), p);
    push_element(kLine, length, {p});
}

void Subpath::add_quadto(Point c, Point p, double length)
{
    if (!(length < kInf))
        length = Gk::Quadratic(current(), c, p).length(0);
    push_element(kQuad, length, {c, p});
}

void Subpath::add_cubeto(Point c1, Point c2, Point p, double length)
{
    if (!(length < kInf))
        length = Gk::Cubic(current(), c1, c2, p).length(segment::kCubicTolerance);
    push_element(kCubic, length, {c1, c2, p});
}

void Subpath::add_capto(Point a, Vector d)
{
    QV_PATH_CHECK(!empty(), "add_capto", kSource);
    if (_cap == static_cast<int32_t>(LineCap::butt)) {
        add_lineto(a);
        return;
    }
    // The bridge leaves along the end tangent and arrives along d. From (0, 0) heading (1, 0) to
    // (0, 10) with d = (-1, 0), g is 5 and a square cap passes through (5, 0) and (5, 10). Any cap
    // value other than butt and square gets the cubic.
    auto [e, tangent] = end_point_and_tangent();
    Vector t = normalized(tangent);
    Vector dir = normalized(d);
    double g = 0.5 * (a - e).length();
    if (_cap == static_cast<int32_t>(LineCap::square)) {
        add_lineto(e + g * t);
        add_lineto(a - g * dir);
        add_lineto(a);
        return;
    }
    g *= static_cast<double>(1.325f);
    add_cubeto(e + g * t, a - g * dir, a);
}

void Subpath::close()
{
    if (empty() || same_point(end_point(), _start))
        return;
    // The first point after the start, a control point for curves, gives the direction in which
    // the outline leaves it.
    Point first{_values[2], _values[3]};
    add_capto(_start, first - _start);
}

template <class Segment>
static double add_segment(Subpath &self, const Segment &s, double length,
                          void (*element)(Subpath &, const Segment &, double))
{
    if (segment::degenerate(s))
        return kInf;
    Point first = s.start_point();
    if (self.empty()) {
        self.reset(first);
    } else if (!same_point(first, self.end_point())) {
        self.add_capto(first, s.p1 - s.p0);
    }
    // Read after a possible cap, so the result is where the segment itself begins: a straight
    // bridge of 3 after length 20 gives 23.
    double begins = self.length();
    element(self, s, length);
    return begins;
}

double Subpath::add(const Gk::LineSegment &s, double)
{
    // The length argument is ignored and lines are measured again. The template argument is
    // spelled out because a lambda does not deduce to a function pointer.
    return add_segment<Gk::LineSegment>(*this, s, kInf,
                                        [](Subpath &self, const Gk::LineSegment &l, double) { self.add_lineto(l.p1); });
}

double Subpath::add(const Gk::Quadratic &s, double length)
{
    return add_segment<Gk::Quadratic>(*this, s, length, [](Subpath &self, const Gk::Quadratic &q, double len) {
        self.add_quadto(q.p1, q.p2, len);
    });
}

double Subpath::add(const Gk::Cubic &s, double length)
{
    return add_segment<Gk::Cubic>(*this, s, length, [](Subpath &self, const Gk::Cubic &c, double len) {
        self.add_cubeto(c.p1, c.p2, c.p3, len);
    });
}

template <class Segment>
void Subpath::add(const Segment &s, double offset, double length, double from, double to, DistanceMap *map)
{
    double end = offset + length;
    // Clamps the range to this segment and makes it local: offset 10, length 20 and range 15 to
    // 100 give 5 to 20.
    double l0 = std::min(end, std::max(offset, from)) - offset;
    double l1 = std::min(end, std::max(offset, to)) - offset;
    if (!(l1 - l0 >= kCutEpsilon))
        return;
    double t0 = l0 < kCutEpsilon ? 0 : segment::index(s, l0);
    double t1 = l1 > length - kCutEpsilon ? 1 : segment::index(s, l1);
    Segment piece = s;
    double pieceLength = length;
    double addLength = length;
    if (t0 > kCutEpsilon || t1 < 1 - kCutEpsilon) {
        if (t0 > kCutEpsilon) {
            piece = piece.split(t0).second;
            // The second cut works on what the first one left, so its parameter is rescaled: 0.25
            // and 0.75 give 2/3.
            t1 = (t1 - t0) / (1 - t0);
        }
        if (t1 < 1 - kCutEpsilon)
            piece = piece.split(t1).first;
        // A cut piece is measured afresh for the subpath, while the map records the length it had
        // in the source. An uncut segment keeps its stored length.
        pieceLength = l1 - l0;
        addLength = kInf;
    }
    double r = add(piece, addLength);
    if (map && std::isfinite(r))
        map->append(offset + l0, r, pieceLength);
}

// The template's body is visible only here, so other files can link only against these three
// instances.
template void Subpath::add(const Gk::LineSegment &, double, double, double, double, DistanceMap *);
template void Subpath::add(const Gk::Quadratic &, double, double, double, double, DistanceMap *);
template void Subpath::add(const Gk::Cubic &, double, double, double, double, DistanceMap *);

void Subpath::append_range(const Subpath &source, double a, double b, DistanceMap *map)
{
    double s = 0;
    if (b > a) {
        source.for_each_element([&](const auto &segment, double length) {
            add(segment, s, length, a, b, map);
            s += length;
        });
        return;
    }
    // A range that wraps past the source's end: [0, b] first, then [a, end].
    source.for_each_element([&](const auto &segment, double length) {
        // Handling both ranges element by element keeps the output in source order. Equal a and b
        // also come here and copy the whole source.
        add(segment, s, length, s, b, map);
        add(segment, s, length, a, s + length, map);
        s += length;
    });
}

void Subpath::append_logical_range(const Subpath &source, double a, double b, DistanceMap *map)
{
    // Unlike append_range, this starts at a: for length 100, a = 80 and b = 10 it appends 80 to
    // 100, then 0 to 10. The map is then out of source order until its first lookup sorts it.
    if (a > b) {
        append_range(source, a, source.length(), map);
        append_range(source, 0, b, map);
    } else {
        append_range(source, a, b, map);
    }
}

void Subpath::append(const Subpath &other)
{
    if (other.empty())
        return;
    if (empty()) {
        reset(other._start);
    } else if (!same_point(other._start, end_point())) {
        Point first{_values[2], _values[3]};
        add_capto(_start, first - _start);
    }
    size_t base = _values.size();
    _values.insert(_values.end(), other._values.begin(), other._values.end());
    _length += other._length;
    _last_kind = other._last_kind;
    // The offset is relative to the other's array, so it moves by what was already here.
    _last_offset = base + other._last_offset;
}

// ---- Reading

Point Subpath::end_point() const
{
    QV_PATH_CHECK(!empty(), "end_point", kSource);
    size_t n = _values.size();
    return {_values[n - 2], _values[n - 1]};
}

std::pair<Point, Vector> Subpath::start_point_and_tangent() const
{
    QV_PATH_CHECK(!_values.empty(), "start_point_and_tangent", kSource);
    Point first{_values[2], _values[3]};
    return {_start, first - _start};
}

std::pair<Point, Vector> Subpath::end_point_and_tangent() const
{
    QV_PATH_CHECK(!_values.empty(), "end_point_and_tangent", kSource);
    size_t n = _values.size();
    Point end{_values[n - 2], _values[n - 1]};
    Point previous;
    // A line stores only its end, so the point before it is the previous element's end, just ahead
    // of this element's kind, or the start. Curves keep their last control point inside the
    // element.
    if (static_cast<int32_t>(_values[_last_offset]) == kLine)
        previous = _last_offset == 0 ? _start : Point{_values[_last_offset - 2], _values[_last_offset - 1]};
    else
        previous = {_values[n - 4], _values[n - 3]};
    return {end, end - previous};
}

Point Subpath::point_at(float t) const
{
    QV_PATH_CHECK(t >= 0 && t <= 1, "point_at", kSource);
    double remaining = static_cast<double>(t) * _length;
    bool found = false;
    Point result{0, 0};
    for_each_element([&](const auto &s, double length) {
        if (found)
            return;
        // With lengths 10 and 30, t = 0.5 leaves 20, then 10 into the second element. A joint
        // belongs to the element before it, and an empty subpath gives (0, 0).
        if (length >= remaining) {
            result = segment::point_at(s, remaining);
            found = true;
            return;
        }
        remaining -= length;
    });
    return result;
}

void Subpath::replay(Consumer &consumer, bool closing, const GkAffineTransform *transform) const
{
    if (empty())
        return;
    Point start = transformed(_start, transform);
    if (closing)
        consumer.moveto(start);
    else
        consumer.lineto(start);
    const double *v = _values.data();
    const double *end = v + _values.size();
    auto at = [&](int i) { return transformed(Point{v[i], v[i + 1]}, transform); };
    while (v < end) {
        switch (static_cast<int32_t>(v[0])) {
        case kLine: consumer.lineto(at(2)); v += 4; break;
        case kQuad: consumer.quadto(at(2), at(4)); v += 6; break;
        case kCubic: consumer.cubeto(at(2), at(4), at(6)); v += 8; break;
        default: QV_PATH_CHECK(false, "replay", kSource);
        }
    }
    if (closing)
        consumer.closepath();
}

} // namespace Qv::Path
