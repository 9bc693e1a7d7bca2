// The declarations of one style-sheet rule, as the template reader hands them
// over: property name and text, in the order of the rule, names unique.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VexillaLib {

struct StyleDeclarations {
    std::vector<std::pair<std::string, std::string>> items;

    std::optional<std::string_view> text(std::string_view name) const
    {
        for (const auto &[key, value] : items)
            if (key == name)
                return std::string_view(value);
        return std::nullopt;
    }
    bool contains(std::string_view name) const { return text(name).has_value(); }
};

} // namespace VexillaLib
