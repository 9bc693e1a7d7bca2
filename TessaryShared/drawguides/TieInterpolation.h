// Ties at any weight. Ties are stored for the three masters only; for any
// other weight every master tie becomes a pair of keyframe distances on its
// layer's subpaths, the core library mixes the three masters' keyframes with
// the weight's interpolation scalars, and the mixed keyframes become ties on
// the rendered outline again, keeping the regular ties' identities.
//
// A keyframe distance is a float: the integer part a local subpath index (the
// position in the layer's subpath list), the fractional part the position
// along that subpath as a fraction of its length, in [0, 1).
#pragma once

#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/geometry/ConstructedPath.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "platform/support/Uuid.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace TessaryShared {

// Where one tie lies on its layer's subpaths.
struct InterpolationFractionData {
    struct End {
        float fraction = 0; // a keyframe distance, subpath index included
        std::int64_t subpathIndex = 0;
    };
    End start;
    End end;

    // Fractions compare as floats: one that is not a number equals nothing.
    friend bool operator==(const InterpolationFractionData &a, const InterpolationFractionData &b)
    {
        return a.start.fraction == b.start.fraction && a.start.subpathIndex == b.start.subpathIndex &&
               a.end.fraction == b.end.fraction && a.end.subpathIndex == b.end.subpathIndex;
    }
};

// One tie of an interpolation table: its position in the regular tie list,
// its linked id and its fractions.
struct InterpolationFractionEntry {
    std::int64_t index = 0;
    Platform::Uuid linkedID;
    InterpolationFractionData data;

    friend bool operator==(const InterpolationFractionEntry &, const InterpolationFractionEntry &) = default;
};

// Keyed by the lower of a tie's two subpath indices; each list in tie-list
// order, its first entry the reference tie of the group.
using InterpolationFractionTable = std::map<std::int64_t, std::vector<InterpolationFractionEntry>>;

// The keyframe distance of `fraction` along `subpath` as a float: an end that
// rounds up onto the next subpath (the very end of a closed subpath) is the
// subpath's start instead.
float subpathDistance(std::int64_t subpath, float fraction);

// The ties reordered to the reference order by linked id; none when the lists
// differ in length, a linked id repeats in `ties` or has no reference tie.
std::optional<std::vector<RailRoadTie>> matchTiesByLinkedID(std::span<const RailRoadTie> ties,
                                                            std::span<const RailRoadTie> reference);

struct SubpathKeyframeDistance {
    std::int64_t subpathIndex = 0;
    float distance = 0;
};
// The point's position: on the nearest subpath with searchAll (a later one on
// equal distances), else on the preferred one; (0, 0) when there is none.
SubpathKeyframeDistance keyframeDistance(GkPoint point, std::int64_t preferredSubpath, bool searchAll,
                                         std::span<const ConstructedPath> subpaths);

// The regular table: every tie, ends on the favoured subpath when it has one.
// Empty when some tie joins two subpaths that do not nest or lie outside the
// list.
InterpolationFractionTable interpolationFractions(std::span<const RailRoadTie> ties,
                                                  std::span<const ConstructedPath> subpaths);
// One tie in its own order; none when its ends join subpaths that do not nest.
std::optional<InterpolationFractionData> interpolationFraction(const RailRoadTie &tie,
                                                               std::span<const ConstructedPath> subpaths);
// Another master's ties against the regular table: same keys, order and tie
// indices; none when a tie is missing, cannot be placed or lies on other
// subpaths than its regular tie.
std::optional<InterpolationFractionTable> interpolationFractions(std::span<const RailRoadTie> ties,
                                                                 std::span<const ConstructedPath> subpaths,
                                                                 const InterpolationFractionTable &adding);
// Every later tie of a group runs in the direction of travel from the group's
// first tie; a tie across two subpaths starts where the first tie starts.
InterpolationFractionTable groupedInterpolationFractions(InterpolationFractionTable table);
// The other master's table turned end for end where its first tie of a group
// runs against the regular one, then oriented within its groups.
InterpolationFractionTable mergedInterpolationFractions(const InterpolationFractionTable &regular,
                                                        InterpolationFractionTable other);
// One element per entry, at the entry's index (entries with an index outside
// the list are left out).
std::vector<InterpolationFractionData> interpolationFractionArray(const InterpolationFractionTable &table);

// The three masters' ties placed in the masters' outlines, ultralight and
// black reordered to the regular order; none when they do not match tie for
// tie by linked id or a tie cannot be placed.
std::optional<MainWeightMap<std::vector<RailRoadTie>>> matchedPlacedTies(std::span<const RailRoadTie> ultralight,
                                                                         std::span<const RailRoadTie> regular,
                                                                         std::span<const RailRoadTie> black,
                                                                         const SymbolPathStore &masters);

// The three masters' ties of a layer placed in the masters' outlines
// (ultralight and black reordered to the regular order), each with its
// fractions on that master's subpaths of the layer, oriented alike in all
// three. None when the masters' ties do not match tie for tie, a tie cannot be
// placed, or joins subpaths that do not nest or differ from the regular ones.
struct PlacedMasterTies {
    struct Master {
        std::vector<ConstructedPath> subpaths; // the layer's, in ascending order
        std::vector<RailRoadTie> ties;
        std::vector<InterpolationFractionData> fractions; // one per tie
    };
    Master ultralight;
    Master regular;
    Master black;
};
std::optional<PlacedMasterTies> placedMasterTies(std::span<const RailRoadTie> ultralight,
                                                 std::span<const RailRoadTie> regular,
                                                 std::span<const RailRoadTie> black, const SymbolPathStore &masters,
                                                 const SubpathIndexSet &paths);

// The ties of a layer at any weight and scale from its three masters' ties
// (normalised), the masters' outlines at one size, the rendered outline and
// the layer's subpaths. Normalised to the rendered outline's metrics
// rectangle, in regular order, with the regular ties' ids and linked ids; a
// tie whose interpolated end falls off the rendered outline is left out.
// None when the masters cannot be matched tie for tie or the core library
// cannot mix their keyframes.
std::optional<std::vector<RailRoadTie>>
interpolatedTies(std::span<const RailRoadTie> ultralight, std::span<const RailRoadTie> regular,
                 std::span<const RailRoadTie> black, const SubpathIndexSet &paths, HaldenWeight weight,
                 HaldenScale scale, const std::optional<SymbolPathStore> &masters, const SymbolPath &rendered);

} // namespace TessaryShared
