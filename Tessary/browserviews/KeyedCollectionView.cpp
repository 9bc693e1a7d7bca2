#include "Tessary/browserviews/KeyedCollectionView.h"

#include "Tessary/browserviews/GridCellDelegate.h"
#include "Tessary/browser/SymbolRenaming.h"
#include "Tessary/symbols/SymbolAccess.h"
#include "Tessary/views/LegalTextPopover.h"
#include "Tessary/views/SymbolImages.h"
#include "TessaryShared/views/UILayout.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"
#include <QAbstractListModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace Tessary {

// --- KeyedCollectionView -----------------------------------------------------

KeyedCollectionView::KeyedCollectionView(GlyphGridViewController &controller, QWidget *parent)
    : QListView(parent), controller_(controller)
{
    focusedCommands_.add(Command{.name = "selectAll:", .action = [this](const CommandSender &) { selectAll(); }});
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

void KeyedCollectionView::selectAll()
{
    controller_.selectAll();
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
            if (isRenamable(controller_.navigationModel().symbol(*row))) {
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
    controller_.drawCellsAhead(event->rect());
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
    controller_.prefetchTimer_.start();
    if (!firstPaintLogged_) {
        // Every visible cell is drawn by the time the paint ends.
        firstPaintLogged_ = true;
        const auto epoch = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        generalLog().debug("first grid paint: %zu cells drawn, %lld ms since the epoch, %lld ms after process start",
                           controller_.cellImages().drawnCount(), static_cast<long long>(epoch),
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
    if (!controller_.symbolsMenu())
        return;
    controller_.setClickedIndex(index.isValid() ? std::optional<int>(index.row()) : std::nullopt);
    controller_.symbolsMenu()->exec(event->globalPos());
    controller_.setClickedIndex(std::nullopt);
}

namespace {

// The drop's target: the symbol of the item under the point when the point
// is on its tile (a drop onto it), else none (a drop between items).
SymbolDropPlace dropPlace(const KeyedCollectionView &view, GlyphGridViewController &controller, QPoint at)
{
    const QModelIndex index = view.indexAt(at);
    if (!index.isValid())
        return {};
    const QRect item = view.visualRect(index);
    const QRect tile(item.topLeft() + QPoint((item.width() - GlyphGridViewController::itemSize.width()) / 2, 0),
                     GlyphGridViewController::symbolArea.toSize());
    if (!tile.contains(at))
        return {};
    return {true, controller.navigationModel().symbol(index.row())};
}

} // namespace

void KeyedCollectionView::dragEnterEvent(QDragEnterEvent *event)
{
    enterFileDrag(*event, false);
}

void KeyedCollectionView::dragMoveEvent(QDragMoveEvent *event)
{
    moveFileDrag(*event, controller_.dragAndDropHandler(), dropPlace(*this, controller_, event->position().toPoint()),
                 false);
}

void KeyedCollectionView::dropEvent(QDropEvent *event)
{
    dropFiles(*event, controller_.dragAndDropHandler(), dropPlace(*this, controller_, event->position().toPoint()), false);
}

void KeyedCollectionView::startDrag(Qt::DropActions)
{
    dragSelectedSymbols(
        *this, controller_.dragAndDropHandler(),
        [this](const QModelIndex &index) { return controller_.navigationModel().symbol(index.row()); },
        [this](const QModelIndex &index) { return controller_.dragImage(index.row()); });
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
