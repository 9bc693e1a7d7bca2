// The four renderers, one per rendering mode. They share every step but the
// colour each layer gets: layered monochrome paints every layer with the
// base colour, hierarchical sets the layer's level on it, palette picks from
// a short list by level, multicolor asks a colour provider by the layer's
// colour name.
#pragma once

#include "TessaryShared/rendering/SymbolRenderer.h"
#include "TessaryShared/renderinginfo/ModeLayerInfos.h"

#include <functional>
#include <numeric>
#include <optional>
#include <vector>

namespace TessaryShared {

class LayeredMonochromeRenderer final : public SymbolRendererBase<LayeredMonochromeRenderer> {
public:
    LayeredMonochromeRenderer(ColorDescriptor baseColorDescriptor, std::optional<Percentage> variableThreshold,
                              std::optional<VariableMode> variableMode)
        : baseColorDescriptor(std::move(baseColorDescriptor)), variableThreshold(variableThreshold),
          variableMode(variableMode) {}

    std::optional<SymbolRenderingInfo> render(const RenderableSymbol &symbol,
                                              const SymbolRenderingMetrics &using_) const override;

    ColorDescriptor baseColorDescriptor;
    std::optional<Percentage> variableThreshold;
    std::optional<VariableMode> variableMode;
};

class HierarchicalRenderer final : public SymbolRendererBase<HierarchicalRenderer> {
public:
    HierarchicalRenderer(ColorDescriptor baseColorDescriptor, std::optional<Percentage> variableThreshold,
                         std::optional<VariableMode> variableMode)
        : baseColorDescriptor(std::move(baseColorDescriptor)), variableThreshold(variableThreshold),
          variableMode(variableMode) {}

    std::optional<SymbolRenderingInfo> render(const RenderableSymbol &symbol,
                                              const SymbolRenderingMetrics &using_) const override;

    ColorDescriptor baseColorDescriptor;
    std::optional<Percentage> variableThreshold;
    std::optional<VariableMode> variableMode;
};

class PaletteRenderer final : public SymbolRendererBase<PaletteRenderer> {
public:
    PaletteRenderer(std::vector<ColorDescriptor> paletteColors, std::optional<Percentage> variableThreshold,
                    std::optional<VariableMode> variableMode)
        : paletteColors(std::move(paletteColors)), variableThreshold(variableThreshold),
          variableMode(variableMode) {}

    std::optional<SymbolRenderingInfo> render(const RenderableSymbol &symbol,
                                              const SymbolRenderingMetrics &using_) const override;

    std::vector<ColorDescriptor> paletteColors;
    std::optional<Percentage> variableThreshold;
    std::optional<VariableMode> variableMode;
};

class MulticolorRenderer final : public SymbolRendererBase<MulticolorRenderer> {
public:
    using ColorProvider = std::function<ColorDescriptor(const ColorName &)>;

    MulticolorRenderer(ColorDescriptor baseColorDescriptor, ColorProvider colorProvider,
                       std::optional<Percentage> variableThreshold, std::optional<VariableMode> variableMode)
        : baseColorDescriptor(std::move(baseColorDescriptor)), colorProvider(std::move(colorProvider)),
          variableThreshold(variableThreshold), variableMode(variableMode) {}

    std::optional<SymbolRenderingInfo> render(const RenderableSymbol &symbol,
                                              const SymbolRenderingMetrics &using_) const override;

    ColorDescriptor baseColorDescriptor;
    ColorProvider colorProvider;
    std::optional<Percentage> variableThreshold;
    std::optional<VariableMode> variableMode;
};

// The operation of one layer: erasers (0 % and clear-behind) erase; the
// active and inactive paints of variable colour; the paint chosen by the
// threshold unless the mode is draw.
SymbolRenderingInfo::Operation layerOperation(const ColorDescriptor &color, const SharedRenderingInfo &shared,
                                              std::optional<VariableMode> variableMode,
                                              std::optional<Percentage> variableThreshold);

// The variable mode a renderer applies to an annotation: none stays none;
// default takes the annotation's own, else color.
std::optional<VariableMode> resolvedVariableMode(std::optional<VariableMode> rendererMode,
                                                 const UnifiedSymbolAnnotation &annotation);

template <class T>
T sum(const std::vector<T> &values)
{
    return std::accumulate(values.begin(), values.end(), T{});
}

// 0 for no values.
inline double average(const std::vector<double> &values)
{
    return values.empty() ? 0.0 : sum(values) / static_cast<double>(values.size());
}

} // namespace TessaryShared
