// The clip-stroke keyframe: a tie across a filled stroke, its two ends on the
// outline and the draw progress at which the drawing reaches it. The record is
// handed to the stroke engine as is, so its layout is fixed (16 bytes).
//
// These types are reached as Path::KeyframeDistance, Path::RawClipStrokeKeyframe,
// and so on (see Path.h).
#pragma once

#include "VexillaLib/paths/VexillaError.h"
#include "VexillaLib/paths/OptionSet.h"
#include "VexillaLib/paths/stroke/GkPathClipStroke.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace VexillaLib {

// Failure to decode a path value or its keyframes from keyed data.
class PathCodingError : public VexillaLib::Error {
public:
    enum class Kind { keyNotFound, typeMismatch, dataCorrupted };
    PathCodingError(Kind kind, const std::string &message) : VexillaLib::Error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

namespace PathTypes {

struct RawClipStrokeKeyframeFlags : OptionSet<RawClipStrokeKeyframeFlags> {
    using OptionSet::OptionSet;
    static const RawClipStrokeKeyframeFlags corner;
    static const RawClipStrokeKeyframeFlags lineCap;
    static const RawClipStrokeKeyframeFlags invertJoined;
    static const RawClipStrokeKeyframeFlags bisectionPoint;
};
inline constexpr RawClipStrokeKeyframeFlags RawClipStrokeKeyframeFlags::corner{1u};
inline constexpr RawClipStrokeKeyframeFlags RawClipStrokeKeyframeFlags::lineCap{2u};
inline constexpr RawClipStrokeKeyframeFlags RawClipStrokeKeyframeFlags::invertJoined{4u};
inline constexpr RawClipStrokeKeyframeFlags RawClipStrokeKeyframeFlags::bisectionPoint{8u};

// Options of a whole clip or join operation (not stored in keyframes).
struct RawClipStrokeFlags : OptionSet<RawClipStrokeFlags> {
    using OptionSet::OptionSet;
    static const RawClipStrokeFlags inverse;
    static const RawClipStrokeFlags noExtend;
    static const RawClipStrokeFlags noRemove;
    static const RawClipStrokeFlags noEndcaps;
    static const RawClipStrokeFlags removeOtherSubpaths;
};
inline constexpr RawClipStrokeFlags RawClipStrokeFlags::inverse{1u};
inline constexpr RawClipStrokeFlags RawClipStrokeFlags::noExtend{2u};
inline constexpr RawClipStrokeFlags RawClipStrokeFlags::noRemove{4u};
inline constexpr RawClipStrokeFlags RawClipStrokeFlags::noEndcaps{8u};
inline constexpr RawClipStrokeFlags RawClipStrokeFlags::removeOtherSubpaths{16u};

// A position on a path packed in one float: the integer part is a closed-subpath
// index, the fraction a share of that subpath's length. 3.75 is three quarters
// along subpath 3.
struct KeyframeDistance {
    float rawValue = 0;

    // Returned by subpathIndex() for a raw value that has none (not finite, or
    // a floor outside the signed 64-bit range). No subpath has this index.
    static constexpr int64_t noSubpathIndex = std::numeric_limits<int64_t>::min();

    constexpr KeyframeDistance() = default;
    // Narrowed to 32 bits, unchecked.
    constexpr explicit KeyframeDistance(double raw) : rawValue(static_cast<float>(raw)) {}
    // A fraction outside [0, 1) (or NaN) counts as 0.
    template <std::floating_point F>
    KeyframeDistance(int64_t subpathIndex, F distanceFraction)
        : rawValue(static_cast<float>(subpathIndex) + validFraction(static_cast<float>(distanceFraction)))
    {
    }

    // Whether the floor of the raw value is a usable subpath index.
    bool hasSubpathIndex() const
    {
        float f = std::floor(rawValue);
        return std::isfinite(f) && f >= -0x1p63f && f < 0x1p63f;
    }
    int64_t subpathIndex() const
    {
        return hasSubpathIndex() ? static_cast<int64_t>(std::floor(rawValue)) : noSubpathIndex;
    }
    void setSubpathIndex(int64_t index) { rawValue = distanceFraction() + static_cast<float>(index); }
    float distanceFraction() const { return rawValue - std::floor(rawValue); }
    void setDistanceFraction(float fraction) { rawValue = std::floor(rawValue) + validFraction(fraction); }

    friend bool operator==(KeyframeDistance a, KeyframeDistance b) { return a.rawValue == b.rawValue; }

private:
    static float validFraction(float f) { return (f >= 0 && f < 1) ? f : 0.0f; }
};

// A position by path element: element index and a fraction of its length.
struct ElementDistance {
    int64_t index = 0;
    double fraction = 0;

