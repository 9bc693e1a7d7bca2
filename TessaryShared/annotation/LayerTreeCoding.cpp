/*
 * Turns node kinds and group fields of a layer tree into JSON and back, and holds the checks that
 * do not depend on the info type, so the header's templates can share them. For each node read,
 * nodeType picks the branch and childrenArray supplies the nested nodes of both kinds of group.
 * Malformed input ends in a thrown RenderingInfoCodingError, which stops the whole read.
 */
#include "TessaryShared/annotation/LayerTreeCoding.h"

#include <string>

namespace TessaryShared {

std::string_view LayerTreeCodableTypes::rawValue(LayerTreeCodableType type)
{
    switch (type) {
    case LayerTreeCodableType::layer: return "layer";
    case LayerTreeCodableType::group: return "group";
    case LayerTreeCodableType::shapeGroup: return "shapeGroup";
    }
    // Reached only by a value outside the enumerators. With no default label above, a compiler can
    // warn when a new kind has no case.
    return "layer";
}

std::optional<LayerTreeCodableType> LayerTreeCodableTypes::fromRawValue(std::string_view text)
{
    // Matching goes through rawValue, so the spellings live in one place. A new kind must join
    // this list as well, or it could be written but not read back.
    for (LayerTreeCodableType type : {LayerTreeCodableType::layer, LayerTreeCodableType::group, LayerTreeCodableType::shapeGroup})
        if (rawValue(type) == text)
            return type;
    return std::nullopt;
}

LayerGroup LayerGroup::decode(const RenderingInfoDecoder &decoder)
{
    LayerGroup group;
    group.name = decoder.decodeString(LayerTreeCodingKeys::displayName);
    group.animateTogether = decoder.decodeBool(LayerTreeCodingKeys::animateTogether);
    return group;
}

void LayerGroup::encode(RenderingInfoEncoder &encoder) const
{
    encoder.encode(LayerTreeCodingKeys::displayName, name);
    encoder.encode(LayerTreeCodingKeys::animateTogether, animateTogether);
}

namespace LayerTreeCodingDetail {

void throwTooDeep(bool writing)
{
    const std::string what = "layer tree nested deeper than " + std::to_string(maxLayerTreeNestingDepth) + " levels";
    const auto key = LayerTreeCodingKeys::children.rawValue;
    // What could not be read back is not written either.
    throw writing ? RenderingInfoCodingError::invalidValue(key, what) : RenderingInfoCodingError::dataCorrupted(key, what);
}

const RenderingInfoJson &childrenArray(const RenderingInfoDecoder &decoder)
{
    const RenderingInfoJson &children = decoder.value(LayerTreeCodingKeys::children);
    if (!children.is_array())
        throw RenderingInfoCodingError::typeMismatch(LayerTreeCodingKeys::children.rawValue, "an array");
    return children;
}

LayerTreeCodableType nodeType(const RenderingInfoDecoder &decoder)
{
    const std::string text = decoder.decodeString(LayerTreeCodingKeys::type);
    if (auto type = LayerTreeCodableTypes::fromRawValue(text))
        return *type;
    // The unknown text goes into the message, so the error shows which kind the input asked for.
    throw RenderingInfoCodingError::dataCorrupted(LayerTreeCodingKeys::type.rawValue,
                                                  "unknown layer tree node type \"" + text + "\"");
}

void requireArray(const RenderingInfoJson &json)
{
    if (!json.is_array())
        throw RenderingInfoCodingError::typeMismatch("", "an array of layer tree nodes");
}

} // namespace LayerTreeCodingDetail

} // namespace TessaryShared
