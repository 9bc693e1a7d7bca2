/*
 * Serves a flat list of rows to Qt item views by keeping only an ordered list of symbol keys and
 * looking each symbol up in the navigation model when asked. Names, flags and renames all go
 * through that lookup, so a row can exist while its symbol is null. The key list changes through a
 * full reset or through inserted runs, both announced to the views.
 */
#include "Tessary/browserviews/SymbolGridModel.h"

#include "Tessary/browser/SymbolRenaming.h"
#include "Tessary/symbols/SymbolAccess.h"

#include <utility>

namespace Tessary {

SymbolGridModel::SymbolGridModel(NavigationModel &navigation, bool strip, QObject *parent)
    : QAbstractListModel(parent), navigation_(navigation), strip_(strip)
{
}

TskSymbolPtr SymbolGridModel::symbol(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= keys_.size())
        return nullptr;
    // A key may have no entry, or an entry holding null; both give null, so callers must check the
    // result.
    const auto &symbols = navigation_.symbolsByKey();
    const auto found = symbols.find(keys_[static_cast<std::size_t>(row)]);
    return found == symbols.end() || !found->second ? nullptr : found->second->composite();
}

// While searching, variants and symbols that have variants get the arrow, even in the strip; the
// later exclusions apply only without a search.
std::optional<VariantIndicatorStyle> SymbolGridModel::variantIndicatorStyle(const TskSymbol &symbol) const
{
    if (!navigation_.searchString().empty())
        return symbol.isVariant() || symbol.hasVariants() ? std::optional(VariantIndicatorStyle::arrow) : std::nullopt;
    // The variants of a focused symbol are shown: no card behind them.
    if (navigation_.focusedSymbol() ||
        navigation_.sidebarSelection().kind() == SidebarSelection::Case::collectionUUID || strip_)
        return std::nullopt;
    return symbol.hasVariants() ? std::optional(VariantIndicatorStyle::stack) : std::nullopt;
}

std::optional<std::string> SymbolGridModel::restrictionIcon(const TskSymbol &symbol)
{
    const auto access = SymbolAccess::make(symbol);
    if (!access || !access->useRestriction)
        return std::nullopt;
    return access->useRestriction->buttonIcon.value_or("info.circle");
}

void SymbolGridModel::showBaseSymbolVariants(const TskSymbolPtr &symbol)
{
    navigation_.showBaseSymbolVariants(symbol);
}

void SymbolGridModel::reload(std::vector<SymbolKey> keys)
{
    // A reset drops the views' selection and persistent indexes, which inserting runs keeps.
    beginResetModel();
    keys_ = std::move(keys);
    endResetModel();
}

// The keys are the whole new list, not just the added ones. With A, D held and A, B, C, D given,
// the run {1, 2} copies B and C to row 1. Each run needs a count of at least 1, or the announced
// last row precedes the first.
void SymbolGridModel::insert(const std::vector<RowRun> &runs, const std::vector<SymbolKey> &keys)
{
    // In order: each run's place counts the runs before it.
    for (const RowRun &run : runs) {
        beginInsertRows(QModelIndex(), run.first, run.first + run.count - 1);
        const auto from = keys.begin() + run.first;
        keys_.insert(keys_.begin() + run.first, from, from + run.count);
        endInsertRows();
    }
}

int SymbolGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(keys_.size());
}

QVariant SymbolGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() ||
        (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole))
        return {};
    const TskSymbolPtr symbol = this->symbol(index);
    return symbol ? QString::fromStdString(symbol->name()) : QString();
}

Qt::ItemFlags SymbolGridModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the space outside the items, so drops there are accepted too.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (isRenamable(symbol(index)))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool SymbolGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // A refused rename returns before the signal, so views are told only of names that changed.
    if (role != Qt::EditRole || !renameSymbol(symbol(index), value.toString().toStdString()))
        return false;
    emit dataChanged(index, index);
    return true;
}

Qt::DropActions SymbolGridModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

Qt::DropActions SymbolGridModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::LinkAction;
}

} // namespace Tessary
