/*
 * Turns index paths into UUIDs by stepping through child lists, and changes the tree by writing
 * whole lists and records back through the manager. An absent parent UUID stands for the top level
 * throughout, and childrenOf and setChildren hide that difference from the rest. Nothing is kept
 * between calls. Offsets go stale once a list is written, so the operations settle on UUIDs first
 * or look a path up again after a change.
 */
#include "Tessary/library/CollectionTree.h"

#include "Tessary/symbols/LocalizedText.h"

#include <algorithm>
#include <unordered_set>

namespace Tessary {

using Platform::Uuid;

namespace {

// Hands out a copy, which callers may edit before passing it to setChildren. An unreadable record
// and one without children look the same here.
std::vector<Uuid> childrenOf(const UserSymbolCollectionsManager &manager, const std::optional<Uuid> &parent)
{
    if (!parent)
        return manager.rootCollectionIDs();
    const auto record = manager.collection(*parent);
    return record ? record->childCollectionUUIDs : std::vector<Uuid>();
}

// False only when the parent's record cannot be read; the top level has no record to fail on.
bool setChildren(UserSymbolCollectionsManager &manager, const std::optional<Uuid> &parent, std::vector<Uuid> children)
{
    if (!parent) {
        manager.setRootCollectionIDs(std::move(children));
        return true;
    }
    return modifyCollection(manager, *parent, [&children](UserSymbolCollection &record) {
        record.childCollectionUUIDs = std::move(children);
    });
}

// The collection a path leads to: none for the empty path (the top level);
// false when the path leads nowhere.
bool resolve(const UserSymbolCollectionsManager &manager, const CollectionIndexPath &path, std::optional<Uuid> &uuid)
{
    uuid.reset();
    for (const std::size_t index : path) {
        const std::vector<Uuid> children = childrenOf(manager, uuid);
        // On failure uuid holds the last collection reached, so it must not be used unless the
        // result is true. The path {1, 0} goes to the second top-level collection and then to its
        // first child.
        if (index >= children.size())
            return false;
        uuid = children[index];
    }
    return true;
}

// On entry path leads to node. Each step adds the child's offset and takes it off again when
// nothing is found below, so on success path holds exactly the offsets from the top to wanted.
bool findPath(const UserSymbolCollectionsManager &manager, const std::optional<Uuid> &node, const Uuid &wanted,
              CollectionIndexPath &path, std::unordered_set<Uuid> &visited)
{
    const std::vector<Uuid> children = childrenOf(manager, node);
    for (std::size_t index = 0; index < children.size(); ++index) {
        const Uuid &child = children[index];
        // A child already visited is passed over but still counts in index, so offsets match the
        // stored list.
        if (!visited.insert(child).second)
            continue;
        path.push_back(index);
        if (child == wanted || findPath(manager, child, wanted, path, visited))
            return true;
        path.pop_back();
    }
    return false;
}

// A path starts with itself, and {0, 2} starts with {0}. The size test comes first, as std::equal
// would otherwise read past the end of a shorter path.
bool startsWith(const CollectionIndexPath &path, const CollectionIndexPath &prefix)
{
    return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

} // namespace

std::vector<Uuid> siblingCollections(const UserSymbolCollectionsManager &manager, const CollectionIndexPath &parentPath)
{
    std::optional<Uuid> parent;
    if (!resolve(manager, parentPath, parent))
        return {};
    return childrenOf(manager, parent);
}

std::optional<CollectionIndexPath> collectionIDPath(const UserSymbolCollectionsManager &manager, const Uuid &uuid)
{
    CollectionIndexPath path;
    std::unordered_set<Uuid> visited;
    if (findPath(manager, std::nullopt, uuid, path, visited))
        return path;
    return std::nullopt;
}

bool modifyCollection(UserSymbolCollectionsManager &manager, const Uuid &uuid,
                      const std::function<void(UserSymbolCollection &)> &change)
{
    std::optional<UserSymbolCollection> record = manager.collection(uuid);
    if (!record)
        return false;
    // Works on a copy of the record; the tree changes only with the write below, which happens
    // even if the function altered nothing.
    change(*record);
    manager.setCollection(uuid, std::move(record));
    return true;
}

std::optional<Uuid> insertCollection(UserSymbolCollectionsManager &manager, UserSymbolCollection collection,
                                     const CollectionIndexPath &path)
{
    // The last entry is the offset and the rest leads to the parent: {2, 5} means offset 5 in the
    // third top-level collection, or the end if that has fewer children. An empty path means the
    // front of the top level.
    CollectionIndexPath parentPath = path;
    std::size_t offset = 0;
    if (!parentPath.empty()) {
        offset = parentPath.back();
        parentPath.pop_back();
    }
    std::optional<Uuid> parent;
    // resolve reads the lists above the parent but not the parent's own record, so that is checked
    // separately. Otherwise the new record would be stored with no list able to name it.
    if (!resolve(manager, parentPath, parent) || (parent && !manager.collection(*parent)))
        return std::nullopt;
    Uuid uuid = Uuid::random();
    while (manager.collection(uuid))
        uuid = Uuid::random();
    // Stored before it is listed, so the parent never names a record not yet written.
    manager.setCollection(uuid, std::move(collection));
    std::vector<Uuid> children = childrenOf(manager, parent);
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(std::min(offset, children.size())), uuid);
    setChildren(manager, parent, std::move(children));
    return uuid;
}

void removeCollection(UserSymbolCollectionsManager &manager, const CollectionIndexPath &path)
{
    // The empty path is the top level itself, which is not a collection to remove.
    if (path.empty())
        return;
    std::optional<Uuid> node;
    if (!resolve(manager, path, node) || !node)
        return;
    CollectionIndexPath parentPath(path.begin(), path.end() - 1);
    std::optional<Uuid> parent;
    resolve(manager, parentPath, parent);

    // Everything nested below, breadth first, each once, as the records
    // stand before any change.
    std::vector<Uuid> nested;
    std::unordered_set<Uuid> seen{*node};
    // The first round reads the children of the node itself; after that nested serves both as the
    // queue and as the result. Since seen starts with the node, a record that lists it again does
    // not add it.
    for (std::size_t next = 0, level = 0; level == 0 || next < nested.size(); ++level) {
        const Uuid from = level == 0 ? *node : nested[next++];
        for (const Uuid &child : childrenOf(manager, from))
            if (seen.insert(child).second)
                nested.push_back(child);
    }
    // The deletions wait until nested is complete, because a deleted record no longer tells its
    // children.
    manager.setCollection(*node, std::nullopt);
    for (const Uuid &uuid : nested)
        manager.setCollection(uuid, std::nullopt);
    std::vector<Uuid> children = childrenOf(manager, parent);
    // The list is read anew and the entry compared, as the parent may be gone by now: in a cycle
    // it can be among the nested collections just deleted.
    if (path.back() < children.size() && children[path.back()] == *node)
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(path.back()));
    setChildren(manager, parent, std::move(children));
}

