// Shapes built from a symbol's subpaths by adding and subtracting, step by
// step (non-zero fill rule), and the layers and layer sets that carry them.
// A shape group of the layer tree becomes one composite shape.
#pragma once

#include "TessaryShared/geometry/SharedError.h"
#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/renderinginfo/RenderingInfoCoding.h"
#include "platform/geometry/GkPathPtr.h"

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace TessaryShared {

struct ShapeConstructor;

// What a step does to the shape built so far: unite with its source, or cut it away.
enum class ShapeConstructorAction { add, subtract };

namespace ShapeCodingKeys {
inline constexpr RenderingInfoCodingKey subpaths{"subpaths"};
inline constexpr RenderingInfoCodingKey shape{"shape"};
inline constexpr RenderingInfoCodingKey action{"action"};
} // namespace ShapeCodingKeys

struct ConstructedShape {
    using Composite = std::vector<ShapeConstructor>;

    // The union of some subpaths, or steps applied in order to an empty shape.
    std::variant<SubpathIndexSet, Composite> value;

    static ConstructedShape subpathIndices(SubpathIndexSet indices);
    static ConstructedShape composite(Composite steps);

    bool isComposite() const { return std::holds_alternative<Composite>(value); }
    const SubpathIndexSet *subpathIndicesIfAny() const { return std::get_if<SubpathIndexSet>(&value); }
    const Composite *stepsIfAny() const { return std::get_if<Composite>(&value); }

    // The path of a subpath-indices shape from an ordered list of subpaths;
    // none for a composite.
    std::optional<Platform::GkPathPtr> resolvePath(std::span<const Platform::GkPathPtr> subpaths) const;
    // The path of any shape: union and subtraction under the non-zero rule.
    // Missing subpaths are skipped.
    Platform::GkPathPtr resolvePath(const SubpathsByIndex &subpaths) const;

    // (action, accumulated path, source path) → the new accumulated path, or
    // none to keep it.
    using StepFunction = std::function<std::optional<Platform::GkPathPtr>(
        ShapeConstructorAction action, GkPathRef accumulated, GkPathRef source)>;
    Platform::GkPathPtr resolvePath(const SubpathsByIndex &subpaths, const StepFunction &step) const;

    // "shape" (an array of step objects) when present, else "subpaths" (required).
    static ConstructedShape decode(const RenderingInfoDecoder &decoder);
    void encode(RenderingInfoEncoder &encoder) const;

    friend bool operator==(const ConstructedShape &a, const ConstructedShape &b);
};

struct ShapeConstructor {
    using Action = ShapeConstructorAction;

    ConstructedShape source;
    Action action = Action::add;

    ShapeConstructor() = default;
    ShapeConstructor(ConstructedShape source, Action action) : source(std::move(source)), action(action) {}

    static ShapeConstructor decode(const RenderingInfoDecoder &decoder);
    void encode(RenderingInfoEncoder &encoder) const;

    friend bool operator==(const ShapeConstructor &, const ShapeConstructor &) = default;
};

// Defined once the step type is complete (the variant's vector needs it).
inline ConstructedShape ConstructedShape::subpathIndices(SubpathIndexSet indices) { return {std::move(indices)}; }

namespace ShapeConstructorActions {
std::string_view rawValue(ShapeConstructor::Action action); // "add", "subtract"
std::optional<ShapeConstructor::Action> fromRawValue(std::string_view text);
} // namespace ShapeConstructorActions

// A layer set holding a composite layer cannot become a plain layer set.
class ShapeGroupError : public TessaryShared::Error {
public:
    enum class Case { containsShapeGroup };
    ShapeGroupError() : TessaryShared::Error("The layer set contains a shape group.") {}
    Case errorCase() const { return Case::containsShapeGroup; }
};

template <class Info>
struct ConstructedLayer {
    ConstructedShape shape;
    Info info{};

    ConstructedLayer() = default;
    ConstructedLayer(Info info, ConstructedShape shape) : shape(std::move(shape)), info(std::move(info)) {}
    explicit ConstructedLayer(const Layer<Info> &layer)
        : shape(ConstructedShape::subpathIndices(layer.subpathIndices)), info(layer.info) {}

    template <class F>
    auto mapInfo(F &&transform) const -> ConstructedLayer<std::decay_t<std::invoke_result_t<F &, const Info &>>>
    {
        return {transform(info), shape};
    }

    // The transform gives an optional info; none gives no layer.
    template <class F>
    auto compactMapInfo(F &&transform) const
        -> std::optional<ConstructedLayer<typename std::decay_t<std::invoke_result_t<F &, const Info &>>::value_type>>
    {
        if (auto mapped = transform(info))
            return ConstructedLayer<typename std::decay_t<std::invoke_result_t<F &, const Info &>>::value_type>(
                std::move(*mapped), shape);
        return std::nullopt;
    }

    // The info's keys, then the shape's.
    static ConstructedLayer decode(const RenderingInfoDecoder &decoder) requires RenderingInfoCodable<Info>
    {
        Info info = decoder.decode<Info>();
        return ConstructedLayer(std::move(info), ConstructedShape::decode(decoder));
    }
    void encode(RenderingInfoEncoder &encoder) const requires RenderingInfoCodable<Info>
    {
        encoder.encode(info);
        shape.encode(encoder);
    }

    friend bool operator==(const ConstructedLayer &, const ConstructedLayer &) = default;
};

template <class Info>
struct ConstructedLayerSet {
    std::vector<ConstructedLayer<Info>> layers;

    ConstructedLayerSet() = default;
    explicit ConstructedLayerSet(std::vector<ConstructedLayer<Info>> layers) : layers(std::move(layers)) {}
    explicit ConstructedLayerSet(const LayerSet<Info> &layerSet)
    {
        layers.reserve(layerSet.layers.size());
        for (const Layer<Info> &layer : layerSet.layers)
            layers.emplace_back(layer);
    }

    template <class F>
    auto mapInfo(F &&transform) const
        -> ConstructedLayerSet<std::decay_t<std::invoke_result_t<F &, const Info &>>>
    {
        ConstructedLayerSet<std::decay_t<std::invoke_result_t<F &, const Info &>>> result;
        result.layers.reserve(layers.size());
        for (const ConstructedLayer<Info> &layer : layers)
            result.layers.push_back(layer.mapInfo(transform));
        return result;
    }

    template <class F>
    auto compactMapInfo(F &&transform) const
        -> ConstructedLayerSet<typename std::decay_t<std::invoke_result_t<F &, const Info &>>::value_type>
    {
        ConstructedLayerSet<typename std::decay_t<std::invoke_result_t<F &, const Info &>>::value_type> result;
        for (const ConstructedLayer<Info> &layer : layers)
            if (auto mapped = layer.compactMapInfo(transform))
                result.layers.push_back(std::move(*mapped));
        return result;
    }

    // Throws ShapeGroupError at the first composite layer.
    LayerSet<Info> makeLayerSet() const
    {
        LayerSet<Info> result;
        result.layers.reserve(layers.size());
        for (const ConstructedLayer<Info> &layer : layers) {
            const SubpathIndexSet *indices = layer.shape.subpathIndicesIfAny();
            if (!indices)
                throw ShapeGroupError();
            result.layers.emplace_back(layer.info, *indices);
        }
        return result;
    }

    friend bool operator==(const ConstructedLayerSet &, const ConstructedLayerSet &) = default;
};

// An array of constructed-layer objects.
template <RenderingInfoCodable Info>
RenderingInfoJson encodeConstructedLayerSet(const ConstructedLayerSet<Info> &set)
{
    RenderingInfoJson array = RenderingInfoJson::array();
    for (const ConstructedLayer<Info> &layer : set.layers)
        array.push_back(encodeRenderingInfo(layer));
    return array;
}

template <RenderingInfoCodable Info>
ConstructedLayerSet<Info> decodeConstructedLayerSet(const RenderingInfoJson &json)
{
    if (!json.is_array())
        throw RenderingInfoCodingError::typeMismatch("", "an array of constructed layers");
    ConstructedLayerSet<Info> result;
    result.layers.reserve(json.size());
    for (const RenderingInfoJson &object : json)
        result.layers.push_back(decodeRenderingInfo<ConstructedLayer<Info>>(object));
    return result;
}

namespace ConstructedShapeDetail {

template <class Info, class Resolve>
void appendSteps(const LayerTree<Info> &layerTree, const std::string &id, Resolve &resolve,
                 ConstructedShape::Composite &steps);

// The steps the children of `id` contribute, in order.
template <class Info, class Resolve>
ConstructedShape::Composite childSteps(const LayerTree<Info> &layerTree, const std::string &id, Resolve &resolve)
{
    ConstructedShape::Composite steps;
    if (const auto *kids = layerTree.tree.findChildren(id))
        for (const std::string &kid : *kids)
            appendSteps(layerTree, kid, resolve, steps);
    return steps;
}

template <class Info, class Resolve>
void appendSteps(const LayerTree<Info> &layerTree, const std::string &id, Resolve &resolve,
                 ConstructedShape::Composite &steps)
{
    const auto *node = layerTree.tree.findContent(id);
    if (!node)
        return;
    if (std::holds_alternative<LayerGroup>(*node)) {
        // Groups inside a shape group only nest.
        if (const auto *kids = layerTree.tree.findChildren(id))
            for (const std::string &kid : *kids)
                appendSteps(layerTree, kid, resolve, steps);
    } else if (const auto *layer = std::get_if<Layer<Info>>(node)) {
        if (std::optional<ShapeConstructor::Action> action = resolve(layer->info))
            steps.emplace_back(ConstructedShape::subpathIndices(layer->subpathIndices), *action);
    } else if (const auto *group = std::get_if<ShapeGroup<Info>>(node)) {
        // A shape group that resolves to nothing is skipped with its children.
        if (std::optional<ShapeConstructor::Action> action = resolve(group->info))
            steps.emplace_back(ConstructedShape::composite(childSteps(layerTree, id, resolve)), *action);
    }
}

} // namespace ConstructedShapeDetail

// A layer: its subpaths. A shape group: the steps of its children (its own
// info is not resolved). No content or a group: none.
template <class Info>
template <class Resolve>
std::optional<ConstructedShape> LayerTree<Info>::constructedShape(const std::string &id, Resolve &&resolve) const
{
    const Node *node = tree.findContent(id);
    if (!node || std::holds_alternative<LayerGroup>(*node))
        return std::nullopt;
    if (const auto *layer = std::get_if<Layer<Info>>(node))
        return ConstructedShape::subpathIndices(layer->subpathIndices);
    return ConstructedShape::composite(ConstructedShapeDetail::childSteps(*this, id, resolve));
}

} // namespace TessaryShared