    friend bool operator==(const ElementDistance &a, const ElementDistance &b)
    {
        return a.index == b.index && a.fraction == b.fraction;
    }
    friend bool operator<(const ElementDistance &a, const ElementDistance &b)
    {
        return a.index < b.index || (a.index == b.index && a.fraction < b.fraction);
    }
    friend bool operator>(const ElementDistance &a, const ElementDistance &b) { return b < a; }
    friend bool operator<=(const ElementDistance &a, const ElementDistance &b) { return !(b < a); }
    friend bool operator>=(const ElementDistance &a, const ElementDistance &b) { return !(a < b); }
};

struct RawClipStrokeKeyframe {
    RawClipStrokeKeyframeFlags flags;
    float progress = 0;
    KeyframeDistance distance0;
    KeyframeDistance distance1;

    int64_t minSubpathIndex() const { return std::min(distance0.subpathIndex(), distance1.subpathIndex()); }
    bool isCompound() const { return distance0.subpathIndex() != distance1.subpathIndex(); }
    bool isAscending() const { return distance0.rawValue < distance1.rawValue; }
    // Simple keyframes always; compound ones only between neighbouring subpaths.
    bool isValid() const
    {
        if (!isCompound())
            return true;
        int64_t i0 = distance0.subpathIndex(), i1 = distance1.subpathIndex();
        if (i0 == KeyframeDistance::noSubpathIndex || i1 == KeyframeDistance::noSubpathIndex)
            return false;
        return i0 - i1 == 1 || i1 - i0 == 1;
    }
    // (lower, upper) subpath index of the two ends.
    std::pair<int64_t, int64_t> subpathBounds() const
    {
        int64_t i0 = distance0.subpathIndex(), i1 = distance1.subpathIndex();
        return {std::min(i0, i1), std::max(i0, i1)};
    }
    // Finite, non-negative progress and distances, both ends with a subpath
    // index: what outside data must satisfy before it reaches a path.
    bool isWellFormed() const
    {
        return std::isfinite(progress) && progress >= 0 && distance0.rawValue >= 0 && distance1.rawValue >= 0
            && distance0.hasSubpathIndex() && distance1.hasSubpathIndex();
    }

