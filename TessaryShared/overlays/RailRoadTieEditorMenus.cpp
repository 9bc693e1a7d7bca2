/*
 * Opens the context menu for the tie under the pointer. The event handler finds the tie, and
 * makeContextMenu gathers the facts about it from the editor and the model and hands them to
 * makeTieContextMenu, with a callback that refreshes the editor after a change.
 */
#include "TessaryShared/overlays/RailRoadTieEditor.h"
#include "TessaryShared/overlays/RailRoadTieEditorSurface.h"

#include "TessaryShared/overlays/TieContextMenu.h"

#include <QContextMenuEvent>
#include <QMenu>

// The context menu of a tie.
namespace TessaryShared {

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
    // popup returns at once, so the menu has to free itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Returns null without a selected layer or when the tie is no longer shown. The callback holds
// this, so the menu must not outlive the editor; contextMenuEvent ensures that by passing the
// editor as parent.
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

} // namespace TessaryShared
