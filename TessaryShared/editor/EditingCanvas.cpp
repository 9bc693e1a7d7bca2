/*
 * Derives from a state struct and the current selection what the editing canvas shows, and applies
 * it to the child widgets. The free functions compute flags, hint text and metrics without
 * touching a widget. reread() is where their results are applied: the constructor, a new state, a
 * filled slot, a resize and the model watcher all lead there. It sets contents and visibility
 * first and places the widgets last, because the hint's height depends on its text.
 */
#include "TessaryShared/editor/EditingCanvas.h"

#include "TessaryShared/views/LocalizedText.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace TessaryShared {

namespace {

// False for an empty selection, where std::all_of alone would answer true.
bool allSubpaths(const AnnotationSelectionSet &selection)
{
    return !selection.empty() && std::all_of(selection.begin(), selection.end(), [](const AnnotationSelection &entry) {
        return entry.kind() == AnnotationSelection::Case::subpath;
    });
}

// The previews' height along the bottom.
constexpr int previewsHeight = 96;
constexpr int hintMargin = 8;

} // namespace

EditingCanvasFlags editingCanvasFlags(const EditingCanvasState &state, const AnnotationSelectionSet &selection)
{
    EditingCanvasFlags flags;
    // An unset isAnimating compares unequal to true, so it counts as not animating.
    const bool animating = state.isAnimating == true;
    flags.isRotationAnchorEditing =
        state.preset == AnimatingModel::Preset::rotate && state.layerMode == SymbolAnimationLayerMode::byLayer;
    // The guides need something selected to belong to, whereas the rotation anchor above depends
    // on preset and layer mode alone.
    flags.isDrawGuideEditing =
        (state.preset == AnimatingModel::Preset::drawOn || state.preset == AnimatingModel::Preset::drawOff)
        && !selection.empty();
    flags.showsWeightPreviews =
        state.mastersInterpolate && (flags.isRotationAnchorEditing || flags.isDrawGuideEditing);
    // With Draw On, adding ties and no animation, two selected subpaths give true; a layer and a
    // subpath give false. The flag is also copied into the canvas settings below.
    flags.forcesFocusOnSelectedSubpath =
        flags.isDrawGuideEditing && state.isAddingDrawTies && !animating && allSubpaths(selection);
    flags.showsOverlayMenu = flags.isRotationAnchorEditing && MetricsConfig::isTemplateWeight(state.selectedWeight);
    flags.canvasSettings.showAutoVectorPaths = false;
    // Either overlay activity brings the layout guides up, but a running animation hides them
    // together with the wireframe paths.
    flags.canvasSettings.showLayoutGuides = (state.showRotationAnchors || state.isAddingDrawTies) && !animating;
    flags.canvasSettings.animateInLayoutGuides = state.shouldAnimateInLayoutGuides;
    flags.canvasSettings.hideWireframePaths = animating;
    flags.canvasSettings.forceFocusSelectedSubpath = flags.forcesFocusOnSelectedSubpath;
    return flags;
}

QString annotationEditingHint(const std::optional<AnimatingModel::Preset> &preset, SymbolAnimationLayerMode layerMode,
                              HaldenWeight weight, const AnnotationSelectionSet &selection)
{
    using Preset = AnimatingModel::Preset;
    // The conditions are tested in a fixed order and the first unmet one is named, so the designer
    // gets one instruction at a time. Rotate with By Layer at the regular weight passes both tests
    // and yields an empty string.
    if (preset == Preset::rotate) {
        if (layerMode != SymbolAnimationLayerMode::byLayer)
            return frameworkText("Choose By Layer to place the rotation anchor.",
                                 "hint on the editing canvas while the rotate preset animates the whole symbol");
        if (!MetricsConfig::isTemplateWeight(weight))
            return frameworkText("The rotation anchor is placed at the Ultralight, Regular and Black weights.",
                                 "hint on the editing canvas while another weight is shown");
        return {};
    }
    // Selection comes before weight: with nothing selected at a non-template weight, the text asks
    // for a layer first and speaks of weights only once exactly one entry is selected.
    if (preset == Preset::drawOn || preset == Preset::drawOff) {
        if (selection.empty())
            // A click on the canvas picks one outline of the layer, whose
            // ties then cross that outline alone: the layer is picked by its row.
            return frameworkText("Select a layer's row in the Layers list to place its draw guides.",
                                 "hint on the editing canvas while draw on or draw off is chosen and nothing is selected");
        if (selection.size() > 1)
            return frameworkText("Select one layer or subpath to place its draw guides.",
                                 "hint on the editing canvas while several items are selected");
        if (!MetricsConfig::isTemplateWeight(weight))
            return frameworkText("Draw guides are placed at the Regular weight and adjusted at Ultralight and Black.",
                                 "hint on the editing canvas while another weight is shown");
        return {};
    }
    // Reached with no preset as well as with a preset that has no editor here.
    return frameworkText("Choose Rotate to place the rotation anchor, or Draw On or Draw Off to place draw guides.",
                         "hint on the editing canvas while no preset with an editor is chosen");
}

