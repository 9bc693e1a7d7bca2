// The unified annotation reduced to one layer list per rendering mode: the
// deliverable info holds a layer's monochrome, multicolour and hierarchical
// infos side by side; the outgoing sets are the flat per-mode layer sets that
// custom-symbol records keep beside the tree.
#pragma once

#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/renderinginfo/ModeLayerInfos.h"
#include "TessaryShared/renderinginfo/RenderingInfoCoding.h"

#include <optional>
#include <string>
#include <vector>

namespace TessaryShared {

struct UnifiedSymbolAnnotation;

struct DeliverableLayerInfo {
    std::optional<LayeredMonochromeRenderingLayerInfo> monochrome;
    std::optional<MulticolorRenderingLayerInfo> multicolor;
    std::optional<HierarchicalRenderingLayerInfo> hierarchical;
    // The layer's tags in their order.
    std::vector<std::string> tags;

    // "monochrome", "multicolor", "hierarchical" as nested objects when
    // present, "tags" when not empty.
    static DeliverableLayerInfo decode(const RenderingInfoDecoder &decoder);
    void encode(RenderingInfoEncoder &encoder) const;

    friend bool operator==(const DeliverableLayerInfo &, const DeliverableLayerInfo &) = default;
};

struct OutgoingLayerSets {
    std::optional<LayerSet<LayeredMonochromeRenderingLayerInfo>> monochrome;
    std::optional<LayerSet<MulticolorRenderingLayerInfo>> multicolor;
    std::optional<LayerSet<HierarchicalRenderingLayerInfo>> hierarchical;

    OutgoingLayerSets() = default;
    // A mode is absent when the annotation has no set for it or its set holds
    // a shape group (which a flat set cannot carry).
    explicit OutgoingLayerSets(const UnifiedSymbolAnnotation &unifiedSymbolAnnotation);

    // {"monochrome": [...], "multicolor": [...], "hierarchical": [...]}, each when present.
    RenderingInfoJson encode() const;

    friend bool operator==(const OutgoingLayerSets &, const OutgoingLayerSets &) = default;
};

} // namespace TessaryShared
