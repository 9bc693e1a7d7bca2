/*
 * Builds decoding errors and reads JSON values with a check of kind before each conversion, so a
 * bad value ends in a SymbolDecodingError that names the place. Members are looked up with require
 * or optionalMember, then a reader turns them into a number, string, Boolean or point. number and
 * encodePoint go the other way.
 */
#include "VexillaLib/paths/SymbolCoding.h"

#include <cmath>
#include <limits>

namespace VexillaLib {

SymbolDecodingError SymbolDecodingError::keyNotFound(std::string_view key)
{
    return SymbolDecodingError(Kind::keyNotFound, "No value associated with key \"" + std::string(key) + "\"");
}

SymbolDecodingError SymbolDecodingError::typeMismatch(std::string_view expected, std::string_view where)
{
    return SymbolDecodingError(Kind::typeMismatch,
                               "Expected " + std::string(expected) + " at " + std::string(where));
}

SymbolDecodingError SymbolDecodingError::dataCorrupted(const std::string &message)
{
    return SymbolDecodingError(Kind::dataCorrupted, message);
}

namespace Coding {

const Json &require(const Json &object, const char *key)
{
    // find on something that is not an object answers end(), so without this test a wrong shape
    // would be reported as a missing key.
    requireObject(object, key);
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        throw SymbolDecodingError::keyNotFound(key);
    // The reference points into object, so it holds only while object lives and is not changed.
    return *it;
}

// Absence is a null pointer, but an object argument of the wrong kind still throws, as in require.
const Json *optionalMember(const Json &object, const char *key)
{
    requireObject(object, key);
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

const Json &requireObject(const Json &value, std::string_view where)
{
    if (!value.is_object())
        throw SymbolDecodingError::typeMismatch("an object", where);
    return value;
}

const Json &requireArray(const Json &value, std::string_view where)
{
    if (!value.is_array())
        throw SymbolDecodingError::typeMismatch("an array", where);
    return value;
}

const Json &requireArray(const Json &value, std::size_t count, std::string_view where)
{
    requireArray(value, where);
    if (value.size() < count)
        throw SymbolDecodingError::typeMismatch("an array of " + std::to_string(count) + " elements", where);
    return value;
}

double readDouble(const Json &value, std::string_view where)
{
    if (!value.is_number())
        throw SymbolDecodingError::typeMismatch("a number", where);
    return value.get<double>();
}

float readFloat(const Json &value, std::string_view where)
{
    double d = readDouble(value, where);
    // Infinity and NaN pass through, since float can hold both; 1e39 is refused, as it lies beyond
    // float's range.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        throw SymbolDecodingError::dataCorrupted("Number " + value.dump() + " does not fit in Float at "
                                                 + std::string(where));
    return static_cast<float>(d);
}

bool readBool(const Json &value, std::string_view where)
{
    if (!value.is_boolean())
        throw SymbolDecodingError::typeMismatch("a Boolean", where);
    return value.get<bool>();
}

std::string readString(const Json &value, std::string_view where)
{
    if (!value.is_string())
        throw SymbolDecodingError::typeMismatch("a string", where);
    return value.get<std::string>();
}

std::uint64_t readUnsigned(const Json &value, std::uint64_t max, std::string_view where)
{
    // The unsigned test has to come first: is_number_integer is also true for unsigned values, and
    // one above the int64_t maximum would not survive the signed branch below.
    if (value.is_number_unsigned()) {
        std::uint64_t v = value.get<std::uint64_t>();
        if (v <= max)
            return v;
    } else if (value.is_number_integer()) {
        std::int64_t v = value.get<std::int64_t>();
        if (v >= 0 && static_cast<std::uint64_t>(v) <= max)
            return static_cast<std::uint64_t>(v);
    } else if (value.is_number_float()) {
        double d = value.get<double>();
        // A whole number written as a float is accepted, so 3.0 reads as 3, while 3.5, -1.0 and
        // NaN fall through to the error.
        if (d >= 0 && d <= static_cast<double>(max) && std::floor(d) == d)
            return static_cast<std::uint64_t>(d);
    } else {
        throw SymbolDecodingError::typeMismatch("a number", where);
    }
    throw SymbolDecodingError::dataCorrupted("Number " + value.dump() + " is not a valid value at "
                                             + std::string(where));
}

Json number(double value)
{
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    // Above 2^53 not every integer has a double of its own, so such values stay doubles, and so
    // does -0.0, whose sign an integer would lose. isfinite keeps infinities and NaN away from the
    // cast, which is undefined for them.
    if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) <= exactLimit
        && !(value == 0 && std::signbit(value)))
        return Json(static_cast<std::int64_t>(value));
    return Json(value);
}

Json encodePoint(GkPoint p)
{
    return Json::array({number(p.x), number(p.y)});
}

GkPoint decodePoint(const Json &value, std::string_view where)
{
    requireArray(value, 2, where);
    return GkPoint{readDouble(value[0], where), readDouble(value[1], where)};
}

} // namespace Coding
} // namespace VexillaLib