QString editingCanvasHint(const EditingCanvasState &state, const AnnotationSelectionSet &selection)
{
    if (state.isAnimating == true)
        return {};
    // Unmet conditions win over next steps. Past this check, rotate is known to be by layer at a
    // template weight, and a draw preset to have exactly one selected entry, so the tests below
    // need not repeat that.
    QString hint = annotationEditingHint(state.preset, state.layerMode, state.selectedWeight, selection);
    if (!hint.isEmpty())
        return hint;
    using Preset = AnimatingModel::Preset;
    if (state.preset == Preset::rotate && !state.showRotationAnchors)
        return frameworkText("Click Show/Hide Rotation Anchor at the top right to place the anchor; Snap to Points "
                             "snaps it to the outline.",
                             "hint on the editing canvas while the rotation anchor is hidden");
    // Only the regular weight gets the tie instructions; at the other template weights the
    // function falls through to an empty hint.
    if ((state.preset == Preset::drawOn || state.preset == Preset::drawOff)
        && state.selectedWeight == HaldenWeight::regular) {
        if (state.isAddingDrawTies)
            return frameworkText("Click across a stroke to add a tie; Escape stops adding.",
                                 "hint on the editing canvas while ties are added");
        return frameworkText("Switch on adding ties with the first button at the top right; click a tie to select "
                             "it, drag to move it, Delete removes it.",
                             "hint on the editing canvas while the draw-guide editor is shown");
    }
    return {};
}

SymbolRenderingMetrics editingCanvasMetrics(HaldenWeight weight, QSizeF size)
{
    // A 400 by 300 area gives min(300, 225), so 225 points.
    double pointSize = std::min(0.75 * size.width(), 0.75 * size.height());
    // A default QSizeF is -1 by -1 and would give -0.75; it ends up as 0 here.
    if (!std::isfinite(pointSize) || pointSize < 0)
        pointSize = 0; // draws nothing, takes no input
    return {weight, pointSize, MetricsConfig::canvasFontScale};
}

// watcher_ is the last member declared, so it is built after everything its callback reaches
// through reread() and destroyed before it. Keep it last when adding members.
EditingCanvas::EditingCanvas(AnnotationEditingModel &model, UnifiedAnnotationHandler handler, QWidget *parent)
    : QWidget(parent), model_(model), bindings_(EditorBindings::of(model)),
      canvas_(new AnnotationCanvas(model, std::move(handler), this)), hint_(new QLabel(this)),
      watcher_([this] { reread(); })
{
    hint_->setObjectName(QStringLiteral("editingCanvasHint"));
    hint_->setWordWrap(true);
    // Clicks on the hint pass through to what lies beneath, so the text does not block editing in
    // that corner.
    hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint_->setAutoFillBackground(true);
    hint_->setMargin(6);
    hint_->setBackgroundRole(QPalette::ToolTipBase);
    hint_->setForegroundRole(QPalette::ToolTipText);
    hint_->hide();
    canvas_->setSessionID(model.editingSessionID());
    watcher_.watch(bindings_.selection);
    // Sets visibility, metrics and geometry once at the start instead of waiting for a first
    // change.
    reread();
}

// Computed anew from the stored state and the live selection on each call, so there is no cached
// copy to invalidate.
EditingCanvasFlags EditingCanvas::flags() const { return editingCanvasFlags(state_, bindings_.selection.get()); }

void EditingCanvas::setState(EditingCanvasState state)
{
    // The comparison covers every field, so reporting an unchanged state again causes no relayout.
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
    // While draw guides are edited, a marquee must not change the subpath selection that the
    // editing depends on.
    canvas_->setMarqueePicksSubpaths(!current.isDrawGuideEditing);
    canvas_->setMetrics(editingCanvasMetrics(state_.selectedWeight, size()));
    // The slots are QPointers: they read as null when empty and also after the widget was
    // destroyed elsewhere.
    if (menu_)
        menu_->setVisible(current.showsOverlayMenu);
    if (previews_)
        previews_->setVisible(current.showsWeightPreviews);
    const QString hint = editingCanvasHint(state_, bindings_.selection.get());
    hint_->setText(hint);
    hint_->setVisible(!hint.isEmpty());
    // Must come after setText(), since the hint's height is measured from its current text.
    layoutSlots();
}

void EditingCanvas::place(QPointer<QWidget> &into, QWidget *widget, QWidget *parent)
{
    // The comparison keeps a widget handed in a second time from being deleted and then used. A
    // different widget, or null, destroys the previous occupant.
    if (into && into != widget)
        delete into.data();
    into = widget;
    if (widget) {
        widget->setParent(parent);
        // setParent() hides a widget, so it has to be shown again. The reread() below may then
        // hide a menu or previews whose flag is off; an overlay has no such flag and stays shown.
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
        // The overlay is a child of the canvas, so it takes the canvas's own local rectangle.
        overlay_->setGeometry(canvas_->rect());
        overlay_->raise();
    }
    if (previews_) {
        // Centred along the bottom, as wide as they ask for.
        const int previewsWidth = std::clamp(previews_->sizeHint().width(), 0, width());
        // In a 500 by 400 canvas, previews asking for 300 lie at x 100 and y 304, 96 high. In one
        // only 60 high they start at 0 and take all 60.
        previews_->setGeometry((width() - previewsWidth) / 2, std::max(0, height() - previewsHeight), previewsWidth,
                               std::min(height(), previewsHeight));
        previews_->raise();
    }
    if (menu_) {
        // Bounding the size to the canvas keeps the left edge from going negative when the menu
        // asks for more width than there is.
        const QSize hint = menu_->sizeHint().boundedTo(size());
        menu_->setGeometry(width() - hint.width(), 0, hint.width(), hint.height());
        menu_->raise();
    }
    // Top leading, clear of the controls in the top trailing corner.
    const int hintWidth = std::max(0, std::min(width() / 2, 320));
    // Half of an 800 wide canvas is 400, capped to 320; a 500 wide one gives 250. heightForWidth()
    // relies on the word wrap set in the constructor.
    hint_->setGeometry(hintMargin, hintMargin, hintWidth, hint_->heightForWidth(hintWidth));
    // Raised last, so the hint lies on top wherever it meets the previews or the menu.
    hint_->raise();
}

void EditingCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The point size in the metrics follows the widget's size, so laying out the slots alone would
    // leave the symbol at its old scale.
    reread();
}

} // namespace TessaryShared
