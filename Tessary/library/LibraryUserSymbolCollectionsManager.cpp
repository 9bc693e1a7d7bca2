/*
 * Keeps symbol collections in a file-backed manager and adds undo, change notices and the
 * take-over of collections from the user defaults. Reads go to that manager, and changes note the
 * old value for undo before they reach it. The order of the root collections is held twice, by the
 * base class and by the manager, and both are set together. The constructor runs the migration,
 * which also loads that order into the base class.
 */
#include "Tessary/library/LibraryUserSymbolCollectionsManager.h"

#include <map>

namespace Tessary {

LibraryUserSymbolCollectionsManager::LibraryUserSymbolCollectionsManager(const std::filesystem::path &libraryURL,
                                                                         Platform::UserDefaults &userDefaults)
    : newManager_(std::make_unique<SymbolCollectionManager>(libraryURL)), userDefaults_(userDefaults)
{
    migrateLegacyCollections();
}

void LibraryUserSymbolCollectionsManager::setRootCollectionIDs(std::vector<Platform::Uuid> ids)
{
    // Read before the base class takes the new order, or the undo step would restore the new one.
    std::vector<Platform::Uuid> previous = rootCollectionIDs();
    UserSymbolCollectionsManager::setRootCollectionIDs(ids);
    // The undo step calls this setter again, which registers the opposite step in turn.
    if (undoManager())
        undoManager()->registerUndo(weak_from_this().lock(),
                                    [previous = std::move(previous)](LibraryUserSymbolCollectionsManager &manager) {
                                        manager.setRootCollectionIDs(previous);
                                    });
    newManager_->setCollectionUUIDs(ids);
}

std::optional<UserSymbolCollection> LibraryUserSymbolCollectionsManager::collection(const Platform::Uuid &uuid) const
{
    return newManager_->collection(uuid);
}

bool LibraryUserSymbolCollectionsManager::readCollection(
    const Platform::Uuid &uuid, const std::function<void(const UserSymbolCollection &)> &look) const
{
    // A record the store keeps in memory is what a read answers: shown in place.
    if (const UserSymbolCollection *kept = newManager_->collectionsFileSystemSync().cachedContent(uuid)) {
        look(*kept);
        return true;
    }
    return UserSymbolCollectionsManager::readCollection(uuid, look);
}

void LibraryUserSymbolCollectionsManager::setCollection(const Platform::Uuid &uuid,
                                                        std::optional<UserSymbolCollection> collection)
{
    objectWillChange().send();
    // None when the collection is new. Undoing its creation then calls setCollection with no
    // value, which removes it; undoing a removal writes the old record back.
    std::optional<UserSymbolCollection> old = newManager_->collection(uuid);
    if (undoManager())
        undoManager()->registerUndo(weak_from_this().lock(),
                                    [uuid, old = std::move(old)](LibraryUserSymbolCollectionsManager &manager) {
                                        manager.setCollection(uuid, old);
                                    });
    if (collection)
        newManager_->set(*collection, uuid);
    else
        newManager_->removeCollection(uuid);
    // Sent after the store has the change, so a listener that reads the collection finds the new
    // state.
    sendCollectionDidChange(uuid);
}

void LibraryUserSymbolCollectionsManager::waitForPendingWrites() { newManager_->flushAndWait(); }

Platform::Uuid LibraryUserSymbolCollectionsManager::availableUUID() { return newManager_->availableUUID(); }

namespace {

// The legacy records in list order; none when any of them does not read.
std::optional<std::vector<std::pair<Platform::Uuid, UserSymbolCollection>>> legacyCollections(const nlohmann::json &array)
{
    std::vector<std::pair<Platform::Uuid, UserSymbolCollection>> records;
    // One bad entry rejects the whole array, so a partial list is never returned. An empty array
    // gives an empty list, which counts as read. Types are checked before each get, which would
    // throw on a mismatch.
    for (const nlohmann::json &entry : array) {
        if (!entry.is_object())
            return std::nullopt;
        const auto uuidText = entry.find("uuid");
        const auto name = entry.find("displayName");
        const auto names = entry.find("symbolNames");
        if (uuidText == entry.end() || name == entry.end() || names == entry.end() || !uuidText->is_string()
            || !name->is_string() || !names->is_array())
            return std::nullopt;
        const auto uuid = Platform::Uuid::fromString(uuidText->get_ref<const std::string &>());
        if (!uuid)
            return std::nullopt;
        UserSymbolCollection collection(name->get<std::string>());
        for (const nlohmann::json &symbolName : *names) {
            if (!symbolName.is_string())
                return std::nullopt;
            collection.symbolIDs.insert(TskSymbol::Identifier::systemName(symbolName.get<std::string>()));
        }
        records.emplace_back(*uuid, std::move(collection));
    }
    return records;
}

} // namespace

void LibraryUserSymbolCollectionsManager::migrateLegacyCollections()
{
    const bool migrated = userDefaults_.boolean(migratedKey).value_or(false);
    // Once the migrated key is true, the old array is not even read.
    const std::optional<nlohmann::json> array = migrated ? std::nullopt : userDefaults_.array(legacyCollectionsKey);
    if (array) {
        if (const auto records = legacyCollections(*array)) {
            std::map<Platform::Uuid, UserSymbolCollection> byUUID;
            // When two records share a UUID, the later one wins.
            for (const auto &[uuid, collection] : *records)
                byUUID.insert_or_assign(uuid, collection);
            std::vector<Platform::Uuid> listed = newManager_->collectionUUIDs();
            for (const auto &[uuid, collection] : byUUID) {
                // A collection that already has a file is left as it is, so an old record does not
                // overwrite it; its UUID is still listed below if it was missing.
                if (!newManager_->collectionsFileSystemSync().fileExists(uuid))
                    newManager_->set(collection, uuid);
                if (std::find(listed.begin(), listed.end(), uuid) == listed.end())
                    listed.push_back(uuid);
            }
            newManager_->setCollectionUUIDs(listed);
            // Reached only when the whole array could be read. Otherwise the key stays unset and
            // the next start tries again.
            userDefaults_.set(migratedKey, true);
        }
    }
    // Runs at every start, migrated or not. The base setter is named outright because this class's
    // own would register undo through weak_from_this(), which has no owner yet during
    // construction.
    UserSymbolCollectionsManager::setRootCollectionIDs(newManager_->collectionUUIDs());
    newManager_->setCollectionUUIDs(rootCollectionIDs());
}

} // namespace Tessary
