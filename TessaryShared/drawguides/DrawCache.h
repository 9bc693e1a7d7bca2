// The per-symbol memo of the draw-guide model: constructed paths, the
// interpolatable three-master store, tie progress, sorted tie points and
// interpolated ties. Held by shared_ptr (every renderable symbol owns one and
// its snapshots share it); no locking, use from one thread at a time.
#pragma once

#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/geometry/ConstructedPath.h"
#include "TessaryShared/geometry/SendablePath.h"
#include "TessaryShared/geometry/SymbolPath.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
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

class DrawCache {
public:
    DrawCache() = default;
    DrawCache(const DrawCache &) = delete;
    DrawCache &operator=(const DrawCache &) = delete;

    std::unordered_map<std::string, std::vector<SortableRailRoadTiePoint>> cachedSortedPoints;
    std::unordered_map<std::int64_t, double> computedProgress;
    std::unordered_map<std::int64_t, std::vector<RailRoadTie>> cachedInterpolation;
    std::unordered_map<PathKey, ConstructedPath> cachedConstrucedPaths;
    std::unordered_map<SymbolPath, SymbolPathStore> cachedInterpolatableStore;

    // Built once per outline and then taken from the memo.
    ConstructedPath constructedPath(GkPathRef path);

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

    // Draw progress of a tie from 0 to 1, memoised by the hash of the data.
    double progress(const ProgressTieData &data);
    // Not memoised. Until ties are ordered along their outlines every tie
    // reports 0, the value of a subpath without an end tie.
    double computeProgress(const ProgressTieData &data) const;

    // Frees the tie memos; paths, stores and interpolations stay (everything
    // is keyed by content, so nothing outdated is found again anyway).
    void invalidate();
};

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::ProgressTieData> {
    std::size_t operator()(const TessaryShared::ProgressTieData &data) const noexcept;
};
