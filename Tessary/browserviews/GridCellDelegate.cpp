/*
 * Draws a grid cell in layers: a ready-made tile picture, the symbol, its small buttons and the
 * name, leaving out what lies outside the repainted area. The rectangles come from a few static
 * functions that start from cellRect, so that painting, clicks on the buttons and the name editor
 * agree on where things are. Clicks are handled on mouse release in editorEvent, which opens the
 * legal text or the symbol's variants. tilePicture keeps the few tile looks in use, so most cells
 * cost one copy for their background.
 */
#include "Tessary/browserviews/GridCellDelegate.h"

#include "Tessary/browser/CellSymbols.h"
#include "Tessary/browserviews/SymbolGridModel.h"
#include "Tessary/views/LegalTextPopover.h"
#include "Tessary/views/SymbolImages.h"
#include "Tessary/symbols/SymbolAccess.h"
#include "TessaryShared/views/UILayout.h"

#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>

namespace Tessary {

namespace {

constexpr double cornerRadius = TessaryShared::UILayout::symbolGridItemCornerRadius;
constexpr int cellButtonSize = 18;
// How far the cell's buttons sit from its corners.
constexpr int cellButtonInset = TessaryShared::UILayout::isLucenneEnabled ? 8 : 6;
constexpr double selectedBorderWidth = TessaryShared::UILayout::isLucenneEnabled ? 2 : 4;
// Room around the tile for the card of a stack.
constexpr int tileMargin = 6;

} // namespace

// The view is the delegate's parent and deletes it; the model and the symbols are only referenced
// and must last as long as the delegate paints.
GridCellDelegate::GridCellDelegate(QAbstractItemView &view, SymbolGridModel &model, CellSymbols &symbols)
    : QStyledItemDelegate(&view), view_(view), model_(model), symbols_(symbols)
{
}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return itemSize;
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view paints every cell within the bounds of what it repaints;
    // cells outside the repainted area itself (an animation's cells that
    // stood still beside those that moved) would be clipped away whole.
    const QPaintEngine *engine = painter->paintEngine();
    // An empty region means that no clip is known, and then nothing counts as outside. The clip is
    // in device coordinates, so areas are mapped there and rounded outwards before the test.
    const QRegion reached = engine ? engine->systemClip() : QRegion();
    const auto outside = [&](const QRectF &area) {
        return !reached.isEmpty() && !reached.intersects(painter->deviceTransform().mapRect(area).toAlignedRect());
    };
    if (outside(QRectF(option.rect)))
        return;
    const TskSymbolPtr symbol = model_.symbol(index);
    const QRect cell = cellRect(option.rect);
    const QRectF tile(cell.topLeft(), symbolArea);
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = view_.hasFocus();
    const QPalette &palette = option.palette;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const double borderWidth = selected ? selectedBorderWidth : 1.0;
    QColor tileColor = palette.color(QPalette::AlternateBase);
    QColor border = palette.color(QPalette::Mid);
    border.setAlphaF(0.35f);
    // A selected cell in a view without focus uses the palette's Mid colour in place of Highlight,
    // so the selection stays visible but subdued.
    if (selected) {
        QColor highlight = focused ? palette.color(QPalette::Highlight) : palette.color(QPalette::Mid);
        tileColor = highlight;
        tileColor.setAlphaF(0.22f);
        border = highlight;
    }
    const auto style = symbol ? model_.variantIndicatorStyle(*symbol) : std::nullopt;
    // The look is the cache key: whatever tilePicture draws from must be a field of it, or a cell
    // could get a picture made for another state. The pixel ratio is included so that each screen
    // scale gets its own sharp picture.
    const TileLook look{borderWidth,
                        tileColor.rgba(),
                        border.rgba(),
                        palette.color(QPalette::Base).rgba(),
                        palette.color(QPalette::AlternateBase).rgba(),
                        style == VariantIndicatorStyle::stack,
                        painter->device()->devicePixelRatioF()};
    // The picture is 6 wider than the tile on every side, so it starts 6 up and to the left.
    painter->drawPixmap(tile.topLeft() - QPointF(tileMargin, tileMargin), tilePicture(look));

