// The layer tree of an annotation: groups, layers and shape groups over a
// symbol's subpaths, generic in the per-layer information (Info). Node contents
// live in a Tree keyed by identifier; structural edits go through `tree`.
#pragma once

#include "TessaryShared/annotation/Tree.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/renderinginfo/RenderingInfoCoding.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <span>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace TessaryShared {

struct ConstructedShape;

using SubpathsByIndex = std::map<SubpathIndex, Platform::GkPathPtr>;

// One path holding, in ascending index order, the subpaths of `indices` that
// have an entry in `subpaths` (appended as they are, no union).
Platform::GkPathPtr pathUsing(const SubpathIndexSet &indices, const SubpathsByIndex &subpaths);
// The same over an ordered list, an index being a position in it; indices
// beyond the list are ignored.
Platform::GkPathPtr pathFromSubpaths(const SubpathIndexSet &indices, std::span<const Platform::GkPathPtr> subpaths);

// Fresh node identifiers: random upper-case UUID text unless a source is
// installed. Tests install a deterministic one for the lifetime of a Scope
// (process-wide, not synchronised: install it before any other thread makes trees).
class LayerTreeIDSource {
public:
    static std::string next();

    class Scope {
    public:
        explicit Scope(std::function<std::string()> source);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        std::function<std::string()> previous_;
    };
};

template <class Info>
struct Layer {
    Info info{};
    SubpathIndexSet subpathIndices;

    Layer() = default;
    Layer(Info info, SubpathIndexSet subpathIndices = {})
        : info(std::move(info)), subpathIndices(std::move(subpathIndices)) {}

    bool subpathIndexIsIncluded(SubpathIndex index) const { return subpathIndices.contains(index); }
    void setSubpathIndex(SubpathIndex index, bool isIncluded)
    {
        if (isIncluded)
            subpathIndices.insert(index);
        else
            subpathIndices.erase(index);
    }

    // Sums past the integer range saturate rather than wrap.
    Layer offsettingSubpathIndices(std::int64_t offset) const
    {
        Layer result{info, {}};
        for (SubpathIndex i : subpathIndices) {
            std::int64_t sum;
            if (__builtin_add_overflow(i.rawValue, offset, &sum))
                sum = offset > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
            result.subpathIndices.insert(SubpathIndex(sum));
        }
        return result;
    }

    template <class F>
    auto mapInfo(F &&transform) const -> Layer<std::decay_t<std::invoke_result_t<F &, const Info &>>>
    {
        return {transform(info), subpathIndices};
    }

    // The layer's subpaths from a map subpath index → path, ascending.
    Platform::GkPathPtr path(const SubpathsByIndex &subpaths) const { return pathUsing(subpathIndices, subpaths); }

    // The shared rendering properties of a per-mode info.
    decltype(auto) sharedRenderingInfo() const requires requires(const Info &i) { i.sharedRenderingInfo; }
    {
        return (info.sharedRenderingInfo);
    }
    decltype(auto) sharedRenderingInfo() requires requires(Info &i) { i.sharedRenderingInfo; }
    {
        return (info.sharedRenderingInfo);
    }

    // A flat layer object: the info's keys and "components".
    static Layer decode(const RenderingInfoDecoder &decoder) requires RenderingInfoCodable<Info>
    {
        Info info = decoder.decode<Info>();
        return Layer(std::move(info), decoder.decodeSubpathIndices());
    }
    void encode(RenderingInfoEncoder &encoder) const requires RenderingInfoCodable<Info>
    {
        encoder.encode(info);
        encoder.encodeSubpathIndices(subpathIndices);
    }

    friend bool operator==(const Layer &, const Layer &) = default;
};

template <class Info>
struct LayerSet {
    std::vector<Layer<Info>> layers;

    LayerSet() = default;
    explicit LayerSet(std::vector<Layer<Info>> layers) : layers(std::move(layers)) {}

