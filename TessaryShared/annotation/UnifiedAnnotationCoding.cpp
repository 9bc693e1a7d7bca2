/*
 * Turns an annotation into a JSON object and back, and reads a whole table of them. Encoding
 * starts from an empty object and adds a key for each part that is set. Decoding reads the same
 * keys, maps raw text and numbers to enumerators, and throws a coding error naming the key when a
 * value has no counterpart. The table reader runs that decoder on one entry at a time and turns
 * its exceptions into failure records, so callers have to look at both resulting lists.
 */
#include "TessaryShared/annotation/UnifiedAnnotationCoding.h"

#include "TessaryShared/annotation/LayerTreeCoding.h"

#include <cmath>
#include <exception>
#include <utility>

namespace TessaryShared {

namespace Keys = UnifiedAnnotationCodingKeys;

namespace {

// JSON has no literal for NaN or infinity, so such a coordinate stops the encoding here instead of
// reaching the output.
RenderingInfoJson encodePoints(const std::vector<GkPoint> &points)
{
    RenderingInfoJson array = RenderingInfoJson::array();
    for (const GkPoint &point : points) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            throw RenderingInfoCodingError::invalidValue(Keys::rotationAnchorPoints.rawValue,
                                                         "a rotation anchor is not finite.");
        // The order is x, then y: the anchor (0.5, 0.25) becomes [0.5, 0.25]. An empty vector
        // gives [], which decodePoints turns back into an empty vector, distinct from an absent
        // key.
        array.push_back(RenderingInfoJson::array({point.x, point.y}));
    }
    return array;
}

std::vector<GkPoint> decodePoints(const RenderingInfoJson &array)
{
    const std::string_view key = Keys::rotationAnchorPoints.rawValue;
    if (!array.is_array())
        throw RenderingInfoCodingError::typeMismatch(key, "an array of points");
    std::vector<GkPoint> points;
    points.reserve(array.size());
    for (const RenderingInfoJson &point : array) {
        // The array and size tests come first because the indexing after them relies on two
        // elements being there. [1, 2] passes, since integers count as numbers and convert to
        // double; [1, 2, 3] and [1, "2"] are rejected.
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
            throw RenderingInfoCodingError::typeMismatch(key, "a point of two numbers");
        const GkPoint value{point[0].get<double>(), point[1].get<double>()};
        if (!std::isfinite(value.x) || !std::isfinite(value.y))
            throw RenderingInfoCodingError::dataCorrupted(key, "a rotation anchor is not finite.");
        points.push_back(value);
    }
    return points;
}

} // namespace

RenderingInfoJson UnifiedSymbolAnnotation::encode() const
{
    RenderingInfoJson object = RenderingInfoJson::object();
    RenderingInfoEncoder encoder(object);
    encoder.encodeJson(Keys::layerTree, encodeLayerTree(layerTree));
    encoder.encode(Keys::variableColorOrder, std::string(rawValue(variableColorOrder)));
    if (preferredWiggleDirection)
        encoder.encode(Keys::preferredWiggleDirection,
                       std::string(WiggleDirections::rawValue(*preferredWiggleDirection)));
    if (customWiggleAngle)
        encoder.encode(Keys::customWiggleAngle, *customWiggleAngle);
    if (preferredRotationDirection)
        encoder.encode(Keys::preferredRotationDirection,
                       std::string(RotationDirections::rawValue(*preferredRotationDirection)));
    // The test is for presence, not truth: a stored false is written as false and stays different
    // from a missing key.
    if (variableColorGaplessLooping)
        encoder.encode(Keys::variableColorGaplessLooping, *variableColorGaplessLooping);
    if (rotationAnchorPoints)
        encoder.encodeJson(Keys::rotationAnchorPoints, encodePoints(*rotationAnchorPoints));
    if (defaultVariableRendering)
        encoder.encode(Keys::defaultVariableRendering, static_cast<std::int64_t>(TessaryShared::rawValue(*defaultVariableRendering)));
    if (compatibilityVersion)
        encoder.encode(Keys::compatibilityVersion, *compatibilityVersion);
    return object;
}

