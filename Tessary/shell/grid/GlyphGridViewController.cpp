/*
 * Shows the navigation model's filtered symbols as a wrapping grid, or as one row that scrolls
 * sideways. The list model keeps no symbols of its own: a row is a position in filteredKeys(), so
 * the view, the delegate and the controller look symbols up by row, and the list model is reset
 * when filteredSymbolsID() changes. A paint goes from the view through the delegate to
 * drawCellSymbol(), which draws an animation's frame or else the still picture from cellImage().
 * Selection travels both ways, through storeSelectionInModel() and applyModelSelection(), and
 * applyingModelSelection_ keeps one from setting off the other.
 */
#include "Tessary/shell/grid/GlyphGridViewController.h"

#include "Tessary/browser/CellNames.h"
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
#include <QPaintEngine>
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

using TessaryShared::HaldenScale;
using TessaryShared::HaldenWeight;
using TessaryShared::SymbolRenderingMetrics;
using TessaryShared::SystemAppearance;

namespace {

// Counted into the width of a grid slot rather than given to setSpacing(), which stays 0. Half of
// it falls on either side of a cell, so the view's insets take that half off again: 20 - 20 / 2 =
// 10.
constexpr int interItemSpacing = 20;
constexpr int sectionInset = 20;
constexpr double cornerRadius = TessaryShared::UILayout::symbolGridItemCornerRadius;
constexpr int cellButtonSize = 18;
// How far the cell's buttons sit from its corners.
constexpr int cellButtonInset = TessaryShared::UILayout::isLucenneEnabled ? 8 : 6;
constexpr double selectedBorderWidth = TessaryShared::UILayout::isLucenneEnabled ? 2 : 4;

} // namespace

// One row per shown key; the cells read the symbols from the navigation model.
class SymbolGridModel final : public QAbstractListModel {
public:
    SymbolGridModel(GlyphGridViewController &controller, QObject *parent)
        : QAbstractListModel(parent), controller_(controller)
    {
    }

    int rowCount(const QModelIndex &parent) const override
    {
        // The list is flat, so a valid parent has no rows. Callers that want the full count pass
        // an invalid index.
        return parent.isValid() ? 0 : static_cast<int>(controller_.navigationModel().filteredKeys().size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The view asks for many roles per cell; those not answered with the name get an invalid
        // value, which leaves Qt's defaults in force.
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
            return {};
        const TskSymbolPtr symbol = controller_.navigationModel().symbol(index.row());
        return symbol ? QString::fromStdString(symbol->name()) : QString();
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // The invalid index stands for the space around the cells. It must accept drops too, as a
        // drop between items is allowed.
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        // This flag is what lets the view open a name field at all, so a symbol that can't be
        // renamed is refused here whichever way editing was asked for.
        if (isRenamable(controller_.navigationModel().symbol(index.row())))
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // A refused rename returns false before dataChanged() is emitted, so the cell goes on
        // showing the name the symbol still has.
        if (role != Qt::EditRole || !renameSymbol(controller_.navigationModel().symbol(index.row()), value.toString().toStdString()))
            return false;
        emit dataChanged(index, index);
        return true;
    }

    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    // Both actions are needed: a drop onto a tile is answered as a link, a drop between items as a
    // copy.
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::LinkAction; }

    // Nothing happens between begin and end because the rows are read live from the navigation
    // model, which has already changed. A reset also loses the view's selection, so the caller has
    // to apply the model's selection again afterwards.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    GlyphGridViewController &controller_;
};

// Draws a cell: the symbol on its tile, the name below; selected cells in the
// selection colour, dimmed while the grid does not have the focus.
class GridCellDelegate final : public QStyledItemDelegate {
public:
    GridCellDelegate(GlyphGridViewController &controller, QObject *parent)
        : QStyledItemDelegate(parent), controller_(controller)
    {
    }

    // The same size for every cell, which the view counts on because uniform item sizes are turned
    // on for it.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return GlyphGridViewController::itemSize;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The view paints every cell within the bounds of what it repaints;
        // cells outside the repainted area itself (an animation's cells that
        // stood still beside those that moved) would be clipped away whole.
        if (const QPaintEngine *engine = painter->paintEngine()) {
            // The clip is in device coordinates, so the cell's rectangle is mapped there before
            // the two are compared. toAlignedRect() rounds outwards, which keeps a cell that is
            // touched by only part of a pixel. An empty clip sets no limit, and the cell is then
            // painted whole.
            const QRegion &reached = engine->systemClip();
            if (!reached.isEmpty() &&
                !reached.intersects(painter->deviceTransform().mapRect(QRectF(option.rect)).toAlignedRect()))
                return;
        }
        const TskSymbolPtr symbol = controller_.navigationModel().symbol(index.row());
        const QRect cell = cellRect(option.rect);
        const QRectF tile(cell.topLeft(), GlyphGridViewController::symbolArea);
        const bool selected = option.state & QStyle::State_Selected;
        // Asked of the view rather than read from the option's state, so all selected cells change
        // their look together when the grid gains or loses the focus.
        const bool focused = controller_.collectionView()->hasFocus();
        const QPalette &palette = option.palette;

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const double borderWidth = selected ? selectedBorderWidth : 1.0;
        QColor tileColor = palette.color(QPalette::AlternateBase);
        QColor border = palette.color(QPalette::Mid);
        border.setAlphaF(0.35f);
        // The highlight is only a 0.22 tint on the tile but full strength on the border;
        // tilePicture() puts the base colour beneath the tint.
        if (selected) {
            QColor highlight = focused ? palette.color(QPalette::Highlight) : palette.color(QPalette::Mid);
            tileColor = highlight;
            tileColor.setAlphaF(0.22f);
            border = highlight;
        }
        // An empty optional equals neither style, so a row without a symbol, or a symbol without
        // an indicator, gets no card and no arrow.
        const auto style = symbol ? controller_.variantIndicatorStyle(*symbol) : std::nullopt;
        const TileLook look{borderWidth,
                            tileColor.rgba(),
                            border.rgba(),
                            palette.color(QPalette::Base).rgba(),
                            palette.color(QPalette::AlternateBase).rgba(),
                            style == VariantIndicatorStyle::stack,
                            painter->device()->devicePixelRatioF()};
        // The picture is larger than the tile by tileMargin on every side, so it is drawn that
        // much up and to the left for the two tiles to coincide.
        painter->drawPixmap(tile.topLeft() - QPointF(tileMargin, tileMargin), tilePicture(look));

