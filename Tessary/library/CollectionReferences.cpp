/*
 * Walks the collection tree breadth first and strips symbol identifiers whose custom UUID a
 * predicate reports as gone. CustomSymbolReferenceKeeper supplies that predicate: at construction
 * it tests against the known UUIDs, and later against those it finds deleted. For this it keeps
 * its own set, known_, and brings it up to date at every announcement. It holds both managers
 * weakly, so it keeps neither alive.
 */
#include "Tessary/library/CollectionReferences.h"

#include <deque>

namespace Tessary {

std::vector<Platform::Uuid> dropCustomSymbolReferences(UserSymbolCollectionsManager &collections,
                                                       const std::function<bool(const Platform::Uuid &)> &gone)
{
    std::vector<Platform::Uuid> changed;
    std::unordered_set<Platform::Uuid> visited;
    std::deque<Platform::Uuid> next(collections.rootCollectionIDs().begin(), collections.rootCollectionIDs().end());
    for (; !next.empty(); next.pop_front()) {
        const Platform::Uuid uuid = next.front();
        // Stops cycles and repeated listings; continue still runs the pop_front() in the loop
        // header, so the walk moves on.
        if (!visited.insert(uuid).second)
            continue;
        std::optional<UserSymbolCollection> record = collections.collection(uuid);
        if (!record)
            continue;
        // Queued before the checks below, since a collection that loses nothing may still have
        // nested ones that do. It must also precede the write, which moves the record away.
        next.insert(next.end(), record->childCollectionUUIDs.begin(), record->childCollectionUUIDs.end());
        // Identifiers without a custom UUID are kept without asking gone.
        const std::size_t dropped = std::erase_if(record->symbolIDs, [&gone](const TskSymbol::Identifier &id) {
            const std::optional<Platform::Uuid> custom = id.customUUID();
            return custom && gone(*custom);
        });
        if (dropped == 0)
            continue;
        collections.setCollection(uuid, std::move(record));
        changed.push_back(uuid);
    }
    return changed;
}

CustomSymbolReferenceKeeper::CustomSymbolReferenceKeeper(std::shared_ptr<CustomSymbolManager> customSymbols,
                                                         std::shared_ptr<UserSymbolCollectionsManager> collections)
    : customSymbols_(customSymbols), collections_(collections), known_(customSymbols->knownUUIDs())
{
    {
        // Before the window attaches its undo manager: no step to undo.
        Platform::UndoManager *undo = collections->undoManager();
        collections->setUndoManager(nullptr);
        dropCustomSymbolReferences(*collections, [this](const Platform::Uuid &uuid) { return !known_.contains(uuid); });
        collections->setUndoManager(undo);
    }
    // Subscribed after the cleanup, with known_ already filled. The callback holds this object's
    // address, so the keeper has to stay in place while the subscription lasts.
    subscription_ = customSymbols->knownUUIDsDidChange().sink([this] { customSymbolsDidChange(); });
}

void CustomSymbolReferenceKeeper::customSymbolsDidChange()
{
    const std::shared_ptr<CustomSymbolManager> customSymbols = customSymbols_.lock();
    const std::shared_ptr<UserSymbolCollectionsManager> collections = collections_.lock();
    if (!customSymbols || !collections)
        return;
    const std::unordered_set<Platform::Uuid> &known = customSymbols->knownUUIDs();
    std::unordered_set<Platform::Uuid> deleted;
    if (const CustomSymbolManager::KnownUUIDsChange *change = customSymbols->knownUUIDsChange()) {
        // The library tells what changed: an import or a deletion costs what
        // it changed. Each UUID is checked against the set as it is now, so
        // announcements sent within one another come out right in any order.
        for (const Platform::Uuid &uuid : change->removed)
            if (!known.contains(uuid)) {
                // A UUID reported as removed but present again in the current set is skipped, so
                // its references stay.
                known_.erase(uuid);
                deleted.insert(uuid);
            }
        for (const Platform::Uuid &uuid : change->added)
            if (known.contains(uuid))
                known_.insert(uuid);
    } else {
        // What changed is taken into the set kept, not the whole set copied anew.
        for (const Platform::Uuid &uuid : known_)
            if (!known.contains(uuid))
                deleted.insert(uuid);
        // A second loop, because erasing from known_ while iterating over it would invalidate the
        // iterator.
        for (const Platform::Uuid &uuid : deleted)
            known_.erase(uuid);
        // After the erasing, known_ is a subset of known, so equal sizes mean equal sets. With {A,
        // B} kept and {B, C} now known, A is deleted, {B} is left, and the sizes 1 and 2 show that
        // C has to be added.
        if (known_.size() != known.size())
            known_.insert(known.begin(), known.end());
    }
    if (!deleted.empty())
        dropCustomSymbolReferences(*collections,
                                   [&deleted](const Platform::Uuid &uuid) { return deleted.contains(uuid); });
}

} // namespace Tessary
