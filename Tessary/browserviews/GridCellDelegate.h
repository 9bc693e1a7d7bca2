// The grid's cell delegate: draws a cell (the symbol on its tile, the name
// below, its buttons) from the grid's item model and the cells' symbols,
// edits a custom symbol's name in place and answers clicks on the cell's
// buttons. It knows its view and the model, nothing of the browser.
#pragma once

#include "Tessary/browser/CellNames.h"

#include <QPixmap>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QSizeF>
#include <QStyledItemDelegate>

#include <utility>
#include <vector>

class QAbstractItemView;

namespace Tessary {

class CellSymbols;
class SymbolGridModel;
class TskSymbol;

// Draws a cell: the symbol on its tile, the name below; selected cells in the
// selection colour, dimmed while the grid does not have the focus.
class GridCellDelegate final : public QStyledItemDelegate {
public:
    // The cell's size and the part of it the symbol is drawn in.
    static constexpr QSize itemSize{100, 140};
    static constexpr QSizeF symbolArea{100, 80};

    // Made by the browser with the view's model and the symbols its cells
    // draw; the view owns it.
    GridCellDelegate(QAbstractItemView &view, SymbolGridModel &model, CellSymbols &symbols);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The name field while a custom symbol is renamed.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where a cell shows its name: the part of the cell below the tile, where
    // the name field opens.
    static QRect nameArea(const QRect &item);
    // The tile a cell draws its symbol on: a drop there lands on the symbol.
    static QRect tileArea(const QRect &item);

    // The cells' names, each laid out once.
    const CellNames &names() const { return names_; }

private:
    static QRect cellRect(const QRect &item);
    static QRect infoButton(const QRect &cell);
    static QRect variantButton(const QRect &cell);

    // What the picture of a cell's tile depends on.
    struct TileLook {
        double borderWidth;
        QRgb fill, border, base, alternateBase;
        bool stacked;
        qreal ratio;
        friend bool operator==(const TileLook &, const TileLook &) = default;
    };
    const QPixmap &tilePicture(const TileLook &look) const;
    // Opens the use-restriction text beside the button (viewport coordinates).
    void showLegalText(const TskSymbol &symbol, const QRect &button) const;

    QAbstractItemView &view_;
    SymbolGridModel &model_;
    CellSymbols &symbols_;
    mutable CellNames names_;
    mutable std::vector<std::pair<TileLook, QPixmap>> tiles_;
};

} // namespace Tessary
