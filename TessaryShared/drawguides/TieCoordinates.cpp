/*
 * Converts points between symbol space and units of the metrics rectangle. Each conversion checks
 * that the rectangle has area, then drops a result that is not finite; the overloads with an
 * optional path fall back to the finite test alone.
 */
#include "TessaryShared/drawguides/TieCoordinates.h"

#include "TessaryShared/geometry/SymbolPath.h"

#include <cmath>

namespace TessaryShared {

namespace {

bool hasArea(const SymbolPath &symbolPath)
{
    const GkRect rect = symbolPath.metricsRect();
    // Normalising divides by both sides, and denormalising with a zero side would fold different
    // points onto one line.
    return rect.size.width != 0 && rect.size.height != 0;
}

std::optional<GkPoint> finite(GkPoint point)
{
    if (std::isfinite(point.x) && std::isfinite(point.y))
        return point;
    return std::nullopt;
}

} // namespace

std::optional<GkPoint> normalizedPoint(GkPoint point, const SymbolPath &symbolPath)
{
    if (!hasArea(symbolPath))
        return std::nullopt;
    const auto normalized = symbolPath.normalize(point);
    return normalized ? finite(*normalized) : std::nullopt;
}

std::optional<GkPoint> denormalizedPoint(GkPoint point, const SymbolPath &symbolPath)
{
    if (!hasArea(symbolPath))
        return std::nullopt;
    return finite(symbolPath.unnormalize(point));
}

std::optional<GkPoint> normalizedPoint(GkPoint point, const std::optional<SymbolPath> &symbolPath)
{
    return symbolPath ? normalizedPoint(point, *symbolPath) : finite(point);
}

std::optional<GkPoint> denormalizedPoint(GkPoint point, const std::optional<SymbolPath> &symbolPath)
{
    return symbolPath ? denormalizedPoint(point, *symbolPath) : finite(point);
}

} // namespace TessaryShared
