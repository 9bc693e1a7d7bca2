/*
 * Presents a snapshot of symbols as a tree of two levels: rows_ on top, and below each base symbol
 * its variants, fetched from the navigation model when first asked for and kept in children_ at
 * the base's position. An index needs no node object, since its internal id tells its place: 0 for
 * a top-level row, otherwise the base's row plus one. rows_ and children_ must therefore stay
 * equally long and in the same order through reset() and insert(). While a search runs no row
 * reports children.
 */
#include "Tessary/shell/list/SymbolListModel.h"

#include "Tessary/browser/SymbolRenaming.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/views/SymbolImages.h"
#include "TessaryShared/catalogue/SymbolFeature.h"
#include "platform/support/Fatal.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace Tessary {

namespace {

QString columnTitle(const char *key, const char *comment)
{
    return QString::fromStdString(localized(key, comment));
}

} // namespace

// Keys by the non-composite form, because rows may hold the composite one, as children() stores
// it.
SymbolKey rowKey(const TskSymbol &symbol)
{
    return symbol.nonComposite()->symbolKey();
}

// Without system metadata, or without availability for the name feature, the text is empty and the
// cell stays blank.
QString availabilityText(const TskSymbol &symbol)
{
    const auto metadata = symbol.systemMetadata();
    if (!metadata)
        return {};
    const auto availability = metadata->availability(TessaryShared::SymbolFeature::name);
    if (!availability)
        return {};
    QStringList parts;
    for (const std::string &text : availability->availabilityStrings())
        parts << QString::fromStdString(text);
    return parts.join(QStringLiteral(", "));
}

// Pads to at least five hex digits: 0x41 and 0x100000 give "U+00041, U+100000". Even a full 32-bit
// value needs only 11 bytes with its terminator, so the buffer holds it. No scalars give an empty
// text.
std::string unicodeText(const std::vector<char32_t> &scalars)
{
    std::string text;
    for (const char32_t scalar : scalars) {
        char entry[16];
        std::snprintf(entry, sizeof entry, "U+%05X", static_cast<unsigned>(scalar));
        if (!text.empty())
            text += ", ";
        text += entry;
    }
    return text;
}

SymbolListModel::SymbolListModel(NavigationModel &navigation, QObject *parent)
    : QAbstractItemModel(parent), navigation_(navigation)
{
}

// The flags change inside the reset together with the rows, since searching_ decides whether rows
// have children. Empty slots make the variants be looked up again on demand.
void SymbolListModel::reset(std::vector<TskSymbolPtr> rows, bool searching, bool inCollection)
{
    beginResetModel();
    rows_ = std::move(rows);
    searching_ = searching;
    inCollection_ = inCollection;
    children_.assign(rows_.size(), std::nullopt);
    endResetModel();
}

// The rows passed are the complete new list, not just the added ones, as run.first indexes both
// lists. Going from A, D to A, B, C, D, E takes the runs (1, 2) and (4, 1): B and C go in at 1,
// then E at 4. Runs must ascend and have a count of at least 1, because Qt takes an inclusive last
// row.
void SymbolListModel::insert(const std::vector<RowRun> &runs, const std::vector<TskSymbolPtr> &rows)
{
    // In order: each run's place counts the runs before it.
    for (const RowRun &run : runs) {
        beginInsertRows(QModelIndex(), run.first, run.first + run.count - 1);
        const auto from = rows.begin() + run.first;
        rows_.insert(rows_.begin() + run.first, from, from + run.count);
        children_.insert(children_.begin() + run.first, static_cast<std::size_t>(run.count), std::nullopt);
        endInsertRows();
    }
}

// An id of 3 with row 1 means the second variant of top-level row 2. A row past the end gives null
// instead of reading outside the vector.
TskSymbolPtr SymbolListModel::symbol(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    if (index.internalId() == 0)
        return static_cast<std::size_t>(index.row()) < rows_.size() ? rows_[static_cast<std::size_t>(index.row())]
                                                                     : nullptr;
    const auto &variants = children(static_cast<int>(index.internalId() - 1));
    return static_cast<std::size_t>(index.row()) < variants.size() ? variants[static_cast<std::size_t>(index.row())]
                                                                    : nullptr;
}

