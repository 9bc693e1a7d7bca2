/*
 * Implements the path as two flat arrays, one of element types and one of points, behind
 * reference-counted C handles. The mutators map their points through an optional transform and
 * extend both arrays, keeping the current point, subpath start and close count in step. Readers
 * such as the element walk and the tight bounds replay the types in order and advance a cursor
 * through the points. Copies begin with one reference of their own, and releasing the last
 * reference deletes the path. The affine helpers share the point mapping used by the mutators.
 */
#include "platform/geometry/GkPath.h"
#include "platform/geometry/GkPathCounts.h"
#include "platform/geometry/GkPathPtr.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

// The points are packed without separators: a type owns the next pointCount(type) entries. Adding
// a type without exactly its points would shift the points of the elements after it. For move,
// quadratic, close the arrays hold 3 types and 1 + 2 + 0 = 3 points.
struct GkPath {
    // Starts at 1 for the creator's reference. This is the sole atomic member, so edits to a path
    // shared between threads need ordering from outside.
    std::atomic<long> refs{1};
    std::vector<GkPathElementType> types;
    std::vector<GkPoint> points;
    GkPoint current{0, 0};
    GkPoint subpathStart{0, 0};
    size_t closes = 0; // the close elements among types
};

// The header's extern declarations give these constants external linkage; a const object at
// namespace scope would otherwise be local to this file.
const GkAffineTransform GkAffineTransformIdentity = {1, 0, 0, 1, 0, 0};
const GkRect GkRectNull = {{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
                           {0, 0}};

namespace {

// A null matrix returns the coordinates untouched, with no arithmetic to round them. Note that c,
// not b, feeds x: {2, 0, 0, 2, 10, 0} takes (3, 4) to (16, 8).
GkPoint apply(const GkAffineTransform *m, double x, double y)
{
    if (!m)
        return {x, y};
    return {m->a * x + m->c * y + m->tx, m->b * x + m->d * y + m->ty};
}

// Yields a new path with one reference, an empty one for null input. The cached positions are
// mapped like the points, so that a line or close added to the copy later continues in the
// transformed coordinates.
GkPath *copyOf(GkPathRef path, const GkAffineTransform *m)
{
    auto *copy = new GkPath;
    if (!path)
        return copy;
    copy->types = path->types;
    copy->points = path->points;
    copy->current = path->current;
    copy->subpathStart = path->subpathStart;
    copy->closes = path->closes;
    if (m) {
        for (GkPoint &p : copy->points)
            p = apply(m, p.x, p.y);
        copy->current = apply(m, copy->current.x, copy->current.y);
        copy->subpathStart = apply(m, copy->subpathStart.x, copy->subpathStart.y);
    }
    return copy;
}

// The last point given becomes the current point, so callers must pass the end point after any
// control points. The subpath start is left alone; a move sets it itself.
void append(GkMutablePathRef path, GkPathElementType type, std::initializer_list<GkPoint> pts)
{
    path->types.push_back(type);
    path->points.insert(path->points.end(), pts.begin(), pts.end());
    if (pts.size() > 0)
        path->current = *(pts.end() - 1);
}

// Starts inverted, with minima at +infinity and maxima at -infinity, so the first finite point
// sets all four sides. A NaN coordinate leaves the sides as they are, because std::min and
// std::max keep their first argument when the comparison fails.
struct Extent {
    // minY copies minX, and maxY copies maxX, so the declaration order matters here.
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;
    bool any = false;
    void add(GkPoint p)
    {
        any = true;
        minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
    }
    GkRect rect() const
    {
        // Without this test an unused extent would give a size of -infinity. A single point is not
        // null: it gives a rectangle of zero size at that point.
        if (!any)
            return GkRectNull;
        return {{minX, minY}, {maxX - minX, maxY - minY}};
    }
};

// Parameters in (0, 1) where one coordinate of a quadratic or cubic has a turning point.
void quadExtrema(double p0, double p1, double p2, std::vector<double> &ts)
{
    // The derivative is zero at t = (p0 - p1) / d. For 0, 10, 0 that is -10 / -20 = 0.5, where the
    // curve reaches 5. With d = 0 the coordinate is linear in t and its extremes are the end
    // points.
    double d = p0 - 2 * p1 + p2;
    if (d != 0) {
        double t = (p0 - p1) / d;
        if (t > 0 && t < 1)
            ts.push_back(t);
    }
}

void cubicExtrema(double p0, double p1, double p2, double p3, std::vector<double> &ts)
{
    // Derivative / 3: a t^2 + b t + c. The roots come from q = -(b + sign(b) sqrt(disc)) / 2
    // as q / a and c / q: the textbook (-b +- sqrt(disc)) / 2a cancels catastrophically when a
    // is small, as it is for a cubic that is nearly a raised quadratic, and loses the extremum.
    double a = -p0 + 3 * p1 - 3 * p2 + p3;
    double b = 2 * (p0 - 2 * p1 + p2);
    double c = p1 - p0;
    auto push = [&](double t) { if (t > 0 && t < 1) ts.push_back(t); };
    double disc = b * b - 4 * a * c;
    // No real root means that the coordinate runs one way throughout, so its end points bound it.
    if (disc < 0)
        return;
    double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    // With a = 0 the derivative is linear and c / q alone gives its root. For 0, 1, 1, 0: a = 0, b
    // = -2, c = 1, disc = 4 and q = 2, so t = 0.5.
    if (a != 0)
        push(q / a);
    if (q != 0)
        push(c / q);
}

GkPoint quadAt(GkPoint p0, GkPoint p1, GkPoint p2, double t)
{
    double u = 1 - t;
    return {u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y};
}

GkPoint cubicAt(GkPoint p0, GkPoint p1, GkPoint p2, GkPoint p3, double t)
{
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

} // namespace

extern "C" {

GkMutablePathRef GkPathCreateMutable(void) { return new GkPath; }
// Copies even though the result is immutable: the argument may be a mutable path under a const
// handle, and later edits to it must not reach the copy.
GkPathRef GkPathCreateCopy(GkPathRef path) { return copyOf(path, nullptr); }
GkMutablePathRef GkPathCreateMutableCopy(GkPathRef path) { return copyOf(path, nullptr); }
GkPathRef GkPathCreateCopyByTransformingPath(GkPathRef path, const GkAffineTransform *m) { return copyOf(path, m); }
GkMutablePathRef GkPathCreateMutableCopyByTransformingPath(GkPathRef path, const GkAffineTransform *m)
{
    return copyOf(path, m);
}

GkPathRef GkPathRetain(GkPathRef path)
{
    // The count changes even through a const handle; the cast is valid because paths are allocated
    // as non-const objects. Relaxed order is enough, since the caller already holds a reference
    // that keeps the path alive.
    if (path)
        const_cast<GkPath *>(path)->refs.fetch_add(1, std::memory_order_relaxed);
    return path;
}

void GkPathRelease(GkPathRef path)
{
    // fetch_sub returns the value before the decrement, so 1 marks the last reference. The
    // acquire-release order makes other threads' earlier use of the path happen before the delete.
    if (path && const_cast<GkPath *>(path)->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete path;
}

long GkPathGetRetainCount(GkPathRef path) { return path ? path->refs.load() : 0; }

void GkPathApply(GkPathRef path, void *info, GkPathApplierFunction function)
{
    if (!path || !function)
        return;
    // By index and over the elements present at the start: a callback that
    // appends to the path it walks must not invalidate the walk.
    size_t pi = 0;
    // Holds the largest element, a cubic's three points. The callback gets this copy because an
    // append may reallocate the path's own array; the pointer it receives is good only during the
    // call, as the next element overwrites the buffer.
    GkPoint buffer[3];
    for (size_t i = 0, count = path->types.size(); i < count; ++i) {
        GkPathElementType type = path->types[i];
        int n = Platform::pointCount(type);
        std::copy_n(path->points.begin() + static_cast<std::ptrdiff_t>(pi), n, buffer);
        pi += static_cast<size_t>(n);
        GkPathElement element{type, buffer};
        function(info, &element);
    }
}

void GkPathMoveToPoint(GkMutablePathRef path, const GkAffineTransform *m, double x, double y)
{
    if (!path)
        return;
    GkPoint p = apply(m, x, y);
    append(path, kGkPathElementMoveToPoint, {p});
    path->subpathStart = p;
}

void GkPathAddLineToPoint(GkMutablePathRef path, const GkAffineTransform *m, double x, double y)
{
    if (path)
        append(path, kGkPathElementAddLineToPoint, {apply(m, x, y)});
}

void GkPathAddQuadCurveToPoint(GkMutablePathRef path, const GkAffineTransform *m, double cpx, double cpy, double x,
                               double y)
{
    if (path)
        append(path, kGkPathElementAddQuadCurveToPoint, {apply(m, cpx, cpy), apply(m, x, y)});
}

void GkPathAddCurveToPoint(GkMutablePathRef path, const GkAffineTransform *m, double cp1x, double cp1y, double cp2x,
                           double cp2y, double x, double y)
{
    if (path)
        append(path, kGkPathElementAddCurveToPoint, {apply(m, cp1x, cp1y), apply(m, cp2x, cp2y), apply(m, x, y)});
}

void GkPathCloseSubpath(GkMutablePathRef path)
{
    if (!path)
        return;
    // Does not go through append, since a close has no points and moves the current point back to
    // the start. The start itself stays, so a repeated close lands on the same point.
    path->types.push_back(kGkPathElementCloseSubpath);
    ++path->closes;
    path->current = path->subpathStart;
}

void GkPathAddPath(GkMutablePathRef path, const GkAffineTransform *m, GkPathRef other)
{
    if (!path || !other)
        return;
    // Copy first: other may be path itself.
    GkPath *source = copyOf(other, m);
    path->types.insert(path->types.end(), source->types.begin(), source->types.end());
    path->points.insert(path->points.end(), source->points.begin(), source->points.end());
    path->closes += source->closes;
    // An empty source must not replace the destination's current point and subpath start with its
    // own.
    if (!source->types.empty()) {
        path->current = source->current;
        path->subpathStart = source->subpathStart;
    }
    GkPathRelease(source);
}

bool GkPathIsEmpty(GkPathRef path) { return !path || path->types.empty(); }
size_t GkPathGetElementCount(GkPathRef path) { return path ? path->types.size() : 0; }
size_t GkPathGetClosedSubpathCount(GkPathRef path) { return path ? path->closes : 0; }
GkPoint GkPathGetCurrentPoint(GkPathRef path) { return path ? path->current : GkPoint{0, 0}; }

GkRect GkPathGetPathBoundingBox(GkPathRef path)
{
    Extent e;
    if (path)
        for (GkPoint p : path->points)
            e.add(p);
    return e.rect();
}

// Replays the path with a running current point, since a curve's start is not stored with it.
// Control points are not added: a quadratic (0, 0), (5, 10), (10, 0) gives a height of 5, where
// GkPathGetPathBoundingBox gives 10.
GkRect GkPathGetBoundingBox(GkPathRef path)
{
    Extent e;
    if (!path)
        return e.rect();
    GkPoint cur{0, 0};
    GkPoint start{0, 0};
    std::vector<double> ts;
    size_t pi = 0;
    const auto &pts = path->points;
    for (GkPathElementType type : path->types) {
        switch (type) {
        case kGkPathElementMoveToPoint:
            cur = start = pts[pi++];
            e.add(cur);
            break;
        case kGkPathElementAddLineToPoint:
            // Adds the start as well, because a line may follow a close or open the path, with no
            // move to have added it.
            e.add(cur);
            cur = pts[pi++];
            e.add(cur);
            break;
        case kGkPathElementAddQuadCurveToPoint: {
            GkPoint c = pts[pi], end = pts[pi + 1];
            pi += 2;
            e.add(cur);
            e.add(end);
            ts.clear();
            quadExtrema(cur.x, c.x, end.x, ts);
            quadExtrema(cur.y, c.y, end.y, ts);
            // The list mixes turning points of x and y. Adding the whole point for each is
            // harmless, as it lies on the curve.
            for (double t : ts)
                e.add(quadAt(cur, c, end, t));
            cur = end;
            break;
        }
        case kGkPathElementAddCurveToPoint: {
            GkPoint c1 = pts[pi], c2 = pts[pi + 1], end = pts[pi + 2];
            pi += 3;
            e.add(cur);
            e.add(end);
            ts.clear();
            cubicExtrema(cur.x, c1.x, c2.x, end.x, ts);
            cubicExtrema(cur.y, c1.y, c2.y, end.y, ts);
            for (double t : ts)
                e.add(cubicAt(cur, c1, c2, end, t));
            cur = end;
            break;
        }
        case kGkPathElementCloseSubpath:
            cur = start;
            break;
        default:
            break;
        }
    }
    return e.rect();
}

bool GkPathEqualToPath(GkPathRef a, GkPathRef b)
{
    if (a == b)
        return true;
    if (GkPathIsEmpty(a) || GkPathIsEmpty(b))
        return GkPathIsEmpty(a) && GkPathIsEmpty(b);
    // Types must match before the points are compared, since the same points can belong to
    // different elements. The close count follows from the types and needs no test.
    if (a->types != b->types || a->points.size() != b->points.size())
        return false;
    for (size_t i = 0; i < a->points.size(); ++i)
        if (a->points[i].x != b->points[i].x || a->points[i].y != b->points[i].y)
            return false;
    return true;
}

// Looks at the origin alone, so a rectangle of zero size at a finite origin is not null.
bool GkRectIsNull(GkRect rect) { return std::isinf(rect.origin.x) && std::isinf(rect.origin.y); }

GkAffineTransform GkAffineTransformMake(double a, double b, double c, double d, double tx, double ty)
{
    return {a, b, c, d, tx, ty};
}
GkAffineTransform GkAffineTransformMakeTranslation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
GkAffineTransform GkAffineTransformMakeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
GkAffineTransform GkAffineTransformMakeRotation(double angle)
{
    // Rounding keeps quarter turns from being exact: the cosine of a double near pi/2 is tiny but
    // not 0.
    double c = std::cos(angle), s = std::sin(angle);
    return {c, s, -s, c, 0, 0};
}

// Order matters: moving by (10, 0) and then scaling by 2 gives tx = 20, while scaling first gives
// tx = 10.
GkAffineTransform GkAffineTransformConcat(GkAffineTransform t1, GkAffineTransform t2)
{
    return {t1.a * t2.a + t1.b * t2.c,
            t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx,
            t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

GkAffineTransform GkAffineTransformInvert(GkAffineTransform t)
{
    double det = t.a * t.d - t.b * t.c;
    if (det == 0 || !std::isfinite(det))
        return t;
    // For {2, 0, 0, 4, 6, 8} det is 8 and the result is {0.5, 0, 0, 0.25, -3, -2}, which takes (6,
    // 8) back to (0, 0).
    return {t.d / det, -t.b / det, -t.c / det, t.a / det,
            (t.c * t.ty - t.d * t.tx) / det, (t.b * t.tx - t.a * t.ty) / det};
}

bool GkAffineTransformIsIdentity(GkAffineTransform t)
{
    return GkAffineTransformEqualToTransform(t, GkAffineTransformIdentity);
}

// Compares exactly, so a transform combined with its inverse may miss the identity by rounding. A
// NaN entry makes a transform unequal even to itself.
bool GkAffineTransformEqualToTransform(GkAffineTransform t1, GkAffineTransform t2)
{
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

GkPoint GkPointApplyAffineTransform(GkPoint p, GkAffineTransform t) { return apply(&t, p.x, p.y); }

} // extern "C"
