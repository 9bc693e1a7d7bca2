// Managers that keep nothing on disk, for tests and benchmarks: a library
// without custom symbols, and collections kept in memory.
#pragma once

#include "Tessary/library/UserSymbolCollectionsManager.h"
#include "Tessary/symbols/CustomSymbolManager.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace Tessary {

// A library without custom symbols: nothing to build, write or wait for, and
// nothing can be created in it.
class EmptyCustomSymbolManager final : public CustomSymbolManager {
public:
    TskSymbolPtr symbol(const Platform::Uuid &) override { return nullptr; }
    std::vector<TskSymbolPtr> allSymbols() override { return {}; }
    const std::unordered_set<Platform::Uuid> &knownUUIDs() const override { return known_; }
    void scheduleWrite(const Platform::Uuid &, CustomSymbolPackage) override {}
    void flushQueuedWrites() override {}
    void waitForPendingWrites() override {}
    Platform::Uuid makeNewDrawnSymbol(const std::string &, const std::optional<UnifiedSymbolAnnotation> &,
                                      const std::string &, bool, const std::optional<std::string> &) override
    {
        throw CreationError("There is no library to keep the symbol in.");
    }
    Platform::Uuid makeNewDerivedSymbol(const Platform::Uuid &base, const DerivedSymbolTreatmentKey &key) override
    {
        checkDerivedSymbolRequest(base, key);
        throw CreationError("There is no library to keep the symbol in.");
    }

private:
    std::unordered_set<Platform::Uuid> known_;
};

// Collections kept in memory only; it starts empty. Every write of a record
// or of the top-level list registers its reversal with the undo manager.
class InMemoryUserSymbolCollectionsManager final : public UserSymbolCollectionsManager {
public:
    std::optional<UserSymbolCollection> collection(const Platform::Uuid &uuid) const override
    {
        const auto found = records_.find(uuid);
        if (found == records_.end())
            return std::nullopt;
        return found->second;
    }

    void setCollection(const Platform::Uuid &uuid, std::optional<UserSymbolCollection> collection) override
    {
        objectWillChange().send();
        if (Platform::UndoManager *undo = undoManager())
            undo->registerUndo(self_, [uuid, old = this->collection(uuid)](InMemoryUserSymbolCollectionsManager *&self) {
                self->setCollection(uuid, old);
            });
        if (collection)
            records_.insert_or_assign(uuid, std::move(*collection));
        else
            records_.erase(uuid);
        sendCollectionDidChange(uuid);
    }

    void setRootCollectionIDs(std::vector<Platform::Uuid> ids) override
    {
        if (Platform::UndoManager *undo = undoManager())
            undo->registerUndo(self_, [old = rootCollectionIDs()](InMemoryUserSymbolCollectionsManager *&self) {
                self->setRootCollectionIDs(old);
            });
        UserSymbolCollectionsManager::setRootCollectionIDs(std::move(ids));
    }

private:
    std::unordered_map<Platform::Uuid, UserSymbolCollection> records_;
    std::shared_ptr<InMemoryUserSymbolCollectionsManager *> self_ =
        std::make_shared<InMemoryUserSymbolCollectionsManager *>(this);
};

} // namespace Tessary
