// The editing model of a symbol's draw guides: railroad ties and draw
// attachments per layer and master. It holds no tie data. Every query reads
// the symbol's annotation afresh; every edit step reads it, changes one tie
// or attachment list of one layer at one master and writes the annotation
// back through the symbol (AnnotationAccess): one write per step, never
// grouped, so an edit such as adding a tie makes several writes.
//
// Ties are created on the regular master; each gets counterparts on
// ultralight and black that share its linked id and are placed by
// interpolation. A counterpart moved by itself becomes overridden and stops
// following the regular tie until it is reset. Attachments keep one id on the
// three masters.
//
// Points handed in and out are normalised (the unit square over the metrics
// rectangle of the symbol path, see TieCoordinates.h) unless said otherwise;
// symbol space is the symbol path drawn at the metrics, y down. Metrics that
// show no master (scale small and weight ultralight, regular or black) read
// every layer as empty, and edits at them write nothing. Subpath indices are
// local (positions among a layer's own subpaths, as a tie's favoured subpath
// is stored) unless called symbol-wide. Ids are taken by value, so an id read
// from the symbol's own annotation stays valid while an edit writes it.
// Errors are not thrown: operations give none, false or an empty result, and
// edits that cannot be made write nothing or log their message on the draw log.
#pragma once

#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/drawguides/TieKeyframes.h"
#include "TessaryShared/drawmodel/AnnotationAccess.h"
#include "TessaryShared/drawmodel/TieRenderingData.h"
#include "TessaryShared/geometry/ConstructedPath.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/rendering/RenderingModel.h"

#include "platform/geometry/GkPath.h"
#include "platform/support/Uuid.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace TessaryShared {

// A tie end projected onto a layer's outline (symbol space): the outline
// point, the Bézier parameter on its segment, the squared distance of the
// projected point and the segment's index among the outline's segments.
using ProjectedTieEnd = NearestPosition;

// A tie's start and end.
using TieEnds = std::pair<GkPoint, GkPoint>;

// What every operation works on: the symbol object, which is drawn and lets
// its annotation be written, and the editor's rendering model (carried for
// the editor; the operations do not read it). Holds references: make one for
// a call or a view, never to outlive the symbol.
struct DrawRenderingData {
    template <class Symbol>
        requires std::derived_from<Symbol, RenderableSymbol> && std::derived_from<Symbol, AnnotationAccess>
    explicit DrawRenderingData(Symbol &symbol, RenderingModel renderingModel = RenderingModel())
        : DrawRenderingData(symbol, symbol, std::move(renderingModel))
    {
    }
    DrawRenderingData(const RenderableSymbol &renderableSymbol, AnnotationAccess &annotationAccess,
                      RenderingModel renderingModel = RenderingModel());

    const RenderableSymbol &renderableSymbol;
    AnnotationAccess &annotationAccess;
    RenderingModel renderingModel;
};

class DrawModel {
public:
    using TieEdit = std::function<void(RailRoadTie &)>;
    using TiesEdit = std::function<void(std::vector<RailRoadTie> &)>;
    using AttachmentsEdit = std::function<void(std::vector<DrawAttachment> &)>;

    DrawModel() = default;
    virtual ~DrawModel() = default;

    // Each part below names the file that defines its members.

    // MARK: - Reading the layers (DrawModel.cpp)

