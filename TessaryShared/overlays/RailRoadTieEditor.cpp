/*
 * Holds the tie editor's interaction state and derives from it, the selection and the
 * TieEditorModel what is to be shown. Setters store their value first, then bring the toolbar up
 * to date where it depends on that value, and end in modelDidChange or a plain repaint.
 * modelDidChange also reconciles the active ties with the model, whereas reread, run on view model
 * changes, only follows the animation state. Points pass from normalised through symbol to view
 * space and back by viewPoint and normalizedPoint.
 */
#include "TessaryShared/overlays/RailRoadTieEditor.h"
#include "TessaryShared/overlays/RailRoadTieEditorSurface.h"

#include "TessaryShared/overlays/OverlayImages.h"
#include "TessaryShared/overlays/RailRoadTieEditorToolbar.h"
#include "TessaryShared/overlays/RailRoadTieSnapPointsView.h"
#include "TessaryShared/overlays/TieContextMenu.h"

#include "platform/geometry/QtPath.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QKeyEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace TessaryShared {

namespace {

// A flattened transform, such as one with a scale of zero, has determinant 0 and is refused; so is
// one whose determinant overflows or is not a number. A mirrored one with scales 2 and -2 gives -4
// and passes.
bool isInvertible(const GkAffineTransform &t)
{
    const double det = t.a * t.d - t.b * t.c;
    return det != 0 && std::isfinite(det);
}

} // namespace

RailRoadTieEditor::RailRoadTieEditor(std::shared_ptr<SymbolOverlayViewModel> viewModel,
                                     std::shared_ptr<TieEditorModel> model, QWidget *parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), model_(std::move(model)), linkView_(viewModel_),
      surface_(nullptr), snapPoints_(new RailRoadTieSnapPointsView(this)),
      toolbar_(nullptr), keyTarget_(parent ? parent : this),
      fade_(this, viewModel_->isAnimating.get() == true, [this] { surface_->update(); }),
      hoverFadeOut_(OverlayMotion::ramp(this, hoverFadeMilliseconds, QEasingCurve::Linear,
                                        [this](double t) {
                                            // The ramp's 0 to 1 becomes 1 to 0 here: at t = 0.25
                                            // the hover is still drawn at 0.75. At the end the
                                            // fading tie is forgotten.
                                            hoverFade_ = 1 - t;
                                            if (t >= 1)
                                                fadingTie_.reset();
                                            surface_->update();
                                        })),
      watcher_([this] { reread(); })
{
    // The fade callbacks set up above use surface_, so they must not run before this line.
    surface_ = new Surface(*this);
    // The toolbar reads and writes the switches through the editor, so a click there has the same
    // side effects as a call of the setter.
    toolbar_ = new RailRoadTieEditorToolbar(
        Binding<bool>([this] { return isAddingTies_; }, [this](bool on) { setAddingTies(on); }),
        Binding<bool>([this] { return shouldSnap_; }, [this](bool on) { setShouldSnap(on); }),
        Binding<bool>([this] { return showTieIdentifiers_; }, [this](bool on) { setShowTieIdentifiers(on); }), this);
    setAttribute(Qt::WA_NoSystemBackground);
    // Hovering needs move events while no button is pressed.
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    snapPoints_->hide();
    watcher_.watch(viewModel_->objectWillChange());
    cancellables_.push_back(viewModel_->marqueeSelectionRect.publisher().sink(
        [this](const std::optional<GkRect> &rect) { marqueeDidChange(rect); }));
    installShortcuts();
    updateToolbar();
    // Applies the current animation state to toolbar and snap points; it uses toolbar_ and
    // surface_, so both must exist by now.
    reread();
}

RailRoadTieEditor::~RailRoadTieEditor() = default;

// The pointer leads into the given list, which the caller must keep alive while using it.
const RailRoadTie *RailRoadTieEditor::tieWithID(const std::optional<std::vector<RailRoadTie>> &ties,
                                                const Platform::Uuid &id)
{
    if (!ties)
        return nullptr;
    const auto it = std::find_if(ties->begin(), ties->end(), [&](const RailRoadTie &t) { return t.id == id; });
    return it == ties->end() ? nullptr : &*it;
}

// --- What the host gives ------------------------------------------------------

void RailRoadTieEditor::setMetrics(const SymbolRenderingMetrics &metrics)
{
    // Read before the model takes the new metrics, or the comparison below would never see a
    // change. A new point size alone keeps the active ties and add mode.
    const HaldenWeight before = model_->metrics().weight;
    model_->setMetrics(metrics);
    if (before != metrics.weight) {
        activeTies_.clear();
        setAddingTies(false);
    }
    updateToolbar();
    modelDidChange();
}

void RailRoadTieEditor::setTransform(const GkAffineTransform &transform)
{
    transform_ = transform;
    modelDidChange();
}

