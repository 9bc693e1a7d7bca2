// Which subpath of a source symbol reappears as which subpath of a symbol
// derived from it (the augmented symbol), and which subpaths the derived
// symbol adds. Two subpaths match when they are built from the same sequence
// of element kinds and their tight bounding boxes agree within a tolerance;
// the aligned form first moves the augmented symbol onto the source.
#pragma once

#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/renderable/RenderableSymbol.h"

#include "platform/geometry/GkPath.h"
#include "platform/geometry/GkPathPtr.h"

#include <map>
#include <optional>
#include <vector>

namespace TessaryShared {

struct PathMatch {
    // The comparison record of one subpath.
    struct SymbolCompare {
        SubpathIndex index;
        Platform::GkPathPtr path;
        // The extent of the curves themselves, not of their control points.
        GkRect boundingBoxOfPath = GkRectNull;
        // move, line, quadratic, cubic and close, in path order.
        std::vector<GkPathElementType> elementTypes;

        SymbolCompare(SubpathIndex index, Platform::GkPathPtr path);

        // Element kinds equal, then each of the four box edges within the
        // tolerance (a difference that is not a number fails).
        bool matches(const SymbolCompare &other, double tolerance) const;

        // All four fields; paths element by element.
        friend bool operator==(const SymbolCompare &a, const SymbolCompare &b);
        // By index alone.
        friend bool operator<(const SymbolCompare &a, const SymbolCompare &b) { return a.index < b.index; }
    };

    // Source subpath → the augmented subpath that matched it.
    std::map<SubpathIndex, SubpathIndex> subpathIndexMap;
    SubpathIndexSet unmatchedSourceIndices;
    // The subpaths the derived symbol adds.
    SubpathIndexSet unmatchedAugmentedIndices;

    // Greedy first fit: source subpaths in ascending index order each take
    // the lowest-indexed augmented subpath still free that matches.
    PathMatch(const SubpathsByIndex &source, const SubpathsByIndex &augmented, double tolerance);

    // Tries, in ascending augmented index, the translations that put an
    // augmented subpath's box onto the box of the largest source subpath (when
    // the two boxes have the same size within the tolerance), and gives the
    // first under which every source subpath matches; otherwise a match in
    // which nothing matched.
    static PathMatch aligned(const SubpathsByIndex &alignedSource, const SubpathsByIndex &augmented, double tolerance);

    // The augmented subpath that matched a source subpath; none for one that
    // found no match: a renumbering of the source's annotation.
    std::optional<SubpathIndex> augmentedIndex(SubpathIndex source) const;

    friend bool operator==(const PathMatch &, const PathMatch &) = default;

private:
    PathMatch() = default;
};

// The tolerance of subpath matching at point size 100.
inline constexpr double subpathMatchTolerance = 0.2;

// A symbol's subpaths by index at the reference metrics (regular, point size
// 100, small scale); none without a path there.
std::optional<SubpathsByIndex> referenceSubpaths(const RenderableSymbol &symbol);

// A box's area for ordering subpaths by size: width × height, with an area
// that is not a number counting as the smallest.
double sortableArea(const GkRect &box);

} // namespace TessaryShared