    // Without a symbol the cell still gets its tile and name, but no picture and no buttons.
    if (symbol) {
        const double ratio = painter->device()->devicePixelRatioF();
        symbols_.draw(*painter, *symbol, tile, view_.viewport()->size());
        const QColor buttonColor = palette.color(QPalette::PlaceholderText);
        if (const auto icon = SymbolGridModel::restrictionIcon(*symbol))
            painter->drawPixmap(infoButton(cell),
                                symbolImage(*icon, QSize(cellButtonSize, cellButtonSize), buttonColor, ratio));
        if (style == VariantIndicatorStyle::arrow && (option.state & QStyle::State_MouseOver))
            painter->drawPixmap(variantButton(cell), symbolImage("arrowshape.turn.up.forward.fill",
                                                                 QSize(cellButtonSize, cellButtonSize), buttonColor, ratio));
    }

    // The name: two lines at most, centred, elided in the middle of the
    // last; not laid out while only the symbol is painted again (a frame
    // of its animation).
    const QRectF textArea(cell.left() + 4, tile.bottom() + 6, cell.width() - 8, cell.bottom() - tile.bottom() - 8);
    // The area is widened to take in the selection pill, which reaches 5 beyond the text at the
    // sides and 1 above it.
    if (outside(textArea.adjusted(-6, -2, 6, 2))) {
        painter->restore();
        return;
    }
    const QString name = index.data(Qt::DisplayRole).toString();
    QFont font = option.font;
    font.setPointSizeF(font.pointSizeF() * 0.85);
    painter->setFont(font);
    const CellNames::Layout &lines = names_.layout(name, font, textArea.width());
    const double lineHeight = names_.lineHeight();
    if (selected && focused) {
        const QRectF pill(textArea.center().x() - lines.width / 2 - 5, textArea.top() - 1, lines.width + 10,
                          lineHeight * static_cast<double>(lines.lines.size()) + 2);
        QPainterPath pillPath;
        pillPath.addRoundedRect(pill, 5, 5);
        painter->fillPath(pillPath, palette.color(QPalette::Highlight));
        painter->setPen(palette.color(QPalette::HighlightedText));
    } else {
        painter->setPen(palette.color(QPalette::Text));
    }
    names_.draw(*painter, lines, textArea);
    painter->restore();
}

QWidget *GridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("symbolNameEditor"));
    field->setAlignment(Qt::AlignCenter);
    field->setFrame(true);
    return field;
}

// Places the field just below the tile, over the painted name, at the height it asks for itself.
void GridCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const QRect cell = cellRect(option.rect);
    const int top = cell.top() + static_cast<int>(symbolArea.height()) + 4;
    editor->setGeometry(cell.left() + 2, top, cell.width() - 4, editor->sizeHint().height());
}

