#include "Tessary/browserviews/KeyedCollectionView.h"

#include "Tessary/browser/BrowserItemViews.h"
#include "Tessary/browser/CellSymbols.h"
#include "Tessary/browser/SymbolRenaming.h"
#include "Tessary/browserviews/GridCellDelegate.h"
#include "Tessary/browserviews/SymbolGridModel.h"
#include "Tessary/symbols/SymbolsLog.h"
#include "Tessary/window/WindowContext.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace Tessary {

// --- KeyedCollectionView -----------------------------------------------------

KeyedCollectionView::KeyedCollectionView(WindowContext &context, SymbolGridModel &model, CellSymbols &symbols,
                                         QWidget *parent)
    : QListView(parent), context_(context), model_(model), symbols_(symbols)
{
    focusedCommands_.add(Command{.name = "selectAll:", .action = [this](const CommandSender &) { selectAll(); }});
    setModel(&model_);
    prefetchTimer_.setSingleShot(true);
    prefetchTimer_.setInterval(0);
    connect(&prefetchTimer_, &QTimer::timeout, this, [this] { prefetchNeighbouringCells(); });
}

std::optional<int> KeyedCollectionView::selectedItem() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (rows.size() != 1)
        return std::nullopt;
    return rows.front().row();
}

void KeyedCollectionView::setSectionInsets(const QMargins &insets)
{
    setViewportMargins(insets);
    spreadColumns();
}

void KeyedCollectionView::spreadColumns()
{
    // The columns share the width the grid has: spare room widens the
    // spacing between cells instead of gathering at one side.
    if (!isWrapping() || itemWidth_ <= 0)
        return;
    // The layout keeps room for a vertical scroll bar whether one shows or not.
    const int available = viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) - 1;
    const int columns = std::max(1, available / itemWidth_);
    const QSize grid(std::max(itemWidth_, available / columns), gridSize().height());
    if (grid != gridSize())
        setGridSize(grid);
}

bool KeyedCollectionView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A click on a selected cell renames it only on its name: a click on the
    // symbol itself leaves the name alone.
    if (trigger == SelectedClicked && event &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress)) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (!GridCellDelegate::nameArea(visualRect(index)).contains(at))
            return false;
    }
    return QListView::edit(index, trigger, event);
}

void KeyedCollectionView::resizeEvent(QResizeEvent *event)
{
    // A new width deals the cells into other rows: the first whole cell of
    // the scrolled grid stays in its top row (a column shown or hidden beside
    // the grid keeps the user's place). The cell kept at the last resize goes
    // on being the one kept while it is still in that row, so widening and
    // narrowing again brings back the same place.
    QModelIndex top;
    if (isWrapping() && flow() == QListView::LeftToRight && event->oldSize().width() != event->size().width() &&
        verticalScrollBar()->value() > 0 && model()) {
        // What showed before the new width: the viewport as wide as it was.
        QRect visible = viewport()->rect();
        visible.setWidth(visible.width() - (event->size().width() - event->oldSize().width()));
        const auto inTopRow = [&](const QModelIndex &index) {
            const QRect cell = visualRect(index);
            return index.isValid() && visible.contains(cell) && cell.top() < gridSize().height();
        };
        if (inTopRow(resizeAnchor_)) {
            top = resizeAnchor_;
        } else {
            // The first row of cells may be cut off at the top: look a little further.
            const QModelIndex first = indexAt(QPoint(1, 1));
            const int from = first.isValid() ? first.row() : 0;
            for (int row = from; row < model()->rowCount() && row < from + 64; ++row)
                if (visible.contains(visualRect(model()->index(row, 0)))) {
                    top = model()->index(row, 0);
                    break;
                }
        }
    }
    QListView::resizeEvent(event);
    spreadColumns();
    resizeAnchor_ = top;
    if (top.isValid()) {
        executeDelayedItemsLayout();
        scrollTo(top, QAbstractItemView::PositionAtTop);
    }

}

void KeyedCollectionView::setEmptyState(QString title, QString message)
{
    emptyTitle_ = std::move(title);
    emptyMessage_ = std::move(message);
    viewport()->update();
}

bool KeyedCollectionView::tryToPerform(std::string_view action)
{
    return focusedCommands_.command(action) && focusedCommands_.perform(action);
}

void KeyedCollectionView::keyPressEvent(QKeyEvent *event)
{
    if (keyDownDelegate_ && keyDownDelegate_->handleKeyDown(*event)) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            QListView::keyPressEvent(event);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Renaming starts only on one selected custom symbol, whose cell
        // offers it; anything else goes on.
        if (const auto row = selectedItem(); row && state() != EditingState) {
            if (isRenamable(model_.symbol(*row))) {
                edit(model()->index(*row, 0));
                event->accept();
                return;
            }
        }
        break;
    default:
        break;
    }
    event->ignore();
}

