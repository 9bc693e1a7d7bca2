/*
 * Routes the input of the symbol list. Key presses either start a rename, go on to the parent
 * widget as typed text, or fall to QTreeView. Every drag and drop event is passed to shared
 * helpers together with the window's drag handler, and moves and drops also carry the symbol under
 * the pointer.
 */
#include "Tessary/shell/list/SymbolOutlineView.h"

#include "Tessary/browser/BrowserItemViews.h"
#include "Tessary/shell/list/SymbolListModel.h"
#include "Tessary/window/WindowContext.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>

namespace Tessary {

namespace {

// Shift is left out of the modifier test, so Shift+A counts as typing while Ctrl+A does not. Arrow
// and function keys carry no printable text and fail the second test, as does the space bar.
bool isTypingKey(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint() && !text.front().isSpace();
}

} // namespace

// --- The outline ------------------------------------------------------------

SymbolOutlineView::SymbolOutlineView(WindowContext &context, SymbolListModel &model, QWidget *parent)
    : QTreeView(parent), context_(context), model_(model)
{
    setModel(&model_);
}

void SymbolOutlineView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        // The current cell may be in any column, but only the name can be edited, so the rename
        // moves to that column of the same row.
        const QModelIndex current = currentIndex().siblingAtColumn(SymbolListModel::nameColumn);
        if (current.isValid() && selectionModel()->isSelected(current) &&
            (model()->flags(current) & Qt::ItemIsEditable)) {
            edit(current);
            event->accept();
            return;
        }
    }
    // Letters select by name in the browser container, not here.
    if (isTypingKey(*event)) {
        // Ignoring the event lets Qt offer it to the parent widget; QTreeView would start its own
        // keyboard search instead.
        event->ignore();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void SymbolOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = context_.symbolsMenu();
    if (!menu)
        return;
    clickedIndex_ = indexAt(event->pos());
    menu->exec(event->globalPos());
    // exec() returns once the menu has closed, so the clicked row holds for as long as a menu
    // command can ask for it.
    clickedIndex_ = QPersistentModelIndex();
}

namespace {

// The symbol a drop at the point lands on; none between or below the rows.
SymbolDropPlace dropPlace(const SymbolOutlineView &view, const SymbolListModel &model, QPoint at)
{
    TskSymbolPtr target = model.symbol(view.indexAt(at));
    // Braced initialisers are evaluated left to right: the null test reads the pointer before the
    // move empties it.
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
    moveFileDrag(*event, &context_.dragAndDrop(), dropPlace(*this, model_, event->position().toPoint()),
                 event->source() == this);
}

void SymbolOutlineView::dropEvent(QDropEvent *event)
{
    dropFiles(*event, &context_.dragAndDrop(), dropPlace(*this, model_, event->position().toPoint()),
              event->source() == this);
}

void SymbolOutlineView::startDrag(Qt::DropActions)
{
    dragSelectedSymbols(*this, &context_.dragAndDrop(), [this](const QModelIndex &index) { return model_.symbol(index); });
}

} // namespace Tessary
