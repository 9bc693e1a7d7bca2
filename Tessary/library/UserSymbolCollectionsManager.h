// The per-window owner of the user's collections, as the window and its
// navigation model see it: the ordered top-level list, one record per
// collection read and written by UUID, and the change announcements. The
// library storage behind it implements this interface; until a window has a
// library, an in-memory manager that starts without collections stands in.
#pragma once

#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/catalogue/SymbolCollection.h"
#include "platform/app/Publisher.h"
#include "platform/app/UndoManager.h"
#include "platform/support/Uuid.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Tessary {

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
    // Writes the record, or removes it for none; announces the change and
    // publishes the UUID on collectionDidChange().
    virtual void setCollection(const Platform::Uuid &uuid, std::optional<UserSymbolCollection> collection) = 0;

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
    void sendCollectionDidChange(const Platform::Uuid &uuid) const { collectionDidChange_.send(uuid); }

private:
    Platform::Published<std::vector<Platform::Uuid>> rootCollectionIDs_{*this};
    Platform::Subject<Platform::Uuid> collectionDidChange_;
    Platform::UndoManager *undoManager_ = nullptr;
    std::optional<Platform::Uuid> newCollectionUUID_;
};

// Collections kept in memory only; it starts empty. Every write of a record
// or of the top-level list registers its reversal with the undo manager.
class InMemoryUserSymbolCollectionsManager final : public UserSymbolCollectionsManager {
public:
    std::optional<UserSymbolCollection> collection(const Platform::Uuid &uuid) const override;
    void setCollection(const Platform::Uuid &uuid, std::optional<UserSymbolCollection> collection) override;
    void setRootCollectionIDs(std::vector<Platform::Uuid> ids) override;

private:
    std::unordered_map<Platform::Uuid, UserSymbolCollection> records_;
    std::shared_ptr<InMemoryUserSymbolCollectionsManager *> self_ =
        std::make_shared<InMemoryUserSymbolCollectionsManager *>(this);
};

} // namespace Tessary
