/*
 * Loads the library's collections at start, repairs the folders file where needed, and afterwards
 * passes reads and writes on to two file stores. The start takes unchanged records from the index,
 * reads the others from their files, and then walks the tree from the top-level items to find
 * records that nothing reaches. Both stores must exist before that, and the index is written last
 * because it is built from the records then in the store's memory. Later calls work on those
 * stores and on the folder tree held in memory, which reaches the disk only when it is written
 * explicitly.
 */
#include "Tessary/library/SymbolCollectionManager.h"

#include "Tessary/library/CollectionsIndex.h"

#include "Tessary/symbols/SymbolsLog.h"

#include <deque>
#include <future>
#include <set>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

// The identifier has no members, so all its values compare equal and the store has a single item.
const FolderOrganizerHandler::Identifier foldersFile;

bool hasRoot(const FolderOrganizer &organizer) { return organizer.folders.contains(FolderOrganizer::FolderKey::root()); }

// Order and duplicates are kept; without a root folder the result is empty.
std::vector<Platform::Uuid> rootItems(const FolderOrganizer &organizer)
{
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

} // namespace

SymbolCollectionManager::SymbolCollectionManager(const fs::path &libraryURL)
    : symbolsCollectionsURL_(libraryURL / "Collections")
{
    makeLibraryFolder(symbolsCollectionsURL_);
    // Taken before the index, the records or the folders file are read, so another process holding
    // the library stops the start here.
    lock_ = LibraryLock::acquire(libraryURL);
    // The index is read (and its records decoded) while the folder is tidied
    // and listed and the folders file read.
    std::future<CollectionsIndex::Entries> indexRead = std::async(
        std::launch::async, [file = CollectionsIndex::fileURL(libraryURL)] { return CollectionsIndex::read(file); });
    const LibraryListing listing = tidiedLibraryItems(symbolsCollectionsURL_, ".json");
    const std::vector<Platform::Uuid> &found = listing.uuids;

    folderOrganizerSync_ = std::make_unique<FileSystemSync<FolderOrganizerHandler>>(FolderOrganizerHandler{},
                                                                                    symbolsCollectionsURL_);
    collectionsFileSystemSync_ = std::make_unique<FileSystemSync<CollectionSyncHandler>>(CollectionSyncHandler{},
                                                                                        symbolsCollectionsURL_);
    // A record another program named with the UUID in lower case is read and
    // written under that name.
    for (const auto &[uuid, name] : listing.otherNames)
        collectionsFileSystemSync_->nameItem(uuid, name);
    // The folders file may turn up among the unusable names; it is left out because its own read
    // below reports its problems.
    const std::string foldersFileName = folderOrganizerSync_->fileURL(foldersFile).filename().string();
    for (const LibraryListing::Unusable &item : listing.unusable)
        if (item.name != foldersFileName)
            damaged_.add(DamagedItem{symbolsCollectionsURL_ / item.name, item.name, item.reason});
    // Together the two variables tell the cases apart: no value and no problem means the file is
    // missing; a problem with a value means it was read but has no root; a problem without a value
    // means it did not read.
    std::optional<FolderOrganizer> read;
    std::string problem;
    try {
        read = folderOrganizerSync_->read(foldersFile);
        if (!hasRoot(*read))
            problem = "it has no folder “root”";
    } catch (const FileDoesNotExistError &) {
    } catch (const std::exception &error) {
        problem = error.what();
    }
    if (!problem.empty()) {
        // Keep what the user had, for recovery by hand.
        const fs::path file = folderOrganizerSync_->fileURL(foldersFile);
        fs::path kept = file;
        kept += ".corrupt";
        std::error_code error;
        // An earlier kept copy is cleared out of the way first. The rename then sets the same
        // error code anew, so the message below speaks of the rename alone.
        fs::remove_all(kept, error);
        fs::rename(file, kept, error);
        // The file was moved behind the store's back, so the store has to be told.
        folderOrganizerSync_->itemDidChange(foldersFile);
        damaged_.add(DamagedItem{file, file.filename().string(),
                                 "It does not read (" + problem + "); " +
                                     (error ? "it could not be set aside (" + error.message() + ")"
                                            : "it is kept as “" + kept.filename().string() + "”") +
                                     " and is made anew from the collections found."});
    }
    // A tree without a root is dropped whole, not patched; its collections come back through
    // listUnlistedCollections.
    folderOrganizer_.set(problem.empty() && read ? *read : FolderOrganizer());
    // The order matters: adopted records spare the walk their file reads, and the walk loads the
    // remaining ones, which writeIndex then finds in memory.
    const bool indexChanged = takeIndexedCollections(indexRead.get(), found);
    const bool listedEveryRecord = listUnlistedCollections(found);
    if (indexChanged)
        writeIndex(libraryURL, found);
    if (!read || !problem.empty() || !listedEveryRecord)
        folderOrganizerSync_->write(folderOrganizer_.get(), foldersFile);
}

