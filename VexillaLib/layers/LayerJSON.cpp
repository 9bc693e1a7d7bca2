/*
 * Turns JSON values into plain C++ types and reports each unexpected shape as a LayerDecodingError
 * thrown through fail. The converters asInt, asBool and asString test the kind before calling get,
 * so a mismatch is reported here and not by the library. The optional readers pass through
 * isAbsent and the required ones through required; both then use the same converters, so a wrong
 * kind gives the same error on either route. The key travels along only to fill the error's path.
 */
#include "VexillaLib/layers/LayerJSON.h"

#include <cmath>
#include <limits>

namespace VexillaLib::LayerJSON {

using Kind = LayerDecodingError::Kind;

void fail(Kind kind, std::string description, std::vector<std::string> path)
{
    throw LayerDecodingError(kind, std::move(description), std::move(path));
}

void typeMismatch(std::string_view expected, std::string_view key)
{
    // An empty key leaves the path empty, as happens for requireObject and requireArray, which
    // name the value in the description instead.
    std::vector<std::string> path;
    if (!key.empty())
        path.emplace_back(key);
    fail(Kind::typeMismatch, "Expected " + std::string(expected), std::move(path));
}

void requireObject(const LayerJson &value, std::string_view what)
{
    if (!value.is_object())
        typeMismatch("an object for " + std::string(what));
}

void requireArray(const LayerJson &value, std::string_view what)
{
    if (!value.is_array())
        typeMismatch("an array for " + std::string(what));
}

bool isAbsent(const LayerJson &object, std::string_view key)
{
    // find gives end() on a value that is not an object, so such a value counts as having no
    // members and raises no error here.
    auto it = object.find(key);
    return it == object.end() || it->is_null();
}

int asInt(const LayerJson &value, std::string_view key)
{
    // Signed and unsigned integers are stored apart, so each is compared in its own 64-bit type
    // before narrowing. With a 32-bit int, an unsigned 3000000000 exceeds 2147483647 and falls
    // through to dataCorrupted.
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return static_cast<int>(v);
        } else {
            auto v = value.get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return static_cast<int>(v);
        }
        fail(Kind::dataCorrupted, "Number out of range", key.empty() ? std::vector<std::string>{}
                                                                      : std::vector<std::string>{std::string(key)});
    }
    if (value.is_number_float()) {
        double v = value.get<double>();
        // The range test has to come before the cast, because converting a double that does not
        // fit int is undefined. 2.0 gives 2, while 2.5 and 1e10 both go on to the type mismatch
        // below.
        if (std::isfinite(v) && v == std::trunc(v) && v >= std::numeric_limits<int>::min()
            && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
    }
    // No return follows because typeMismatch is declared noreturn.
    typeMismatch("an integer", key);
}

bool asBool(const LayerJson &value, std::string_view key)
{
    if (!value.is_boolean())
        typeMismatch("a boolean", key);
    return value.get<bool>();
}

std::string asString(const LayerJson &value, std::string_view key)
{
    if (!value.is_string())
        typeMismatch("a string", key);
    return value.get<std::string>();
}

std::optional<int> optionalInt(const LayerJson &object, std::string_view key)
{
    if (isAbsent(object, key))
        return std::nullopt;
    // The dereference relies on isAbsent having ruled out a missing member.
    return asInt(*object.find(key), key);
}

std::optional<bool> optionalBool(const LayerJson &object, std::string_view key)
{
    if (isAbsent(object, key))
        return std::nullopt;
    return asBool(*object.find(key), key);
}

std::optional<std::string> optionalString(const LayerJson &object, std::string_view key)
{
    if (isAbsent(object, key))
        return std::nullopt;
    return asString(*object.find(key), key);
}

std::optional<std::vector<int>> optionalIntArray(const LayerJson &object, std::string_view key)
{
    if (isAbsent(object, key))
        return std::nullopt;
    const LayerJson &array = *object.find(key);
    if (!array.is_array())
        typeMismatch("an array of integers", key);
    std::vector<int> result;
    result.reserve(array.size());
    // Null elements are not skipped: they fail as non-integers. The error path holds the array's
    // key, not the element's position.
    for (const LayerJson &element : array)
        result.push_back(asInt(element, key));
    return result;
}

std::optional<std::set<std::string>> optionalStringSet(const LayerJson &object, std::string_view key)
{
    if (isAbsent(object, key))
        return std::nullopt;
    const LayerJson &array = *object.find(key);
    if (!array.is_array())
        typeMismatch("an array of strings", key);
    std::set<std::string> result;
    // Duplicate texts collapse into one, and the order of the array is not kept.
    for (const LayerJson &element : array)
        result.insert(asString(element, key));
    return result;
}

// The result refers into the object passed in, so it must not outlive that object.
const LayerJson &required(const LayerJson &object, std::string_view key)
{
    auto it = object.find(key);
    if (it == object.end())
        fail(Kind::keyNotFound, "No value associated with key \"" + std::string(key) + "\"", {std::string(key)});
    if (it->is_null())
        fail(Kind::valueNotFound, "Expected a value for key \"" + std::string(key) + "\" but found null",
             {std::string(key)});
    return *it;
}

int requireInt(const LayerJson &object, std::string_view key) { return asInt(required(object, key), key); }

std::string requireString(const LayerJson &object, std::string_view key)
{
    return asString(required(object, key), key);
}

LayerJson sortedArray(const std::set<std::string> &texts)
{
    LayerJson array = LayerJson::array();
    for (const std::string &text : texts) // std::set iterates in ascending byte order
        array.push_back(text);
    return array;
}

} // namespace VexillaLib::LayerJSON
