// The per-window owner of the user's collections, as the window and its
// navigation model see it: the ordered top-level list, one record per
// collection read and written by UUID, and the change announcements. The
// library storage behind it implements this interface; until a window has a
// library, an in-memory manager that starts without collections stands in.
//
// The collections form a tree: the top-level list is its first level and
// every record lists the collections nested directly inside it. The tree
// operations below work on any implementation through the record and list
// setters, so each of their changes is one undoable registration of the
// implementation (the whole operation is one undo step when the undo manager
// groups by event). Index paths address collections from the top level; a
// path that addresses no collection is refused.
#pragma once

#include "Tessary/library/TreeNode.h"
#include "Tessary/symbols/DamagedItems.h"
#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/catalogue/SymbolCollection.h"
#include "platform/app/Publisher.h"
#include "platform/app/UndoManager.h"
#include "platform/support/Uuid.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tessary {

class ParsedFont;
class UserSymbolCollectionsManager;

// A node of the collection tree: the top level (no UUID) or a collection.
// Its children are read from and written to the manager, so every copy sees
// the same tree.
class UserSymbolCollectionTreeNode {
public:
    UserSymbolCollectionTreeNode(UserSymbolCollectionsManager &manager, std::optional<Platform::Uuid> id)
        : manager_(&manager), id_(id)
    {
    }
    const std::optional<Platform::Uuid> &id() const { return id_; }
    // The top-level list, or the record's nested collections (none when the
    // record does not read).
    std::vector<UserSymbolCollectionTreeNode> children() const;
    // Nodes without a UUID are dropped.
    void setChildren(std::vector<UserSymbolCollectionTreeNode> children);

private:
    UserSymbolCollectionsManager *manager_;
    std::optional<Platform::Uuid> id_;
};

using UserSymbolCollection = TessaryShared::SymbolCollection<TskSymbol::Identifier>;

class UserSymbolCollectionsManager : public Platform::ObservableObject {
public:
    virtual ~UserSymbolCollectionsManager() = default;

    // The top-level collections in sidebar order.
    const std::vector<Platform::Uuid> &rootCollectionIDs() const { return rootCollectionIDs_.get(); }
    const Platform::Subject<std::vector<Platform::Uuid>> &rootCollectionIDsPublisher() const
    {
        return rootCollectionIDs_.publisher();
    }
    virtual void setRootCollectionIDs(std::vector<Platform::Uuid> ids) { rootCollectionIDs_.set(std::move(ids)); }

    // The record of a collection; none when it cannot be read.
    virtual std::optional<UserSymbolCollection> collection(const Platform::Uuid &uuid) const = 0;
    // Shows look the record as collection() reads it, in place where the
    // manager keeps it (no copy); false, and look not called, when it cannot
    // be read. The record is valid during the call only.
    virtual bool readCollection(const Platform::Uuid &uuid,
                                const std::function<void(const UserSymbolCollection &)> &look) const;
    // Writes the record, or removes it for none; announces the change and
    // publishes the UUID on collectionDidChange().
    virtual void setCollection(const Platform::Uuid &uuid, std::optional<UserSymbolCollection> collection) = 0;

    // Changes the record in place: reads it, lets change edit it and writes
    // the result back. A record that does not read is left alone (nothing is
    // written or deleted) and false is answered.
    bool modifyCollection(const Platform::Uuid &uuid, const std::function<void(UserSymbolCollection &)> &change);

    // The tree: its root node, the children of a place (the top level for the
    // empty path; none for a path that addresses no collection), the place
    // of a collection (first in breadth-first order).
    UserSymbolCollectionTreeNode rootNode() { return UserSymbolCollectionTreeNode(*this, std::nullopt); }
    std::vector<Platform::Uuid> siblingCollections(const IndexPath &parentIndexPath);
    std::optional<IndexPath> collectionIDPath(const Platform::Uuid &uuid);

    // A new empty top-level collection at the end, named newCollectionName().
    Platform::Uuid makeCollection();
    // "New Collection" or "New Collection N" with the first N from 2 that no
    // top-level collection bears (nested ones do not count).
    std::string newCollectionName() const;
    // The name itself when no readable collection of the list bears it, else
    // the name, a space and the first free number from 2.
    std::string firstFreeName(const std::string &name, const std::vector<Platform::Uuid> &among) const;
    // Stores the collection under a fresh UUID and places it at the path (an
    // offset past the parent's last child places it last); none (and
    // nothing stored) when the parent path addresses no place.
    std::optional<Platform::Uuid> insertCollection(const UserSymbolCollection &collection, const IndexPath &path);
    // Removes the collection at the path and every collection nested in it.
    void removeCollection(const IndexPath &path);
    void removeCollectionID(const Platform::Uuid &uuid);
    // A copy (symbols, no nested collections) right after the source, named
    // "<name> N" with the first N from 2 that no sibling bears.
    std::optional<Platform::Uuid> duplicateCollectionID(const Platform::Uuid &uuid);
    // Moves the collections under parent (none: the top level) at offset,
    // renaming those that arrive from elsewhere when a sibling bears their
    // name; false when the move is refused or none of them is in the tree.
    bool moveCollectionIDs(const std::vector<Platform::Uuid> &uuids, const std::optional<Platform::Uuid> &parent,
                           std::size_t index);
    // Replaces old system names in the collection by their current ones,
    // without an undo step.
    void updateAliases(const Platform::Uuid &uuid, const ParsedFont &font);

    // Returns once every write started so far has finished; writes the disk
    // refused are tried again first.
    virtual void waitForPendingWrites() {}

    // The collections whose newest record is not on disk yet (being written,
    // or refused by the disk and kept for another try), and whether the
    // top-level list is not. Nothing for collections kept in memory.
    virtual std::vector<Platform::Uuid> unsavedCollections() { return {}; }
    virtual bool topLevelListUnsaved() { return false; }

    // The records that did not read, each with its reason.
    virtual const DamagedItems &damagedItems() const;

    // The UUID of every collection whose record was written or removed.
    const Platform::Subject<Platform::Uuid> &collectionDidChange() const { return collectionDidChange_; }

    // The window's undo manager, not owned; none until the window attaches it.
    Platform::UndoManager *undoManager() const { return undoManager_; }
    void setUndoManager(Platform::UndoManager *undoManager) { undoManager_ = undoManager; }

    // The collection the window's new-collection command made last.
    const std::optional<Platform::Uuid> &newCollectionUUID() const { return newCollectionUUID_; }
    void setNewCollectionUUID(std::optional<Platform::Uuid> uuid) { newCollectionUUID_ = uuid; }

protected:
    UserSymbolCollectionsManager() = default;
    // A fresh UUID that names no record.
    virtual Platform::Uuid availableUUID();
    void sendCollectionDidChange(const Platform::Uuid &uuid) const { collectionDidChange_.send(uuid); }

private:
    Platform::Published<std::vector<Platform::Uuid>> rootCollectionIDs_{*this};
    Platform::Subject<Platform::Uuid> collectionDidChange_;
    Platform::UndoManager *undoManager_ = nullptr;
    std::optional<Platform::Uuid> newCollectionUUID_;
};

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

// A name as the user typed it, made fit to keep: trimmed, its lines joined
// by one space, empty lines dropped, control characters removed.
std::string normalizedCollectionName(const std::string &name);

} // namespace Tessary
