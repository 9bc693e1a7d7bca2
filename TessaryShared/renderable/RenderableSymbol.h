// Everything the system can draw: font symbols, symbols read from templates,
// the application's symbol objects, and frozen snapshots of any of them.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/geometry/SymbolOutlines.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/renderinginfo/RenderingMode.h"

#include <memory>
#include <optional>

namespace TessaryShared {

class RenderableSymbolSnapshot;

class RenderableSymbol {
public:
    virtual ~RenderableSymbol() = default;

    virtual SymbolOutlines outlines() const = 0;
    // None when the symbol has no annotation.
    virtual std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const = 0;
    // The mode the symbol prefers when the user chooses automatic.
    virtual std::optional<RenderingMode> defaultRenderingMode() const = 0;
    // Shared with every snapshot of the symbol.
    virtual std::shared_ptr<DrawCache> drawCache() const = 0;
    // The four values above, read in that order.
    virtual RenderableSymbolSnapshot snapshot() const;

    // The outline at the metrics from the symbol's outlines, or none.
    std::optional<SymbolPath> symbolPath(const SymbolRenderingMetrics &using_) const;

protected:
    RenderableSymbol() = default;
    RenderableSymbol(const RenderableSymbol &) = default;
    RenderableSymbol &operator=(const RenderableSymbol &) = default;
};

// A frozen copy of the values drawing needs. The draw cache is shared, not
// copied, so cache invalidations of the original reach every snapshot.
class RenderableSymbolSnapshot final : public RenderableSymbol {
public:
    RenderableSymbolSnapshot(SymbolOutlines outlines, std::optional<UnifiedSymbolAnnotation> renderingAnnotation,
                             std::optional<RenderingMode> defaultRenderingMode, std::shared_ptr<DrawCache> drawCache);

    SymbolOutlines outlines() const override { return outlines_; }
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override { return renderingAnnotation_; }
    std::optional<RenderingMode> defaultRenderingMode() const override { return defaultRenderingMode_; }
    std::shared_ptr<DrawCache> drawCache() const override { return drawCache_; }
    RenderableSymbolSnapshot snapshot() const override { return *this; }

    // Field by field; the draw caches by identity.
    friend bool operator==(const RenderableSymbolSnapshot &a, const RenderableSymbolSnapshot &b);

private:
    SymbolOutlines outlines_;
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation_;
    std::optional<RenderingMode> defaultRenderingMode_;
    std::shared_ptr<DrawCache> drawCache_;
};

// Tie points against the symbol's path at the metrics (see TieCoordinates.h);
// without a path at the metrics the point stays as it is, if finite.
std::optional<GkPoint> normalizedPoint(GkPoint point, const SymbolRenderingMetrics &metrics,
                                       const RenderableSymbol &renderableSymbol);
std::optional<GkPoint> denormalizedPoint(GkPoint point, const SymbolRenderingMetrics &metrics,
                                         const RenderableSymbol &renderableSymbol);

// The outline at each master at the metrics the draw-on places ties with
// (small scale), as the layer edits file ties on it; none without a symbol.
MainWeightMap<std::optional<SymbolPath>> masterDrawOutlines(const RenderableSymbol *symbol);

} // namespace TessaryShared