    virtual UnifiedSymbolAnnotation annotation(const AnnotationAccess &symbol) const;
    // The constructed path of one of the layer's subpaths (a local index), or
    // of the whole layer when the index is none or the layer lacks it; taken
    // from the symbol's draw cache, which it keeps alive. None when the
    // annotation has no such layer.
    virtual std::shared_ptr<const ConstructedPath> constructedPath(const std::string &layerID,
                                                                   std::optional<std::int64_t> subpathIndex,
                                                                   const SymbolRenderingMetrics &metrics,
                                                                   const DrawRenderingData &rendering) const;
    // The nearest point of the layer's outline; none when the layer has no
    // outline segments or the point cannot be placed.
    virtual std::optional<GkPoint> snappedPoint(GkPoint point, const std::string &layerID,
                                                const SymbolRenderingMetrics &metrics,
                                                const DrawRenderingData &rendering) const;
    // The on-curve points of the layer's outline in symbol space, in path order.
    virtual std::vector<GkPoint> pathVertices(const std::string &layerID, const SymbolRenderingMetrics &metrics,
                                              const DrawRenderingData &rendering) const;
    // The ties filed over the layer's subpaths (see TieKeyframes.h), in symbol
    // space; `normalized` says that the ties given are normalised.
    virtual TieSubpathTable tieSubpathData(std::span<const RailRoadTie> ties, bool normalized,
                                           const std::string &layerID, const SymbolRenderingMetrics &metrics,
                                           const DrawRenderingData &rendering) const;
    // Whether the tie joins two different subpaths of the layer.
    virtual bool isPairedTie(const RailRoadTie &tie, const std::string &layerID, const SymbolRenderingMetrics &metrics,
                             const DrawRenderingData &rendering) const;
    // The local subpath the tie starts on; none when it cannot be placed.
    virtual std::optional<std::int64_t> startSubpathIndex(const RailRoadTie &tie, const std::string &layerID,
                                                          const SymbolRenderingMetrics &metrics,
                                                          const DrawRenderingData &rendering) const;
    // The layer's ties at the metrics that are filed under the local subpath,
    // oriented as filed; none when the layer has no entry or the subpath no
    // ties.
    virtual std::optional<std::vector<RailRoadTie>> tiesForSubpath(const std::string &layerID,
                                                                   const SymbolRenderingMetrics &metrics,
                                                                   std::int64_t subpathIndex,
                                                                   const DrawRenderingData &rendering) const;

    // The ties with their ends in symbol space; a tie whose ends cannot be
    // placed there (a symbol path without area) is left out.
    std::vector<RailRoadTie> symbolSpaceTies(std::span<const RailRoadTie> ties, const SymbolRenderingMetrics &metrics,
                                             const DrawRenderingData &rendering) const;

    // MARK: - Arrows (DrawModelArrows.cpp)

    // The arrow angles of the first tie of every run of the given ties (see
    // TieRenderingData.h); none when the layer has no outline or an outline
    // a run needs has no segments.
    virtual std::optional<TieArrowAngles> tieRenderingData(std::span<const RailRoadTie> ties,
                                                           const std::string &layerID,
                                                           const SymbolRenderingMetrics &metrics,
                                                           const DrawRenderingData &rendering) const;

    // MARK: - Edit primitives: one write each, or none (DrawModel.cpp)

    // The first tie of the layer at the metrics' master with the id (linked
    // id); no write when there is none.
    void modifyTie(Platform::Uuid id, const std::string &layerID, const SymbolRenderingMetrics &metrics,
                   AnnotationAccess &symbol, const TieEdit &edit) const;
    void modifyLinkedTie(Platform::Uuid linkedID, const std::string &layerID,
                         const SymbolRenderingMetrics &metrics, AnnotationAccess &symbol, const TieEdit &edit) const;
    // The whole list, written whether or not the edit changes it.
    void modifyTies(const std::string &layerID, const SymbolRenderingMetrics &metrics, AnnotationAccess &symbol,
                    const TiesEdit &edit) const;
    void modifyAttachments(const std::string &layerID, const SymbolRenderingMetrics &metrics, AnnotationAccess &symbol,
                           const AttachmentsEdit &edit) const;

    // MARK: - Tie edits (DrawModelTieEdits.cpp)