        if (symbol) {
            const double ratio = painter->device()->devicePixelRatioF();
            // The buttons come after the symbol so that they lie on top of it.
            controller_.drawCellSymbol(*painter, index.row(), tile);
            const QColor buttonColor = palette.color(QPalette::PlaceholderText);
            if (controller_.restrictionIcon(*symbol))
                painter->drawPixmap(infoButton(cell), symbolImage(*controller_.restrictionIcon(*symbol),
                                                                  QSize(cellButtonSize, cellButtonSize), buttonColor, ratio));
            // The arrow shows only under the pointer, which relies on the hover attribute set on
            // the viewport in the controller's constructor. A stack style is part of the tile
            // picture instead.
            if (style == VariantIndicatorStyle::arrow && (option.state & QStyle::State_MouseOver))
                painter->drawPixmap(variantButton(cell), symbolImage("arrowshape.turn.up.forward.fill",
                                                                     QSize(cellButtonSize, cellButtonSize), buttonColor, ratio));
        }

        // The name: two lines at most, centred, elided in the middle of the last.
        const QString name = index.data(Qt::DisplayRole).toString();
        QFont font = option.font;
        font.setPointSizeF(font.pointSizeF() * 0.85);
        painter->setFont(font);
        const QRectF textArea(cell.left() + 4, tile.bottom() + 6, cell.width() - 8, cell.bottom() - tile.bottom() - 8);
        // The layout is held by reference, and no other name is laid out before draw() uses it.
        // Keep it that way when adding steps here.
        const CellNames::Layout &lines = controller_.cellNames().layout(name, font, textArea.width());
        const double lineHeight = controller_.cellNames().lineHeight();
        if (selected && focused) {
            const QRectF pill(textArea.center().x() - lines.width / 2 - 5, textArea.top() - 1, lines.width + 10,
                              lineHeight * static_cast<double>(lines.lines.size()) + 2);
            QPainterPath pillPath;
            pillPath.addRoundedRect(pill, 5, 5);
            painter->fillPath(pillPath, palette.color(QPalette::Highlight));
            painter->setPen(palette.color(QPalette::HighlightedText));
        } else {
            // A selected cell in a grid without the focus has no pill, so its name must keep the
            // normal text colour to stay readable.
            painter->setPen(palette.color(QPalette::Text));
        }
        controller_.cellNames().draw(*painter, lines, textArea);
        painter->restore();
    }

    // The name field while a custom symbol is renamed.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The field needs no code to fill or read it: QStyledItemDelegate moves the text between a
        // line edit and the model's edit role, so the new name arrives in setData().
        auto *field = new QLineEdit(parent);
        field->setObjectName(QStringLiteral("symbolNameEditor"));
        field->setAlignment(Qt::AlignCenter);
        field->setFrame(true);
        return field;
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const QRect cell = cellRect(option.rect);
        // The field opens just under the tile, within the width of the cell and not of the slot,
        // and takes its height from its own size hint, which may differ from that of the painted
        // name.
        const int top = cell.top() + static_cast<int>(GlyphGridViewController::symbolArea.height()) + 4;
        editor->setGeometry(cell.left() + 2, top, cell.width() - 4, editor->sizeHint().height());
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // The buttons act on release and are not widgets: they are hit-tested against the same
        // rectangles paint() uses. The event's position and option.rect are both in viewport
        // coordinates.
        if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            const TskSymbolPtr symbol = controller_.navigationModel().symbol(index.row());
            const QRect cell = cellRect(option.rect);
            // Returning true marks the release as handled, so QStyledItemDelegate does not see a
            // click on a button.
            if (symbol && controller_.restrictionIcon(*symbol) && infoButton(cell).contains(at)) {
                controller_.showLegalText(*symbol, infoButton(cell));
                return true;
            }
            if (symbol && controller_.variantIndicatorStyle(*symbol) == VariantIndicatorStyle::arrow &&
                variantButton(cell).contains(at)) {
                // The model is reset by what follows: finish this event first.
                QTimer::singleShot(0, &controller_, [controller = &controller_, symbol] {
                    // The lambda captures the symbol and not the row, since a row may stand for
                    // another symbol once the list has changed. With the controller as the timer's
                    // context, the call is dropped if the controller is destroyed first.
                    controller->navigationModel().showBaseSymbolVariants(symbol);
                });
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    // Where a cell shows its name: the part of the cell below the tile, where
    // the name field opens.
    static QRect nameArea(const QRect &item)
    {
        const QRect cell = cellRect(item);
        const int top = cell.top() + static_cast<int>(GlyphGridViewController::symbolArea.height()) + 2;
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. For a cell 100 high
        // at 0 with a symbol area 80 high, top is 82, bottom() is 99 and the height is 18. The
        // height never goes below 0.
        return QRect(cell.left(), top, cell.width(), std::max(0, cell.bottom() - top + 1));
    }

private:
    // An item's rectangle can be wider than a cell, so the cell is centred across it and kept at
    // its top. An item 130 wide around a cell 110 wide puts the cell 10 in from the left.
    // dropPlace() centres the tile in the same way and must be changed along with this.
    static QRect cellRect(const QRect &item)
    {
        return QRect(item.topLeft() + QPoint((item.width() - GlyphGridViewController::itemSize.width()) / 2, 0),
                     GlyphGridViewController::itemSize);
    }
    static QRect infoButton(const QRect &cell)
    {
        // The 2 here and in variantButton() matches the gap tilePicture() leaves between the
        // tile's edge and its border, so the buttons are inset from the border that is seen.
        const int bottom = cell.top() + static_cast<int>(GlyphGridViewController::symbolArea.height()) - 2;
        return QRect(cell.right() - 2 - cellButtonInset - cellButtonSize, bottom - cellButtonInset - cellButtonSize,
                     cellButtonSize, cellButtonSize);
    }
    static QRect variantButton(const QRect &cell)
    {
        return QRect(cell.right() - 2 - cellButtonInset - cellButtonSize, cell.top() + 2 + cellButtonInset,
                     cellButtonSize, cellButtonSize);
    }

    // What the picture of a cell's tile depends on.
    struct TileLook {
        // Anything that changes the tile's look must be a field here, or a cell would get a
        // picture kept for another look. Colours are stored as resolved values, so a new palette
        // simply fails to match the old entries and nothing has to be cleared.
        double borderWidth;
        QRgb fill, border, base, alternateBase;
        bool stacked;
        // A picture is made for one pixel ratio, so a window moved to a screen with another ratio
        // needs its own.
        qreal ratio;
        friend bool operator==(const TileLook &, const TileLook &) = default;
    };
    // Room around the tile for the card of a stack.
    static constexpr int tileMargin = 6;

    // The tile under a cell's symbol (its card, fill and rounded border),
    // drawn once for each look (plain, selected, stacked: a handful) and
    // blitted for every cell since: a playing cell repaints little besides
    // its symbol.
    const QPixmap &tilePicture(const TileLook &look) const
    {
        // A plain search is enough for at most eight entries. The reference returned points into
        // the vector and holds only until the next call, which may erase or reallocate; paint()
        // uses it at once.
        for (const auto &[kept, picture] : tiles_)
            if (kept == look)
                return picture;
        const QSizeF area = GlyphGridViewController::symbolArea + QSizeF(2 * tileMargin, 2 * tileMargin);
        // The pixmap is sized in device pixels, and setting its ratio before the painter starts
        // lets the drawing below use logical coordinates. An area 100 wide becomes 112 with its
        // margins, and 224 pixels at a ratio of 2.
        QPixmap picture((area * look.ratio).toSize());
        picture.setDevicePixelRatio(look.ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF tile(QPointF(tileMargin, tileMargin), GlyphGridViewController::symbolArea);
        const double b = look.borderWidth;
        // A pen is centred on its path, so the path moves in by half the border's width and the
        // border's outer edge stays 2 inside the tile whatever the width. A border of 1 puts the
        // path at 2.5, one of 4 puts it at 4, and both start at 2. Selecting a cell therefore
        // thickens the border inwards only.
        const QRectF framed = tile.adjusted(2 + b / 2, 2 + b / 2, -2 - b / 2, -2 - b / 2);
        const QColor border = QColor::fromRgba(look.border);
        if (look.stacked) {
            // A card behind the cell, as if several cells were stacked.
            QRectF card = framed.translated(0, -4);
            // The card is 5% narrower at each side, so one from a frame 100 wide is 90 wide.
            // Raised by 4, it reaches slightly above the tile, into the room that tileMargin
            // leaves.
            card.adjust(card.width() * 0.05, 0, -card.width() * 0.05, 0);
            QPainterPath cardPath;
            cardPath.addRoundedRect(card, cornerRadius, cornerRadius);
            QColor cardColor = QColor::fromRgba(look.alternateBase);
            cardColor.setAlphaF(0.6f);
            // The card's colour is partly transparent, so the base goes first; otherwise whatever
            // lies behind the grid cell would mix into it.
            painter.fillPath(cardPath, QColor::fromRgba(look.base));
            painter.fillPath(cardPath, cardColor);
            painter.setPen(QPen(border, 1.0));
            painter.drawPath(cardPath);
        }
        QPainterPath rounded;
        rounded.addRoundedRect(framed, cornerRadius, cornerRadius);
        // Drawn after the card, so that the tile lies over it and the card shows as an edge at the
        // top. The base goes under the fill because a selected tile's fill is mostly transparent.
        painter.fillPath(rounded, QColor::fromRgba(look.base));
        painter.fillPath(rounded, QColor::fromRgba(look.fill));
        painter.setPen(QPen(border, b));
        painter.drawPath(rounded);
        // The painter has to be finished before the pixmap it draws on is moved into the list.
        painter.end();
        // At eight pictures the one made first goes, however recently it was used. If it is needed
        // again it is drawn anew, so this costs time but never shows a wrong tile.
        if (tiles_.size() >= 8)
            tiles_.erase(tiles_.begin());
        tiles_.emplace_back(look, std::move(picture));
        return tiles_.back().second;
    }

    GlyphGridViewController &controller_;
    // Mutable because paint() is const, while the pictures are made on first use.
    mutable std::vector<std::pair<TileLook, QPixmap>> tiles_;
};

// --- KeyedCollectionView -----------------------------------------------------

KeyedCollectionView::KeyedCollectionView(GlyphGridViewController &controller, QWidget *parent)
    : QListView(parent), controller_(controller)
{
}

// None for an empty selection and also for several selected cells, so a caller with a row knows it
// is the only one.
std::optional<int> KeyedCollectionView::selectedItem() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (rows.size() != 1)
        return std::nullopt;
    return rows.front().row();
}

