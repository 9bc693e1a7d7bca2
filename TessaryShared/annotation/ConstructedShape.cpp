/*
 * Turns constructed shapes into paths and carries them to and from JSON. A shape holds either a
 * set of subpath indices or a list of steps, and a step holds a further shape, so resolving,
 * decoding and encoding all recurse through the steps until they reach index sets. The public
 * decode and encode methods start the depth count at 0 and hand over to local helpers, which share
 * one nesting limit and throw RenderingInfoCodingError on failure. Resolving throws nothing of its
 * own: absent subpaths are passed over.
 */
#include "TessaryShared/annotation/ConstructedShape.h"

#include "platform/geometry/PathOps.h"

#include <cstdint>
#include <limits>

namespace TessaryShared {

using Platform::GkMutablePathPtr;
using Platform::GkPathPtr;

// The subpaths are gathered into one path with no boolean operation between them, so how overlaps
// look depends on the fill rule. An empty set gives an empty path.
GkPathPtr pathUsing(const SubpathIndexSet &indices, const SubpathsByIndex &subpaths)
{
    GkMutablePathPtr path;
    for (SubpathIndex index : indices) { // ascending
        auto it = subpaths.find(index);
        if (it != subpaths.end() && it->second)
            GkPathAddPath(path.get(), nullptr, it->second.get());
    }
    return path.snapshot();
}

// The position in the list is the index. The loop runs over the list, not the set, so an index
// past its end is ignored: {0, 2, 7} with three subpaths adds the first and the third.
GkPathPtr pathFromSubpaths(const SubpathIndexSet &indices, std::span<const GkPathPtr> subpaths)
{
    GkMutablePathPtr path;
    for (std::size_t i = 0; i < subpaths.size(); ++i)
        if (subpaths[i] && indices.contains(SubpathIndex(static_cast<std::int64_t>(i))))
            GkPathAddPath(path.get(), nullptr, subpaths[i].get());
    return path.snapshot();
}

// These texts must stay in step with fromRawValue, which reads them back.
std::string_view ShapeConstructorActions::rawValue(ShapeConstructor::Action action)
{
    return action == ShapeConstructor::Action::subtract ? "subtract" : "add";
}

// The match is exact, so "Add" or an empty text gives none, which decodeStep turns into an error.
std::optional<ShapeConstructor::Action> ShapeConstructorActions::fromRawValue(std::string_view text)
{
    if (text == "add")
        return ShapeConstructor::Action::add;
    if (text == "subtract")
        return ShapeConstructor::Action::subtract;
    return std::nullopt;
}

// An empty list of steps still makes a composite, which resolves to an empty path.
ConstructedShape ConstructedShape::composite(Composite steps)
{
    ConstructedShape shape;
    shape.value = std::move(steps);
    return shape;
}

// Variants are equal only when they hold the same alternative, so a composite with the single step
// "add {1}" differs from the index set {1}. Steps compare in order, and their sources come back
// through this operator.
bool operator==(const ConstructedShape &a, const ConstructedShape &b)
{
    return a.value == b.value;
}

// None means "composite"; an index set that matches no subpath still gives a path, an empty one.
std::optional<GkPathPtr> ConstructedShape::resolvePath(std::span<const GkPathPtr> subpaths) const
{
    if (const SubpathIndexSet *indices = subpathIndicesIfAny())
        return pathFromSubpaths(*indices, subpaths);
    return std::nullopt;
}

GkPathPtr ConstructedShape::resolvePath(const SubpathsByIndex &subpaths) const
{
    return resolvePath(subpaths, [](ShapeConstructorAction action, GkPathRef accumulated, GkPathRef source) {
        return std::optional<GkPathPtr>(action == ShapeConstructorAction::add
                                            ? Platform::unionOf(accumulated, source)
                                            : Platform::subtracting(accumulated, source));
    });
}

// Each source is resolved to its own path with the same step function before it is combined, so a
// nested composite never sees the outer accumulated path. Order matters: with the default step,
// "add 0, subtract 1" cuts 1 out of 0, while "subtract 1, add 0" leaves 0 whole.
GkPathPtr ConstructedShape::resolvePath(const SubpathsByIndex &subpaths, const StepFunction &step) const
{
    if (const SubpathIndexSet *indices = subpathIndicesIfAny())
        return pathUsing(*indices, subpaths);
    GkPathPtr accumulated = GkMutablePathPtr().snapshot();
    for (const ShapeConstructor &constructor : std::get<Composite>(value)) {
        const GkPathPtr source = constructor.source.resolvePath(subpaths, step);
        // Both none and a null path keep the accumulated path, so a step function that wants to
        // clear it must return an empty path.
        if (std::optional<GkPathPtr> next = step(constructor.action, accumulated.get(), source.get()); next && *next)
            accumulated = std::move(*next);
    }
    return accumulated;
}

namespace {

// Shapes nest through "shape" arrays; bounded like the layer tree's nesting.
constexpr int maxShapeNestingDepth = 64;

ConstructedShape decodeShape(const RenderingInfoDecoder &decoder, int depth);

// The action sits beside the source's own key in one object, as in {"action": "subtract",
// "subpaths": [3]}, so the same decoder is passed on to decodeShape.
ShapeConstructor decodeStep(const RenderingInfoDecoder &decoder, int depth)
{
    const std::string text = decoder.decodeString(ShapeCodingKeys::action);
    const std::optional<ShapeConstructor::Action> action = ShapeConstructorActions::fromRawValue(text);
    if (!action)
        throw RenderingInfoCodingError::dataCorrupted(ShapeCodingKeys::action.rawValue,
                                                      "unknown shape action \"" + text + "\"");
    return ShapeConstructor(decodeShape(decoder, depth), *action);
}

// Repeated indices collapse in the set, and negative integers are accepted.
SubpathIndexSet decodeIndices(const RenderingInfoJson &array)
{
    const auto key = ShapeCodingKeys::subpaths.rawValue;
    if (!array.is_array())
        throw RenderingInfoCodingError::typeMismatch(key, "an array of integers");
    SubpathIndexSet indices;
    for (const RenderingInfoJson &element : array) {
        // Unsigned values are tested first so that one above the signed 64-bit maximum is refused
        // instead of being cast to a negative index.
        if (element.is_number_unsigned()) {
            const auto value = element.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                throw RenderingInfoCodingError::typeMismatch(key, "an array of integers");
            indices.insert(SubpathIndex(static_cast<std::int64_t>(value)));
        } else if (element.is_number_integer()) {
            indices.insert(SubpathIndex(element.get<std::int64_t>()));
        } else {
            throw RenderingInfoCodingError::typeMismatch(key, "an array of integers");
        }
    }
    return indices;
}

ConstructedShape decodeShape(const RenderingInfoDecoder &decoder, int depth)
{
    if (const RenderingInfoJson *steps = decoder.valueIfPresent(ShapeCodingKeys::shape)) {
        if (!steps->is_array())
            throw RenderingInfoCodingError::typeMismatch(ShapeCodingKeys::shape.rawValue, "an array of steps");
        // The outermost shape has depth 0, so 64 nested composites pass and the 65th throws before
        // its steps are read. An index set at depth 64 is still accepted.
        if (depth >= maxShapeNestingDepth)
            throw RenderingInfoCodingError::dataCorrupted(ShapeCodingKeys::shape.rawValue,
                                                          "shape nested deeper than "
                                                              + std::to_string(maxShapeNestingDepth) + " levels");
        ConstructedShape::Composite composite;
        composite.reserve(steps->size());
        for (const RenderingInfoJson &step : *steps)
            composite.push_back(decodeStep(RenderingInfoDecoder(step), depth + 1));
        return ConstructedShape::composite(std::move(composite));
    }
    return ConstructedShape::subpathIndices(decodeIndices(decoder.value(ShapeCodingKeys::subpaths)));
}

void encodeShape(const ConstructedShape &shape, RenderingInfoEncoder &encoder, int depth);

RenderingInfoJson encodeStep(const ShapeConstructor &step, int depth)
{
    RenderingInfoJson object = RenderingInfoJson::object();
    RenderingInfoEncoder encoder(object);
    encoder.encode(ShapeCodingKeys::action, std::string(ShapeConstructorActions::rawValue(step.action)));
    encodeShape(step.source, encoder, depth);
    return object;
}

void encodeShape(const ConstructedShape &shape, RenderingInfoEncoder &encoder, int depth)
{
    // An empty set is written as an empty array, because decodeShape requires "subpaths" when
    // "shape" is absent.
    if (const SubpathIndexSet *indices = shape.subpathIndicesIfAny()) {
        RenderingInfoJson array = RenderingInfoJson::array();
        for (SubpathIndex index : *indices)
            array.push_back(index.rawValue);
        encoder.encodeJson(ShapeCodingKeys::subpaths, std::move(array));
        return;
    }
    // What could not be read back is not written.
    if (depth >= maxShapeNestingDepth)
        throw RenderingInfoCodingError::invalidValue(ShapeCodingKeys::shape.rawValue,
                                                     "shape nested deeper than "
                                                         + std::to_string(maxShapeNestingDepth) + " levels");
    RenderingInfoJson steps = RenderingInfoJson::array();
    // The pointer is not null here: the index set, the only other alternative, has already
    // returned.
    for (const ShapeConstructor &step : *shape.stepsIfAny())
        steps.push_back(encodeStep(step, depth + 1));
    encoder.encodeJson(ShapeCodingKeys::shape, std::move(steps));
}

} // namespace

ConstructedShape ConstructedShape::decode(const RenderingInfoDecoder &decoder)
{
    return decodeShape(decoder, 0);
}

void ConstructedShape::encode(RenderingInfoEncoder &encoder) const
{
    encodeShape(*this, encoder, 0);
}

// The count starts at the step's source, so a lone step may hold 64 nested composites, one more
// than it may hold inside a composite.
ShapeConstructor ShapeConstructor::decode(const RenderingInfoDecoder &decoder)
{
    return decodeStep(decoder, 0);
}

// Writes into the caller's object, where encodeStep creates a new one for an array element.
void ShapeConstructor::encode(RenderingInfoEncoder &encoder) const
{
    encoder.encode(ShapeCodingKeys::action, std::string(ShapeConstructorActions::rawValue(action)));
    encodeShape(source, encoder, 0);
}

} // namespace TessaryShared
