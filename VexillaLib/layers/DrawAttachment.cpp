/*
 * Turns a draw attachment into one line of blank-separated decimal numbers and back. Both
 * directions use the same field order with the format number first, so a new field has to be added
 * to both. Reading gives nullopt at the first unacceptable token and fills the result only after
 * every token has parsed.
 */
#include "VexillaLib/layers/DrawAttachment.h"

#include "platform/support/Numbers.h"

#include <limits>

namespace VexillaLib {

std::string ClipStrokeAttachment::svgString() const
{
    std::string text = std::to_string(currentFormat) + ' ' + std::to_string(flags) + ' '
        + std::to_string(attachingLayerIndex) + ' ' + std::to_string(attachingIndex) + ' '
        + std::to_string(metadataIndex) + ' ';
    for (std::size_t i = 0; i < subpathIndices.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += std::to_string(subpathIndices[i]);
    }
    return text;
}

std::optional<ClipStrokeAttachment> ClipStrokeAttachment::fromSvgString(std::string_view text)
{
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start)
            tokens.push_back(text.substr(start, i - start));
    }
    // The format and four fixed fields make five tokens, so an empty subpath list passes: "1 0 2 0
    // 5 " splits into five, the trailing blank adding none.
    if (tokens.size() < 5 || Platform::parseInteger(tokens[0]) != currentFormat)
        return std::nullopt;
    // Range-checked in the wider type so that the later cast to 32 bits drops nothing.
    auto flags = Platform::parseUnsigned(tokens[1]);
    if (!flags || *flags > std::numeric_limits<std::uint32_t>::max() || tokens[1].front() == '-')
        return std::nullopt;
    std::vector<std::int64_t> values;
    for (std::size_t t = 2; t < tokens.size(); ++t) {
        auto value = Platform::parseInteger(tokens[t]);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    ClipStrokeAttachment a;
    a.flags = static_cast<std::uint32_t>(*flags);
    a.attachingLayerIndex = values[0];
    a.attachingIndex = values[1];
    a.metadataIndex = values[2];
    a.subpathIndices.assign(values.begin() + 3, values.end());
    return a;
}

} // namespace VexillaLib
