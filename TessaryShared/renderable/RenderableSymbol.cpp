/*
 * Freezes a symbol into a snapshot, compares snapshots, and lets tie points be converted against a
 * whole symbol instead of a path. A snapshot is filled from the virtual getters of its source, and
 * later path lookups on it use its own stored outlines. Code here that needs an outline goes
 * through symbolPath, so a missing outline travels on as nullopt rather than as an error.
 */
#include "TessaryShared/renderable/RenderableSymbol.h"

#include "TessaryShared/drawguides/TieCoordinates.h"

#include <algorithm>

namespace TessaryShared {

RenderableSymbolSnapshot RenderableSymbol::snapshot() const
{
    // The local hides the method of the same name, hence this->. Reading into locals also fixes
    // the order of the calls, which constructor arguments would leave open.
    auto outlines = this->outlines();
    auto annotation = renderingAnnotation();
    auto mode = defaultRenderingMode();
    return RenderableSymbolSnapshot(std::move(outlines), std::move(annotation), mode, drawCache());
}

std::optional<SymbolPath> RenderableSymbol::symbolPath(const SymbolRenderingMetrics &using_) const
{
    return outlines().symbolPath(using_);
}

RenderableSymbolSnapshot::RenderableSymbolSnapshot(SymbolOutlines outlines,
                                                   std::optional<UnifiedSymbolAnnotation> renderingAnnotation,
                                                   std::optional<RenderingMode> defaultRenderingMode,
                                                   std::shared_ptr<DrawCache> drawCache)
    : outlines_(std::move(outlines)), renderingAnnotation_(std::move(renderingAnnotation)),
      defaultRenderingMode_(defaultRenderingMode), drawCache_(std::move(drawCache))
{
}

namespace {

// Two absent lists are equal, but an absent list differs from an empty one. Order counts: {(0,0),
// (1,1)} is not equal to {(1,1), (0,0)}.
bool samePoints(const std::optional<std::vector<GkPoint>> &a, const std::optional<std::vector<GkPoint>> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    // With both end iterators given, lists of different length compare unequal instead of one
    // being read past its end.
    return std::equal(a->begin(), a->end(), b->begin(), b->end(),
                      [](const GkPoint &p, const GkPoint &q) { return p.x == q.x && p.y == q.y; });
}

// Field by field; the anchors compared here since the platform point has no
// equality of its own.
bool sameAnnotation(const UnifiedSymbolAnnotation &a, const UnifiedSymbolAnnotation &b)
{
    // A field added to the annotation has to be added here too, or snapshots that differ only in
    // it would compare equal.
    return a.layerTree == b.layerTree && a.variableColorOrder == b.variableColorOrder
        && a.preferredWiggleDirection == b.preferredWiggleDirection && a.customWiggleAngle == b.customWiggleAngle
        && a.preferredRotationDirection == b.preferredRotationDirection
        && a.variableColorGaplessLooping == b.variableColorGaplessLooping
        && samePoints(a.rotationAnchorPoints, b.rotationAnchorPoints)
        && a.defaultVariableRendering == b.defaultVariableRendering
        && a.compatibilityVersion == b.compatibilityVersion;
}

} // namespace

bool operator==(const RenderableSymbolSnapshot &a, const RenderableSymbolSnapshot &b)
{
    if (a.renderingAnnotation_.has_value() != b.renderingAnnotation_.has_value())
        return false;
    // Both sides are present or both absent by now, so testing one makes both dereferences valid.
    if (a.renderingAnnotation_ && !sameAnnotation(*a.renderingAnnotation_, *b.renderingAnnotation_))
        return false;
    // The cache pointers are compared by address, so separate caches with the same contents still
    // make two snapshots differ.
    return a.outlines_ == b.outlines_ && a.defaultRenderingMode_ == b.defaultRenderingMode_
        && a.drawCache_ == b.drawCache_;
}

std::optional<GkPoint> normalizedPoint(GkPoint point, const SymbolRenderingMetrics &metrics,
                                       const RenderableSymbol &renderableSymbol)
{
    return normalizedPoint(point, renderableSymbol.symbolPath(metrics));
}

std::optional<GkPoint> denormalizedPoint(GkPoint point, const SymbolRenderingMetrics &metrics,
                                         const RenderableSymbol &renderableSymbol)
{
    return denormalizedPoint(point, renderableSymbol.symbolPath(metrics));
}

MainWeightMap<std::optional<SymbolPath>> masterDrawOutlines(const RenderableSymbol *symbol)
{
    return MainWeightMap<std::optional<SymbolPath>>::make([symbol](MainWeight master) -> std::optional<SymbolPath> {
        // The null test sits inside the callback, so a null symbol gives a map of empty entries.
        return symbol ? symbol->symbolPath(SymbolRenderingMetrics::drawConfig(master)) : std::nullopt;
    });
}

} // namespace TessaryShared
