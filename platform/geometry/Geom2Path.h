// Conversion between the platform path and lib2geom's path vector, for callers
// that want its curve tools (exact bounds, winding, nearest points).
//
// A path vector cannot hold everything a platform path does: a close is the
// path's closed flag rather than an element, so repeated closes collapse into
// one, and a line back to the start just before a close merges into the close
// (lib2geom takes it as the closing segment). Lines, quadratics and cubics
// keep their kinds both ways.
#pragma once

#include "platform/geometry/GkPathPtr.h"

#include <2geom/pathvector.h>

namespace Platform {

// One Geom::Path per contour (a lone move gives a path without curves); a
// closed contour is a closed Geom::Path. Contours holding a non-finite
// coordinate are left out, since lib2geom requires finite coordinates.
Geom::PathVector toPathVector(GkPathRef path);

// Lines, quadratic and cubic Béziers become line, quadratic and cubic elements;
// any other curve (arcs, higher-order Béziers, s-basis curves) is approximated
// by cubics within 0.001 units. A closed Geom::Path ends with one close element.
GkPathPtr fromPathVector(const Geom::PathVector &paths);

} // namespace Platform
