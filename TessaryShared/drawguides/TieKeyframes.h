// Railroad ties as clip-stroke keyframes: every tie of a layer filed under the
// subpath (or the pair of nested subpaths) it lies on, given its draw progress,
// its two keyframe distances and its flags. The renderer's variable draw, the
// tie editor's attachment preview, the draw animator and the template export
// build their keyframes from these pieces.
//
// Points are in symbol space (y down) unless said otherwise; local subpath
// indices are positions in a layer path's subpath list.
#pragma once

#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/geometry/ConstructedPath.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/geometry/SymbolPath.h"

#include "VexillaLib/paths/ClipStrokeKeyframe.h"
#include "platform/geometry/GkPathPtr.h"
#include "platform/support/Uuid.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace TessaryShared {

using ClipStrokeKeyframe = VexillaLib::PathTypes::RawClipStrokeKeyframe;
using ClipStrokeKeyframeFlags = VexillaLib::PathTypes::RawClipStrokeKeyframeFlags;

// One tie filed on its subpaths: start always on subpath startIndex, the lower
// of the two (the tie's ends are exchanged when its end lay on the lower one).
struct TieSubpathData {
    RailRoadTie tie;
    std::int64_t tieIndex = 0; // position in the list that was filed
    std::int64_t startIndex = 0;
    std::int64_t endIndex = 0;

    friend bool operator==(const TieSubpathData &, const TieSubpathData &) = default;
};

// Keyed by a tie's favoured subpath when it has one, else by its start
// subpath; each list in filing order, its first element the subpath's start
// tie. A favoured index that names no subpath keys a list no subpath has.
using TieSubpathTable = std::map<std::int64_t, std::vector<TieSubpathData>>;

// Where a tie end was filed; `valid` is false for an end that was forced onto
// another subpath than the one it lies nearest.
struct SubpathAssignment {
    std::int64_t index = 0;
    Platform::GkPathPtr path;
    bool valid = false;
};

// The ties of one list of a table, in order.
std::vector<RailRoadTie> tiesOf(std::span<const TieSubpathData> list);
// The list that holds a tie with the id; none when no list does.
const std::vector<TieSubpathData> *listHolding(const TieSubpathTable &table, const Platform::Uuid &tieID);

// The subpath of one tie end: the favoured one, else the nearest (a later one
// on equal distances). An end nearest another subpath than the start's is
// accepted only when one of the two subpaths encloses the other.
SubpathAssignment assignedSubpath(GkPoint point, const RailRoadTie &tie, const std::optional<SubpathAssignment> &previous,
                                  std::span<const ConstructedPath> constructedPaths);

// Files the ties over the subpaths (constructed paths from the draw cache).
// Strict: an empty table as soon as a tie cannot be filed properly.
TieSubpathTable tieSubpathData(std::span<const RailRoadTie> ties, std::span<const Platform::GkPathPtr> subpaths,
                               bool strict, DrawCache &drawCache);

// The end ties of a layer: of all ties along the whole path, or (perSubpath)
// subpath by subpath, a tie already found not added again.
std::vector<RailRoadTie> endTies(std::span<const RailRoadTie> ties, const ConstructedPath &path,
                                 GkPathRef layerPath, bool perSubpath, DrawCache &drawCache);

struct SubpathPairing {
    bool isPairedPath = false;    // some tie joins two subpaths
    bool isBidirectional = false; // one subpath drawn from its start tie towards both ends
};
SubpathPairing subpathPairing(std::span<const TieSubpathData> tieData, GkPathRef path, DrawCache &drawCache);

// The position of the outline point nearest to `point` as a fraction of the
// path's length; 0 (and a message in the draw log) for a path without segments.
float distanceAlongPath(GkPoint point, GkPathRef path, DrawCache &drawCache);

// Flags of an animated or exported keyframe: only a subpath's start tie
// carries the direction of a pair of subpaths.
ClipStrokeKeyframeFlags keyframeFlags(const TieSubpathData &data, std::span<const TieSubpathData> tieData);

// By increasing distance0; keyframes with equal distance0 keep their order.
void sortKeyframesByDistance(std::vector<ClipStrokeKeyframe> &keyframes);

// Without repeats, first occurrences in order.
std::vector<std::int64_t> uniqueMotionGroups(std::span<const std::int64_t> motionGroups);

// The ties a layer has at the metrics (normalised): its section at a master,
// otherwise its masters' ties interpolated to the metrics' weight and scale
// (none for a layer without subpath indices, that is a composite shape),
// memoised in the draw cache by value. A layer whose ties cannot be
// interpolated has none there; that is logged once per content.
std::vector<RailRoadTie> tiesAtMetrics(const RailRoadTieStore &store, const SymbolRenderingMetrics &metrics,
                                       const SubpathIndexSet *layerSubpaths,
                                       const std::optional<SymbolPathStore> &masters, const SymbolPath &rendered,
                                       DrawCache &drawCache);

// The variable-draw keyframes of one layer's ties (normalised): the draw amount
// is split into one equal slice per motion group, so that the groups are
// drawn one after the other, from the back when drawsBackToFront. Sorted by
// distance. Empty when the motion groups cannot place the layer (no groups).
// Remembered in the draw cache by value: the renderer asks every frame.
struct VariableDrawSlicing {
    std::int64_t motionGroup = 0;
    std::span<const std::int64_t> motionGroups; // of every variable-draw layer, in layer order
    bool drawsBackToFront = false;
};
std::vector<ClipStrokeKeyframe> variableDrawKeyframes(std::span<const RailRoadTie> ties, GkPathRef layerPath,
                                                      const GkRect &metricsRect, const VariableDrawSlicing &slicing,
                                                      DrawCache &drawCache);

// The tie editor's preview of a layer's draw: the keyframes of the section at
// a master (small scale only), every tie measured on its key's subpath, and
// the draw progress of every tie among them, by id.
struct AttachmentPreviewDraw {
    std::vector<ClipStrokeKeyframe> keyframes;
    std::unordered_map<Platform::Uuid, double> progress;
};
std::optional<AttachmentPreviewDraw> attachmentPreviewDraw(const RailRoadTieStore &store, GkPathRef layerPath,
                                                           HaldenWeight weight, HaldenScale scale,
                                                           DrawCache &drawCache, const GkRect &metricsRect);
// The same with the progress of the tie with the given id, when it is among them.
std::optional<std::pair<std::vector<ClipStrokeKeyframe>, std::optional<double>>>
attachmentPreviewKeyframes(const RailRoadTieStore &store, GkPathRef layerPath, HaldenWeight weight, HaldenScale scale,
                           const Platform::Uuid &tieID, DrawCache &drawCache, const GkRect &metricsRect);

// Draw attachments, defined against regular ties, moved onto the ties of the
// weight being drawn through linked ids: the ties are looked up in `source`
// (or, when empty, the regular ties of all stores) and their counterparts in
// `target` (or, when empty, the target ties of all layers). None when an
// attaching or anchor tie has no counterpart.
std::optional<std::vector<DrawAttachment>>
drawAttachmentData(std::span<const RailRoadTie> source, std::span<const DrawAttachment> attachments,
                   std::span<const RailRoadTie> target, std::span<const RailRoadTieStore> stores,
                   std::span<const std::vector<RailRoadTie>> targetsOfAllLayers);

// The tie list of every section, in the table's order.
std::vector<std::vector<RailRoadTie>> tiesOfSections(const std::unordered_map<std::string, RailRoadSection> &sections);

} // namespace TessaryShared
