// Geometry services on the platform path: containment, booleans, normalisation
// and stroking. Every operation uses the non-zero winding rule unless a rule is
// passed. Results are new paths (create rule, wrapped), one close element per
// output contour. Empty or null operands are empty paths; nothing throws.
#pragma once

#include "platform/geometry/GkPathPtr.h"

namespace Platform {

enum class FillRule { nonZero, evenOdd };
enum class LineCap { butt = 0, round = 1, square = 2 };
enum class LineJoin { miter = 0, round = 1, bevel = 2 };

// Whether point lies inside path under rule (points on the boundary may go either way).
bool containsPoint(GkPathRef path, GkPoint point, FillRule rule = FillRule::nonZero);

GkPathPtr unionOf(GkPathRef a, GkPathRef b, FillRule rule = FillRule::nonZero);
GkPathPtr subtracting(GkPathRef a, GkPathRef b, FillRule rule = FillRule::nonZero);
GkPathPtr intersection(GkPathRef a, GkPathRef b, FillRule rule = FillRule::nonZero);
// The area path fills, as non-overlapping contours (outer contours and holes).
GkPathPtr normalized(GkPathRef path, FillRule rule = FillRule::nonZero);
// Whether the filled areas of a and b overlap with non-zero area.
bool intersects(GkPathRef a, GkPathRef b, FillRule rule = FillRule::nonZero);
// Whether a side of the rectangle crosses the path or the rectangle overlaps
// the area the path fills (a rectangle of negative size counts as its mirror
// image). False for a rectangle with a coordinate that is not finite.
bool intersectsRect(GkPathRef path, GkRect rect, FillRule rule = FillRule::nonZero);

// The filled outline of stroking path with a pen of the given width. miterLimit is
// the largest ratio of miter length to line width before a miter join is bevelled.
GkPathPtr strokedPath(GkPathRef path, double width, LineCap cap, LineJoin join, double miterLimit);

} // namespace Platform
