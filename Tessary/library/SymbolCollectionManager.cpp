#include "Tessary/library/SymbolCollectionManager.h"

#include "Tessary/symbols/SymbolsLog.h"

namespace Tessary {

namespace fs = std::filesystem;

namespace {

// The record files of a folder listing, in listing order: "<UUID>.json",
// hidden files left out.
std::vector<Platform::Uuid> recordUUIDs(const fs::path &folder)
{
    std::vector<Platform::Uuid> uuids;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        const fs::path name = entry.path().filename();
        if (name.string().starts_with(".") || name.extension() != ".json")
            continue;
        if (const auto uuid = Platform::Uuid::fromString(name.stem().string()))
            uuids.push_back(*uuid);
    }
    return uuids;
}

} // namespace

SymbolCollectionManager::SymbolCollectionManager(const fs::path &libraryURL)
    : symbolsCollectionsURL_(libraryURL / "Collections")
{
    fs::create_directories(symbolsCollectionsURL_);
    removeLeftoverTemporaries(symbolsCollectionsURL_);
    const std::vector<Platform::Uuid> found = recordUUIDs(symbolsCollectionsURL_);

    folderOrganizerSync_ = std::make_unique<FileSystemSync<FolderOrganizerHandler>>(FolderOrganizerHandler{},
                                                                                    symbolsCollectionsURL_);
    const FolderOrganizerHandler::Identifier only;
    try {
        folderOrganizer_.set(folderOrganizerSync_->read(only));
    } catch (const std::exception &error) {
        const fs::path file = folderOrganizerSync_->fileURL(only);
        if (folderOrganizerSync_->fileExists(only)) {
            // Keep what the user had, for recovery by hand.
            std::error_code ignored;
            fs::path kept = file;
            kept += ".corrupt";
            fs::remove_all(kept, ignored);
            fs::rename(file, kept, ignored);
            generalLog().error("The collection folders file does not read (%s); it is kept as “%s” and rebuilt",
                               error.what(), kept.c_str());
        }
        FolderOrganizer organizer;
        for (const Platform::Uuid &uuid : found)
            organizer.folders.at(FolderOrganizer::FolderKey::root())
                .children.emplace_back(FolderOrganizer::ItemKey{uuid.uuidString()});
        folderOrganizer_.set(organizer);
        folderOrganizerSync_->write(organizer, only);
    }
    collectionsFileSystemSync_ = std::make_unique<FileSystemSync<CollectionSyncHandler>>(CollectionSyncHandler{},
                                                                                        symbolsCollectionsURL_);
}

void SymbolCollectionManager::set(const UserSymbolCollection &collection, const Platform::Uuid &uuid)
{
    objectWillChange().send();
    collectionsFileSystemSync_->write(collection, uuid);
}

std::optional<UserSymbolCollection> SymbolCollectionManager::collection(const Platform::Uuid &uuid)
{
    try {
        return collectionsFileSystemSync_->read(uuid);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void SymbolCollectionManager::removeCollection(const Platform::Uuid &uuid)
{
    try {
        collectionsFileSystemSync_->remove(uuid);
    } catch (const std::exception &error) {
        generalLog().error("A collection could not be removed: %s", error.what());
    }
}

Platform::Uuid SymbolCollectionManager::availableUUID() const
{
    for (;;) {
        const Platform::Uuid uuid = Platform::Uuid::random();
        if (!collectionsFileSystemSync_->fileExists(uuid))
            return uuid;
    }
}

std::vector<Platform::Uuid> SymbolCollectionManager::collectionUUIDs()
{
    FolderOrganizer organizer;
    try {
        organizer = folderOrganizerSync_->read(FolderOrganizerHandler::Identifier{});
    } catch (const std::exception &) {
        return {};
    }
    std::vector<Platform::Uuid> uuids;
    const auto root = organizer.folders.find(FolderOrganizer::FolderKey::root());
    if (root == organizer.folders.end())
        return uuids;
    for (const auto &child : root->second.children) {
        if (const auto *item = std::get_if<FolderOrganizer::ItemKey>(&child))
            if (const auto uuid = Platform::Uuid::fromString(item->rawValue))
                uuids.push_back(*uuid);
    }
    return uuids;
}

void SymbolCollectionManager::setCollectionUUIDs(const std::vector<Platform::Uuid> &uuids)
{
    FolderOrganizer organizer = folderOrganizer_.get();
    if (const auto root = organizer.folders.find(FolderOrganizer::FolderKey::root()); root != organizer.folders.end()) {
        root->second.children.clear();
        for (const Platform::Uuid &uuid : uuids)
            root->second.children.emplace_back(FolderOrganizer::ItemKey{uuid.uuidString()});
        folderOrganizer_.set(organizer);
    }
    folderOrganizerSync_->write(folderOrganizer_.get(), FolderOrganizerHandler::Identifier{});
}

void SymbolCollectionManager::setFolderOrganizer(FolderOrganizer organizer) { folderOrganizer_.set(std::move(organizer)); }

void SymbolCollectionManager::flushAndWait()
{
    collectionsFileSystemSync_->retryFailedWrites();
    folderOrganizerSync_->retryFailedWrites();
    collectionsFileSystemSync_->waitForPendingWrites();
    folderOrganizerSync_->waitForPendingWrites();
}

} // namespace Tessary
