/*
 * Measures how far ties lie along an outline and remembers the answers. progress looks in its memo
 * and falls back on computeProgress, which takes its outline from constructedPath and then looks
 * for an end tie: endTies walks the sorted tie points both ways when the tie starts and ends on
 * the same subpath, otherwise an artificial end tie or furthestTie decides. The nearest-position
 * memo is keyed by the addresses of constructed paths, so those entries must stay in place. The
 * hashes at the end serve the memo keys and must agree with their equality.
 */
#include "TessaryShared/drawguides/DrawCache.h"

#include "TessaryShared/geometry/DrawGuideHash.h"
#include "TessaryShared/geometry/DrawLog.h"
#include "TessaryShared/geometry/PointMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TessaryShared {

namespace {

// Stands for "no position found" and is also the starting value of the search for the nearest end
// tie; being finite, it compares equal to itself and larger than any ordinary distance.
constexpr double farAway = std::numeric_limits<double>::max();

// How far a point lies from the outline.
double gap(const ConstructedPath &path, GkPoint point)
{
    const auto near = path.nearestPosition(point);
    return near ? PointMath::distance(point, near->point) : farAway;
}

// A part of a fraction that is not a number, or a fraction of nothing, is 0.
double fractionOf(double part, double whole)
{
    const double fraction = part / whole;
    // The result is not limited to 1; a caller that needs that clamps it.
    return whole != 0 && std::isfinite(fraction) ? fraction : 0;
}

// Every tie but the start tie with its distance along the path from the start
// tie's start to its end nearer the outline, in list order.
std::vector<DrawCache::Distance> distancesFromStartTie(const ConstructedPath &path, std::span<const RailRoadTie> ties)
{
    std::vector<DrawCache::Distance> result;
    if (ties.empty())
        return result;
    const RailRoadTie &start = ties.front();
    for (const RailRoadTie &tie : ties) {
        // Compared by id, not by position, so a later tie that repeats the start tie's id is left
        // out too.
        if (tie.id == start.id)
            continue;
        // On equal gaps the tie's end is taken, whereas nearerPoint below prefers its first
        // argument.
        const GkPoint nearEnd = gap(path, tie.start) < gap(path, tie.end) ? tie.start : tie.end;
        const double distance = start.pairedPathsInverted ? path.backwardDistance(start.start, nearEnd, path.length)
                                                          : path.forwardDistance(start.start, nearEnd);
        result.push_back({tie, distance});
    }
    return result;
}

// The pointer leads into the caller's list and is good only as long as that list is neither
// changed nor destroyed.
const RailRoadTie *findTie(std::span<const RailRoadTie> ties, const Platform::Uuid &id)
{
    const auto it = std::find_if(ties.begin(), ties.end(), [&id](const RailRoadTie &t) { return t.id == id; });
    return it == ties.end() ? nullptr : &*it;
}

} // namespace

bool operator==(const ProgressTieData &a, const ProgressTieData &b)
{
    // Paths are compared by their contents, not by pointer, so a key rebuilt with an equal outline
    // still finds its entry. hashOfPath has to give equal outlines equal hashes for this to work.
    return a.tie == b.tie && GkPathEqualToPath(a.startPath.get(), b.startPath.get()) &&
           GkPathEqualToPath(a.endPath.get(), b.endPath.get()) && a.ties == b.ties &&
           a.startIndex == b.startIndex && a.endIndex == b.endIndex;
}

const ConstructedPath &DrawCache::constructedPath(GkPathRef path)
{
    PathKey key{Platform::GkPathPtr::retain(path)};
    if (const auto it = cachedConstrucedPaths.find(key); it != cachedConstrucedPaths.end())
        return it->second;
    // References to elements of an unordered_map survive rehashing, so later insertions do not
    // disturb this one or the address recorded below.
    const ConstructedPath &made = cachedConstrucedPaths.emplace(std::move(key), ConstructedPath(path)).first->second;
    // Tells nearestPosition that this address may serve as a key. A path put into the public map
    // by other means is missing from the set and is simply computed afresh there.
    constructedHere_.insert(&made);
    return made;
}

std::size_t DrawCache::NearestKeyHash::operator()(const NearestKey &key) const noexcept
{
    std::size_t h = std::hash<const ConstructedPath *>{}(key.path);
    // Key equality treats 0.0 and -0.0 as the same, and std::hash gives both the same value, so a
    // point on an axis finds its entry with either sign.
    for (const double v : {key.x, key.y})
        h = h * 1099511628211u ^ std::hash<double>{}(v);
    return h;
}

