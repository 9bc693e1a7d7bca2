// The railroad-tie editor's view-free half: what it asks of the symbol's draw
// guides (TieEditorDrawing, served by the draw model), the state it works in,
// the per-tie records it draws from (with their cache), and snapping onto
// alignment guides.
//
// Three spaces meet here: the editor's view space (pointer positions,
// drawing), symbol space (the symbol at the editor's metrics) and the unit
// square over the symbol's metrics rectangle in which ties are stored.
#pragma once

#include "TessaryShared/drawmodel/DrawModel.h"
#include "TessaryShared/drawmodel/TieRenderingData.h"

#include "platform/geometry/GkPath.h"
#include "platform/support/Uuid.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace TessaryShared {

// The draw-model queries of the editor, for one symbol at the editor's
// metrics. Points are normalised unless said otherwise.
class TieEditorDrawing {
public:
    virtual ~TieEditorDrawing() = default;

    // The arrow angles of the first tie of every run of the given ties.
    virtual std::optional<TieArrowAngles> tieRenderingData(std::span<const RailRoadTie> ties,
                                                           const std::string &layerID) const = 0;
    virtual bool isPairedTie(const RailRoadTie &tie, const std::string &layerID) const = 0;
    // isPairedTie of every tie of `among`, by id, from one filing of them all.
    virtual std::unordered_map<Platform::Uuid, bool> pairedTies(std::span<const RailRoadTie> among,
                                                                const std::string &layerID) const;
    virtual std::vector<RailRoadTie> endTies(std::span<const RailRoadTie> ties, const std::string &layerID) const = 0;
    // The ties of the tie's run across two subpaths, in numbering order.
    virtual std::vector<RailRoadTie> pairedTieOrder(const RailRoadTie &tie, std::span<const RailRoadTie> ties,
                                                    const std::string &layerID) const = 0;
    // Groups of the ids of the unpaired ties, each in numbering order.
    virtual std::map<std::int64_t, std::vector<Platform::Uuid>> tieNumberGroups(std::span<const RailRoadTie> ties,
                                                                                const std::string &layerID) const = 0;
    // For each tie of `among`, by id: whether its start is the end the tie
    // view draws as its start.
    virtual std::unordered_map<Platform::Uuid, bool> startsAreClosestStarts(std::span<const RailRoadTie> among,
                                                                            const std::string &layerID) const = 0;
    // The nearest point of the layer's outline.
    virtual std::optional<GkPoint> snappedPoint(GkPoint point, const std::string &layerID) const = 0;
    // The on-curve points of the layer's outline, in symbol space.
    virtual std::vector<GkPoint> pathVertices(const std::string &layerID) const = 0;
    // Symbol space to the unit square and back.
    virtual std::optional<GkPoint> normalizedPoint(GkPoint symbolPoint) const = 0;
    virtual std::optional<GkPoint> denormalizedPoint(GkPoint point) const = 0;
};

// The draw model's answers for a symbol at metrics. Holds the rendering
// data's references: make one for an evaluation, never to outlive the symbol.
class DrawModelTieEditorDrawing final : public TieEditorDrawing {
public:
    DrawModelTieEditorDrawing(const DrawModel &drawModel, DrawRenderingData rendering, SymbolRenderingMetrics metrics)
        : drawModel_(drawModel), rendering_(std::move(rendering)), metrics_(metrics)
    {
    }

    std::optional<TieArrowAngles> tieRenderingData(std::span<const RailRoadTie> ties,
                                                   const std::string &layerID) const override;
    bool isPairedTie(const RailRoadTie &tie, const std::string &layerID) const override;
    std::unordered_map<Platform::Uuid, bool> pairedTies(std::span<const RailRoadTie> among,
                                                        const std::string &layerID) const override;
    std::vector<RailRoadTie> endTies(std::span<const RailRoadTie> ties, const std::string &layerID) const override;
    std::vector<RailRoadTie> pairedTieOrder(const RailRoadTie &tie, std::span<const RailRoadTie> ties,
                                            const std::string &layerID) const override;
    std::map<std::int64_t, std::vector<Platform::Uuid>> tieNumberGroups(std::span<const RailRoadTie> ties,
                                                                        const std::string &layerID) const override;
    std::unordered_map<Platform::Uuid, bool> startsAreClosestStarts(std::span<const RailRoadTie> among,
                                                                    const std::string &layerID) const override;
    std::optional<GkPoint> snappedPoint(GkPoint point, const std::string &layerID) const override;
    std::vector<GkPoint> pathVertices(const std::string &layerID) const override;
    std::optional<GkPoint> normalizedPoint(GkPoint symbolPoint) const override;
    std::optional<GkPoint> denormalizedPoint(GkPoint point) const override;

private:
    const DrawModel &drawModel_;
    DrawRenderingData rendering_;
    SymbolRenderingMetrics metrics_;
};

