// JSON form of layer trees and flat layer sets. A tree is the array of the
// root's children as node objects ("type" "layer", "group" or "shapeGroup");
// no identifiers are stored, so reading makes fresh ones (the root stays
// "root"). A flat layer set is an array of layer objects without "type".
// Reading and writing throw RenderingInfoCodingError; a failed read returns
// nothing partial.
#pragma once

#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/renderinginfo/RenderingInfoCoding.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TessaryShared {

namespace LayerTreeCodingKeys {
inline constexpr RenderingInfoCodingKey type{"type"};
inline constexpr RenderingInfoCodingKey displayName{"displayName"};
inline constexpr RenderingInfoCodingKey animateTogether{"animateTogether"};
inline constexpr RenderingInfoCodingKey children{"children"};
} // namespace LayerTreeCodingKeys

// Node kinds as coded: "layer", "group", "shapeGroup".
enum class LayerTreeCodableType { layer, group, shapeGroup };

namespace LayerTreeCodableTypes {
std::string_view rawValue(LayerTreeCodableType type);
// Exact, case-sensitive match.
std::optional<LayerTreeCodableType> fromRawValue(std::string_view text);
} // namespace LayerTreeCodableTypes

// Levels of node objects below the root (its children are level 1), read or written. Real annotations
// nest a few levels; the bound keeps hostile input from exhausting the stack,
// and writing refuses what reading would refuse.
inline constexpr std::size_t maxLayerTreeNestingDepth = 64;

namespace LayerTreeCodingDetail {

[[noreturn]] void throwTooDeep(bool writing);
const RenderingInfoJson &childrenArray(const RenderingInfoDecoder &decoder);
LayerTreeCodableType nodeType(const RenderingInfoDecoder &decoder);
void requireArray(const RenderingInfoJson &json);

template <class Info>
std::optional<RenderingInfoJson> encodeNode(const LayerTree<Info> &layerTree, const std::string &id, std::size_t depth);

template <class Info>
RenderingInfoJson encodeChildren(const LayerTree<Info> &layerTree, const std::string &id, std::size_t depth)
{
    RenderingInfoJson array = RenderingInfoJson::array();
    if (const auto *kids = layerTree.tree.findChildren(id))
        for (const std::string &kid : *kids)
            if (auto node = encodeNode(layerTree, kid, depth))
                array.push_back(std::move(*node));
    return array;
}

template <class Info>
std::optional<RenderingInfoJson> encodeNode(const LayerTree<Info> &layerTree, const std::string &id, std::size_t depth)
{
    using Tree = LayerTree<Info>;
    const typename Tree::Node *node = layerTree.tree.findContent(id);
    if (!node)
        return std::nullopt;
    if (depth > maxLayerTreeNestingDepth)
        throwTooDeep(true);
    RenderingInfoJson object = RenderingInfoJson::object();
    RenderingInfoEncoder encoder(object);
    LayerTreeCodableType type;
    if (const auto *layer = std::get_if<Layer<Info>>(node)) {
        encoder.encode(*layer);
        type = LayerTreeCodableType::layer;
    } else if (const auto *group = std::get_if<LayerGroup>(node)) {
        encoder.encode(*group);
        encoder.encodeJson(LayerTreeCodingKeys::children, encodeChildren(layerTree, id, depth + 1));
        type = LayerTreeCodableType::group;
    } else {
        encoder.encode(std::get<ShapeGroup<Info>>(*node));
        encoder.encodeJson(LayerTreeCodingKeys::children, encodeChildren(layerTree, id, depth + 1));
        type = LayerTreeCodableType::shapeGroup;
    }
    encoder.encode(LayerTreeCodingKeys::type, std::string(LayerTreeCodableTypes::rawValue(type)));
    return object;
}

// Stores a node read from `object` under a fresh identifier (children after
// their parent, in order) and returns that identifier.
template <class Info>
std::string insertNode(LayerTree<Info> &layerTree, const RenderingInfoJson &object, std::size_t depth);

template <class Info>
std::vector<std::string> insertChildren(LayerTree<Info> &layerTree, const RenderingInfoJson &array, std::size_t depth)
{
    std::vector<std::string> ids;
    ids.reserve(array.size());
    for (const RenderingInfoJson &child : array)
        ids.push_back(insertNode(layerTree, child, depth));
    return ids;
}

template <class Info>
std::string insertNode(LayerTree<Info> &layerTree, const RenderingInfoJson &object, std::size_t depth)
{
    if (depth > maxLayerTreeNestingDepth)
        throwTooDeep(false);
    const RenderingInfoDecoder decoder(object);
    const std::string id = LayerTree<Info>::newID();
    switch (nodeType(decoder)) {
    case LayerTreeCodableType::layer:
        // Children under a layer are never read.
        layerTree.tree.setContent(Layer<Info>::decode(decoder), id);
        break;
    case LayerTreeCodableType::group: {
        layerTree.tree.setContent(LayerGroup::decode(decoder), id);
        layerTree.tree.setChildren(insertChildren(layerTree, childrenArray(decoder), depth + 1), id);
        break;
    }
    case LayerTreeCodableType::shapeGroup: {
        layerTree.tree.setContent(ShapeGroup<Info>::decode(decoder), id);
        layerTree.tree.setChildren(insertChildren(layerTree, childrenArray(decoder), depth + 1), id);
        break;
    }
    }
    return id;
}

} // namespace LayerTreeCodingDetail

// The array of the root's children; nodes without content are left out, as
// is everything detached. A root that is not a group writes an empty array.
template <RenderingInfoCodable Info>
RenderingInfoJson encodeLayerTree(const LayerTree<Info> &layerTree)
{
    const auto *root = layerTree.tree.findContent(layerTree.rootID());
    if (!root || !std::holds_alternative<LayerGroup>(*root))
        return RenderingInfoJson::array();
    return LayerTreeCodingDetail::encodeChildren(layerTree, layerTree.rootID(), 1);
}

// A tree whose root "root" holds group "Root" with the read children (an
// empty children list for an empty array).
template <RenderingInfoCodable Info>
LayerTree<Info> decodeLayerTree(const RenderingInfoJson &json)
{
    LayerTreeCodingDetail::requireArray(json);
    LayerTree<Info> result;
    const std::string root = result.rootID();
    result.tree.setContent(LayerGroup{LayerTree<Info>::rootName, false}, root);
    result.tree.setChildren(LayerTreeCodingDetail::insertChildren(result, json, 1), root);
    return result;
}

template <RenderingInfoCodable Info>
RenderingInfoJson encodeLayerSet(const LayerSet<Info> &layerSet)
{
    RenderingInfoJson array = RenderingInfoJson::array();
    for (const Layer<Info> &layer : layerSet.layers)
        array.push_back(encodeRenderingInfo(layer));
    return array;
}

template <RenderingInfoCodable Info>
LayerSet<Info> decodeLayerSet(const RenderingInfoJson &json)
{
    LayerTreeCodingDetail::requireArray(json);
    LayerSet<Info> result;
    result.layers.reserve(json.size());
    for (const RenderingInfoJson &object : json)
        result.layers.push_back(decodeRenderingInfo<Layer<Info>>(object));
    return result;
}

} // namespace TessaryShared
