/*
 * Presents the sidebar's rows to Qt's views as a tree that is always rebuilt whole, from the
 * loaded categories and the nested lists of the collections. A valid QModelIndex carries a raw
 * pointer to a node of the current tree, so the tree is replaced only inside a model reset, and an
 * index from before a reset must not be used after it; a row is found again through its
 * SidebarItem. Nodes hold no titles or icons: these are looked up when a view asks, so a rename
 * needs only dataChanged, while a change of structure needs a reload.
 */
#include "Tessary/shell/sidebar/SidebarOutlineModel.h"

#include "Tessary/symbols/LocalizedText.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QIcon>
#include <QMimeData>
#include <QStyle>

#include <algorithm>
#include <unordered_set>
namespace Tessary {

using Platform::Uuid;

// --- The rows ------------------------------------------------------------------

struct SidebarOutlineModel::Node {
    std::optional<SidebarItem> item; // none for the invisible root
    // Not owning: the parent owns its children through unique_ptr. Nodes stay at their address
    // when the vector grows, which keeps this pointer and those in model indexes valid.
    Node *parent = nullptr;
    // The node's position in its parent's children, set once by add. Nothing removes or reorders
    // children afterwards; doing so would make the indexes built from it wrong.
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;

    Node &add(SidebarItem child)
    {
        auto node = std::make_unique<Node>();
        node->item = std::move(child);
        node->parent = this;
        node->row = static_cast<int>(children.size());
        children.push_back(std::move(node));
        return *children.back();
    }
    // Compares items and their order, not titles, so a renamed collection still has the same
    // shape. Sizes are compared first, which keeps the loop's index within both vectors.
    bool sameShape(const Node &other) const
    {
        if (item != other.item || children.size() != other.children.size())
            return false;
        for (std::size_t index = 0; index < children.size(); ++index)
            if (!children[index]->sameShape(*other.children[index]))
                return false;
        return true;
    }
    // Searches depth first through the whole subtree. The root's item is empty and equals no
    // wanted item, so the root itself is never found.
    const Node *find(const SidebarItem &wanted) const
    {
        if (item == wanted)
            return this;
        for (const auto &child : children)
            if (const Node *found = child->find(wanted))
                return found;
        return nullptr;
    }
};

SidebarOutlineModel::SidebarOutlineModel(std::shared_ptr<NavigationModel> navigationModel,
                                         std::shared_ptr<UserSymbolCollectionsManager> collections, QObject *parent)
    : QAbstractItemModel(parent), navigationModel_(std::move(navigationModel)), collections_(std::move(collections))
{
    // From here on root_ is never null, which the other methods rely on.
    root_ = build();
    if (collections_)
        nameSink_ = collections_->collectionDidChange().sink([this](const Uuid &uuid) {
            // A collection that has no row yet gives an invalid index and is passed over; its name
            // is read when a reload adds the row.
            const QModelIndex changed = indexOf(SidebarItem::selectable(SidebarSelection::collection(uuid)));
            if (changed.isValid())
                emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
        });
}

// Defined here because destroying the root's unique_ptr needs the complete Node, which only this
// file has.
SidebarOutlineModel::~SidebarOutlineModel() = default;

// Empty until the fallback font has loaded and parsed; the section then shows its heading alone.
// Once categories exist the shape differs, so reloadIfChanged picks them up.
std::vector<TessaryShared::SymbolCategory> SidebarOutlineModel::categories() const
{
    if (!navigationModel_)
        return {};
    const auto &fallback = navigationModel_->fontPickerModel().fallback();
    if (!fallback || !fallback->hasLoaded())
        return {};
    const auto &load = fallback->innerLoad();
    if (!load || !load->parsedFont)
        return {};
    return load->parsedFont->systemMetadataStore().categories();
}

// Leaves root_ untouched, so the result can be compared with the current tree before anything is
// replaced. "Custom Symbols" is added before the collections because drop targets count it as
// child 0 of "Library".
std::unique_ptr<SidebarOutlineModel::Node> SidebarOutlineModel::build() const
{
    auto root = std::make_unique<Node>();
    Node &system = root->add(SidebarItem::header(SidebarItem::Header::systemSymbols));
    for (const auto &category : categories())
        system.add(SidebarItem::selectable(SidebarSelection::systemCategory(category.key.rawValue)));
    Node &library = root->add(SidebarItem::header(SidebarItem::Header::library));
    library.add(SidebarItem::selectable(SidebarSelection::allCustomSymbols()));
    if (!navigationModel_ || !collections_)
        return root;
    // Each collection once, at its first place depth first.
    std::unordered_set<Uuid> placed;
    // A lambda can't name itself, so it receives itself as the first argument in order to recurse.
    auto addCollections = [&](auto &self, Node &parent, const std::vector<Uuid> &uuids) -> void {
        for (const Uuid &uuid : uuids) {
            // This also ends cycles: if A lists B and B lists A, the tree gets A with B below it,
            // and the second A is skipped instead of recursing forever.
            if (!placed.insert(uuid).second)
                continue;
            Node &node = parent.add(SidebarItem::selectable(SidebarSelection::collection(uuid)));
            // Only the nested list is taken from the record, not the record itself.
            std::vector<Uuid> nested;
            // The list is copied out so that the recursion, which reads further records, runs
            // after this read has ended. If the record isn't read, the list stays empty and the
            // row has no children.
            collections_->readCollection(
                uuid, [&nested](const UserSymbolCollection &record) { nested = record.childCollectionUUIDs; });
            self(self, node, nested);
        }
    };
    addCollections(addCollections, library, collections_->rootCollectionIDs());
    return root;
}

// No item means the top level. An item without a row gives an empty list, the same as a row
// without children.
std::vector<SidebarItem> SidebarOutlineModel::children(const std::optional<SidebarItem> &item) const
{
    const Node *parent = item ? root_->find(*item) : root_.get();
    std::vector<SidebarItem> items;
    if (parent)
        for (const auto &child : parent->children)
            items.push_back(*child->item);
    return items;
}

// Skips the reset when the rows are equal, since a reset makes views drop their selection,
// expanded rows and open editor. Returns whether the reset took place, after which a caller has to
// restore such state.
bool SidebarOutlineModel::reloadIfChanged()
{
    auto fresh = build();
    if (fresh->sameShape(*root_))
        return false;
    beginResetModel();
    root_ = std::move(fresh);
    endResetModel();
    return true;
}

// Resets even when the rows are the same, so views also ask again for titles and icons.
void SidebarOutlineModel::reload()
{
    beginResetModel();
    root_ = build();
    endResetModel();
}

// Qt names the invisible root by an invalid index, so that maps to root_. A valid index must come
// from the current tree, as its pointer is used unchecked.
const SidebarOutlineModel::Node *SidebarOutlineModel::node(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<const Node *>(index.internalPointer()) : root_.get();
}

std::optional<SidebarItem> SidebarOutlineModel::item(const QModelIndex &index) const
{
    return index.isValid() ? node(index)->item : std::nullopt;
}

// The root has no parent and yields the invalid index, the reverse of what node does.
QModelIndex SidebarOutlineModel::indexOf(const Node &found) const
{
    if (!found.parent)
        return {};
    return createIndex(found.row, 0, const_cast<Node *>(&found));
}

QModelIndex SidebarOutlineModel::indexOf(const SidebarItem &wanted) const
{
    const Node *found = root_->find(wanted);
    return found ? indexOf(*found) : QModelIndex();
}

std::string SidebarOutlineModel::title(const SidebarItem &item) const
{
    if (item.isHeader(SidebarItem::Header::systemSymbols))
        return localized("Tessary", "Categories header section title in sidebar");
    if (item.isHeader(SidebarItem::Header::library))
        return localized("Library", "Library header section title in sidebar");
    // Both headings have returned by now, so the item holds a selection and the dereference in the
    // last line is valid.
    if (const auto uuid = item.collectionUUID()) {
        std::string name;
        if (!collections_ ||
            !collections_->readCollection(*uuid, [&name](const UserSymbolCollection &record) { name = record.displayName; }))
            return localized("Unknown Collection", "placeholder if a collection's name can't be loaded (which should "
                                                   "hopefully never happen)");
        return name;
    }
    return navigationModel_ ? navigationModel_->title(*item.selection()) : std::string();
}

// Returns the normalized name to store, or nothing when it is empty or a sibling has it. A
// collection without a path has no siblings to compare with, so its name is accepted.
std::optional<std::string> SidebarOutlineModel::acceptedName(const Uuid &uuid, const std::string &text) const
{
    const std::string name = normalizedCollectionName(text);
    if (name.empty() || !collections_)
        return std::nullopt;
    const auto path = collections_->collectionIDPath(uuid);
    if (!path)
        return name;
    // The collection is its own sibling: its unchanged name is refused too.
    for (const Uuid &sibling : collections_->siblingCollections(IndexPath(path->begin(), path->end() - 1))) {
        bool taken = false;
        collections_->readCollection(
            sibling, [&](const UserSymbolCollection &record) { taken = record.displayName == name; });
        if (taken)
            return std::nullopt;
    }
    return name;
}

QModelIndex SidebarOutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *owner = node(parent);
    // Rejecting negative rows first makes the cast to size_t sound; -1 would otherwise turn into a
    // huge number.
    if (column != 0 || row < 0 || static_cast<std::size_t>(row) >= owner->children.size())
        return {};
    return createIndex(row, 0, owner->children[row].get());
}