    template <class F>
    auto mapInfo(F &&transform) const -> LayerSet<std::decay_t<std::invoke_result_t<F &, const Info &>>>
    {
        LayerSet<std::decay_t<std::invoke_result_t<F &, const Info &>>> result;
        result.layers.reserve(layers.size());
        for (const Layer<Info> &layer : layers)
            result.layers.push_back(layer.mapInfo(transform));
        return result;
    }

    // The transform gives an optional info; layers without one are left out.
    template <class F>
    auto compactMapInfo(F &&transform) const
        -> LayerSet<typename std::decay_t<std::invoke_result_t<F &, const Info &>>::value_type>
    {
        LayerSet<typename std::decay_t<std::invoke_result_t<F &, const Info &>>::value_type> result;
        for (const Layer<Info> &layer : layers)
            if (auto mapped = transform(layer.info))
                result.layers.push_back({std::move(*mapped), layer.subpathIndices});
        return result;
    }

    // A position outside the set holds no subpath, and setting there does nothing.
    bool subpathIndexIsIncludedInLayerAtIndex(SubpathIndex index, std::size_t layerIndex) const
    {
        return layerIndex < layers.size() && layers[layerIndex].subpathIndexIsIncluded(index);
    }
    void setSubpathIndex(SubpathIndex index, bool isIncluded, std::size_t layerIndex)
    {
        if (layerIndex < layers.size())
            layers[layerIndex].setSubpathIndex(index, isIncluded);
    }

    friend bool operator==(const LayerSet &, const LayerSet &) = default;
};

struct LayerGroup {
    std::string name;
    bool animateTogether = false;

    // "displayName" and "animateTogether", both required.
    static LayerGroup decode(const RenderingInfoDecoder &decoder);
    void encode(RenderingInfoEncoder &encoder) const;

    friend bool operator==(const LayerGroup &, const LayerGroup &) = default;
};

template <class Info>
struct ShapeGroup {
    Info info{};

    ShapeGroup() = default;
    explicit ShapeGroup(Info info) : info(std::move(info)) {}

    static ShapeGroup decode(const RenderingInfoDecoder &decoder) requires RenderingInfoCodable<Info>
    {
        return ShapeGroup(decoder.decode<Info>());
    }
    void encode(RenderingInfoEncoder &encoder) const requires RenderingInfoCodable<Info> { encoder.encode(info); }

    friend bool operator==(const ShapeGroup &, const ShapeGroup &) = default;
};

template <class Info>
class LayerTree {
public:
    // group, layer, shapeGroup, in this order.
    using Node = std::variant<LayerGroup, Layer<Info>, ShapeGroup<Info>>;
    using NodeTree = Tree<std::string, Node>;
    using IdentifiedLayer = std::pair<std::string, Layer<Info>>;

    static constexpr const char *rootIdentifier = "root";
    static constexpr const char *rootName = "Root";

    NodeTree tree;

    // Only the root: "root" holding group "Root" (no children list yet).
    LayerTree()
    {
        tree.rootID = rootIdentifier;
        tree.setContent(LayerGroup{rootName, false}, rootIdentifier);
    }

    explicit LayerTree(const LayerSet<Info> &layerSet) : LayerTree()
    {
        std::vector<std::string> ids;
        ids.reserve(layerSet.layers.size());
        for (const Layer<Info> &layer : layerSet.layers) {
            ids.push_back(newID());
            tree.setContent(layer, ids.back());
        }
        tree.setChildren(std::move(ids), rootIdentifier);
    }

    const std::string &rootID() const { return rootID_; }

    static std::string newID() { return LayerTreeIDSource::next(); }

    std::optional<Layer<Info>> layer(const std::string &id) const { return nodeAs<Layer<Info>>(id); }
    // Replaces whatever the node held; none changes nothing. Never attaches the identifier.
    void setLayer(const std::string &id, std::optional<Layer<Info>> layer)
    {
        if (layer)
            tree.setContent(std::move(*layer), id);
    }

