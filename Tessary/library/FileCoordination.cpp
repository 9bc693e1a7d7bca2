/*
 * Tells presenters when the file, package or folder they show has changed, whether through
 * coordinateWriting here or through another process. One process-wide registry maps normalized
 * paths to weak presenters and remembers the stamp each item had when last seen. Writes are
 * serialized per path and then announced through the main loop; outside changes arrive as inotify
 * events, which only nominate paths, and a file presenter is called when the stamp really differs.
 * Watching needs a QCoreApplication and belongs to the main thread, while a mutex guards what
 * writers on other threads touch.
 */
#include "Tessary/library/FileCoordination.h"

#include "Tessary/library/CustomSymbolIndex.h"

#include "platform/app/MainLoop.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

// What an item looked like when last seen; a difference means it changed.
using Signature = std::string;

std::optional<Signature> signatureOf(const fs::path &path) { return itemStampOf(path); }

struct Entry {
    std::weak_ptr<FilePresenter> presenter;
    // None records that the item was missing, so its appearing or vanishing counts as a change
    // like any other.
    std::optional<Signature> seen; // main thread only
};

// Presenters are held weakly, so registering one does not keep it alive, and an expired entry is
// skipped until a removal under the same key erases it. The watch tables and folders_ have no
// lock, which ties add, addFolder and removeFolder to the main thread.
class Registry {
public:
    static Registry &shared()
    {
        static Registry *registry = new Registry; // lives until the process ends
        return *registry;
    }

    // The two levels of known differ: an outer none means the stamp is taken now, an inner none
    // means the caller already knows the item was missing. A stamp handed in that is out of date
    // makes the next event on the item report a change.
    void add(const std::shared_ptr<FilePresenter> &presenter, const std::optional<std::optional<Signature>> &known)
    {
        struct stat status {};
        const bool exists = ::lstat(presenter->presentedItemURL().c_str(), &status) == 0;
        {
            // Computed before the lock is taken, so that file system access here does not hold up
            // writers waiting for the mutex.
            std::optional<Signature> seen =
                known ? *known : exists ? signatureOf(presenter->presentedItemURL()) : std::nullopt;
            const std::lock_guard lock(mutex_);
            entries_.emplace(key(presenter->presentedItemURL()), Entry{presenter, std::move(seen)});
        }
        // The folder's watch tells of everything done to a file in it; a
        // folder item (a package) is watched itself for what changes inside.
        watch(presenter->presentedItemURL(), !exists || S_ISDIR(status.st_mode));
    }

    void remove(const FilePresenter &presenter)
    {
        const std::lock_guard lock(mutex_);
        auto [first, last] = entries_.equal_range(key(presenter.presentedItemURL()));
        for (auto entry = first; entry != last;) {
            const auto locked = entry->second.presenter.lock();
            // A presenter removing itself from its own destructor can no longer be locked, so
            // expired entries must go too; comparing pointers alone would leave it behind.
            if (!locked || locked.get() == &presenter)
                entry = entries_.erase(entry);
            else
                ++entry;
        }
    }

    void addFolder(const std::shared_ptr<FolderPresenter> &presenter)
    {
        folders_.emplace(key(presenter->folder()), presenter);
        if (startWatching())
            watchFolder(presenter->folder());
    }

    void removeFolder(const FolderPresenter &presenter)
    {
        auto [first, last] = folders_.equal_range(key(presenter.folder()));
        for (auto entry = first; entry != last;) {
            const auto locked = entry->second.lock();
            if (!locked || locked.get() == &presenter)
                entry = folders_.erase(entry);
            else
                ++entry;
        }
    }

    // The reference stays valid after mutex_ is released: the mutex lives on the heap, and no slot
    // is ever erased from writeLocks_. Erasing slots would pull the lock from under a writer still
    // holding or awaiting it.
    std::mutex &writeLock(const fs::path &path)
    {
        const std::lock_guard lock(mutex_);
        std::unique_ptr<std::mutex> &slot = writeLocks_[key(path)];
        if (!slot)
            slot = std::make_unique<std::mutex>();
        return *slot;
    }