void KeyedCollectionView::setSectionInsets(const QMargins &insets)
{
    // The margins change the width of the viewport, which is what the columns are worked out from,
    // so they are spread again straight away.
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
    // Whole columns only, and at least one, so the division below is never by 0 and a view
    // narrower than a cell still gets a column. With 500 available and a minimum of 130 there are
    // 3 columns, and each slot grows to 500 / 3 = 166.
    const int columns = std::max(1, available / itemWidth_);
    const QSize grid(std::max(itemWidth_, available / columns), gridSize().height());
    // Setting the grid size has the list laid out again, so it is skipped when nothing changed;
    // many small changes of width do alter it, but a change of height alone does not.
    if (grid != gridSize())
        setGridSize(grid);
}

bool KeyedCollectionView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A click on a selected cell renames it only on its name: a click on the
    // symbol itself leaves the name alone.
    if (trigger == SelectedClicked && event &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress)) {
        // The cast is good because only mouse presses and releases get here. Other triggers, such
        // as the Return key, skip this test and may edit wherever the pointer is.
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
    // All of this has to run before QListView::resizeEvent(), while the cells still have their old
    // places. An unscrolled grid needs no anchor, since it stays at the top by itself.
    if (isWrapping() && flow() == QListView::LeftToRight && event->oldSize().width() != event->size().width() &&
        verticalScrollBar()->value() > 0 && model()) {
        // What showed before the new width: the viewport as wide as it was.
        QRect visible = viewport()->rect();
        // The viewport already has its new width here, so the change is taken back. If the view
        // went from 800 to 700, the change is -100 and a viewport now 660 wide is measured as 760.
        visible.setWidth(visible.width() - (event->size().width() - event->oldSize().width()));
        // In the top row means wholly visible and starting less than one row's height down. A cell
        // cut off at the top fails the first test, one in the next whole row usually the second.
        const auto inTopRow = [&](const QModelIndex &index) {
            const QRect cell = visualRect(index);
            return index.isValid() && visible.contains(cell) && cell.top() < gridSize().height();
        };
        // Keeping the old anchor stops the place from drifting: choosing the first cell anew at
        // every step of a slow resize would move the grid a little each time.
        if (inTopRow(resizeAnchor_)) {
            top = resizeAnchor_;
        } else {
            // The first row of cells may be cut off at the top: look a little further.
            const QModelIndex first = indexAt(QPoint(1, 1));
            const int from = first.isValid() ? first.row() : 0;
            // The search ends after 64 rows, so a very wide or oddly sized view costs a bounded
            // amount of work. If nothing fits, top stays invalid and the grid isn't scrolled.
            for (int row = from; row < model()->rowCount() && row < from + 64; ++row)
                if (visible.contains(visualRect(model()->index(row, 0)))) {
                    top = model()->index(row, 0);
                    break;
                }
        }
    }
    QListView::resizeEvent(event);
    spreadColumns();
    // Stored even when invalid, which forgets the anchor once a resize finds the grid unscrolled
    // or its width unchanged.
    resizeAnchor_ = top;
    if (top.isValid()) {
        // The layout may still be pending at this point. It is carried out now so that scrollTo()
        // works with the rows of the new width and not the old ones.
        executeDelayedItemsLayout();
        scrollTo(top, QAbstractItemView::PositionAtTop);
    }

}

