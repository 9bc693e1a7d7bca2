/*
 * Hosts the editing canvas for a drawn symbol and joins it to the inspector, the tie editor, the
 * overlay menu, the weight previews and the playback view. The constructor builds these parts
 * around one shared overlay view model and follows the models they depend on. The reread method
 * then pushes the current state into each part, and a resize calls it directly. Tie drags pass
 * through setDragging, which groups their edits for undo and holds back new animations until the
 * drag ends.
 */
#include "Tessary/shell/gallery/CanvasWrapper.h"

#include "Tessary/symbols/DrawnSymbolDrawGuides.h"
#include "TessaryShared/editor/EditingCanvas.h"
#include "TessaryShared/overlays/RailRoadTieEditor.h"
#include "TessaryShared/overlays/SymbolOverlayMenuView.h"
#include "TessaryShared/overlays/SymbolOverlayView.h"
#include "TessaryShared/rendering/SymbolRenderer.h"
#include "TessaryShared/views/SymbolPreviews.h"
#include "TessaryShared/views/SymbolView.h"

#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include <span>

namespace Tessary {

using TessaryShared::AnimatingModel;
using TessaryShared::HaldenWeight;

// --- One drag of ties ----------------------------------------------------------

void TieDragUndo::begin()
{
    // A repeated begin keeps the key of the drag under way, so one drag is not split into several
    // undo steps. Without a symbol there is nothing to group.
    if (active_ || !symbol_)
        return;
    active_ = true;
    // The random part gives each drag its own key. With a fixed key, the edits of two drags in a
    // row could be merged into one step.
    symbol_->setUndoMergeKey("tie drag " + Platform::Uuid::random().uuidString());
}

void TieDragUndo::end()
{
    // An end without a begin leaves the symbol's merge key alone.
    if (!active_)
        return;
    active_ = false;
    symbol_->setUndoMergeKey({});
}

// --- The canvas ------------------------------------------------------------------

CanvasWrapper::CanvasWrapper(std::shared_ptr<AnnotationModel> model, RightSidebarModel &inspector,
                                                   TessaryShared::Binding<HaldenWeight> weight, QWidget *parent)
    : QWidget(parent), model_(std::move(model)), symbol_(model_->customSymbol()), inspector_(inspector),
      weight_(std::move(weight)), viewModel_(TessaryShared::SymbolOverlayViewModel::make()), tieDrag_(symbol_)
{
    setObjectName(QStringLiteral("drawnSymbolEditingCanvas"));
    const TessaryShared::RenderingModel &rendering = inspector_.renderingModel();
    canvas_ = new TessaryShared::EditingCanvas(*model_, rendering.unifiedAnnotationHandler(), this);
    canvas_->setObjectName(QStringLiteral("editingCanvas"));
    // Every change of the canvas's marquee clears the picked vertex and hands
    // the band to the tie editor, which picks the ties in it (the overlay
    // lies over the canvas in the same coordinates).
    TessaryShared::AnnotationCanvas *subpaths = canvas_->annotationCanvas();
    subpaths->setDidSelectCanvas([model = viewModel_, subpaths] {
        model->selectedVertexIndex.set(std::nullopt);
        std::optional<GkRect> band;
        // Without a marquee the band stays empty, and setting it so clears the previous band.
        if (const std::optional<QRectF> &rect = subpaths->marqueeRect())
            band = GkRect{{rect->x(), rect->y()}, {rect->width(), rect->height()}};
        model->marqueeSelectionRect.set(band);
    });

    // The playing symbol covers the still one on the canvas's background;
    // it takes no input.
    playbackBox_ = new QWidget(canvas_->annotationCanvas());
    playbackBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
    playbackBox_->setAutoFillBackground(true);
    TessaryShared::SymbolViewEnvironment environment;
    environment.symbolAnimationRequest = inspector_.animatingModel().request();
    // Empty until it plays (updatePlayback gives it the symbol).
    playback_ = new TessaryShared::SymbolView(
        TessaryShared::RenderableSymbolSnapshot(TessaryShared::SymbolOutlines(std::span<const TessaryShared::SymbolPath>()),
                                                std::nullopt, std::nullopt, nullptr),
        environment, playbackBox_);
    playback_->setObjectName(QStringLiteral("editingCanvasPlayback"));
    playback_->setAttribute(Qt::WA_TransparentForMouseEvents);
    playbackBox_->hide();

    const TessaryShared::SymbolOverlayContext context = overlayContext();
    overlay_ = new TessaryShared::SymbolOverlayView(viewModel_, context);
    // The tie editor and the overlay share viewModel_, so the marquee band and the vertex choice
    // set above reach both.
    tieEditor_ = new TessaryShared::RailRoadTieEditor(viewModel_, DrawnSymbolDrawGuides::editorModel(symbol_));
    tieEditor_->setKeyTarget(canvas_);
    tieEditor_->setSessionID(model_->editingSessionID());
    tieEditor_->addingTiesChanged = [this](bool) { update_.schedule(); };
    // The start and end of a tie drag arrive here, and setDragging turns them into the undo
    // grouping and the pause in making animations.
    tieEditor_->disableAnimationCreationChanged = [this](bool dragging) { setDragging(dragging); };
    overlay_->setTieEditor(tieEditor_);
    canvas_->setOverlay(overlay_);
    menu_ = new TessaryShared::SymbolOverlayMenuView(viewModel_, context);
    canvas_->setOverlayMenu(menu_);
    const std::shared_ptr<DrawnSymbol> symbol = symbol_;
    // The previews only read the symbol: each read takes a fresh snapshot, and the setter does
    // nothing. The lambdas hold their own shared pointer, so the symbol lives as long as the
    // binding that reads it.
    previews_ = new TessaryShared::SymbolPreviews(
        TessaryShared::Binding<TessaryShared::RenderableSymbolSnapshot>(
            [symbol] { return symbol->snapshot(); }, [](TessaryShared::RenderableSymbolSnapshot) {},
            &symbol->objectWillChange()),
        rendering, weight_);
    canvas_->setWeightPreviews(previews_);

    update_.follow(model_->objectWillChange());
    update_.follow(inspector_.objectWillChange());
    update_.follow(viewModel_->objectWillChange());
    // A weight binding may have no change source. A new weight is then picked up at the next
    // reread that something else causes.
    if (const Platform::Subject<> *changes = weight_.changes())
        update_.follow(*changes);
    // The request playing when the canvas appears is not replayed.
    shownRequestID_ = inspector_.animatingModel().request().id;
    // Recorded before the first reread, so that the starting preset does not count as a change and
    // hide vertices or anchors.
    shownPreset_ = inspector_.animatingModel().preset();
    reread();
}

CanvasWrapper::~CanvasWrapper()
{
    // A drag cut short still leaves its one undo step, and the inspector
    // makes animations again.
    if (tieDrag_.isActive())
        setDragging(false);
}

const std::string &CanvasWrapper::sessionID() const { return canvas_->sessionID(); }

void CanvasWrapper::selectAllSubpaths()
{
    canvas_->annotationCanvas()->selectAllSubpaths();
}

void CanvasWrapper::setFrameClock(TessaryShared::AnimationClock *clock) { playback_->setFrameClock(clock); }

// Keeps the playback box at the canvas's size and background even while hidden, but gives it the
// symbol only while an animation runs.
void CanvasWrapper::updatePlayback(const TessaryShared::SymbolOverlayContext &context)
{
    const TessaryShared::RenderingModel &rendering = inspector_.renderingModel();
    QPalette palette = playbackBox_->palette();
    // The window colour stands in when the inspector's background has no platform colour, so the
    // box still covers the still symbol beneath it.
    QColor background = this->palette().color(QPalette::Window);
    if (auto color = rendering.backgroundColor.effectivePlatformColor())
        background = color->resolvedForCurrentAppearance().qColor();
    palette.setColor(QPalette::Window, background);
    playbackBox_->setPalette(palette);
    playbackBox_->setGeometry(canvas_->annotationCanvas()->rect());
    playback_->setGeometry(playbackBox_->rect());
    // Shown only while the animation runs; the overlays stay above it.
    // Hidden, it draws nothing: the symbol is rendered for it when it plays.
    const bool playing = viewModel_->isAnimating.get() == true;
    if (playing) {
        // Starts from the view's present environment and replaces only the renderer, the metrics
        // and the request, so its other settings survive.
        TessaryShared::SymbolViewEnvironment environment = playback_->environment();
        environment.symbolRenderer =
            rendering.centered(GkRect{{0, 0}, {double(width()), double(height())}}).eraseToAnySymbolRenderer();
        environment.symbolRenderingMetrics = context.metrics;
        environment.symbolAnimationRequest = inspector_.animatingModel().request();
        playback_->setSnapshotAndEnvironment(symbol_->snapshot(), std::move(environment));
    }
    playbackBox_->setVisible(playing);
    overlay_->raise();
}

// Worked out from the weight and the widget's size at each call, so a resize or a new weight needs
// no stored value brought up to date.
SymbolRenderingMetrics CanvasWrapper::metrics() const
{
    return TessaryShared::editingCanvasMetrics(weight_.get(), QSizeF(size()));
}

GkAffineTransform CanvasWrapper::symbolToCanvas() const
{
    const SymbolRenderingMetrics shown = metrics();
    // Written as a negated comparison so that NaN is caught along with zero and negative sizes.
    // Such a canvas has no usable centring, and the identity is returned instead.
    if (!(shown.pointSize > 0))
        return GkAffineTransformIdentity;
    return TessaryShared::SymbolRenderer::centeringTransform(*symbol_, GkRect{{0, 0}, {double(width()), double(height())}},
                                                             shown);
}

// Gathers the document, the rendering model, the transform, the metrics and the undo manager as
// they are now. It is a snapshot, so reread makes a new one each time.
TessaryShared::SymbolOverlayContext CanvasWrapper::overlayContext() const
{
    return TessaryShared::SymbolOverlayContext{DrawnSymbolDrawGuides::document(symbol_), inspector_.renderingModel(),
                                               symbolToCanvas(), metrics(), model_->editingUndoManager()};
}

// Called with true when a tie drag starts and false when it ends; the destructor also calls it for
// a drag cut short.
void CanvasWrapper::setDragging(bool dragging)
{
    if (dragging)
        tieDrag_.begin();
    else
        tieDrag_.end();
    // New animations wait while ties are dragged.
    AnimatingModel animating = inspector_.animatingModel();
    // The animating model is a copy that is changed and set back as a whole. It is set only when
    // the flag differs, so repeated calls cause no needless inspector change.
    if (animating.disableAnimationCreation != dragging) {
        animating.disableAnimationCreation = dragging;
        inspector_.setAnimatingModel(std::move(animating));
    }
}

void CanvasWrapper::animationRequestDidChange()
{
    const TessaryShared::SymbolAnimationRequest &request = inspector_.animatingModel().request();
    if (request.id == shownRequestID_)
        return;
    // Remembered before the view model is told, so each new request is passed on once, however
    // many rereads follow with the same id.
    shownRequestID_ = request.id;
    viewModel_->animationIdDidChange(request, metrics(), inspector_.renderingModel(), *symbol_);
}

// Acts only when the preset differs from the last one seen. Entering the rotate preset switches
// nothing on; it only leaves the vertices and anchors as they are.
void CanvasWrapper::presetDidChange()
{
    const AnimatingModel::Preset preset = inspector_.animatingModel().preset();
    if (shownPreset_ == preset)
        return;
    shownPreset_ = preset;
    // Leaving the rotate preset hides what only it edits.
    if (preset != AnimatingModel::Preset::rotate) {
        viewModel_->showPathVertices.set(false);
        viewModel_->showRotationAnchors.set(false);
    }
}

void CanvasWrapper::reread()
{
    // These two run first because they can change the view model, and the canvas state built below
    // reads the anchors and the animating flag from it.
    presetDidChange();
    animationRequestDidChange();
    const TessaryShared::RenderingModel &rendering = inspector_.renderingModel();
    const AnimatingModel &animating = inspector_.animatingModel();

    // The handler's reset of overridden ties puts every overridden tie of the
    // weight shown back to its interpolation from the regular weight.
    TessaryShared::UnifiedAnnotationHandler handler = rendering.unifiedAnnotationHandler();
    // The action may be run after this widget is gone, so the canvas is held by a QPointer and
    // checked. The document and metrics are fetched when the action runs, not when it is made, so
    // they match the symbol and weight of that moment.
    handler.setResetOverriddenTieAction([symbol = symbol_, viewModel = viewModel_, canvas = QPointer(this)] {
        if (!canvas)
            return;
        const TessaryShared::OverlayDocument document = DrawnSymbolDrawGuides::document(symbol);
        viewModel->drawModel().clearAllOverridenTies(canvas->metrics(),
                                                     document.drawRenderingData(canvas->inspector_.renderingModel()));
    });
    canvas_->setHandler(std::move(handler));
    canvas_->setRenderer(rendering.eraseToAnySymbolRenderer());

    TessaryShared::EditingCanvasState state;
    state.preset = animating.preset();
    state.layerMode = animating.currentSettings().layerMode;
    state.selectedWeight = weight_.get();
    state.mastersInterpolate = symbol_->outlines().vxlSymbol().canInterpolate();
    state.isAddingDrawTies = tieEditor_->isAddingTies();
    state.isAnimating = viewModel_->isAnimating.get();
    state.showRotationAnchors = viewModel_->showRotationAnchors.get();
    state.shouldAnimateInLayoutGuides = viewModel_->shouldAnimateInLayoutGuides.get();
    canvas_->setState(state);
    // Read after setState, so that the overlay gets the flags that belong to the state just set.
    const TessaryShared::EditingCanvasFlags flags = canvas_->flags();

    const TessaryShared::SymbolOverlayContext context = overlayContext();
    overlay_->setContext(context);
    overlay_->setPathVertices(viewModel_->pathVertices(context.metrics, rendering, *symbol_));
    overlay_->setSettings(TessaryShared::SymbolOverlaySettings{flags.isDrawGuideEditing});
    menu_->setContext(context);
    previews_->setRenderingModel(rendering);
    updatePlayback(context);

    // The tie editor remakes its drawing for new metrics: only when they
    // changed, and never for a canvas without area.
    if (context.metrics.pointSize > 0 && editorMetrics_ != context.metrics) {
        editorMetrics_ = context.metrics;
        tieEditor_->setMetrics(context.metrics);
    }
    // Each of these re-reads the ties: no more than needed.
    const bool moved = !GkAffineTransformEqualToTransform(tieEditor_->transform(), context.transform);
    const bool reselected = tieEditor_->selection() != model_->unifiedSelection();
    if (moved)
        tieEditor_->setTransform(context.transform);
    if (reselected)
        tieEditor_->setSelection(model_->unifiedSelection());
    if (!moved && !reselected)
        tieEditor_->symbolDidChange();
    // The background is painted by this widget itself, so a new background colour needs a repaint
    // here.
    update();
}

void CanvasWrapper::paintEvent(QPaintEvent *)
{
    // The canvas draws the symbol on the inspector's background.
    QPainter painter(this);
    // Without a platform colour nothing is filled, and the widget's ordinary background remains.
    if (auto background = inspector_.renderingModel().backgroundColor.effectivePlatformColor())
        painter.fillRect(rect(), background->resolvedForCurrentAppearance().qColor());
}

// The canvas gets its new geometry before the reread, which copies the canvas's rectangle to the
// playback box. The reread is needed because the metrics and the symbol's transform both depend on
// the size.
void CanvasWrapper::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    canvas_->setGeometry(rect());
    reread();
}

} // namespace Tessary