    // A new tie on the regular master (no snapping) with counterparts on
    // ultralight and black placed by interpolation; its id, or none. Off
    // regular nothing is written and "Ties can only be added to the regular
    // weight." is logged. A layer without outline segments gets the regular
    // tie only, and none is returned. An artificial end tie names the start
    // tie it belongs to on each master.
    std::optional<Platform::Uuid> addTie(GkPoint start, GkPoint end, const std::string &layerID,
                                         const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering,
                                         bool isArtificialEndTie = false,
                                         std::optional<Platform::Uuid> artificialStartTieID = std::nullopt,
                                         std::optional<std::int64_t> favoredSubpathIndex = std::nullopt) const;
    // Where the counterpart of a regular tie lies at the target metrics, from
    // the two ends projected on the regular outline: each end at the same
    // fraction of the same segment; unless the ends are mapped independently
    // and once the target master has ties, the end is the point across the
    // stroke from the mapped start. None (and a message) when it cannot be
    // placed.
    std::optional<TieEnds> interpolateTie(const ProjectedTieEnd &start, const ProjectedTieEnd &end,
                                          const SymbolRenderingMetrics &targetMetrics, const std::string &layerID,
                                          const DrawRenderingData &rendering, bool mapEndsIndependently) const;
    // An artificial end tie over the start tie's ends.
    void addArtificialEndTie(const RailRoadTie &startTie, const std::string &layerID,
                             const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const;
    // For a tie alone on a pair of subpaths: its artificial end tie, and the
    // direction turned when the start subpath runs the other way.
    void addArtificialEndTieIfNeeded(std::optional<Platform::Uuid> tieID, const std::string &layerID,
                                     const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const;
    // On regular the counterparts follow unless overridden; on ultralight or
    // black the tie becomes overridden. The tie's artificial end tie moves
    // along with it.
    void moveTie(Platform::Uuid id, GkPoint start, GkPoint end, const std::string &layerID,
                 const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering,
                 bool mapEndsIndependently) const;
    // The tie on the three masters (its master first), the attachments that
    // hang on it, and when it started a run across a pair of subpaths, the
    // rest of that run.
    void deleteTie(Platform::Uuid id, const std::string &layerID, const SymbolRenderingMetrics &metrics,
                   const DrawRenderingData &rendering) const;
    // Clears the override and places the tie where its regular tie puts it.
    void resetOverriddenTie(Platform::Uuid id, const std::string &layerID,
                            const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const;
    // Every overridden tie at the metrics' master, layer by layer.
    void clearAllOverridenTies(const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const;
    // Flips the direction of a tie across two subpaths on the three masters;
    // only on regular.
    void toggleDirection(Platform::Uuid tieID, const std::string &layerID,
                         const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const;

    // MARK: - Attachments, styles and end caps (DrawModelAttachments.cpp)

    // Attaches the shape of the owner layer's subpath (symbol-wide index) to a
    // tie of the attaching layer (a position in the tree's list of all
    // layers): on regular, copied to ultralight and black under the same id
    // with their own counterpart ties. Replaces the attachment the shape had.
    void addAttachment(std::int64_t attachingLayerIndex, std::int64_t attachingSubpathIndex,
                       std::int64_t subpathIndex, Platform::Uuid attachingTieID,
                       Platform::Uuid anchorTieID, const std::string &layerID,
                       const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const;
    // Moves an attachment onto another tie on the three masters (its master first).
    void reattach(Platform::Uuid attachmentID, Platform::Uuid toTie, std::int64_t attachingLayerIndex,
                  std::int64_t attachingSubpathIndex, const std::string &layerID,
                  const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const;
    // On the three masters, the metrics' master first.
    void removeAttachment(Platform::Uuid id, const std::string &layerID, const SymbolRenderingMetrics &metrics,
                          const DrawRenderingData &rendering) const;
    // Empties the layer's tie lists on the three masters; attachments stay.
    void removeAllTies(const std::string &layerID, const SymbolRenderingMetrics &metrics,
                       const DrawRenderingData &rendering) const;
    // Set on a regular tie and copied to its counterparts; only on regular.
    void setUseSmartEndCap(bool useSmartEndCap, Platform::Uuid tieID, const std::string &layerID,
                           const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const;
    void setStyle(RailRoadTieStyle style, Platform::Uuid tieID, const std::string &layerID,
                  const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const;

    // MARK: - Queries of the editor (DrawModelQueries.cpp)

    // The attachment that attaches to the tie (of the last layer holding one).
    std::optional<DrawAttachment> attachment(Platform::Uuid attachingTieID,
                                             const SymbolRenderingMetrics &metrics,
                                             const AnnotationAccess &symbol) const;
    // The subpaths of every layer that carry no tie, in symbol space, by
    // symbol-wide index; layers whose subpaths all carry ties are left out.
    std::map<std::string, SubpathsByIndex> subpathsByLayer(const SymbolRenderingMetrics &metrics,
                                                           const DrawRenderingData &rendering) const;
    // All ties of the master filed over all subpaths of the symbol
    // (symbol-wide keys and indices).
    TieSubpathTable allTieSubpathData(const SymbolRenderingMetrics &metrics,
                                      const DrawRenderingData &rendering) const;
    // Whether an attachment attaches to the run of subpaths the tie belongs to.
    bool isAttachmentTie(Platform::Uuid id, const std::string &layerID, const SymbolRenderingMetrics &metrics,
                         const DrawRenderingData &rendering) const;
    // The symbol-wide index of the subpath the tie starts on.
    std::optional<std::int64_t> symbolSubpathIndex(const RailRoadTie &tie, const std::string &layerID,
                                                   const SymbolRenderingMetrics &metrics,
                                                   const DrawRenderingData &rendering) const;
    // The tie of the master whose midpoint lies nearest; the first of equals.
    std::optional<Platform::Uuid> nearestTieID(GkPoint point, const SymbolRenderingMetrics &metrics,
                                               const DrawRenderingData &rendering) const;
    // The local index of a symbol-wide subpath index within the layer (the
    // index itself when the layer does not hold it); none without the layer.
    std::optional<std::int64_t> layerSubpathIndices(const std::string &layerID, std::int64_t subpathIndex,
                                                    const SymbolRenderingMetrics &metrics,
                                                    const DrawRenderingData &rendering) const;
    // The forward and backward end ties of every subpath of the layer, as
    // given (normalised).
    std::vector<RailRoadTie> endTies(std::span<const RailRoadTie> ties, const std::string &layerID,
                                     const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const;
    // The ids of the ties in the order the editor numbers them, by run (the
    // local subpath key): every tie once, at its first end along the outline
    // from the run's start tie; start ties and corner ties are not numbered.
    // Ultralight and black ties take the order of their regular ties.
    std::map<std::int64_t, std::vector<Platform::Uuid>> tieNumbering(std::span<const RailRoadTie> ties,
                                                                     const std::string &layerID,
                                                                     const SymbolRenderingMetrics &metrics,
                                                                     const DrawRenderingData &rendering) const;
    // The ties of the tie's run across a pair of subpaths, after its start tie,
    // by distance from it (artificial end ties left out), as given.
    std::vector<RailRoadTie> pairedTieOrder(const RailRoadTie &tie, std::span<const RailRoadTie> ties,
                                            const std::string &layerID, const SymbolRenderingMetrics &metrics,
                                            const DrawRenderingData &rendering) const;
    // Whether the tie's end lies farther along the outline from its run's
    // start than its start does; true when that cannot be told.
    bool isTieForward(const RailRoadTie &tie, std::span<const RailRoadTie> among, const std::string &layerID,
                      const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const;
    // The same for every tie of `among` at once (the first of a repeated id), by id.
    std::unordered_map<Platform::Uuid, bool> forwardTies(std::span<const RailRoadTie> among,
                                                         const std::string &layerID,
                                                         const SymbolRenderingMetrics &metrics,
                                                         const DrawRenderingData &rendering) const;
    // The tie the editor would add at the pointer: from the nearest outline
    // point of the layer (or of its local subpath) across the stroke, the
    // crossing angle snapped to 45 degrees on request. None when the pointer
    // cannot be placed, lies farther from the outline than the diagonal of
    // the symbol's metrics rectangle, or the stroke is not crossed.
    std::optional<TieEnds> proposedTie(GkPoint near, const std::string &layerID,
                                       std::optional<std::int64_t> subpathIndex, bool snapsAngle,
                                       const SymbolRenderingMetrics &metrics,
                                       const DrawRenderingData &rendering) const;

private:
    // (DrawModelAttachments.cpp) On regular only: edits the regular tie, then on ultralight and black
    // the first tie with its linked id.
    void editWithCounterparts(Platform::Uuid tieID, const std::string &layerID,
                              const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering,
                              const TieEdit &edit) const;
};

} // namespace TessaryShared
