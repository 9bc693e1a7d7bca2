// Internal helpers shared by the converters and the geometry services: a
// contour-by-contour walk that leaves out contours with non-finite points, and
// the working origin and power-of-two scale at which paths are combined.
#pragma once

#include "platform/geometry/GkPathPtr.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

namespace Platform::detail {

inline bool isFinite(GkPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Walks path contour by contour and reports to sink:
//   begin(GkPoint start), line(GkPoint), quad(GkPoint c, GkPoint end),
//   cubic(GkPoint c1, GkPoint c2, GkPoint end), close().
// A drawing element with no contour open (at the start of the path, or right
// after a close) begins one at the current point, as the path itself defines
// it: (0, 0) before any move, the subpath start after a close. A close with no
// contour open is dropped. Contours holding a non-finite coordinate (before or
// after the transform) are left out whole. A null transform is the identity.
template <class Sink>
void walkFiniteContours(GkPathRef path, const GkAffineTransform *transform, Sink &sink)
{
    if (GkPathIsEmpty(path))
        return;
    auto map = [transform](GkPoint p) { return transform ? GkPointApplyAffineTransform(p, *transform) : p; };

    // The same contour numbering drives both passes.
    struct Tracker {
        GkPoint start{0, 0};
        bool open = false;
        long index = -1;
        // Returns whether the element starts a new contour.
        bool step(const GkPathElement &e)
        {
            switch (e.type) {
            case kGkPathElementMoveToPoint:
                start = e.points[0];
                open = true;
                ++index;
                return true;
            case kGkPathElementAddLineToPoint:
            case kGkPathElementAddQuadCurveToPoint:
            case kGkPathElementAddCurveToPoint:
                if (!open) {
                    open = true;
                    ++index;
                    return true;
                }
                return false;
            case kGkPathElementCloseSubpath:
                open = false;
                return false;
            default:
                return false;
            }
        }
    };

    std::vector<char> finite;
    {
        Tracker t;
        forEachElement(path, [&](const GkPathElement &e) {
            if (t.step(e))
                finite.push_back(isFinite(map(t.start)) ? 1 : 0);
            if (t.index < 0)
                return;
            for (int i = 0; i < pointCount(e.type); ++i)
                if (!isFinite(e.points[i]) || !isFinite(map(e.points[i])))
                    finite[static_cast<size_t>(t.index)] = 0;
        });
    }

    Tracker t;
    bool emitting = false;
    forEachElement(path, [&](const GkPathElement &e) {
        bool wasOpen = t.open;
        GkPoint implicitStart = t.start;
        if (t.step(e)) {
            emitting = finite[static_cast<size_t>(t.index)] != 0;
            if (emitting)
                sink.begin(map(e.type == kGkPathElementMoveToPoint ? e.points[0] : implicitStart));
            if (e.type == kGkPathElementMoveToPoint)
                return;
        }
        if (!emitting)
            return;
        switch (e.type) {
        case kGkPathElementAddLineToPoint: sink.line(map(e.points[0])); break;
        case kGkPathElementAddQuadCurveToPoint: sink.quad(map(e.points[0]), map(e.points[1])); break;
        case kGkPathElementAddCurveToPoint: sink.cubic(map(e.points[0]), map(e.points[1]), map(e.points[2])); break;
        case kGkPathElementCloseSubpath:
            if (wasOpen)
                sink.close();
            break;
        default: break;
        }
    });
}

// Extent of every finite point of the paths (control points included).
struct FiniteExtent {
    double minX, minY, maxX, maxY;
    // Half the larger side; halved first so that it cannot overflow.
    double halfSize() const { return std::max(maxX / 2 - minX / 2, maxY / 2 - minY / 2); }
    bool contains(GkPoint p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
};

// nullopt when the paths hold no finite point.
inline std::optional<FiniteExtent> finiteExtent(std::initializer_list<GkPathRef> paths)
{
    FiniteExtent e{INFINITY, INFINITY, -INFINITY, -INFINITY};
    bool any = false;
    for (GkPathRef path : paths)
        forEachElement(path, [&](const GkPathElement &el) {
            for (int i = 0; i < pointCount(el.type); ++i) {
                GkPoint p = el.points[i];
                if (!isFinite(p))
                    continue;
                any = true;
                e.minX = std::fmin(e.minX, p.x); e.maxX = std::fmax(e.maxX, p.x);
                e.minY = std::fmin(e.minY, p.y); e.maxY = std::fmax(e.maxY, p.y);
            }
        });
    if (!any)
        return std::nullopt;
    return e;
}

// Qt's path code has absolute thresholds that break down on small coordinates
// (two circles of radius 1e-5 already lose a fifth of their union). Geometry is
// handed over at a power-of-two scale that brings its extent to [2048, 4096),
// so scaling there and back is exact.
inline double workingScale(double extent)
{
    if (!(extent > 0) || !std::isfinite(extent))
        return 1;
    int exponent = 0;
    std::frexp(extent, &exponent); // extent = m * 2^exponent, m in [0.5, 1)
    // Clamped so that the factor itself stays a finite normal number.
    int shift = std::clamp(12 - exponent, -1000, 1000);
    return std::ldexp(1.0, shift);
}

// Where an axis is moved to before scaling, to bring outlines far from the
// origin for their size back to it (neither Qt's clipper nor our own
// tolerances keep their precision out there): a multiple of the spacing of
// doubles at the farthest coordinate, so that subtracting it from every
// coordinate, and adding it back, is exact. 0 when nothing needs moving.
inline double workingOrigin(double min, double max, double size)
{
    double far = std::max(std::abs(min), std::abs(max));
    if (!(far > 64 * size))
        return 0;
    int exponent = 0;
    std::frexp(far, &exponent);
    double spacing = std::ldexp(1.0, exponent - 53);
    return std::round((min / 2 + max / 2) / spacing) * spacing;
}

// Where a boolean engine works: operands are moved by -origin (exactly
// reversible), then multiplied by a power-of-two scale.
struct WorkingFrame {
    double originX = 0, originY = 0;
    double scale = 1;
    double halfSize = 0; // half the larger side of the operands' extent, in their own units

    GkAffineTransform toWorking() const
    {
        return GkAffineTransformMake(scale, 0, 0, scale, -originX * scale, -originY * scale);
    }
};

// nullopt when the paths hold no finite point or every point is the same
// (nothing has area).
inline std::optional<WorkingFrame> workingFrameFor(std::initializer_list<GkPathRef> paths)
{
    std::optional<FiniteExtent> extent = finiteExtent(paths);
    if (!extent)
        return std::nullopt;
    WorkingFrame f;
    f.halfSize = extent->halfSize();
    if (!(f.halfSize > 0))
        return std::nullopt;
    f.originX = workingOrigin(extent->minX, extent->maxX, 2 * f.halfSize);
    f.originY = workingOrigin(extent->minY, extent->maxY, 2 * f.halfSize);
    f.scale = workingScale(f.halfSize) / 2;
    return f;
}

} // namespace Platform::detail
