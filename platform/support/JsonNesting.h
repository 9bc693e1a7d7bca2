// How deep the JSON that the program reads from outside may nest: library
// records, pasteboard and drop payloads, font tables. Readers of such text
// refuse arrays and objects nested deeper than maximumJsonNesting before a
// value is built, so nothing that walks the values later (copies,
// conversions, decoders, writers) can run out of stack on hostile input. No
// record the program writes comes near the bound.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

inline constexpr std::size_t maximumJsonNesting = 512;

// The offset of the first "[" or "{" that opens a level deeper than
// maximumJsonNesting; none when the text stays within it. A scan that builds
// nothing and checks nothing else: text that is no JSON is the parser's to
// refuse.
std::optional<std::size_t> jsonNestingExcess(std::string_view text);

// The message of a refused text.
std::string jsonNestingMessage();

// Json::parse of the text, refusing deeper nesting first with the parser's
// own error type (what its callers catch already).
template <class Json = nlohmann::json>
Json parseJson(std::string_view text)
{
    if (const std::optional<std::size_t> at = jsonNestingExcess(text))
        throw nlohmann::json::parse_error::create(101, *at + 1, jsonNestingMessage(), nullptr);
    return Json::parse(text);
}

// Json::parse without exceptions: a discarded value for text that is no
// JSON or nests deeper than the bound.
template <class Json = nlohmann::json>
Json parseJsonOrDiscarded(std::string_view text)
{
    if (jsonNestingExcess(text))
        return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

} // namespace Platform