std::optional<NearestPosition> DrawCache::nearestPosition(const ConstructedPath &path, GkPoint point)
{
    // A NaN never equals itself: such a key would never be found again, and each request would add
    // another entry.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return path.nearestPosition(point);
    // Only paths of this cache: their addresses stay theirs while the memo lives.
    if (!constructedHere_.contains(&path))
        return path.nearestPosition(point);
    const NearestKey key{&path, point.x, point.y};
    // The iterator, not the value, tells a hit from a miss, so a remembered "no position" is a hit
    // as well.
    if (const auto it = cachedNearest_.find(key); it != cachedNearest_.end())
        return it->second;
    // The memo is emptied as a whole at 65536 entries, before the new one goes in. Results are
    // returned by value, so callers lose nothing.
    if (cachedNearest_.size() >= nearestMemoLimit)
        cachedNearest_.clear();
    return cachedNearest_.emplace(key, path.nearestPosition(point)).first->second;
}

std::optional<SymbolPathStore>
DrawCache::interpolatableStoreMaking(const SymbolPath &symbolPath,
                                     const std::function<std::optional<SymbolPathStore>()> &make)
{
    if (const auto it = cachedInterpolatableStore.find(symbolPath); it != cachedInterpolatableStore.end())
        return it->second;
    auto store = make();
    // The lookup above missed, so replacing or erasing an entry matters only if make itself stored
    // one for this path in the meantime.
    if (store)
        cachedInterpolatableStore.insert_or_assign(symbolPath, *store);
    else
        cachedInterpolatableStore.erase(symbolPath);
    return store;
}

double DrawCache::progress(const ProgressTieData &data)
{
    if (const auto it = computedProgress.find(data); it != computedProgress.end())
        return it->second;
    const double value = computeProgress(data);
    // A result of 0 is remembered like any other, so the message about an empty tie list is logged
    // once per key until invalidate clears this memo.
    computedProgress.emplace(data, value);
    return value;
}

double DrawCache::computeProgress(const ProgressTieData &data)
{
    if (data.ties.empty()) {
        drawLogger().info("No available start tie while trying to compute progress.");
        return 0;
    }
    const RailRoadTie &tie = data.tie;
    const RailRoadTie &start = data.ties.front();
    const ConstructedPath &path = constructedPath(data.startPath.get());
    const double length = path.length;

    // Start and end on one subpath: progress compares the way to the tie with the way to the
    // nearest end tie.
    if (data.startIndex == data.endIndex) {
        const auto ends = endTies(data.ties, path, *this);
        const RailRoadTie *end = nullptr;
        double nearest = farAway;
        for (const RailRoadTie &candidate : ends) {
            // Only the start points are compared here. On equal distances the earlier candidate
            // stays, which is the forward end tie when both walks found one.
            const double d = path.shortestDistance(tie.start, candidate.start, length);
            if (d < nearest) {
                nearest = d;
                end = &candidate;
            }
        }
        if (!end || tie.id == start.id)
            return 0;
        // Either end tie counts as complete, not just the nearest one chosen above.
        if (findTie(ends, tie.id))
            return 1;
        // Distance from a point to whichever end of the tie is closer along the path.
        auto shorter = [&](GkPoint from, const RailRoadTie &to) {
            return std::min(path.shortestDistance(from, to.start, length), path.shortestDistance(from, to.end, length));
        };
        // The ratio is taken once from each end of the start tie and averaged. If the tie is 20
        // and the end tie 80 away from the start, that is 0.25; with 30 and 60 from the other end
        // it is 0.5, and the progress is 0.375.
        const double rA = fractionOf(shorter(start.start, tie), shorter(start.start, *end));
        const double rB = fractionOf(shorter(start.end, tie), shorter(start.end, *end));
        const double p = (rA + rB) * 0.5;
        return p > 1 ? 1 : p > 0 ? p : 0;
    }

    // An outline without length has no end tie.
    if (!(length > 0))
        return 0;
    // The first tie flagged as artificial end wins over any measured distance; furthestTie is
    // asked only when there is none.
    std::optional<RailRoadTie> end;
    if (const auto it = std::find_if(data.ties.begin(), data.ties.end(),
                                     [](const RailRoadTie &t) { return t.isArtificialEndTie; });
        it != data.ties.end())
        end = *it;
    else
        end = furthestTie(path, data.ties);
    // The start tie is tested before the end tie, so it stays at 0 even when it is itself the
    // artificial end.
    if (!end || tie.id == start.id)
        return 0;
    if (tie.id == end->id)
        return 1;
    // Measures on the outline with the smaller index: start 2 and end 1 use endPath, start 1 and
    // end 2 use startPath. The second lookup may insert into the memo, which leaves the reference
    // in path valid.
    const ConstructedPath &along = data.endIndex < data.startIndex ? constructedPath(data.endPath.get()) : path;
    const GkPoint a = nearerPoint(start.start, start.end, along);
    const GkPoint b = nearerPoint(tie.start, tie.end, along);
    const double d = start.pairedPathsInverted ? along.backwardDistance(a, b, along.length)
                                               : along.forwardDistance(a, b);
    // The share is of the whole outline, not of the way to the end tie: 30 along a length of 120
    // gives 0.25. The end tie's 1 comes from the test above, not from this division.
    return fractionOf(d, along.length);
}

