// Checked access to the JSON values the layer model reads: every wrong kind of
// value, missing member or out-of-range number becomes a LayerDecodingError,
// never an exception of the JSON library or undefined behaviour.
#pragma once

#include "VexillaLib/layers/LayerDecodingError.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace VexillaLib {

using LayerJson = nlohmann::ordered_json;

namespace LayerJSON {

[[noreturn]] void fail(LayerDecodingError::Kind kind, std::string description, std::vector<std::string> path = {});
[[noreturn]] void typeMismatch(std::string_view expected, std::string_view key = {});

void requireObject(const LayerJson &value, std::string_view what);
void requireArray(const LayerJson &value, std::string_view what);

// A member that is absent or null.
bool isAbsent(const LayerJson &object, std::string_view key);

// Whole numbers only (1.0 counts as 1); anything else outside int is refused.
int asInt(const LayerJson &value, std::string_view key = {});
bool asBool(const LayerJson &value, std::string_view key = {});
std::string asString(const LayerJson &value, std::string_view key = {});

// Absent or null members give nullopt; a present member of the wrong kind fails.
std::optional<int> optionalInt(const LayerJson &object, std::string_view key);
std::optional<bool> optionalBool(const LayerJson &object, std::string_view key);
std::optional<std::string> optionalString(const LayerJson &object, std::string_view key);
std::optional<std::vector<int>> optionalIntArray(const LayerJson &object, std::string_view key);
std::optional<std::set<std::string>> optionalStringSet(const LayerJson &object, std::string_view key);

// Required members: missing gives keyNotFound, null gives valueNotFound.
const LayerJson &required(const LayerJson &object, std::string_view key);
int requireInt(const LayerJson &object, std::string_view key);
std::string requireString(const LayerJson &object, std::string_view key);

// A set of texts as an array in ascending order.
LayerJson sortedArray(const std::set<std::string> &texts);

} // namespace LayerJSON
} // namespace VexillaLib
