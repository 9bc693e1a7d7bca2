// What the draw-guide editor reads from and does to a symbol's draw guides,
// at the metrics the canvas shows: the per-layer sections, the ties it adds,
// moves, deletes and resets, the choices of a tie's menu, and the linking of
// draw attachments with their previews. The editor's widgets speak only to
// this interface; DrawModelTieEditorModel serves it from the draw model and
// the symbol's annotation.
//
// Points are normalised (the unit square over the symbol's metrics
// rectangle) unless said otherwise; subpath indices are symbol-wide unless
// called local.
#pragma once

#include "TessaryShared/drawmodel/AnnotationAccess.h"
#include "TessaryShared/drawmodel/OverlayDocument.h"
#include "TessaryShared/drawmodel/TieEditorContext.h"

#include "platform/geometry/GkPathPtr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace TessaryShared {

// One layer's draw guides at the shown master, with the layer's id.
struct LayerDrawGuides {
    std::string layerID;
    RailRoadSection section;
};

// An attachment with the id of the layer whose section holds it.
struct HeldAttachment {
    std::string layerID;
    DrawAttachment attachment;
};

class TieEditorModel {
public:
    virtual ~TieEditorModel() = default;

    // The metrics every later call works at.
    virtual void setMetrics(const SymbolRenderingMetrics &metrics) = 0;
    virtual const SymbolRenderingMetrics &metrics() const = 0;
    // The queries behind the per-tie records and snapping.
    virtual const TieEditorDrawing &drawing() const = 0;

    // --- Reading ------------------------------------------------------------

    // The sections of every layer of the tree at the shown master, in tree order.
    virtual std::vector<LayerDrawGuides> layerSections() const = 0;
    // Whether the tree has a layer of that id that holds the subpath.
    virtual bool layerHoldsSubpath(const std::string &layerID, std::int64_t subpathIndex) const = 0;
    // The subpath's position within the layer; none without the layer.
    virtual std::optional<std::int64_t> localSubpathIndex(const std::string &layerID,
                                                          std::int64_t subpathIndex) const = 0;
    virtual std::optional<std::vector<RailRoadTie>> tiesForSubpath(const std::string &layerID,
                                                                   std::int64_t localSubpathIndex) const = 0;

    // --- Ties ---------------------------------------------------------------

    virtual std::optional<TieEnds> proposedTie(GkPoint near, const std::string &layerID,
                                               std::optional<std::int64_t> favoredSubpathIndex,
                                               bool snapsAngle) const = 0;
    virtual std::optional<Platform::Uuid> addTie(GkPoint start, GkPoint end, const std::string &layerID,
                                                 std::optional<std::int64_t> favoredSubpathIndex) = 0;
    virtual void addArtificialEndTieIfNeeded(std::optional<Platform::Uuid> tieID, const std::string &layerID) = 0;
    virtual void moveTie(const Platform::Uuid &id, GkPoint start, GkPoint end, const std::string &layerID,
                         bool mapEndsIndependently) = 0;
    virtual void deleteTie(const Platform::Uuid &id, const std::string &layerID) = 0;
    virtual void resetOverriddenTie(const Platform::Uuid &id, const std::string &layerID) = 0;

    // --- A tie's menu -------------------------------------------------------

    virtual void toggleDirection(const Platform::Uuid &tieID, const std::string &layerID) = 0;
    virtual void setStyle(RailRoadTieStyle style, const Platform::Uuid &tieID, const std::string &layerID) = 0;
    virtual void setUseSmartEndCap(bool useSmartEndCap, const Platform::Uuid &tieID, const std::string &layerID) = 0;
    // Whether an attachment attaches to the run of subpaths the tie belongs to.
    virtual bool isAttachmentTie(const Platform::Uuid &tieID, const std::string &layerID) const = 0;
    // The attachment that hangs on the tie, with the layer that holds it.
    virtual std::optional<HeldAttachment> attachment(const Platform::Uuid &attachingTieID) const = 0;
    // From the layer's three master sections.
    virtual void removeAttachment(const Platform::Uuid &attachmentID, const std::string &layerID) = 0;

    // --- Attachment linking -------------------------------------------------

    // The ties filed in a group (of the shown master's ties over the
    // symbol's subpaths) that holds a corner tie.
    virtual std::set<Platform::Uuid> tiesInCornerGroups() const = 0;
    // Attaches the layer's subpath, or the whole layer (none), to the tie.
    virtual void attach(const std::string &layerID, std::optional<std::int64_t> subpathIndex,
                        const Platform::Uuid &tieID) = 0;
    // Moves the attachment held by the layer onto the tie.
    virtual void moveAttachment(const Platform::Uuid &attachmentID, const std::string &layerID,
                                const Platform::Uuid &tieID) = 0;
    // For each attachment, where the draw-on puts the attached shape when it
    // reaches the attaching tie (symbol space); none when there is nothing to show.
    virtual std::vector<Platform::GkPathPtr> attachmentPreviewPaths(std::span<const HeldAttachment> attachments) const = 0;
};

