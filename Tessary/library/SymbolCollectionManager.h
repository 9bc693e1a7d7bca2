// The user's collections on disk, in the folder "Collections" of the library
// package: one JSON record per collection ("<UUID>.json") and the folders
// file ("Folders.json") whose folder "root" lists the top-level collections in
// order. Two file stores carry the reads and the queued writes.
#pragma once

#include "Tessary/library/CollectionsIndex.h"
#include "Tessary/library/FileSystemSync.h"
#include "Tessary/library/FolderOrganizer.h"
#include "Tessary/library/LibraryFolder.h"
#include "Tessary/library/UserSymbolCollectionsManager.h"
#include "Tessary/symbols/DamagedItems.h"
#include "platform/app/Publisher.h"
#include "platform/support/Uuid.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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
    // Takes the library's lock, creates "Collections" below the library and
    // loads the folders file. One that is missing, does not read or has no
    // folder "root" is made anew (a damaged one is kept as
    // "Folders.json.corrupt"); records that nothing names (no folder and no
    // other record) are listed at the end of the top level. Throws
    // LibraryError when another process has the library open or the folder
    // cannot be created or listed.
    explicit SymbolCollectionManager(const std::filesystem::path &libraryURL);

    const std::filesystem::path &symbolsCollectionsURL() const { return symbolsCollectionsURL_; }

    // Announces the change, then queues the record's write.
    void set(const UserSymbolCollection &collection, const Platform::Uuid &uuid);
    // None when the record is missing or does not read (then it is listed
    // among the damaged items).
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

    // The records whose newest content is not on disk yet (queued, or
    // refused and waiting for a retry), and whether the folders file is.
    std::vector<Platform::Uuid> unsavedCollections() { return collectionsFileSystemSync_->unsavedIdentifiers(); }
    bool foldersFileUnsaved() { return !folderOrganizerSync_->unsavedIdentifiers().empty(); }

    // The records and the folders file that did not read, each with its
    // reason; a listed collection whose record is missing too.
    const DamagedItems &damagedItems() const { return damaged_; }

private:
    // Lists at the top level the records that nothing names; whether every
    // record was named already.
    bool listUnlistedCollections(const std::vector<Platform::Uuid> &found);
    // The start's reads: the record in the store's memory (read now when it
    // is not there); null when it does not read. Valid until the store changes.
    const UserSymbolCollection *knownCollection(const Platform::Uuid &uuid);
    // Takes the records of the library's index (as read) whose files have
    // not changed since; whether the index must be written anew (it lacks
    // records or lists others).
    bool takeIndexedCollections(CollectionsIndex::Entries index, const std::vector<Platform::Uuid> &found);
    // The index of the records the start knows now.
    void writeIndex(const std::filesystem::path &libraryURL, const std::vector<Platform::Uuid> &found);

    std::shared_ptr<LibraryLock> lock_;
    DamagedItems damaged_;
    std::filesystem::path symbolsCollectionsURL_;
    std::unique_ptr<FileSystemSync<CollectionSyncHandler>> collectionsFileSystemSync_;
    Platform::Published<FolderOrganizer> folderOrganizer_{*this};
    std::unique_ptr<FileSystemSync<FolderOrganizerHandler>> folderOrganizerSync_;
    // The stamps of the records the start read from their files, taken before.
    std::unordered_map<Platform::Uuid, std::string> stamps_;
};

} // namespace Tessary