void RailRoadTieEditor::setSelection(AnnotationSelectionSet selection)
{
    selection_ = std::move(selection);
    // disableTieCreation reads selection_, so the new selection must already be stored. Active
    // ties are not cleared here; modelDidChange drops those the newly selected layer does not
    // show.
    if (disableTieCreation())
        setAddingTies(false);
    updateToolbar();
    modelDidChange();
}

void RailRoadTieEditor::setKeyTarget(QWidget *canvas)
{
    // Null hands the keys back to the editor itself.
    keyTarget_ = canvas ? canvas : this;
    installShortcuts();
}

void RailRoadTieEditor::symbolDidChange() { modelDidChange(); }

// --- State ----------------------------------------------------------------------

void RailRoadTieEditor::setAddingTies(bool on)
{
    // Keeps addingTiesChanged to real changes; several callers switch add mode off without asking
    // whether it is on.
    if (isAddingTies_ == on)
        return;
    isAddingTies_ = on;
    if (!on)
        hoverLocation_.reset();
    toolbar_->reread();
    update();
    surface_->update();
    // Called last, so a host that queries the editor from the callback finds the new state.
    if (addingTiesChanged)
        addingTiesChanged(on);
}

void RailRoadTieEditor::setShouldSnap(bool on)
{
    shouldSnap_ = on;
    toolbar_->reread();
    // Turning snapping on or off also changes whether the snap points are shown, which
    // modelDidChange refreshes.
    modelDidChange();
}

void RailRoadTieEditor::setShowTieIdentifiers(bool on)
{
    showTieIdentifiers_ = on;
    toolbar_->reread();
    surface_->update();
}

std::vector<Platform::Uuid> RailRoadTieEditor::activeTieIDs() const
{
    std::vector<Platform::Uuid> ids;
    for (const auto &[id, tie] : activeTies_)
        ids.push_back(id);
    return ids;
}

void RailRoadTieEditor::setDisableAnimationCreation(bool on)
{
    if (disableAnimationCreation_ == on)
        return;
    disableAnimationCreation_ = on;
    if (disableAnimationCreationChanged)
        disableAnimationCreationChanged(on);
}

// --- Derived ----------------------------------------------------------------------

std::optional<std::string> RailRoadTieEditor::selectedLayerID() const
{
    // With several items selected there is no selected layer, even if all of them belong to the
    // same one.
    if (selection_.size() != 1)
        return std::nullopt;
    return selection_.begin()->layerID();
}

bool RailRoadTieEditor::disableTieCreation() const
{
    // No selection or several items count as not disabled; only a single subpath can block
    // creation.
    if (selection_.size() != 1)
        return false;
    const AnnotationSelection &item = *selection_.begin();
    // The kind is tested first because the subpath index is dereferenced right after.
    return item.kind() == AnnotationSelection::Case::subpath
        && !model_->layerHoldsSubpath(item.layerID(), item.subpathIndex()->rawValue);
}

std::optional<std::int64_t> RailRoadTieEditor::favoredSubpathIndex() const
{
    if (selection_.size() != 1)
        return std::nullopt;
    const AnnotationSelection &item = *selection_.begin();
    if (item.kind() != AnnotationSelection::Case::subpath
        || !model_->layerHoldsSubpath(item.layerID(), item.subpathIndex()->rawValue))
        return std::nullopt;
    // Turns the index used by the selection into the one tiesForSubpath takes.
    return model_->localSubpathIndex(item.layerID(), item.subpathIndex()->rawValue);
}

std::optional<std::vector<RailRoadTie>> RailRoadTieEditor::shownTies(const std::string &layerID) const
{
    // None means there is no list to show, here or for a layer without a section; an empty list
    // means the layer is there but has no ties.
    if (disableTieCreation())
        return std::nullopt;
    if (const auto favored = favoredSubpathIndex())
        return model_->tiesForSubpath(layerID, *favored);
    for (LayerDrawGuides &layer : model_->layerSections())
        if (layer.layerID == layerID)
            return std::move(layer.section.ties);
    return std::nullopt;
}

std::optional<std::vector<RailRoadTie>> RailRoadTieEditor::secondaryTies(const std::string &layerID) const
{
    // With one subpath favoured, the other layers' ties are left out altogether.
    if (disableTieCreation() || favoredSubpathIndex())
        return std::nullopt;
    std::vector<RailRoadTie> ties;
    for (const LayerDrawGuides &layer : model_->layerSections())
        if (layer.layerID != layerID)
            ties.insert(ties.end(), layer.section.ties.begin(), layer.section.ties.end());
    return ties;
}