// The texts may be set at any time, but they are painted only while the list has no rows.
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
    if (action != "selectAll:")
        return false;
    selectAll();
    return true;
}

void KeyedCollectionView::keyPressEvent(QKeyEvent *event)
{
    // The delegate goes first, so that a shortcut built on an arrow key, such as Control with
    // Down, is taken before the arrows are read as movement.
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
        // Shift is left out of this test, so it still extends the selection. Arrows with Control,
        // Alt or Meta fall through and are passed on.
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
                // This call comes without a mouse event, so the check in edit() for a click on the
                // name does not hold it back.
                edit(model()->index(*row, 0));
                event->accept();
                return;
            }
        }
        break;
    default:
        break;
    }
    // Ignoring the event lets Qt offer it to the parent widget. Keys not handled above never reach
    // QListView, so its own search by typed letters does not run in this grid.
    event->ignore();
}

void KeyedCollectionView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    // The empty state is painted over the blank list in the viewport itself, so there is no extra
    // widget to show and hide.
    if (!model() || model()->rowCount() == 0) {
        QPainter painter(viewport());
        const QRect area = viewport()->rect().adjusted(40, 0, -40, 0);
        QFont titleFont = font();
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
        titleFont.setBold(true);
        const QFontMetrics titleMetrics(titleFont);
        // The message is measured with wrapping first, so that title, gap and message can be
        // centred as one block. A title 24 high and a message 30 high make 24 + 8 + 30 = 62,
        // starting 31 above the middle.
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
    // Restarting a single-shot timer that is already waiting leaves just one timeout, so several
    // paints in a row lead to one round of prefetching after them.
    controller_.prefetchTimer_.start();
    if (!firstPaintLogged_) {
        // Every visible cell is drawn by the time the paint ends.
        firstPaintLogged_ = true;
        const auto epoch = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        generalLog().debug("first grid paint: %zu cells drawn, %lld ms since the epoch",
                           controller_.cellImages().drawnCount(), static_cast<long long>(epoch));
    }
}

void KeyedCollectionView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    // The delegate's colours for selected cells depend on the focus, so the whole viewport is
    // repainted, here and when the focus leaves.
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
    // A click on empty space sets none, and targetSymbols() then falls back to the selection. The
    // clicked cell is not selected by this.
    controller_.setClickedIndex(index.isValid() ? std::optional<int>(index.row()) : std::nullopt);
    controller_.symbolsMenu()->exec(event->globalPos());
    // exec() returns once the menu has closed, so the row is set for just as long as the menu is
    // open. Kept any longer it could come to mean another symbol.
    controller_.setClickedIndex(std::nullopt);
}

namespace {

// The drop's target: the symbol of the item under the point when the point
// is on its tile (a drop onto it), else none (a drop between items).
struct DropPlace {
    bool ontoItem = false;
    TskSymbolPtr target;
};

DropPlace dropPlace(const KeyedCollectionView &view, GlyphGridViewController &controller, QPoint at)
{
    const QModelIndex index = view.indexAt(at);
    if (!index.isValid())
        return {};
    const QRect item = view.visualRect(index);
    const QRect tile(item.topLeft() + QPoint((item.width() - GlyphGridViewController::itemSize.width()) / 2, 0),
                     GlyphGridViewController::symbolArea.toSize());
    // The name below the tile counts as between items, so only a drop on the tile itself aims at
    // that cell's symbol.
    if (!tile.contains(at))
        return {};
    // The target can be none although ontoItem is true, when the row has no symbol. Callers refuse
    // that case, because passing on an empty target would turn it into a drop between items.
    return {true, controller.navigationModel().symbol(index.row())};
}

} // namespace

