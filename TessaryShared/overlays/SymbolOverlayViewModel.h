// The one model that every overlay over a custom symbol's editing canvas
// shares: the path vertices and the selected one, the rotation anchor of the
// weight shown with its undo steps, the tie editor's marquee and hovered tie,
// and a one-shot timer that tells the overlays while a previewed animation
// runs.
//
// Coordinates: symbol coordinates are those of the symbol path at the metrics
// (y down, baseline at 0). Anchors are stored normalised to the path's
// metrics rectangle, one per master (ultralight, regular, black); other
// weights have no anchor of their own.
//
// Undo: every change of an anchor that the user makes (a drag, a reset, an
// entry in the anchor's fields) is one undo step that puts back the value the
// anchor had before that change, and undoing it registers the redo step.
// While the model writes an anchor it turns undo registration off, so the
// symbol's own registration for annotation writes adds no second step. The
// steps belong to the symbol: they outlive the canvas that made them.
//
// Main thread only.
#pragma once

#include "TessaryShared/animation/SymbolAnimationRequest.h"
#include "TessaryShared/drawmodel/DrawModel.h"
#include "TessaryShared/drawmodel/OverlayDocument.h"
#include "TessaryShared/rendering/RenderingModel.h"

#include "platform/app/Publisher.h"
#include "platform/app/UndoManager.h"
#include "platform/geometry/GkPath.h"
#include "platform/support/Uuid.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QTimer;

namespace TessaryShared {

// The position of a vertex in the list pathVertices() gives.
struct PathVertexIndex {
    std::int64_t rawValue = 0;
    friend bool operator==(const PathVertexIndex &, const PathVertexIndex &) = default;
};

namespace RotationAnchorConstants {
// The anchor of a symbol that stores none, normalised.
inline constexpr GkPoint defaultPoint{0.5, 0.5};
inline constexpr double animationDuration = 0.5;
} // namespace RotationAnchorConstants

// The rotation anchor of one master in symbol coordinates, as it was when the
// binding was made.
class RotationAnchorBinding {
public:
    RotationAnchorBinding(OverlayDocument document, SymbolPath symbolPath, HaldenWeight weight, GkPoint normalized)
        : document_(std::move(document)), symbolPath_(std::move(symbolPath)), weight_(weight), normalized_(normalized)
    {
    }