QModelIndex SidebarOutlineModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    // For a top-level row the owner is the root, which indexOf turns into the invalid index that
    // Qt expects there.
    const Node *owner = node(child)->parent;
    return owner ? indexOf(*owner) : QModelIndex();
}

int SidebarOutlineModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(node(parent)->children.size());
}

int SidebarOutlineModel::columnCount(const QModelIndex &) const { return 1; }

QIcon SidebarOutlineModel::standardIcon(QStyle::StandardPixmap which) const
{
    // The style makes the icon anew at every call, and the rows ask at every layout.
    QStyle *style = QApplication::style();
    // Icons belong to the style that made them, so a change of style empties the cache.
    if (style != iconStyle_) {
        standardIcons_.clear();
        iconStyle_ = style;
    }
    // One lookup serves both cases: a missing entry is added as an empty icon and filled just
    // below, an existing one is left alone.
    const auto [at, added] = standardIcons_.try_emplace(which);
    if (added)
        at->second = style->standardIcon(which);
    return at->second;
}

QVariant SidebarOutlineModel::data(const QModelIndex &index, int role) const
{
    const auto shown = item(index);
    if (!shown)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return QString::fromStdString(title(*shown));
    case Qt::FontRole:
        // Only the two headings hold no selection; they are drawn bold.
        if (!shown->selection()) {
            QFont font = QApplication::font();
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::DecorationRole: {
        const SidebarSelection *selection = shown->selection();
        if (!selection)
            return {};
        switch (selection->kind()) {
        case SidebarSelection::Case::collectionUUID:
            return standardIcon(QStyle::SP_DirIcon);
        case SidebarSelection::Case::customCategoryKey:
            return standardIcon(QStyle::SP_FileDialogListView);
        case SidebarSelection::Case::systemCategoryKey:
            // Leaves the switch only, going on to search the categories for this key.
            break;
        }
        for (const auto &category : categories()) {
            if (category.key.rawValue != *selection->key())
                continue;
            const auto image = category.imagePath(false);
            // Ends the search, so a category without an image gets the same standard icon as a key
            // that isn't found.
            if (!image)
                break;
            // The inverse image serves a dark appearance always, a light one
            // on a selected row.
            const auto inverse = category.imagePath(true);
            // Lightness runs from 0 to 255: a window colour of 30 counts as dark, one of 240 as
            // light.
            const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
            // Without an inverse image the plain one serves a dark appearance too.
            QIcon icon(QString::fromStdString((dark && inverse ? *inverse : *image).string()));
            if (inverse)
                icon.addFile(QString::fromStdString(inverse->string()), {}, QIcon::Selected);
            return icon;
        }
        return standardIcon(QStyle::SP_FileDialogDetailedView);
    }
    default:
        return {};
    }
}

