// The stroke engine's own subpath: a start point and a run of line, quadratic
// and cubic elements, each stored with its arc length, so that stages can cut
// ranges out of it by arc length and bridge the gaps with caps.
#pragma once

#include "VexillaLib/paths/stroke/EngineCheck.h"
#include "VexillaLib/paths/stroke/PathConsumer.h"

#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace Qv::Path {

class Subpath {
public:
    // Records, while a range of one subpath is appended to another, which arc
    // length of the source lands at which arc length of the result.
    class DistanceMap {
    public:
        struct Element {
            double source;
            double target;
            double length;
        };

        void append(double source, double target, double length);
        void ensure_sorted();
        // The element x falls in and x's arc length in the result; +infinity
        // (and no element) outside every recorded piece.
        std::pair<const Element *, double> operator()(double x);
        // Target of the first piece in source order, +infinity when empty.
        double front();

        void clear()
        {
            _elements.clear();
            _sorted = true;
        }
        bool empty() const { return _elements.empty(); }
        const std::vector<Element> &elements() const { return _elements; }

    private:
        std::vector<Element> _elements;
        bool _sorted = true;
    };

    static constexpr double kMeasure = std::numeric_limits<double>::infinity();

    explicit Subpath(int32_t cap = 0) : _cap(cap) {}

    void reset(Point p);
    void add_lineto(Point p, double length = kMeasure);
    void add_quadto(Point c, Point p, double length = kMeasure);
    void add_cubeto(Point c1, Point c2, Point p, double length = kMeasure);
    void add_capto(Point p, Vector direction);
    void close();

    // Append a whole segment; the arc length where it begins, or +infinity when
    // it is degenerate and nothing was added.
    double add(const Gk::LineSegment &segment, double length);
    double add(const Gk::Quadratic &segment, double length);
    double add(const Gk::Cubic &segment, double length);

    // Append the part of a segment of a source subpath, which occupies the
    // source arc lengths [offset, offset + length], that lies in [from, to].
    template <class Segment>
    void add(const Segment &segment, double offset, double length, double from, double to, DistanceMap *map);

    void append_range(const Subpath &source, double a, double b, DistanceMap *map);
    void append_logical_range(const Subpath &source, double a, double b, DistanceMap *map);
    void append(const Subpath &other);

    bool empty() const { return _values.empty(); }
    Point start() const { return _start; }
    double length() const { return _length; }
    int32_t cap() const { return _cap; }
    void set_cap(int32_t cap) { _cap = cap; }

    Point end_point() const;
    std::pair<Point, Vector> start_point_and_tangent() const;
    std::pair<Point, Vector> end_point_and_tangent() const;
    Point point_at(float t) const;

    // Sends the subpath to consumer: its start as moveto (closing) or lineto
    // (continuing the consumer's subpath), its elements, then closepath when closing.
    void replay(Consumer &consumer, bool closing, const GkAffineTransform *transform = nullptr) const;

    // Calls f(segment, stored length) for each element, as Gk::LineSegment,
    // Gk::Quadratic or Gk::Cubic. (Not "foreach": Qt defines that as a macro.)
    template <class F>
    void for_each_element(F &&f) const;

    friend void swap(Subpath &a, Subpath &b) noexcept
    {
        using std::swap;
        swap(a._start, b._start);
        swap(a._length, b._length);
        swap(a._values, b._values);
        swap(a._cap, b._cap);
        swap(a._last_kind, b._last_kind);
        swap(a._last_offset, b._last_offset);
    }

private:
    enum Kind : int32_t { kNone = 0, kLine = 2, kQuad = 3, kCubic = 4 };

    Point current() const { return empty() ? _start : end_point(); }
    void push_element(Kind kind, double length, std::initializer_list<Point> points);

    Point _start{0, 0};
    double _length = 0;
    // Per element: kind code, arc length, then its points after the start point.
    std::vector<double> _values;
    int32_t _cap = 0;
    int32_t _last_kind = kNone;
    // Where the last element begins in _values.
    size_t _last_offset = 0;
};

// Two coordinates match when they compare equal or are both NaN.
inline bool same_point(Point a, Point b)
{
    auto same = [](double u, double v) { return u == v || (std::isnan(u) && std::isnan(v)); };
    return same(a.x, b.x) && same(a.y, b.y);
}

// Unit vector along v, or v itself when it is the zero vector.
inline Vector normalized(Vector v)
{
    double len = v.length();
    return len > 0 ? v / len : v;
}

inline Point transformed(Point p, const GkAffineTransform *t)
{
    if (!t)
        return p;
    return {t->a * p.x + t->c * p.y + t->tx, t->b * p.x + t->d * p.y + t->ty};
}

template <class F>
void Subpath::for_each_element(F &&f) const
{
    Point cur = _start;
    const double *v = _values.data();
    const double *end = v + _values.size();
    while (v < end) {
        auto kind = static_cast<int32_t>(v[0]);
        double length = v[1];
        switch (kind) {
        case kLine: {
            Point p{v[2], v[3]};
            f(Gk::LineSegment(cur, p), length);
            cur = p;
            v += 4;
            break;
        }
        case kQuad: {
            Point c{v[2], v[3]}, p{v[4], v[5]};
            f(Gk::Quadratic(cur, c, p), length);
            cur = p;
            v += 6;
            break;
        }
        case kCubic: {
            Point c1{v[2], v[3]}, c2{v[4], v[5]}, p{v[6], v[7]};
            f(Gk::Cubic(cur, c1, c2, p), length);
            cur = p;
            v += 8;
            break;
        }
        default:
            QV_PATH_CHECK(false, "for_each_element", "path-subpath-impl");
        }
    }
}

} // namespace Qv::Path
