// The list's item model: the sorted symbols as top-level rows, a base
// symbol's variants as its children (not in search results or user
// collections), five columns; a snapshot taken at each reset, which keeps
// the rows it shows and reads the variants' symbols from the navigation
// model.
#pragma once

#include "Tessary/browser/NavigationModel.h"
#include "Tessary/browser/RowInsertions.h"
#include "Tessary/symbols/SymbolAccess.h"

#include <QAbstractItemModel>

#include <optional>
#include <string>
#include <vector>

namespace Tessary {

// The key a row stands for: that of the shown symbol, not of its composite twin.
SymbolKey rowKey(const TskSymbol &symbol);
// The versions a symbol is available in, as the Available column shows them.
QString availabilityText(const TskSymbol &symbol);
// "U+" and the code point in upper-case hexadecimal, at least five digits,
// for each code point, joined with ", ".
std::string unicodeText(const std::vector<char32_t> &scalars);

// The list's columns, whose names the model, its delegate and the browser share.
struct ListColumns {
    enum Column { glyphColumn, nameColumn, availableColumn, unicodeColumn, restrictedColumn, columnCount };
};

// Top-level rows are the sorted symbols (internal id 0); a variant row's
// internal id is its base row plus one. Everything it answers comes from the
// snapshot taken at the last reset.
class SymbolListModel final : public QAbstractItemModel, public ListColumns {
public:
    SymbolListModel(NavigationModel &navigation, QObject *parent);

    // The top-level rows, in display order.
    const std::vector<TskSymbolPtr> &rows() const { return rows_; }
    // The rows are these symbols now, listed while searching or in a collection.
    void reset(std::vector<TskSymbolPtr> rows, bool searching, bool inCollection);
    // The top-level rows gained these rows (their places among `rows`); the
    // others stay, and with them the view's selection, expanded rows and
    // scroll position.
    void insert(const std::vector<RowRun> &runs, const std::vector<TskSymbolPtr> &rows);

    bool searching() const { return searching_; }
    // The base symbol's variant rows may exist (not while searching, not in
    // a collection).
    bool isExpandable(const TskSymbol &symbol) const { return !searching_ && !inCollection_ && symbol.hasVariants(); }

    TskSymbolPtr symbol(const QModelIndex &index) const;
    // The composite forms of the variants of a top-level row that have a
    // symbol object; computed once per reset.
    const std::vector<TskSymbolPtr> &children(int row) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

    // The notice of a symbol whose use is restricted, when it has a button.
    static std::optional<SymbolAccess::UseRestriction> useRestriction(const TskSymbol &symbol);

private:
    NavigationModel &navigation_;
    std::vector<TskSymbolPtr> rows_;
    bool searching_ = false;
    bool inCollection_ = false;
    mutable std::vector<std::optional<std::vector<TskSymbolPtr>>> children_;
};

} // namespace Tessary
