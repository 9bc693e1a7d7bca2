#include "TessaryShared/editor/EditingCanvas.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace TessaryShared {

namespace {

bool allSubpaths(const AnnotationSelectionSet &selection)
{
    return !selection.empty() && std::all_of(selection.begin(), selection.end(), [](const AnnotationSelection &entry) {
        return entry.kind() == AnnotationSelection::Case::subpath;
    });
}

// The previews' height along the bottom.
constexpr int previewsHeight = 96;

} // namespace

EditingCanvasFlags editingCanvasFlags(const EditingCanvasState &state, const AnnotationSelectionSet &selection)
{
    EditingCanvasFlags flags;
    const bool animating = state.isAnimating == true;
    flags.isRotationAnchorEditing =
        state.preset == AnimatingModel::Preset::rotate && state.layerMode == SymbolAnimationLayerMode::byLayer;
    flags.isDrawGuideEditing =
        (state.preset == AnimatingModel::Preset::drawOn || state.preset == AnimatingModel::Preset::drawOff)
        && !selection.empty();
    flags.showsWeightPreviews =
        state.mastersInterpolate && (flags.isRotationAnchorEditing || flags.isDrawGuideEditing);
    flags.forcesFocusOnSelectedSubpath =
        flags.isDrawGuideEditing && state.isAddingDrawTies && !animating && allSubpaths(selection);
    flags.showsOverlayMenu = flags.isRotationAnchorEditing && MetricsConfig::isTemplateWeight(state.selectedWeight);
    flags.canvasSettings.showAutoVectorPaths = false;
    flags.canvasSettings.showLayoutGuides = (state.showRotationAnchors || state.isAddingDrawTies) && !animating;
    flags.canvasSettings.animateInLayoutGuides = state.shouldAnimateInLayoutGuides;
    flags.canvasSettings.hideWireframePaths = animating;
    flags.canvasSettings.forceFocusSelectedSubpath = flags.forcesFocusOnSelectedSubpath;
    return flags;
}

SymbolRenderingMetrics editingCanvasMetrics(HaldenWeight weight, QSizeF size)
{
    double pointSize = std::min(0.75 * size.width(), 0.75 * size.height());
    if (!std::isfinite(pointSize) || pointSize < 0)
        pointSize = 0; // draws nothing, takes no input
    return {weight, pointSize, MetricsConfig::canvasFontScale};
}

EditingCanvas::EditingCanvas(AnnotationEditingModel &model, UnifiedAnnotationHandler handler, QWidget *parent)
    : QWidget(parent), model_(model), bindings_(EditorBindings::of(model)),
      canvas_(new SubpathCanvas(model, std::move(handler), this)), watcher_([this] { reread(); })
{
    canvas_->setSessionID(model.editingSessionID());
    watcher_.watch(bindings_.selection);
    reread();
}

EditingCanvasFlags EditingCanvas::flags() const { return editingCanvasFlags(state_, bindings_.selection.get()); }

void EditingCanvas::setState(EditingCanvasState state)
{
    if (state == state_)
        return;
    state_ = state;
    reread();
}

void EditingCanvas::reread()
{
    const EditingCanvasFlags current = flags();
    canvas_->setAnimationPreset(state_.preset);
    canvas_->setSettings(current.canvasSettings);
    canvas_->setMetrics(editingCanvasMetrics(state_.selectedWeight, size()));
    if (menu_)
        menu_->setVisible(current.showsOverlayMenu);
    if (previews_)
        previews_->setVisible(current.showsWeightPreviews);
    layoutSlots();
}

void EditingCanvas::place(QPointer<QWidget> &into, QWidget *widget, QWidget *parent)
{
    if (into && into != widget)
        delete into.data();
    into = widget;
    if (widget) {
        widget->setParent(parent);
        widget->show();
    }
    reread();
}

// The overlay lies inside the subpath canvas: the clicks it leaves go on to
// the canvas (its parent), which picks subpaths with them.
void EditingCanvas::setOverlay(QWidget *overlay) { place(overlay_, overlay, canvas_); }
void EditingCanvas::setOverlayMenu(QWidget *menu) { place(menu_, menu, this); }
void EditingCanvas::setWeightPreviews(QWidget *previews) { place(previews_, previews, this); }

void EditingCanvas::layoutSlots()
{
    canvas_->setGeometry(rect());
    if (overlay_) {
        overlay_->setGeometry(canvas_->rect());
        overlay_->raise();
    }
    if (previews_) {
        // Centred along the bottom, as wide as they ask for.
        const int previewsWidth = std::clamp(previews_->sizeHint().width(), 0, width());
        previews_->setGeometry((width() - previewsWidth) / 2, std::max(0, height() - previewsHeight), previewsWidth,
                               std::min(height(), previewsHeight));
        previews_->raise();
    }
    if (menu_) {
        const QSize hint = menu_->sizeHint().boundedTo(size());
        menu_->setGeometry(width() - hint.width(), 0, hint.width(), hint.height());
        menu_->raise();
    }
}

void EditingCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    reread();
}

} // namespace TessaryShared
