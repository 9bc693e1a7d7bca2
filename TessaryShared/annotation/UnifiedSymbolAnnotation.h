// The editable annotation of one symbol for every rendering mode at once: a
// layer tree whose layers and shape groups carry unified layer infos, the
// symbol's animation preferences and its rotation anchors. A value: every edit
// changes a copy that its owner stores back.
#pragma once

#include "TessaryShared/annotation/ConstructedShape.h"
#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/annotation/OutgoingLayerSets.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/renderinginfo/ModeLayerInfos.h"
#include "TessaryShared/renderinginfo/RenderingInfoCoding.h"
#include "TessaryShared/renderinginfo/SharedRenderingInfo.h"

#include "platform/geometry/GkPath.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace TessaryShared {

struct UnifiedSymbolAnnotation {
    // Direction in which automatic variable-colour thresholds are handed out.
    enum class VariableColorOrder { frontToBack, backToFront };
    static std::string_view rawValue(VariableColorOrder order);
    static std::optional<VariableColorOrder> variableColorOrderFromRawValue(std::string_view text);

    LayerTree<UnifiedLayerInfo> layerTree;
    VariableColorOrder variableColorOrder = VariableColorOrder::frontToBack;
    std::optional<WiggleDirection> preferredWiggleDirection;
    std::optional<std::int64_t> customWiggleAngle;
    std::optional<RotationDirection> preferredRotationDirection;
    std::optional<bool> variableColorGaplessLooping;
    // Normalised anchors of ultralight, regular and black, in that order; a
    // missing entry counts as the centre. Never holds a non-finite point.
    std::optional<std::vector<GkPoint>> rotationAnchorPoints;
    std::optional<VariableMode> defaultVariableRendering = VariableMode::color;
    // Below 4 disables monochrome layer sets.
    std::optional<std::int64_t> compatibilityVersion;

    // An empty tree (root "root"), front to back, default variable rendering color.
    UnifiedSymbolAnnotation() = default;
    UnifiedSymbolAnnotation(LayerTree<UnifiedLayerInfo> layerTree, VariableColorOrder variableColorOrder);
    // Drawn symbols stored before the tree form: one layer node per layer
    // under the root, back to front.
    static UnifiedSymbolAnnotation fromLegacyLayerSet(const LayerSet<UnifiedLayerInfo> &legacyLayerSet);

    // --- Variable rendering ------------------------------------------------

    // draw when only variable draw is used, color when only automatic
    // variable colour is, else the default (which may be absent).
    std::optional<VariableMode> coercedVariableRendering() const;

    // --- Per-mode layer sets -----------------------------------------------

    // The tree flattened into one list with the infos of every mode side by
    // side, motion groups numbered and automatic thresholds handed out.
    ConstructedLayerSet<DeliverableLayerInfo> makeDeliverables() const;
    // Each absent when no layer takes part in the mode; monochrome also when
    // the compatibility version is below 4.
    std::optional<ConstructedLayerSet<LayeredMonochromeRenderingLayerInfo>> monochromeConstructedLayerSet() const;
    std::optional<ConstructedLayerSet<MulticolorRenderingLayerInfo>> multicolorConstructedLayerSet() const;
    std::optional<ConstructedLayerSet<HierarchicalRenderingLayerInfo>> hierarchicalConstructedLayerSet() const;

    // --- Rotation anchors --------------------------------------------------

    // Exactly ultralight, regular and black; the centre where nothing is stored.
    std::map<HaldenWeight, GkPoint> normalizedRotationAnchorPoints() const;
    // Stores [ultralight, regular, black], the centre where the map has none.
    // Other weights are dropped; a non-finite point keeps what was stored.
    void setNormalizedRotationAnchorPoints(const std::map<HaldenWeight, GkPoint> &points);
    // False, and nothing changes, for a non-finite point. Another weight than
    // the three masters changes nothing but an absent list (three centres).
    bool setNormalizedRotationAnchorPoint(GkPoint point, HaldenWeight weight);
    // Present for the three masters only.
    std::optional<GkPoint> normalizedRotationAnchorPoint(HaldenWeight weight) const;
    // A point in the coordinates of the symbol path, stored for the weight of
    // its metrics. False, and nothing changes, when it cannot be normalised
    // (a zero advance or cap height).
    bool setRotationAnchorPoint(GkPoint point, const SymbolPath &symbolPath);
    // The anchor in the coordinates of the symbol path; interpolated between
    // the masters away from them.
    GkPoint rotationAnchorPoint(const SymbolPath &symbolPath) const;

    // --- Draw guides -------------------------------------------------------

    // One entry per layer reachable from the root (inside shape groups too):
    // the section of the metrics' master, or an empty one.
    std::unordered_map<std::string, RailRoadSection> drawRailRoadTiesPerLayer(const SymbolRenderingMetrics &metrics) const;
    // Replace the ties (attachments) of the metrics' section of a layer;
    // nothing for another node or metrics that select no section.
    void setDrawRailRoadTies(std::vector<RailRoadTie> ties, const std::string &layerID,
                             const SymbolRenderingMetrics &metrics);
    void setDrawAttachments(std::vector<DrawAttachment> attachments, const std::string &layerID,
                            const SymbolRenderingMetrics &metrics);
    void clearAllDrawRailRoadTies();
    // Whether some layer or shape group of the tree carries draw guides (a
    // tie or an attachment on any master), or has variable draw enabled.
    bool hasDrawInfo() const;
    bool hasVariableDrawInfo() const;
    // Removes, in every layer, the attachments that refer to the ties of the
    // layer, then empties the layer's own store. Nothing for a non-layer.
    void removeDrawAttachmentsAttachedToTiesOfLayerID(const std::string &layerID);

    // --- Restructuring -----------------------------------------------------

    // Moves every child of ofID under one new node newID: a shape group with
    // newShapeGroupInfo when the content needs one (erasing or clearing layers,
    // shape groups) and that info is given, else a group "nested" that
    // animates together, with adjustingInfo applied to every layer below ofID.
    // Layers and shape groups take their shape-group behaviour from their
    // monochrome value; those without one keep theirs. Nothing changes when
    // newID is ofID or one of its ancestors.
    void nestChildren(const std::string &ofID, const std::function<void(UnifiedLayerInfo &)> &adjustingInfo,
                      const std::optional<UnifiedLayerInfo> &newShapeGroupInfo, const std::string &newID);

    // --- JSON --------------------------------------------------------------

    // "layerTree", "variableColorOrder", then the optional keys when present.
    // Throws RenderingInfoCodingError (invalidValue) for non-finite numbers.
    RenderingInfoJson encode() const;
    // Throws RenderingInfoCodingError (and the layer tree's own errors).
    static UnifiedSymbolAnnotation decode(const RenderingInfoJson &json);

    // Every field; anchor points coordinate by coordinate.
    friend bool operator==(const UnifiedSymbolAnnotation &a, const UnifiedSymbolAnnotation &b);
};

} // namespace TessaryShared
