#include "Tessary/library/FileCoordination.h"

#include "platform/app/MainLoop.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

// What an item looked like when last seen; a difference means it changed.
using Signature = std::tuple<ino_t, std::int64_t, std::int64_t, off_t>;

std::optional<Signature> signatureOf(const fs::path &path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return Signature{status.st_ino, status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_size};
}

struct Entry {
    std::weak_ptr<FilePresenter> presenter;
    std::optional<Signature> seen; // main thread only
};

class Registry {
public:
    static Registry &shared()
    {
        static Registry *registry = new Registry; // lives until the process ends
        return *registry;
    }

    void add(const std::shared_ptr<FilePresenter> &presenter)
    {
        {
            const std::lock_guard lock(mutex_);
            entries_.emplace(key(presenter->presentedItemURL()),
                             Entry{presenter, signatureOf(presenter->presentedItemURL())});
        }
        watch(presenter->presentedItemURL());
    }

    void remove(const FilePresenter &presenter)
    {
        const std::lock_guard lock(mutex_);
        auto [first, last] = entries_.equal_range(key(presenter.presentedItemURL()));
        for (auto entry = first; entry != last;) {
            const auto locked = entry->second.presenter.lock();
            if (!locked || locked.get() == &presenter)
                entry = entries_.erase(entry);
            else
                ++entry;
        }
    }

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
                    shared().remember(*presenter);
                    presenter->presentedItemDidChange();
                }
            }
        });
    }

private:
    Registry() = default;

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
    // watched while an application (and so an event loop) exists.
    void watch(const fs::path &item)
    {
        if (!QCoreApplication::instance())
            return;
        if (!watcher_) {
            watcher_ = new QFileSystemWatcher(QCoreApplication::instance());
            QObject::connect(watcher_, &QFileSystemWatcher::fileChanged, watcher_,
                             [this](const QString &path) { somethingChanged(path.toStdString()); });
            QObject::connect(watcher_, &QFileSystemWatcher::directoryChanged, watcher_,
                             [this](const QString &path) { somethingChanged(path.toStdString()); });
        }
        const QString folder = QString::fromStdString(item.parent_path().string());
        if (!watcher_->directories().contains(folder))
            watcher_->addPath(folder);
        if (fs::exists(item))
            watcher_->addPath(QString::fromStdString(item.string()));
    }

    // A watched item or folder changed: tell the presenters whose items look
    // different now.
    void somethingChanged(const fs::path &path)
    {
        std::vector<std::shared_ptr<FilePresenter>> changed;
        {
            const std::lock_guard lock(mutex_);
            const std::string changedKey = key(path);
            for (auto &[itemKey, entry] : entries_) {
                const auto presenter = entry.presenter.lock();
                if (!presenter)
                    continue;
                const fs::path &item = presenter->presentedItemURL();
                if (itemKey != changedKey && key(item.parent_path()) != changedKey)
                    continue;
                const std::optional<Signature> now = signatureOf(item);
                if (now == entry.seen)
                    continue;
                entry.seen = now;
                changed.push_back(presenter);
            }
        }
        for (const auto &presenter : changed) {
            if (fs::exists(presenter->presentedItemURL()))
                watcher_->addPath(QString::fromStdString(presenter->presentedItemURL().string()));
            presenter->presentedItemDidChange();
        }
    }

    std::mutex mutex_;
    std::multimap<std::string, Entry> entries_;
    std::map<std::string, std::unique_ptr<std::mutex>> writeLocks_;
    QPointer<QFileSystemWatcher> watcher_; // goes with the application that owns it
};

} // namespace

FilePresenter::FilePresenter(fs::path presentedItemURL, std::function<void()> onChange)
    : url_(std::move(presentedItemURL)), onChange_(std::move(onChange))
{
}

void FilePresenter::presentedItemDidChange() const
{
    if (onChange_)
        onChange_();
}

namespace FileCoordination {

void addPresenter(const std::shared_ptr<FilePresenter> &presenter)
{
    if (presenter)
        Registry::shared().add(presenter);
}

void removePresenter(const FilePresenter &presenter) { Registry::shared().remove(presenter); }

void coordinateWriting(const fs::path &path, const std::function<void(const fs::path &)> &write)
{
    Registry &registry = Registry::shared();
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
