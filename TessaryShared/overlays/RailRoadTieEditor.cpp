#include "TessaryShared/overlays/RailRoadTieEditor.h"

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

bool isInvertible(const GkAffineTransform &t)
{
    const double det = t.a * t.d - t.b * t.c;
    return det != 0 && std::isfinite(det);
}

// The box of a tie's ends holds the point: left and top edges inside, right
// and bottom edges outside, so a box without width or height holds nothing.
bool boxHolds(QPointF a, QPointF b, QPointF p)
{
    const double x = std::min(a.x(), b.x()), y = std::min(a.y(), b.y());
    const double w = std::abs(a.x() - b.x()), h = std::abs(a.y() - b.y());
    return p.x() >= x && p.x() < x + w && p.y() >= y && p.y() < y + h;
}

const RailRoadTie *tieWithID(const std::optional<std::vector<RailRoadTie>> &ties, const Platform::Uuid &id)
{
    if (!ties)
        return nullptr;
    const auto it = std::find_if(ties->begin(), ties->end(), [&](const RailRoadTie &t) { return t.id == id; });
    return it == ties->end() ? nullptr : &*it;
}

} // namespace

// The layer the ties are drawn in, above the snap guides and below the toolbar.
class RailRoadTieEditor::Surface final : public QWidget {
public:
    explicit Surface(RailRoadTieEditor &editor) : QWidget(&editor), editor_(editor)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        editor_.paintContent(painter);
    }

private:
    RailRoadTieEditor &editor_;
};

RailRoadTieEditor::RailRoadTieEditor(std::shared_ptr<SymbolOverlayViewModel> viewModel,
                                     std::shared_ptr<TieEditorModel> model, QWidget *parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), model_(std::move(model)), linkView_(viewModel_),
      surface_(nullptr), snapPoints_(new RailRoadTieSnapPointsView(this)),
      toolbar_(nullptr), keyTarget_(parent ? parent : this),
      fade_(this, viewModel_->isAnimating.get() == true, [this] { surface_->update(); }),
      hoverFadeOut_(OverlayMotion::ramp(this, hoverFadeMilliseconds, QEasingCurve::Linear,
                                        [this](double t) {
                                            hoverFade_ = 1 - t;
                                            if (t >= 1)
                                                fadingTie_.reset();
                                            surface_->update();
                                        })),
      watcher_([this] { reread(); })
{
    surface_ = new Surface(*this);
    toolbar_ = new RailRoadTieEditorToolbar(
        Binding<bool>([this] { return isAddingTies_; }, [this](bool on) { setAddingTies(on); }),
        Binding<bool>([this] { return shouldSnap_; }, [this](bool on) { setShouldSnap(on); }),
        Binding<bool>([this] { return showTieIdentifiers_; }, [this](bool on) { setShowTieIdentifiers(on); }), this);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    snapPoints_->hide();
    watcher_.watch(viewModel_->objectWillChange());
    cancellables_.push_back(viewModel_->marqueeSelectionRect.publisher().sink(
        [this](const std::optional<GkRect> &rect) { marqueeDidChange(rect); }));
    installShortcuts();
    updateToolbar();
    reread();
}

RailRoadTieEditor::~RailRoadTieEditor() = default;

// --- What the host gives ------------------------------------------------------

void RailRoadTieEditor::setMetrics(const SymbolRenderingMetrics &metrics)
{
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
    if (disableTieCreation())
        setAddingTies(false);
    updateToolbar();
    modelDidChange();
}

void RailRoadTieEditor::setKeyTarget(QWidget *canvas)
{
    keyTarget_ = canvas ? canvas : this;
    installShortcuts();
}

void RailRoadTieEditor::symbolDidChange() { modelDidChange(); }

// --- State ----------------------------------------------------------------------

void RailRoadTieEditor::setAddingTies(bool on)
{
    if (isAddingTies_ == on)
        return;
    isAddingTies_ = on;
    if (!on)
        hoverLocation_.reset();
    toolbar_->reread();
    update();
    surface_->update();
    if (addingTiesChanged)
        addingTiesChanged(on);
}

void RailRoadTieEditor::setShouldSnap(bool on)
{
    shouldSnap_ = on;
    toolbar_->reread();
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
    if (selection_.size() != 1)
        return std::nullopt;
    return selection_.begin()->layerID();
}

