// The list's cell delegate: the glyph column draws the symbol, the name
// column adds, while a search runs, the button that shows a symbol's
// variants; names of custom symbols are edited in place, and the
// use-restriction column opens the symbol's legal text. It knows its view,
// the model and the glyphs it draws, nothing of the browser.
#pragma once

#include "Tessary/symbols/TskSymbol.h"

#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

namespace Tessary {

class CellSymbols;
class SymbolListModel;

// The glyph column draws the symbol; the name column adds, while a search
// runs, the button that shows a symbol's variants.
class ListCellDelegate final : public QStyledItemDelegate {
public:
    // What a click on the variant button asks for: the variants of the
    // symbol's base symbol, shown by the browser.
    using ShowVariants = std::function<void(const TskSymbolPtr &symbol)>;

    // The view owns it.
    ListCellDelegate(QAbstractItemView &view, SymbolListModel &model, CellSymbols &glyphs, ShowVariants showVariants);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    bool showsVariantButton(const TskSymbol &symbol) const;
    static QRect variantButton(const QRect &cell);
    // Opens the use-restriction text of the row's symbol beside its cell.
    void showLegalText(const QModelIndex &index) const;

    QAbstractItemView &view_;
    SymbolListModel &model_;
    CellSymbols &glyphs_;
    ShowVariants showVariants_;
};

} // namespace Tessary
