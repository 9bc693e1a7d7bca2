// The grid's item model: one row per shown key of the navigation model; the
// cells read their symbols from it.
#pragma once

#include "Tessary/browser/RowInsertions.h"
#include "Tessary/browserviews/GlyphGridViewController.h"

#include <QAbstractListModel>

namespace Tessary {

// One row per shown key; the cells read the symbols from the navigation model.
class SymbolGridModel final : public QAbstractListModel {
public:
    SymbolGridModel(GlyphGridViewController &controller, QObject *parent)
        : QAbstractListModel(parent), controller_(controller)
    {
    }

    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(controller_.navigationModel().filteredKeys().size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
            return {};
        const TskSymbolPtr symbol = controller_.navigationModel().symbol(index.row());
        return symbol ? QString::fromStdString(symbol->name()) : QString();
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        if (isRenamable(controller_.navigationModel().symbol(index.row())))
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !renameSymbol(controller_.navigationModel().symbol(index.row()), value.toString().toStdString()))
            return false;
        emit dataChanged(index, index);
        return true;
    }

    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::LinkAction; }

    void reload()
    {
        beginResetModel();
        endResetModel();
    }

    // The shown keys gained these rows; the others stay, and with them the
    // view's selection and scroll position.
    void insert(const std::vector<RowRun> &runs)
    {
        for (const RowRun &run : runs) {
            beginInsertRows(QModelIndex(), run.first, run.first + run.count - 1);
            endInsertRows();
        }
    }

private:
    GlyphGridViewController &controller_;
};

// Draws a cell: the symbol on its tile, the name below; selected cells in the

} // namespace Tessary
