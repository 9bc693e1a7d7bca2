// Booleans that keep lines, quadratics and cubics as such. Both operands are
// cut at every crossing (their own included), each piece is classified by the
// winding numbers of both operands on either side of it (non-zero or even-odd),
// and the pieces that separate the result's inside from its outside are joined
// into contours.
//
// Inputs it cannot resolve reliably (more segments than it takes on, curves
// running too close together to separate, faces whose winding numbers
// disagree) are refused rather than answered wrongly; the engine in use then
// falls back on the flattening one.
#pragma once

#include "platform/geometry/BooleanEngine.h"

namespace Platform::detail {

struct CurveCombination {
    // Null when refused; otherwise as BooleanEngine::combine describes.
    GkPathPtr path;
    // Why the inputs were refused; null when they were not.
    const char *refusal = nullptr;
};

CurveCombination combineKeepingCurves(BooleanOperation op, GkPathRef a, GkPathRef b, FillRule rule);

} // namespace Platform::detail
