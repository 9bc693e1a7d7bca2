// The unified annotation as the core library writes it into a template: a
// flat core layer tree whose groups survive only as motion-group numbers
// (counted from the back), variable participation as thresholds and draw
// ranges, plus the symbol-wide animation defaults, rotation anchors and the
// template version the annotation needs.
#pragma once

#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/drawguides/TieInterpolation.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/geometry/SymbolPath.h"

#include "VexillaLib/layers/AnnotationStore.h"
#include "VexillaLib/layers/LayerTree.h"
#include "VexillaLib/layers/SymbolDefaults.h"
#include "VexillaLib/paths/Anchor.h"
#include "VexillaLib/paths/AttachmentMetadata.h"
#include "VexillaLib/paths/ClipStrokeAttachment.h"
#include "VexillaLib/paths/KeyframeSource.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace TessaryShared {

// The draw data of one layer at one master.
struct ContextDrawData {
    // Start and end normalised to the metrics rectangle of the master.
    std::vector<RailRoadTie> ties;
    SubpathIndexSet subpathIndices;

    friend bool operator==(const ContextDrawData &, const ContextDrawData &) = default;
};

// Layer index (as the draw-guide model numbers layers) → its draw data.
using LayerDrawDataMap = std::map<std::int64_t, ContextDrawData>;
using MasterPaths = MainWeightMap<SymbolPath>;
using MasterDrawData = MainWeightMap<LayerDrawDataMap>;

// What the core template writer takes for one symbol's annotation.
struct ExportableLayerTree {
    VexillaLib::LayerTree tree;
    std::vector<VexillaLib::AttachmentMetadataSource> drawAttachmentData;
    VexillaLib::ClipStrokeKeyframeSource clipStrokeKeyframes;
};

// The state of one conversion. A value made fresh per call.
namespace CoreLayerTreeExport {

// One optional counter per rendering mode; absent until first advanced.
struct CrossModeIndex {
    std::optional<int> monochrome;
    std::optional<int> multicolor;
    std::optional<int> hierarchical;

    friend bool operator==(const CrossModeIndex &, const CrossModeIndex &) = default;
};

// One enclosing group on the way from the root to a node.
struct GroupNode {
    LayerGroup group;
    std::string id;

    friend bool operator==(const GroupNode &, const GroupNode &) = default;
};

// What one layer's draw guides add to the export.
struct ClipStrokeExport {
    // One global keyframe set index per sorted subpath; none keeps the plain backing.
    std::optional<std::vector<std::int64_t>> globalIndices;
    std::vector<VexillaLib::PathTypes::ClipStrokeAttachment> drawAttachments;
};

struct TraversalContext {
    // Where the latest motion group was opened.
    struct MotionSnapshot {
        std::vector<GroupNode> groupStack;
        CrossModeIndex index;
    };

    const LayerTree<UnifiedLayerInfo> &tree;
    CrossModeIndex variableColorIndex;
    CrossModeIndex variableDrawIndex;
    std::vector<GroupNode> groupStack;
    std::optional<MotionSnapshot> motionSnapshot;
    VexillaLib::ClipStrokeKeyframeSourceBuilder builder;
    std::vector<VexillaLib::AttachmentMetadataSource> attachmentData;
    const MasterPaths &pathSources;
    const MasterDrawData &allRailroadTies;

    TraversalContext(const LayerTree<UnifiedLayerInfo> &tree, const MasterPaths &pathSources,
                     const MasterDrawData &allRailroadTies)
        : tree(tree), pathSources(pathSources), allRailroadTies(allRailroadTies)
    {
    }

    // Adds the layer's clip-stroke keyframes of the three masters (from its
    // railroad ties) to the builder, and the metadata of its draw attachments
    // to attachmentData. No indices when the masters' ties do not match tie
    // for tie or cannot be placed; no attachments either unless only the
    // builder refused the keyframes. `subpaths` in ascending order.
    ClipStrokeExport clipStrokeExport(const UnifiedLayerInfo &info, const std::vector<SubpathIndex> &subpaths);
};

// The keyframes of one master and the progress of each tie by id.
struct MasterKeyframes {
    std::vector<VexillaLib::PathTypes::RawClipStrokeKeyframe> keyframes;
    std::unordered_map<Platform::Uuid, float> progress;
};

// The keyframes of placed ties (in the coordinates of `outline`) on the
// layer made of the outline's subpaths in `subpathIndices`, numbered from 0:
// subpath by subpath in ascending order, distances from `fractions` (one per
// tie, by position) when given, else measured. An artificial end tie lies
// where its subpath's first keyframe lies; the start keyframes of a subpath
// drawn both ways from its start tie are bisection points.
MasterKeyframes masterKeyframes(std::span<const RailRoadTie> ties,
                                const std::optional<std::vector<InterpolationFractionData>> &fractions,
                                GkPathRef outline, const SubpathIndexSet &subpathIndices);

} // namespace CoreLayerTreeExport

// The core layer tree, draw-attachment metadata and clip-stroke keyframes of
// the annotation. Never fails; the annotation is not changed.
ExportableLayerTree makeExportableLayerTree(const UnifiedSymbolAnnotation &annotation, const MasterPaths &paths,
                                            const MasterDrawData &allRailroadTies);

// The conversion over a bare tree: the core tree, with keyframes and
// drawAttachmentData replaced by the conversion's own.
VexillaLib::LayerTree makeCoreLayerTree(const LayerTree<UnifiedLayerInfo> &tree,
                                        UnifiedSymbolAnnotation::VariableColorOrder variableColorOrder,
                                        const MasterPaths &paths, const MasterDrawData &allRailRoadTies,
                                        VexillaLib::ClipStrokeKeyframeSource &keyframes,
                                        std::vector<VexillaLib::AttachmentMetadataSource> &drawAttachmentData);

// The whole core annotation entry: tree, attachment data and keyframes,
// rotation anchors and animation defaults.
VexillaLib::AnnotationEntry makeAnnotationEntryDeliverables(const UnifiedSymbolAnnotation &annotation,
                                                            const MasterPaths &paths,
                                                            const MasterDrawData &allRailRoadTies);

// Ultralight, regular and black anchors from the stored normalised points;
// none when no point is stored. A shorter list takes the centre for the
// missing masters, a longer one its first three points.
std::optional<VexillaLib::AnchorSource> makeRotationPointDeliverables(const UnifiedSymbolAnnotation &annotation);

// The core animation defaults of the annotation's preferences.
VexillaLib::SymbolDefaults makeDefaultsDeliverables(const UnifiedSymbolAnnotation &annotation);

// The lowest template version (as a whole number) that can hold the annotation.
int requiredVersion(const UnifiedSymbolAnnotation &annotation);

// The tree, root included, holds a shape-group node.
bool hasShapeGroup(const UnifiedSymbolAnnotation &annotation);

} // namespace TessaryShared