    GkPoint get() const { return symbolPath_.unnormalize(normalized_); }
    GkPoint normalized() const { return normalized_; }
    HaldenWeight weight() const { return weight_; }
    // Stores the point as the anchor of the weight. False, and nothing is
    // written, when it has no normalised form (a metrics rectangle without
    // width or height, a point that is not finite). With an undo manager its
    // registration is off during the write.
    bool set(GkPoint point, Platform::UndoManager *undoManager = nullptr) const;

private:
    OverlayDocument document_;
    SymbolPath symbolPath_;
    HaldenWeight weight_;
    GkPoint normalized_;
};

class SymbolOverlayViewModel : public Platform::ObservableObject,
                               public std::enable_shared_from_this<SymbolOverlayViewModel> {
public:
    using Clock = std::chrono::system_clock;

    // The draw model edits the symbol's draw guides for the tie editor.
    static std::shared_ptr<SymbolOverlayViewModel> make(std::shared_ptr<const DrawModel> drawModel = nullptr);
    ~SymbolOverlayViewModel();

    Platform::Published<std::optional<PathVertexIndex>> selectedVertexIndex{*this};
    Platform::Published<std::optional<GkRect>> marqueeSelectionRect{*this};
    // Switching the anchors on clears shouldAnimateInLayoutGuides.
    Platform::Published<bool> showRotationAnchors{*this, false};
    Platform::Published<bool> showPathVertices{*this, false};
    // None until a first animation starts.
    Platform::Published<std::optional<bool>> isAnimating{*this};
    Platform::Published<bool> shouldAnimateInLayoutGuides{*this, false};
    Platform::Published<std::optional<Platform::Uuid>> hoveredAttachmentTieID{*this};

    const DrawModel &drawModel() const { return *drawModel_; }
    const std::shared_ptr<const DrawModel> &sharedDrawModel() const { return drawModel_; }

    // --- Path vertices -------------------------------------------------------

    // The end point of every move, line, quadratic and cubic element, in path
    // order; closes add nothing.
    static std::vector<GkPoint> pathVertices(GkPathRef path);
    // The vertices of the symbol's outline at the metrics (symbol
    // coordinates); empty when the symbol cannot be rendered.
    std::vector<GkPoint> pathVertices(const SymbolRenderingMetrics &metrics, const RenderingModel &renderingModel,
                                      const RenderableSymbol &renderableSymbol) const;
    // The index of the selected vertex while vertices are shown and it is in
    // the list.
    std::optional<std::int64_t> vertexLabelToShow(std::span<const GkPoint> vertices, bool showPathVertices) const;

    // --- Rotation anchor -----------------------------------------------------

    // None (logged at debug level) when the symbol cannot be rendered or the
    // metrics' weight is no master.
    std::optional<RotationAnchorBinding> rotationAnchorBinding(const SymbolRenderingMetrics &metrics,
                                                               const OverlayDocument &document,
                                                               const RenderingModel &renderingModel) const;
    // Stores the anchor without an undo step of its own (the moves of a drag);
    // false when nothing was stored.
    bool setRotationPoint(const SymbolRenderingMetrics &metrics, GkPoint point, const OverlayDocument &document,
                          const RenderingModel &renderingModel, Platform::UndoManager *undoManager = nullptr);
    // Stores the anchor as one user change: an undo step back to the value
    // before, when the value changed.
    bool editRotationPoint(const SymbolRenderingMetrics &metrics, GkPoint point, const OverlayDocument &document,
                           const RenderingModel &renderingModel, Platform::UndoManager *undoManager);
    // The anchor of the metrics' weight as stored, normalised; none off the masters.
    static std::optional<GkPoint> storedRotationAnchor(const SymbolRenderingMetrics &metrics,
                                                       const OverlayDocument &document);
    // After a change made in several writes (a drag): one undo step back to
    // `before` (normalised), when the stored anchor differs from it.
    static void registerRotationAnchorUndo(const SymbolRenderingMetrics &metrics, GkPoint before,
                                           const OverlayDocument &document, Platform::UndoManager *undoManager);
    // Puts the anchor of the metrics' weight back to the centre, as one user
    // change. Off the masters, or with the anchor at the centre, nothing
    // changes and no step is registered.
    void resetAnchor(const SymbolRenderingMetrics &metrics, const OverlayDocument &document,
                     const RenderingModel &renderingModel, Platform::UndoManager *undoManager);
    // Records the anchor as shown (symbol coordinates) at the front of the
    // history; the views record it when the anchor appears and after a drag.
    void recordRotationAnchor(const SymbolRenderingMetrics &metrics, const OverlayDocument &document,
                              const RenderingModel &renderingModel);
    // The last two recorded anchors, the most recent first.
    const std::vector<GkPoint> &rotationAnchorHistory() const { return rotationAnchorHistory_; }

    // --- Animation -----------------------------------------------------------

    // A stop request stops the timer; a play request renders the symbol (and
    // the second symbol of a replacement), makes the animation and runs the
    // timer for its duration. Nothing starts when the symbol cannot be rendered.
    void animationIdDidChange(const SymbolAnimationRequest &request, const SymbolRenderingMetrics &metrics,
                              const RenderingModel &renderingModel, const RenderableSymbol &renderableSymbol);
    // Restarts the one-shot timer: isAnimating and shouldAnimateInLayoutGuides
    // become true, and the timer stops the animation after `duration`
    // seconds. An endless animation (infinite, or longer than the timer can
    // count) runs until it is stopped; one of a negative or undefined
    // duration ends at the next turn of the main loop.
    void startAnimationTimer(double duration);
    // isAnimating false; shouldAnimateInLayoutGuides keeps its value.
    void stopAnimationTimer();
    // The running timer; none while no animation runs or the animation is endless.
    const QTimer *animationTimer() const { return animationTimer_.get(); }
    const std::optional<Clock::time_point> &animationStartDate() const { return animationStartDate_; }

private:
    explicit SymbolOverlayViewModel(std::shared_ptr<const DrawModel> drawModel);

    void dropAnimationTimer();

    std::shared_ptr<const DrawModel> drawModel_;
    std::unique_ptr<QTimer> animationTimer_;
    std::optional<Clock::time_point> animationStartDate_;
    std::vector<GkPoint> rotationAnchorHistory_;
    std::vector<Platform::Cancellable> cancellables_;
};

// The outline the renderers draw for the symbol at the metrics: its path,
// when it has an annotation to render; none otherwise.
std::optional<SymbolPath> renderedSymbolPath(const SymbolRenderingMetrics &metrics,
                                             const RenderableSymbol &renderableSymbol);

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::PathVertexIndex> {
    std::size_t operator()(const TessaryShared::PathVertexIndex &index) const noexcept
    {
        return std::hash<std::int64_t>()(index.rawValue);
    }
};