std::vector<SortableRailRoadTiePoint> DrawCache::sortedTiePoints(std::span<const RailRoadTie> ties, bool forward,
                                                                 const ConstructedPath &path, double length)
{
    if (ties.empty())
        return {};
    // The key copies the tie list because the entry outlives the caller's span. The length belongs
    // to the key since it is passed separately from the path and affects the result.
    SortedTiePointsKey key{forward, std::vector<RailRoadTie>(ties.begin(), ties.end()), PathKey{path.gkPath}, length};
    if (const auto it = cachedSortedPoints.find(key); it != cachedSortedPoints.end())
        return it->second;
    // The first tie is the origin of the walk and so not among the points; dropping it needs a
    // list that is not empty, which the check at the top ensures.
    auto points = path.sortedTiePoints(ties.subspan(1), forward, ties.front().start, length);
    cachedSortedPoints.emplace(std::move(key), points);
    return points;
}

void DrawCache::invalidate()
{
    // The constructed paths must not be cleared along with these: cachedNearest_ and
    // constructedHere_ hold their addresses, and callers may still hold references from
    // constructedPath.
    cachedSortedPoints.clear();
    computedProgress.clear();
    cachedKeyframes.clear();
}

std::vector<RailRoadTie> DrawCache::pairedPathSorted(const ConstructedPath &constructedPath,
                                                     std::span<const RailRoadTie> ties)
{
    auto distances = distancesFromStartTie(constructedPath, ties);
    // Distances that are NaN go last, so 5, NaN, 2 becomes 2, 5, NaN. A plain less-than would make
    // NaN equivalent to every number, which breaks the ordering std::stable_sort requires.
    std::stable_sort(distances.begin(), distances.end(), [](const Distance &a, const Distance &b) {
        return a.distance < b.distance || (!std::isnan(a.distance) && std::isnan(b.distance));
    });
    std::vector<RailRoadTie> sorted;
    sorted.reserve(distances.size());
    for (auto &d : distances)
        sorted.push_back(std::move(d.tie));
    return sorted;
}

std::optional<RailRoadTie> DrawCache::furthestTie(const ConstructedPath &constructedPath,
                                                  std::span<const RailRoadTie> ties)
{
    // The smallest positive double: a distance has to exceed it, which rules out ties at 0. A NaN
    // fails the comparison as well and is never chosen.
    double best = std::numeric_limits<double>::denorm_min();
    std::optional<RailRoadTie> result;
    for (auto &d : distancesFromStartTie(constructedPath, ties)) {
        if (d.distance > best) {
            best = d.distance;
            result = std::move(d.tie);
        }
    }
    return result;
}

std::optional<Platform::Uuid> endTieID(std::span<const SortableRailRoadTiePoint> in)
{
    // Looks at neighbouring pairs, so a list of fewer than two points gives nothing; adding to i
    // rather than subtracting from the size keeps an empty list from wrapping around. With
    // automatic ties A and B in the order A, B, B, A, the second pair holds both ends of B, and B
    // is returned.
    for (std::size_t i = 0; i + 1 < in.size(); ++i) {
        const auto &a = in[i], &b = in[i + 1];
        if (a.style == RailRoadTieStyle::endPoint)
            return a.tieId;
        if (a.type != b.type && a.tieId == b.tieId && a.style == RailRoadTieStyle::automatic)
            return a.tieId;
    }
    return std::nullopt;
}