void KeyedCollectionView::dragEnterEvent(QDragEnterEvent *event)
{
    // Entering is judged by the presence of URLs alone; whether the place under the pointer takes
    // the files is decided on each move.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void KeyedCollectionView::dragMoveEvent(QDragMoveEvent *event)
{
    SymbolDragAndDropHandler *handler = controller_.dragAndDropHandler();
    const DropPlace place = dropPlace(*this, controller_, event->position().toPoint());
    // The handler is asked last and gets no target for a drop between items, so it can judge the
    // two kinds of drop apart.
    if (!handler || !event->mimeData()->hasUrls() || (place.ontoItem && !place.target) ||
        !handler->canAcceptSymbolFileDrop(*event->mimeData(), place.target)) {
        event->ignore();
        return;
    }
    // accept() keeps the action chosen here, whereas acceptProposedAction() would put the source's
    // proposal back in its place.
    event->setDropAction(place.ontoItem ? Qt::LinkAction : Qt::CopyAction);
    event->accept();
}

void KeyedCollectionView::dropEvent(QDropEvent *event)
{
    SymbolDragAndDropHandler *handler = controller_.dragAndDropHandler();
    const DropPlace place = dropPlace(*this, controller_, event->position().toPoint());
    // The place is worked out again, as the drop can come at another point than the last move. The
    // handler does its work inside this condition, so the checks on the left must stay before it.
    // QListView's own drop handling is not called.
    if (!handler || (place.ontoItem && !place.target) || !handler->acceptSymbolFileDrop(*event->mimeData(), place.target)) {
        event->ignore();
        return;
    }
    event->setDropAction(place.ontoItem ? Qt::LinkAction : Qt::CopyAction);
    event->accept();
}

void KeyedCollectionView::startDrag(Qt::DropActions)
{
    SymbolDragAndDropHandler *handler = controller_.dragAndDropHandler();
    if (!handler)
        return;
    std::vector<TskSymbolPtr> symbols;
    // Rows that have no symbol are left out of the drag.
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        if (TskSymbolPtr symbol = controller_.navigationModel().symbol(index.row()))
            symbols.push_back(std::move(symbol));
    const QModelIndex dragged = currentIndex().isValid() ? currentIndex() : selectionModel()->currentIndex();
    // One picture stands for the whole drag: that of the current cell, or an empty one if there is
    // no current cell.
    handler->dragSymbols(*this, symbols, dragged.isValid() ? controller_.dragImage(dragged.row()) : QPixmap());
}

QPixmap KeyedCollectionView::itemImage(int row) const
{
    const QModelIndex index = model()->index(row, 0);
    if (!index.isValid())
        return {};
    QStyleOptionViewItem option;
    // Takes over the view's font and palette, so the picture matches the cell on screen.
    initViewItemOption(&option);
    // Only the size is kept. The pixmap holds this one cell, so its rectangle starts at 0, 0
    // wherever the cell is in the grid.
    option.rect = QRect(QPoint(0, 0), visualRect(index).size());
    // The cell as it looks unselected: the image shows no selection border.
    option.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
    const double ratio = devicePixelRatioF();
    QPixmap image(option.rect.size() * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Goes through the same paint() as the screen, so a change to how cells look reaches the drag
    // picture by itself.
    itemDelegateForIndex(index)->paint(&painter, option, index);
    return image;
}

// --- GlyphGridViewController -------------------------------------------------

GlyphGridViewController::GlyphGridViewController(std::shared_ptr<NavigationModel> navigationModel,
                                                 std::shared_ptr<RightSidebarModel> rightSidebarModel,
                                                 std::shared_ptr<FontPickerModel> fontPickerModel,
                                                 bool horizontalScroll, QWidget *parent)
    : QWidget(parent), navigationModel_(std::move(navigationModel)), rightSidebarModel_(std::move(rightSidebarModel)),
      fontPickerModel_(std::move(fontPickerModel)), horizontalScroll_(horizontalScroll)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    collectionView_ = new KeyedCollectionView(*this, this);
    collectionView_->setObjectName(QStringLiteral("symbolGrid"));
    collectionView_->setKeyDownDelegate(this);
    collectionView_->setViewMode(QListView::IconMode);
    collectionView_->setMovement(QListView::Static);
    collectionView_->setResizeMode(QListView::Adjust);
    // Lets the view ask for one size hint and use it for all cells; GridCellDelegate must go on
    // giving the same answer for each index.
    collectionView_->setUniformItemSizes(true);
    // One pass: cells of uniform size are laid out quickly, and cells laid
    // out in later batches kept a spread of columns made before it changed.
    collectionView_->setLayoutMode(QListView::SinglePass);
    collectionView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    collectionView_->setFrameShape(QFrame::NoFrame);
    // The insets around the cells have the grid's own background.
    collectionView_->setAutoFillBackground(true);
    collectionView_->setBackgroundRole(QPalette::Base);
    collectionView_->setSpacing(0);
    collectionView_->setWordWrap(false);
    collectionView_->setDragEnabled(true);
    // A click on a selected cell still passes through edit(), which narrows it to the name.
    collectionView_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Without this the cells would not be told about the pointer resting on them, and the arrow
    // button would never be drawn.
    collectionView_->viewport()->setAttribute(Qt::WA_Hover);
    collectionView_->setAcceptDrops(true);
    collectionView_->setDropIndicatorShown(false);
    collectionView_->setDragDropMode(QAbstractItemView::DragDrop);
    collectionView_->setDefaultDropAction(Qt::CopyAction);
    collectionView_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    collectionView_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    if (horizontalScroll_) {
        // One row: cells flow left to right without wrapping.
        collectionView_->setFlow(QListView::LeftToRight);
        // Turning wrapping off also switches off spreadColumns() and the anchor in resizeEvent(),
        // both of which make sense only for rows that can change.
        collectionView_->setWrapping(false);
        collectionView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        collectionView_->setGridSize(QSize(itemSize.width() + interItemSpacing, itemSize.height()));
        collectionView_->setSectionInsets(QMargins(sectionInset - interItemSpacing / 2, 0, sectionInset - interItemSpacing / 2, 0));
    } else {
        collectionView_->setFlow(QListView::LeftToRight);
        collectionView_->setWrapping(true);
        collectionView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        collectionView_->setMinimumItemWidth(itemSize.width() + interItemSpacing);
        // Set before the insets, because setSectionInsets() spreads the columns at once and takes
        // the slot's height from the grid size.
        collectionView_->setGridSize(QSize(itemSize.width() + interItemSpacing, itemSize.height()));
        collectionView_->setSectionInsets(
            QMargins(sectionInset - interItemSpacing / 2, 16, sectionInset - interItemSpacing / 2, sectionInset));
    }
    collectionView_->verticalScrollBar()->setSingleStep(itemSize.height() / 4);
    model_ = new SymbolGridModel(*this, this);
    // setModel() creates the selection model that is connected to below, so this has to come
    // first. Setting another model later would bring a new selection model without that
    // connection.
    collectionView_->setModel(model_);
    collectionView_->setItemDelegate(new GridCellDelegate(*this, this));
    layout->addWidget(collectionView_);

    connect(collectionView_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Only changes made in the view are stored; those made while the navigation model's own
        // state is being applied would just be echoed back to it.
        if (!applyingModelSelection_)
            storeSelectionInModel();
    });
    connect(collectionView_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { handleDoubleClick(index); });

    prefetchTimer_.setSingleShot(true);
    // An interval of 0 fires when the event loop next has nothing waiting, so prefetching starts
    // after the paint that asked for it and after pending input.
    prefetchTimer_.setInterval(0);
    connect(&prefetchTimer_, &QTimer::timeout, this, [this] { prefetchNeighbouringCells(); });

    currentWeight_ = fontPickerModel_->selectedWeight();
    // Takes over the list and selection the model already has, without waiting for its next
    // change.
    navigationModelDidChange();
    navigationUpdate_.follow(navigationModel_->objectWillChange());
    // An edited custom symbol is drawn anew: its cell's picture is kept by revision.
    if (const auto &library = navigationModel_->customSymbolManager())
        customSymbolSink_ = library->uuidWillChange().sink([this](const Platform::Uuid &) { symbolsUpdate_.schedule(); });
    updateVisibleItems();
}

