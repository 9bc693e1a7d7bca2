// The user's collections on disk, in the folder "Collections" of the library
// package: one JSON record per collection ("<UUID>.json") and the folders
// file ("Folders.json") whose folder "root" lists the top-level collections in
// order. Two file stores carry the reads and the queued writes.
#pragma once

#include "Tessary/library/FileSystemSync.h"
#include "Tessary/library/FolderOrganizer.h"
#include "Tessary/library/UserSymbolCollectionsManager.h"
#include "platform/app/Publisher.h"
#include "platform/support/Uuid.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace Tessary {

struct CollectionSyncHandler : JSONFileCoding<UserSymbolCollection> {
    using Identifier = Platform::Uuid;
    using FileContent = UserSymbolCollection;
    std::filesystem::path fileURL(const Identifier &uuid, const std::filesystem::path &base) const
    {
        return base / (uuid.uuidString() + ".json");
    }
};

struct FolderOrganizerHandler : JSONFileCoding<FolderOrganizer> {
    // The one item of the store.
    struct Identifier {
        friend auto operator<=>(const Identifier &, const Identifier &) = default;
    };
    using FileContent = FolderOrganizer;
    std::filesystem::path fileURL(const Identifier &, const std::filesystem::path &base) const
    {
        return base / "Folders.json";
    }
};

class SymbolCollectionManager : public Platform::ObservableObject {
public:
    // Creates "Collections" below the library and loads the folders file,
    // rebuilding it from the records found when it is missing or does not
    // read (an unreadable one is kept as "Folders.json.corrupt"). Throws
    // std::filesystem::filesystem_error when the folder cannot be created or
    // listed.
    explicit SymbolCollectionManager(const std::filesystem::path &libraryURL);

    const std::filesystem::path &symbolsCollectionsURL() const { return symbolsCollectionsURL_; }

    // Announces the change, then queues the record's write.
    void set(const UserSymbolCollection &collection, const Platform::Uuid &uuid);
    // None when the record is missing or does not read.
    std::optional<UserSymbolCollection> collection(const Platform::Uuid &uuid);
    // Deletes the record's file; a failure is logged and otherwise ignored.
    void removeCollection(const Platform::Uuid &uuid);
    // A random UUID without a record file.
    Platform::Uuid availableUUID() const;

    // The items of the folder "root" read from the folders file, in order;
    // folder children and keys that are no UUID are left out.
    std::vector<Platform::Uuid> collectionUUIDs();
    // Makes the root folder's children one item per UUID (when there is a
    // root folder) and writes the folders file.
    void setCollectionUUIDs(const std::vector<Platform::Uuid> &uuids);

    const FolderOrganizer &folderOrganizer() const { return folderOrganizer_.get(); }
    const Platform::Subject<FolderOrganizer> &folderOrganizerPublisher() const { return folderOrganizer_.publisher(); }
    void setFolderOrganizer(FolderOrganizer organizer);

    FileSystemSync<CollectionSyncHandler> &collectionsFileSystemSync() { return *collectionsFileSystemSync_; }
    FileSystemSync<FolderOrganizerHandler> &folderOrganizerSync() { return *folderOrganizerSync_; }

    // Queues failed writes again, then waits for both stores.
    void flushAndWait();

private:
    std::filesystem::path symbolsCollectionsURL_;
    std::unique_ptr<FileSystemSync<CollectionSyncHandler>> collectionsFileSystemSync_;
    Platform::Published<FolderOrganizer> folderOrganizer_{*this};
    std::unique_ptr<FileSystemSync<FolderOrganizerHandler>> folderOrganizerSync_;
};

} // namespace Tessary
