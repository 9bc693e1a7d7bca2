// The store beneath the user's library: identifiers mapped to items below one
// folder (one file or one package folder each), with cached reads, writes
// queued on one serial background queue and carried out as coordinated,
// atomic writes, deletion, and a presenter per item that drops the cached
// entries when the item changes on disk.
//
// A handler decides where an identifier's item lies and how its content is
// decoded from and encoded into a file wrapper:
//   struct Handler {
//       using Identifier = ...;  // ordered, copyable
//       using FileContent = ...; // equality-comparable, copyable
//       std::filesystem::path fileURL(const Identifier &, const std::filesystem::path &base) const;
//       FileContent decode(const FileWrapper &) const;                         // throws; any thread
//       FileWrapper encode(const FileContent &, const std::optional<FileWrapper> &existing) const; // throws
//   };
//
// Two caches: the memory cache holds the newest content the application knows
// of an item (set at once by a write), the file-system cache what is known to
// be on disk (set when a queued write or a read succeeds). A write equal to
// the file-system cache costs no disk access. Reads and deletes wait for the
// queued writes first, so they never see an older state than the writes
// already asked for. Both caches share one copy of a content: a read or a
// write makes it once.
//
// A queued write that fails (the handler cannot encode, the disk refuses) is
// logged, reported once through libraryWriteFailures(), and kept: it is
// queued again with the next write of the store or retryFailedWrites(),
// unless a newer write or a delete of the item replaces it. Until then the
// item counts among unsavedIdentifiers(), as do items whose writes wait in
// the queue.
//
// Many items can be removed on the queue's thread (removeInBackground), so
// that the main thread goes on while a large deletion runs.
//
// An item is found under the handler's name for its identifier, or under
// the name it was listed by (nameItem): another program may have written a
// UUID in lower case.
//
// A store whose writes are guarded (guardWrites) never writes over an item
// that changed on disk since the store read or wrote it: it keeps the stamp
// of the item as it saw it, and each queued write compares it with the
// item's stamp just before writing (an item it never read nor wrote is
// written as an unguarded store writes it: nothing written was made of it).
// A write that finds the item changed (or gone, or there where the store
// saw none) writes nothing: its content is
// kept as a conflict, which its owner hears of on the main thread
// (conflicts()) and resolves by writing again. The stamp compared is that of
// what the owner's content is made of: the store's first read of the item,
// its own last write, or what the owner took in since (adoptRead(),
// noteSeen()); a later read of the store does not move it, for the owner may
// still hold what it made of the earlier one. It stays known through changes
// on disk (seen()), as the base for a merge.
//
// All calls come from the main thread; only the queued writes, and the reads
// a caller hands to other threads (detachedRead), run elsewhere.
#pragma once

#include "Tessary/symbols/ApplicationError.h"
#include "Tessary/library/FileCoordination.h"
#include "Tessary/library/FileWrapper.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Publisher.h"
#include "platform/support/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace Tessary {

// A store's read found no item at the identifier's location.
class FileDoesNotExistError : public Tessary::Error {
public:
    using Tessary::Error::Error;
};

// A JSON-coded item that is no regular file with contents.
class NoFileDataError : public Tessary::Error {
public:
    using Tessary::Error::Error;
};

// The stamp of an item as a guarded store compares it (itemStampOf() of
// FileCoordination.h): none when there is no item.
using ItemStamp = std::optional<std::string>;

// Runs work one piece at a time, in the order given, on its own thread.
class SerialWorkQueue {
public:
    SerialWorkQueue() = default;
    ~SerialWorkQueue(); // finishes the queued work first
    SerialWorkQueue(const SerialWorkQueue &) = delete;
    SerialWorkQueue &operator=(const SerialWorkQueue &) = delete;

