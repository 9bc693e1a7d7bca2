// The grid's item model: one row per shown key of the navigation model, as
// the grid last took them; the cells read their symbols, names and buttons
// from it.
#pragma once

#include "Tessary/browser/NavigationModel.h"
#include "Tessary/browser/RowInsertions.h"

#include <QAbstractListModel>

#include <optional>
#include <string>
#include <vector>

namespace Tessary {

// How a cell signals a symbol's variants: a button that shows them, visible
// while the pointer is over the cell (search results), or a card drawn
// behind the cell as if several were stacked (base symbols).
enum class VariantIndicatorStyle { arrow, stack };

class SymbolGridModel final : public QAbstractListModel {
public:
    // The strip (the gallery's one row) shows no stacks.
    SymbolGridModel(NavigationModel &navigation, bool strip, QObject *parent);

    // The keys the rows stand for.
    const std::vector<SymbolKey> &keys() const { return keys_; }
    // The composite symbol of a row; null for none.
    TskSymbolPtr symbol(int row) const;
    TskSymbolPtr symbol(const QModelIndex &index) const { return index.isValid() ? symbol(index.row()) : nullptr; }

    // The variant indicator of a symbol's cell; none shows neither.
    std::optional<VariantIndicatorStyle> variantIndicatorStyle(const TskSymbol &symbol) const;
    // The image of the use-restriction button of a symbol; none for a
    // symbol without restrictions.
    static std::optional<std::string> restrictionIcon(const TskSymbol &symbol);
    // The variants of the symbol's base symbol, shown instead of the rows.
    void showBaseSymbolVariants(const TskSymbolPtr &symbol);

    // The rows stand for these keys now.
    void reload(std::vector<SymbolKey> keys);
    // The keys gained these rows (their places among `keys`); the others
    // stay, and with them the view's selection and scroll position.
    void insert(const std::vector<RowRun> &runs, const std::vector<SymbolKey> &keys);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

private:
    NavigationModel &navigation_;
    bool strip_;
    std::vector<SymbolKey> keys_;
};

} // namespace Tessary
