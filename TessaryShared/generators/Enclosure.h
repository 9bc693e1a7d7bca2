// Enclosures: the outlines that surround a symbol in an enclosed derived
// symbol, named by the catalogue name of the symbol that draws them ("circle",
// "square.stack", the rotating arrows). The filled form is that name with
// ".fill". The table of known enclosures is built once, on first use.
#pragma once

#include "TessaryShared/annotation/UnifiedLayerInfo.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TessaryShared {

struct Enclosure {
    // The catalogue name of the stroke (unfilled) enclosure symbol.
    std::string rawValue;

    Enclosure() = default;
    explicit Enclosure(std::string rawValue) : rawValue(std::move(rawValue)) {}

    static const Enclosure circle;
    static const Enclosure square;
    static constexpr std::string_view strokeMarkerTag = "_enclosure.stroke";
    static constexpr std::string_view fillMarkerTag = "_enclosure.fill";

    // The known enclosures in table order.
    static const std::vector<Enclosure> &knownCases();

    // The table's facts; an enclosure outside the table answers false, false,
    // none and false.
    bool hasFilledVersion() const;
    bool showsInTessaryApp() const;
    std::optional<RotationDirection> rotationDirection() const;
    bool isStacklike() const;

    // The raw value split at every ".".
    std::vector<std::string> nameSuffixComponents() const;

    // The known enclosure whose stroke or (when it has one) filled form the
    // symbol name is; exact comparison.
    static std::optional<Enclosure> known(std::string_view named);
    // An enclosure for any symbol name: the known one, else the name without
    // a final ".fill", else the name itself.
    static Enclosure fromName(std::string_view name);

    // The raw value, then the fill or stroke marker tag.
    std::vector<std::string> tags(bool filled) const;

    friend bool operator==(const Enclosure &, const Enclosure &) = default;
};

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::Enclosure> {
    std::size_t operator()(const TessaryShared::Enclosure &e) const noexcept { return std::hash<std::string>{}(e.rawValue); }
};