    // Queues the callbacks of path's presenters for the main loop.
    void notify(const fs::path &path)
    {
        // Only weak pointers are collected under the lock, since this may run on a writer's
        // thread; a presenter that is gone by the time the main loop gets here is passed over.
        std::vector<std::weak_ptr<FilePresenter>> presenters;
        {
            const std::lock_guard lock(mutex_);
            auto [first, last] = entries_.equal_range(key(path));
            for (auto entry = first; entry != last; ++entry)
                presenters.push_back(entry->second.presenter);
        }
        if (presenters.empty())
            return;
        Platform::MainLoop::post([presenters = std::move(presenters)] {
            for (const auto &weak : presenters) {
                if (const auto presenter = weak.lock()) {
                    // The new stamp is stored before the callback, so the inotify events caused by
                    // this very write later find nothing different in check and do not announce it
                    // a second time.
                    shared().remember(*presenter);
                    // A package written anew is another folder to the system
                    // (or there for the first time): watched for what others
                    // change inside it.
                    shared().watchAgain(presenter->presentedItemURL());
                    presenter->presentedItemDidChange();
                }
            }
        });
    }

private:
    Registry() = default;

    // Purely textual: "/a/b/../c" and "/a/c" share a key, but links are not resolved and a
    // trailing slash is kept, so "/a/c/" is another key.
    static std::string key(const fs::path &path) { return path.lexically_normal().string(); }

    void remember(const FilePresenter &presenter)
    {
        const std::optional<Signature> now = signatureOf(presenter.presentedItemURL());
        const std::lock_guard lock(mutex_);
        auto [first, last] = entries_.equal_range(key(presenter.presentedItemURL()));
        for (auto entry = first; entry != last; ++entry)
            entry->second.seen = now;
    }

    // Changes by other processes: the item itself and its folder are
    // watched while an application (and so an event loop) exists. The
    // system tells which entry of a folder changed, so a change costs what
    // changed, not what is watched.
    void watch(const fs::path &item, bool watchItem)
    {
        if (!startWatching())
            return;
        // Each folder once: thousands of items in one folder are presented at a start.
        watchFolder(item.parent_path());
        if (watchItem)
            addWatch(item);
    }

    void watchAgain(const fs::path &item)
    {
        // Adding a watch for a folder that is already watched returns the same watch number, so
        // repeating this for an unreplaced package does no harm.
        struct stat status {};
        if (notifier_ && ::lstat(item.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            addWatch(item);
    }

    void watchFolder(const fs::path &folder)
    {
        // Recorded only on success, so a folder that does not exist yet is tried again with the
        // next item in it.
        if (!watchedFolders_.contains(key(folder)))
            if (const int watch = addWatch(folder); watch >= 0)
                watchedFolders_.emplace(key(folder), watch);
    }

    // Whether changes are watched: only while an application exists.
    bool startWatching()
    {
        if (!QCoreApplication::instance())
            return false;
        // The notifier is a child of the application and its QPointer turns null with it. Under a
        // later application a new inotify instance is opened, and both tables are emptied because
        // their watch numbers belonged to the old one.
        if (!notifier_) {
            // Non-blocking, because readEvents reads until nothing is left and would otherwise
            // hang the main loop.
            const int descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (descriptor < 0)
                return false;
            descriptor_ = descriptor;
            watched_.clear();
            watchedFolders_.clear();
            notifier_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, QCoreApplication::instance());
            QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { readEvents(); });
            // The descriptor is captured by value: descriptor_ may be overwritten by a later
            // start, and this must close the one its own notifier used.
            QObject::connect(notifier_, &QObject::destroyed, [descriptor] { ::close(descriptor); });
        }
        return true;
    }

    int addWatch(const fs::path &path)
    {
        // IN_DONT_FOLLOW watches a link itself, in keeping with the lstat calls that make the
        // stamps.
        constexpr std::uint32_t events = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                         IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW;
        const int watch = ::inotify_add_watch(descriptor_, path.c_str(), events);
        if (watch < 0)
            return watch;
        // The system numbers watches by inode, not by path, so one number can stand for several
        // paths, for instance a package's old and new name after it was renamed.
        std::vector<std::string> &paths = watched_[watch];
        const std::string pathKey = key(path);
        if (std::find(paths.begin(), paths.end(), pathKey) == paths.end())
            paths.push_back(pathKey);
        return watch;
    }

