// The list's item model: the sorted symbols as top-level rows, a base
// symbol's variants as its children (not in search results or user
// collections), five columns; a snapshot taken at each reset.
#pragma once

#include "Tessary/browser/RowInsertions.h"
#include "Tessary/shell/list/GlyphListViewController.h"
#include "Tessary/browser/SymbolRenaming.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolAccess.h"
#include "Tessary/views/SymbolImages.h"
#include "platform/support/Fatal.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

#include <vector>

namespace Tessary {

// The key a row stands for: that of the shown symbol, not of its composite twin.
SymbolKey rowKey(const TskSymbol &symbol);
// The versions a symbol is available in, as the Available column shows them.
QString availabilityText(const TskSymbol &symbol);

// --- The model --------------------------------------------------------------

// Top-level rows are the sorted symbols (internal id 0); a variant row's
// internal id is its base row plus one. Everything it answers comes from the
// snapshot taken at the last reset.
class SymbolListModel final : public QAbstractItemModel {
public:
    SymbolListModel(GlyphListViewController &controller, QObject *parent)
        : QAbstractItemModel(parent), controller_(controller)
    {
    }

    void reset(bool searching, bool inCollection)
    {
        beginResetModel();
        searching_ = searching;
        inCollection_ = inCollection;
        children_.assign(controller_.sortedSymbols().size(), std::nullopt);
        endResetModel();
    }

    // The sorted symbols gained these top-level rows; the others stay, and
    // with them the view's selection, expanded rows and scroll position.
    void insert(const std::vector<RowRun> &runs)
    {
        for (const RowRun &run : runs) {
            beginInsertRows(QModelIndex(), run.first, run.first + run.count - 1);
            children_.insert(children_.begin() + run.first, static_cast<std::size_t>(run.count), std::nullopt);
            endInsertRows();
        }
    }

    bool searching() const { return searching_; }

    // The base symbol's variant rows may exist (not while searching, not in
    // a collection).
    bool isExpandable(const TskSymbol &symbol) const { return !searching_ && !inCollection_ && symbol.hasVariants(); }

    TskSymbolPtr symbol(const QModelIndex &index) const
    {
        if (!index.isValid())
            return nullptr;
        const auto &top = controller_.sortedSymbols();
        if (index.internalId() == 0)
            return static_cast<std::size_t>(index.row()) < top.size() ? top[static_cast<std::size_t>(index.row())]
                                                                       : nullptr;
        const auto &variants = children(static_cast<int>(index.internalId() - 1));
        return static_cast<std::size_t>(index.row()) < variants.size() ? variants[static_cast<std::size_t>(index.row())]
                                                                        : nullptr;
    }

    // The composite forms of the variants of a top-level row that have a
    // symbol object; computed once per reset.
    const std::vector<TskSymbolPtr> &children(int row) const
    {
        static const std::vector<TskSymbolPtr> none;
        if (row < 0 || static_cast<std::size_t>(row) >= children_.size())
            return none;
        auto &slot = children_[static_cast<std::size_t>(row)];
        if (!slot) {
            slot.emplace();
            const TskSymbolPtr &base = controller_.sortedSymbols()[static_cast<std::size_t>(row)];
            if (isExpandable(*base))
                if (const auto keys = base->variantSymbolKeys()) {
                    const auto &objects = controller_.navigationModel().symbolsByKey();
                    for (const SymbolKey &key : *keys)
                        if (const auto found = objects.find(key); found != objects.end())
                            slot->push_back(found->second->composite());
                }
        }
        return *slot;
    }

    QModelIndex index(int row, int column, const QModelIndex &parent) const override
    {
        if (!hasIndex(row, column, parent))
            return {};
        if (!parent.isValid())
            return createIndex(row, column, quintptr(0));
        // Broken invariants: the child counts are 0 in both cases.
        if (searching_)
            TESSARY_FATAL("Outline view requesting child of item during search when no children should exist");
        if (parent.internalId() != 0)
            TESSARY_FATAL("Outline view asking for child of symbol with no variants");
        return createIndex(row, column, quintptr(parent.row() + 1));
    }

    QModelIndex parent(const QModelIndex &child) const override
    {
        if (!child.isValid() || child.internalId() == 0)
            return {};
        return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
    }

    int rowCount(const QModelIndex &parent) const override
    {
        if (!parent.isValid())
            return static_cast<int>(controller_.sortedSymbols().size());
        if (parent.column() != 0 || parent.internalId() != 0 || searching_)
            return 0;
        return static_cast<int>(children(parent.row()).size());
    }

    int columnCount(const QModelIndex &) const override { return GlyphListViewController::columnCount; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        switch (section) {
        case GlyphListViewController::glyphColumn: return QString();
        case GlyphListViewController::nameColumn: return text("Name", "list column title");
        case GlyphListViewController::availableColumn: return text("Available", "list column title");
        case GlyphListViewController::unicodeColumn: return text("Unicode", "list column title");
        case GlyphListViewController::restrictedColumn:
            return text("Usage Restrictions",
                        "Label for header in inspector sidebar that shows any usage restrictions for the selected symbols");
        default: return {};
        }
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const TskSymbolPtr symbol = this->symbol(index);
        if (!symbol)
            return {};
        switch (index.column()) {
        case GlyphListViewController::glyphColumn:
            if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
                return QString::fromStdString(symbol->name());
            break;
        case GlyphListViewController::nameColumn:
            if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
                return QString::fromStdString(symbol->name());
            break;
        case GlyphListViewController::availableColumn:
            if (role == Qt::DisplayRole)
                return availabilityText(*symbol);
            break;
        case GlyphListViewController::unicodeColumn:
            if (role == Qt::DisplayRole)
                return QString::fromStdString(unicodeText(symbol->publicScalars()));
            if (role == Qt::FontRole)
                return QFontDatabase::systemFont(QFontDatabase::FixedFont);
            break;
        case GlyphListViewController::restrictedColumn:
            if (const auto restriction = useRestriction(*symbol)) {
                if (role == Qt::DecorationRole)
                    return symbolIcon(*restriction->buttonIcon, QApplication::palette());
                if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
                    return QString::fromStdString(restriction->label);
            }
            break;
        default:
            break;
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        if (index.column() == GlyphListViewController::nameColumn && isRenamable(symbol(index)))
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || index.column() != GlyphListViewController::nameColumn)
            return false;
        if (!renameSymbol(symbol(index), value.toString().toStdString()))
            return false;
        emit dataChanged(index, index);
        return true;
    }

    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::LinkAction; }

    static std::optional<SymbolAccess::UseRestriction> useRestriction(const TskSymbol &symbol)
    {
        const auto access = SymbolAccess::make(symbol);
        if (!access || !access->useRestriction || !access->useRestriction->buttonIcon)
            return std::nullopt;
        return access->useRestriction;
    }

private:
    static QString text(const char *key, const char *comment) { return QString::fromStdString(localized(key, comment)); }

    GlyphListViewController &controller_;
    bool searching_ = false;
    bool inCollection_ = false;
    mutable std::vector<std::optional<std::vector<TskSymbolPtr>>> children_;
};

} // namespace Tessary
