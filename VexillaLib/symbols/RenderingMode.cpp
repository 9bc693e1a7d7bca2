/*
 * Converts rendering modes to and from their text forms through tables indexed by the mode's enum
 * value.
 */
#include "VexillaLib/symbols/RenderingMode.h"

#include "platform/support/Fatal.h"

namespace VexillaLib {

namespace {

// The three tables follow the order of the Case enum; a new mode needs an entry at the same
// position in each.
constexpr RenderingMode allModes[] = {RenderingMode::monochrome, RenderingMode::multicolor,
                                      RenderingMode::hierarchical, RenderingMode::palette};
constexpr const char *rawValues[] = {"monochrome", "multicolor", "hierarchical", "palette"};
// These differ from the raw values in the first entry: monochrome is keyed as "template".
constexpr const char *keys[] = {"template", "multicolor", "hierarchical", "palette"};

} // namespace

std::optional<RenderingMode> RenderingMode::fromRawValue(std::string_view rawValue)
{
    for (RenderingMode m : allModes)
        if (rawValue == rawValues[m])
            return m;
    return std::nullopt;
}

RenderingMode RenderingMode::fromStringLiteral(std::string_view text)
{
    // Only A to Z are lowered, independent of the locale, so "Multicolor" matches "multicolor".
    std::string name(text);
    for (char &c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (auto m = fromRawValue(name))
        return *m;
    const std::string message = "Unrecognized rendering mode: " + std::string(text);
    TESSARY_FATAL(message.c_str());
}

std::span<const RenderingMode> RenderingMode::allCases() { return allModes; }

std::string RenderingMode::rawValue() const { return rawValues[value_]; }

std::string RenderingMode::key() const { return keys[value_]; }

} // namespace VexillaLib
