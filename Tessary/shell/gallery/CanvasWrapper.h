// The gallery's canvas for one drawn symbol the window annotates: the editing
// canvas over the navigation model's annotation model, with the overlay of
// path vertices, rotation anchors and draw guides (the tie editor hosted in
// it), the overlay's menu and the previews per weight. It follows the
// inspector's rendering and animation and the font picker's weight on the
// turn after they change; every edit goes into the symbol through its own
// setters, which register undo and save.
#pragma once

#include "Tessary/browser/RightSidebarModel.h"
#include "Tessary/symbols/AnnotationModel.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "TessaryShared/views/Binding.h"
#include "platform/app/LaterUpdate.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

namespace TessaryShared {
class AnimationClock;
class EditingCanvas;
class RailRoadTieEditor;
class SymbolOverlayMenuView;
class SymbolOverlayView;
class SymbolOverlayViewModel;
class SymbolPreviews;
class SymbolView;
struct SymbolOverlayContext;
} // namespace TessaryShared

namespace Tessary {

// One drag of ties as one undo step: while it runs, every write of the
// symbol's annotation merges into the undo step of the drag's first write,
// which puts back the annotation the drag found. Nothing is written when it
// ends (or the canvas goes).
class TieDragUndo {
public:
    explicit TieDragUndo(std::shared_ptr<DrawnSymbol> symbol) : symbol_(std::move(symbol)) {}
    ~TieDragUndo() { end(); }
    TieDragUndo(const TieDragUndo &) = delete;
    TieDragUndo &operator=(const TieDragUndo &) = delete;

    void begin();
    void end();
    bool isActive() const { return active_; }

private:
    std::shared_ptr<DrawnSymbol> symbol_;
    bool active_ = false;
};

class CanvasWrapper final : public QWidget {
public:
    // The model must hold a symbol; `inspector` must outlive the canvas.
    CanvasWrapper(std::shared_ptr<AnnotationModel> model, RightSidebarModel &inspector,
                             TessaryShared::Binding<TessaryShared::HaldenWeight> weight, QWidget *parent = nullptr);
    ~CanvasWrapper() override;

    const std::shared_ptr<AnnotationModel> &model() const { return model_; }
    TessaryShared::EditingCanvas &editingCanvas() const { return *canvas_; }
    TessaryShared::SymbolOverlayView &overlay() const { return *overlay_; }
    TessaryShared::SymbolOverlayMenuView &overlayMenu() const { return *menu_; }
    TessaryShared::SymbolPreviews &previews() const { return *previews_; }
    TessaryShared::RailRoadTieEditor &tieEditor() const { return *tieEditor_; }
    const std::shared_ptr<TessaryShared::SymbolOverlayViewModel> &overlayModel() const { return viewModel_; }
    // The session of the symbol's annotation editing (drags, Select All).
    const std::string &sessionID() const;
    // Select All: every subpath of the symbol.
    void selectAllSubpaths();
    // The window's frame clock, which the animation of the symbol plays on.
    void setFrameClock(TessaryShared::AnimationClock *clock);
    // The symbol as it plays the inspector's animation: shown over the
    // canvas (under the overlays) while the overlays report it playing.
    TessaryShared::SymbolView &playback() const { return *playback_; }

    // Where the symbol is drawn and its symbol-to-canvas transform, as the
    // overlays are given them.
    SymbolRenderingMetrics metrics() const;
    GkAffineTransform symbolToCanvas() const;

    // Brings everything up to date now instead of on the next turn.
    void reread();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TessaryShared::SymbolOverlayContext overlayContext() const;
    void animationRequestDidChange();
    void presetDidChange();
    void setDragging(bool dragging);
    void updatePlayback(const TessaryShared::SymbolOverlayContext &context);

    std::shared_ptr<AnnotationModel> model_;
    std::shared_ptr<DrawnSymbol> symbol_;
    RightSidebarModel &inspector_;
    TessaryShared::Binding<TessaryShared::HaldenWeight> weight_;
    std::shared_ptr<TessaryShared::SymbolOverlayViewModel> viewModel_;
    TessaryShared::EditingCanvas *canvas_ = nullptr;
    TessaryShared::SymbolOverlayView *overlay_ = nullptr;
    TessaryShared::SymbolOverlayMenuView *menu_ = nullptr;
    TessaryShared::SymbolPreviews *previews_ = nullptr;
    TessaryShared::RailRoadTieEditor *tieEditor_ = nullptr;
    QWidget *playbackBox_ = nullptr;
    TessaryShared::SymbolView *playback_ = nullptr;
    TieDragUndo tieDrag_;
    std::string shownRequestID_;
    std::optional<TessaryShared::AnimatingModel::Preset> shownPreset_;
    std::optional<SymbolRenderingMetrics> editorMetrics_;
    Platform::LaterUpdate update_{[this] { reread(); }};
};

} // namespace Tessary
