/*
 * Converts paths between the platform's form and lib2geom's, keeping lines, quadratics and cubics
 * as such both ways. Going in, a contour walker drives a sink that builds one Geom::Path per
 * contour; going out, each curve is appended at the output's current point, so contours and curves
 * must be written in order.
 */
#include "platform/geometry/Geom2Path.h"

#include "platform/geometry/GeometryDetail.h"

#include <2geom/bezier-curve.h>
#include <2geom/path.h>
#include <2geom/sbasis-to-bezier.h>

namespace Platform {

Geom::PathVector toPathVector(GkPathRef path)
{
    struct Sink {
        Geom::PathVector &out;
        Geom::Path current{};
        bool active = false;
        static Geom::Point pt(GkPoint p) { return {p.x, p.y}; }
        void flush()
        {
            // Closing a contour already stores it, so the flag keeps the next begin or the final
            // flush from storing it twice.
            if (active)
                out.push_back(current);
            active = false;
        }
        void begin(GkPoint p)
        {
            flush();
            current = Geom::Path(pt(p));
            active = true;
        }
        void line(GkPoint p) { current.appendNew<Geom::LineSegment>(pt(p)); }
        void quad(GkPoint c, GkPoint p) { current.appendNew<Geom::QuadraticBezier>(pt(c), pt(p)); }
        void cubic(GkPoint c1, GkPoint c2, GkPoint p) { current.appendNew<Geom::CubicBezier>(pt(c1), pt(c2), pt(p)); }
        void close()
        {
            current.close(true);
            flush();
        }
    };
    Geom::PathVector out;
    Sink sink{out};
    detail::walkFiniteContours(path, nullptr, sink);
    // A last contour left open has neither a close nor a following begin to store it.
    sink.flush();
    return out;
}

namespace {

void appendCurve(GkMutablePathRef out, const Geom::Curve &curve)
{
    if (auto *bezier = dynamic_cast<const Geom::BezierCurve *>(&curve)) {
        switch (bezier->order()) {
        case 1: {
            Geom::Point p = bezier->controlPoint(1);
            GkPathAddLineToPoint(out, nullptr, p[Geom::X], p[Geom::Y]);
            return;
        }
        case 2: {
            Geom::Point c = bezier->controlPoint(1), p = bezier->controlPoint(2);
            GkPathAddQuadCurveToPoint(out, nullptr, c[Geom::X], c[Geom::Y], p[Geom::X], p[Geom::Y]);
            return;
        }
        case 3: {
            Geom::Point c1 = bezier->controlPoint(1), c2 = bezier->controlPoint(2), p = bezier->controlPoint(3);
            GkPathAddCurveToPoint(out, nullptr, c1[Geom::X], c1[Geom::Y], c2[Geom::X], c2[Geom::Y], p[Geom::X],
                                  p[Geom::Y]);
            return;
        }
        default: break;
        }
    }
    // Other curve types or higher orders are approximated within 0.001. The pieces are lines or
    // cubics, so the recursion ends one level down.
    Geom::Path cubics = Geom::cubicbezierpath_from_sbasis(curve.toSBasis(), 0.001);
    for (const Geom::Curve &piece : cubics)
        appendCurve(out, piece);
}

} // namespace

GkPathPtr fromPathVector(const Geom::PathVector &paths)
{
    GkMutablePathPtr out;
    for (const Geom::Path &path : paths) {
        Geom::Point start = path.initialPoint();
        GkPathMoveToPoint(out.get(), nullptr, start[Geom::X], start[Geom::Y]);
        // Stopping at end_open leaves out the closing segment, which the close below draws: a
        // closed triangle gives a move, two lines and a close.
        for (auto it = path.begin(); it != path.end_open(); ++it)
            appendCurve(out.get(), *it);
        if (path.closed())
            GkPathCloseSubpath(out.get());
    }
    return GkPathPtr::adopt(out.release());
}

} // namespace Platform
