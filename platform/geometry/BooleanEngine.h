// The engine behind the boolean geometry services of PathOps.h. The services
// only check and forward; everything about how areas are combined (and what
// precision that has) lives behind this interface, so that a curve-preserving
// engine takes the place of the flattening one without touching callers.
#pragma once

#include "platform/geometry/PathOps.h"

namespace Platform::detail {

enum class BooleanOperation { unite, subtract, intersect, normalize };

class BooleanEngine {
public:
    virtual ~BooleanEngine() = default;

    // The area of op over a (and b; b is ignored by normalize), both filled with
    // rule, as non-overlapping contours oriented for the non-zero rule: outer
    // contours counter-clockwise with y up (positive signed area), holes
    // clockwise, one close element per contour. Null, empty or wholly
    // non-finite operands are empty; contours holding a non-finite coordinate
    // are left out.
    virtual GkPathPtr combine(BooleanOperation op, GkPathRef a, GkPathRef b, FillRule rule) const = 0;

    // Whether the filled areas of a and b share more than a sliver of area.
    virtual bool overlaps(GkPathRef a, GkPathRef b, FillRule rule) const = 0;
};

// The engine in use: curve-preserving, falling back on the flattening engine
// (and saying so in the log) for inputs it refuses.
const BooleanEngine &booleanEngine();

// The flattening engine alone: curves become lines within 0.01 units at
// point size 100. The fallback, and the reference that results are held to.
const BooleanEngine &flatteningBooleanEngine();

} // namespace Platform::detail
