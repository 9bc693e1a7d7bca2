/*
 * Paints on top of the standard item drawing and takes some mouse releases before the standard
 * handling sees them. Painting and hit testing share showsVariantButton() and variantButton(), so
 * the button answers where it is drawn. The row's symbol is looked up in the model at each call,
 * and nothing about rows is kept here. A click on the button goes out through the callback, one on
 * a restriction opens a popover over the view.
 */
#include "Tessary/shell/list/ListCellDelegate.h"

#include "Tessary/browser/CellSymbols.h"
#include "Tessary/shell/list/SymbolListModel.h"
#include "Tessary/views/LegalTextPopover.h"
#include "Tessary/views/SymbolImages.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace Tessary {

namespace {

constexpr int rowHeight = 34;
constexpr int variantButtonSize = 16;

} // namespace

ListCellDelegate::ListCellDelegate(QAbstractItemView &view, SymbolListModel &model, CellSymbols &glyphs,
                                   ShowVariants showVariants)
    : QStyledItemDelegate(&view), view_(view), model_(model), glyphs_(glyphs), showVariants_(std::move(showVariants))
{
}

QSize ListCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), rowHeight));
    // An area 40 wide asks for 52, which leaves 6 on each side once paint() centres the glyph.
    if (index.column() == ListColumns::glyphColumn)
        size.setWidth(glyphs_.area().toSize().width() + 12);
    return size;
}

void ListCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The base class fills the background and selection, so it must come first or it would cover
    // the glyph and the button.
    QStyledItemDelegate::paint(painter, option, index);
    const TskSymbolPtr symbol = model_.symbol(index);
    if (!symbol)
        return;
    if (index.column() == ListColumns::glyphColumn) {
        const QSize size = glyphs_.area().toSize();
        const QPoint origin(option.rect.left() + (option.rect.width() - size.width()) / 2,
                            option.rect.top() + (option.rect.height() - size.height()) / 2);
        glyphs_.draw(*painter, *symbol, QRectF(origin, QSizeF(size)), view_.viewport()->size());
    } else if (index.column() == ListColumns::nameColumn && showsVariantButton(*symbol)) {
        const QColor color = option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                                                                   : option.palette.color(QPalette::Text);
        painter->drawPixmap(variantButton(option.rect),
                            symbolImage("chevron.forward.circle", QSize(variantButtonSize, variantButtonSize), color,
                                        painter->device()->devicePixelRatioF()));
    }
}

bool ListCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && index.column() == ListColumns::nameColumn) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const TskSymbolPtr symbol = model_.symbol(index);
        if (symbol && showsVariantButton(*symbol) && variantButton(option.rect).contains(mouse->position().toPoint())) {
            // The model is reset by what follows: finish this event first.
            QTimer::singleShot(0, this, [this, symbol] {
                // The symbol was captured rather than the index, which a reset makes stale;
                // calling an empty std::function would throw.
                if (showVariants_)
                    showVariants_(symbol);
            });
            return true;
        }
    }
    // The model gives a decoration only to rows with a restriction icon, so that tells whether the
    // cell reacts; the whole cell does, not just the icon.
    if (event->type() == QEvent::MouseButtonRelease && index.column() == ListColumns::restrictedColumn &&
        index.data(Qt::DecorationRole).isValid()) {
        showLegalText(index);
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool ListCellDelegate::showsVariantButton(const TskSymbol &symbol) const
{
    // Rows have no children during a search, so the button stands in for expanding them.
    return model_.searching() && (symbol.isVariant() || symbol.hasVariants());
}

QRect ListCellDelegate::variantButton(const QRect &cell)
{
    // QRect::right() is the last pixel inside: a cell at 0,0 sized 200 by 34 has right 199 and
    // centre y 16, so the button starts at 177,8.
    return QRect(cell.right() - variantButtonSize - 6, cell.center().y() - variantButtonSize / 2, variantButtonSize,
                 variantButtonSize);
}

void ListCellDelegate::showLegalText(const QModelIndex &index) const
{
    const TskSymbolPtr symbol = model_.symbol(index);
    if (!symbol)
        return;
    const auto access = SymbolAccess::make(*symbol);
    if (!access || !access->useRestriction)
        return;
    auto *popover = new LegalTextPopoverViewController(&view_);
    popover->present(QString::fromStdString(access->useRestriction->information), *view_.viewport(),
                     view_.visualRect(index));
}

} // namespace Tessary
