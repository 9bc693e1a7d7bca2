// The flattening boolean engine: curves are flattened here, to a known
// tolerance, and Qt's path clipper combines the polygons. It answers what the
// curve-preserving engine refuses, and is the reference its results are
// tested against.
//
// Tolerance: 0.01 units for outlines of 100 units or more (a glyph at point
// size 100), proportionally finer for smaller ones. Qt would flatten curves
// itself with at most 64 points per curve, whatever the curve's size, which
// misses that for large curves; so it only ever sees lines.
#include "platform/geometry/BooleanEngine.h"

#include "platform/geometry/GeometryDetail.h"

#include <QPainterPath>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace Platform::detail {

namespace {

constexpr double kReferenceTolerance = 0.01;
constexpr double kReferenceExtent = 100;
constexpr int kMaxSegmentsPerCurve = 1024;
// Contours (and overlaps) below this fraction of the squared extent are slivers.
constexpr double kSliverAreaRatio = 1e-12;

// How operands are handed to Qt: moved near the origin if far from it, scaled
// by a power of two, flattened to a tolerance, with slivers judged against an
// area; all in working units.
struct Frame : WorkingFrame {
    double tolerance = 0;
    double sliverArea = 0;
};

std::optional<Frame> frameFor(std::initializer_list<GkPathRef> paths)
{
    std::optional<WorkingFrame> working = workingFrameFor(paths);
    if (!working)
        return std::nullopt;
    Frame f;
    static_cast<WorkingFrame &>(f) = *working;
    f.tolerance = kReferenceTolerance * std::min(1.0, f.halfSize / (kReferenceExtent / 2)) * f.scale;
    double workingSize = f.halfSize * f.scale * 2;
    f.sliverArea = kSliverAreaRatio * workingSize * workingSize;
    return f;
}

int segmentCount(double estimate)
{
    if (!(estimate > 1))
        return 1;
    return static_cast<int>(std::min(std::ceil(estimate), double(kMaxSegmentsPerCurve)));
}

double length(double x, double y) { return std::hypot(x, y); }

// The path, scaled into working units, with every curve replaced by a polyline
// whose distance from the curve stays within the tolerance.
QPainterPath flatten(GkPathRef path, const Frame &frame)
{
    struct Sink {
        QPainterPath &q;
        double tolerance;
        GkPoint current{0, 0}, start{0, 0};

        void begin(GkPoint p)
        {
            q.moveTo(p.x, p.y);
            current = start = p;
        }
        void line(GkPoint p)
        {
            q.lineTo(p.x, p.y);
            current = p;
        }
        // A polyline through n equal parameter steps deviates from a quadratic
        // by at most |p0 - 2 p1 + p2| / (4 n^2).
        void quad(GkPoint c, GkPoint p)
        {
            GkPoint p0 = current;
            double dd = length(p0.x - 2 * c.x + p.x, p0.y - 2 * c.y + p.y);
            int n = segmentCount(std::sqrt(dd / (4 * tolerance)));
            for (int i = 1; i < n; ++i) {
                double t = double(i) / n, u = 1 - t;
                q.lineTo(u * u * p0.x + 2 * u * t * c.x + t * t * p.x, u * u * p0.y + 2 * u * t * c.y + t * t * p.y);
            }
            line(p);
        }
        // For a cubic the bound is 3 max(|p0 - 2 p1 + p2|, |p1 - 2 p2 + p3|) / (4 n^2).
        void cubic(GkPoint c1, GkPoint c2, GkPoint p)
        {
            GkPoint p0 = current;
            double dd = std::max(length(p0.x - 2 * c1.x + c2.x, p0.y - 2 * c1.y + c2.y),
                                 length(c1.x - 2 * c2.x + p.x, c1.y - 2 * c2.y + p.y));
            int n = segmentCount(std::sqrt(3 * dd / (4 * tolerance)));
            for (int i = 1; i < n; ++i) {
                double t = double(i) / n, u = 1 - t;
                double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
                q.lineTo(a * p0.x + b * c1.x + cc * c2.x + d * p.x, a * p0.y + b * c1.y + cc * c2.y + d * p.y);
            }
            line(p);
        }
        void close()
        {
            q.closeSubpath();
            current = start;
        }
    };
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    GkAffineTransform toWorking = GkAffineTransformMake(frame.scale, 0, 0, frame.scale, -frame.originX * frame.scale,
                                                        -frame.originY * frame.scale);
    Sink sink{out, frame.tolerance};
    walkFiniteContours(path, &toWorking, sink);
    return out;
}

struct Contour {
    std::vector<QPointF> points;
    double area = 0; // positive: counter-clockwise with y up
    QRectF box;
};

double signedArea(const std::vector<QPointF> &pts)
{
    double sum = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        const QPointF &a = pts[i], &b = pts[(i + 1) % n];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum / 2;
}

bool insidePolygon(const QPointF &p, const std::vector<QPointF> &pts)
{
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const QPointF &a = pts[i], &b = pts[j];
        if ((a.y() > p.y()) != (b.y() > p.y())
            && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

// The contours of a result that Qt's clipper has resolved (non-crossing
// contours, to be read with the even-odd rule), turned into contours for the
// non-zero rule: outer ones counter-clockwise, holes clockwise. Repeated
// points, points in the middle of a straight run, and slivers are dropped.
std::vector<Contour> orientedContours(const QPainterPath &resolved, double sliverArea)
{
    std::vector<Contour> contours;
    std::vector<QPointF> pts;
    auto straight = [](const QPointF &a, const QPointF &b, const QPointF &c) {
        QPointF d1 = b - a, d2 = c - b;
        return d1.x() * d2.y() - d1.y() * d2.x() == 0 && d1.x() * d2.x() + d1.y() * d2.y() > 0;
    };
    auto finish = [&] {
        while (pts.size() > 1 && pts.back() == pts.front())
            pts.pop_back();
        // Points where the outline runs straight on add nothing.
        std::vector<QPointF> kept;
        kept.reserve(pts.size());
        for (const QPointF &p : pts) {
            while (kept.size() >= 2 && straight(kept[kept.size() - 2], kept.back(), p))
                kept.pop_back();
            kept.push_back(p);
        }
        while (kept.size() >= 3 && straight(kept[kept.size() - 2], kept.back(), kept.front()))
            kept.pop_back();
        size_t first = 0;
        while (kept.size() - first >= 3 && straight(kept.back(), kept[first], kept[first + 1]))
            ++first;
        kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(first));
        if (kept.size() >= 3) {
            double area = signedArea(kept);
            if (std::abs(area) > sliverArea && std::isfinite(area)) {
                double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
                for (const QPointF &p : kept) {
                    minX = std::min(minX, p.x()); maxX = std::max(maxX, p.x());
                    minY = std::min(minY, p.y()); maxY = std::max(maxY, p.y());
                }
                contours.push_back({std::move(kept), area, QRectF(QPointF(minX, minY), QPointF(maxX, maxY))});
            }
        }
        pts.clear();
    };
    for (int i = 0, n = resolved.elementCount(); i < n; ++i) {
        const QPainterPath::Element &e = resolved.elementAt(i);
        if (e.type == QPainterPath::MoveToElement)
            finish();
        // Operands are polygons, so curves are not expected; should one come
        // back, its end point stands for it (control points are skipped).
        bool controlPoint = (e.type == QPainterPath::CurveToElement || e.type == QPainterPath::CurveToDataElement)
            && i + 1 < n && resolved.elementAt(i + 1).type == QPainterPath::CurveToDataElement;
        if (controlPoint)
            continue;
        QPointF p(e.x, e.y);
        if (pts.empty() || pts.back() != p)
            pts.push_back(p);
    }
    finish();

    // A contour is a hole when an odd number of others enclose it. The probe is
    // the middle of its longest edge: resolved contours do not cross, and that
    // point is the one least likely to sit on a vertex another contour touches.
    for (size_t i = 0; i < contours.size(); ++i) {
        const std::vector<QPointF> &pts = contours[i].points;
        size_t longest = 0;
        double best = -1;
        for (size_t k = 0; k < pts.size(); ++k) {
            QPointF d = pts[(k + 1) % pts.size()] - pts[k];
            double len = d.x() * d.x() + d.y() * d.y();
            if (len > best) {
                best = len;
                longest = k;
            }
        }
        QPointF probe = (pts[longest] + pts[(longest + 1) % pts.size()]) / 2;
        int depth = 0;
        for (size_t j = 0; j < contours.size(); ++j)
            if (j != i && contours[j].box.contains(probe) && insidePolygon(probe, contours[j].points))
                ++depth;
        bool wantOuter = depth % 2 == 0;
        if ((contours[i].area > 0) != wantOuter) {
            std::reverse(contours[i].points.begin(), contours[i].points.end());
            contours[i].area = -contours[i].area;
        }
    }
    return contours;
}

QPainterPath toPainterPath(const std::vector<Contour> &contours)
{
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    for (const Contour &c : contours) {
        out.moveTo(c.points.front());
        for (size_t i = 1; i < c.points.size(); ++i)
            out.lineTo(c.points[i]);
        out.closeSubpath();
    }
    return out;
}

GkPathPtr toGkPath(const std::vector<Contour> &contours, const Frame &frame)
{
    // The scale is a power of two, so dividing by it is exact; so is adding
    // the origin back to points that came from the operands.
    GkMutablePathPtr out;
    auto x = [&frame](const QPointF &p) { return p.x() / frame.scale + frame.originX; };
    auto y = [&frame](const QPointF &p) { return p.y() / frame.scale + frame.originY; };
    for (const Contour &c : contours) {
        out.moveTo(x(c.points.front()), y(c.points.front()));
        for (size_t i = 1; i < c.points.size(); ++i)
            out.lineTo(x(c.points[i]), y(c.points[i]));
        out.close();
    }
    return GkPathPtr::adopt(out.release());
}

// Qt 6.4 answers some cases without running its clipper: operands whose bounds
// do not meet, identical operands, and rectangles. Those answers come back
// unresolved (operands passed through or concatenated). A single contour of
// four corners is what Qt takes for a rectangle; a point in the middle of its
// first edge keeps it on the general path. The remaining short cuts return a
// path with the winding rule, whereas the clipper's own results use even-odd.
void avoidRectangleShortcut(QPainterPath &q)
{
    if (q.elementCount() > 5 || q.elementCount() < 2 || q.elementAt(1).type != QPainterPath::LineToElement)
        return;
    QPainterPath out;
    out.setFillRule(q.fillRule());
    QPointF first(q.elementAt(0).x, q.elementAt(0).y), second(q.elementAt(1).x, q.elementAt(1).y);
    out.moveTo(first);
    out.lineTo((first + second) / 2);
    for (int i = 1; i < q.elementCount(); ++i) {
        const QPainterPath::Element &e = q.elementAt(i);
        if (e.type == QPainterPath::MoveToElement)
            out.moveTo(e.x, e.y);
        else
            out.lineTo(e.x, e.y);
    }
    q = out;
}

QPainterPath resolvedResult(QPainterPath result)
{
    if (result.fillRule() == Qt::WindingFill && !result.isEmpty())
        result = result.simplified();
    return result;
}

// An operand ready for Qt, filled with the winding rule. Even-odd operands are
// resolved and re-oriented first, so that both operands share one rule.
QPainterPath operand(GkPathRef path, const Frame &frame, FillRule rule)
{
    QPainterPath q = flatten(path, frame);
    if (rule == FillRule::evenOdd && !q.isEmpty()) {
        q.setFillRule(Qt::OddEvenFill);
        q = toPainterPath(orientedContours(q.simplified(), frame.sliverArea));
    }
    avoidRectangleShortcut(q);
    return q;
}

std::vector<Contour> combineContours(BooleanOperation op, GkPathRef a, GkPathRef b, FillRule rule, const Frame &frame)
{
    if (op == BooleanOperation::normalize) {
        QPainterPath q = flatten(a, frame);
        if (q.isEmpty())
            return {};
        q.setFillRule(rule == FillRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
        return orientedContours(q.simplified(), frame.sliverArea);
    }
    QPainterPath qa = operand(a, frame, rule), qb = operand(b, frame, rule);
    QPainterPath result;
    switch (op) {
    case BooleanOperation::unite: result = qa.united(qb); break;
    case BooleanOperation::subtract: result = qa.subtracted(qb); break;
    case BooleanOperation::intersect: result = qa.intersected(qb); break;
    case BooleanOperation::normalize: break;
    }
    return orientedContours(resolvedResult(result), frame.sliverArea);
}

// Whether two boxes share more than an edge.
bool boxesOverlap(const FiniteExtent &a, const FiniteExtent &b)
{
    return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

class QtFlatteningBooleanEngine final : public BooleanEngine {
public:
    GkPathPtr combine(BooleanOperation op, GkPathRef a, GkPathRef b, FillRule rule) const override
    {
        std::optional<Frame> frame = op == BooleanOperation::normalize ? frameFor({a}) : frameFor({a, b});
        if (!frame)
            return GkPathPtr::adopt(GkPathCreateMutable());
        return toGkPath(combineContours(op, a, b, rule, *frame), *frame);
    }

    bool overlaps(GkPathRef a, GkPathRef b, FillRule rule) const override
    {
        std::optional<FiniteExtent> boxA = finiteExtent({a}), boxB = finiteExtent({b});
        if (!boxA || !boxB || !boxesOverlap(*boxA, *boxB))
            return false;
        std::optional<Frame> frame = frameFor({a, b});
        if (!frame)
            return false;
        double area = 0;
        for (const Contour &c : combineContours(BooleanOperation::intersect, a, b, rule, *frame))
            area += c.area;
        return area > frame->sliverArea;
    }
};

} // namespace

const BooleanEngine &flatteningBooleanEngine()
{
    static const QtFlatteningBooleanEngine engine;
    return engine;
}

} // namespace Platform::detail
