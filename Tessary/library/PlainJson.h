// JSON of the plain kind the program's own indexes are written in, read
// several times faster than the JSON library reads it, as calls to a reader
// of the library's SAX interface. Whatever it does not read is left to the
// library's parser, from the text's start.
#pragma once

#include "platform/support/JsonNesting.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Tessary {

// What scanPlainJson() made of a text.
enum class PlainScan {
    read,     // all of it, every value given to the reader
    stopped,  // the reader said to stop
    notPlain, // something it does not read (or no JSON): the general parser's to read
};

// Reads JSON of a plain kind: objects, arrays, strings of printable ASCII
// without escapes, integers, true, false and null, giving the reader the
// calls the general parser gives it for them. Anything else (a string with
// an escape or a byte outside that range, a fraction, a number too large,
// nesting deeper than maximumJsonNesting, or no JSON at all) answers
// notPlain, and the text is the general parser's to read from its start:
// what both read, they read alike.
template <class Reader>
PlainScan scanPlainJson(std::string_view text, Reader &reader)
{
    const char *at = text.data();
    const char *const end = at + text.size();
    const auto skipBlanks = [&] {
        while (at != end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t'))
            ++at;
    };
    std::string scratch;
    // The string after the opening quote at `at`, into scratch.
    const auto string = [&] {
        const char *const begin = at;
        for (; at != end; ++at) {
            const auto byte = static_cast<unsigned char>(*at);
            if (byte == '"') {
                scratch.assign(begin, at);
                ++at;
                return true;
            }
            if (byte < 0x20 || byte >= 0x7f || byte == '\\')
                return false;
        }
        return false;
    };
    const auto word = [&](std::string_view expected) {
        if (std::size_t(end - at) < expected.size() || std::string_view(at, expected.size()) != expected)
            return false;
        at += expected.size();
        return true;
    };
    std::vector<char> open; // '{' or '[' of each value not closed yet
    enum class Next { value, key, afterValue } next = Next::value;
    for (;;) {
        skipBlanks();
        if (next == Next::afterValue) {
            if (open.empty())
                return at == end ? PlainScan::read : PlainScan::notPlain;
            if (at == end)
                return PlainScan::notPlain;
            if (*at == ',') {
                ++at;
                next = open.back() == '{' ? Next::key : Next::value;
                continue;
            }
            if (*at != (open.back() == '{' ? '}' : ']'))
                return PlainScan::notPlain;
            ++at;
            const bool closed = open.back() == '{' ? reader.end_object() : reader.end_array();
            open.pop_back();
            if (!closed)
                return PlainScan::stopped;
            continue;
        }
        if (at == end)
            return PlainScan::notPlain;
        if (next == Next::key) {
            if (*at != '"')
                return PlainScan::notPlain;
            ++at;
            if (!string())
                return PlainScan::notPlain;
            skipBlanks();
            if (at == end || *at != ':')
                return PlainScan::notPlain;
            ++at;
            if (!reader.key(scratch))
                return PlainScan::stopped;
            next = Next::value;
            continue;
        }
        bool going = true;
        next = Next::afterValue;
        const char first = *at;
        if (first == '{' || first == '[') {
            ++at;
            going = first == '{' ? reader.start_object(std::size_t(-1)) : reader.start_array(std::size_t(-1));
            open.push_back(first);
            if (open.size() > Platform::maximumJsonNesting)
                return PlainScan::notPlain;
            skipBlanks();
            if (at != end && *at == (first == '{' ? '}' : ']'))
                next = Next::afterValue; // empty: closed on the next round
            else
                next = first == '{' ? Next::key : Next::value;
        } else if (first == '"') {
            ++at;
            if (!string())
                return PlainScan::notPlain;
            going = reader.string(scratch);
        } else if (first == 't' || first == 'f' || first == 'n') {
            if (word("true"))
                going = reader.boolean(true);
            else if (word("false"))
                going = reader.boolean(false);
            else if (word("null"))
                going = reader.null();
            else
                return PlainScan::notPlain;
        } else if (first == '-' || (first >= '0' && first <= '9')) {
            const char *const begin = at;
            if (*at == '-')
                ++at;
            const char *const digits = at;
            while (at != end && *at >= '0' && *at <= '9')
                ++at;
            if (at == digits || (*digits == '0' && at - digits > 1) ||
                (at != end && (*at == '.' || *at == 'e' || *at == 'E')))
                return PlainScan::notPlain;
            if (first == '-') {
                std::int64_t number = 0;
                // Out of range is no number of this kind: from_chars then
                // reads the digits all the same but leaves the value unset.
                if (const auto [stop, error] = std::from_chars(begin, at, number); stop != at || error != std::errc())
                    return PlainScan::notPlain;
                going = reader.number_integer(number);
            } else {
                std::uint64_t number = 0;
                if (const auto [stop, error] = std::from_chars(begin, at, number); stop != at || error != std::errc())
                    return PlainScan::notPlain;
                going = reader.number_unsigned(number);
            }
        } else {
            return PlainScan::notPlain;
        }
        if (!going)
            return PlainScan::stopped;
    }
}

// parseJson() of the text (JsonNesting.h), the values of a plain text made
// without the general parser.
template <class Json = nlohmann::json>
Json parsePlainJson(std::string_view text)
{
    Json json;
    nlohmann::detail::json_sax_dom_parser<Json> builder(json, true);
    if (scanPlainJson(text, builder) == PlainScan::read)
        return json;
    return Platform::parseJson<Json>(text);
}

} // namespace Tessary
