#include "TessaryShared/geometry/ConstructedPath.h"

#include "TessaryShared/geometry/DrawGuideHash.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

struct Vec {
    double x, y;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
double norm(Vec v) { return std::hypot(v.x, v.y); }
Vec mid(Vec a, Vec b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

struct Piece {
    Vec p0, p1, p2, p3;
    double firstLeg, lastLeg, span;
};

} // namespace

extern "C" double cube_length(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                              double y3, double tolerance)
{
    constexpr int maxPending = 29;
    constexpr int budget = 1024;
    const Vec p0{x0, y0}, p1{x1, y1}, p2{x2, y2}, p3{x3, y3};
    const double firstLeg = norm(p1 - p0), lastLeg = norm(p3 - p2);
    if (!std::isfinite(firstLeg + lastLeg))
        return 0.0;

    std::array<Piece, maxPending> pending;
    int pendingCount = 0;
    Piece current{p0, p1, p2, p3, firstLeg, lastLeg, 1.0};
    double length = 0;
    for (int pass = 0; pass < budget; ++pass) {
        const double poly = current.firstLeg + norm(current.p2 - current.p1) + current.lastLeg;
        const double chord = norm(current.p3 - current.p0);
        if (pendingCount == maxPending || tolerance * current.span >= poly - chord) {
            length += (poly + chord) / 2;
            if (pendingCount == 0)
                return length;
            current = pending[--pendingCount];
            continue;
        }
        const Vec m01 = mid(current.p0, current.p1), m12 = mid(current.p1, current.p2),
                  m23 = mid(current.p2, current.p3);
        const Vec l2 = mid(m01, m12), r1 = mid(m12, m23), m = mid(l2, r1);
        const double inner = norm(m - l2);
        const double half = current.span / 2;
        pending[pendingCount++] = Piece{m, r1, m23, current.p3, inner, current.lastLeg / 2, half};
        current = Piece{current.p0, m01, l2, m, current.firstLeg / 2, inner, half};
    }
    return 1.0;
}

namespace TessaryShared {

namespace {

GkPoint add(GkPoint a, GkPoint b) { return {a.x + b.x, a.y + b.y}; }
GkPoint sub(GkPoint a, GkPoint b) { return {a.x - b.x, a.y - b.y}; }
GkPoint scale(GkPoint a, double s) { return {a.x * s, a.y * s}; }
GkPoint lerp(GkPoint a, GkPoint b, double t) { return add(a, scale(sub(b, a), t)); }
double squaredLength(GkPoint v) { return v.x * v.x + v.y * v.y; }
bool same(GkPoint a, GkPoint b) { return a.x == b.x && a.y == b.y; }

} // namespace

CubicSegment::CubicSegment(GkPoint p0, GkPoint p1, GkPoint p2, GkPoint p3, CubicSegmentType type)
    : p0(p0), p1(p1), p2(p2), p3(p3), type(type)
{
    const GkPoint d01 = sub(p1, p0), d12 = sub(p2, p1), d23 = sub(p3, p2);
    a1 = scale(d01, 3);
    a2 = scale(sub(d12, d01), 3);
    a3 = add(sub(d23, scale(d12, 2)), d01);
}

CubicSegment CubicSegment::line(GkPoint from, GkPoint to)
{
    const GkPoint third = scale(sub(to, from), 1.0 / 3.0);
    return CubicSegment(from, add(from, third), sub(to, third), to, CubicSegmentType::linear);
}

CubicSegment CubicSegment::quadratic(GkPoint from, GkPoint control, GkPoint end)
{
    return CubicSegment(from, sub(control, scale(sub(control, from), 1.0 / 3.0)),
                        add(control, scale(sub(end, control), 1.0 / 3.0)), end, CubicSegmentType::quadratic);
}

GkPoint CubicSegment::point(double t) const
{
    return {((a3.x * t + a2.x) * t + a1.x) * t + p0.x, ((a3.y * t + a2.y) * t + a1.y) * t + p0.y};
}

GkPoint CubicSegment::tangent(double t) const
{
    constexpr double threshold = 1e-8;
    if (t == 0) {
        for (const GkPoint candidate : {sub(p1, p0), sub(p2, p0)})
            if (squaredLength(candidate) >= threshold)
                return candidate;
        return sub(p3, p0);
    }
    if (t == 1) {
        for (const GkPoint candidate : {sub(p3, p2), sub(p3, p1)})
            if (squaredLength(candidate) >= threshold)
                return candidate;
        return sub(p3, p0);
    }
    return {(2 * a2.x + 3 * a3.x * t) * t + a1.x, (2 * a2.y + 3 * a3.y * t) * t + a1.y};
}

std::pair<CubicSegment, CubicSegment> CubicSegment::split(double t) const
{
    const GkPoint l1 = lerp(p0, p1, t), h = lerp(p1, p2, t), r2 = lerp(p2, p3, t);
    const GkPoint l2 = lerp(l1, h, t), r1 = lerp(h, r2, t), m = lerp(l2, r1, t);
    return {CubicSegment(p0, l1, l2, m, type), CubicSegment(m, r1, r2, p3, type)};
}

double CubicSegment::length() const
{
    return cube_length(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, 0.25);
}

bool operator==(const CubicSegment &a, const CubicSegment &b)
{
    return same(a.p0, b.p0) && same(a.p1, b.p1) && same(a.p2, b.p2) && same(a.p3, b.p3) && same(a.a1, b.a1) &&
           same(a.a2, b.a2) && same(a.a3, b.a3) && a.type == b.type;
}

ConstructedPath::ConstructedPath(GkPathRef path) : gkPath(Platform::GkPathPtr::retain(path))
{
    if (!path)
        return;
    std::optional<GkPoint> subpathStart;
    GkPoint current{0, 0};
    double running = 0;
    auto append = [&](const CubicSegment &curve) {
        const double start = running;
        const double end = running + curve.length();
        running += std::abs(end - start);
        segments.push_back(PathSegment{start, end, curve});
    };
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        switch (e.type) {
        case kGkPathElementMoveToPoint:
            segments.push_back(PathSegment{0, 0, CubicSegment::line(e.points[0], e.points[0])});
            subpathStart = e.points[0];
            current = e.points[0];
            break;
        case kGkPathElementAddLineToPoint:
            append(CubicSegment::line(current, e.points[0]));
            current = e.points[0];
            break;
        case kGkPathElementAddQuadCurveToPoint:
            append(CubicSegment::quadratic(current, e.points[0], e.points[1]));
            current = e.points[1];
            break;
        case kGkPathElementAddCurveToPoint:
            append(CubicSegment(current, e.points[0], e.points[1], e.points[2], CubicSegmentType::cubic));
            current = e.points[2];
            break;
        case kGkPathElementCloseSubpath:
            if (subpathStart && !same(current, *subpathStart)) {
                append(CubicSegment::line(current, *subpathStart));
                current = *subpathStart;
            }
            break;
        default: break;
        }
    });
    for (const auto &segment : segments)
        length += segment.curve.length();
}

} // namespace TessaryShared

std::size_t std::hash<TessaryShared::CubicSegment>::operator()(const TessaryShared::CubicSegment &s) const noexcept
{
    using TessaryShared::DrawGuideHash::combine;
    using TessaryShared::DrawGuideHash::ofDouble;
    std::size_t seed = 0;
    for (const GkPoint &p : {s.p0, s.p1, s.p2, s.p3, s.a1, s.a2, s.a3}) {
        combine(seed, ofDouble(p.x));
        combine(seed, ofDouble(p.y));
    }
    combine(seed, static_cast<std::size_t>(s.type));
    return seed;
}
