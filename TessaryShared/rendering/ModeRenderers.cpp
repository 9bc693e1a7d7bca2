/*
 * Turns a symbol's annotation into rendering info, a list of shapes paired with fill or erase
 * operations, for four colouring styles. Each render method hands renderShared a fallback colour
 * and a conversion. The conversion builds the deliverable layers, keptLayers picks those that
 * carry info for the style, and convert pairs their shapes with what layerOperation returns. The
 * styles differ in the info they pick and in the colour callback. A conversion without a result
 * leads to one fill over the whole outline, while a missing outline or annotation ends the render
 * with nullopt.
 */
#include "TessaryShared/rendering/ModeRenderers.h"

#include "TessaryShared/annotation/OutgoingLayerSets.h"

#include <algorithm>

namespace TessaryShared {

namespace {

using Operation = SymbolRenderingInfo::Operation;
using DrawMode = Operation::DrawMode;
using OperationLayers = ConstructedLayerSet<Operation>;

// Inactive variable-colour layers show at 30 %.
constexpr float inactiveOpacityFactor = 0.3f;

// Scales the opacity the colour already has instead of replacing it, so factors stack: 0.5 with a
// factor of 0.3 gives 0.15. The colour is taken by value, so the caller's descriptor stays as it
// was.
ColorDescriptor withOpacityFactor(ColorDescriptor color, float factor)
{
    color.opacity = Percentage(color.opacity.floatValue * factor);
    return color;
}

// Passing nullopt clears the level, which later sends the colour down the opacity branch of
// layerOperation.
ColorDescriptor withLevel(ColorDescriptor color, std::optional<HierarchyLevel> level)
{
    color.hierarchyLevel = level;
    return color;
}

ColorDescriptor plainDescriptor(const ColorName &name)
{
    return ColorDescriptor(name);
}

// A kept layer of the mode: its shape and that mode's info.
template <class Info>
struct KeptLayer {
    // Both pointers lead into the ConstructedLayerSet given to keptLayers and own nothing, so that
    // set must stay alive and unmodified while a KeptLayer is in use.
    const ConstructedShape *shape;
    const Info *info;
};

// Keeps the layers for which pick finds an info, in their original order. Pick has to return a
// reference to the optional inside the layer: if it returned a copy, the stored info pointer would
// dangle as soon as the loop step ended.
template <class Info, class Pick>
std::vector<KeptLayer<Info>> keptLayers(const ConstructedLayerSet<DeliverableLayerInfo> &deliverables, Pick pick)
{
    std::vector<KeptLayer<Info>> kept;
    for (const auto &layer : deliverables.layers)
        if (const auto &info = pick(layer.info))
            kept.push_back({&layer.shape, &*info});
    return kept;
}

// Turns the kept layers into operations with a per-layer colour.
template <class Info, class Colour>
std::optional<OperationLayers> convert(const std::vector<KeptLayer<Info>> &kept,
                                       const UnifiedSymbolAnnotation &annotation,
                                       std::optional<VariableMode> rendererMode,
                                       std::optional<Percentage> threshold, Colour colour)
{
    // No layer for this mode is reported as nullopt, not as an empty set, because renderShared
    // tests for nullopt to decide on the fallback layer.
    if (kept.empty())
        return std::nullopt;
    // Resolved once per annotation, so the operations of one symbol share the same variable mode.
    const auto mode = resolvedVariableMode(rendererMode, annotation);
    OperationLayers result;
    result.layers.reserve(kept.size());
    for (const auto &layer : kept)
        result.layers.push_back(ConstructedLayer<Operation>(
            layerOperation(colour(*layer.info), layer.info->sharedRenderingInfo, mode, threshold), *layer.shape));
    return result;
}

// Builds a single layer that fills every subpath of the outline with one colour. Its motion group
// is 0, its flags are off and it has no variable threshold, so variable colour does not affect it.
OperationLayers fallbackLayers(const SymbolPath &path, const ColorDescriptor &color)
{
    // The shape names subpaths by index, so the keys are gathered from the same path that will be
    // drawn.
    SubpathIndexSet all;
    for (const auto &entry : subpathsByIndex(path.path().get()))
        all.insert(entry.first);
    Operation operation(DrawMode::fill(color), 0, false, false, {}, RailRoadTieStore(), false, false,
                        GradientInfo());
    OperationLayers layers;
    layers.layers.push_back(ConstructedLayer<Operation>(std::move(operation), ConstructedShape::subpathIndices(all)));
    return layers;
}

// The steps every mode shares: outline, annotation, conversion (or one
// fallback layer over all subpaths), reference outline, master outlines.
template <class Conversion>
std::optional<SymbolRenderingInfo> renderShared(const RenderableSymbol &symbol, const SymbolRenderingMetrics &metrics,
                                                const ColorDescriptor &fallbackColor, Conversion conversion)
{
    // The outline and the annotation are both required. Without either there is nothing to draw
    // and the render ends here, before any conversion work.
    auto path = symbol.symbolPath(metrics);
    if (!path)
        return std::nullopt;
    auto annotation = symbol.renderingAnnotation();
    if (!annotation)
        return std::nullopt;
    // A nullopt from the conversion is not a failure of the render: the symbol is still shown, in
    // the fallback colour.
    std::optional<OperationLayers> layers = conversion(*annotation);
    if (!layers)
        layers = fallbackLayers(*path, fallbackColor);
    // Asked for at fixed metrics, independent of the requested ones. It may be nullopt and is
    // passed on as such, since only the outline at the requested metrics is mandatory.
    auto reference = symbol.symbolPath(referenceRenderingMetrics);
    // Stays empty when the symbol has no draw cache.
    std::optional<SymbolPathStore> store;
    if (auto cache = symbol.drawCache())
        store = cache->interpolatableStore(symbol, *path);
    // The moves come last because the fallback layer and the draw cache above still read the path,
    // and the conversion reads the annotation.
    return SymbolRenderingInfo(std::move(*annotation), std::move(*path), std::move(store), std::move(*layers),
                               std::move(reference));
}

} // namespace

std::optional<VariableMode> resolvedVariableMode(std::optional<VariableMode> rendererMode,
                                                 const UnifiedSymbolAnnotation &annotation)
{
    // No renderer mode means the annotation is not consulted at all, and an explicit mode other
    // than default overrides it.
    if (!rendererMode)
        return std::nullopt;
    if (*rendererMode != VariableMode::default_)
        return rendererMode;
    return modeWith(*rendererMode, annotation.coercedVariableRendering());
}

// Prepares three paints, picks one as the layer's draw mode, and stores the active and inactive
// ones in the operation as well, so that both states remain available to its users. The colour is
// ignored for erasers.
Operation layerOperation(const ColorDescriptor &color, const SharedRenderingInfo &shared,
                         std::optional<VariableMode> variableMode, std::optional<Percentage> variableThreshold)
{
    // Each branch below sets all three, which is what allows them to be dereferenced without a
    // check afterwards.
    std::optional<DrawMode> paint, active, inactive;
    // Both conditions are needed: a layer at zero opacity without clearBehind is still a fill, and
    // a visible layer with clearBehind is filled too, with the flag passed on in the operation.
    if (shared.opacity.intValue() == 0 && shared.clearBehind) {
        paint = DrawMode::erase(1);
        active = DrawMode::erase(1);
        inactive = DrawMode::erase(0.3);
    } else if (!color.hierarchyLevel) {
        // Without a hierarchy level the inactive state is shown by fading: a colour at 0.8 opacity
        // becomes 0.24.
        paint = DrawMode::fill(color);
        active = DrawMode::fill(color);
        inactive = DrawMode::fill(withOpacityFactor(color, inactiveOpacityFactor));
    } else {
        // With a hierarchy level the two states are shown by level instead of opacity. The layer's
        // own level counts only for the plain paint, so a secondary layer turns primary when
        // active and tertiary when inactive.
        paint = DrawMode::fill(color);
        active = DrawMode::fill(withLevel(color, HierarchyLevel::primary));
        inactive = DrawMode::fill(withLevel(color, HierarchyLevel::tertiary));
    }

    DrawMode drawMode = *paint;
    // The threshold picks the paint only if both the renderer and the layer have one. An absent
    // variable mode also passes this test, since an empty optional differs from draw. In all other
    // cases the plain paint stays.
    if (variableThreshold && shared.variableThreshold && variableMode != VariableMode::draw) {
        const Percentage own = *shared.variableThreshold;
        // A layer with its own threshold at zero needs a value strictly above zero; otherwise it
        // would be active even at 0 %. Other layers become active on reaching their threshold: one
        // at 50 % is active at 50 % and inactive at 49 %.
        const bool isActive = own == Percentage::zero ? Percentage::zero < *variableThreshold
                                                      : *variableThreshold >= own;
        drawMode = isActive ? *active : *inactive;
    }

    Operation operation(drawMode, shared.motionGroup, shared.canPulse, shared.canRotate, shared.tags,
                        shared.drawRailRoadTies, shared.enableVariableDraw, shared.clearBehind,
                        shared.gradientInfo.value_or(GradientInfo()));
    // The layer's threshold and the renderer's value are stored separately, whichever paint was
    // chosen, and either may be nullopt.
    operation.variableThreshold = shared.variableThreshold;
    operation.variableDrawAmount = variableThreshold;
    // Keyed by whether the layer is active.
    operation.variableColors = std::map<bool, DrawMode>{{true, *active}, {false, *inactive}};
    operation.variableMode = variableMode;
    return operation;
}

// The callback ignores the layer info and returns the base colour, so layers differ only in shape
// and in shared settings such as erasing or thresholds.
std::optional<SymbolRenderingInfo> LayeredMonochromeRenderer::render(const RenderableSymbol &symbol,
                                                                     const SymbolRenderingMetrics &using_) const
{
    return renderShared(symbol, using_, baseColorDescriptor, [&](const UnifiedSymbolAnnotation &annotation)
                                                                 -> std::optional<OperationLayers> {
        // Annotations for releases before 4 have no monochrome layers.
        if (annotation.compatibilityVersion && *annotation.compatibilityVersion <= 3)
            return std::nullopt;
        // Held in a local variable because the kept layers point into it until convert has
        // returned.
        const auto deliverables = annotation.makeDeliverables();
        auto kept = keptLayers<LayeredMonochromeRenderingLayerInfo>(
            deliverables, [](const DeliverableLayerInfo &info) -> const auto & { return info.monochrome; });
        return convert(kept, annotation, variableMode, variableThreshold,
                       [&](const LayeredMonochromeRenderingLayerInfo &) { return baseColorDescriptor; });
    });
}

// Gives each layer a copy of the base colour with the layer's level in place of any level the base
// had. This sends it through the level branch of layerOperation when the level is set.
std::optional<SymbolRenderingInfo> HierarchicalRenderer::render(const RenderableSymbol &symbol,
                                                                const SymbolRenderingMetrics &using_) const
{
    return renderShared(symbol, using_, baseColorDescriptor, [&](const UnifiedSymbolAnnotation &annotation) {
        const auto deliverables = annotation.makeDeliverables();
        auto kept = keptLayers<HierarchicalRenderingLayerInfo>(
            deliverables, [](const DeliverableLayerInfo &info) -> const auto & { return info.hierarchical; });
        return convert(kept, annotation, variableMode, variableThreshold,
                       [&](const HierarchicalRenderingLayerInfo &info) {
                           return withLevel(baseColorDescriptor, info.level);
                       });
    });
}

std::optional<SymbolRenderingInfo> PaletteRenderer::render(const RenderableSymbol &symbol,
                                                           const SymbolRenderingMetrics &using_) const
{
    // The fallback layer needs a colour even when the palette is empty, and front() on an empty
    // vector is undefined, hence the test.
    const ColorDescriptor fallback =
        paletteColors.empty() ? plainDescriptor(ColorName::labelColor) : paletteColors.front();
    return renderShared(symbol, using_, fallback, [&](const UnifiedSymbolAnnotation &annotation) {
        const auto deliverables = annotation.makeDeliverables();
        // Palette has no layer info of its own here: it reads the hierarchical info and turns
        // levels into palette colours.
        auto kept = keptLayers<HierarchicalRenderingLayerInfo>(
            deliverables, [](const DeliverableLayerInfo &info) -> const auto & { return info.hierarchical; });
        // Finds the smallest level among the kept layers, needed only for two-colour palettes. The
        // emptiness test matters because min_element would return end(), which must not be
        // dereferenced.
        HierarchyLevel lowest = HierarchyLevel::primary;
        if (!kept.empty())
            lowest = std::min_element(kept.begin(), kept.end(), [](const auto &a, const auto &b) {
                         return a.info->level < b.info->level;
                     })->info->level;
        const std::size_t n = paletteColors.size();
        return convert(kept, annotation, variableMode, variableThreshold,
                       [&](const HierarchicalRenderingLayerInfo &info) {
                           // Two colours are shared out relative to the levels present: the
                           // smallest level gets the first colour and the others get the second.
                           // If all layers are secondary, all of them get the first colour.
                           if (n == 2)
                               return paletteColors[info.level == lowest ? 0 : 1];
                           // With three or more colours the level alone decides, whatever other
                           // levels are present: a symbol with only secondary layers uses the
                           // second colour. Entries after the third are not used.
                           if (n >= 3) {
                               switch (info.level) {
                               case HierarchyLevel::primary: return paletteColors[0];
                               case HierarchyLevel::secondary: return paletteColors[1];
                               default: return paletteColors[2];
                               }
                           }
                           return plainDescriptor(ColorName::black);
                       });
    });
}

// Takes colours from the layers' names. The base colour serves only for the fallback layer here; a
// provider may still return it for some names.
std::optional<SymbolRenderingInfo> MulticolorRenderer::render(const RenderableSymbol &symbol,
                                                              const SymbolRenderingMetrics &using_) const
{
    return renderShared(symbol, using_, baseColorDescriptor, [&](const UnifiedSymbolAnnotation &annotation) {
        const auto deliverables = annotation.makeDeliverables();
        auto kept = keptLayers<MulticolorRenderingLayerInfo>(
            deliverables, [](const DeliverableLayerInfo &info) -> const auto & { return info.multicolor; });
        return convert(kept, annotation, variableMode, variableThreshold,
                       [&](const MulticolorRenderingLayerInfo &info) {
                           // An empty std::function would throw when called, so without a provider
                           // the colour name is used directly.
                           ColorDescriptor color = colorProvider ? colorProvider(info.colorName)
                                                                 : plainDescriptor(info.colorName);
                           // The layer's opacity multiplies the colour's own: a provider colour at
                           // 0.5 on a layer at 0.4 gives 0.2.
                           return withOpacityFactor(std::move(color), info.sharedRenderingInfo.opacity.floatValue);
                       });
    });
}

AnySymbolRenderer AnySymbolRenderer::layeredMonochrome(ColorDescriptor base,
                                                       std::optional<Percentage> variableColorThreshold,
                                                       std::optional<VariableMode> variableMode, bool)
{
    // The gradient flag belongs to the rendering model; this renderer leaves it off.
    return LayeredMonochromeRenderer(std::move(base), variableColorThreshold, variableMode).eraseToAnySymbolRenderer();
}

AnySymbolRenderer AnySymbolRenderer::hierarchical(ColorDescriptor base, std::optional<Percentage> variableColorThreshold,
                                                  std::optional<VariableMode> variableMode)
{
    return HierarchicalRenderer(std::move(base), variableColorThreshold, variableMode).eraseToAnySymbolRenderer();
}

AnySymbolRenderer AnySymbolRenderer::palette(std::vector<ColorDescriptor> colors,
                                             std::optional<Percentage> variableColorThreshold,
                                             std::optional<VariableMode> variableMode)
{
    return PaletteRenderer(std::move(colors), variableColorThreshold, variableMode).eraseToAnySymbolRenderer();
}

AnySymbolRenderer AnySymbolRenderer::multicolor(ColorDescriptor base,
                                                std::function<ColorDescriptor(const ColorName &)> colorProvider,
                                                std::optional<Percentage> variableColorThreshold,
                                                std::optional<VariableMode> variableMode)
{
    // The provider is kept inside the renderer and called during render, so whatever it captures
    // must live as long as the renderer.
    return MulticolorRenderer(std::move(base), std::move(colorProvider), variableColorThreshold, variableMode)
        .eraseToAnySymbolRenderer();
}

} // namespace TessaryShared
