/*
 * Gathers what a template export needs from a symbol: one outline per master weight, then the ties
 * and subpaths of the annotation's layers for that weight.
 */
#include "TessaryShared/templates/DrawTemplateExport.h"

#include <cstdint>
#include <utility>

namespace TessaryShared::DrawTemplateExport {

ExportablePathsAndTies makeExportablePathsAndTies(const SymbolOutlines &from, const UnifiedSymbolAnnotation &annotation)
{
    const MasterPaths paths = MasterPaths::make([&](MainWeight weight) {
        std::optional<SymbolPath> path = symbolPath(from.vxlSymbol(), SymbolRenderingMetrics::drawConfig(weight));
        // Throwing from inside the callback abandons the whole export before any ties are
        // collected.
        if (!path)
            throw OutlinesUnavailableError::missingPaths();
        return std::move(*path);
    });
    const auto layers = annotation.layerTree.layers(annotation.layerTree.rootID());
    const MasterDrawData ties = MasterDrawData::make([&](MainWeight weight) {
        LayerDrawDataMap map;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const Layer<UnifiedLayerInfo> &layer = layers[i].second;
            // Only the ties vary with the weight; the subpath indices are the same in all three
            // masters.
            map[static_cast<std::int64_t>(i)] = ContextDrawData{layer.info.drawRailRoadTies[weight].ties,
                                                                layer.subpathIndices};
        }
        return map;
    });
    return {paths, ties};
}

} // namespace TessaryShared::DrawTemplateExport