// The draw model's answers and edits for one symbol.
class DrawModelTieEditorModel final : public TieEditorModel {
public:
    DrawModelTieEditorModel(std::shared_ptr<const DrawModel> drawModel, OverlayDocument document,
                            RenderingModel renderingModel = RenderingModel());

    const OverlayDocument &document() const { return document_; }

    void setMetrics(const SymbolRenderingMetrics &metrics) override;
    const SymbolRenderingMetrics &metrics() const override { return metrics_; }
    const TieEditorDrawing &drawing() const override { return *drawing_; }

    std::vector<LayerDrawGuides> layerSections() const override;
    bool layerHoldsSubpath(const std::string &layerID, std::int64_t subpathIndex) const override;
    std::optional<std::int64_t> localSubpathIndex(const std::string &layerID, std::int64_t subpathIndex) const override;
    std::optional<std::vector<RailRoadTie>> tiesForSubpath(const std::string &layerID,
                                                           std::int64_t localSubpathIndex) const override;

    std::optional<TieEnds> proposedTie(GkPoint near, const std::string &layerID,
                                       std::optional<std::int64_t> favoredSubpathIndex, bool snapsAngle) const override;
    std::optional<Platform::Uuid> addTie(GkPoint start, GkPoint end, const std::string &layerID,
                                         std::optional<std::int64_t> favoredSubpathIndex) override;
    void addArtificialEndTieIfNeeded(std::optional<Platform::Uuid> tieID, const std::string &layerID) override;
    void moveTie(const Platform::Uuid &id, GkPoint start, GkPoint end, const std::string &layerID,
                 bool mapEndsIndependently) override;
    void deleteTie(const Platform::Uuid &id, const std::string &layerID) override;
    void resetOverriddenTie(const Platform::Uuid &id, const std::string &layerID) override;

    void toggleDirection(const Platform::Uuid &tieID, const std::string &layerID) override;
    void setStyle(RailRoadTieStyle style, const Platform::Uuid &tieID, const std::string &layerID) override;
    void setUseSmartEndCap(bool useSmartEndCap, const Platform::Uuid &tieID, const std::string &layerID) override;
    bool isAttachmentTie(const Platform::Uuid &tieID, const std::string &layerID) const override;
    std::optional<HeldAttachment> attachment(const Platform::Uuid &attachingTieID) const override;
    void removeAttachment(const Platform::Uuid &attachmentID, const std::string &layerID) override;

    std::set<Platform::Uuid> tiesInCornerGroups() const override;
    void attach(const std::string &layerID, std::optional<std::int64_t> subpathIndex,
                const Platform::Uuid &tieID) override;
    void moveAttachment(const Platform::Uuid &attachmentID, const std::string &layerID,
                        const Platform::Uuid &tieID) override;
    std::vector<Platform::GkPathPtr> attachmentPreviewPaths(std::span<const HeldAttachment> attachments) const override;

private:
    DrawRenderingData rendering() const { return document_.drawRenderingData(renderingModel_); }
    // Runs an edit of the ties whose changes at every master reach the
    // symbol as one write, so it saves and publishes once per user action.
    template<class Edit>
    auto gathered(Edit &&edit)
    {
        GatheredAnnotationAccess access(document_.annotationAccess());
        const DrawRenderingData data(document_.renderable(), access, renderingModel_);
        if constexpr (std::is_void_v<std::invoke_result_t<Edit, const DrawRenderingData &>>) {
            edit(data);
            access.commit();
        } else {
            auto result = edit(data);
            access.commit();
            return result;
        }
    }
    // The tie of that id among the shown master's ties of every layer, with
    // its layer's position in the tree's list of layers and the layer's id.
    struct FoundTie {
        RailRoadTie tie;
        std::int64_t layerIndex = 0;
        std::string layerID;
    };
    std::optional<FoundTie> findTie(const Platform::Uuid &tieID) const;
    // What the previews of one redraw share.
    struct PreviewInputs {
        const std::map<std::string, SubpathsByIndex> &shapes;
        const SubpathsByIndex &symbolSubpaths;
        const std::vector<LayerTree<UnifiedLayerInfo>::IdentifiedLayer> &layers;
        const std::vector<std::pair<std::string, RailRoadSection>> &sections;
        GkRect metricsRect;
        DrawCache &drawCache;
        // Each attaching layer's draw, worked out once.
        std::map<std::int64_t, std::optional<AttachmentPreviewDraw>> &draws;
    };
    Platform::GkPathPtr previewPath(const HeldAttachment &attachment, const PreviewInputs &inputs) const;

    std::shared_ptr<const DrawModel> drawModel_;
    OverlayDocument document_;
    RenderingModel renderingModel_;
    SymbolRenderingMetrics metrics_;
    // Remade for every change of the metrics.
    std::optional<DrawModelTieEditorDrawing> drawing_;
};

// The timing curve of the attachment preview: the cubic through (0, 0) and
// (1, 1) with control points (0, 0.2) and (1, 0.25), at time fraction t
// (kept within 0...1).
double attachmentPreviewTiming(double t);

} // namespace TessaryShared
