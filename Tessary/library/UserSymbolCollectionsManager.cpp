/*
 * Keeps the user's collections as a tree spread over records: a list of root identifiers, and in a
 * record the identifiers of its children. A node is only a handle of manager and identifier, so
 * the TreeNode algorithms read and write the stored lists through children() and setChildren(),
 * with no second tree to keep in step. Edits first turn identifiers into index paths, then change
 * records and child lists. Duplicating and moving also number a name that a sibling already bears.
 */
#include "Tessary/library/UserSymbolCollectionsManager.h"

#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/ParsedFont.h"

#include <algorithm>
#include <unordered_set>

namespace Tessary {

std::vector<UserSymbolCollectionTreeNode> UserSymbolCollectionTreeNode::children() const
{
    std::vector<Platform::Uuid> ids;
    // The node without an identifier is the root; it has no record, and its children are the
    // manager's root list.
    if (!id_) {
        ids = manager_->rootCollectionIDs();
    } else {
        // When the record does not read, the callback is not run and ids stays empty, so the node
        // counts as childless.
        manager_->readCollection(*id_, [&ids](const UserSymbolCollection &record) { ids = record.childCollectionUUIDs; });
    }
    std::vector<UserSymbolCollectionTreeNode> nodes;
    nodes.reserve(ids.size());
    for (const Platform::Uuid &uuid : ids)
        nodes.emplace_back(*manager_, uuid);
    return nodes;
}

void UserSymbolCollectionTreeNode::setChildren(std::vector<UserSymbolCollectionTreeNode> children)
{
    std::vector<Platform::Uuid> ids;
    // A node without an identifier stands for the root and cannot be stored as a child, so it is
    // dropped.
    for (const UserSymbolCollectionTreeNode &child : children)
        if (child.id())
            ids.push_back(*child.id());
    if (!id_)
        manager_->setRootCollectionIDs(std::move(ids));
    else
        manager_->modifyCollection(*id_, [&ids](UserSymbolCollection &record) { record.childCollectionUUIDs = ids; });
}

bool UserSymbolCollectionsManager::readCollection(const Platform::Uuid &uuid,
                                                  const std::function<void(const UserSymbolCollection &)> &look) const
{
    const std::optional<UserSymbolCollection> record = collection(uuid);
    if (record)
        look(*record);
    return record.has_value();
}

bool UserSymbolCollectionsManager::modifyCollection(const Platform::Uuid &uuid,
                                                    const std::function<void(UserSymbolCollection &)> &change)
{
    std::optional<UserSymbolCollection> record = collection(uuid);
    if (!record)
        return false;
    // The change is made on a copy and takes effect only through setCollection(), so a caller must
    // not keep the reference it is given.
    change(*record);
    setCollection(uuid, std::move(record));
    return true;
}

Platform::Uuid UserSymbolCollectionsManager::availableUUID()
{
    for (;;) {
        // Drawn again as long as a record already reads under the identifier, since storing under
        // it would replace that record.
        const Platform::Uuid uuid = Platform::Uuid::random();
        if (!collection(uuid))
            return uuid;
    }
}

std::vector<Platform::Uuid> UserSymbolCollectionsManager::siblingCollections(const IndexPath &parentIndexPath)
{
    std::vector<Platform::Uuid> ids;
    // The empty path gives the root collections, a path that leaves the tree an empty list.
    // Dereferencing the identifier holds because children() makes nodes with identifiers only.
    if (const auto parent = TreeNode::node(rootNode(), parentIndexPath))
        for (const UserSymbolCollectionTreeNode &child : parent->children())
            ids.push_back(*child.id());
    return ids;
}

std::optional<IndexPath> UserSymbolCollectionsManager::collectionIDPath(const Platform::Uuid &uuid)
{
    // Node identifiers are optional, so the one sought is wrapped to compare with them; the root's
    // empty identifier cannot match it.
    return TreeNode::indexPathForDescendant(rootNode(), std::optional<Platform::Uuid>(uuid));
}

namespace {

// The name itself when none of the collections bears it, else the name made
// by numbered(N) for the first N from 2 that none bears. Records that do not
// read take no part.
std::string freeName(const UserSymbolCollectionsManager &manager, const std::vector<Platform::Uuid> &among,
                     const std::string &name, const std::function<std::string(unsigned long)> &numbered)
{
    std::unordered_set<std::string> taken;
    for (const Platform::Uuid &uuid : among)
        if (const auto record = manager.collection(uuid))
            taken.insert(record->displayName);
    std::string candidate = name;
    // With "Work" and "Work 2" taken, "Work" leads to "Work 2" and then to "Work 3". The loop ends
    // only if numbered gives a different name for each number.
    for (unsigned long n = 2; taken.contains(candidate); ++n)
        candidate = numbered(n);
    return candidate;
}

std::function<std::string(unsigned long)> spaceNumbered(const std::string &name)
{
    // The name is captured by value because the returned function outlives the reference. A number
    // already in it is kept: "Work 2" is numbered as "Work 2 2".
    return [name](unsigned long n) { return name + " " + std::to_string(n); };
}

} // namespace

std::string UserSymbolCollectionsManager::newCollectionName() const
{
    // Compared with the root collections only, as makeCollection() adds there; a nested collection
    // may bear the same name.
    return freeName(
        *this, rootCollectionIDs(),
        localized("New Collection", "Label used when creating new collection, when no existing collections already use this name."),
        [](unsigned long n) {
            return localizedCount("New Collection %lu",
                                  "Label used when creating new collections. When more than 1 collection, count+1 is "
                                  "appended at the end",
                                  n);
        });
}

std::string UserSymbolCollectionsManager::firstFreeName(const std::string &name,
                                                        const std::vector<Platform::Uuid> &among) const
{
    return freeName(*this, among, name, spaceNumbered(name));
}

Platform::Uuid UserSymbolCollectionsManager::makeCollection()
{
    // With three root collections the path is {3}, just past the last, so the new one is appended.
    // The result can be dereferenced because the parent is the root, which is found without a
    // record.
    return *insertCollection(UserSymbolCollection(newCollectionName()), IndexPath{rootCollectionIDs().size()});
}

std::optional<Platform::Uuid> UserSymbolCollectionsManager::insertCollection(const UserSymbolCollection &collection,
                                                                             const IndexPath &path)
{
    const IndexPath parentPath = path.empty() ? IndexPath{} : IndexPath(path.begin(), path.end() - 1);
    const auto parent = TreeNode::node(rootNode(), parentPath);
    if (!parent)
        return std::nullopt;
    if (parent->id() && !this->collection(*parent->id()))
        return std::nullopt; // a parent whose record does not read cannot take children
    IndexPath place = path;
    // An offset beyond the children means the end: with two children, 5 becomes 2.
    // insertDescendants() would refuse it, and by then the record is stored.
    if (!place.empty())
        place.back() = std::min(place.back(), parent->children().size());
    const Platform::Uuid uuid = availableUUID();
    // The record is stored before a child list names it, so the tree does not point to a record
    // that is not there yet.
    setCollection(uuid, collection);
    TreeNode::insertDescendants(rootNode(), {UserSymbolCollectionTreeNode(*this, uuid)}, place);
    return uuid;
}

void UserSymbolCollectionsManager::removeCollection(const IndexPath &path)
{
    if (path.empty())
        return;
    const auto node = TreeNode::node(rootNode(), path);
    if (!node)
        return;
    // Gathered before anything is deleted: children() reads the records, so once a parent's record
    // is gone, what lies below it can no longer be found.
    std::vector<Platform::Uuid> nested;
    TreeNode::forEachUniqueDescendant(*node, [&nested](const std::optional<Platform::Uuid> &id, const IndexPath &) {
        if (id)
            nested.push_back(*id);
        return true;
    });
    setCollection(*node->id(), std::nullopt);
    for (const Platform::Uuid &uuid : nested)
        setCollection(uuid, std::nullopt);
    // Only the top node is taken out of a child list; the nested ones were listed in the records
    // just deleted.
    TreeNode::removeDescendants(rootNode(), {path});
}

void UserSymbolCollectionsManager::removeCollectionID(const Platform::Uuid &uuid)
{
    if (const auto path = collectionIDPath(uuid))
        removeCollection(*path);
}

std::optional<Platform::Uuid> UserSymbolCollectionsManager::duplicateCollectionID(const Platform::Uuid &uuid)
{
    const auto path = collectionIDPath(uuid);
    if (!path)
        return std::nullopt;
    const auto source = collection(uuid);
    if (!source)
        return std::nullopt;
    const std::vector<Platform::Uuid> siblings = siblingCollections(IndexPath(path->begin(), path->end() - 1));
    // The source is among the siblings, so a copy of "Work" becomes "Work 2" or a later number.
    // Name and symbols are copied, child collections are not.
    UserSymbolCollection copy(firstFreeName(source->displayName, siblings));
    copy.symbolIDs = source->symbolIDs;
    IndexPath place = *path;
    // Places the copy right after its source: {1, 2} becomes {1, 3}.
    ++place.back();
    return insertCollection(copy, place);
}

bool UserSymbolCollectionsManager::moveCollectionIDs(const std::vector<Platform::Uuid> &uuids,
                                                     const std::optional<Platform::Uuid> &parent, std::size_t index)
{
    IndexPath parentPath;
    if (parent) {
        const auto place = collectionIDPath(*parent);
        if (!place)
            return false;
        parentPath = *place;
    }
    std::vector<IndexPath> sources;
    std::vector<Platform::Uuid> moving;
    for (const Platform::Uuid &uuid : uuids) {
        // An identifier given twice is taken once, as moveDescendants() would insert the node once
        // for each path. Identifiers not in the tree are passed over.
        if (std::find(moving.begin(), moving.end(), uuid) != moving.end())
            continue;
        if (const auto place = collectionIDPath(uuid)) {
            sources.push_back(*place);
            moving.push_back(uuid);
        }
    }
    // Nothing to move is no move.
    if (sources.empty())
        return false;
    IndexPath destination = parentPath;
    // The index counts the children as they are before the move. With A, B, C at the root, moving
    // A to 2 gives B, A, C, because moveDescendants() subtracts the moved nodes that stood before
    // the index.
    destination.push_back(index);
    // Refuse before renaming anything when the destination is no place.
    const auto destinationParent = TreeNode::node(rootNode(), parentPath);
    if (!destinationParent || index > destinationParent->children().size())
        return false;

    std::vector<Platform::Uuid> siblings = siblingCollections(parentPath);
    for (const Platform::Uuid &uuid : moving) {
        // A collection that stays under the same parent keeps its name; only newcomers are
        // numbered.
        if (std::find(siblings.begin(), siblings.end(), uuid) != siblings.end())
            continue;
        const auto record = collection(uuid);
        if (!record)
            continue;
        const std::string name = firstFreeName(record->displayName, siblings);
        modifyCollection(uuid, [&name](UserSymbolCollection &changed) { changed.displayName = name; });
        // Added once its new name is stored, since the next round reads the names from the
        // records. Two collections called "Work" thus arrive as "Work" and "Work 2".
        siblings.push_back(uuid);
    }
    return TreeNode::moveDescendants(rootNode(), sources, destination);
}

void UserSymbolCollectionsManager::updateAliases(const Platform::Uuid &uuid, const ParsedFont &font)
{
    auto record = collection(uuid);
    if (!record)
        return;
    std::unordered_set<TskSymbol::Identifier> modern;
    for (const TskSymbol::Identifier &id : record->symbolIDs) {
        const auto name = id.systemName();
        const auto current = name ? font.systemMetadataStore().modernSystemName(*name) : std::nullopt;
        // Identifiers without a system name, or without a modern one in this font, are kept as
        // they are. Two old names with the same modern name merge into one entry of the set.
        modern.insert(current ? TskSymbol::Identifier::systemName(*current) : id);
    }
    record->symbolIDs = std::move(modern);
    // The update is stored without an undo step. Registration must be enabled again after
    // setCollection(), or later edits would not be recorded either.
    if (undoManager())
        undoManager()->disableUndoRegistration();
    setCollection(uuid, std::move(record));
    if (undoManager())
        undoManager()->enableUndoRegistration();
}

const DamagedItems &UserSymbolCollectionsManager::damagedItems() const
{
    // Static, so that the returned reference outlives the call.
    static const DamagedItems none;
    return none;
}

std::string normalizedCollectionName(const std::string &name)
{
    // Trimmed at both ends, split at line breaks, empty pieces dropped,
    // joined by one space; other control characters are not kept (a tab
    // becomes a space).
    auto isBreak = [](char c) { return c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    auto isSpace = [&isBreak](char c) { return c == ' ' || c == '\t' || isBreak(c); };
    std::size_t first = 0, last = name.size();
    while (first < last && isSpace(name[first]))
        ++first;
    while (last > first && isSpace(name[last - 1]))
        --last;
    // The piece collects text up to a line break. "Work\r\nhome" gives "Work home": the empty
    // piece between the two break characters adds no second space.
    std::string joined, piece;
    auto finish = [&joined, &piece] {
        if (!piece.empty())
            joined += (joined.empty() ? "" : " ") + piece;
        piece.clear();
    };
    for (std::size_t index = first; index < last; ++index) {
        const char c = name[index];
        // Where char is signed, bytes of multibyte UTF-8 characters are negative and would fail
        // the test against 0x20; as unsigned they are kept.
        const auto byte = static_cast<unsigned char>(c);
        if (isBreak(c))
            finish();
        else if (c == '\t')
            piece += ' ';
        else if (byte >= 0x20 && byte != 0x7f)
            piece += c;
    }
    // The trimmed text does not end in a break, so the last piece is still waiting here. A name of
    // white space only gives the empty string.
    finish();
    return joined;
}

} // namespace Tessary
