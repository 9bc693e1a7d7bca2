/*
 * Keeps a rendering's layers together with a lookup that ranks their colour thresholds, and
 * derives pulse modes, flat lists and paired animations from them. The lookup is computed from the
 * layer set, so the constructor, the setter and modifyConstructedLayerSet each rebuild it after
 * the layers change. The remaining methods only read the layers.
 */
#include "TessaryShared/rendering/SymbolRenderingInfo.h"

#include <algorithm>

namespace TessaryShared {

// The lookup is built from the member, because the parameter has been moved from by then. This
// relies on the header declaring constructedLayerSet_ before variableColorThresholdLookup_, as
// members are initialised in declaration order.
SymbolRenderingInfo::SymbolRenderingInfo(UnifiedSymbolAnnotation annotation, SymbolPath symbolPath,
                                         std::optional<SymbolPathStore> interpolatableSymbolPathStore,
                                         LayerSet constructedLayerSet, std::optional<SymbolPath> drawMetricsPath)
    : annotation(std::move(annotation)), symbolPath(std::move(symbolPath)),
      interpolatableSymbolPathStore(std::move(interpolatableSymbolPathStore)),
      drawMetricsPath(std::move(drawMetricsPath)), backgroundColor(ColorDescriptor(ColorName::black)),
      constructedLayerSet_(std::move(constructedLayerSet)),
      variableColorThresholdLookup_(makeThresholdLookup(constructedLayerSet_))
{
}

void SymbolRenderingInfo::setConstructedLayerSet(LayerSet layers)
{
    constructedLayerSet_ = std::move(layers);
    variableColorThresholdLookup_ = makeThresholdLookup(constructedLayerSet_);
}

SymbolRenderingInfo::Operation::DrawMode SymbolRenderingInfo::Operation::DrawMode::pulsed() const
{
    if (const auto amount = eraseAmount())
        return erase(*amount * 0.3);
    // A mode that is not an erase holds a fill, so the pointer is not null here.
    const ColorDescriptor &color = *fillColor();
    if (!color.hierarchyLevel)
        return fill(color.layeringOpacity(Percentage(0.3f)));
    // Repeated pulsing swings rather than fades: primary gives secondary, secondary gives
    // tertiary, and tertiary goes back to secondary.
    const bool toSecondary = *color.hierarchyLevel == HierarchyLevel::primary
                             || *color.hierarchyLevel == HierarchyLevel::tertiary;
    return fill(color.withHierarchyLevel(toSecondary ? HierarchyLevel::secondary : HierarchyLevel::tertiary));
}

std::map<Percentage, int> SymbolRenderingInfo::makeThresholdLookup(const LayerSet &layers)
{
    // Percentage orders and compares by whole percent, so the map both
    // removes duplicates and sorts.
    std::map<Percentage, int> lookup;
    for (const auto &layer : layers.layers)
        if (layer.info.variableThreshold)
            lookup.emplace(*layer.info.variableThreshold, 0);
    // Ranks can be given only once every threshold is in. Thresholds of 50, 25 and 50 % leave two
    // entries: 25 % at 0 and 50 % at 1.
    int position = 0;
    for (auto &entry : lookup)
        entry.second = position++;
    return lookup;
}

std::vector<SymbolRenderingInfo::Operation> SymbolRenderingInfo::operations() const
{
    std::vector<Operation> result;
    result.reserve(constructedLayerSet_.layers.size());
    for (const auto &layer : constructedLayerSet_.layers)
        result.push_back(layer.info);
    return result;
}

std::set<std::int64_t> SymbolRenderingInfo::motionGroups() const
{
    std::set<std::int64_t> groups;
    for (const auto &layer : constructedLayerSet_.layers)
        groups.insert(layer.info.motionGroup);
    return groups;
}

std::pair<std::map<std::size_t, SymbolRenderingInfo::DrawModeRecipe>,
          std::map<std::size_t, SymbolRenderingInfo::DrawModeRecipe>>
SymbolRenderingInfo::pairedDrawModeRecipes(const std::set<std::size_t> &mainLayers,
                                           const std::set<std::size_t> &secondLayers,
                                           const SymbolRenderingInfo &mainInput,
                                           const std::optional<SymbolRenderingInfo> &secondInput, double duration)
{
    static constexpr SymbolAnimationCurvePoints curve{0.33, 0, 0.67, 1};
    std::map<std::size_t, DrawModeRecipe> first, second;
    const auto &mainSet = mainInput.constructedLayerSet().layers;
    auto i = mainLayers.begin();
    auto j = secondLayers.begin();
    for (; i != mainLayers.end() && j != secondLayers.end(); ++i, ++j) {
        // A skipped pair still advances both iterators, so later pairs keep their partners.
        // Without a second rendering both maps come back empty.
        if (*i >= mainSet.size() || !secondInput || *j >= secondInput->constructedLayerSet().layers.size())
            continue;
        DrawModeRecipe recipe(mainSet[*i].info.drawMode,
                              {DrawModeRecipe::Segment::animate(
                                  secondInput->constructedLayerSet().layers[*j].info.drawMode, curve, duration)});
        // Both maps get the same recipe, running from the main layer's mode to the second's; the
        // second map does not hold a reversed one.
        first.emplace(*i, recipe);
        second.emplace(*j, std::move(recipe));
    }
    return {std::move(first), std::move(second)};
}

} // namespace TessaryShared
