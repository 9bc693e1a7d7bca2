#include "Tessary/library/UserSymbolCollectionsManager.h"

namespace Tessary {

std::optional<UserSymbolCollection> InMemoryUserSymbolCollectionsManager::collection(const Platform::Uuid &uuid) const
{
    const auto found = records_.find(uuid);
    if (found == records_.end())
        return std::nullopt;
    return found->second;
}

void InMemoryUserSymbolCollectionsManager::setCollection(const Platform::Uuid &uuid,
                                                         std::optional<UserSymbolCollection> collection)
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

void InMemoryUserSymbolCollectionsManager::setRootCollectionIDs(std::vector<Platform::Uuid> ids)
{
    if (Platform::UndoManager *undo = undoManager())
        undo->registerUndo(self_, [old = rootCollectionIDs()](InMemoryUserSymbolCollectionsManager *&self) {
            self->setRootCollectionIDs(old);
        });
    UserSymbolCollectionsManager::setRootCollectionIDs(std::move(ids));
}

} // namespace Tessary
