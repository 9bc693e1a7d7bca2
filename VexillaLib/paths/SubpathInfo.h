// A reference to one closed subpath of an outline, taken with one of its
// clip-stroke keyframe sets.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace VexillaLib {

struct SubpathInfo {
    // Position in the outline's subpath order.
    intptr_t index = 0;
    // Keyframe set used for this subpath; 0 for a plain subpath number.
    intptr_t clipStrokeIndex = 0;

    SubpathInfo() = default;
    SubpathInfo(intptr_t index_, intptr_t clipStrokeIndex_ = 0) : index(index_), clipStrokeIndex(clipStrokeIndex_) {}

    // By index, then by keyframe set.
    friend auto operator<=>(const SubpathInfo &, const SubpathInfo &) = default;
    friend bool operator==(const SubpathInfo &, const SubpathInfo &) = default;
};

// Plain subpath numbers as references with keyframe set 0.
inline std::vector<SubpathInfo> subpathInfos(std::span<const intptr_t> indices)
{
    std::vector<SubpathInfo> result;
    result.reserve(indices.size());
    for (intptr_t i : indices)
        result.emplace_back(i, 0);
    return result;
}

} // namespace VexillaLib

template <>
struct std::hash<VexillaLib::SubpathInfo> {
    size_t operator()(const VexillaLib::SubpathInfo &s) const noexcept
    {
        size_t h = std::hash<intptr_t>()(s.index);
        return h ^ (std::hash<intptr_t>()(s.clipStrokeIndex) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    }
};
