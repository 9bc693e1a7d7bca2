/*
 * Turns one flat JSON object into typed values and back, key by key. Keyed reads go through
 * valueIfPresent, then a type check that throws an error naming the key; the required forms wrap
 * the optional ones, and the layer-specific readers add older keys and defaults. Keyed writes end
 * in encodeJson, and several layer-specific writers leave out a value that the matching reader
 * restores as its default, so such a default has to change on both sides together. Decoder and
 * encoder hold only a pointer to the caller's object, which must outlive them.
 */
#include "TessaryShared/renderinginfo/RenderingInfoCoding.h"

#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/renderinginfo/GradientInfo.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace TessaryShared {

namespace {

std::string quoted(std::string_view key)
{
    return "\"" + std::string(key) + "\"";
}

// An integer JSON number, or a floating-point one holding an integral value
// within the 64-bit range; nullopt for anything else.
std::optional<std::int64_t> integerValue(const RenderingInfoJson &value)
{
    // Unsigned is tested first because is_number_integer is also true for unsigned values, and
    // 2^63 read as signed would turn negative.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The upper bound is exclusive since a double can hold 2^63 but std::int64_t cannot; 3.0
        // gives 3, 3.5 gives nullopt.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -0x1p63 && d < 0x1p63)
            return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

// The value of a required key; a missing one is an error.
template <class T>
T required(std::optional<T> value, RenderingInfoCodingKey key)
{
    // Tests presence, not the value, so a stored false or 0 is returned and does not count as
    // missing.
    if (value)
        return std::move(*value);
    throw RenderingInfoCodingError::keyNotFound(key.rawValue);
}

} // namespace

RenderingInfoCodingError RenderingInfoCodingError::typeMismatch(std::string_view key, std::string_view expected)
{
    // With an empty key the error is about the value as a whole, so the message names no key.
    return {Case::typeMismatch, std::string(key),
            key.empty() ? "Expected " + std::string(expected) + "."
                        : "Expected " + std::string(expected) + " for key " + quoted(key) + "."};
}

RenderingInfoCodingError RenderingInfoCodingError::keyNotFound(std::string_view key)
{
    return {Case::keyNotFound, std::string(key), "No value associated with key " + quoted(key) + "."};
}

RenderingInfoCodingError RenderingInfoCodingError::dataCorrupted(std::string_view key, std::string_view what)
{
    return {Case::dataCorrupted, std::string(key), "Invalid value for key " + quoted(key) + ": " + std::string(what)};
}

RenderingInfoCodingError RenderingInfoCodingError::invalidValue(std::string_view key, std::string_view what)
{
    return {Case::invalidValue, std::string(key), "Cannot write key " + quoted(key) + ": " + std::string(what)};
}

// MARK: decoding

RenderingInfoDecoder::RenderingInfoDecoder(const RenderingInfoJson &object) : object_(&object)
{
    if (!object.is_object())
        throw RenderingInfoCodingError::typeMismatch({}, "an object");
}

// The one place where null is made equal to absence: {"opacity": null} reads like {}. The result
// points into the caller's object, so changing that object can invalidate it.
const RenderingInfoJson *RenderingInfoDecoder::valueIfPresent(RenderingInfoCodingKey key) const
{
    const auto it = object_->find(key.rawValue);
    if (it == object_->end() || it->is_null())
        return nullptr;
    return &*it;
}

const RenderingInfoJson &RenderingInfoDecoder::value(RenderingInfoCodingKey key) const
{
    if (const auto *v = valueIfPresent(key))
        return *v;
    throw RenderingInfoCodingError::keyNotFound(key.rawValue);
}

std::optional<bool> RenderingInfoDecoder::decodeBoolIfPresent(RenderingInfoCodingKey key) const
{
    const auto *v = valueIfPresent(key);
    if (!v)
        return std::nullopt;
    if (!v->is_boolean())
        throw RenderingInfoCodingError::typeMismatch(key.rawValue, "a Boolean");
    return v->get<bool>();
}

bool RenderingInfoDecoder::decodeBool(RenderingInfoCodingKey key) const
{
    // A wrong type already throws typeMismatch in the optional form; only a missing or null key
    // gets as far as keyNotFound. The other required readers work the same way.
    return required(decodeBoolIfPresent(key), key);
}

std::optional<std::int64_t> RenderingInfoDecoder::decodeIntIfPresent(RenderingInfoCodingKey key) const
{
    const auto *v = valueIfPresent(key);
    if (!v)
        return std::nullopt;
    // 3.0 is accepted as 3, while 3.5 and "3" are type errors.
    if (auto i = integerValue(*v))
        return i;
    throw RenderingInfoCodingError::typeMismatch(key.rawValue, "an integer");
}

std::int64_t RenderingInfoDecoder::decodeInt(RenderingInfoCodingKey key) const
{
    return required(decodeIntIfPresent(key), key);
}

std::optional<double> RenderingInfoDecoder::decodeDoubleIfPresent(RenderingInfoCodingKey key) const
{
    const auto *v = valueIfPresent(key);
    if (!v)
        return std::nullopt;
    if (!v->is_number())
        throw RenderingInfoCodingError::typeMismatch(key.rawValue, "a number");
    const double d = v->get<double>();
    // A JSON value built in memory can hold NaN or infinity, which the type check above lets
    // through.
    if (!std::isfinite(d))
        throw RenderingInfoCodingError::dataCorrupted(key.rawValue, "the number is not finite.");
    return d;
}

double RenderingInfoDecoder::decodeDouble(RenderingInfoCodingKey key) const
{
    return required(decodeDoubleIfPresent(key), key);
}

std::optional<std::string> RenderingInfoDecoder::decodeStringIfPresent(RenderingInfoCodingKey key) const
{
    const auto *v = valueIfPresent(key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        throw RenderingInfoCodingError::typeMismatch(key.rawValue, "a string");
    return v->get<std::string>();
}

std::string RenderingInfoDecoder::decodeString(RenderingInfoCodingKey key) const
{
    return required(decodeStringIfPresent(key), key);
}

std::optional<std::vector<std::string>>
RenderingInfoDecoder::decodeStringArrayIfPresent(RenderingInfoCodingKey key) const
{
    const auto *v = valueIfPresent(key);
    if (!v)
        return std::nullopt;
    if (!v->is_array())
        throw RenderingInfoCodingError::typeMismatch(key.rawValue, "an array of strings");
    std::vector<std::string> result;
    result.reserve(v->size());
    for (const auto &element : *v) {
        // One wrong element fails the whole key; none is skipped. An empty array gives an empty
        // vector, which is distinct from nullopt.
        if (!element.is_string())
            throw RenderingInfoCodingError::typeMismatch(key.rawValue, "an array of strings");
        result.push_back(element.get<std::string>());
    }
    return result;
}

std::vector<std::string> RenderingInfoDecoder::decodeStringArray(RenderingInfoCodingKey key) const
{
    return required(decodeStringArrayIfPresent(key), key);
}

std::optional<Percentage> RenderingInfoDecoder::decodePercentageIfPresent(RenderingInfoCodingKey key) const
{
    const auto *v = valueIfPresent(key);
    if (!v)
        return std::nullopt;
    // The stored integer is a percent, not a fraction: 50 gives 0.5f, 1.0 gives 0.01f, and 0.5 is
    // refused. The range is left open, so 150 gives 1.5f.
    if (auto i = integerValue(*v))
        return Percentage::fromIntValue(*i);
    throw RenderingInfoCodingError::typeMismatch(key.rawValue, "a whole percent");
}

Percentage RenderingInfoDecoder::decodePercentage(RenderingInfoCodingKey key) const
{
    return required(decodePercentageIfPresent(key), key);
}

std::set<SubpathIndex> RenderingInfoDecoder::decodeSubpathIndices() const
{
    auto key = RenderingInfoCodingKey::components;
    const auto *v = valueIfPresent(key);
    // The old key is consulted only when the new one is absent or null; an empty "components"
    // array still wins. The variable key is switched as well, so that a type error names the key
    // that was really read.
    if (!v) {
        key = RenderingInfoCodingKey::deprecatedSubpaths;
        v = valueIfPresent(key);
    }
    std::set<SubpathIndex> indices;
    if (!v)
        return indices;
    if (!v->is_array())
        throw RenderingInfoCodingError::typeMismatch(key.rawValue, "an array of integers");
    for (const auto &element : *v) {
        const auto index = integerValue(element);
        if (!index)
            throw RenderingInfoCodingError::typeMismatch(key.rawValue, "an array of integers");
        indices.insert(SubpathIndex(*index));
    }
    return indices;
}

std::optional<Percentage> RenderingInfoDecoder::decodeVariableThreshold() const
{
    const auto key = RenderingInfoCodingKey::variable;
    const auto *v = valueIfPresent(key);
    if (!v)
        return std::nullopt;
    // Older files store the fraction itself; it is told apart by being below 1.
    // Only finite fractions from 0 up are thresholds.
    if (v->is_number()) {
        // 0.5 is taken as a fraction and gives 50 %, whereas 1 and 1.0 both go on to the percent
        // path and mean 1 %, not the whole.
        const double d = v->get<double>();
        if (!std::isfinite(d) || d < 0)
            throw RenderingInfoCodingError::dataCorrupted(key.rawValue, "a threshold lies from 0 to 100 %.");
        // Compared before narrowing: 0.9999999 is a fraction even though it
        // rounds to 1.0f.
        if (d < 1.0)
            return Percentage(static_cast<float>(d));
    }
    // Non-numbers also arrive here and get their type error from this call, as does 1.5, which is
    // neither a fraction below 1 nor a whole percent.
    const auto percent = decodePercentageIfPresent(key);
    // 100 divides to exactly 1.0f and passes; 101 gives 1.01f and is refused.
    if (percent && (percent->floatValue < 0.0f || percent->floatValue > 1.0f))
        throw RenderingInfoCodingError::dataCorrupted(key.rawValue, "a threshold lies from 0 to 100 %.");
    return percent;
}

bool RenderingInfoDecoder::decodeClearBehind() const
{
    // An explicit false under the current spelling ends the search, even if the old spelling holds
    // true.
    if (auto v = decodeBoolIfPresent(RenderingInfoCodingKey::clearBehind))
        return *v;
    return decodeBoolIfPresent(RenderingInfoCodingKey::deprecatedClearbehind).value_or(false);
}

Percentage RenderingInfoDecoder::decodeOpacity() const
{
    // The default mirrors encodeOpacity, which leaves 100 % out; another default here would change
    // the meaning of files already written.
    return decodePercentageIfPresent(RenderingInfoCodingKey::opacity).value_or(Percentage::oneHundred);
}

std::int64_t RenderingInfoDecoder::decodeMotionGroup() const
{
    return decodeIntIfPresent(RenderingInfoCodingKey::motionGroup).value_or(0);
}

bool RenderingInfoDecoder::decodeCanPulse() const
{
    // The writer leaves false out, so an absent key has to read as false. The same holds for the
    // two flags below.
    return decodeBoolIfPresent(RenderingInfoCodingKey::canPulse).value_or(false);
}

bool RenderingInfoDecoder::decodeCanRotate() const
{
    return decodeBoolIfPresent(RenderingInfoCodingKey::canRotate).value_or(false);
}

bool RenderingInfoDecoder::decodeEnableVariableDraw() const
{
    return decodeBoolIfPresent(RenderingInfoCodingKey::enableVariableDraw).value_or(false);
}

std::vector<std::string> RenderingInfoDecoder::decodeTags() const
{
    return decodeStringArrayIfPresent(RenderingInfoCodingKey::tags).value_or(std::vector<std::string>{});
}

RailRoadTieStore RenderingInfoDecoder::decodeRailRoadTies() const
{
    const auto key = RenderingInfoCodingKey::drawRailRoadTies;
    const auto *v = valueIfPresent(key);
    if (!v)
        return {};
    // Translates the store's own error into this coding's error type, so callers catch one type
    // and learn which key failed.
    try {
        return RailRoadTieStore::decode(*v);
    } catch (const DrawGuideCodingError &error) {
        throw RenderingInfoCodingError::dataCorrupted(key.rawValue, error.what());
    }
}

std::optional<GradientInfo> RenderingInfoDecoder::decodeGradientInfo() const
{
    // A new decoder is made for the nested object, so "alignToLayer" and "optOut" are looked up in
    // there and not beside the layer's other keys.
    return decodeNestedIfPresent<GradientInfo>(RenderingInfoCodingKey::gradientInfo);
}

// MARK: encoding

RenderingInfoEncoder::RenderingInfoEncoder(RenderingInfoJson &object) : object_(&object)
{
    // A default-constructed JSON value is null, so a fresh variable can be passed in directly. An
    // existing object keeps its keys, and later writes add to them or replace them.
    if (object.is_null())
        object = RenderingInfoJson::object();
    else if (!object.is_object())
        throw RenderingInfoCodingError::typeMismatch({}, "an object");
}

// Replacing an existing key keeps its position, while a new key goes to the end of the ordered
// object; the order of encode calls thus sets the order of keys in the output.
void RenderingInfoEncoder::encodeJson(RenderingInfoCodingKey key, RenderingInfoJson value)
{
    (*object_)[std::string(key.rawValue)] = std::move(value);
}

void RenderingInfoEncoder::encode(RenderingInfoCodingKey key, bool value)
{
    encodeJson(key, value);
}

void RenderingInfoEncoder::encode(RenderingInfoCodingKey key, std::int64_t value)
{
    encodeJson(key, value);
}

void RenderingInfoEncoder::encode(RenderingInfoCodingKey key, double value)
{
    // JSON text has no NaN or infinity: the library would print them as null, which the decoder
    // takes for an absent key.
    if (!std::isfinite(value))
        throw RenderingInfoCodingError::invalidValue(key.rawValue, "the number is not finite.");
    encodeJson(key, value);
}

void RenderingInfoEncoder::encode(RenderingInfoCodingKey key, const std::string &value)
{
    encodeJson(key, value);
}

void RenderingInfoEncoder::encode(RenderingInfoCodingKey key, const std::vector<std::string> &value)
{
    encodeJson(key, value);
}

void RenderingInfoEncoder::encode(RenderingInfoCodingKey key, Percentage value)
{
    // Has to come before intValue, which turns NaN into 0 and saturates infinity, so the stored
    // integer would look valid.
    if (!value.isFinite())
        throw RenderingInfoCodingError::invalidValue(key.rawValue, "the percentage is not finite.");
    // Precision below one percent is lost: 0.285f is stored as 29 and reads back as 0.29f, which
    // still compares equal.
    encodeJson(key, value.intValue());
}

void RenderingInfoEncoder::encodeSubpathIndices(const std::set<SubpathIndex> &indices)
{
    // Starting from an explicit array makes an empty set come out as [] and not as null.
    RenderingInfoJson array = RenderingInfoJson::array();
    for (const auto index : indices) // ascending
        array.push_back(index.rawValue);
    encodeJson(RenderingInfoCodingKey::components, std::move(array));
}

void RenderingInfoEncoder::encodeVariableThreshold(const std::optional<Percentage> &threshold)
{
    // Written as a whole percent, never as the older fraction: 0.5f becomes 50. A 0 is read back
    // through the fraction branch and is still 0 %.
    if (threshold)
        encode(RenderingInfoCodingKey::variable, *threshold);
}

void RenderingInfoEncoder::encodeClearBehind(bool value)
{
    // Only the current spelling is written. Leaving false out does not remove a key that the
    // object already holds.
    if (value)
        encode(RenderingInfoCodingKey::clearBehind, true);
}

void RenderingInfoEncoder::encodeOpacity(Percentage opacity)
{
    // Equality works on whole percents, so 0.996f counts as 100 %, is left out and reads back as
    // 1.0f. A non-finite opacity is passed on so that encode refuses it.
    if (opacity != Percentage::oneHundred || !opacity.isFinite())
        encode(RenderingInfoCodingKey::opacity, opacity);
}

void RenderingInfoEncoder::encodeMotionGroup(std::int64_t group)
{
    encode(RenderingInfoCodingKey::motionGroup, group);
}

void RenderingInfoEncoder::encodeCanPulse(bool value)
{
    if (value)
        encode(RenderingInfoCodingKey::canPulse, true);
}

void RenderingInfoEncoder::encodeCanRotate(bool value)
{
    if (value)
        encode(RenderingInfoCodingKey::canRotate, true);
}

void RenderingInfoEncoder::encodeEnableVariableDraw(bool value)
{
    if (value)
        encode(RenderingInfoCodingKey::enableVariableDraw, true);
}

void RenderingInfoEncoder::encodeTags(const std::vector<std::string> &tags)
{
    // Nothing is lost by the omission, since decodeTags gives an empty list for an absent key.
    if (!tags.empty())
        encode(RenderingInfoCodingKey::tags, tags);
}

void RenderingInfoEncoder::encodeRailRoadTies(const std::optional<RailRoadTieStore> &store)
{
    // No store and an empty store both write nothing, and decodeRailRoadTies returns an empty
    // store for either, so the difference does not survive a round trip.
    if (!store || store->isEmpty())
        return;
    try {
        // The store is encoded before encodeJson touches the object, so a failure leaves this key
        // as it was.
        encodeJson(RenderingInfoCodingKey::drawRailRoadTies, store->encode());
    } catch (const DrawGuideCodingError &error) {
        throw RenderingInfoCodingError::invalidValue(RenderingInfoCodingKey::drawRailRoadTies.rawValue,
                                                     error.what());
    }
}

void RenderingInfoEncoder::encodeGradientInfo(const std::optional<GradientInfo> &info)
{
    // An info with both flags false is still written, so it reads back as present and not as
    // nullopt.
    if (info)
        encodeNested(RenderingInfoCodingKey::gradientInfo, *info);
}

// MARK: percentages on their own

Percentage decodePercentage(const RenderingInfoJson &value)
{
    // A bare value has no key, so null is a type error here and not an absence, and the error
    // carries an empty key.
    if (auto i = integerValue(value))
        return Percentage::fromIntValue(*i);
    throw RenderingInfoCodingError::typeMismatch({}, "a whole percent");
}

RenderingInfoJson encodePercentage(Percentage value)
{
    if (!value.isFinite())
        throw RenderingInfoCodingError::invalidValue({}, "the percentage is not finite.");
    return value.intValue();
}

} // namespace TessaryShared