    std::optional<LayerGroup> group(const std::string &id) const { return nodeAs<LayerGroup>(id); }
    void setGroup(const std::string &id, std::optional<LayerGroup> group)
    {
        if (group)
            tree.setContent(std::move(*group), id);
    }

    std::optional<ShapeGroup<Info>> shapeGroup(const std::string &id) const { return nodeAs<ShapeGroup<Info>>(id); }

    // The layers at or below id, depth-first in child order, layers inside
    // shape groups included. Children stored under a layer are not visited.
    std::vector<IdentifiedLayer> layers(const std::string &id) const
    {
        std::vector<IdentifiedLayer> result;
        collectLayers(id, result);
        return result;
    }

    std::vector<IdentifiedLayer> identifiedLayers() const { return layers(rootID_); }

    // The subpaths at or below id: a layer's own set, the union over the
    // layers of a group or shape group. None for an identifier the tree
    // lacks or a node without layers.
    std::optional<SubpathIndexSet> subpathIndices(const std::string &underID) const
    {
        const std::vector<IdentifiedLayer> found = layers(underID);
        if (found.empty())
            return std::nullopt;
        SubpathIndexSet result;
        for (const auto &[id, layer] : found)
            result.insert(layer.subpathIndices.begin(), layer.subpathIndices.end());
        return result;
    }

    LayerSet<Info> layerSet() const { return LayerSet<Info>(allLayers()); }

    std::vector<Layer<Info>> allLayers() const
    {
        std::vector<Layer<Info>> result;
        for (auto &[id, layer] : identifiedLayers())
            result.push_back(std::move(layer));
        return result;
    }

    bool subpathIndexIsIncluded(SubpathIndex index, const std::string &layerID) const
    {
        const Node *node = tree.findContent(layerID);
        const auto *l = node ? std::get_if<Layer<Info>>(node) : nullptr;
        return l && l->subpathIndexIsIncluded(index);
    }

    void setSubpathIndex(SubpathIndex index, bool isIncluded, const std::string &layerID)
    {
        if (auto l = layer(layerID)) {
            l->setSubpathIndex(index, isIncluded);
            tree.setContent(std::move(*l), layerID);
        }
    }

    // Whether some layer or shape group reached from the root has a matching
    // info. A shape group's own info is tested, its children are not.
    template <class Pred>
    bool containsInfo(Pred &&predicate) const
    {
        return firstInfoPointer(rootID_, predicate) != nullptr;
    }

    // The same walk below a given node.
    template <class Pred>
    bool containsInfo(const std::string &id, Pred &&predicate) const
    {
        return firstInfoPointer(id, predicate) != nullptr;
    }

    template <class Pred>
    std::optional<Info> firstInfo(Pred &&predicate) const
    {
        if (const Info *info = firstInfoPointer(rootID_, predicate))
            return *info;
        return std::nullopt;
    }

    // The same walk starting at a given node (its children are searched).
    template <class Pred>
    std::optional<Info> firstInfo(const std::string &id, Pred &&predicate) const
    {
        if (const Info *info = firstInfoPointer(id, predicate))
            return *info;
        return std::nullopt;
    }

    // Every stored layer and shape group, attached or not.
    template <class F>
    void modifyInfo(F &&transform)
    {
        tree.modifyContent([&](const Node &node) { return mapNode(node, [&](const Info &info) { return transform(info); }); });
    }

    // The node and its descendants, pre-order; the transform gets (identifier, info).
    template <class F>
    void modifyInfoOfDescendantsOf(const std::string &id, F &&transform)
    {
        tree.modifyContentOfDescendantsOfID(id, [&](const std::string &nodeID, const Node &node) {
            return mapNode(node, [&](const Info &info) { return transform(nodeID, info); });
        });
    }

    // The shape of a layer or shape group; resolve maps an info to an action
    // or none. Defined with the shape types in ConstructedShape.h.
    template <class Resolve>
    std::optional<ConstructedShape> constructedShape(const std::string &id, Resolve &&resolve) const;

