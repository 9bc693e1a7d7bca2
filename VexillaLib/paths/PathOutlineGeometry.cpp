/*
 * Answers geometric questions about outlines: the outline of a stroke, how two paths relate, and a
 * point that lies inside a path. interiorPoint builds on strokedOutline and tests the points it
 * yields, while relationship works on its own, from a plain box test to path subtraction.
 */
#include "VexillaLib/paths/Path.h"

#include "platform/geometry/PathOps.h"

#include <algorithm>
#include <cmath>

namespace VexillaLib {

namespace {

const double kMiterLimit = std::sqrt(2.0);

// Boxes that only touch count as intersecting, such as x ranges 0 to 1 and 1 to 2. A null box
// meets nothing.
bool boxesIntersect(GkRect a, GkRect b)
{
    if (GkRectIsNull(a) || GkRectIsNull(b))
        return false;
    return a.origin.x <= b.origin.x + b.size.width && b.origin.x <= a.origin.x + a.size.width
        && a.origin.y <= b.origin.y + b.size.height && b.origin.y <= a.origin.y + a.size.height;
}

} // namespace

Platform::GkMutablePathPtr strokedOutline(GkPathRef path, double width)
{
    // A pen of no (or no real) width draws nothing to outline.
    if (width == 0 || !std::isfinite(width))
        return Platform::GkMutablePathPtr::copyOf(path);
    Platform::GkPathPtr stroke;
    if (width < 0.2) {
        // The stroker is unreliable for hairlines: stroke a scaled-up copy instead.
        const double c = 0.2 / width;
        // For a width of 0.05, c is 4: the copy is drawn four times larger with a pen of 0.2, and
        // scaling back by 1/4 gives the pen its 0.05.
        const GkAffineTransform up = GkAffineTransformMakeScale(c, c);
        const GkAffineTransform down = GkAffineTransformMakeScale(1 / c, 1 / c);
        Platform::GkPathPtr scaled = Platform::GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(path, &up));
        Platform::GkPathPtr wide = Platform::strokedPath(scaled.get(), 0.2, Platform::LineCap::square,
                                                         Platform::LineJoin::miter, kMiterLimit);
        stroke = Platform::GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(wide.get(), &down));
    } else {
        stroke = Platform::strokedPath(path, width, Platform::LineCap::square, Platform::LineJoin::miter, kMiterLimit);
    }
    Platform::GkPathPtr normalized = Platform::normalized(stroke.get());
    return Platform::GkMutablePathPtr::copyOf(normalized.get());
}

// The answer depends on the argument order: contains means that nothing of the first path is left
// once the second is taken away. Equality must be tested before that, since equal paths leave
// nothing either and would be reported as contains.
Path::Relationship Path::relationship(GkPathRef of, GkPathRef to)
{
    if (!boxesIntersect(GkPathGetBoundingBox(of), GkPathGetBoundingBox(to)))
        return Relationship::none;
    if (GkPathEqualToPath(of, to))
        return Relationship::duplicate;
    if (!Platform::intersects(to, of))
        return Relationship::none;
    Platform::GkPathPtr rest = Platform::subtracting(of, to);
    return GkPathIsEmpty(rest.get()) ? Relationship::contains : Relationship::overlap;
}

std::optional<Gk::Point> interiorPoint(GkPathRef path)
{
    double width = 0.2;
    if (!GkPathIsEmpty(path)) {
        GkRect box = GkPathGetBoundingBox(path);
        // One percent of the shorter side, at most 0.2: a 10 by 4 box gives 0.04, a 100 by 50 box
        // gives 0.2.
        width = std::min(0.01 * std::min(box.size.width, box.size.height), 0.2);
    }
    Platform::GkMutablePathPtr outline = strokedOutline(path, width);
    std::optional<Gk::Point> found;
    Platform::forEachElement(outline, [&](const GkPathElement &e) {
        // The walk runs to its end, so later elements are skipped once a point is found. A close
        // has no points and would make the index below -1.
        if (found || e.type == kGkPathElementCloseSubpath)
            return;
        GkPoint candidate = e.points[Platform::pointCount(e.type) - 1];
        if (Platform::containsPoint(path, candidate))
            found = candidate;
    });
    return found;
}

} // namespace VexillaLib