std::vector<RailRoadTie> endTies(std::span<const RailRoadTie> ties, const ConstructedPath &path,
                                 DrawCache &drawCache, std::vector<RailRoadTie> appendingTo)
{
    // Both walks leave from the first tie and go through the cache, so asking again for the same
    // subpath sorts nothing anew.
    const auto forward = endTieID(drawCache.sortedTiePoints(ties, true, path, path.length));
    const auto backward = endTieID(drawCache.sortedTiePoints(ties, false, path, path.length));
    if (forward)
        if (const RailRoadTie *tie = findTie(ties, *forward))
            appendingTo.push_back(*tie);
    // When both walks stop at the same tie it is added once. The forward tie goes in first, and
    // computeProgress relies on that order when distances are equal.
    if (backward && !findTie(appendingTo, *backward))
        if (const RailRoadTie *tie = findTie(ties, *backward))
            appendingTo.push_back(*tie);
    return appendingTo;
}

GkPoint nearerPoint(GkPoint a, GkPoint b, const ConstructedPath &on)
{
    // When the path has no nearest position for either point, both gaps are farAway and a is
    // returned.
    return gap(on, a) <= gap(on, b) ? a : b;
}

} // namespace TessaryShared

using TessaryShared::DrawGuideHash::combine;

std::size_t std::hash<TessaryShared::ProgressTieData>::operator()(const TessaryShared::ProgressTieData &d) const noexcept
{
    std::size_t seed = std::hash<TessaryShared::RailRoadTie>{}(d.tie);
    const std::size_t startPath = TessaryShared::hashOfPath(d.startPath.get());
    combine(seed, startPath);
    // Ties on one subpath share the path object: hash it once.
    combine(seed, d.endPath.get() == d.startPath.get() ? startPath : TessaryShared::hashOfPath(d.endPath.get()));
    // The count goes in before the ties so that lists of different lengths differ early; what
    // still collides is told apart by operator==.
    combine(seed, d.ties.size());
    for (const auto &tie : d.ties)
        combine(seed, std::hash<TessaryShared::RailRoadTie>{}(tie));
    combine(seed, std::hash<std::int64_t>{}(d.startIndex));
    combine(seed, std::hash<std::int64_t>{}(d.endIndex));
    return seed;
}

std::size_t
std::hash<TessaryShared::SortedTiePointsKey>::operator()(const TessaryShared::SortedTiePointsKey &key) const noexcept
{
    // Different seeds keep the forward and backward lists of the same ties from sharing a hash by
    // design.
    std::size_t seed = key.forward ? 1 : 2;
    combine(seed, key.ties.size());
    for (const auto &tie : key.ties)
        combine(seed, std::hash<TessaryShared::RailRoadTie>{}(tie));
    combine(seed, TessaryShared::hashOfPath(key.path.path.get()));
    // The key's equality holds 0.0 and -0.0 equal, so ofDouble must hash them alike or a lookup
    // could miss.
    combine(seed, TessaryShared::DrawGuideHash::ofDouble(key.length));
    return seed;
}

std::size_t
std::hash<TessaryShared::InterpolationKey>::operator()(const TessaryShared::InterpolationKey &key) const noexcept
{
    // Covers the four fields that the key's equality compares. Leaving one out would only cost
    // collisions, but hashing something equality ignores would make equal keys miss each other.
    std::size_t seed = std::hash<TessaryShared::SymbolRenderingMetrics>{}(key.metrics);
    combine(seed, std::hash<TessaryShared::RailRoadTieStore>{}(key.store));
    for (const TessaryShared::SubpathIndex index : key.subpaths)
        combine(seed, std::hash<TessaryShared::SubpathIndex>{}(index));
    combine(seed, key.symbolPath.hashValue());
    return seed;
}

std::size_t
std::hash<TessaryShared::VariableDrawKey>::operator()(const TessaryShared::VariableDrawKey &key) const noexcept
{
    using TessaryShared::DrawGuideHash::ofDouble;
    std::size_t seed = key.ties.size();
    for (const auto &tie : key.ties)
        combine(seed, std::hash<TessaryShared::RailRoadTie>{}(tie));
    combine(seed, TessaryShared::hashOfPath(key.layerPath.path.get()));
    // The rectangle goes in number by number, matching the way the key's equality compares it.
    for (const double v : {key.metricsRect.origin.x, key.metricsRect.origin.y, key.metricsRect.size.width,
                           key.metricsRect.size.height})
        combine(seed, ofDouble(v));
    combine(seed, std::hash<std::int64_t>{}(key.motionGroup));
    // The length of motionGroups is not hashed; equality separates lists that happen to collide.
    for (const std::int64_t group : key.motionGroups)
        combine(seed, std::hash<std::int64_t>{}(group));
    combine(seed, key.drawsBackToFront ? 1 : 2);
    return seed;
}
