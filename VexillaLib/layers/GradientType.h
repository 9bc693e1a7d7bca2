// The gradient kind of a layer.
#pragma once

#include <optional>
#include <string_view>

namespace VexillaLib {

enum class GradientType {
    flat, // "none"
    automatic, // "auto" (the word itself is reserved in C++)
};

constexpr std::string_view rawValue(GradientType type)
{
    return type == GradientType::flat ? std::string_view("none") : std::string_view("auto");
}

// Exactly "none" or "auto".
inline std::optional<GradientType> gradientTypeFromRawValue(std::string_view text)
{
    if (text == "none")
        return GradientType::flat;
    if (text == "auto")
        return GradientType::automatic;
    return std::nullopt;
}

} // namespace VexillaLib