GlyphGridViewController::~GlyphGridViewController() = default;

const QImage &GlyphGridViewController::cellImage(int row, double pixelRatio)
{
    // The function returns a reference, so a row without a symbol needs an empty image that
    // outlives the call.
    static const QImage none;
    const TskSymbolPtr symbol = navigationModel_->symbol(row);
    if (!symbol)
        return none;
    // The key holds what the picture varies with, so a new weight, appearance, pixel ratio or
    // revision of the symbol just asks for another picture. Anything new that alters a cell's
    // drawing has to go in here, or old pictures would be shown.
    const GridCellImages::Key key{symbol->symbolKey(), rendererIDForPainting(), currentWeight_,
                                  SystemAppearance::current().mode, pixelRatio, symbol->contentRevision()};
    cellImages_.fitScreen(collectionView_->viewport()->size() * pixelRatio);
    return cellImages_.image(key, *symbol, renderer(), cellMetrics(), symbolArea);
}

void GlyphGridViewController::prefetchNeighbouringCells()
{
    const int rows = model_->rowCount(QModelIndex());
    QWidget *viewport = collectionView_->viewport();
    const QModelIndex first = collectionView_->indexAt(QPoint(1, 1));
    const QModelIndex last = collectionView_->indexAt(QPoint(viewport->width() - 2, viewport->height() - 2));
    if (rows == 0 || !first.isValid())
        return;
    // The corner is blank when the last row of cells is short or the cells end above it. The last
    // visible row is then guessed as up to 64 on from the first, but not beyond the list: with 10
    // rows and the first at 0 it is 9, and nothing is fetched below.
    const int lastRow = last.isValid() ? last.row() : std::min(rows - 1, first.row() + 64);
    // Both limits of 1 matter: the inner one prevents a division by 0, the outer one gives a
    // narrow view at least one column. A viewport 700 wide with slots of 166 counts 4 columns, so
    // 8 cells are fetched below.
    const int columns = std::max(1, viewport->width() / std::max(1, collectionView_->gridSize().width()));
    // Two rows of cells below the visible ones and one above, for at most a
    // few milliseconds per turn of the event loop.
    QElapsedTimer budget;
    budget.start();
    const double ratio = viewport->devicePixelRatioF();
    for (int row = lastRow + 1; row <= std::min(rows - 1, lastRow + 2 * columns); ++row) {
        cellImage(row, ratio);
        // When the time is up the rest waits for the next timeout, so input and paints get their
        // turn. The next round starts from the same row but finds the earlier pictures kept, and
        // so gets further.
        if (budget.elapsed() > 6) {
            prefetchTimer_.start();
            return;
        }
    }
    // Cells above come last, after all those below are done. With the first visible row at 12 and
    // 4 columns these are rows 8 to 11; near the top the range is cut at 0.
    for (int row = std::max(0, first.row() - columns); row < first.row(); ++row)
        cellImage(row, ratio);
}

const TessaryShared::AnySymbolRenderer &GlyphGridViewController::renderer()
{
    return cellRenderer_.renderer(rightSidebarModel_->renderingModel());
}

std::uint64_t GlyphGridViewController::rendererIDForPainting()
{
    // Must be asked with the same rendering model as renderer(), since cellImage() files the
    // picture made by that renderer under this ID.
    return cellRenderer_.id(rightSidebarModel_->renderingModel());
}

SymbolRenderingMetrics GlyphGridViewController::cellMetrics() const
{
    return SymbolRenderingMetrics(currentWeight_, cellPointSize, HaldenScale::small);
}

void GlyphGridViewController::updateVisibleItems()
{
    collectionView_->viewport()->update();
}

void GlyphGridViewController::setCurrentWeight(HaldenWeight weight)
{
    // The kept pictures need no clearing: the weight is part of their key, so the repaint asks for
    // those of the new weight.
    currentWeight_ = weight;
    updateVisibleItems();
}

QWidget *GlyphGridViewController::focusView() const
{
    return collectionView_;
}