// Returning true ends the handling of a click on a button, so the base class does not see that
// release. Other events go on to the base class.
bool GridCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const TskSymbolPtr symbol = model_.symbol(index);
        const QRect cell = cellRect(option.rect);
        if (symbol && SymbolGridModel::restrictionIcon(*symbol) && infoButton(cell).contains(at)) {
            showLegalText(*symbol, infoButton(cell));
            return true;
        }
        if (symbol && model_.variantIndicatorStyle(*symbol) == VariantIndicatorStyle::arrow &&
            variantButton(cell).contains(at)) {
            // The model is reset by what follows: finish this event first.
            QTimer::singleShot(0, &model_, [model = &model_, symbol] { model->showBaseSymbolVariants(symbol); });
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// Leaves quietly when the symbol has no access record or no use restriction.
void GridCellDelegate::showLegalText(const TskSymbol &symbol, const QRect &button) const
{
    const auto access = SymbolAccess::make(symbol);
    if (!access || !access->useRestriction)
        return;
    auto *popover = new LegalTextPopoverViewController(&view_);
    popover->present(QString::fromStdString(access->useRestriction->information), *view_.viewport(), button);
}

// QRect's bottom is the last row inside it, hence the + 1: a cell from 0 to 99 with top at 82
// leaves 18 rows. A cell too short for a name gives a height of 0, never a negative one.
QRect GridCellDelegate::nameArea(const QRect &item)
{
    const QRect cell = cellRect(item);
    const int top = cell.top() + static_cast<int>(symbolArea.height()) + 2;
    return QRect(cell.left(), top, cell.width(), std::max(0, cell.bottom() - top + 1));
}

QRect GridCellDelegate::tileArea(const QRect &item)
{
    return QRect(cellRect(item).topLeft(), symbolArea.toSize());
}

// Centres the cell horizontally in its item and keeps it at the top: an item 20 wider than
// itemSize places the cell 10 from the left.
QRect GridCellDelegate::cellRect(const QRect &item)
{
    return QRect(item.topLeft() + QPoint((item.width() - itemSize.width()) / 2, 0), itemSize);
}

// Sits in the tile's lower right corner. The 2 matches the gap tilePicture leaves outside the
// border, so the inset counts from the border's outer edge; variantButton does the same in the
// upper right corner.
QRect GridCellDelegate::infoButton(const QRect &cell)
{
    const int bottom = cell.top() + static_cast<int>(symbolArea.height()) - 2;
    return QRect(cell.right() - 2 - cellButtonInset - cellButtonSize, bottom - cellButtonInset - cellButtonSize,
                 cellButtonSize, cellButtonSize);
}

QRect GridCellDelegate::variantButton(const QRect &cell)
{
    return QRect(cell.right() - 2 - cellButtonInset - cellButtonSize, cell.top() + 2 + cellButtonInset, cellButtonSize,
                 cellButtonSize);
}

// The tile under a cell's symbol (its card, fill and rounded border) on the
// grid's background, drawn once for each look (plain, selected, stacked: a
// handful) and copied for every cell since, opaque, without blending: a
// playing cell repaints little besides its symbol.
const QPixmap &GridCellDelegate::tilePicture(const TileLook &look) const
{
    for (const auto &[kept, picture] : tiles_)
        if (kept == look)
            return picture;
    const QSizeF area = symbolArea + QSizeF(2 * tileMargin, 2 * tileMargin);
    // Without an alpha channel the picture is copied, not blended. The
    // margins around the tile fall on the grid's background (the view's
    // base colour) and on nothing else a cell draws.
    QImage picture((area * look.ratio).toSize(), QImage::Format_RGB32);
    // From here on the painter works in logical units, and the same numbers serve every pixel
    // ratio.
    picture.setDevicePixelRatio(look.ratio);
    picture.fill(QColor::fromRgba(look.base));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(QPointF(tileMargin, tileMargin), symbolArea);
    const double b = look.borderWidth;
    // A stroke is centred on its path, so the path moves in by half the width to keep the outer
    // edge 2 inside the tile: a border of 1 gives 2.5, a border of 4 gives 4.
    const QRectF framed = tile.adjusted(2 + b / 2, 2 + b / 2, -2 - b / 2, -2 - b / 2);
    const QColor border = QColor::fromRgba(look.border);
    if (look.stacked) {
        // A card behind the cell, as if several cells were stacked.
        QRectF card = framed.translated(0, -4);
        card.adjust(card.width() * 0.05, 0, -card.width() * 0.05, 0);
        QPainterPath cardPath;
        cardPath.addRoundedRect(card, cornerRadius, cornerRadius);
        QColor cardColor = QColor::fromRgba(look.alternateBase);
        cardColor.setAlphaF(0.6f);
        // The card's own colour is translucent, so the base goes under it; the tile below is
        // filled twice for the same reason, or the card would show through a selected tile.
        painter.fillPath(cardPath, QColor::fromRgba(look.base));
        painter.fillPath(cardPath, cardColor);
        painter.setPen(QPen(border, 1.0));
        painter.drawPath(cardPath);
    }
    QPainterPath rounded;
    rounded.addRoundedRect(framed, cornerRadius, cornerRadius);
    painter.fillPath(rounded, QColor::fromRgba(look.base));
    painter.fillPath(rounded, QColor::fromRgba(look.fill));
    painter.setPen(QPen(border, b));
    painter.drawPath(rounded);
    // The painter must let go of the image before it is moved into the pixmap.
    painter.end();
    // At most 8 looks are kept, and the one added first makes room for a ninth. The returned
    // reference is meant for immediate use, as a later call may drop its picture.
    if (tiles_.size() >= 8)
        tiles_.erase(tiles_.begin());
    tiles_.emplace_back(look, QPixmap::fromImage(std::move(picture)));
    return tiles_.back().second;
}

} // namespace Tessary
