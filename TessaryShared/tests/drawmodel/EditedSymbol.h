// A symbol whose draw guides the draw model edits, standing in for the
// application's drawn symbols: it keeps the annotation it is given and counts
// the writes, as those symbols register undo and save on every one. Shared by
// the draw-model tests and benchmarks.
#pragma once

#include "TessaryShared/drawmodel/AnnotationAccess.h"
#include "TessaryShared/geometry/SymbolOutlines.h"
#include "TessaryShared/renderable/RenderableSymbol.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TessaryShared::DrawModelTesting {

class EditedSymbol : public RenderableSymbol, public AnnotationAccess {
public:
    EditedSymbol(SymbolOutlines outlines, UnifiedSymbolAnnotation annotation)
        : outlines_(std::move(outlines)), annotation_(std::move(annotation))
    {
    }

    SymbolOutlines outlines() const override { return outlines_; }
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override { return annotation_; }
    std::optional<RenderingMode> defaultRenderingMode() const override { return std::nullopt; }
    std::shared_ptr<DrawCache> drawCache() const override { return cache_; }

    UnifiedSymbolAnnotation annotation() const override { return annotation_; }
    void setAnnotation(UnifiedSymbolAnnotation annotation) override
    {
        annotation_ = std::move(annotation);
        ++writes;
    }

    int writes = 0;

protected:
    SymbolOutlines outlines_;
    UnifiedSymbolAnnotation annotation_;
    std::shared_ptr<DrawCache> cache_ = std::make_shared<DrawCache>();
};

// The small ultralight, regular and black masters, each an outline at the
// point size with an advance of that size.
inline SymbolOutlines masterOutlines(const std::array<Platform::GkPathPtr, 3> &masters, double pointSize)
{
    std::vector<SymbolPath> paths;
    for (std::size_t m = 0; m < 3; ++m) {
        const SymbolRenderingMetrics metrics(MainWeight::allCases()[m].haldenWeight(), pointSize, HaldenScale::small);
        paths.emplace_back(metrics, masters[m].get(), pointSize, symbolCapHeightAt100 * pointSize / 100);
    }
    return SymbolOutlines(paths);
}

struct LayerSpec {
    std::string id;
    SubpathIndexSet subpaths;
};

// Layers under the root in the given order.
inline UnifiedSymbolAnnotation layeredAnnotation(const std::vector<LayerSpec> &layers)
{
    UnifiedSymbolAnnotation result;
    std::vector<std::string> ids;
    for (const LayerSpec &layer : layers) {
        result.layerTree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo(), layer.subpaths), layer.id);
        ids.push_back(layer.id);
    }
    result.layerTree.tree.setChildren(ids, LayerTree<UnifiedLayerInfo>::rootIdentifier);
    return result;
}

} // namespace TessaryShared::DrawModelTesting