void GlyphGridViewController::navigationModelDidChange()
{
    // The list is reset only when its ID differs. A change of selection alone must not reset it,
    // or the view would lose its current cell.
    if (previousFilteredSymbolsUUID_ != navigationModel_->filteredSymbolsID()) {
        previousFilteredSymbolsUUID_ = navigationModel_->filteredSymbolsID();
        // Any selection change caused by the reset must not be stored, since the navigation model
        // already holds the selection that is wanted.
        applyingModelSelection_ = true;
        model_->reload();
        applyingModelSelection_ = false;
        updateEmptyState();
    }
    // Runs whether or not the list changed: the selection can change by itself, and a reset has
    // just emptied the view's.
    applyModelSelection();
}

void GlyphGridViewController::updateEmptyState()
{
    if (!navigationModel_->filteredKeys().empty())
        return;
    // A font that failed to load is reported ahead of an unsuccessful search, because the search
    // text is not the reason the grid is empty.
    if (const auto problem = fontPickerModel_->loadProblem()) {
        collectionView_->setEmptyState(QString::fromStdString(localized("Symbols Unavailable", "empty grid title when the symbol font could not be loaded")),
                                       QString::fromStdString(*problem));
    } else if (!navigationModel_->searchString().empty()) {
        collectionView_->setEmptyState(QString::fromStdString(localized("No Results", "empty grid title while searching")),
                                       QString::fromStdString(localized("No symbols match the search.", "empty grid message while searching")));
    } else {
        collectionView_->setEmptyState(QString::fromStdString(localized("No Symbols", "empty grid title")),
                                       QString::fromStdString(localized("There are no symbols here yet.", "empty grid message")));
    }
}

void GlyphGridViewController::applyModelSelection()
{
    QItemSelectionModel *selection = collectionView_->selectionModel();
    const auto &keys = navigationModel_->filteredKeys();
    const auto &wanted = navigationModel_->selectedKeys();
    SymbolKeySet shown;
    for (const QModelIndex &index : selection->selectedIndexes())
        if (index.row() >= 0 && static_cast<std::size_t>(index.row()) < keys.size())
            shown.insert(keys[static_cast<std::size_t>(index.row())]);
    // Usually true when the change began in the view. Leaving here keeps the current cell and the
    // scroll position as the user left them.
    if (shown == wanted)
        return;
    QItemSelection rows;
    QModelIndex first;
    for (std::size_t position = 0; position < keys.size() && !wanted.empty(); ++position)
        if (wanted.contains(keys[position])) {
            const QModelIndex index = model_->index(static_cast<int>(position));
            // Rows are gathered first and applied in one call, so the view's selection changes
            // once and not once per row. With nothing wanted the set stays empty and the call
            // below clears the selection.
            rows.merge(QItemSelection(index, index), QItemSelectionModel::Select);
            if (!first.isValid())
                first = index;
        }
    applyingModelSelection_ = true;
    selection->select(rows, QItemSelectionModel::ClearAndSelect);
    // A selection made elsewhere (typing a name) is shown, and the arrow
    // keys go on from it.
    if (first.isValid()) {
        // NoUpdate moves only the current cell; the default way of moving it could alter the
        // selection just made.
        selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        collectionView_->scrollTo(first);
    }
    applyingModelSelection_ = false;
}

void GlyphGridViewController::storeSelectionInModel()
{
    const auto &keys = navigationModel_->filteredKeys();
    SymbolKeySet selected;
    for (const QModelIndex &index : collectionView_->selectionModel()->selectedIndexes())
        if (index.row() >= 0 && static_cast<std::size_t>(index.row()) < keys.size())
            selected.insert(keys[static_cast<std::size_t>(index.row())]);
    // Compared first, so that the model isn't set, and its followers aren't told, when the keys
    // are the same.
    if (selected != navigationModel_->selectedKeys())
        navigationModel_->setSelectedKeys(std::move(selected));
}

void GlyphGridViewController::rightSidebarModelDidChange()
{
    // Only a change of what cells look like lets their pictures go: a play,
    // a stop or another tab keeps them.
    if (cellRenderer_.follow(rightSidebarModel_->renderingModel()))
        cellAnimation_.forgetPlaybacks();
    // Follows the request even when the cells' look is unchanged, as playing and stopping alter
    // only the request. It comes after old playbacks are forgotten, so these are not carried over
    // to the new look.
    cellAnimation_.follow(rightSidebarModel_->animatingModel().request(), navigationModel_->selectedKeys());
    updateVisibleItems();
}

void GlyphGridViewController::setFrameClock(TessaryShared::AnimationClock *clock)
{
    cellAnimation_.setFrameClock(clock);
    // Hands the present request over again, so that the new clock applies to an animation already
    // asked for and not just to the next one.
    cellAnimation_.follow(rightSidebarModel_->animatingModel().request(), navigationModel_->selectedKeys());
}

void GlyphGridViewController::drawCellSymbol(QPainter &painter, int row, const QRectF &tile)
{
    const TskSymbolPtr symbol = navigationModel_->symbol(row);
    // A true result means the animation has drawn the cell, and the still picture must not be
    // drawn over it. A row without a symbol falls through to an empty image, which draws nothing.
    if (symbol && cellAnimation_.draw(painter, *symbol, tile, renderer(), cellMetrics()))
        return;
    painter.drawImage(tile.topLeft(), cellImage(row, painter.device()->devicePixelRatioF()));
}

void GlyphGridViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    cellAnimation_.setShown(true);
}

void GlyphGridViewController::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    cellAnimation_.setShown(false);
}

bool GlyphGridViewController::handleKeyDown(QKeyEvent &event)
{
    // Qt's Control modifier is the Command key on macOS unless the application swaps them. False
    // sends the key back to the view's own handling.
    if (!(event.modifiers() & Qt::ControlModifier))
        return false;
    if (event.key() != Qt::Key_Down && event.key() != Qt::Key_O)
        return false;
    const std::vector<TskSymbolPtr> selected = navigationModel_->selectedSymbols();
    // Variants are shown for one symbol, so with none or several selected the key is left to
    // others.
    if (selected.size() != 1)
        return false;
    return navigationModel_->showVariants(selected.front());
}