void KeyedCollectionView::paintEvent(QPaintEvent *event)
{
    drawCellsAhead(event->rect());
    QListView::paintEvent(event);
    if (!model() || model()->rowCount() == 0) {
        QPainter painter(viewport());
        const QRect area = viewport()->rect().adjusted(40, 0, -40, 0);
        QFont titleFont = font();
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
        titleFont.setBold(true);
        const QFontMetrics titleMetrics(titleFont);
        const QRect messageBox = QFontMetrics(font()).boundingRect(area, Qt::AlignHCenter | Qt::TextWordWrap, emptyMessage_);
        const int height = titleMetrics.height() + 8 + messageBox.height();
        const int top = area.center().y() - height / 2;
        QColor color = palette().color(QPalette::PlaceholderText);
        painter.setPen(color);
        painter.setFont(titleFont);
        painter.drawText(QRect(area.left(), top, area.width(), titleMetrics.height()), Qt::AlignHCenter, emptyTitle_);
        painter.setFont(font());
        painter.drawText(QRect(area.left(), top + titleMetrics.height() + 8, area.width(), messageBox.height()),
                         Qt::AlignHCenter | Qt::TextWordWrap, emptyMessage_);
        return;
    }
    prefetchTimer_.start();
    if (!firstPaintLogged_) {
        // Every visible cell is drawn by the time the paint ends.
        firstPaintLogged_ = true;
        const auto epoch = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        generalLog().debug("first grid paint: %zu cells drawn, %lld ms since the epoch, %lld ms after process start",
                           symbols_.images().drawnCount(), static_cast<long long>(epoch),
                           Platform::millisecondsSinceStart());
    }
}

void KeyedCollectionView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    viewport()->update();
}

void KeyedCollectionView::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

void KeyedCollectionView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    QMenu *menu = context_.symbolsMenu();
    if (!menu)
        return;
    clickedRow_ = index.isValid() ? std::optional<int>(index.row()) : std::nullopt;
    menu->exec(event->globalPos());
    clickedRow_.reset();
}

namespace {

// The drop's target: the symbol of the item under the point when the point
// is on its tile (a drop onto it), else none (a drop between items).
SymbolDropPlace dropPlace(const KeyedCollectionView &view, const SymbolGridModel &model, QPoint at)
{
    const QModelIndex index = view.indexAt(at);
    if (!index.isValid() || !GridCellDelegate::tileArea(view.visualRect(index)).contains(at))
        return {};
    return {true, model.symbol(index)};
}

} // namespace

void KeyedCollectionView::dragEnterEvent(QDragEnterEvent *event)
{
    enterFileDrag(*event, false);
}

void KeyedCollectionView::dragMoveEvent(QDragMoveEvent *event)
{
    moveFileDrag(*event, &context_.dragAndDrop(), dropPlace(*this, model_, event->position().toPoint()), false);
}

void KeyedCollectionView::dropEvent(QDropEvent *event)
{
    dropFiles(*event, &context_.dragAndDrop(), dropPlace(*this, model_, event->position().toPoint()), false);
}

void KeyedCollectionView::startDrag(Qt::DropActions)
{
    dragSelectedSymbols(
        *this, &context_.dragAndDrop(), [this](const QModelIndex &index) { return model_.symbol(index); },
        [this](const QModelIndex &index) { return itemImage(index.row()); });
}

void KeyedCollectionView::drawCellsAhead(const QRect &area)
{
    const int rows = model_.rowCount();
    if (rows == 0 || area.isEmpty())
        return;
    // The cells lie in the order of their rows along the flow: the grid's
    // lines top to bottom, the strip's cells left to right.
    const bool oneRow = !isWrapping();
    const auto before = [&](int row) {
        const QRect cell = visualRect(model_.index(row));
        return oneRow ? cell.right() < area.left() : cell.bottom() < area.top();
    };
    const auto after = [&](int row) {
        const QRect cell = visualRect(model_.index(row));
        return oneRow ? cell.left() > area.right() : cell.top() > area.bottom();
    };
    int first = 0;
    for (int count = rows; count > 0;) {
        const int half = count / 2;
        if (before(first + half)) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    std::vector<TskSymbolPtr> shown;
    for (int row = first; row < rows && !after(row); ++row)
        if (visualRect(model_.index(row)).intersects(area))
            shown.push_back(model_.symbol(row));
    symbols_.drawAhead(shown, viewport()->devicePixelRatioF(), viewport()->size());
}

void KeyedCollectionView::prefetchNeighbouringCells()
{
    const int rows = model_.rowCount();
    const QModelIndex first = indexAt(QPoint(1, 1));
    const QModelIndex last = indexAt(QPoint(viewport()->width() - 2, viewport()->height() - 2));
    if (rows == 0 || !first.isValid())
        return;
    const int lastRow = last.isValid() ? last.row() : std::min(rows - 1, first.row() + 64);
    const int columns = std::max(1, viewport()->width() / std::max(1, gridSize().width()));
    // Two rows of cells below the visible ones and one above, for at most a
    // few milliseconds per turn of the event loop.
    QElapsedTimer budget;
    budget.start();
    const double ratio = viewport()->devicePixelRatioF();
    const auto draw = [&](int row) {
        if (const TskSymbolPtr symbol = model_.symbol(row))
            symbols_.image(*symbol, ratio, viewport()->size());
    };
    for (int row = lastRow + 1; row <= std::min(rows - 1, lastRow + 2 * columns); ++row) {
        draw(row);
        if (budget.elapsed() > 6) {
            prefetchTimer_.start();
            return;
        }
    }
    for (int row = std::max(0, first.row() - columns); row < first.row(); ++row)
        draw(row);
}

QPixmap KeyedCollectionView::itemImage(int row) const
{
    const QModelIndex index = model()->index(row, 0);
    if (!index.isValid())
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(QPoint(0, 0), visualRect(index).size());
    // The cell as it looks unselected: the image shows no selection border.
    option.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
    const double ratio = devicePixelRatioF();
    QPixmap image(option.rect.size() * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    itemDelegateForIndex(index)->paint(&painter, option, index);
    return image;
}

} // namespace Tessary
