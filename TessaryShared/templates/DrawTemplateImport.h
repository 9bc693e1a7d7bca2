// Draw guides rebuilt from a template. Templates carry no railroad ties: they
// carry clip-stroke keyframes on the three master outlines and draw-attachment
// records. Every keyframe becomes a tie (the regular master leads: the three
// ties of one keyframe position share a linked id), every record an
// attachment. Tie points are normalised to the master's metrics box: a point
// (x, y) of a glyph outline (y up) with advance a and cap height h becomes
// (x / a, (h - y) / h).
#pragma once

#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/geometry/SymbolPath.h"

#include "VexillaLib/paths/AttachmentMetadata.h"
#include "VexillaLib/paths/ClipStrokeAttachment.h"
#include "VexillaLib/paths/ClipStrokeKeyframe.h"
#include "platform/geometry/GkPath.h"
#include "platform/support/Uuid.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace TessaryShared::DrawTemplateImport {

using Keyframe = VexillaLib::PathTypes::RawClipStrokeKeyframe;

// A rebuilt tie and the keyframe it came from.
struct KeyframeTieData {
    Keyframe keyframe;
    RailRoadTie tie;

    friend bool operator==(const KeyframeTieData &, const KeyframeTieData &) = default;
};

// By the subpath a tie starts on, in keyframe order.
using SubpathTies = std::map<std::int64_t, std::vector<KeyframeTieData>>;

// One master's outline (a glyph's, y up), its keyframes for the layer (global
// subpath numbers) and its metrics.
struct Master {
    GkPathRef outline = nullptr;
    std::span<const Keyframe> keyframes;
    double advance = 0;
    double capHeight = 0;
};

// Ultralight, regular and black ties of one layer. The lists describe the same
// ties in the same order; a keyframe that cannot be placed (a subpath the
// outline lacks, a distance that is not finite) is skipped, on all three
// masters when it is the regular one. Ultralight and black ties go only under
// subpaths a regular tie starts on.
std::array<SubpathTies, 3> keyframeTies(const Master &ultralight, const Master &regular, const Master &black);

// The three masters' outlines for the ties of every layer of one symbol: each
// outline is split into its subpaths once, when a keyframe first needs it,
// rather than once per layer (a symbol may hold a thousand layers). The
// outlines must outlive it; the keyframes of the masters given are not used.
class MasterOutlines {
public:
    MasterOutlines(const Master &ultralight, const Master &regular, const Master &black);
    ~MasterOutlines();
    MasterOutlines(const MasterOutlines &) = delete;
    MasterOutlines &operator=(const MasterOutlines &) = delete;

    // keyframeTies() for one layer's keyframes on these outlines.
    std::array<SubpathTies, 3> keyframeTies(std::span<const Keyframe> ultralight, std::span<const Keyframe> regular,
                                            std::span<const Keyframe> black);

    // One master's outline with its subpaths (the source's own).
    class Outline;

private:
    std::array<std::unique_ptr<Outline>, 3> outlines_;
};

// The tie of one keyframe on an outline, with the subpath it starts on; none
// when it cannot be placed or normalised.
std::optional<std::pair<std::int64_t, RailRoadTie>> tie(const Keyframe &fromKeyframe, GkPathRef outline,
                                                        const Platform::Uuid &linkedID, bool isArtificialEndTie,
                                                        double advance, double capHeight);

// What one master offers for rebuilding attachments.
struct AttachmentContext {
    std::span<const VexillaLib::AttachmentMetadata> metadata;
    // The rebuilt ties of every layer, by layer position.
    const std::map<std::int64_t, std::vector<KeyframeTieData>> &ties;
    double advance = 0;
    double capHeight = 0;
    GkPathRef outline = nullptr;      // the master's whole outline
    GkPathRef layerOutline = nullptr; // the importing layer's subpaths of it
};

// The attachment of a record of the layer at `layerIndex`: it rides on the
// tie of the attaching layer that the metadata's start progress names and is
// anchored at the tie whose midpoint lies nearest the metadata's anchor (the
// earlier one on equal distances). None when the record names no metadata, no
// layer with ties or no such ties, or, for another layer, no matching subpath.
std::optional<DrawAttachment> attachment(const VexillaLib::PathTypes::ClipStrokeAttachment &from,
                                         std::int64_t layerIndex, const SubpathIndexSet &layerSubpaths,
                                         const AttachmentContext &context);

} // namespace TessaryShared::DrawTemplateImport
