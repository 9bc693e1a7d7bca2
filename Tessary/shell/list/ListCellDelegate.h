// The list's cell delegate: the glyph column draws the symbol, the name
// column adds, while a search runs, the button that shows a symbol's
// variants; names of custom symbols are edited in place.
#pragma once

#include "Tessary/shell/list/SymbolListModel.h"
#include "Tessary/browser/SymbolRenaming.h"
#include "Tessary/views/SymbolImages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace Tessary {

// The glyph column draws the symbol; the name column adds, while a search
// runs, the button that shows a symbol's variants.
class ListCellDelegate final : public QStyledItemDelegate {
    static constexpr int rowHeight = 34;
    static constexpr int variantButtonSize = 16;

public:
    ListCellDelegate(GlyphListViewController &controller, QObject *parent)
        : QStyledItemDelegate(parent), controller_(controller)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), rowHeight));
        if (index.column() == GlyphListViewController::glyphColumn)
            size.setWidth(GlyphListViewController::glyphSize.width() + 12);
        return size;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const TskSymbolPtr symbol = controller_.symbol(index);
        if (!symbol)
            return;
        if (index.column() == GlyphListViewController::glyphColumn) {
            const QSize size = GlyphListViewController::glyphSize;
            const QPoint origin(option.rect.left() + (option.rect.width() - size.width()) / 2,
                                option.rect.top() + (option.rect.height() - size.height()) / 2);
            controller_.drawGlyph(*painter, *symbol, QRectF(origin, QSizeF(size)));
        } else if (index.column() == GlyphListViewController::nameColumn && showsVariantButton(*symbol)) {
            const QColor color = option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                                                                       : option.palette.color(QPalette::Text);
            painter->drawPixmap(variantButton(option.rect),
                                symbolImage("chevron.forward.circle", QSize(variantButtonSize, variantButtonSize), color,
                                            painter->device()->devicePixelRatioF()));
        }
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() == QEvent::MouseButtonRelease && index.column() == GlyphListViewController::nameColumn) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const TskSymbolPtr symbol = controller_.symbol(index);
            if (symbol && showsVariantButton(*symbol) && variantButton(option.rect).contains(mouse->position().toPoint())) {
                // The model is reset by what follows: finish this event first.
                QTimer::singleShot(0, &controller_, [controller = &controller_, symbol] {
                    controller->showBaseSymbolVariants(symbol);
                });
                return true;
            }
        }
        if (event->type() == QEvent::MouseButtonRelease && index.column() == GlyphListViewController::restrictedColumn &&
            index.data(Qt::DecorationRole).isValid()) {
            controller_.showLegalText(index);
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    bool showsVariantButton(const TskSymbol &symbol) const
    {
        return controller_.listModel()->searching() && (symbol.isVariant() || symbol.hasVariants());
    }

    static QRect variantButton(const QRect &cell)
    {
        return QRect(cell.right() - variantButtonSize - 6, cell.center().y() - variantButtonSize / 2, variantButtonSize,
                     variantButtonSize);
    }

    GlyphListViewController &controller_;
};

} // namespace Tessary