    friend bool operator==(const RawClipStrokeKeyframe &a, const RawClipStrokeKeyframe &b)
    {
        return a.flags.rawValue == b.flags.rawValue && a.progress == b.progress && a.distance0 == b.distance0
            && a.distance1 == b.distance1;
    }
};

// The engine reads arrays of these records in place.
static_assert(std::is_standard_layout_v<RawClipStrokeKeyframe> && std::is_trivially_copyable_v<RawClipStrokeKeyframe>);
static_assert(sizeof(RawClipStrokeKeyframe) == 16 && sizeof(RawClipStrokeKeyframe) == sizeof(GkPathClipStrokeKeyframe));
static_assert(alignof(RawClipStrokeKeyframe) == alignof(GkPathClipStrokeKeyframe));
static_assert(offsetof(RawClipStrokeKeyframe, flags) == offsetof(GkPathClipStrokeKeyframe, flags));
static_assert(offsetof(RawClipStrokeKeyframe, progress) == offsetof(GkPathClipStrokeKeyframe, progress));
static_assert(offsetof(RawClipStrokeKeyframe, distance0) == offsetof(GkPathClipStrokeKeyframe, distance0));
static_assert(offsetof(RawClipStrokeKeyframe, distance1) == offsetof(GkPathClipStrokeKeyframe, distance1));

// The same bytes seen as the engine's record.
inline const GkPathClipStrokeKeyframe *engineRecords(const RawClipStrokeKeyframe *keyframes)
{
    return reinterpret_cast<const GkPathClipStrokeKeyframe *>(keyframes);
}
inline GkPathClipStrokeKeyframe *engineRecords(RawClipStrokeKeyframe *keyframes)
{
    return reinterpret_cast<GkPathClipStrokeKeyframe *>(keyframes);
}

// Keyed coding: {"flags", "progress", "distance0": {"rawValue"}, "distance1": {"rawValue"}}.
// Decoding refuses progress and distances that are not finite or are negative.
template <class Json>
void to_json(Json &j, const RawClipStrokeKeyframeFlags &flags) { j = flags.rawValue; }
template <class Json>
void to_json(Json &j, const RawClipStrokeFlags &flags) { j = flags.rawValue; }
namespace detail {
// The double whose shortest text is the float's shortest text, so that 0.1f is
// written as 0.1 rather than 0.10000000149011612; it narrows back to the same float.
inline double jsonNumber(float value)
{
    if (!std::isfinite(value))
        return value;
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double wide = value;
    std::from_chars(buffer, written.ptr, wide);
    return wide;
}
} // namespace detail

template <class Json>
void to_json(Json &j, const KeyframeDistance &d)
{
    j = Json::object();
    j["rawValue"] = detail::jsonNumber(d.rawValue);
}
template <class Json>
void to_json(Json &j, const RawClipStrokeKeyframe &k)
{
    j = Json::object();
    j["flags"] = k.flags.rawValue;
    j["progress"] = detail::jsonNumber(k.progress);
    j["distance0"] = k.distance0;
    j["distance1"] = k.distance1;
}

namespace detail {

template <class Json>
const Json &requireKey(const Json &j, const char *key)
{
    if (!j.is_object())
        throw PathCodingError(PathCodingError::Kind::typeMismatch, "Expected an object holding \"" + std::string(key) + "\"");
    auto it = j.find(key);
    if (it == j.end())
        throw PathCodingError(PathCodingError::Kind::keyNotFound, "No value for key \"" + std::string(key) + "\"");
    return *it;
}

template <class Json>
uint32_t decodeUInt32(const Json &j, const char *what)
{
    if (j.is_number_unsigned() && j.template get<uint64_t>() <= std::numeric_limits<uint32_t>::max())
        return static_cast<uint32_t>(j.template get<uint64_t>());
    if (j.is_number_integer() && j.template get<int64_t>() >= 0
        && j.template get<int64_t>() <= std::numeric_limits<uint32_t>::max())
        return static_cast<uint32_t>(j.template get<int64_t>());
    throw PathCodingError(PathCodingError::Kind::typeMismatch, std::string("Expected an unsigned 32-bit number for ") + what);
}

// A finite, non-negative number narrowed to a finite float.
template <class Json>
float decodeKeyframeFloat(const Json &j, const char *what)
{
    if (!j.is_number())
        throw PathCodingError(PathCodingError::Kind::typeMismatch, std::string("Expected a number for ") + what);
    float value = static_cast<float>(j.template get<double>());
    if (!std::isfinite(value) || value < 0)
        throw PathCodingError(PathCodingError::Kind::dataCorrupted,
                              std::string("Keyframe ") + what + " must be a finite number of at least 0");
    return value;
}

} // namespace detail

template <class Json>
void from_json(const Json &j, RawClipStrokeKeyframeFlags &flags)
{
    flags = RawClipStrokeKeyframeFlags::make(detail::decodeUInt32(j, "flags"));
}
template <class Json>
void from_json(const Json &j, RawClipStrokeFlags &flags)
{
    flags = RawClipStrokeFlags::make(detail::decodeUInt32(j, "flags"));
}
template <class Json>
void from_json(const Json &j, KeyframeDistance &d)
{
    d.rawValue = detail::decodeKeyframeFloat(detail::requireKey(j, "rawValue"), "distance");
    if (!d.hasSubpathIndex())
        throw PathCodingError(PathCodingError::Kind::dataCorrupted, "Keyframe distance names no subpath");
}
template <class Json>
void from_json(const Json &j, RawClipStrokeKeyframe &k)
{
    RawClipStrokeKeyframe result;
    result.flags = RawClipStrokeKeyframeFlags::make(detail::decodeUInt32(detail::requireKey(j, "flags"), "flags"));
    result.progress = detail::decodeKeyframeFloat(detail::requireKey(j, "progress"), "progress");
    from_json(detail::requireKey(j, "distance0"), result.distance0);
    from_json(detail::requireKey(j, "distance1"), result.distance1);
    k = result;
}

} // namespace PathTypes
} // namespace VexillaLib

VEXILLA_OPTION_SET_HASH(VexillaLib::PathTypes::RawClipStrokeKeyframeFlags);
VEXILLA_OPTION_SET_HASH(VexillaLib::PathTypes::RawClipStrokeFlags);

template <>
struct std::hash<VexillaLib::PathTypes::KeyframeDistance> {
    size_t operator()(const VexillaLib::PathTypes::KeyframeDistance &d) const noexcept
    {
        return std::hash<float>()(d.rawValue == 0 ? 0.0f : d.rawValue);
    }
};

template <>
struct std::hash<VexillaLib::PathTypes::RawClipStrokeKeyframe> {
    size_t operator()(const VexillaLib::PathTypes::RawClipStrokeKeyframe &k) const noexcept
    {
        size_t h = std::hash<uint32_t>()(k.flags.rawValue);
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(std::hash<float>()(k.progress == 0 ? 0.0f : k.progress));
        mix(std::hash<VexillaLib::PathTypes::KeyframeDistance>()(k.distance0));
        mix(std::hash<VexillaLib::PathTypes::KeyframeDistance>()(k.distance1));
        return h;
    }
};
