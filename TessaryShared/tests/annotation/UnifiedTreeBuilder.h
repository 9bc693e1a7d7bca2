// Builds unified layer trees for tests: layers, groups and shape groups with
// short predictable identifiers ("L0", "G1", "S2", ...).
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"

#include <functional>
#include <string>

namespace UnifiedTreeTesting {

using TessaryShared::UnifiedLayerInfo;

struct TreeBuilder {
    using Info = UnifiedLayerInfo;
    using Order = TessaryShared::UnifiedSymbolAnnotation::VariableColorOrder;

    TessaryShared::LayerTree<Info> tree;
    // One counter serves layers, groups and shape groups, so no number is used twice: a layer, a
    // group and another layer become L0, G1 and L2.
    int next = 0;

    // Without indices a layer covers the subpath after the previous one's.
    std::string layer(const std::string &parent, Info info, TessaryShared::SubpathIndexSet indices = {})
    {
        const std::string id = "L" + std::to_string(next++);
        // The counter has already moved on here, so the default subpath index is the number in the
        // id plus one: L0 gets 1. Groups use up numbers too, so after L0 and G1 the layer L2 gets
        // 3. Passing an empty set counts as passing none.
        tree.tree.setContent(TessaryShared::Layer<Info>(std::move(info),
                                                        indices.empty() ? TessaryShared::SubpathIndexSet{next} : indices),
                             id);
        tree.tree.appendID(id, parent);
        return id;
    }
    std::string group(const std::string &parent, bool animateTogether)
    {
        const std::string id = "G" + std::to_string(next++);
        tree.tree.setContent(TessaryShared::LayerGroup{id, animateTogether}, id);
        tree.tree.appendID(id, parent);
        return id;
    }
    std::string shapeGroup(const std::string &parent, Info info)
    {
        const std::string id = "S" + std::to_string(next++);
        tree.tree.setContent(TessaryShared::ShapeGroup<Info>(std::move(info)), id);
        tree.tree.appendID(id, parent);
        return id;
    }
    TessaryShared::UnifiedSymbolAnnotation annotation(Order order = Order::frontToBack) const
    {
        return TessaryShared::UnifiedSymbolAnnotation(tree, order);
    }
};

inline UnifiedLayerInfo drawing() { return UnifiedLayerInfo::defaultValue(); }
// The info comes in by value, so the change cannot reach the caller's object and one base info can
// serve several layers, as in with(drawing(), automatic).
inline UnifiedLayerInfo with(UnifiedLayerInfo info, const std::function<void(UnifiedLayerInfo &)> &change)
{
    return info.modifying(change);
}
inline const auto automatic = [](UnifiedLayerInfo &i) { i.useAutovariable = true; };

} // namespace UnifiedTreeTesting
