// The flat keyed coding of layer objects in annotation JSON: a layer's subpath
// indices, its mode-specific keys and its shared rendering keys sit side by
// side in one JSON object. RenderingInfoDecoder/RenderingInfoEncoder are the
// keyed containers over that object; every RenderingInfoCodable value reads
// and writes its keys through them.
#pragma once

#include "TessaryShared/geometry/SharedError.h"
#include "TessaryShared/renderinginfo/Percentage.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TessaryShared {

struct SubpathIndex;
struct RailRoadTieStore;
struct GradientInfo;

using RenderingInfoJson = nlohmann::ordered_json;

// Any string makes a key; the named ones are the vocabulary of layer objects.
// The raw value must outlive the key (keys are made from literals).
struct RenderingInfoCodingKey {
    std::string_view rawValue;

    constexpr explicit RenderingInfoCodingKey(std::string_view raw) : rawValue(raw) {}
    std::string stringValue() const { return std::string(rawValue); }
    friend constexpr bool operator==(RenderingInfoCodingKey a, RenderingInfoCodingKey b)
    {
        return a.rawValue == b.rawValue;
    }

    static const RenderingInfoCodingKey components;
    static const RenderingInfoCodingKey deprecatedSubpaths;
    static const RenderingInfoCodingKey variable;
    static const RenderingInfoCodingKey clearBehind;
    static const RenderingInfoCodingKey deprecatedClearbehind;
    static const RenderingInfoCodingKey opacity;
    static const RenderingInfoCodingKey motionGroup;
    static const RenderingInfoCodingKey canPulse;
    static const RenderingInfoCodingKey canRotate;
    static const RenderingInfoCodingKey gradient;
    static const RenderingInfoCodingKey gradientAlignToLayer;
    static const RenderingInfoCodingKey gradientOptOut;
    static const RenderingInfoCodingKey tags;
    static const RenderingInfoCodingKey drawRailRoadTies;
    static const RenderingInfoCodingKey enableVariableDraw;
    static const RenderingInfoCodingKey gradientInfo;
    static const RenderingInfoCodingKey monochrome;
    static const RenderingInfoCodingKey multicolor;
    static const RenderingInfoCodingKey hierarchical;
};

inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::components{"components"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::deprecatedSubpaths{"subpaths"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::variable{"variable"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::clearBehind{"clearBehind"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::deprecatedClearbehind{"clearbehind"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::opacity{"opacity"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::motionGroup{"motionGroup"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::canPulse{"canPulse"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::canRotate{"canRotate"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::gradient{"gradient"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::gradientAlignToLayer{"alignToLayer"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::gradientOptOut{"optOut"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::tags{"tags"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::drawRailRoadTies{"drawRailRoadTies"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::enableVariableDraw{"enableVariableDraw"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::gradientInfo{"gradientInfo"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::monochrome{"monochrome"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::multicolor{"multicolor"};
inline constexpr RenderingInfoCodingKey RenderingInfoCodingKey::hierarchical{"hierarchical"};

// A layer object that cannot be read or written. The message names the key.
class RenderingInfoCodingError : public TessaryShared::Error {
public:
    enum class Case {
        typeMismatch,   // a key holds a value of the wrong JSON type
        keyNotFound,    // a required key is missing
        dataCorrupted,  // the value has the right type but is not acceptable
        invalidValue,   // writing: the value cannot be stored (non-finite number)
    };

    RenderingInfoCodingError(Case errorCase, std::string key, const std::string &message)
        : TessaryShared::Error(message), case_(errorCase), key_(std::move(key)) {}

    Case errorCase() const { return case_; }
    // The key the error is about; empty for the object itself.
    const std::string &key() const { return key_; }

    static RenderingInfoCodingError typeMismatch(std::string_view key, std::string_view expected);
    static RenderingInfoCodingError keyNotFound(std::string_view key);
    static RenderingInfoCodingError dataCorrupted(std::string_view key, std::string_view what);
    static RenderingInfoCodingError invalidValue(std::string_view key, std::string_view what);

private:
    Case case_;
    std::string key_;
};

class RenderingInfoDecoder;
class RenderingInfoEncoder;

// A value that reads itself from, and writes itself into, one flat layer
// object: `static T decode(const RenderingInfoDecoder &)` (throws
// RenderingInfoCodingError) and `void encode(RenderingInfoEncoder &) const`.
template <class T>
concept RenderingInfoCodable = requires(const T &value, const RenderingInfoDecoder &decoder,
                                        RenderingInfoEncoder &encoder) {
    { T::decode(decoder) } -> std::same_as<T>;
    value.encode(encoder);
};

// Keyed reading of one JSON object. A key holding JSON null counts as absent.
// A present key of the wrong type is an error, never replaced by a default.
class RenderingInfoDecoder {
public:
    // Throws typeMismatch unless `object` is a JSON object. Keeps a reference.
    explicit RenderingInfoDecoder(const RenderingInfoJson &object);
    // A temporary (also one converted from another JSON type) would dangle.
    explicit RenderingInfoDecoder(const RenderingInfoJson &&) = delete;

    const RenderingInfoJson &object() const { return *object_; }

    bool contains(RenderingInfoCodingKey key) const { return valueIfPresent(key) != nullptr; }
    const RenderingInfoJson *valueIfPresent(RenderingInfoCodingKey key) const;
    const RenderingInfoJson &value(RenderingInfoCodingKey key) const; // keyNotFound

    bool decodeBool(RenderingInfoCodingKey key) const;
    std::optional<bool> decodeBoolIfPresent(RenderingInfoCodingKey key) const;
    std::int64_t decodeInt(RenderingInfoCodingKey key) const;
    std::optional<std::int64_t> decodeIntIfPresent(RenderingInfoCodingKey key) const;
    // Finite numbers only (integer or floating-point JSON numbers).
    double decodeDouble(RenderingInfoCodingKey key) const;
    std::optional<double> decodeDoubleIfPresent(RenderingInfoCodingKey key) const;
    std::string decodeString(RenderingInfoCodingKey key) const;
    std::optional<std::string> decodeStringIfPresent(RenderingInfoCodingKey key) const;
    std::vector<std::string> decodeStringArray(RenderingInfoCodingKey key) const;
    std::optional<std::vector<std::string>> decodeStringArrayIfPresent(RenderingInfoCodingKey key) const;
    // A whole percent stored as an integer.
    Percentage decodePercentage(RenderingInfoCodingKey key) const;
    std::optional<Percentage> decodePercentageIfPresent(RenderingInfoCodingKey key) const;

    // A codable value from this same object (not a nested one).
    template <RenderingInfoCodable T>
    T decode() const { return T::decode(*this); }
    // A codable value stored as a nested object under `key`.
    template <RenderingInfoCodable T>
    T decodeNested(RenderingInfoCodingKey key) const;
    template <RenderingInfoCodable T>
    std::optional<T> decodeNestedIfPresent(RenderingInfoCodingKey key) const;

    // "components", else the old "subpaths", else empty. Duplicates collapse.
    std::set<SubpathIndex> decodeSubpathIndices() const;
    // "variable": a finite fraction in [0, 1) (older files) or a whole percent.
    std::optional<Percentage> decodeVariableThreshold() const;
    // "clearBehind", else the old "clearbehind", else false.
    bool decodeClearBehind() const;
    Percentage decodeOpacity() const;          // 100 % when absent
    std::int64_t decodeMotionGroup() const;    // 0 when absent
    bool decodeCanPulse() const;
    bool decodeCanRotate() const;
    bool decodeEnableVariableDraw() const;
    std::vector<std::string> decodeTags() const; // empty when absent
    RailRoadTieStore decodeRailRoadTies() const; // empty store when absent
    std::optional<GradientInfo> decodeGradientInfo() const; // from "gradientInfo"

private:
    const RenderingInfoJson *object_;
};

// Keyed writing into one JSON object. Numbers that are not finite are refused
// (invalidValue), so whatever is written can be read back.
class RenderingInfoEncoder {
public:
    // Keeps a reference; a null value becomes an empty object, any other
    // non-object is refused (typeMismatch).
    explicit RenderingInfoEncoder(RenderingInfoJson &object);

    RenderingInfoJson &object() { return *object_; }

    void encode(RenderingInfoCodingKey key, bool value);
    void encode(RenderingInfoCodingKey key, std::int64_t value);
    void encode(RenderingInfoCodingKey key, int value) { encode(key, static_cast<std::int64_t>(value)); }
    void encode(RenderingInfoCodingKey key, double value);
    void encode(RenderingInfoCodingKey key, const char *value) { encode(key, std::string(value)); }
    void encode(RenderingInfoCodingKey key, const std::string &value);
    void encode(RenderingInfoCodingKey key, const std::vector<std::string> &value);
    // The whole percent.
    void encode(RenderingInfoCodingKey key, Percentage value);
    // Any JSON value (already checked by its maker).
    void encodeJson(RenderingInfoCodingKey key, RenderingInfoJson value);

    // A codable value into this same object.
    template <RenderingInfoCodable T>
    void encode(const T &value) { value.encode(*this); }
    // A codable value as a nested object under `key`.
    template <RenderingInfoCodable T>
    void encodeNested(RenderingInfoCodingKey key, const T &value);

    // "components": ascending, written even when empty.
    void encodeSubpathIndices(const std::set<SubpathIndex> &indices);
    void encodeVariableThreshold(const std::optional<Percentage> &threshold); // when present
    void encodeClearBehind(bool value);          // true only
    void encodeOpacity(Percentage opacity);      // unless 100 %
    void encodeMotionGroup(std::int64_t group);  // always
    void encodeCanPulse(bool value);             // true only
    void encodeCanRotate(bool value);            // true only
    void encodeEnableVariableDraw(bool value);   // true only
    void encodeTags(const std::vector<std::string> &tags); // in the given order, unless empty
    void encodeRailRoadTies(const std::optional<RailRoadTieStore> &store); // present and not empty
    void encodeGradientInfo(const std::optional<GradientInfo> &info); // under "gradientInfo", when present

private:
    RenderingInfoJson *object_;
};

// The plain forms: a codable value on its own is one JSON object of its keys.
template <RenderingInfoCodable T>
T decodeRenderingInfo(const RenderingInfoJson &object)
{
    return T::decode(RenderingInfoDecoder(object));
}

template <RenderingInfoCodable T>
RenderingInfoJson encodeRenderingInfo(const T &value)
{
    RenderingInfoJson object = RenderingInfoJson::object();
    RenderingInfoEncoder encoder(object);
    value.encode(encoder);
    return object;
}

template <RenderingInfoCodable T>
T RenderingInfoDecoder::decodeNested(RenderingInfoCodingKey key) const
{
    const RenderingInfoJson &nested = value(key);
    if (!nested.is_object())
        throw RenderingInfoCodingError::typeMismatch(key.rawValue, "an object");
    return T::decode(RenderingInfoDecoder(nested));
}

template <RenderingInfoCodable T>
std::optional<T> RenderingInfoDecoder::decodeNestedIfPresent(RenderingInfoCodingKey key) const
{
    if (!contains(key))
        return std::nullopt;
    return decodeNested<T>(key);
}

template <RenderingInfoCodable T>
void RenderingInfoEncoder::encodeNested(RenderingInfoCodingKey key, const T &value)
{
    encodeJson(key, encodeRenderingInfo(value));
}

// Whole-percent coding of a percentage on its own: a single integer.
Percentage decodePercentage(const RenderingInfoJson &value); // throws RenderingInfoCodingError
RenderingInfoJson encodePercentage(Percentage value);        // refuses non-finite fractions

} // namespace TessaryShared
