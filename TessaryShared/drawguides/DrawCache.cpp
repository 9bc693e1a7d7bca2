#include "TessaryShared/drawguides/DrawCache.h"

#include "TessaryShared/geometry/DrawGuideHash.h"
#include "platform/support/Log.h"

namespace TessaryShared {

bool operator==(const ProgressTieData &a, const ProgressTieData &b)
{
    return a.tie == b.tie && GkPathEqualToPath(a.startPath.get(), b.startPath.get()) &&
           GkPathEqualToPath(a.endPath.get(), b.endPath.get()) && a.ties == b.ties &&
           a.startIndex == b.startIndex && a.endIndex == b.endIndex;
}

ConstructedPath DrawCache::constructedPath(GkPathRef path)
{
    PathKey key{Platform::GkPathPtr::retain(path)};
    if (const auto it = cachedConstrucedPaths.find(key); it != cachedConstrucedPaths.end())
        return it->second;
    ConstructedPath constructed(path);
    cachedConstrucedPaths.emplace(std::move(key), constructed);
    return constructed;
}

std::optional<SymbolPathStore>
DrawCache::interpolatableStoreMaking(const SymbolPath &symbolPath,
                                     const std::function<std::optional<SymbolPathStore>()> &make)
{
    if (const auto it = cachedInterpolatableStore.find(symbolPath); it != cachedInterpolatableStore.end())
        return it->second;
    auto store = make();
    if (store)
        cachedInterpolatableStore.insert_or_assign(symbolPath, *store);
    else
        cachedInterpolatableStore.erase(symbolPath);
    return store;
}

double DrawCache::progress(const ProgressTieData &data)
{
    const auto key = static_cast<std::int64_t>(std::hash<ProgressTieData>{}(data));
    if (const auto it = computedProgress.find(key); it != computedProgress.end())
        return it->second;
    const double value = computeProgress(data);
    computedProgress.emplace(key, value);
    return value;
}

double DrawCache::computeProgress(const ProgressTieData &data) const
{
    if (data.ties.empty()) {
        static const Platform::Logger logger("com.orthane.Tessary", "draw");
        logger.info("No available start tie while trying to compute progress.");
    }
    return 0;
}

void DrawCache::invalidate()
{
    cachedSortedPoints.clear();
    computedProgress.clear();
}

} // namespace TessaryShared

std::size_t std::hash<TessaryShared::ProgressTieData>::operator()(const TessaryShared::ProgressTieData &d) const noexcept
{
    using TessaryShared::DrawGuideHash::combine;
    std::size_t seed = std::hash<TessaryShared::RailRoadTie>{}(d.tie);
    combine(seed, TessaryShared::hashOfPath(d.startPath.get()));
    combine(seed, TessaryShared::hashOfPath(d.endPath.get()));
    combine(seed, d.ties.size());
    for (const auto &tie : d.ties)
        combine(seed, std::hash<TessaryShared::RailRoadTie>{}(tie));
    combine(seed, std::hash<std::int64_t>{}(d.startIndex));
    combine(seed, std::hash<std::int64_t>{}(d.endIndex));
    return seed;
}
