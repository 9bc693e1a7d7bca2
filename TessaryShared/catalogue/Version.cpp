/*
 * Parses and prints version numbers. fromString trims the text, cuts it at the dots and gives each
 * piece to component; one refused piece rejects the whole text.
 */
#include "TessaryShared/catalogue/Version.h"

#include <charconv>
#include <limits>

namespace TessaryShared {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::optional<int> component(std::string_view text)
{
    // std::from_chars takes no leading plus, so one is removed here. The digit check below then
    // rules out a minus: "+5" gives 5, "-5" and "+-5" give nothing.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still exceed the range of int, which from_chars reports as an error.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Version> Version::fromString(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    int parts[3] = {0, 0, 0};
    int count = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Tested before the write below, so a fourth piece, even an empty one as in "1.2.3.",
        // never reaches parts[3].
        if (count == 3)
            return std::nullopt;
        auto value = component(part);
        if (!value)
            return std::nullopt;
        parts[count++] = *value;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return Version{parts[0], parts[1], parts[2]};
}

std::string Version::description() const
{
    std::string text = std::to_string(major) + "." + std::to_string(minor);
    if (patch != 0)
        text += "." + std::to_string(patch);
    return text;
}

} // namespace TessaryShared
