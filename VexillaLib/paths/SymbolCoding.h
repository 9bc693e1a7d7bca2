// Errors and small readers shared by the JSON forms of the glyph model.
// Readers check shape and kind before touching a value, so outside JSON
// never reaches nlohmann's own assertions or exceptions.
#pragma once

#include "VexillaLib/paths/VexillaError.h"
#include "platform/geometry/GkPath.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace VexillaLib {

class SymbolDecodingError : public VexillaLib::Error {
public:
    enum class Kind { keyNotFound, typeMismatch, dataCorrupted };

    SymbolDecodingError(Kind kind, const std::string &message)
        : VexillaLib::Error(message), kind_(kind) {}

    Kind kind() const noexcept { return kind_; }

    static SymbolDecodingError keyNotFound(std::string_view key);
    static SymbolDecodingError typeMismatch(std::string_view expected, std::string_view where);
    static SymbolDecodingError dataCorrupted(const std::string &message);

private:
    Kind kind_;
};

namespace Coding {

using Json = nlohmann::ordered_json;

// Object member that must be there (and not null).
const Json &require(const Json &object, const char *key);
// Object member that may be missing or null.
const Json *optionalMember(const Json &object, const char *key);

const Json &requireObject(const Json &value, std::string_view where);
const Json &requireArray(const Json &value, std::string_view where);
// An array with at least count elements; later ones are not read.
const Json &requireArray(const Json &value, std::size_t count, std::string_view where);

double readDouble(const Json &value, std::string_view where);
// Narrowed to single precision; values beyond its range are refused.
float readFloat(const Json &value, std::string_view where);
bool readBool(const Json &value, std::string_view where);
std::string readString(const Json &value, std::string_view where);
// Non-negative integer up to max.
std::uint64_t readUnsigned(const Json &value, std::uint64_t max, std::string_view where);

// A point is the pair [x, y]; further numbers are not read.
Json encodePoint(GkPoint p);
GkPoint decodePoint(const Json &value, std::string_view where);

// Doubles as JSON numbers: integral values are written as integers (3, not 3.0),
// like the platform coder does.
Json number(double value);

} // namespace Coding
} // namespace VexillaLib
