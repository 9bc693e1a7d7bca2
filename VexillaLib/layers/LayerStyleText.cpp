/*
 * Turns short property texts into typed values, with an empty optional or an empty list standing
 * for text that cannot be read. The list readers first cut the text into views with split, and the
 * numeric ones pass each piece through number, which lets only finite values on. Thresholds and
 * draw ranges are checked as fractions and then go through percentage, so callers receive whole
 * percents. No state is kept between calls.
 */
#include "VexillaLib/layers/LayerStyleText.h"

#include "platform/support/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace VexillaLib::LayerStyleText {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The parts are views into the caller's characters, so they must not outlive that text. A run of
// separators counts as one.
std::vector<std::string_view> split(std::string_view text, bool (*separator)(char))
{
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && separator(text[i]))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !separator(text[i]))
            ++i;
        if (i > start)
            parts.push_back(text.substr(start, i - start));
    }
    return parts;
}

} // namespace

bool isTrue(std::string_view text)
{
    std::string lower;
    for (char c : text)
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lower == "1" || lower == "true" || lower == "yes";
}

std::optional<long long> integer(std::string_view text)
{
    return Platform::parseInteger(text); // takes one optional "+" or "-"
}

std::optional<double> number(std::string_view text)
{
    auto value = Platform::parseDouble(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<std::vector<double>> numbers(std::string_view text)
{
    std::vector<double> result;
    // A comma is treated just like a blank, so "1,,2" and "1 , 2" both give 1 and 2.
    for (std::string_view part : split(text, [](char c) { return isBlank(c) || c == ','; })) {
        auto value = number(part);
        if (!value)
            return std::nullopt;
        result.push_back(*value);
    }
    if (result.empty())
        return std::nullopt;
    return result;
}

int percentage(double fraction)
{
    double scaled = std::round(fraction * 100);
    // The negated test also catches NaN, which fails both comparisons. Converting NaN or an
    // out-of-range double to int would be undefined.
    if (!(scaled >= std::numeric_limits<int>::min() && scaled <= std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(scaled);
}

std::vector<std::string_view> blankSeparated(std::string_view text) { return split(text, isBlank); }

std::optional<int> variableThreshold(std::string_view text)
{
    auto x = number(text);
    // The range is tested before rounding: 1.004 is refused although it would round to 100.
    if (!x || *x < 0 || *x > 1)
        return std::nullopt;
    return percentage(*x);
}

std::optional<VariableDrawRange> variableDrawRange(std::string_view text)
{
    auto values = numbers(text);
    if (!values || values->size() != 2)
        return std::nullopt;
    for (double v : *values)
        if (v < 0 || v > 1)
            return std::nullopt;
    return VariableDrawRange{percentage((*values)[0]), percentage((*values)[1])};
}

std::optional<ClipStrokeAttachment> clipStrokeAttachment(std::string_view text)
{
    // Any blank separates tokens here, not only the space.
    std::string spaced(text);
    for (char &c : spaced)
        if (isBlank(c))
            c = ' ';
    return ClipStrokeAttachment::fromSvgString(spaced);
}

std::vector<ClipStrokeAttachment> clipStrokeAttachments(std::string_view text)
{
    std::vector<ClipStrokeAttachment> result;
    // Only commas split here, because blanks separate the tokens inside one attachment.
    for (std::string_view part : split(text, [](char c) { return c == ','; }))
        if (auto attachment = clipStrokeAttachment(part))
            result.push_back(std::move(*attachment));
    return result;
}

std::optional<GradientType> gradientType(std::string_view text) { return gradientTypeFromRawValue(text); }

} // namespace VexillaLib::LayerStyleText