    void readEvents()
    {
        alignas(inotify_event) char buffer[16384];
        std::vector<std::string> candidates;
        // The entries that changed in the folders that folder presenters show.
        std::map<std::string, std::vector<std::string>> entries;
        bool overflow = false;
        for (;;) {
            const ssize_t length = ::read(descriptor_, buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (ssize_t offset = 0; offset < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
                // Events vary in length: a 16-byte header, then len bytes of padded name. With len
                // 16 the next event starts 32 bytes on; with len 0, as for an event on the watched
                // item itself, 16 bytes on.
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                // Tested before the lookup, since an overflow event carries the watch number -1
                // and would be dropped there as unknown.
                if (event->mask & IN_Q_OVERFLOW) {
                    overflow = true;
                    continue;
                }
                const auto found = watched_.find(event->wd);
                if (found == watched_.end())
                    continue;
                for (const std::string &path : found->second) {
                    // The event may concern the watched item or an entry inside it, so both paths
                    // are nominated; check drops those without a presenter. Folder presenters get
                    // named entries only, so an event on the folder itself does not reach them
                    // this way.
                    candidates.push_back(path);
                    if (event->len > 0 && event->name[0] != '\0') {
                        candidates.push_back(key(fs::path(path) / event->name));
                        if (folders_.contains(path))
                            entries[path].emplace_back(event->name);
                    }
                }
                // A folder gone or moved away is watched anew with its next item.
                if (event->mask & (IN_IGNORED | IN_MOVE_SELF | IN_DELETE_SELF))
                    for (const std::string &path : found->second)
                        if (const auto folder = watchedFolders_.find(path);
                            folder != watchedFolders_.end() && folder->second == event->wd)
                            watchedFolders_.erase(folder);
                // The system has already dropped this watch. Erased last, because the loops above
                // still read the paths through found.
                if (event->mask & IN_IGNORED)
                    watched_.erase(found);
            }
        }
        if (overflow) {
            // Too much at once for the system to tell: every item is looked at.
            const std::lock_guard lock(mutex_);
            candidates.clear();
            for (const auto &[itemKey, entry] : entries_)
                candidates.push_back(itemKey);
        }
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        check(candidates);
        tellFolders(overflow, std::move(entries));
    }

    void tellFolders(bool everything, std::map<std::string, std::vector<std::string>> entries)
    {
        // Collected before any callback runs, because a callback may add or remove folder
        // presenters and so change folders_ during the loop. The strong pointers also keep each
        // presenter alive until it is told. No names means that anything in the folder may have
        // changed.
        std::vector<std::pair<std::shared_ptr<FolderPresenter>, std::optional<std::vector<std::string>>>> told;
        for (const auto &[folderKey, weak] : folders_) {
            const auto presenter = weak.lock();
            if (!presenter)
                continue;
            if (everything) {
                told.emplace_back(presenter, std::nullopt);
                continue;
            }
            const auto found = entries.find(folderKey);
            if (found == entries.end())
                continue;
            // Copied, not moved, since several presenters can show the same folder.
            std::vector<std::string> names = found->second;
            std::sort(names.begin(), names.end());
            names.erase(std::unique(names.begin(), names.end()), names.end());
            told.emplace_back(presenter, std::move(names));
        }
        for (const auto &[presenter, names] : told)
            presenter->entriesDidChange(names);
    }

    // Tells the presenters of these items (keys of anything; those no
    // presenter shows are passed over) whose items look different now.
    void check(const std::vector<std::string> &itemKeys)
    {
        // Callbacks wait until the mutex is released, because they may register or remove
        // presenters, or write, and each of those locks it again.
        std::vector<std::shared_ptr<FilePresenter>> changed;
        {
            const std::lock_guard lock(mutex_);
            for (const std::string &itemKey : itemKeys) {
                auto [first, last] = entries_.equal_range(itemKey);
                for (auto entry = first; entry != last; ++entry) {
                    const auto presenter = entry->second.presenter.lock();
                    if (!presenter)
                        continue;
                    const std::optional<Signature> now = signatureOf(presenter->presentedItemURL());
                    // One save can raise several events over several reads; once the new stamp is
                    // stored, the later ones compare equal and stay silent.
                    if (now == entry->second.seen)
                        continue;
                    entry->second.seen = now;
                    changed.push_back(presenter);
                }
            }
        }
        for (const auto &presenter : changed) {
            // A replaced item is another one to the system: watched anew.
            if (notifier_)
                addWatch(presenter->presentedItemURL());
            presenter->presentedItemDidChange();
        }
    }

    // Guards entries_ and writeLocks_, which writers on other threads reach through
    // coordinateWriting.
    std::mutex mutex_;
    std::multimap<std::string, Entry> entries_;
    QPointer<QSocketNotifier> notifier_; // goes with the application that owns it
    // Meaningful only while notifier_ is set; the number is not reset when the notifier closes it.
    int descriptor_ = -1;
    std::unordered_map<int, std::vector<std::string>> watched_; // the paths of each watch; main thread
    std::unordered_map<std::string, int> watchedFolders_;        // the folders of items, with their watch; main thread
    std::map<std::string, std::unique_ptr<std::mutex>> writeLocks_;
    std::multimap<std::string, std::weak_ptr<FolderPresenter>> folders_; // main thread
};

} // namespace

