// Tie ends are stored normalised to the metrics rectangle of the symbol path
// they were placed on (origin (0, -capHeight), size (advance, capHeight)), so
// they do not depend on the point size; the geometry works in symbol space.
#pragma once

#include "TessaryShared/rendering/SymbolMetrics.h"
#include "platform/geometry/GkPath.h"

#include <optional>

namespace TessaryShared {

class RenderableSymbol;
class SymbolPath;

// A point in symbol space in units of the metrics rectangle of the symbol's
// path at the metrics: ((x - minX) / width, (y - minY) / height).
// denormalizedPoint is the inverse: (minX + x * width, minY + y * height).
// Without a path at the metrics both give the point unchanged. A rectangle of
// zero width or height, or a result that is not finite, gives none: such a
// point is never stored or drawn.
std::optional<GkPoint> normalizedPoint(GkPoint point, const SymbolRenderingMetrics &metrics,
                                       const RenderableSymbol &renderableSymbol);
std::optional<GkPoint> denormalizedPoint(GkPoint point, const SymbolRenderingMetrics &metrics,
                                         const RenderableSymbol &renderableSymbol);

// The same against a symbol path the caller already holds.
std::optional<GkPoint> normalizedPoint(GkPoint point, const SymbolPath &symbolPath);
std::optional<GkPoint> denormalizedPoint(GkPoint point, const SymbolPath &symbolPath);

} // namespace TessaryShared
