#include "TessaryShared/animation/EffectStagger.h"

#include <algorithm>
#include <vector>

namespace TessaryShared::EffectStagger {

double capped(double base, double divisor, double cap)
{
    return divisor > 0 ? std::min(base / divisor, cap) : cap;
}

// Both run for every layer request of some endless effects, so they read
// the layer list in place instead of building the set of motion groups.
std::int64_t highestMotionGroup(const SymbolRenderingInfo &info)
{
    const auto &layers = info.constructedLayerSet().layers;
    if (layers.empty())
        return 0;
    std::int64_t highest = layers.front().info.motionGroup;
    for (const auto &layer : layers)
        highest = std::max(highest, layer.info.motionGroup);
    return highest;
}

double perHighestGroup(const SymbolRenderingInfo &info, double base, double cap)
{
    return capped(base, static_cast<double>(highestMotionGroup(info)), cap);
}

std::size_t motionGroupCount(const SymbolRenderingInfo &info)
{
    std::vector<std::int64_t> groups;
    groups.reserve(info.constructedLayerSet().layers.size());
    for (const auto &layer : info.constructedLayerSet().layers)
        groups.push_back(layer.info.motionGroup);
    std::sort(groups.begin(), groups.end());
    return static_cast<std::size_t>(std::unique(groups.begin(), groups.end()) - groups.begin());
}

} // namespace TessaryShared::EffectStagger
