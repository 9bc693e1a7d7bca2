// The editing surface of a drawn symbol in the gallery: the subpath canvas,
// over it the overlays (path vertices, rotation anchors, draw guides) and
// their menu in the top trailing corner, and below the previews of the
// master weights. The overlays, their menu and the previews are made by the
// application and handed in; the canvas decides when each shows from the
// animation being annotated, the selection and what the overlays report.
#pragma once

#include "TessaryShared/editor/AnnotationCanvas.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace TessaryShared {

// What the flags of the editing canvas are derived from.
struct EditingCanvasState {
    std::optional<AnimatingModel::Preset> preset;
    SymbolAnimationLayerMode layerMode = SymbolAnimationLayerMode::byLayer;
    HaldenWeight selectedWeight = HaldenWeight::regular;
    // The symbol's outlines interpolate between their masters.
    bool mastersInterpolate = false;
    // Reported by the overlays.
    bool isAddingDrawTies = false;
    std::optional<bool> isAnimating;
    bool showRotationAnchors = false;
    bool shouldAnimateInLayoutGuides = false;
    friend bool operator==(const EditingCanvasState &, const EditingCanvasState &) = default;
};

struct EditingCanvasFlags {
    bool isRotationAnchorEditing = false;
    bool isDrawGuideEditing = false;
    bool showsWeightPreviews = false;
    bool forcesFocusOnSelectedSubpath = false;
    // The overlays' menu in the top trailing corner.
    bool showsOverlayMenu = false;
    AnnotationCanvasSettings canvasSettings;
    friend bool operator==(const EditingCanvasFlags &, const EditingCanvasFlags &) = default;
};

// "First selected is a subpath" takes the selection in its sorted order
// (groups, layers, shape groups, then subpaths), so it holds when every
// selected entry is a subpath.
EditingCanvasFlags editingCanvasFlags(const EditingCanvasState &state, const AnnotationSelectionSet &selection);

// What the designer is told while the editors of a drawn symbol's canvas
// wait for a condition: the preset, layer mode, selection or weight that
// brings the rotation anchor or the draw-guide editor up. Empty while
// nothing waits. `annotationEditingHint` speaks of those conditions alone
// (the inspector's animation tab says it too); `editingCanvasHint` also
// names the next step on the canvas (showing the anchor, adding ties).
QString annotationEditingHint(const std::optional<AnimatingModel::Preset> &preset, SymbolAnimationLayerMode layerMode,
                              HaldenWeight weight, const AnnotationSelectionSet &selection);
QString editingCanvasHint(const EditingCanvasState &state, const AnnotationSelectionSet &selection);

// The symbol at the selected weight, as large as three quarters of the
// smaller side, small scale.
SymbolRenderingMetrics editingCanvasMetrics(HaldenWeight weight, QSizeF size);

class EditingCanvas : public QWidget {
public:
    // The model must outlive the canvas.
    EditingCanvas(AnnotationEditingModel &model, UnifiedAnnotationHandler handler, QWidget *parent = nullptr);

    AnnotationCanvas *annotationCanvas() const { return canvas_; }
    // The editing session of the symbol, put into dragged selections.
    const std::string &sessionID() const { return canvas_->sessionID(); }

    void setState(EditingCanvasState state);
    const EditingCanvasState &state() const { return state_; }
    EditingCanvasFlags flags() const;
    void setRenderer(AnySymbolRenderer renderer) { canvas_->setRenderer(std::move(renderer)); }
    void setHandler(UnifiedAnnotationHandler handler) { canvas_->setHandler(std::move(handler)); }

    // The slots the application fills: the overlays lie over the whole
    // canvas, the menu in its top trailing corner, the previews along its
    // bottom. The canvas takes ownership; null empties a slot.
    void setOverlay(QWidget *overlay);
    void setOverlayMenu(QWidget *menu);
    void setWeightPreviews(QWidget *previews);
    QWidget *overlay() const { return overlay_; }
    QWidget *overlayMenu() const { return menu_; }
    QWidget *weightPreviews() const { return previews_; }
    // The hint in the top leading corner; hidden while nothing waits.
    QLabel *hint() const { return hint_; }

    // Brings the flags and the slots up to date now (they follow each change
    // of the model on the main-loop turn after it).
    void reread();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(QPointer<QWidget> &into, QWidget *widget, QWidget *parent);
    void layoutSlots();

    AnnotationEditingModel &model_;
    EditorBindings bindings_;
    AnnotationCanvas *canvas_;
    QPointer<QWidget> overlay_;
    QPointer<QWidget> menu_;
    QPointer<QWidget> previews_;
    QLabel *hint_;
    EditingCanvasState state_;
    ModelWatcher watcher_;
};

} // namespace TessaryShared
