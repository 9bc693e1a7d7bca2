// The draw data of a rendered symbol for the draw effects: each layer's ties
// placed on its outline and turned into clip-stroke keyframes subpath by
// subpath, the stroke lengths that set the draw times, the subpaths no tie
// covers, and the draw attachments with the shapes they carry.
//
// Three frames are in use, all in symbol space (y down): ties are placed and
// measured on the outline scaled to 1000 pt, so the keyframes do not depend
// on the displayed size; outlines, attached shapes and anchor ties are handed
// on at the rendering's own size; stroke lengths are measured on the outline
// at the draw metrics. Keyframe distances are a local subpath index plus a
// fraction of that subpath's length, so they hold in every frame.
#pragma once

#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/drawguides/TieKeyframes.h"
#include "TessaryShared/rendering/SymbolRenderingInfo.h"

#include "platform/geometry/GkPathPtr.h"
#include "platform/support/Uuid.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <vector>

namespace TessaryShared::DrawSpec {

using LayerFilter = std::function<bool(const SymbolRenderingInfo::Operation &)>;

// An attached shape: one subpath of the rendered symbol path, and the
// attachment as stored or carried over to the rendered weight.
struct AttachmentData {
    Platform::GkPathPtr subpath;
    DrawAttachment attachment;
};

// The keyframe made from one tie; mProgress is its progress.
struct RRTieData {
    ClipStrokeKeyframe tie;
    float mProgress = 0;
    // The tie it was made from.
    Platform::Uuid tieID;
};

// The ties of one group of a layer: those filed under one subpath.
struct SubpathData {
    std::vector<RailRoadTie> ties;
    // One per placed tie, in group order.
    std::vector<RRTieData> keyFrameData;
    // The subpath at 1000 pt.
    Platform::GkPathPtr path;
    // The stroke length at the draw metrics.
    double skeletalLength = 0;
    // Drawn from a start tie towards both of its ends.
    bool isBidirectional = false;
    // Some tie joins two subpaths (the two outlines of a ring).
    bool isPairedPath = false;
    bool isInverted = false;
    // Local index of the subpath within the layer.
    std::int64_t subpathIndex = 0;
};

struct LayerData {
    // The layer outline at the rendering's size.
    Platform::GkPathPtr path;
    // The mean stroke length of its subpaths.
    double skeletalLength = 0;
    std::vector<SubpathData> subpaths;
};

// A keyframe that starts a bidirectional draw: of which layer, on which of
// its subpaths, at which position in that subpath's keyframe list.
struct BisectionMark {
    std::int64_t layerIndex = 0;
    std::int64_t subpathIndex = 0;
    std::int64_t keyframePosition = 0;

    friend auto operator<=>(const BisectionMark &, const BisectionMark &) = default;
};

// What the pass gathers; keys are layer indices (positions in the
// rendering's layer list, the drawing order) unless said otherwise.
struct DrawPassResult {
    std::map<std::int64_t, LayerData> layerDataByIndex;
    // Under the layer that owns the attached shapes.
    std::map<std::int64_t, std::vector<AttachmentData>> attachmentsByLayer;
    // The layer's ties at the rendering's size.
    std::map<std::int64_t, std::vector<RailRoadTie>> tiesByLayer;
    // Draw progress by tie.
    std::map<Platform::Uuid, float> tieProgress;
    std::set<BisectionMark> bisectionMarks;
    // Local subpath indices that no tie or attachment covers (fill layers only).
    std::map<std::int64_t, std::vector<std::int64_t>> nonDrawSubpaths;

    // Whether the attaching tie of an attachment starts a bidirectional draw
    // of the attaching layer.
    bool startsBisection(const DrawAttachment &attachment) const;
};

// The draw data of every layer that the filter accepts and that has a tie
// store and a shape of subpaths. Constructed paths, tie progress and
// interpolated ties come from (and go to) the draw cache.
DrawPassResult drawPass(const SymbolRenderingInfo &input, DrawCache &drawCache, const LayerFilter &layerFilter);

// The local indices from 0 to count - 1 that are neither a key of the table,
// nor an end of a filed tie, nor an attached shape of the layer itself.
std::vector<std::int64_t> uncoveredSubpaths(std::int64_t count, const TieSubpathTable &tieData,
                                            std::span<const DrawAttachment> attachments, std::int64_t layerIndex);

// The midpoint of the last tie with the attachment's anchor tie id; the
// origin when there is none.
GkPoint anchorPoint(const DrawAttachment &attachment, std::span<const RailRoadTie> ties);

} // namespace TessaryShared::DrawSpec
