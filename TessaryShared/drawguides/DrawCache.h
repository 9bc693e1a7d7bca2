// The per-symbol memo of the draw-guide model: constructed paths, the
// interpolatable three-master store, tie progress, sorted tie points,
// interpolated ties and the variable-draw keyframes of layers. Held by shared_ptr (every renderable symbol owns one and
// its snapshots share it); no locking, use from one thread at a time.
#pragma once

#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/geometry/ConstructedPath.h"
#include "TessaryShared/geometry/SendablePath.h"
#include "TessaryShared/geometry/SymbolPath.h"

#include "VexillaLib/paths/ClipStrokeKeyframe.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace TessaryShared {

class RenderableSymbol;

// The input of a tie-progress computation and the key of its memo.
struct ProgressTieData {
    RailRoadTie tie;
    Platform::GkPathPtr startPath; // the subpath the tie is filed under
    Platform::GkPathPtr endPath;   // the subpath its end lies on
    std::vector<RailRoadTie> ties; // every tie filed under startPath; the first is the start tie
    std::int64_t startIndex = 0;
    std::int64_t endIndex = 0;

    friend bool operator==(const ProgressTieData &a, const ProgressTieData &b);
};

// The hash of a memo's keys. Entries are found by equal keys; the hash only
// picks the bucket. A plain function pointer, so that a memo can be given
// another one (tests force collisions with it).
template <class Key>
struct MemoHash {
    static std::size_t standard(const Key &key) { return std::hash<Key>{}(key); }
    std::size_t (*function)(const Key &) = &standard;
    std::size_t operator()(const Key &key) const { return function(key); }
};

// What a list of sorted tie points is computed from.
struct SortedTiePointsKey {
    bool forward = true;
    std::vector<RailRoadTie> ties;
    PathKey path;
    double length = 0;

    friend bool operator==(const SortedTiePointsKey &, const SortedTiePointsKey &) = default;
};

// What the ties of a layer at a weight without ties of its own are
// interpolated from: the metrics, the layer's tie store, its subpaths and the
// outline it is drawn with.
struct InterpolationKey {
    SymbolRenderingMetrics metrics;
    RailRoadTieStore store;
    SubpathIndexSet subpaths;
    SymbolPath symbolPath;

    friend bool operator==(const InterpolationKey &, const InterpolationKey &) = default;
};

// What the variable-draw keyframes of a layer are made from: its ties
// (normalised), its outline, the metrics rectangle and its slice of the draw
// amount.
struct VariableDrawKey {
    std::vector<RailRoadTie> ties;
    PathKey layerPath;
    GkRect metricsRect{};
    std::int64_t motionGroup = 0;
    std::vector<std::int64_t> motionGroups;
    bool drawsBackToFront = false;

    friend bool operator==(const VariableDrawKey &a, const VariableDrawKey &b)
    {
        const auto sameRect = [](const GkRect &r, const GkRect &q) {
            return r.origin.x == q.origin.x && r.origin.y == q.origin.y && r.size.width == q.size.width &&
                   r.size.height == q.size.height;
        };
        return a.ties == b.ties && a.layerPath == b.layerPath && sameRect(a.metricsRect, b.metricsRect) &&
               a.motionGroup == b.motionGroup && a.motionGroups == b.motionGroups &&
               a.drawsBackToFront == b.drawsBackToFront;
    }
};

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::ProgressTieData> {
    std::size_t operator()(const TessaryShared::ProgressTieData &data) const noexcept;
};
template <>
struct std::hash<TessaryShared::SortedTiePointsKey> {
    std::size_t operator()(const TessaryShared::SortedTiePointsKey &key) const noexcept;
};
template <>
struct std::hash<TessaryShared::InterpolationKey> {
    std::size_t operator()(const TessaryShared::InterpolationKey &key) const noexcept;
};
template <>
struct std::hash<TessaryShared::VariableDrawKey> {
    std::size_t operator()(const TessaryShared::VariableDrawKey &key) const noexcept;
};

namespace TessaryShared {

class DrawCache {
public:
    template <class Key, class Value>
    using Memo = std::unordered_map<Key, Value, MemoHash<Key>>;

    // A tie with its distance along a pair of subpaths from the start tie.
    struct Distance {
        RailRoadTie tie;
        double distance = 0;
    };

    DrawCache() = default;
    DrawCache(const DrawCache &) = delete;
    DrawCache &operator=(const DrawCache &) = delete;

