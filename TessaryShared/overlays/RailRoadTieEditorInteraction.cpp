/*
 * Turns pointer, key and drop events on the editor into selecting, adding, moving and deleting
 * ties. A press records what it hit in press_, moves past a threshold turn that press into a drag,
 * and the release finishes the drag or treats the press as a click. Hovering updates
 * hoverLocation_, from which ghost() proposes the tie that a click in adding mode places. Keys
 * arrive through an event filter on the key target, and drops are decided by linkView_. Points
 * come in as view coordinates and go through normalizedPoint before they reach the model.
 */
#include "TessaryShared/overlays/RailRoadTieEditor.h"
#include "TessaryShared/overlays/RailRoadTieEditorSurface.h"

#include "TessaryShared/overlays/RailRoadTieSnapPointsView.h"

#include "platform/geometry/QtPath.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

// The pointer, the keys and the drops of the editor.
namespace TessaryShared {

namespace {

// The box of a tie's ends holds the point: left and top edges inside, right
// and bottom edges outside, so a box without width or height holds nothing.
bool boxHolds(QPointF a, QPointF b, QPointF p)
{
    // Ends (30, 20) and (10, 50) give x 10, y 20, w 20 and h 30, so (10, 20) is held and (30, 50)
    // is not. The order of the two ends makes no difference.
    const double x = std::min(a.x(), b.x()), y = std::min(a.y(), b.y());
    const double w = std::abs(a.x() - b.x()), h = std::abs(a.y() - b.y());
    return p.x() >= x && p.x() < x + w && p.y() >= y && p.y() < y + h;
}

} // namespace

// --- Pointer ----------------------------------------------------------------------------

std::optional<std::pair<TieViewItem, TieGlyph>> RailRoadTieEditor::tieAt(QPointF point) const
{
    const HaldenWeight weight = metrics().weight;
    // The items are built anew with the same function that painting uses, so a hit matches what is
    // drawn. Secondary ties are not among them and cannot be hit here.
    const std::vector<TieViewItem> items = tieItems();
    // The last drawn lies on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (const auto glyph = tieGlyphAt(*it, weight, point))
            return std::pair{*it, *glyph};
    return std::nullopt;
}

// Hit-tests the filled path under the same transform that paintContent draws it with. Where
// previews overlap, the first in the list wins.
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
    // During an animation nothing is painted, so a press then must not take hold of a tie.
    if (viewModel_->isAnimating.get() == true || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF p = event->position();
    // The order sets the priority: a tie wins over a preview, and a preview over placing a new
    // tie. The adding mode records an empty press, which the release turns into clickCanvas.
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
        // The distance is measured from the press point, so 3 across and 4 down count as 5. Once
        // set, dragging stays set even if the pointer comes back, and the release is then no
        // longer a click.
        if (!press_->dragging && std::hypot(p.x() - press_->at.x(), p.y() - press_->at.y()) >= dragDistance)
            press_->dragging = true;
        if (press_->dragging) {
            if (press_->tie) {
                dragTie(*press_->tie, press_->glyph, p, event->modifiers());
            } else if (press_->preview) {
                // The payload is copied first because the preview lives inside press_. The press
                // is cleared before exec, which runs its own event loop until the drop, so that no
                // later move continues the old press.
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
    // Only the end glyphs of a tie count as hovering; over its bar the highlight goes away.
    setHoveredTie(hit && hit->second != TieGlyph::bar ? std::optional(hit->first.tie.id) : std::nullopt);
}

void RailRoadTieEditor::mouseReleaseEvent(QMouseEvent *event)
{
    if (!press_) {
        event->ignore();
        return;
    }
    // Copied because press_ is cleared before the handlers run, and they need the tie and preview
    // it held.
    const Press press = *press_;
    press_.reset();
    // A press in adding mode that was dragged ends here as well, so it places no tie.
    if (press.dragging) {
        if (press.tie)
            endDrag();
        return;
    }
    // A preview that was pressed but not dragged does nothing.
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

// Stores the place the ghost is computed from: the snapped point if there is one, otherwise the
// pointer itself. No point clears it. Each call also lifts the hiding that clickCanvas sets after
// placing a tie, so the ghost comes back with the next move.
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
    // Mouse moves call this constantly; without the early return each one would repaint and could
    // restart the fade.
    if (hoveredTie_ == id)
        return;
    // A highlight appears at once and fades out after the pointer leaves.
    if (hoveredTie_ && draggingID_ != hoveredTie_) {
        // There is one fading slot, so a tie left while another still fades takes its place. The
        // stop before the start makes the fade run from the beginning. A tie being dragged is left
        // out.
        fadingTie_ = hoveredTie_;
        hoverFade_ = 1;
        hoverFadeOut_->stop();
        hoverFadeOut_->start();
    }
    hoveredTie_ = id;
    surface_->update();
}

// Keeps each id once and in the order of activation, which deleteActiveTies relies on. Adding a
// known tie changes nothing, neither its position nor the stored copy.
void RailRoadTieEditor::addActive(const RailRoadTie &tie)
{
    const bool known = std::any_of(activeTies_.begin(), activeTies_.end(),
                                   [&](const auto &active) { return active.first == tie.id; });
    if (!known)
        activeTies_.emplace_back(tie.id, tie);
}

// A click inside the box of a shown tie activates that tie and leaves the adding mode. Otherwise
// the ghost, if it is showing, becomes a real tie, and the active ties are cleared in either case.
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
    // The new tie comes from the ghost and not from p, so what was shown is what gets added.
    // Hiding the ghost afterwards keeps a second click without a move from adding the same tie
    // again.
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

// Without extend the tie replaces the active ones, with it the tie joins them. The lookup comes
// before the clearing, so a tie that is no longer shown leaves the selection as it was.
void RailRoadTieEditor::clickTie(const Platform::Uuid &id, bool extend)
{
    const auto layerID = selectedLayerID();
    const auto shown = layerID ? shownTies(*layerID) : std::nullopt;
    // The pointer refers into shown, which therefore has to stay alive until addActive has copied
    // the tie.
    const RailRoadTie *tie = tieWithID(shown, id);
    if (!tie)
        return;
    if (!extend)
        activeTies_.clear();
    addActive(*tie);
    surface_->update();
}

// Runs for each move of a drag. With Alt a single end moves along the outline; otherwise both ends
// are replaced by what the model proposes near the pointer, constrained while Shift is held. When
// no point or proposal is found, the tie stays where it is.
void RailRoadTieEditor::dragTie(const Platform::Uuid &id, std::optional<TieGlyph> glyph, QPointF p,
                                Qt::KeyboardModifiers modifiers)
{
    // Set again on each move and undone by endDrag.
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
    // Snapping happens in view coordinates, so the result is normalized only afterwards. Without a
    // snap the pointer's own position is used.
    const auto snapped = TieEditorContext(model_->drawing(), editorState()).snappedPoint({p.x(), p.y()});
    const QPointF q = snapped ? QPointF(snapped->x, snapped->y) : p;
    // The tie's own subpath goes before the editor's, so a dragged tie prefers the subpath it
    // already belongs to.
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

// Adds each shown tie with at least one end inside the rectangle. Ties are added and not removed
// here, so a marquee that shrinks again leaves them active.
void RailRoadTieEditor::marqueeDidChange(const std::optional<GkRect> &rect)
{
    const auto layerID = selectedLayerID();
    if (!rect || !layerID)
        return;
    const auto shown = shownTies(*layerID);
    if (!shown)
        return;
    // A marquee pulled up and left can have a negative size: origin (50, 50) with size (-20, -10)
    // becomes left 30, top 40, right 50, bottom 50. The edges count as inside.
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
    // The filter leaves the old target before it goes to the new one, so keys from a former target
    // no longer arrive. A null target leaves no filter installed.
    if (filteredTarget_)
        filteredTarget_->removeEventFilter(this);
    filteredTarget_ = keyTarget_;
    // The canvas sees the keys that its focused child (the editor, the
    // subpath canvas) leaves: a key typed into a field elsewhere in the
    // window never reaches the editor.
    if (filteredTarget_)
        filteredTarget_->installEventFilter(this);
}

// Decides without changing anything, because eventFilter asks twice for one keystroke. Keypad and
// Shift are tolerated, so Shift+Delete still deletes, while Ctrl+Delete is left to others.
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
    // Qt first sends ShortcutOverride, and accepting it makes the key arrive as a KeyPress instead
    // of firing a shortcut. Acting on the KeyPress alone keeps one keystroke from deleting twice.
    if (event->type() == QEvent::KeyPress) {
        if (*action == KeyAction::escape)
            escape();
        else
            deleteActiveTies();
    }
    return true;
}

void RailRoadTieEditor::escape() { setAddingTies(false); }

// At the regular weight the ties themselves are deleted; at other weights only their override is
// reset and the tie remains.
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
        // Read again for each id, since the deletion before it may have changed the list.
        const auto shown = shownTies(*layerID);
        if (!tieWithID(shown, id))
            continue; // went with a tie deleted before it
        if (!atRegular) {
            model_->resetOverriddenTie(id, *layerID);
            continue;
        }
        const TieEditorState state = editorState();
        const auto starts = TieEditorContext(model_->drawing(), state).tieRenderingData(*layerID);
        // A tie that has an entry here takes the artificial end tie with it, if one is shown. The
        // artificial tie may itself be active; its turn is then skipped by the check above.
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

// --- Drops ------------------------------------------------------------------------------------

void RailRoadTieEditor::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    // Qt sends the move and drop events only after the enter was accepted, so a drag without a
    // selected layer or a known format ends here.
    if (selectedLayerID()
        && (data->hasFormat(ContentType::annotationSelection().mimeType())
            || data->hasFormat(TransferableDrawAttachment::contentType().mimeType())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RailRoadTieEditor::dragMoveEvent(QDragMoveEvent *event)
{
    // The link view keeps track of the drop as it moves, so the surface is repainted even when the
    // answer is cancel.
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
    // Fixes the action reported to the drag source: a dropped selection is copied, an attachment
    // is moved.
    const bool isSelection = event->mimeData()->hasFormat(ContentType::annotationSelection().mimeType());
    if (linkView_.performDrop(linkContext(editorState()), event->mimeData(), event->position())) {
        event->setDropAction(isSelection ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
    // Runs after a refused drop too.
    modelDidChange();
}

} // namespace TessaryShared
