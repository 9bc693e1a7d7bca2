// Small stroke outlines with their keyframes, and ways to look at what the
// engine makes of them (element lists, filled area, containment).
#pragma once

#include "VexillaLib/paths/stroke/GkPathClipStroke.h"
#include "platform/geometry/GkPathPtr.h"
#include "platform/geometry/QtPath.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <string>
#include <vector>

namespace StrokeFixtures {

using Keyframe = GkPathClipStrokeKeyframe;

// A straight stroke from x = 0 to x = 100, 10 wide, drawn as a rectangle:
// bottom side (arc 0..100), right end (..110), top side back (..210), left end (..220).
inline Platform::GkMutablePathPtr bar()
{
    Platform::GkMutablePathPtr p;
    p.moveTo(0, 0);
    p.lineTo(100, 0);
    p.lineTo(100, 10);
    p.lineTo(0, 10);
    p.close();
    return p;
}

// Ties of the bar at progress 0, 0.5 and 1.
inline std::vector<Keyframe> barKeyframes(uint32_t middleFlags = 0, float subpath = 0)
{
    return {{0, 0.0f, subpath + 0.0f, subpath + 210.0f / 220},
            {middleFlags, 0.5f, subpath + 50.0f / 220, subpath + 160.0f / 220},
            {0, 1.0f, subpath + 100.0f / 220, subpath + 110.0f / 220}};
}

inline void addArc(Platform::GkMutablePathPtr &p, double cx, double cy, double r, double a0, double a1)
{
    // One cubic per quarter turn.
    int n = static_cast<int>(std::ceil(std::abs(a1 - a0) / (M_PI / 2) - 1e-9));
    double step = (a1 - a0) / n, k = 4.0 / 3 * std::tan(step / 4);
    for (int i = 0; i < n; ++i) {
        double s = a0 + i * step, e = s + step;
        p.cubicTo(cx + r * (std::cos(s) - k * std::sin(s)), cy + r * (std::sin(s) + k * std::cos(s)),
                  cx + r * (std::cos(e) + k * std::sin(e)), cy + r * (std::sin(e) - k * std::cos(e)),
                  cx + r * std::cos(e), cy + r * std::sin(e));
    }
}

// The bar with round ends: bottom (0,0)-(100,0), right half circle, top back, left half circle.
inline Platform::GkMutablePathPtr capsule()
{
    Platform::GkMutablePathPtr p;
    p.moveTo(0, 0);
    p.lineTo(100, 0);
    addArc(p, 100, 5, 5, -M_PI / 2, M_PI / 2);
    p.lineTo(0, 10);
    addArc(p, 0, 5, 5, M_PI / 2, 3 * M_PI / 2);
    p.close();
    return p;
}

// Arc length at the end of each element of a one-subpath outline, measured as
// the engine measures (cubics with tolerance 0.5), closing line included.
inline std::vector<double> arcLengths(GkPathRef path)
{
    std::vector<double> ends;
    GkPoint current{0, 0}, start{0, 0};
    double total = 0;
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        std::vector<GkPoint> pts{current};
        pts.insert(pts.end(), e.points, e.points + Platform::pointCount(e.type));
        if (e.type == kGkPathElementMoveToPoint) {
            current = start = e.points[0];
            ends.push_back(total);
            return;
        }
        if (e.type == kGkPathElementCloseSubpath)
            pts = {current, start};
        total += GkSegmentLength(pts.data(), pts.size(), 0.5);
        ends.push_back(total);
        current = pts.back();
    });
    return ends;
}

// Capsule ties at progress 0 (the bases of the left end) and 1 (of the right end).
inline std::vector<Keyframe> capsuleKeyframes(uint32_t flags = 0)
{
    // Elements: move, bottom, two right quarter arcs, top, two left quarter arcs, close.
    std::vector<double> arc = arcLengths(capsule());
    double length = arc.back();
    auto at = [&](size_t element) { return static_cast<float>(arc[element] / length); };
    return {{flags, 0.0f, 0.0f, at(4)}, {flags, 1.0f, at(1), at(3)}};
}

// Ring of radii 40 and 50 around the origin: the outer contour counter-clockwise
// from angle 0, the inner one clockwise from angle 0, both as 64-gons, so that
// vertex k of the outer contour sits at fraction k/64.
inline Platform::GkMutablePathPtr ring(double cx = 0, double cy = 0)
{
    Platform::GkMutablePathPtr p;
    for (int contour = 0; contour < 2; ++contour) {
        double r = contour == 0 ? 50 : 40;
        double sign = contour == 0 ? 1 : -1;
        p.moveTo(cx + r, cy);
        for (int k = 1; k < 64; ++k)
            p.lineTo(cx + r * std::cos(sign * k * M_PI / 32), cy + r * std::sin(sign * k * M_PI / 32));
        p.close();
    }
    return p;
}

// Compound ties of the ring every eighth of a turn, and the end tie at progress 1
// on the same spot as the start tie.
inline std::vector<Keyframe> ringKeyframes(uint32_t firstFlags = 0, float base = 0)
{
    std::vector<Keyframe> keys;
    for (int k = 0; k <= 8; ++k) {
        float p = k / 8.0f;
        float outer = k == 8 ? 0.0f : p;
        float inner = k == 0 || k == 8 ? 0.0f : 1.0f - p;
        keys.push_back({k == 0 ? firstFlags : 0, p, base + outer, base + 1.0f + inner});
    }
    return keys;
}

struct Element {
    GkPathElementType type;
    std::vector<GkPoint> points;
};

inline std::vector<Element> elements(GkPathRef path)
{
    std::vector<Element> list;
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        list.push_back({e.type, std::vector<GkPoint>(e.points, e.points + Platform::pointCount(e.type))});
    });
    return list;
}

inline int closeCount(GkPathRef path)
{
    int n = 0;
    Platform::forEachElement(path, [&](const GkPathElement &e) { n += e.type == kGkPathElementCloseSubpath; });
    return n;
}

inline QPainterPath toQt(GkPathRef path) { return Platform::toQPainterPath(path); }

// The filled (non-zero) outline on a pixel grid of `scale` pixels per unit over [x0, x0 + w] × [y0, y0 + h].
inline QImage raster(GkPathRef path, double x0, double y0, double w, double h, double scale = 4)
{
    QImage image(static_cast<int>(w * scale), static_cast<int>(h * scale), QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(scale, scale);
    painter.translate(-x0, -y0);
    painter.fillPath(toQt(path), Qt::white);
    return image;
}

inline long filledPixels(const QImage &image)
{
    long n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            n += row[x] != 0;
    }
    return n;
}

// Filled area in square units, measured on a grid of 4 pixels per unit.
inline double filledArea(GkPathRef path, double x0, double y0, double w, double h)
{
    return filledPixels(raster(path, x0, y0, w, h)) / 16.0;
}

// Pixels filled by inner but not by outer.
inline long pixelsOutside(GkPathRef inner, GkPathRef outer, double x0, double y0, double w, double h)
{
    QImage a = raster(inner, x0, y0, w, h), b = raster(outer, x0, y0, w, h);
    long n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.constScanLine(y)[x] != 0 && b.constScanLine(y)[x] == 0;
    return n;
}

} // namespace StrokeFixtures