    void enqueue(std::function<void()> work);
    // Blocks until no work is queued or running.
    void waitUntilEmpty();
    // Whether no work is queued or running now.
    bool isIdle();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// Failed writes of the library's stores, one text per failure that follows a
// success (or the start): subscribers see a lasting failure once, not once
// per retry. Sent from the writing thread; subscribe with
// Platform::Delivery::mainThread to show it.
const Platform::Subject<std::string> &libraryWriteFailures();
// The writing thread's report of one write; logs failures at "general".
void reportLibraryWrite(const std::filesystem::path &item, const std::string *failure);

// A handler for contents that code themselves as JSON (toJSON() and a static
// fromJSON()): a regular file holding compact JSON with sorted object keys.
template <typename Content>
struct JSONFileCoding {
    static Content decode(const FileWrapper &wrapper)
    {
        if (!wrapper.isRegularFile() || wrapper.contents().empty())
            throw NoFileDataError("The item holds no file data");
        return Content::fromJSON(Platform::parseJson(wrapper.contents()));
    }
    static FileWrapper encode(const Content &content, const std::optional<FileWrapper> &)
    {
        return FileWrapper::file(content.toJSON().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
};

template <typename Handler>
class FileSystemSync {
public:
    using Identifier = typename Handler::Identifier;
    using FileContent = typename Handler::FileContent;
    using SharedContent = std::shared_ptr<const FileContent>;

    FileSystemSync(Handler handler, std::filesystem::path baseURL)
        : handler_(std::move(handler)), baseURL_(std::move(baseURL))
    {
    }

    ~FileSystemSync()
    {
        queue_.waitUntilEmpty();
        const std::lock_guard lock(presentersLock_);
        for (const auto &[identifier, presenter] : presenters_)
            FileCoordination::removePresenter(*presenter);
        presenters_.clear();
        *alive_ = nullptr;
    }

    FileSystemSync(const FileSystemSync &) = delete;
    FileSystemSync &operator=(const FileSystemSync &) = delete;

    const Handler &handler() const { return handler_; }
    const std::filesystem::path &baseURL() const { return baseURL_; }
    // The item's place: under the name it was listed by, else the handler's.
    // Any thread.
    std::filesystem::path fileURL(const Identifier &identifier) const
    {
        {
            const std::lock_guard lock(namesLock_);
            if (const auto named = names_.find(identifier); named != names_.end())
                return baseURL_ / named->second;
        }
        return handler_.fileURL(identifier, baseURL_);
    }
    // The item of the identifier is found under this name of the base folder
    // from now on (as a listing found it); the handler's own name forgets it.
    void nameItem(const Identifier &identifier, std::string name)
    {
        const std::lock_guard lock(namesLock_);
        if (handler_.fileURL(identifier, baseURL_).filename() == name)
            names_.erase(identifier);
        else
            names_.insert_or_assign(identifier, std::move(name));
    }

    // From now on, writes never replace an item that changed since the store
    // saw it (see above). Main thread, before the store reads or writes.
    void guardWrites() { guarded_ = true; }
    // What the item's writes are compared with (see above): the stamp (none:
    // no item) and the content, when it keeps it; none when it never saw
    // the item (or released it). Kept when the item changes on disk.
    // Guarded stores only.
    struct Seen {
        ItemStamp stamp;
        SharedContent content;
        // Another each time what is compared moves: a look at the disk made
        // against an older one is out of date.
        std::uint64_t generation = 0;
    };
    std::optional<Seen> seen(const Identifier &identifier)
    {
        std::optional<Seen> found;
        withFileSystemCache([&](auto &) {
            if (const auto entry = seen_.find(identifier); entry != seen_.end())
                found = entry->second;
        });
        return found;
    }
    // Takes content read (elsewhere) under that stamp as what the disk
    // holds, as a read would, unless writes of the item wait or conflict
    // (they are newer than what was read). Main thread.
    void adoptRead(const Identifier &identifier, SharedContent content, ItemStamp stamp)
    {
        bool taken = false;
        withFileSystemCache([&](auto &cache) {
            if (pending_.contains(identifier) || failed_.contains(identifier) || conflicted_.contains(identifier))
                return;
            taken = true;
            seen_.insert_or_assign(identifier, Seen{std::move(stamp), content, ++seenGeneration_});
            cache.insert_or_assign(identifier, content);
        });
        if (taken) {
            registerPresenter(identifier);
            memoryCache_.insert_or_assign(identifier, std::move(content));
        }
    }
    // Sent on the main thread for each write that found its item changed.
    const Platform::Subject<Identifier> &conflicts() const { return conflicts_; }
    // The content of the write that found the item changed, taken out of
    // the store (it is no longer counted as unsaved); null when none waits.
    SharedContent takeConflict(const Identifier &identifier)
    {
        SharedContent content;
        withFileSystemCache([&](auto &) {
            if (const auto found = conflicted_.find(identifier); found != conflicted_.end()) {
                content = std::move(found->second);
                conflicted_.erase(found);
            }
        });
        return content;
    }
    // Whether writes of the item are queued, running, refused (waiting for a
    // retry), or found it changed: the store's content is newer than the disk's.
    bool writesWaitFor(const Identifier &identifier)
    {
        bool waiting = false;
        withFileSystemCache([&](auto &) {
            waiting = pending_.contains(identifier) || failed_.contains(identifier) || conflicted_.contains(identifier);
        });
        return waiting;
    }
    // Whether writes of the item are queued or running.
    bool writesQueuedFor(const Identifier &identifier)
    {
        bool queued = false;
        withFileSystemCache([&](auto &) { queued = pending_.contains(identifier); });
        return queued;
    }

    bool fileExists(const Identifier &identifier) const { return itemExists(fileURL(identifier)); }

    // Throws FileDoesNotExistError, FileWrapperError or the handler's error;
    // the caches then keep their state.
    // A caller that took the item's stamp just before (for a kept index)
    // hands it over: the read takes no other.
    FileContent read(const Identifier &identifier, bool reload = false,
                     const std::optional<ItemStamp> &stampTakenBefore = std::nullopt)
    {
        return *readShared(identifier, reload, stampTakenBefore);
    }

    // What read() answers, as the caches hold it.
    SharedContent readShared(const Identifier &identifier, bool reload = false,
                             const std::optional<ItemStamp> &stampTakenBefore = std::nullopt)
    {
        // The memory cache holds the newest content there is (the queue's
        // writes only carry it to disk): no wait for them.
        if (!reload)
            if (const auto cached = memoryCache_.find(identifier); cached != memoryCache_.end())
                return cached->second;
        queue_.waitUntilEmpty();
        if (!reload)
            if (SharedContent onDisk = knownOnDisk(identifier))
                return onDisk;
        const std::filesystem::path url = fileURL(identifier);
        if (!itemExists(url)) {
            noteRead(identifier, std::nullopt, nullptr);
            throw FileDoesNotExistError("No item at “" + url.string() + "”");
        }
        // Taken before the read: a change while it reads makes it differ (one
        // before the item is watched is in what is read).
        ItemStamp stamp = !guarded_ ? std::nullopt : stampTakenBefore ? *stampTakenBefore : itemStampOf(url);
        registerPresenter(identifier, guarded_ ? std::optional<ItemStamp>(stamp) : std::nullopt);
        SharedContent content = decodedItem(handler_, url);
        adopt(identifier, content);
        noteRead(identifier, std::move(stamp), content);
        return content;
    }

    // A read of an item for another thread to make: what read() would read
    // from the disk and decode, throwing as it does. Null when read() would
    // answer without the disk (the store knows the content), or when writes
    // are queued or running (read() waits for them): the caller reads then.
    // The item's presenter is registered here, before its files are read.
    // Main thread. The read may run on any thread while the store is used
    // on none (the main thread waits for it); what it answers is adopted.
    std::function<SharedContent()> detachedRead(const Identifier &identifier)
    {
        if (memoryCache_.contains(identifier) || !queue_.isIdle() || knownOnDisk(identifier))
            return nullptr;
        registerPresenter(identifier);
        return [this, identifier, url = fileURL(identifier)] {
            if (!itemExists(url))
                throw FileDoesNotExistError("No item at “" + url.string() + "”");
            ItemStamp stamp = guarded_ ? itemStampOf(url) : std::nullopt;
            SharedContent content = decodedItem(handler_, url);
            noteRead(identifier, std::move(stamp), content);
            return content;
        };
    }

    // Takes content known to be what the item's file holds (kept elsewhere
    // and checked against the file, or read by a detached read) as a read
    // of it would keep it.
    void adopt(const Identifier &identifier, FileContent content)
    {
        adopt(identifier, std::make_shared<const FileContent>(std::move(content)));
    }
    void adopt(const Identifier &identifier, SharedContent content)
    {
        registerPresenter(identifier);
        withFileSystemCache([&](auto &cache) { cache.insert_or_assign(identifier, content); });
        memoryCache_.insert_or_assign(identifier, std::move(content));
    }

    // The newest content the store knows of an item without waiting for the
    // queue or reading the disk (every read and write leaves it in memory);
    // null when it knows none. Main thread; valid until the store changes.
    const FileContent *cachedContent(const Identifier &identifier) const
    {
        const auto cached = memoryCache_.find(identifier);
        return cached == memoryCache_.end() ? nullptr : cached->second.get();
    }

    // Never fails: the disk write happens later on the queue.
    void write(const FileContent &content, const Identifier &identifier, bool force = false)
    {
        SharedContent shared = std::make_shared<const FileContent>(content);
        memoryCache_.insert_or_assign(identifier, shared);
        bool equal = false;
        std::map<Identifier, SharedContent> retries;
        withFileSystemCache([&](auto &cache) {
            failed_.erase(identifier);
            conflicted_.erase(identifier);
            retries.swap(failed_);
            const auto found = cache.find(identifier);
            equal = found != cache.end() && *found->second == content;
        });
        for (const auto &[failedIdentifier, failedContent] : retries)
            enqueueWrite(failedContent, failedIdentifier);
        if (equal && !force)
            return;
        registerPresenter(identifier);
        enqueueWrite(std::move(shared), identifier);
    }

    // Queues again the writes that failed.
    void retryFailedWrites()
    {
        std::map<Identifier, SharedContent> retries;
        withFileSystemCache([&](auto &) { retries.swap(failed_); });
        for (const auto &[identifier, content] : retries)
            enqueueWrite(content, identifier);
    }

    // Throws FileWrapperError when the item exists and cannot be removed;
    // the file-system cache then keeps its entry.
    void remove(const Identifier &identifier)
    {
        queue_.waitUntilEmpty();
        memoryCache_.erase(identifier);
        {
            const std::lock_guard lock(presentersLock_);
            if (const auto found = presenters_.find(identifier); found != presenters_.end()) {
                FileCoordination::removePresenter(*found->second);
                presenters_.erase(found);
            }
        }
        withFileSystemCache([&](auto &) {
            failed_.erase(identifier);
            conflicted_.erase(identifier);
        });
        const std::filesystem::path url = fileURL(identifier);
        if (fileExists(identifier)) {
            std::error_code error;
            std::filesystem::remove_all(url, error);
            if (error)
                throw FileWrapperError("Cannot remove “" + url.string() + "”: " + error.message());
        }
        withFileSystemCache([&](auto &cache) { cache.erase(identifier); });
        noteSeen(identifier, std::nullopt, nullptr);
    }

    template <typename Body>
    void withFileSystemCache(Body &&body)
    {
        const std::lock_guard lock(fileSystemCacheLock_);
        body(fileSystemCache_);
    }

    // stamp: the item's, taken just before, when the caller has it.
    std::shared_ptr<FilePresenter> registerPresenter(const Identifier &identifier,
                                                     const std::optional<ItemStamp> &stamp = std::nullopt)
    {
        const std::lock_guard lock(presentersLock_);
        if (const auto found = presenters_.find(identifier); found != presenters_.end())
            return found->second;
        std::weak_ptr<FileSystemSync *> alive = alive_;
        auto presenter = std::make_shared<FilePresenter>(fileURL(identifier), [alive, identifier] {
            if (const auto store = alive.lock(); store && *store)
                (*store)->itemDidChange(identifier);
        });
        FileCoordination::addPresenter(presenter, stamp);
        presenters_.emplace(identifier, presenter);
        return presenter;
    }

    // The item changed on disk: both cache entries go. Main thread.
    void itemDidChange(const Identifier &identifier)
    {
        memoryCache_.erase(identifier);
        withFileSystemCache([&](auto &cache) { cache.erase(identifier); });
        changes_.send(identifier);
    }

    const Platform::Subject<Identifier> &changes() const { return changes_; }

    void waitForPendingWrites() { queue_.waitUntilEmpty(); }

    // Whether the last write of the identifier failed and waits for a retry.
    bool hasFailedWrite(const Identifier &identifier)
    {
        bool failed = false;
        withFileSystemCache([&](auto &) { failed = failed_.contains(identifier); });
        return failed;
    }

    // The items whose newest content is not on disk yet: queued, being
    // written, or refused and waiting for a retry.
    std::vector<Identifier> unsavedIdentifiers()
    {
        std::vector<Identifier> unsaved;
        withFileSystemCache([&](auto &) {
            for (const auto &[identifier, count] : pending_)
                unsaved.push_back(identifier);
            for (const auto &[identifier, content] : failed_)
                if (!pending_.contains(identifier))
                    unsaved.push_back(identifier);
            for (const auto &[identifier, content] : conflicted_)
                if (!pending_.contains(identifier) && !failed_.contains(identifier))
                    unsaved.push_back(identifier);
        });
        return unsaved;
    }

    // Removes the items on the write queue, after the writes asked for
    // before, one after another until shouldStop() answers true; each removal
    // is coordinated like a write, so it waits for a coordinated write of the
    // same item elsewhere in the process and never interleaves with it. After each
    // item, each(identifier, failure) runs on the queue's thread (failure is
    // empty when the item went); done() runs after the last. The caller then
    // calls forget() for the items that went, on the main thread.
    void removeInBackground(std::vector<Identifier> identifiers, std::function<bool()> shouldStop,
                            std::function<void(const Identifier &, const std::string &failure)> each,
                            std::function<void()> done)
    {
        queue_.enqueue([this, identifiers = std::move(identifiers), shouldStop = std::move(shouldStop),
                        each = std::move(each), done = std::move(done)] {
            for (const Identifier &identifier : identifiers) {
                if (shouldStop())
                    break;
                std::error_code error;
                FileCoordination::coordinateWriting(fileURL(identifier), [&error](const std::filesystem::path &path) {
                    std::filesystem::remove_all(path, error);
                });
                if (!error)
                    withFileSystemCache([&](auto &cache) {
                        cache.erase(identifier);
                        failed_.erase(identifier);
                        conflicted_.erase(identifier);
                        if (guarded_)
                            seen_.insert_or_assign(identifier, Seen{std::nullopt, nullptr, ++seenGeneration_});
                    });
                each(identifier, error ? error.message() : std::string());
            }
            done();
        });
    }

    // Drops what the store keeps in memory of an item it read and has not
    // written since, so that the next read reads the disk. Main thread.
    void release(const Identifier &identifier)
    {
        memoryCache_.erase(identifier);
        withFileSystemCache([&](auto &cache) {
            if (!pending_.contains(identifier) && !failed_.contains(identifier) && !conflicted_.contains(identifier)) {
                cache.erase(identifier);
                seen_.erase(identifier);
            }
        });
    }

    // Drops what the store keeps of an item that was removed in the
    // background: its memory cache entry and its presenter. Main thread.
    void forget(const Identifier &identifier)
    {
        memoryCache_.erase(identifier);
        withFileSystemCache([&](auto &) {
            seen_.erase(identifier);
            conflicted_.erase(identifier);
        });
        const std::lock_guard lock(presentersLock_);
        if (const auto found = presenters_.find(identifier); found != presenters_.end()) {
            FileCoordination::removePresenter(*found->second);
            presenters_.erase(found);
        }
    }

    // Takes content read elsewhere under that stamp (a kept index's) as what
    // the store saw of the item, unless writes of it wait (they are newer);
    // its caches stay as they are. Guarded stores only; any thread.
    void noteSeen(const Identifier &identifier, ItemStamp stamp, SharedContent content)
    {
        if (!guarded_)
            return;
        withFileSystemCache([&](auto &) {
            if (!pending_.contains(identifier) && !failed_.contains(identifier) && !conflicted_.contains(identifier))
                seen_.insert_or_assign(identifier, Seen{std::move(stamp), std::move(content), ++seenGeneration_});
        });
    }

private:
    // What a read found, as the base of what is made of it: only where the
    // store saw nothing of the item yet (or saw none there). Its owner may
    // hold something made of an earlier read, and takes a newer one in
    // itself (adoptRead()); until then writes compare with the earlier one.
    void noteRead(const Identifier &identifier, ItemStamp stamp, SharedContent content)
    {
        if (!guarded_)
            return;
        withFileSystemCache([&](auto &) {
            if (pending_.contains(identifier) || failed_.contains(identifier) || conflicted_.contains(identifier))
                return;
            if (const auto known = seen_.find(identifier); known != seen_.end() && known->second.stamp)
                return;
            seen_.insert_or_assign(identifier, Seen{std::move(stamp), std::move(content), ++seenGeneration_});
        });
    }

    static bool itemExists(const std::filesystem::path &url)
    {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::symlink_status(url, error));
    }

    static SharedContent decodedItem(const Handler &handler, const std::filesystem::path &url)
    {
        return std::make_shared<const FileContent>(handler.decode(readFileWrapper(url)));
    }

    // What the disk holds of the item as far as the store knows: the content
    // a write of it failed to carry there (the newest there is: it is written
    // with the next retry, and the disk has older or none), else what the
    // last read or write left; null when it knows nothing.
    SharedContent knownOnDisk(const Identifier &identifier)
    {
        SharedContent onDisk;
        withFileSystemCache([&](auto &cache) {
            if (const auto refused = failed_.find(identifier); refused != failed_.end())
                onDisk = refused->second;
            else if (const auto found = cache.find(identifier); found != cache.end())
                onDisk = found->second;
        });
        return onDisk;
    }

    void enqueueWrite(SharedContent content, const Identifier &identifier)
    {
        withFileSystemCache([&](auto &) { ++pending_[identifier]; });
        queue_.enqueue([this, content = std::move(content), identifier] {
            const std::filesystem::path url = fileURL(identifier);
            std::string failure;
            bool changed = false;
            ItemStamp written;
            try {
                FileCoordination::coordinateWriting(url, [&](const std::filesystem::path &path) {
                    if (guarded_ && changedSinceSeen(identifier, path)) {
                        changed = true;
                        return;
                    }
                    std::optional<FileWrapper> existing;
                    try {
                        existing = readFileWrapper(path);
                    } catch (const std::exception &) {
                    }
                    writeFileWrapperAtomically(path, handler_.encode(*content, existing));
                    if (guarded_)
                        written = itemStampOf(path);
                });
            } catch (const std::exception &error) {
                failure = error.what();
                if (failure.empty())
                    failure = "unknown error";
            }
            withFileSystemCache([&](auto &cache) {
                if (changed) {
                    conflicted_.insert_or_assign(identifier, content);
                } else if (failure.empty()) {
                    cache.insert_or_assign(identifier, content);
                    if (guarded_)
                        seen_.insert_or_assign(identifier, Seen{std::move(written), content, ++seenGeneration_});
                } else {
                    failed_.insert_or_assign(identifier, content);
                }
                if (const auto waiting = pending_.find(identifier); waiting != pending_.end() && --waiting->second == 0)
                    pending_.erase(waiting);
            });
            if (changed) {
                Platform::MainLoop::post([alive = std::weak_ptr<FileSystemSync *>(alive_), identifier] {
                    if (const auto store = alive.lock(); store && *store)
                        (*store)->conflicts_.send(identifier);
                });
                return;
            }
            reportLibraryWrite(url, failure.empty() ? nullptr : &failure);
        });
    }

    // Whether the item differs from what its writes are compared with; an
    // item the store never read nor wrote is written as an unguarded store
    // writes it (what is written was made of nothing read). The queue's thread.
    bool changedSinceSeen(const Identifier &identifier, const std::filesystem::path &path)
    {
        std::optional<ItemStamp> expected;
        withFileSystemCache([&](auto &) {
            if (const auto found = seen_.find(identifier); found != seen_.end())
                expected = found->second.stamp;
        });
        return expected && itemStampOf(path) != *expected;
    }

    Handler handler_;
    std::filesystem::path baseURL_;
    mutable std::mutex namesLock_; // takes no other lock while held
    std::map<Identifier, std::string> names_;
    bool guarded_ = false;
    std::map<Identifier, SharedContent> memoryCache_; // main thread
    std::mutex presentersLock_;
    std::map<Identifier, std::shared_ptr<FilePresenter>> presenters_;
    std::mutex fileSystemCacheLock_;
    std::map<Identifier, SharedContent> fileSystemCache_;
    std::map<Identifier, SharedContent> failed_;    // under fileSystemCacheLock_
    std::map<Identifier, std::size_t> pending_;     // queued writes per item, under fileSystemCacheLock_
    std::map<Identifier, SharedContent> conflicted_; // under fileSystemCacheLock_
    std::map<Identifier, Seen> seen_;               // guarded stores; under fileSystemCacheLock_
    std::uint64_t seenGeneration_ = 0;              // under fileSystemCacheLock_
    Platform::Subject<Identifier> changes_;
    Platform::Subject<Identifier> conflicts_;
    std::shared_ptr<FileSystemSync *> alive_ = std::make_shared<FileSystemSync *>(this);
    SerialWorkQueue queue_; // last: destroyed (and drained) first
};

} // namespace Tessary
