// Annotations read from templates brought into the framework: a core layer
// tree becomes a unified annotation with one group per motion group ("Group
// N", numbered from the back); older per-mode layer sets become per-mode
// layer sets of the framework, which the layer-set merge joins.
//
// Not the inverse of the export: groups, tags, variable participation, ties,
// gradients and the animation preferences are not rebuilt.
#pragma once

#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/renderinginfo/ColorName.h"
#include "TessaryShared/renderinginfo/ModeLayerInfos.h"

#include "VexillaLib/layers/Colors.h"
#include "VexillaLib/layers/LayerInfo.h"
#include "VexillaLib/layers/LayerSet.h"
#include "VexillaLib/layers/LayerTree.h"

#include <algorithm>
#include <optional>
#include <string>

namespace TessaryShared {

// The annotation of a core tree. Fresh random identifiers on every call.
UnifiedSymbolAnnotation unifiedAnnotation(const VexillaLib::LayerTree &tree);

// Adds the core layer (a layer node, or a shape group holding its shapes) as
// the new first child of parent.
void addUnifiedNode(const VexillaLib::LayerTree::Layer &layer, LayerTree<UnifiedLayerInfo> &to,
                    const std::string &parent);
// Adds the shape as the new last child of parent.
void addUnifiedNode(const VexillaLib::LayerTree::Shape &shape, LayerTree<UnifiedLayerInfo> &to,
                    const std::string &parent);

// Older per-mode layer sets, layer by layer in the same order.
LayerSet<LayeredMonochromeRenderingLayerInfo>
layeredMonochromeRenderingInfo(const VexillaLib::LayerSet<VexillaLib::MonochromeInfo> &set);
LayerSet<HierarchicalRenderingLayerInfo>
hierarchicalRenderingInfo(const VexillaLib::LayerSet<VexillaLib::HierarchicalInfo> &set);
LayerSet<MulticolorRenderingLayerInfo>
multicolorRenderingInfo(const VexillaLib::LayerSet<VexillaLib::MulticolorInfo> &set);

// The older sets of a template converted per mode and merged into one
// unified annotation.
UnifiedSymbolAnnotation unifiedAnnotation(const VexillaLib::LayerSetsContainer &legacy);

// Colour names across the two libraries, by raw text. The core side accepts
// any text, so the result is always present.
std::optional<VexillaLib::ColorName> vxlColorName(const ColorName &name);
ColorName tssColorName(const VexillaLib::ColorName &name);

// The unified level of the same name; never erase.
UnifiedLayerInfo::UnifiedHierarchyLevel unifiedHierarchyLevel(HierarchyLevel level);

// The smaller of upper and the larger of value and lower.
template <class T>
T clamped(const T &value, const T &lower, const T &upper)
{
    return std::min(upper, std::max(value, lower));
}

} // namespace TessaryShared