void GlyphGridViewController::selectAll()
{
    // Named with its class to avoid the virtual call: KeyedCollectionView::selectAll() comes back
    // to this method, and the two would call each other without end.
    collectionView_->QListView::selectAll();
}

void GlyphGridViewController::handleDoubleClick(const QModelIndex &index)
{
    // While searching or within a collection a double click leaves the list as it is.
    if (!navigationModel_->searchString().empty() ||
        navigationModel_->sidebarSelection().kind() == SidebarSelection::Case::collectionUUID || !index.isValid())
        return;
    const auto &keys = navigationModel_->filteredKeys();
    if (index.row() < 0 || static_cast<std::size_t>(index.row()) >= keys.size())
        return;
    const SymbolKey &key = keys[static_cast<std::size_t>(index.row())];
    TskSymbolPtr symbol;
    // The selected symbols are tried first, since the cell just double-clicked is normally among
    // them and no font lookup is then needed.
    for (const TskSymbolPtr &selected : navigationModel_->selectedSymbols())
        if (selected->symbolKey() == key)
            symbol = selected;
    if (!symbol) {
        const auto scalar = key.privateScalar();
        const auto &fallback = fontPickerModel_->fallback();
        // Each link is checked before the next is followed: the fallback font may not have loaded,
        // or may have loaded without a parsed font, and a key may have no private scalar to look
        // up.
        if (!scalar || !fallback->hasLoaded() || !fallback->innerLoad() || !fallback->innerLoad()->parsedFont)
            return;
        const auto &byScalar = fallback->innerLoad()->parsedFont->symbolsByPrivateScalar();
        const auto found = byScalar.find(*scalar);
        if (found == byScalar.end())
            return;
        symbol = found->second;
    }
    // A variant has no list of its own to open, so a double click on one does nothing.
    if (symbol->isBaseSymbol())
        navigationModel_->showVariants(symbol);
}

TskSymbolPtr GlyphGridViewController::firstVisibleSymbol() const
{
    const QRect visible = collectionView_->viewport()->rect();
    const QModelIndex first = collectionView_->indexAt(QPoint(1, 1));
    const int start = first.isValid() ? first.row() : 0;
    const int rows = model_->rowCount(QModelIndex());
    // The first row of cells may be cut off at the top: look a little further.
    for (int row = start; row < rows && row < start + 64; ++row) {
        const QRect item = collectionView_->visualRect(model_->index(row));
        // Only a cell that is wholly inside counts. If rows 8 to 11 are cut off at the top, they
        // are passed over and row 12 gives the symbol. The result is none when no cell within the
        // 64 fits.
        if (visible.contains(item))
            return navigationModel_->symbol(row);
    }
    return nullptr;
}

void GlyphGridViewController::scrollToSymbol(const TskSymbolPtr &symbol)
{
    if (!symbol)
        return;
    const auto &keys = navigationModel_->filteredKeys();
    // The search uses the key of nonComposite(), not the symbol's own. If that key isn't in the
    // current list, the grid stays where it is.
    const auto found = std::find(keys.begin(), keys.end(), symbol->nonComposite()->symbolKey());
    if (found == keys.end())
        return;
    collectionView_->scrollTo(model_->index(static_cast<int>(found - keys.begin())), QAbstractItemView::PositionAtTop);
}

void GlyphGridViewController::scrollToTop()
{
    collectionView_->scrollToTop();
}

std::vector<TskSymbolPtr> GlyphGridViewController::targetSymbols() const
{
    const auto &keys = navigationModel_->filteredKeys();
    // Three cases: a click inside the selection means the whole selection, a click outside it
    // means that cell alone, and no click means the selection. With three cells selected, a menu
    // opened on a fourth acts on the fourth only, and the three stay selected.
    if (clickedIndex_ && *clickedIndex_ >= 0 && static_cast<std::size_t>(*clickedIndex_) < keys.size()) {
        const SymbolKey &key = keys[static_cast<std::size_t>(*clickedIndex_)];
        if (navigationModel_->selectedKeys().contains(key))
            return navigationModel_->selectedSymbols();
        const TskSymbolPtr symbol = navigationModel_->symbol(*clickedIndex_);
        return symbol ? std::vector<TskSymbolPtr>{symbol} : std::vector<TskSymbolPtr>{};
    }
    return navigationModel_->selectedSymbols();
}

QPixmap GlyphGridViewController::dragImage(int row) const
{
    return collectionView_->itemImage(row);
}

std::optional<VariantIndicatorStyle> GlyphGridViewController::variantIndicatorStyle(const TskSymbol &symbol) const
{
    // Searching is asked about first, so the arrow applies then even in a collection or in the
    // one-row grid. Variants get it as well as symbols that have some, while the stack below is
    // only for the latter.
    if (!navigationModel_->searchString().empty())
        return symbol.isVariant() || symbol.hasVariants() ? std::optional(VariantIndicatorStyle::arrow) : std::nullopt;
    // The variants of a focused symbol are shown: no card behind them.
    if (navigationModel_->focusedSymbol() ||
        navigationModel_->sidebarSelection().kind() == SidebarSelection::Case::collectionUUID || horizontalScroll_)
        return std::nullopt;
    return symbol.hasVariants() ? std::optional(VariantIndicatorStyle::stack) : std::nullopt;
}

std::optional<std::string> GlyphGridViewController::restrictionIcon(const TskSymbol &symbol) const
{
    const auto access = SymbolAccess::make(symbol);
    if (!access || !access->useRestriction)
        return std::nullopt;
    // A restriction without an icon of its own still gets a button, so its text can be opened.
    return access->useRestriction->buttonIcon.value_or("info.circle");
}

void GlyphGridViewController::showLegalText(const TskSymbol &symbol, const QRect &button)
{
    const auto access = SymbolAccess::make(symbol);
    if (!access || !access->useRestriction)
        return;
    auto *popover = new LegalTextPopoverViewController(this);
    // The button's rectangle is in viewport coordinates, so the viewport is the widget to pass
    // with it.
    popover->present(QString::fromStdString(access->useRestriction->information), *collectionView_->viewport(), button);
}

} // namespace Tessary