bool RailRoadTieEditor::disableTieCreation() const
{
    if (selection_.size() != 1)
        return false;
    const AnnotationSelection &item = *selection_.begin();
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
    return model_->localSubpathIndex(item.layerID(), item.subpathIndex()->rawValue);
}

std::optional<std::vector<RailRoadTie>> RailRoadTieEditor::shownTies(const std::string &layerID) const
{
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
    if (disableTieCreation() || favoredSubpathIndex())
        return std::nullopt;
    std::vector<RailRoadTie> ties;
    for (const LayerDrawGuides &layer : model_->layerSections())
        if (layer.layerID != layerID)
            ties.insert(ties.end(), layer.section.ties.begin(), layer.section.ties.end());
    return ties;
}

TieEditorState RailRoadTieEditor::editorState() const
{
    TieEditorState state;
    state.selectedLayerID = selectedLayerID();
    state.transform = transform_;
    state.shouldSnap = shouldSnap_;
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
    const auto symbolPoint = model_->drawing().denormalizedPoint(normalized);
    if (!symbolPoint)
        return std::nullopt;
    const GkPoint p = GkPointApplyAffineTransform(*symbolPoint, transform_);
    return QPointF(p.x, p.y);
}

std::optional<GkPoint> RailRoadTieEditor::normalizedPoint(QPointF point) const
{
    if (!isInvertible(transform_))
        return std::nullopt;
    return model_->drawing().normalizedPoint(
        GkPointApplyAffineTransform(GkPoint{point.x(), point.y()}, GkAffineTransformInvert(transform_)));
}

std::optional<std::pair<QPointF, QPointF>> RailRoadTieEditor::ghost() const
{
    const auto layerID = selectedLayerID();
    if (!hoverLocation_ || !layerID)
        return std::nullopt;
    const auto near = normalizedPoint(*hoverLocation_);
    if (!near)
        return std::nullopt;
    const bool constrained = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    const auto proposal = model_->proposedTie(*near, *layerID, favoredSubpathIndex(), constrained);
    if (!proposal)
        return std::nullopt;
    const auto start = viewPoint(proposal->first), end = viewPoint(proposal->second);
    if (!start || !end)
        return std::nullopt;
    return std::pair{*start, *end};
}

TieRenderingData RailRoadTieEditor::renderingData(const RailRoadTie &tie) const
{
    const TieEditorState state = editorState();
    if (!state.selectedLayerID || !state.shownTies)
        return {};
    const TieEditorContext context(model_->drawing(), state);
    const auto endTies = model_->drawing().endTies(*state.shownTies, *state.selectedLayerID);
    return tieRenderingData(tie, *state.shownTies, *state.selectedLayerID, endTies, context, renderingData_);
}

std::vector<TieViewItem> RailRoadTieEditor::tieItems() const { return tieItems(editorState()); }

