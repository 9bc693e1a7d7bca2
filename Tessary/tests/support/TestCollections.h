// A collections manager in memory whose records can be made unreadable (as a
// damaged record file would be).
#pragma once

#include "Tessary/library/UserSymbolCollectionsManager.h"
#include "platform/app/UndoManager.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

// Collections in memory; a record marked unreadable reads as none, and every
// write is counted per UUID.
class TestCollections final : public Tessary::UserSymbolCollectionsManager {
public:
    std::optional<Tessary::UserSymbolCollection> collection(const Platform::Uuid &uuid) const override
    {
        if (unreadable.count(uuid))
            return std::nullopt;
        const auto found = records.find(uuid);
        return found == records.end() ? std::nullopt : std::optional(found->second);
    }
    void setCollection(const Platform::Uuid &uuid, std::optional<Tessary::UserSymbolCollection> record) override
    {
        ++writes[uuid];
        if (Platform::UndoManager *undo = undoManager())
            undo->registerUndo(self_, [uuid, old = collection(uuid)](TestCollections *&self) {
                self->setCollection(uuid, old);
            });
        objectWillChange().send();
        if (record)
            records.insert_or_assign(uuid, std::move(*record));
        else
            records.erase(uuid);
        sendCollectionDidChange(uuid);
    }
    void setRootCollectionIDs(std::vector<Platform::Uuid> ids) override
    {
        if (Platform::UndoManager *undo = undoManager())
            undo->registerUndo(self_, [old = rootCollectionIDs()](TestCollections *&self) {
                self->setRootCollectionIDs(old);
            });
        UserSymbolCollectionsManager::setRootCollectionIDs(std::move(ids));
    }

    // Announces a change of the record without changing it, as a record
    // file read again would.
    void announceChange(const Platform::Uuid &uuid) const { sendCollectionDidChange(uuid); }

    std::unordered_map<Platform::Uuid, Tessary::UserSymbolCollection> records;
    std::unordered_set<Platform::Uuid> unreadable;
    std::unordered_map<Platform::Uuid, int> writes;

private:
    std::shared_ptr<TestCollections *> self_ = std::make_shared<TestCollections *>(this);
};
