#include "Tessary/shell/list/SymbolOutlineView.h"

#include "Tessary/shell/list/GlyphListViewController.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>

namespace Tessary {

namespace {

bool isTypingKey(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint() && !text.front().isSpace();
}

} // namespace

// --- The outline ------------------------------------------------------------

SymbolOutlineView::SymbolOutlineView(GlyphListViewController &controller, QWidget *parent)
    : QTreeView(parent), controller_(controller)
{
}

void SymbolOutlineView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        const QModelIndex current = currentIndex().siblingAtColumn(GlyphListViewController::nameColumn);
        if (current.isValid() && selectionModel()->isSelected(current) &&
            (model()->flags(current) & Qt::ItemIsEditable)) {
            edit(current);
            event->accept();
            return;
        }
    }
    // Letters select by name in the browser container, not here.
    if (isTypingKey(*event)) {
        event->ignore();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void SymbolOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!controller_.symbolsMenu())
        return;
    controller_.setClickedIndex(indexAt(event->pos()));
    controller_.symbolsMenu()->exec(event->globalPos());
    controller_.setClickedIndex({});
}

namespace {

// The symbol a drop at the point lands on; none between or below the rows.
SymbolDropPlace dropPlace(const SymbolOutlineView &view, const GlyphListViewController &controller, QPoint at)
{
    TskSymbolPtr target = controller.symbol(view.indexAt(at));
    return {target != nullptr, std::move(target)};
}

} // namespace

// The list's own rows dragged onto it are no drop.
void SymbolOutlineView::dragEnterEvent(QDragEnterEvent *event)
{
    enterFileDrag(*event, event->source() == this);
}

void SymbolOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    moveFileDrag(*event, controller_.dragAndDropHandler(), dropPlace(*this, controller_, event->position().toPoint()),
                 event->source() == this);
}

void SymbolOutlineView::dropEvent(QDropEvent *event)
{
    dropFiles(*event, controller_.dragAndDropHandler(), dropPlace(*this, controller_, event->position().toPoint()),
              event->source() == this);
}

void SymbolOutlineView::startDrag(Qt::DropActions)
{
    dragSelectedSymbols(*this, controller_.dragAndDropHandler(),
                        [this](const QModelIndex &index) { return controller_.symbol(index); });
}

} // namespace Tessary
