// A draw attachment of a layer: subpaths that ride on the drawing tip of
// another layer's stroke in draw animations. Text form:
// "1 <flags> <attaching layer> <attaching subpath> <metadata index> <subpath>..."
// (a trailing blank when there are no subpaths).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VexillaLib {

struct ClipStrokeAttachment {
    static constexpr int currentFormat = 1;

    std::uint32_t flags = 0;
    std::int64_t attachingLayerIndex = 0; // flat layer position (tree) or position in the mode's set (legacy)
    std::int64_t attachingIndex = 0;
    std::int64_t metadataIndex = 0;
    std::vector<std::int64_t> subpathIndices;

    std::string svgString() const;
    // None unless the text is exactly the form above.
    static std::optional<ClipStrokeAttachment> fromSvgString(std::string_view text);

    friend bool operator==(const ClipStrokeAttachment &, const ClipStrokeAttachment &) = default;
};

} // namespace VexillaLib

template <>
struct std::hash<VexillaLib::ClipStrokeAttachment> {
    std::size_t operator()(const VexillaLib::ClipStrokeAttachment &a) const noexcept
    {
        std::size_t h = std::hash<std::uint32_t>()(a.flags);
        auto mix = [&h](std::int64_t v) { h ^= std::hash<std::int64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(a.attachingLayerIndex);
        mix(a.attachingIndex);
        mix(a.metadataIndex);
        for (std::int64_t i : a.subpathIndices)
            mix(i);
        return h;
    }
};