// Returning false keeps the old name, for rows that are no collection as well as for names
// acceptedName refuses. What is stored is the normalized name, not the typed text. No dataChanged
// is emitted here; that happens in the constructor's sink when the manager reports the change.
bool SidebarOutlineModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const auto edited = item(index);
    const auto uuid = edited ? edited->collectionUUID() : std::nullopt;
    if (role != Qt::EditRole || !uuid || !collections_)
        return false;
    const auto name = acceptedName(*uuid, value.toString().toStdString());
    if (!name)
        return false;
    return collections_->modifyCollection(*uuid, [&name](UserSymbolCollection &record) { record.displayName = *name; });
}

// Headings can take drops but can't be selected; only collections can be renamed and dragged. The
// empty area accepts drops at this level, though validateSidebarDrop refuses a proposal without an
// item.
Qt::ItemFlags SidebarOutlineModel::flags(const QModelIndex &index) const
{
    const auto shown = item(index);
    if (!shown)
        return Qt::ItemIsDropEnabled;
    if (!shown->selection())
        return Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (shown->collectionUUID())
        flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    return flags;
}

// These are the formats the drop rules look for: symbols, collections and, as a URI list, files. A
// new kind of drop has to be added here as well as to the rules.
QStringList SidebarOutlineModel::mimeTypes() const
{
    return {symbolIdentifierPasteboardType().mimeType(), collectionUUIDPasteboardType().mimeType(),
            QStringLiteral("text/uri-list")};
}

QMimeData *SidebarOutlineModel::mimeData(const QModelIndexList &indexes) const
{
    // Collections only; in the order of the rows.
    QModelIndexList sorted = indexes;
    std::sort(sorted.begin(), sorted.end());
    std::vector<Uuid> uuids;
    for (const QModelIndex &index : sorted)
        if (const auto shown = item(index))
            if (const auto uuid = shown->collectionUUID())
                uuids.push_back(*uuid);
    // With a null result Qt starts no drag. Otherwise the caller takes ownership of the new
    // object.
    if (uuids.empty())
        return nullptr;
    auto *data = new QMimeData;
    writeCollectionUUIDs(*data, uuids);
    return data;
}

// Collections dragged from here are only moved. Drops also allow copying, the operation the rules
// give for symbols and SVG files.
Qt::DropActions SidebarOutlineModel::supportedDragActions() const { return Qt::MoveAction; }

Qt::DropActions SidebarOutlineModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }

} // namespace Tessary
