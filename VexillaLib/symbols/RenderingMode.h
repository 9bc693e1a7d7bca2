// The rendering mode a symbol names as its default.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace VexillaLib {

class RenderingMode {
public:
    enum Case : std::uint8_t { monochrome, multicolor, hierarchical, palette };

    constexpr RenderingMode(Case c) noexcept : value_(c) {}
    constexpr operator Case() const noexcept { return value_; }

    // Exact raw value, letter case included.
    static std::optional<RenderingMode> fromRawValue(std::string_view rawValue);
    // Any letter case; a text naming no mode is a programming error and stops
    // the process. Outside text goes through fromRawValue.
    static RenderingMode fromStringLiteral(std::string_view text);

    static std::span<const RenderingMode> allCases();

    std::string rawValue() const;
    // The word the symbol-set writer records the mode under.
    std::string key() const;

private:
    Case value_;
};

} // namespace VexillaLib

template <>
struct std::hash<VexillaLib::RenderingMode> {
    std::size_t operator()(VexillaLib::RenderingMode m) const noexcept
    {
        return std::hash<std::string>{}(m.rawValue());
    }
};
