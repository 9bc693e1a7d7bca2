// Older annotations kept one layer set per rendering mode; this joins them
// into one unified layer set. Also the two colours of a layer's automatic
// gradient and the border point a gradient of a given direction runs to.
#pragma once

#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "TessaryShared/renderinginfo/ModeLayerInfos.h"

#include "TessaryShared/renderinginfo/ColorName.h"

#include <optional>
#include <vector>

namespace TessaryShared {

class UnifiedLayerSetBuilder {
public:
    UnifiedLayerSetBuilder() = default;

    // Never fails: sets that do not describe the same layers fall back to
    // one unified layer per older layer; no set gives an empty set.
    LayerSet<UnifiedLayerInfo> makeUnifiedLayerSet(
        const std::optional<LayerSet<LayeredMonochromeRenderingLayerInfo>> &fromMonochrome,
        const std::optional<LayerSet<HierarchicalRenderingLayerInfo>> &hierarchical,
        const std::optional<LayerSet<MulticolorRenderingLayerInfo>> &multicolor) const;

    // Layer by layer, when the given sets have equal counts and every
    // position agrees on subpaths and flags; none otherwise.
    std::optional<LayerSet<UnifiedLayerInfo>> mergeLayerByLayer(
        const std::optional<LayerSet<LayeredMonochromeRenderingLayerInfo>> &monochrome,
        const std::optional<LayerSet<HierarchicalRenderingLayerInfo>> &hierarchical,
        const std::optional<LayerSet<MulticolorRenderingLayerInfo>> &multicolor) const;

    // One unified layer for every older layer: monochrome, then
    // hierarchical, then multicolor.
    LayerSet<UnifiedLayerInfo> layerPerLayer(
        const std::optional<LayerSet<LayeredMonochromeRenderingLayerInfo>> &monochrome,
        const std::optional<LayerSet<HierarchicalRenderingLayerInfo>> &hierarchical,
        const std::optional<LayerSet<MulticolorRenderingLayerInfo>> &multicolor) const;
};

namespace AutomaticGradient {
// The gradient's stops, lighter first for light colours and the derived
// lighter colour first for all others; the colour alone when it cannot be
// read as extended sRGB.
std::vector<GkColor> gradientColorForColor(const GkColor &color);

// CIE L* of an sRGB colour (components may lie outside 0…1), divided by 100.
double lightness(double red, double green, double blue);
} // namespace AutomaticGradient

struct UnitPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const UnitPoint &, const UnitPoint &) = default;
};

// The point on the border of the unit square (y down) towards which a
// gradient of the given direction runs: 0 gives (1, 0.5), π/2 (0.5, 0).
// Angles that are not finite count as 0.
UnitPoint unitPoint(double forAngle);

} // namespace TessaryShared
