/*
 * Scans raw text for nesting that goes too deep, holding only a counter and an offset.
 */
#include "platform/support/JsonNesting.h"

namespace Platform {

std::optional<std::size_t> jsonNestingExcess(std::string_view text)
{
    std::size_t depth = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        switch (text[at]) {
        case '"':
            // Brackets inside strings do not count; an escape hides the
            // character after it.
            for (++at; at < text.size() && text[at] != '"'; ++at)
                if (text[at] == '\\')
                    ++at;
            break;
        case '[':
        case '{':
            // With the bound of 512, the 512th open bracket passes and the 513th returns its own
            // offset.
            if (++depth > maximumJsonNesting)
                return at;
            break;
        case ']':
        case '}':
            // A stray closing bracket must not take the unsigned depth below zero, where it would
            // wrap.
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

std::string jsonNestingMessage()
{
    return "arrays and objects are nested deeper than " + std::to_string(maximumJsonNesting) + " levels";
}

} // namespace Platform