std::string firstFreeName(const UserSymbolCollectionsManager &manager, const std::string &name,
                          const std::vector<Uuid> &among)
{
    std::unordered_set<std::string> taken;
    for (const Uuid &uuid : among)
        if (const auto record = manager.collection(uuid))
            taken.insert(record->displayName);
    std::string candidate = name;
    // With "Icons" and "Icons 2" taken, "Icons" gives "Icons 3". A number already in the name is
    // not counted up: "Icons 2" gives "Icons 2 2".
    for (unsigned long counter = 2; taken.count(candidate); ++counter)
        candidate = name + " " + std::to_string(counter);
    return candidate;
}

std::string newCollectionName(const UserSymbolCollectionsManager &manager)
{
    std::unordered_set<std::string> taken;
    for (const Uuid &uuid : manager.rootCollectionIDs())
        if (const auto record = manager.collection(uuid))
            taken.insert(record->displayName);
    std::string candidate = localized(
        "New Collection", "Label used when creating new collection, when no existing collections already use this name.");
    // The number goes through the localized format instead of being appended, so a translation
    // decides where it stands. Names of nested collections do not count.
    for (unsigned long counter = 2; taken.count(candidate); ++counter)
        candidate = localizedCount("New Collection %lu",
                                   "Label used when creating new collections. When more than 1 collection, count+1 is "
                                   "appended at the end",
                                   counter);
    return candidate;
}

std::optional<Uuid> duplicateCollectionID(UserSymbolCollectionsManager &manager, const Uuid &uuid)
{
    const auto path = collectionIDPath(manager, uuid);
    if (!path)
        return std::nullopt;
    const auto source = manager.collection(uuid);
    if (!source)
        return std::nullopt;
    const CollectionIndexPath parentPath(path->begin(), path->end() - 1);
    // The siblings include the source, so its own name is always taken and the copy gets at least
    // " 2".
    UserSymbolCollection copy(firstFreeName(manager, source->displayName, siblingCollections(manager, parentPath)));
    copy.symbolIDs = source->symbolIDs;
    CollectionIndexPath target = *path;
    // One past the source: a copy of the collection at {1, 3} goes to {1, 4}.
    ++target.back();
    return insertCollection(manager, std::move(copy), target);
}

