/*
 * Converts paths in both directions by replaying one side's elements as calls on the other.
 * Towards Qt, a small sink turns each step of the contour walk into a QPainterPath call. Back from
 * Qt, elements collect in one pending contour, because whether it is closed, and whether its last
 * line is redundant, is known only once its end is reached. Each move, and the end of the path,
 * flushes that contour to the output.
 */
#include "platform/geometry/QtPath.h"

#include "platform/geometry/GeometryDetail.h"

#include <vector>

namespace Platform {

QPainterPath toQPainterPath(GkPathRef path, const GkAffineTransform *transform)
{
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    struct Sink {
        QPainterPath &q;
        void begin(GkPoint p) { q.moveTo(p.x, p.y); }
        void line(GkPoint p) { q.lineTo(p.x, p.y); }
        void quad(GkPoint c, GkPoint p) { q.quadTo(c.x, c.y, p.x, p.y); }
        void cubic(GkPoint c1, GkPoint c2, GkPoint p) { q.cubicTo(c1.x, c1.y, c2.x, c2.y, p.x, p.y); }
        void close() { q.closeSubpath(); }
    } sink{out};
    detail::walkFiniteContours(path, transform, sink);
    return out;
}

namespace {

// One contour of a QPainterPath, gathered before it is written so that its
// closing line can be dropped.
struct PendingContour {
    GkPoint start{0, 0};
    std::vector<GkPathElementType> types;
    std::vector<GkPoint> points;
    bool started = false;

    // Writes the gathered contour and resets for the next one. With closedContours a lone move is
    // still written, as a move without a close.
    void flush(GkMutablePathRef out, ContourClosing closing)
    {
        if (!started)
            return;
        bool closed = false;
        if (!types.empty()) {
            GkPoint last = points.back();
            // Exact comparison works here: start and end went through the same mapping, so equal
            // points in the Qt path stay equal.
            closed = closing == ContourClosing::everyContour || (last.x == start.x && last.y == start.y);
            // Only a line can be dropped, since the close redraws it; a curve ending at the start
            // has a shape of its own and stays. For example, (0,0), (10,0), (10,10), (0,0) is
            // written as a move, two lines and a close.
            if (closed && types.back() == kGkPathElementAddLineToPoint && last.x == start.x && last.y == start.y) {
                types.pop_back();
                points.pop_back();
            }
        } else if (closing == ContourClosing::everyContour) {
            // A lone move fills nothing.
            clear();
            return;
        }
        GkPathMoveToPoint(out, nullptr, start.x, start.y);
        size_t pi = 0;
        for (GkPathElementType type : types) {
            const GkPoint *p = &points[pi];
            switch (type) {
            case kGkPathElementAddLineToPoint: GkPathAddLineToPoint(out, nullptr, p[0].x, p[0].y); break;
            case kGkPathElementAddCurveToPoint:
                GkPathAddCurveToPoint(out, nullptr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
                break;
            default: break;
            }
            // Points lie flat, without separators, so the index must advance by exactly what each
            // type stored: one for a line, three for a cubic.
            pi += static_cast<size_t>(pointCount(type));
        }
        if (closed)
            GkPathCloseSubpath(out);
        clear();
    }

    void clear()
    {
        types.clear();
        points.clear();
        started = false;
    }
};

} // namespace

GkPathPtr fromQPainterPath(const QPainterPath &path, const GkAffineTransform *transform, ContourClosing closing)
{
    GkMutablePathPtr out;
    auto map = [transform](double x, double y) {
        GkPoint p{x, y};
        return transform ? GkPointApplyAffineTransform(p, *transform) : p;
    };
    PendingContour contour;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element &e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // Flush before start is overwritten, as the closing test compares against the old one.
            contour.flush(out.get(), closing);
            contour.start = map(e.x, e.y);
            contour.started = true;
            break;
        case QPainterPath::LineToElement:
            contour.types.push_back(kGkPathElementAddLineToPoint);
            contour.points.push_back(map(e.x, e.y));
            break;
        case QPainterPath::CurveToElement:
            // A curve is followed by its two data elements; a truncated one is dropped.
            if (i + 2 < count && path.elementAt(i + 1).type == QPainterPath::CurveToDataElement
                && path.elementAt(i + 2).type == QPainterPath::CurveToDataElement) {
                const QPainterPath::Element &c2 = path.elementAt(i + 1);
                const QPainterPath::Element &end = path.elementAt(i + 2);
                contour.types.push_back(kGkPathElementAddCurveToPoint);
                contour.points.push_back(map(e.x, e.y));
                contour.points.push_back(map(c2.x, c2.y));
                contour.points.push_back(map(end.x, end.y));
                // The loop's own increment then steps past the second data element.
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
        // A QPainterPath always begins with a move; guard against one that does not.
        if (!contour.started && !contour.types.empty()) {
            // The origin is mapped like any other point, so the start lies in the same space as
            // the segments.
            contour.start = map(0, 0);
            contour.started = true;
        }
    }
    // No move follows the last contour, so it is written here.
    contour.flush(out.get(), closing);
    return GkPathPtr::adopt(out.release());
}

} // namespace Platform