// The editor's state that the records and snapping read, as the editor
// derives it from its selection and the symbol.
struct TieEditorState {
    // The layer the editor works on; none unless exactly one item is selected.
    std::optional<std::string> selectedLayerID;
    // Symbol space to the editor's view space.
    GkAffineTransform transform = GkAffineTransformIdentity;
    bool shouldSnap = false;
    // The ties shown for the selected layer; none while tie creation is disabled.
    std::optional<std::vector<RailRoadTie>> shownTies;
    // The ties of the other layers; none while tie creation is disabled or a
    // single subpath is selected.
    std::optional<std::vector<RailRoadTie>> secondaryTies;
};

// An alignment guide in view space: the two ends of another layer's tie, or
// a vertex of the selected layer's outline.
struct SnapGuideTie {
    GkPoint start{0, 0};
    GkPoint end{0, 0};
};
struct SnapGuideVertex {
    GkPoint point{0, 0};
};
using SnapGuidePointType = std::variant<SnapGuideTie, SnapGuideVertex>;

struct SnapGuidePoint {
    Platform::Uuid id; // fresh each time the list is made
    SnapGuidePointType type;
};

namespace TieSnapping {
// How near, in view points, a vertex pulls the pointer onto itself, and a
// tie end pulls one coordinate onto its own.
inline constexpr double vertexDistance = 20;
inline constexpr double tieDistance = 15;
} // namespace TieSnapping

// Made for one evaluation of the editor (a redraw, a pointer event): the
// answers that hold for a whole layer are asked of the draw model once and
// kept for the evaluation.
class TieEditorContext {
public:
    TieEditorContext(const TieEditorDrawing &drawing, TieEditorState state)
        : drawing_(drawing), state_(std::move(state))
    {
    }

    const TieEditorState &state() const { return state_; }
    const TieEditorDrawing &drawing() const { return drawing_; }

    std::optional<GkPoint> normalizedPoint(GkPoint viewPoint) const;
    std::optional<GkPoint> viewPoint(GkPoint normalized) const;

    // The start ties of the shown ties with their arrow angles; none when no
    // ties are shown.
    std::optional<TieArrowAngles> tieRenderingData(const std::string &layerID) const;
    // The order number of an intermediate tie of the selected layer: its
    // place in its run across two subpaths, or in its group of unpaired ties.
    std::optional<std::int64_t> tieNumber(const RailRoadTie &tie, std::span<const RailRoadTie> among,
                                          bool isStartTie, bool isEndTie, bool isPairedPath) const;
    // True without a selected layer.
    bool startIsClosestStart(const RailRoadTie &tie, std::span<const RailRoadTie> among) const;
    // Whether the tie joins two subpaths of the selected layer; false without one.
    bool isPairedTie(const RailRoadTie &tie, std::span<const RailRoadTie> among) const;

    // The vertices of the selected layer's outline, then the ends of the
    // other layers' ties; empty without a selected layer.
    std::vector<SnapGuidePoint> snapGuidePoints() const;
    // The pointer pulled onto a guide near the outline point under it; none
    // while snapping is off, without a selected layer, when the outline has
    // no point for it, or when no guide is near.
    std::optional<GkPoint> snappedPoint(GkPoint viewPoint) const;

private:
    std::vector<SnapGuidePointType> guides() const;
    // Answers about all the ties of `among`, kept for the last array asked about.
    template <class Answer>
    struct AmongMemo {
        std::vector<RailRoadTie> among;
        std::optional<Answer> answer;
    };
    template <class Answer, class Ask>
    const Answer &remembered(AmongMemo<Answer> &memo, std::span<const RailRoadTie> among, Ask ask) const;

    const TieEditorDrawing &drawing_;
    TieEditorState state_;
    mutable std::map<std::string, std::optional<TieArrowAngles>> startTies_;
    mutable AmongMemo<std::map<std::int64_t, std::vector<Platform::Uuid>>> numberGroups_;
    mutable AmongMemo<std::unordered_map<Platform::Uuid, bool>> closestStarts_;
    mutable AmongMemo<std::unordered_map<Platform::Uuid, bool>> paired_;
};

// What the editor draws for one of the ties shown for a layer, from the cache
// when the tie and the shown ties are unchanged. endTies is the layer's
// end-tie list, asked once per redraw.
TieRenderingData tieRenderingData(const RailRoadTie &tie, std::span<const RailRoadTie> ties,
                                  const std::string &layerID, std::span<const RailRoadTie> endTies,
                                  const TieEditorContext &editor, DrawRenderingDataModel &cache);

} // namespace TessaryShared