UnifiedSymbolAnnotation UnifiedSymbolAnnotation::decode(const RenderingInfoJson &json)
{
    const RenderingInfoDecoder decoder(json);
    UnifiedSymbolAnnotation annotation;
    // The tree is read first, so an error in it is reported before one in any other key.
    annotation.layerTree = decodeLayerTree<UnifiedLayerInfo>(decoder.value(Keys::layerTree));

    const std::string order = decoder.decodeString(Keys::variableColorOrder);
    const std::optional<VariableColorOrder> parsedOrder = variableColorOrderFromRawValue(order);
    if (!parsedOrder)
        throw RenderingInfoCodingError::dataCorrupted(Keys::variableColorOrder.rawValue,
                                                      "\"" + order + "\" is no variable colour order.");
    annotation.variableColorOrder = *parsedOrder;

    if (auto text = decoder.decodeStringIfPresent(Keys::preferredWiggleDirection)) {
        // The parser's empty result lands in the optional field, so the check right after it is
        // what separates unknown text from an absent key, which skips this block.
        annotation.preferredWiggleDirection = WiggleDirections::fromRawValue(*text);
        if (!annotation.preferredWiggleDirection)
            throw RenderingInfoCodingError::dataCorrupted(Keys::preferredWiggleDirection.rawValue,
                                                          "\"" + *text + "\" is no wiggle direction.");
    }
    annotation.customWiggleAngle = decoder.decodeIntIfPresent(Keys::customWiggleAngle);
    if (auto text = decoder.decodeStringIfPresent(Keys::preferredRotationDirection)) {
        annotation.preferredRotationDirection = RotationDirections::fromRawValue(*text);
        if (!annotation.preferredRotationDirection)
            throw RenderingInfoCodingError::dataCorrupted(Keys::preferredRotationDirection.rawValue,
                                                          "\"" + *text + "\" is no rotation direction.");
    }
    annotation.variableColorGaplessLooping = decoder.decodeBoolIfPresent(Keys::variableColorGaplessLooping);
    if (const RenderingInfoJson *points = decoder.valueIfPresent(Keys::rotationAnchorPoints))
        annotation.rotationAnchorPoints = decodePoints(*points);
    // Cleared so that a missing key reads as none, whatever value a newly built annotation starts
    // with.
    annotation.defaultVariableRendering = std::nullopt;
    if (auto raw = decoder.decodeIntIfPresent(Keys::defaultVariableRendering)) {
        annotation.defaultVariableRendering = variableModeFromRawValue(*raw);
        if (!annotation.defaultVariableRendering)
            throw RenderingInfoCodingError::dataCorrupted(Keys::defaultVariableRendering.rawValue,
                                                          std::to_string(*raw) + " is no variable mode.");
    }
    annotation.compatibilityVersion = decoder.decodeIntIfPresent(Keys::compatibilityVersion);
    return annotation;
}

AnnotationTable decodeAnnotationTable(const RenderingInfoJson &table)
{
    if (!table.is_object())
        throw RenderingInfoCodingError::typeMismatch("", "an object of annotations");
    AnnotationTable result;
    for (const auto &[key, value] : table.items()) {
        try {
            // The decoder runs before emplace_back is entered, so a throwing entry adds nothing to
            // the annotations. With three entries and a bad second one, the result holds the first
            // and third plus one failure carrying the second's key.
            result.annotations.emplace_back(key, UnifiedSymbolAnnotation::decode(value));
        } catch (const std::exception &error) {
            // Coding errors, and the JSON library's own on values it cannot convert.
            result.failures.push_back({key, error.what()});
        }
    }
    return result;
}

} // namespace TessaryShared
