// Tie ends are stored normalised to the metrics rectangle of the symbol path
// they were placed on (origin (0, -capHeight), size (advance, capHeight)), so
// they do not depend on the point size; the geometry works in symbol space.
#pragma once

#include "TessaryShared/geometry/SymbolMetrics.h"
#include "platform/geometry/GkPath.h"

#include <optional>

namespace TessaryShared {

class SymbolPath;

// A point in symbol space in units of the metrics rectangle of a symbol path:
// ((x - minX) / width, (y - minY) / height). denormalizedPoint is the inverse:
// (minX + x * width, minY + y * height). A rectangle of zero width or height,
// or a result that is not finite, gives none: such a point is never stored or
// drawn. The forms that take a renderable symbol and metrics stand beside
// RenderableSymbol.
std::optional<GkPoint> normalizedPoint(GkPoint point, const SymbolPath &symbolPath);
std::optional<GkPoint> denormalizedPoint(GkPoint point, const SymbolPath &symbolPath);
// Where a symbol has no path at some metrics, the point stays as it is, if finite.
std::optional<GkPoint> normalizedPoint(GkPoint point, const std::optional<SymbolPath> &symbolPath);
std::optional<GkPoint> denormalizedPoint(GkPoint point, const std::optional<SymbolPath> &symbolPath);

} // namespace TessaryShared