// The reference points into children_, so it must not be held across reset() or insert(). A row
// out of range gets a shared empty list.
const std::vector<TskSymbolPtr> &SymbolListModel::children(int row) const
{
    static const std::vector<TskSymbolPtr> none;
    if (row < 0 || static_cast<std::size_t>(row) >= children_.size())
        return none;
    auto &slot = children_[static_cast<std::size_t>(row)];
    if (!slot) {
        // Filled before the lookup, so a symbol without variants keeps an empty list and is not
        // looked up again.
        slot.emplace();
        const TskSymbolPtr &base = rows_[static_cast<std::size_t>(row)];
        if (isExpandable(*base))
            if (const auto keys = base->variantSymbolKeys()) {
                // Variants keep the order of the base's keys; a key the navigation model does not
                // hold is skipped, so there can be fewer rows than keys.
                const auto &objects = navigation_.symbolsByKey();
                for (const SymbolKey &key : *keys)
                    if (const auto found = objects.find(key); found != objects.end())
                        slot->push_back(found->second->composite());
            }
    }
    return *slot;
}

QModelIndex SymbolListModel::index(int row, int column, const QModelIndex &parent) const
{
    // Checks against rowCount() and columnCount(), so a parent without children ends here and
    // never reaches the fatal errors below.
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr(0));
    // Broken invariants: the child counts are 0 in both cases.
    if (searching_)
        TESSARY_FATAL("Outline view requesting child of item during search when no children should exist");
    if (parent.internalId() != 0)
        TESSARY_FATAL("Outline view asking for child of symbol with no variants");
    // The plus one keeps 0 free for the top level: variants of row 0 carry id 1.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex SymbolListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // Undoes the plus one of index(). The parent is in column 0, the only column for which
    // rowCount() reports children.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int SymbolListModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return static_cast<int>(rows_.size());
    // Other columns, variants and searches have no children. Testing this before children() also
    // spares the variant lookup during a search.
    if (parent.column() != 0 || parent.internalId() != 0 || searching_)
        return 0;
    return static_cast<int>(children(parent.row()).size());
}

int SymbolListModel::columnCount(const QModelIndex &) const
{
    return ListColumns::columnCount;
}

QVariant SymbolListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case glyphColumn: return QString();
    case nameColumn: return columnTitle("Name", "list column title");
    case availableColumn: return columnTitle("Available", "list column title");
    case unicodeColumn: return columnTitle("Unicode", "list column title");
    case restrictedColumn:
        return columnTitle("Usage Restrictions",
                           "Label for header in inspector sidebar that shows any usage restrictions for the selected symbols");
    default: return {};
    }
}

QVariant SymbolListModel::data(const QModelIndex &index, int role) const
{
    const TskSymbolPtr symbol = this->symbol(index);
    if (!symbol)
        return {};
    switch (index.column()) {
    case glyphColumn:
        // No display text here, as the delegate paints the glyph; the name still serves tooltips
        // and screen readers.
        if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
            return QString::fromStdString(symbol->name());
        break;
    case nameColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
            return QString::fromStdString(symbol->name());
        break;
    case availableColumn:
        if (role == Qt::DisplayRole)
            return availabilityText(*symbol);
        break;
    case unicodeColumn:
        if (role == Qt::DisplayRole)
            return QString::fromStdString(unicodeText(symbol->publicScalars()));
        // Equal digit widths let the code points line up from row to row.
        if (role == Qt::FontRole)
            return QFontDatabase::systemFont(QFontDatabase::FixedFont);
        break;
    case restrictedColumn:
        if (const auto restriction = useRestriction(*symbol)) {
            // useRestriction() returns a value only when there is an icon, so it can be
            // dereferenced. The delegate treats a cell with this decoration as clickable.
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

Qt::ItemFlags SymbolListModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the space outside the rows, where drops must be possible too.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == nameColumn && isRenamable(symbol(index)))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool SymbolListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // An invalid index has column -1, so it is turned away here as well.
    if (role != Qt::EditRole || index.column() != nameColumn)
        return false;
    // A refused rename returns false and signals no change, so the view goes on showing the
    // symbol's present name.
    if (!renameSymbol(symbol(index), value.toString().toStdString()))
        return false;
    emit dataChanged(index, index);
    return true;
}

Qt::DropActions SymbolListModel::supportedDragActions() const
{
    // Copy only: a move would have the view remove the dragged rows from the model.
    return Qt::CopyAction;
}

Qt::DropActions SymbolListModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::LinkAction;
}

// A restriction without a button icon counts as none, so its row gets neither decoration nor
// tooltip, and a click there does not open the legal text.
std::optional<SymbolAccess::UseRestriction> SymbolListModel::useRestriction(const TskSymbol &symbol)
{
    const auto access = SymbolAccess::make(symbol);
    if (!access || !access->useRestriction || !access->useRestriction->buttonIcon)
        return std::nullopt;
    return access->useRestriction;
}

} // namespace Tessary