std::optional<std::string> itemStampOf(const fs::path &item)
{
    struct stat status {};
    if (::lstat(item.c_str(), &status) != 0)
        return std::nullopt;
    // A package's stamp covers its entries as well, so a change to a file inside shows. A folder
    // that cannot be listed falls through to the stamp of its own fields.
    if (S_ISDIR(status.st_mode))
        if (std::optional<std::string> folder = CustomSymbolIndex::stampOf(item))
            return folder;
    // Made without a string of each number: thousands of records are presented at a start.
    std::string stamp;
    // Room enough for any 64-bit value, at most 20 characters with its sign, so to_chars cannot
    // run out of space.
    char digits[24];
    // Inode and change time are included so that a file replaced by one of equal size and
    // modification time still differs. Inode 12, mode 33188, size 5 and both times at 100 seconds
    // give "12:33188:5:100:0:100:0:".
    for (const long long field : {static_cast<long long>(status.st_ino), static_cast<long long>(status.st_mode),
                                  static_cast<long long>(status.st_size), static_cast<long long>(status.st_mtim.tv_sec),
                                  static_cast<long long>(status.st_mtim.tv_nsec),
                                  static_cast<long long>(status.st_ctim.tv_sec),
                                  static_cast<long long>(status.st_ctim.tv_nsec)}) {
        stamp.append(digits, std::to_chars(digits, digits + sizeof digits, field).ptr);
        stamp += ':';
    }
    return stamp;
}

FilePresenter::FilePresenter(fs::path presentedItemURL, std::function<void()> onChange)
    : url_(std::move(presentedItemURL)), onChange_(std::move(onChange))
{
}

void FilePresenter::presentedItemDidChange() const
{
    if (onChange_)
        onChange_();
}

FolderPresenter::FolderPresenter(fs::path folder, Changes onChanges)
    : folder_(std::move(folder)), onChanges_(std::move(onChanges))
{
}

void FolderPresenter::entriesDidChange(const std::optional<std::vector<std::string>> &names) const
{
    if (onChanges_)
        onChanges_(names);
}

namespace FileCoordination {

void addPresenter(const std::shared_ptr<FilePresenter> &presenter, const std::optional<std::optional<std::string>> &stamp)
{
    if (presenter)
        Registry::shared().add(presenter, stamp);
}

void removePresenter(const FilePresenter &presenter) { Registry::shared().remove(presenter); }

void addFolderPresenter(const std::shared_ptr<FolderPresenter> &presenter)
{
    if (presenter)
        Registry::shared().addFolder(presenter);
}

void removeFolderPresenter(const FolderPresenter &presenter) { Registry::shared().removeFolder(presenter); }

// Writers of one path take turns, while different paths do not wait for each other. The write
// function must not coordinate a write to the same path again, as its lock is not recursive.
void coordinateWriting(const fs::path &path, const std::function<void(const fs::path &)> &write)
{
    Registry &registry = Registry::shared();
    // Declared before the lock and therefore destroyed after it: presenters are notified once the
    // path is free again, and also when write throws, since a failed write may have changed the
    // item.
    struct NotifyAfterwards {
        Registry &registry;
        const fs::path &path;
        ~NotifyAfterwards() { registry.notify(path); }
    } notify{registry, path};
    const std::lock_guard lock(registry.writeLock(path));
    write(path);
}

} // namespace FileCoordination

} // namespace Tessary