bool SymbolCollectionManager::takeIndexedCollections(CollectionsIndex::Entries index,
                                                     const std::vector<Platform::Uuid> &found)
{
    // Differing counts reveal entries whose files are gone: with A, B and C indexed but only A and
    // B found, both match and only the count shows the change. With A and B indexed and A and C
    // found, the counts agree, but C has no entry and sets the flag below.
    bool changed = index.size() != found.size();
    for (const Platform::Uuid &uuid : found) {
        // Watched before the stamp is taken: a change after it is told.
        collectionsFileSystemSync_->registerPresenter(uuid);
        std::optional<std::string> stamp = CollectionsIndex::stampOf(collectionsFileSystemSync_->fileURL(uuid));
        const auto entry = index.find(uuid);
        if (stamp && entry != index.end() && entry->second.stamp == *stamp) {
            collectionsFileSystemSync_->adopt(uuid, std::move(entry->second.record));
            continue;
        }
        changed = true;
        // Kept for writeIndex. If the file changes between this stamp and the read, the index
        // holds the older stamp, and the next start reads the file again.
        if (stamp)
            stamps_.emplace(uuid, std::move(*stamp));
    }
    return changed;
}

void SymbolCollectionManager::writeIndex(const fs::path &libraryURL, const std::vector<Platform::Uuid> &found)
{
    CollectionsIndex::Entries entries;
    for (const Platform::Uuid &uuid : found) {
        const UserSymbolCollection *record = collectionsFileSystemSync_->cachedContent(uuid);
        // A record that did not read gets no entry, so the next start that finds it sees the index
        // as changed and tries the file again.
        if (!record)
            continue;
        // What the start read, under the stamp taken before it read it; the
        // others as the index had them.
        std::optional<std::string> stamp;
        if (const auto taken = stamps_.find(uuid); taken != stamps_.end())
            stamp = taken->second;
        else
            stamp = CollectionsIndex::stampOf(collectionsFileSystemSync_->fileURL(uuid));
        if (stamp)
            entries.emplace(uuid, CollectionsIndex::Entry{*stamp, *record});
    }
    stamps_.clear();
    CollectionsIndex::write(CollectionsIndex::fileURL(libraryURL), entries);
}

bool SymbolCollectionManager::listUnlistedCollections(const std::vector<Platform::Uuid> &found)
{
    // What the tree reaches: the top-level items and, through the records,
    // every collection nested in them.
    std::set<Platform::Uuid> reached;
    std::deque<Platform::Uuid> next;
    // Each UUID is queued only the first time it is seen, which ends the walk even when
    // collections contain each other.
    const auto reach = [&](const Platform::Uuid &uuid) {
        if (reached.insert(uuid).second)
            next.push_back(uuid);
    };
    const auto walk = [&] {
        // Children are appended while the front element is in use; appending to a deque leaves
        // references to its elements valid. The record pointer also holds, as reach does not touch
        // the store.
        for (; !next.empty(); next.pop_front())
            if (const UserSymbolCollection *record = knownCollection(next.front()))
                for (const Platform::Uuid &child : record->childCollectionUUIDs)
                    reach(child);
    };
    for (const Platform::Uuid &uuid : rootItems(folderOrganizer_.get())) {
        reach(uuid);
        // The item stays in the tree; its absence is only reported.
        if (!collectionsFileSystemSync_->fileExists(uuid))
            damaged_.add(DamagedItem{collectionsFileSystemSync_->fileURL(uuid), uuid.uuidString(),
                                     "The collection is listed, but its file is missing."});
    }
    walk();

    // Records that nothing names: listed at the top, those nested in them
    // staying where they are. Records that only name each other (a loop)
    // are taken one at a time.
    std::vector<Platform::Uuid> unlisted;
    std::set<Platform::Uuid> nested;
    for (const Platform::Uuid &uuid : found)
        if (!reached.contains(uuid)) {
            unlisted.push_back(uuid);
            if (const UserSymbolCollection *record = knownCollection(uuid))
                nested.insert(record->childCollectionUUIDs.begin(), record->childCollectionUUIDs.end());
        }
    std::vector<Platform::Uuid> added;
    // The first pass takes records that no unlisted record names, the second what is left. If A
    // names B, the first pass adds A and the walk reaches B, which stays nested. If C and D name
    // only each other, both wait for the second pass, which adds C and reaches D through it.
    for (const bool takeNested : {false, true})
        for (const Platform::Uuid &uuid : unlisted)
            if (!reached.contains(uuid) && (takeNested || !nested.contains(uuid))) {
                added.push_back(uuid);
                reach(uuid);
                walk();
            }
    if (added.empty())
        return true;
    generalLog().notice("%zu collection(s) that the folders file did not list are listed at the top level",
                        added.size());
    // Edited as a copy and set once, so subscribers get the complete list. The subscript creates
    // the root folder when the tree has none.
    FolderOrganizer organizer = folderOrganizer_.get();
    auto &children = organizer.folders[FolderOrganizer::FolderKey::root()].children;
    for (const Platform::Uuid &uuid : added)
        children.emplace_back(FolderOrganizer::ItemKey{uuid.uuidString()});
    folderOrganizer_.set(std::move(organizer));
    // Only the tree in memory has changed; this result makes the constructor write the folders
    // file.
    return false;
}

