/*
 * Ties browsers and their item views to the window's models and its drag handler. ShownUpdate runs
 * an update while its browser is shown and otherwise leaves a mark that makes the next show run
 * it. BrowserSelection copies selected keys between the view and the navigation model, with
 * applying_ keeping changes made by the code from being stored as the user's. The drag functions
 * ignore or accept each event, those for moves and drops only after asking the handler.
 */
#include "Tessary/browser/BrowserItemViews.h"

#include <QDropEvent>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QWidget>

namespace Tessary {

// --- Updates while shown ---------------------------------------------------------

ShownUpdate::ShownUpdate(QWidget &browser, std::function<void()> update) : browser_(browser), update_(std::move(update))
{
}

bool ShownUpdate::isBrowserShown() const
{
    // Asks about the parents up to the window, not the window itself: a page hidden in a stack
    // gives false, a shown page of a window not yet on screen gives true.
    return browser_.isVisibleTo(browser_.window());
}

void ShownUpdate::run()
{
    if (!isBrowserShown()) {
        behind_ = true;
        return;
    }
    // Cleared before the update runs, so that a fallBehind() made during it still counts at the
    // next show.
    behind_ = false;
    update_();
}

void ShownUpdate::browserEvent(const QEvent &event)
{
    // A page of a stack is shown to its parent even while the window is not
    // on screen yet; a view inside it is shown with the window.
    if ((event.type() == QEvent::Show || event.type() == QEvent::ShowToParent) && behind_ && isBrowserShown()) {
        behind_ = false;
        update_();
    }
}

void CellBrowserUpdates::browserEvent(const QEvent &event)
{
    if (event.type() == QEvent::Show)
        animation_.setShown(true);
    else if (event.type() == QEvent::Hide)
        animation_.setShown(false);
    navigation.browserEvent(event);
    rendering.browserEvent(event);
}

// --- The selection both ways ---------------------------------------------------------

BrowserSelection::BrowserSelection(QAbstractItemView &view, NavigationModel &navigation, RowKey key, RowsOfKeys rows)
    : view_(view), navigation_(navigation), key_(std::move(key)), rows_(std::move(rows))
{
    // Connects to the selection model the view has now, so the view needs its item model set
    // before this object is made.
    QObject::connect(view_.selectionModel(), &QItemSelectionModel::selectionChanged, &view_, [this] {
        if (!applying_)
            storeViewSelection();
    });
}

SymbolKeySet BrowserSelection::shownKeys() const
{
    SymbolKeySet keys;
    for (const QModelIndex &index : view_.selectionModel()->selectedRows())
        if (const auto key = key_(index))
            keys.insert(*key);
    return keys;
}

void BrowserSelection::showModelSelection()
{
    const SymbolKeySet &wanted = navigation_.selectedKeys();
    if (shownKeys() == wanted)
        return;
    QItemSelection rows;
    QModelIndex first;
    if (!wanted.empty())
        rows_(wanted, [&](const QModelIndex &index) {
            // selectedRows() reports a row only when all its columns are selected, so the range
            // must reach the last one: with 3 columns, 0 to 2.
            const int lastColumn = view_.model()->columnCount(index.parent()) - 1;
            rows.merge(QItemSelection(index, index.siblingAtColumn(lastColumn)), QItemSelectionModel::Select);
            if (!first.isValid())
                first = index;
        });
    whileReloading([&] {
        view_.selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
        // A selection made elsewhere (typing a name) is shown.
        if (first.isValid()) {
            // NoUpdate moves the current index and leaves the rows just selected alone.
            view_.selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
            view_.scrollTo(first);
        }
    });
}

void BrowserSelection::storeViewSelection()
{
    SymbolKeySet keys = shownKeys();
    // The view's rows replace the whole set: with A and B in the model and only A in the view,
    // adding C stores A and C.
    if (keys != navigation_.selectedKeys())
        navigation_.setSelectedKeys(std::move(keys));
}

// --- Drops ------------------------------------------------------------------------------

void enterFileDrag(QDragEnterEvent &event, bool refusedSource)
{
    if (refusedSource || !event.mimeData()->hasUrls()) {
        event.ignore();
        return;
    }
    event.acceptProposedAction();
}

void moveFileDrag(QDragMoveEvent &event, SymbolDragAndDropHandler *handler, const SymbolDropPlace &place,
                  bool refusedSource)
{
    if (!handler || refusedSource || !event.mimeData()->hasUrls() || (place.ontoItem && !place.target) ||
        !handler->canAcceptSymbolFileDrop(*event.mimeData(), place.target)) {
        event.ignore();
        return;
    }
    // Set by hand with accept(), since acceptProposedAction() would put the proposed action back.
    event.setDropAction(place.ontoItem ? Qt::LinkAction : Qt::CopyAction);
    event.accept();
}

void dropFiles(QDropEvent &event, SymbolDragAndDropHandler *handler, const SymbolDropPlace &place, bool refusedSource)
{
    // The handler is asked last because this call hands it the files; an item without a symbol has
    // to be refused before that.
    if (!handler || refusedSource || (place.ontoItem && !place.target) ||
        !handler->acceptSymbolFileDrop(*event.mimeData(), place.target)) {
        event.ignore();
        return;
    }
    event.setDropAction(place.ontoItem ? Qt::LinkAction : Qt::CopyAction);
    event.accept();
}

void dragSelectedSymbols(QAbstractItemView &view, SymbolDragAndDropHandler *handler,
                         const std::function<TskSymbolPtr(const QModelIndex &)> &symbolOf,
                         const std::function<QPixmap(const QModelIndex &)> &image)
{
    if (!handler)
        return;
    std::vector<TskSymbolPtr> symbols;
    for (const QModelIndex &index : view.selectionModel()->selectedRows())
        if (TskSymbolPtr symbol = symbolOf(index))
            symbols.push_back(std::move(symbol));
    const QModelIndex dragged = view.currentIndex();
    handler->dragSymbols(view, symbols, image && dragged.isValid() ? image(dragged) : QPixmap());
}

} // namespace Tessary