std::vector<TieViewItem> RailRoadTieEditor::tieItems(const TieEditorState &state) const
{
    std::vector<TieViewItem> items;
    if (!state.selectedLayerID || !state.shownTies)
        return items;
    const TieEditorContext context(model_->drawing(), state);
    const std::string &layerID = *state.selectedLayerID;
    const auto &ties = *state.shownTies;
    // Asked at most once per redraw, when a tie's record is not kept.
    std::optional<std::vector<RailRoadTie>> endTies;
    const auto hovered = viewModel_->hoveredAttachmentTieID.get();
    for (const RailRoadTie &tie : ties) {
        const auto start = viewPoint(tie.start), end = viewPoint(tie.end);
        if (!start || !end)
            continue;
        std::optional<TieRenderingData> kept = renderingData_.renderingData(tie, ties);
        if (!kept && !endTies)
            endTies = model_->drawing().endTies(ties, layerID);
        const TieRenderingData data =
            kept ? *kept : tieRenderingData(tie, ties, layerID, *endTies, context, renderingData_);
        TieViewItem item;
        item.tie = tie;
        item.start = *start;
        item.end = *end;
        item.isActive = std::any_of(activeTies_.begin(), activeTies_.end(),
                                    [&](const auto &active) { return active.first == tie.id; });
        item.isStartTie = data.isStartTie;
        item.isEndTie = data.isEndTie;
        item.arrowAngles = data.angles;
        item.isPairedPath = data.isPairedPath;
        item.isDragging = draggingID_ == tie.id;
        if (showTieIdentifiers_)
            item.number = data.number;
        item.startPointIsStartTiePoint = data.startIsClosestStart;
        item.isAttachmentHovered = hovered == tie.id;
        item.hover = hoveredTie_ == tie.id ? 1 : fadingTie_ == tie.id ? hoverFade_ : 0;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<TieViewItem> RailRoadTieEditor::secondaryItems() const { return secondaryItems(editorState()); }

std::vector<TieViewItem> RailRoadTieEditor::secondaryItems(const TieEditorState &state) const
{
    std::vector<TieViewItem> items;
    const auto &ties = state.secondaryTies;
    if (shouldSnap_ || !state.selectedLayerID || !ties)
        return items;
    const auto hovered = viewModel_->hoveredAttachmentTieID.get();
    for (const RailRoadTie &tie : *ties) {
        const auto start = viewPoint(tie.start), end = viewPoint(tie.end);
        if (!start || !end)
            continue;
        TieViewItem item;
        item.tie = tie;
        item.start = *start;
        item.end = *end;
        item.isSecondary = true;
        item.isAttachmentHovered = hovered == tie.id;
        items.push_back(std::move(item));
    }
    return items;
}

RailRoadTieLinkView::Context RailRoadTieEditor::linkContext(const TieEditorState &state) const
{
    RailRoadTieLinkView::Context context;
    context.model = model_.get();
    context.viewPoint = [this](GkPoint p) { return viewPoint(p); };
    context.sessionID = sessionID_;
    context.exactlyOneSelected = selection_.size() == 1;
    context.shownSelectedTies = state.shownTies;
    return context;
}

std::vector<AttachmentPreview> RailRoadTieEditor::attachmentPreviews() const
{
    return attachmentPreviews(editorState());
}

std::vector<AttachmentPreview> RailRoadTieEditor::attachmentPreviews(const TieEditorState &state) const
{
    if (!state.selectedLayerID)
        return {};
    return linkView_.previews(linkContext(state));
}

std::vector<SnapGuidePoint> RailRoadTieEditor::snapGuidePoints() const
{
    return TieEditorContext(model_->drawing(), editorState()).snapGuidePoints();
}

// --- Drawing ------------------------------------------------------------------------

void RailRoadTieEditor::paintContent(QPainter &painter) const
{
    if (viewModel_->isAnimating.get() == true)
        return;
    painter.setOpacity(fade_.opacity());
    painter.setRenderHint(QPainter::Antialiasing);
    QColor previewColor = palette().color(QPalette::Text);
    previewColor.setAlphaF(static_cast<float>(previewOpacity));
    const TieEditorState state = editorState();
    for (const AttachmentPreview &preview : attachmentPreviews(state))
        painter.fillPath(Platform::toQPainterPath(preview.path.get(), &transform_), previewColor);

    const HaldenWeight weight = metrics().weight;
    const TieColors colors = TieColors::from(palette());
    for (const TieViewItem &item : secondaryItems(state))
        paintRailRoadTie(painter, item, weight, colors);
    for (const TieViewItem &item : tieItems(state))
        paintRailRoadTie(painter, item, weight, colors);
    if (isAddingTies_ && !tempHideHover_ && hoverLocation_)
        if (const auto g = ghost()) {
            QColor color = colors.accent;
            color.setAlphaF(static_cast<float>(ghostOpacity));
            paintGhostTie(painter, g->first, g->second, weight, color, ghostDistance);
        }
}

// --- Pointer ----------------------------------------------------------------------------

std::optional<std::pair<TieViewItem, TieGlyph>> RailRoadTieEditor::tieAt(QPointF point) const
{
    const HaldenWeight weight = metrics().weight;
    const std::vector<TieViewItem> items = tieItems();
    // The last drawn lies on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (const auto glyph = tieGlyphAt(*it, weight, point))
            return std::pair{*it, *glyph};
    return std::nullopt;
}

std::optional<AttachmentPreview> RailRoadTieEditor::previewAt(QPointF point) const
{
    for (const AttachmentPreview &preview : attachmentPreviews())
        if (Platform::toQPainterPath(preview.path.get(), &transform_).contains(point))
            return preview;
    return std::nullopt;
}

void RailRoadTieEditor::mousePressEvent(QMouseEvent *event)
{
    press_.reset();
    if (viewModel_->isAnimating.get() == true || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF p = event->position();
    if (const auto hit = tieAt(p)) {
        press_ = Press{p, hit->first.tie.id, hit->second, std::nullopt};
    } else if (auto preview = previewAt(p)) {
        press_ = Press{p, std::nullopt, std::nullopt, std::move(preview)};
    } else if (isAddingTies_) {
        press_ = Press{p, std::nullopt, std::nullopt, std::nullopt};
    } else {
        // The canvas below handles the press too (its marquee, its selection).
        clickCanvas(p);
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void RailRoadTieEditor::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    if (press_ && (event->buttons() & Qt::LeftButton)) {
        if (!press_->dragging && std::hypot(p.x() - press_->at.x(), p.y() - press_->at.y()) >= dragDistance)
            press_->dragging = true;
        if (press_->dragging) {
            if (press_->tie) {
                dragTie(*press_->tie, press_->glyph, p, event->modifiers());
            } else if (press_->preview) {
                const TransferableDrawAttachment payload = press_->preview->payload();
                press_.reset();
                auto *drag = new QDrag(this);
                drag->setMimeData(dragItem(payload).release());
                drag->exec(Qt::MoveAction);
            }
        }
        return;
    }
    // A press the editor left to the canvas (its marquee): the moves go on to it.
    if (event->buttons() != Qt::NoButton) {
        event->ignore();
        return;
    }
    if (isAddingTies_)
        hover(p);
    const auto hit = tieAt(p);
    setHoveredTie(hit && hit->second != TieGlyph::bar ? std::optional(hit->first.tie.id) : std::nullopt);
}

void RailRoadTieEditor::mouseReleaseEvent(QMouseEvent *event)
{
    if (!press_) {
        event->ignore();
        return;
    }
    const Press press = *press_;
    press_.reset();
    if (press.dragging) {
        if (press.tie)
            endDrag();
        return;
    }
    if (press.tie)
        clickTie(*press.tie, event->modifiers().testFlag(Qt::ShiftModifier));
    else if (!press.preview)
        clickCanvas(event->position());
}

void RailRoadTieEditor::leaveEvent(QEvent *event)
{
    if (isAddingTies_)
        hover(std::nullopt);
    setHoveredTie(std::nullopt);
    QWidget::leaveEvent(event);
}

void RailRoadTieEditor::contextMenuEvent(QContextMenuEvent *event)
{
    const auto hit = tieAt(event->pos());
    if (!hit || viewModel_->isAnimating.get() == true) {
        event->ignore();
        return;
    }
    QMenu *menu = makeContextMenu(hit->first.tie.id, this);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QMenu *RailRoadTieEditor::makeContextMenu(const Platform::Uuid &tieID, QWidget *parent)
{
    const auto layerID = selectedLayerID();
    if (!layerID)
        return nullptr;
    const auto shown = shownTies(*layerID);
    const RailRoadTie *tie = tieWithID(shown, tieID);
    if (!tie)
        return nullptr;
    TieMenuFacts facts;
    facts.tie = *tie;
    facts.rendering = renderingData(*tie);
    facts.showAdvancedControls = showAdvancedControls_;
    facts.isAttachmentTie = model_->isAttachmentTie(tieID, *layerID);
    facts.attachment = model_->attachment(tieID);
    return makeTieContextMenu(facts, *model_, *layerID, [this] { modelDidChange(); }, parent);
}

void RailRoadTieEditor::hover(std::optional<QPointF> point)
{
    tempHideHover_ = false;
    if (point) {
        const auto snapped = TieEditorContext(model_->drawing(), editorState()).snappedPoint({point->x(), point->y()});
        hoverLocation_ = snapped ? QPointF(snapped->x, snapped->y) : *point;
    } else {
        hoverLocation_.reset();
    }
    surface_->update();
}

void RailRoadTieEditor::setHoveredTie(std::optional<Platform::Uuid> id)
{
    if (hoveredTie_ == id)
        return;
    // A highlight appears at once and fades out after the pointer leaves.
    if (hoveredTie_ && draggingID_ != hoveredTie_) {
        fadingTie_ = hoveredTie_;
        hoverFade_ = 1;
        hoverFadeOut_->stop();
        hoverFadeOut_->start();
    }
    hoveredTie_ = id;
    surface_->update();
}

void RailRoadTieEditor::addActive(const RailRoadTie &tie)
{
    const bool known = std::any_of(activeTies_.begin(), activeTies_.end(),
                                   [&](const auto &active) { return active.first == tie.id; });
    if (!known)
        activeTies_.emplace_back(tie.id, tie);
}

void RailRoadTieEditor::clickCanvas(QPointF p)
{
    const auto layerID = selectedLayerID();
    if (!layerID)
        return;
    const auto shown = shownTies(*layerID);
    if (shown)
        for (const RailRoadTie &tie : *shown) {
            const auto a = viewPoint(tie.start), b = viewPoint(tie.end);
            if (a && b && boxHolds(*a, *b, p)) {
                addActive(tie);
                setAddingTies(false);
                            surface_->update();
                return;
            }
        }
    if (isAddingTies_ && !tempHideHover_) {
        if (const auto g = ghost()) {
            const auto start = normalizedPoint(g->first), end = normalizedPoint(g->second);
            if (start && end) {
                const auto id = model_->addTie(*start, *end, *layerID, favoredSubpathIndex());
                model_->addArtificialEndTieIfNeeded(id, *layerID);
            }
            tempHideHover_ = true;
        }
    }
    activeTies_.clear();
    modelDidChange();
}

void RailRoadTieEditor::clickTie(const Platform::Uuid &id, bool extend)
{
    const auto layerID = selectedLayerID();
    const auto shown = layerID ? shownTies(*layerID) : std::nullopt;
    const RailRoadTie *tie = tieWithID(shown, id);
    if (!tie)
        return;
    if (!extend)
        activeTies_.clear();
    addActive(*tie);
    surface_->update();
}

void RailRoadTieEditor::dragTie(const Platform::Uuid &id, std::optional<TieGlyph> glyph, QPointF p,
                                Qt::KeyboardModifiers modifiers)
{
    setDisableAnimationCreation(true);
    const auto layerID = selectedLayerID();
    if (!layerID)
        return;
    draggingID_ = id;
    const auto shown = shownTies(*layerID);
    const RailRoadTie *found = tieWithID(shown, id);
    if (!found)
        return;
    const RailRoadTie tie = *found;
    if (modifiers.testFlag(Qt::AltModifier)) {
        // Only an end follows the pointer, onto the outline; the other stays exactly.
        if (glyph == TieGlyph::start || glyph == TieGlyph::end) {
            const auto q = normalizedPoint(p);
            const auto s = q ? model_->drawing().snappedPoint(*q, *layerID) : std::nullopt;
            if (s) {
                if (glyph == TieGlyph::start)
                    model_->moveTie(id, *s, tie.end, *layerID, true);
                else
                    model_->moveTie(id, tie.start, *s, *layerID, true);
            }
        }
        modelDidChange();
        return;
    }
    const auto snapped = TieEditorContext(model_->drawing(), editorState()).snappedPoint({p.x(), p.y()});
    const QPointF q = snapped ? QPointF(snapped->x, snapped->y) : p;
    const auto favored = tie.favoredSubpathIndex ? tie.favoredSubpathIndex : favoredSubpathIndex();
    const auto near = normalizedPoint(q);
    const auto proposal =
        near ? model_->proposedTie(*near, *layerID, favored, modifiers.testFlag(Qt::ShiftModifier)) : std::nullopt;
    if (proposal)
        model_->moveTie(id, proposal->first, proposal->second, *layerID, false);
    modelDidChange();
}

void RailRoadTieEditor::endDrag()
{
    setDisableAnimationCreation(false);
    draggingID_.reset();
    surface_->update();
}

void RailRoadTieEditor::marqueeDidChange(const std::optional<GkRect> &rect)
{
    const auto layerID = selectedLayerID();
    if (!rect || !layerID)
        return;
    const auto shown = shownTies(*layerID);
    if (!shown)
        return;
    const QRectF r = QRectF(rect->origin.x, rect->origin.y, rect->size.width, rect->size.height).normalized();
    const auto inside = [&r](const std::optional<QPointF> &p) {
        return p && p->x() >= r.left() && p->x() <= r.right() && p->y() >= r.top() && p->y() <= r.bottom();
    };
    for (const RailRoadTie &tie : *shown)
        if (inside(viewPoint(tie.start)) || inside(viewPoint(tie.end)))
            addActive(tie);
    surface_->update();
}

// --- Keys ---------------------------------------------------------------------------------

void RailRoadTieEditor::installShortcuts()
{
    if (filteredTarget_)
        filteredTarget_->removeEventFilter(this);
    filteredTarget_ = keyTarget_;
    // The canvas sees the keys that its focused child (the editor, the
    // subpath canvas) leaves: a key typed into a field elsewhere in the
    // window never reaches the editor.
    if (filteredTarget_)
        filteredTarget_->installEventFilter(this);
}

std::optional<RailRoadTieEditor::KeyAction> RailRoadTieEditor::keyAction(const QKeyEvent &event) const
{
    // A key the editor has no use for goes on to the canvas and the window.
    if (!isVisible() || event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Escape:
        return isAddingTies_ ? std::optional(KeyAction::escape) : std::nullopt;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return selectedLayerID() && !activeTies_.empty() ? std::optional(KeyAction::deleteTies) : std::nullopt;
    default:
        return std::nullopt;
    }
}

bool RailRoadTieEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != filteredTarget_.data()
        || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const std::optional<KeyAction> action = keyAction(*key);
    if (!action)
        return QWidget::eventFilter(watched, event);
    // Taken before the window's shortcuts (its Delete deletes symbols).
    key->accept();
    if (event->type() == QEvent::KeyPress) {
        if (*action == KeyAction::escape)
            escape();
        else
            deleteActiveTies();
    }
    return true;
}

void RailRoadTieEditor::escape() { setAddingTies(false); }

void RailRoadTieEditor::deleteActiveTies()
{
    const auto layerID = selectedLayerID();
    if (!layerID)
        return;
    // Every active tie, in the order they became active; their ids go with them.
    const std::vector<Platform::Uuid> ids = activeTieIDs();
    activeTies_.clear();
    const bool atRegular = metrics().weight == HaldenWeight::regular;
    for (const Platform::Uuid &id : ids) {
        const auto shown = shownTies(*layerID);
        if (!tieWithID(shown, id))
            continue; // went with a tie deleted before it
        if (!atRegular) {
            model_->resetOverriddenTie(id, *layerID);
            continue;
        }
        const TieEditorState state = editorState();
        const auto starts = TieEditorContext(model_->drawing(), state).tieRenderingData(*layerID);
        if (starts && starts->contains(id)) {
            const auto artificial = std::find_if(shown->begin(), shown->end(),
                                                 [](const RailRoadTie &t) { return t.isArtificialEndTie; });
            if (artificial != shown->end())
                model_->deleteTie(artificial->id, *layerID);
        }
        model_->deleteTie(id, *layerID);
    }
    modelDidChange();
}

// --- Model and lifecycle ------------------------------------------------------------------

void RailRoadTieEditor::modelDidChange()
{
    // Keep the active ties' values current; ties that are gone leave the set.
    if (const auto layerID = selectedLayerID(); layerID && !activeTies_.empty()) {
        const auto shown = shownTies(*layerID);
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
    toolbar_->setVisible(!animating);
    updateSnapGuides();
    surface_->update();
}

void RailRoadTieEditor::updateSnapGuides()
{
    const bool show = shouldSnap_ && viewModel_->isAnimating.get() != true;
    snapPoints_->setVisible(show);
    snapPoints_->setSnapGuidePoints(show ? snapGuidePoints() : std::vector<SnapGuidePoint>{});
}

void RailRoadTieEditor::updateToolbar()
{
    RailRoadTieEditorToolbar::Configuration configuration;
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
    toolbar_->raise();
}

void RailRoadTieEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

void RailRoadTieEditor::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    activeTies_.clear();
    setAddingTies(false);
}

// --- Drops ------------------------------------------------------------------------------------

void RailRoadTieEditor::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (selectedLayerID()
        && (data->hasFormat(ContentType::annotationSelection().mimeType())
            || data->hasFormat(TransferableDrawAttachment::contentType().mimeType())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RailRoadTieEditor::dragMoveEvent(QDragMoveEvent *event)
{
    const auto proposal = linkView_.dropUpdated(linkContext(editorState()), event->mimeData(), event->position());
    surface_->update();
    if (proposal == RailRoadTieLinkView::Proposal::cancel) {
        event->ignore();
        return;
    }
    event->setDropAction(proposal == RailRoadTieLinkView::Proposal::copy ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

void RailRoadTieEditor::dragLeaveEvent(QDragLeaveEvent *event)
{
    linkView_.dropExited();
    surface_->update();
    QWidget::dragLeaveEvent(event);
}

void RailRoadTieEditor::dropEvent(QDropEvent *event)
{
    const bool isSelection = event->mimeData()->hasFormat(ContentType::annotationSelection().mimeType());
    if (linkView_.performDrop(linkContext(editorState()), event->mimeData(), event->position())) {
        event->setDropAction(isSelection ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
    modelDidChange();
}

} // namespace TessaryShared
