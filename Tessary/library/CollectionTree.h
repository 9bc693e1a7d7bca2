// The tree of the user's collections, worked through a collections manager:
// the top-level list is the first level and every record lists the
// collections nested directly in it. Index paths address a collection from
// the top: {k} is the top-level collection at offset k, a longer path goes
// on through the child lists.
//
// Records are outside input: a record that lists an ancestor, or a
// collection listed twice, is walked once only, and a record that cannot be
// read has no children. No operation here deletes a record that cannot be
// read.
#pragma once

#include "Tessary/library/UserSymbolCollectionsManager.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tessary {

using CollectionIndexPath = std::vector<std::size_t>;

// The writes of one gesture form one undo step of the manager's undo
// manager, for as long as this lives.
class CollectionChangeGroup {
public:
    explicit CollectionChangeGroup(const UserSymbolCollectionsManager &manager) : undo_(manager.undoManager())
    {
        if (undo_)
            undo_->beginUndoGrouping();
    }
    ~CollectionChangeGroup()
    {
        if (undo_)
            undo_->endUndoGrouping();
    }
    CollectionChangeGroup(const CollectionChangeGroup &) = delete;
    CollectionChangeGroup &operator=(const CollectionChangeGroup &) = delete;

private:
    Platform::UndoManager *undo_;
};

// The children of a place (the top level for the empty path); empty when
// the path leads nowhere or to a record that cannot be read.
std::vector<Platform::Uuid> siblingCollections(const UserSymbolCollectionsManager &manager,
                                               const CollectionIndexPath &parentPath);

// The place of a collection: its first occurrence, depth first from the
// top; none when it is not in the tree.
std::optional<CollectionIndexPath> collectionIDPath(const UserSymbolCollectionsManager &manager,
                                                    const Platform::Uuid &uuid);

// Changes a record in place and writes it back. False, and nothing written,
// when the record cannot be read.
bool modifyCollection(UserSymbolCollectionsManager &manager, const Platform::Uuid &uuid,
                      const std::function<void(UserSymbolCollection &)> &change);

// Stores the collection under a new UUID and places it at the path (its
// last entry is clamped to the parent's child count); none when the parent
// cannot be read.
std::optional<Platform::Uuid> insertCollection(UserSymbolCollectionsManager &manager, UserSymbolCollection collection,
                                               const CollectionIndexPath &path);

// Removes the collection at the path and every collection nested in it.
void removeCollection(UserSymbolCollectionsManager &manager, const CollectionIndexPath &path);

// A copy of the collection's name and symbols (no nested collections),
// directly after it, named with the first free " 2", " 3", ... among its
// siblings; none when it is not in the tree or cannot be read.
std::optional<Platform::Uuid> duplicateCollectionID(UserSymbolCollectionsManager &manager, const Platform::Uuid &uuid);

// Moves the collections, in order, under the parent (none: the top level)
// before the child at the offset. A collection that comes from another
// parent and bears the name of a new sibling gets " 2", " 3", ... appended.
// False when the parent is not in the tree or a collection would move into
// itself or below itself (renames already made stay).
bool moveCollectionIDs(UserSymbolCollectionsManager &manager, const std::vector<Platform::Uuid> &uuids,
                       const std::optional<Platform::Uuid> &parent, std::size_t offset);

// The name itself when no readable collection of the list bears it, else
// the name, a space and the first free number from 2.
std::string firstFreeName(const UserSymbolCollectionsManager &manager, const std::string &name,
                          const std::vector<Platform::Uuid> &among);

// "New Collection", else "New Collection 2", 3, ... free at the top level.
std::string newCollectionName(const UserSymbolCollectionsManager &manager);

// A name as the user typed it, made fit to keep: trimmed, its lines joined
// by one space, empty lines dropped, control characters removed.
std::string normalizedCollectionName(const std::string &name);

} // namespace Tessary