// Must agree with shownTies and secondaryTies, which answer the same questions one at a time; a
// rule changed there has to change here.
TieEditorState RailRoadTieEditor::editorState() const
{
    TieEditorState state;
    state.selectedLayerID = selectedLayerID();
    state.transform = transform_;
    state.shouldSnap = shouldSnap_;
    // Both lists stay none, while transform and snapping are already filled in.
    if (!state.selectedLayerID || disableTieCreation())
        return state;
    // The sections read once for both lists.
    const std::string &layerID = *state.selectedLayerID;
    const auto favored = favoredSubpathIndex();
    std::vector<LayerDrawGuides> sections = model_->layerSections();
    if (favored)
        state.shownTies = model_->tiesForSubpath(layerID, *favored);
    else
        state.secondaryTies.emplace();
    // Say A has 2 ties, B 3 and C 1, and A is selected: shownTies gets 2 and secondaryTies 4. With
    // a subpath of A favoured, shownTies is already set, secondaryTies is none and the loop adds
    // nothing.
    for (LayerDrawGuides &layer : sections) {
        if (layer.layerID == layerID) {
            if (!favored)
                state.shownTies = std::move(layer.section.ties);
        } else if (state.secondaryTies) {
            state.secondaryTies->insert(state.secondaryTies->end(), layer.section.ties.begin(),
                                        layer.section.ties.end());
        }
    }
    return state;
}

std::optional<QPointF> RailRoadTieEditor::viewPoint(GkPoint normalized) const
{
    // Denormalise first, then transform; normalizedPoint undoes the two steps in reverse order.
    const auto symbolPoint = model_->drawing().denormalizedPoint(normalized);
    if (!symbolPoint)
        return std::nullopt;
    const GkPoint p = GkPointApplyAffineTransform(*symbolPoint, transform_);
    return QPointF(p.x, p.y);
}

std::optional<GkPoint> RailRoadTieEditor::normalizedPoint(QPointF point) const
{
    // Without an inverse no view point can be traced back to the symbol, so there is no answer.
    if (!isInvertible(transform_))
        return std::nullopt;
    return model_->drawing().normalizedPoint(
        GkPointApplyAffineTransform(GkPoint{point.x(), point.y()}, GkAffineTransformInvert(transform_)));
}

// --- Model and lifecycle ------------------------------------------------------------------

void RailRoadTieEditor::modelDidChange()
{
    // Keep the active ties' values current; ties that are gone leave the set.
    if (const auto layerID = selectedLayerID(); layerID && !activeTies_.empty()) {
        // Held in a local because tieWithID returns pointers into it.
        const auto shown = shownTies(*layerID);
        // The survivors keep their order of activation: with A, B and C active and B deleted, A
        // and C remain with fresh values. Without a single selected item this step is skipped and
        // the active ties stay as they are.
        std::erase_if(activeTies_, [&](auto &active) {
            const RailRoadTie *tie = tieWithID(shown, active.first);
            if (tie)
                active.second = *tie;
            return tie == nullptr;
        });
    }
    updateSnapGuides();
    surface_->update();
}

void RailRoadTieEditor::reread()
{
    const bool animating = viewModel_->isAnimating.get() == true;
    fade_.follow(animating);
    // The toolbar is out of reach while an animation plays and returns when it ends.
    toolbar_->setVisible(!animating);
    updateSnapGuides();
    surface_->update();
}

void RailRoadTieEditor::updateSnapGuides()
{
    const bool show = shouldSnap_ && viewModel_->isAnimating.get() != true;
    snapPoints_->setVisible(show);
    // Hidden snap points get an empty list, so no old points linger and none are computed
    // needlessly.
    snapPoints_->setSnapGuidePoints(show ? snapGuidePoints() : std::vector<SnapGuidePoint>{});
}

void RailRoadTieEditor::updateToolbar()
{
    RailRoadTieEditorToolbar::Configuration configuration;
    // The toolbar gets two separate conditions: whether the weight permits new ties, and whether
    // the selection rules them out. Both setMetrics and setSelection must therefore come through
    // here.
    configuration.allowTieCreation = metrics().weight == HaldenWeight::regular;
    configuration.disableTieCreation = disableTieCreation();
    configuration.weight = metrics().weight;
    toolbar_->setConfiguration(configuration);
}

void RailRoadTieEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    snapPoints_->setGeometry(rect());
    surface_->setGeometry(rect());
    toolbar_->placeIn(rect());
    // Surface and snap points cover the whole editor, so the toolbar has to stay on top of them to
    // be seen and clicked.
    toolbar_->raise();
}

void RailRoadTieEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

void RailRoadTieEditor::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Active ties and add mode do not outlive hiding, and showEvent does not bring them back. If
    // add mode was on, the host hears of its end through addingTiesChanged.
    activeTies_.clear();
    setAddingTies(false);
}

} // namespace TessaryShared