const UserSymbolCollection *SymbolCollectionManager::knownCollection(const Platform::Uuid &uuid)
{
    // Read once, then taken from the store's memory without a copy.
    if (const UserSymbolCollection *cached = collectionsFileSystemSync_->cachedContent(uuid))
        return cached;
    // The returned copy is discarded: the call is made to load the record into the store's memory
    // and to note a damaged one.
    return collection(uuid) ? collectionsFileSystemSync_->cachedContent(uuid) : nullptr;
}

// Does not touch the folder tree. A new collection must also be listed through setCollectionUUIDs
// or named by a parent record, or the next start puts it at the top level.
void SymbolCollectionManager::set(const UserSymbolCollection &collection, const Platform::Uuid &uuid)
{
    objectWillChange().send();
    collectionsFileSystemSync_->write(collection, uuid);
}

std::optional<UserSymbolCollection> SymbolCollectionManager::collection(const Platform::Uuid &uuid)
{
    try {
        return collectionsFileSystemSync_->read(uuid);
    } catch (const FileDoesNotExistError &) {
        return std::nullopt;
    } catch (const std::exception &error) {
        damaged_.add(DamagedItem{collectionsFileSystemSync_->fileURL(uuid), uuid.uuidString(), error.what()});
        return std::nullopt;
    }
}

// The folder tree keeps the UUID until the caller takes it out; a top-level item left there is
// reported as missing at the next start.
void SymbolCollectionManager::removeCollection(const Platform::Uuid &uuid)
{
    try {
        collectionsFileSystemSync_->remove(uuid);
    } catch (const std::exception &error) {
        generalLog().error("A collection could not be removed: %s", error.what());
    }
}

// Nothing is reserved: the UUID counts as taken only once the store knows a file for it.
Platform::Uuid SymbolCollectionManager::availableUUID() const
{
    for (;;) {
        const Platform::Uuid uuid = Platform::Uuid::random();
        if (!collectionsFileSystemSync_->fileExists(uuid))
            return uuid;
    }
}

// Asks the store, not the tree in memory, so a tree given only to setFolderOrganizer does not show
// here. A missing or unreadable file gives an empty list.
std::vector<Platform::Uuid> SymbolCollectionManager::collectionUUIDs()
{
    try {
        return rootItems(folderOrganizerSync_->read(foldersFile));
    } catch (const std::exception &) {
        return {};
    }
}

void SymbolCollectionManager::setCollectionUUIDs(const std::vector<Platform::Uuid> &uuids)
{
    FolderOrganizer organizer = folderOrganizer_.get();
    if (const auto root = organizer.folders.find(FolderOrganizer::FolderKey::root()); root != organizer.folders.end()) {
        // Folders directly below the root go too, not only items.
        root->second.children.clear();
        for (const Platform::Uuid &uuid : uuids)
            root->second.children.emplace_back(FolderOrganizer::ItemKey{uuid.uuidString()});
        folderOrganizer_.set(organizer);
    }
    // Writes the whole tree in memory, including what setFolderOrganizer changed before, even when
    // there is no root.
    folderOrganizerSync_->write(folderOrganizer_.get(), foldersFile);
}

// Changes and publishes the tree in memory only; the file is left as it is.
void SymbolCollectionManager::setFolderOrganizer(FolderOrganizer organizer) { folderOrganizer_.set(std::move(organizer)); }

void SymbolCollectionManager::flushAndWait()
{
    // Both stores queue their retries before either wait, so the waits cover them as well.
    collectionsFileSystemSync_->retryFailedWrites();
    folderOrganizerSync_->retryFailedWrites();
    collectionsFileSystemSync_->waitForPendingWrites();
    folderOrganizerSync_->waitForPendingWrites();
}

} // namespace Tessary