    Memo<SortedTiePointsKey, std::vector<SortableRailRoadTiePoint>> cachedSortedPoints;
    Memo<ProgressTieData, double> computedProgress;
    Memo<InterpolationKey, std::vector<RailRoadTie>> cachedInterpolation;
    Memo<VariableDrawKey, std::vector<VexillaLib::PathTypes::RawClipStrokeKeyframe>> cachedKeyframes;
    // Entries are never removed: the nearest-position memo names them by address.
    std::unordered_map<PathKey, ConstructedPath> cachedConstrucedPaths;
    std::unordered_map<SymbolPath, SymbolPathStore> cachedInterpolatableStore;

    // Built once per outline and then taken from the memo. The reference
    // stays valid until the cache is destroyed.
    const ConstructedPath &constructedPath(GkPathRef path);
    // The path's nearestPosition(point), remembered for a path this cache
    // constructed (asked afresh for any other path and a point that is not
    // finite). Filing ties over subpaths asks the same ones many times over.
    std::optional<NearestPosition> nearestPosition(const ConstructedPath &path, GkPoint point);

    // The symbol's ultralight, regular and black outlines at point size 1000,
    // or none when its masters are not interpolatable. A present answer is
    // remembered per symbol path; an absent one is asked again next time.
    // (A template only so that this header need not include the symbol's.)
    template <class Symbol = RenderableSymbol>
    std::optional<SymbolPathStore> interpolatableStore(const Symbol &symbol, const SymbolPath &symbolPath)
    {
        return interpolatableStoreMaking(symbolPath,
                                         [&symbol] { return symbol.outlines().interpolatablePathStore(1000); });
    }
    // The same memo with the store made by `make` on a miss.
    std::optional<SymbolPathStore>
    interpolatableStoreMaking(const SymbolPath &symbolPath,
                              const std::function<std::optional<SymbolPathStore>()> &make);

    // Draw progress of a tie from 0 (its subpath's start tie) to 1 (an end
    // tie), memoised by the data.
    double progress(const ProgressTieData &data);
    // The same, computed afresh (the constructed paths and sorted tie points
    // it needs still come from the memos).
    double computeProgress(const ProgressTieData &data);

    // The ends of every tie but the first, ordered along the path from the
    // first tie's start; memoised per list, direction and path.
    std::vector<SortableRailRoadTiePoint> sortedTiePoints(std::span<const RailRoadTie> ties, bool forward,
                                                          const ConstructedPath &path, double length);

    // Frees the tie memos and keyframes; paths, stores and interpolations stay
    // (everything is keyed by content, so nothing outdated is found again
    // anyway).
    void invalidate();

    // The ties other than the first (the start tie) by increasing distance
    // from the start tie's start, along the direction its pairedPathsInverted
    // flag selects; equal distances keep list order.
    static std::vector<RailRoadTie> pairedPathSorted(const ConstructedPath &constructedPath,
                                                     std::span<const RailRoadTie> ties);
    // The last of those, the first tie met at the greatest distance; none
    // when no other tie lies beyond distance 0.
    static std::optional<RailRoadTie> furthestTie(const ConstructedPath &constructedPath,
                                                  std::span<const RailRoadTie> ties);

    // Entries the nearest-position memo holds before it starts afresh.
    static constexpr std::size_t nearestMemoLimit = 1 << 16;

private:
    // A constructed path of the memo above (never removed from it, so its
    // address names it) and a point.
    struct NearestKey {
        const ConstructedPath *path = nullptr;
        double x = 0, y = 0;
        friend bool operator==(const NearestKey &, const NearestKey &) = default;
    };
    struct NearestKeyHash {
        std::size_t operator()(const NearestKey &key) const noexcept;
    };
    std::unordered_map<NearestKey, std::optional<NearestPosition>, NearestKeyHash> cachedNearest_;
    std::unordered_set<const ConstructedPath *> constructedHere_;
};

// The tie that ends a walk along sorted tie points: the first of style
// endPoint, or the first automatic tie whose two ends are neighbours.
std::optional<Platform::Uuid> endTieID(std::span<const SortableRailRoadTiePoint> in);
// `appendingTo` with the forward end tie of the subpath and then the backward
// one, unless it holds that tie already.
std::vector<RailRoadTie> endTies(std::span<const RailRoadTie> ties, const ConstructedPath &path,
                                 DrawCache &drawCache, std::vector<RailRoadTie> appendingTo = {});
// Whichever point lies nearer the outline; a on equal distances.
GkPoint nearerPoint(GkPoint a, GkPoint b, const ConstructedPath &on);

} // namespace TessaryShared
