/*
 * Builds the lists of what the editor shows and paints them. paintContent takes one TieEditorState
 * and passes it to the item builders, so that one repaint works from a single state. The overloads
 * without a state fetch a fresh one for callers outside painting, such as the hit tests. Ties and
 * previews are stored in other coordinates and mapped to the view here, and a tie whose ends
 * cannot be mapped is left out.
 */
#include "TessaryShared/overlays/RailRoadTieEditor.h"
#include "TessaryShared/overlays/RailRoadTieEditorSurface.h"

#include "TessaryShared/overlays/OverlayImages.h"

#include "platform/geometry/QtPath.h"

#include <QGuiApplication>
#include <QPainter>

// What the editor draws: each tie's items, the previews, the ghost.
namespace TessaryShared {

// --- What is drawn ------------------------------------------------------------------

std::optional<std::pair<QPointF, QPointF>> RailRoadTieEditor::ghost() const
{
    const auto layerID = selectedLayerID();
    if (!hoverLocation_ || !layerID)
        return std::nullopt;
    const auto near = normalizedPoint(*hoverLocation_);
    if (!near)
        return std::nullopt;
    // Read from the keyboard at the time of the call, so a repaint or click takes Shift as it is
    // then, not as it was at the last move.
    const bool constrained = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    const auto proposal = model_->proposedTie(*near, *layerID, favoredSubpathIndex(), constrained);
    if (!proposal)
        return std::nullopt;
    const auto start = viewPoint(proposal->first), end = viewPoint(proposal->second);
    if (!start || !end)
        return std::nullopt;
    return std::pair{*start, *end};
}

// Without a selected layer or shown ties the result is a default record. The end ties are asked
// for on each call here, unlike in tieItems, which shares one answer among its ties.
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

// The order of the result is the painting order, and tieAt walks it backwards to find the topmost
// tie. Reordering it would change both.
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
        // A kept record saves the computation. If all ties have one, the end ties are never asked
        // for.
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
        // Without this option the item's number stays at its default.
        if (showTieIdentifiers_)
            item.number = data.number;
        item.startPointIsStartTiePoint = data.startIsClosestStart;
        item.isAttachmentHovered = hovered == tie.id;
        // Hovered wins over fading: a tie entered again while its fade stands at 0.4 gets 1 at
        // once. Ties that are neither get 0.
        item.hover = hoveredTie_ == tie.id ? 1 : fadingTie_ == tie.id ? hoverFade_ : 0;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<TieViewItem> RailRoadTieEditor::secondaryItems() const { return secondaryItems(editorState()); }

// Secondary ties are empty while snapping is on. Their items carry only position and attachment
// hover, with no active, number or arrow data.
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

// The context holds the bare model pointer and a function bound to this editor, so it must not be
// kept longer than the editor lives. The callers here build it for a single call.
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
    // Set on the painter before anything is drawn, so it applies to the whole overlay, on top of
    // the alpha of the previews and the ghost.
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
    // The same conditions decide in clickCanvas whether a click adds a tie, so a hidden ghost is
    // not placed either.
    if (isAddingTies_ && !tempHideHover_ && hoverLocation_)
        if (const auto g = ghost()) {
            QColor color = colors.accent;
            color.setAlphaF(static_cast<float>(ghostOpacity));
            paintGhostTie(painter, g->first, g->second, weight, color, ghostDistance);
        }
}

} // namespace TessaryShared