    // A text outline for debugging; nothing reads it back.
    std::string debugDescription() const
    {
        std::ostringstream out;
        out << "<root>\n";
        describeChildren(out, rootID_, "");
        return out.str();
    }

    friend bool operator==(const LayerTree &a, const LayerTree &b) { return a.rootID_ == b.rootID_ && a.tree == b.tree; }

private:
    template <class T>
    std::optional<T> nodeAs(const std::string &id) const
    {
        const Node *node = tree.findContent(id);
        if (const T *value = node ? std::get_if<T>(node) : nullptr)
            return *value;
        return std::nullopt;
    }

    void collectLayers(const std::string &id, std::vector<IdentifiedLayer> &out) const
    {
        const Node *node = tree.findContent(id);
        if (!node)
            return;
        if (const auto *l = std::get_if<Layer<Info>>(node)) {
            out.emplace_back(id, *l);
            return;
        }
        if (const auto *kids = tree.findChildren(id))
            for (const std::string &kid : *kids)
                collectLayers(kid, out);
    }

    template <class Pred>
    const Info *firstInfoPointer(const std::string &id, Pred &predicate) const
    {
        const auto *kids = tree.findChildren(id);
        if (!kids)
            return nullptr;
        for (const std::string &kid : *kids) {
            const Node *node = tree.findContent(kid);
            if (!node)
                continue;
            if (const auto *l = std::get_if<Layer<Info>>(node)) {
                if (predicate(l->info))
                    return &l->info;
            } else if (const auto *s = std::get_if<ShapeGroup<Info>>(node)) {
                if (predicate(s->info))
                    return &s->info;
            } else if (const Info *found = firstInfoPointer(kid, predicate)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class F>
    static Node mapNode(const Node &node, F &&transform)
    {
        if (const auto *l = std::get_if<Layer<Info>>(&node))
            return Layer<Info>(transform(l->info), l->subpathIndices);
        if (const auto *s = std::get_if<ShapeGroup<Info>>(&node))
            return ShapeGroup<Info>(transform(s->info));
        return node;
    }

    void describeChildren(std::ostringstream &out, const std::string &id, const std::string &indent) const
    {
        const auto *kids = tree.findChildren(id);
        if (!kids)
            return;
        for (std::size_t i = 0; i < kids->size(); ++i) {
            const std::string &kid = (*kids)[i];
            const bool last = i + 1 == kids->size();
            out << indent << (last ? "└─ " : "├─ ") << i << ": ";
            const Node *node = tree.findContent(kid);
            const std::string inner = indent + (last ? "   " : "│  ");
            if (!node) {
                out << "(empty) " << kid << "\n";
            } else if (const auto *g = std::get_if<LayerGroup>(node)) {
                out << "group \"" << g->name << "\"" << (g->animateTogether ? " (animates together)" : "") << "\n";
            } else if (const auto *l = std::get_if<Layer<Info>>(node)) {
                out << "layer {";
                const char *sep = "";
                for (SubpathIndex s : l->subpathIndices) {
                    out << sep << s.rawValue;
                    sep = ", ";
                }
                out << "}\n";
                describeBehavior(out, inner, l->info);
                continue; // a layer's children are never visited
            } else if (const auto *s = std::get_if<ShapeGroup<Info>>(node)) {
                out << "shape group\n";
                describeBehavior(out, inner, s->info);
            }
            describeChildren(out, kid, inner);
        }
    }

    static void describeBehavior(std::ostringstream &out, const std::string &indent, const Info &info)
    {
        if constexpr (std::is_same_v<Info, UnifiedLayerInfo>)
            out << indent << "  shape group behavior: " << MonochromeModes::rawValue(info.shapeGroupBehavior) << "\n";
    }

    std::string rootID_ = rootIdentifier;
};

} // namespace TessaryShared