bool moveCollectionIDs(UserSymbolCollectionsManager &manager, const std::vector<Uuid> &uuids,
                       const std::optional<Uuid> &parent, std::size_t offset)
{
    CollectionIndexPath parentPath;
    if (parent) {
        const auto found = collectionIDPath(manager, *parent);
        if (!found)
            return false;
        parentPath = *found;
    }
    struct Source {
        Uuid uuid;
        CollectionIndexPath path;
    };
    std::vector<Source> sources;
    // A UUID given twice is moved once, and one that is not in the tree is left out.
    std::unordered_set<Uuid> listed;
    for (const Uuid &uuid : uuids)
        if (listed.insert(uuid).second)
            if (auto path = collectionIDPath(manager, uuid))
                sources.push_back({uuid, std::move(*path)});

    std::vector<Uuid> siblings = siblingCollections(manager, parentPath);
    for (const Source &source : sources) {
        // A collection that stays under the same parent keeps its name.
        if (std::find(siblings.begin(), siblings.end(), source.uuid) != siblings.end())
            continue;
        const std::vector<Uuid> others = siblings;
        modifyCollection(manager, source.uuid, [&](UserSymbolCollection &record) {
            record.displayName = firstFreeName(manager, record.displayName, others);
        });
        // Counted as a sibling at once, so that moved collections do not clash among themselves:
        // two named "Icons" brought into an empty parent become "Icons" and "Icons 2".
        siblings.push_back(source.uuid);
    }

    if (sources.empty())
        return false;
    // Refuses a parent that is one of the moved collections or lies below one, which would cut
    // that branch off from the top. Nothing has been taken out of a list at this point.
    for (const Source &source : sources)
        if (startsWith(parentPath, source.path))
            return false;

    // Take the collections out of their parents, then put them in place;
    // those that stood before the offset in the new parent move it up.
    std::size_t before = 0;
    for (const Source &source : sources) {
        const CollectionIndexPath fromPath(source.path.begin(), source.path.end() - 1);
        if (fromPath == parentPath && source.path.back() < offset)
            ++before;
    }
    for (const Source &source : sources) {
        // Looked up again, because each removal shifts the offsets of the siblings after it and
        // the paths gathered earlier may no longer hold.
        const auto path = collectionIDPath(manager, source.uuid);
        if (!path)
            continue;
        std::optional<Uuid> from;
        resolve(manager, CollectionIndexPath(path->begin(), path->end() - 1), from);
        std::vector<Uuid> children = childrenOf(manager, from);
        children.erase(std::remove(children.begin(), children.end(), source.uuid), children.end());
        setChildren(manager, from, std::move(children));
    }
    std::vector<Uuid> children = childrenOf(manager, parent);
    // Of A, B, C, D, moving A and C to offset 3 counts two before it, so they go in at 1 among the
    // remaining B, D: B, A, C, D. The inner minimum keeps the unsigned subtraction from wrapping,
    // the outer one stops at the end of the list.
    const std::size_t at = std::min(offset - std::min(before, offset), children.size());
    std::vector<Uuid> moved;
    for (const Source &source : sources)
        moved.push_back(source.uuid);
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), moved.begin(), moved.end());
    return setChildren(manager, parent, std::move(children));
}

// "  My\tset\r\nicons " becomes "My set icons"; the \r\n makes an empty piece, which is dropped. A
// name of nothing but spaces and line breaks comes back empty, which the caller has to handle.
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
    std::string joined, piece;
    auto finish = [&joined, &piece] {
        if (!piece.empty())
            joined += (joined.empty() ? "" : " ") + piece;
        piece.clear();
    };
    for (std::size_t index = first; index < last; ++index) {
        const char c = name[index];
        // Taken as unsigned so that the bytes of non-ASCII UTF-8 characters, 0x80 and above, pass
        // the test below; as a signed char they would be negative and be lost.
        const auto byte = static_cast<unsigned char>(c);
        if (isBreak(c))
            finish();
        else if (c == '\t')
            piece += ' ';
        else if (byte >= 0x20 && byte != 0x7f)
            piece += c;
    }
    // The last piece has no line break after it, so it is added here.
    finish();
    return joined;
}

} // namespace Tessary
