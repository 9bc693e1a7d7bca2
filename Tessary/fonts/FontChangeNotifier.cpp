#include "Tessary/fonts/FontChangeNotifier.h"

#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/fonts/FontPickerModel.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QFontDatabase>
#include <QThreadPool>
#include <QTimer>

#include <fontconfig/fontconfig.h>

#include <future>
#include <memory>
#include <mutex>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

// The load started ahead, if any.
std::mutex aheadLock;
std::shared_future<void> ahead;

// fontconfig as loaded ahead, waited for: two threads loading it at once
// would each load it.
bool initializedFontconfig()
{
    std::shared_future<void> started;
    {
        const std::lock_guard lock(aheadLock);
        started = ahead;
    }
    if (started.valid())
        started.wait();
    return FcInit();
}

} // namespace

void FontChangeNotifier::loadFontconfigAhead()
{
    const std::lock_guard lock(aheadLock);
    if (ahead.valid())
        return;
    // Then the application's font database from it, which the window's
    // first text would make (its functions may be called from any thread).
    auto load = std::make_shared<std::packaged_task<void()>>([] {
        FcInit();
        QFontDatabase::families();
    });
    std::shared_future<void> loaded = load->get_future().share();
    // Only on a thread free now: a load waiting behind other work would
    // keep its first user waiting too.
    if (QThreadPool::globalInstance()->tryStart([load] { (*load)(); }))
        ahead = std::move(loaded);
}

FontChangeNotifier::FontChangeNotifier(QObject *parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), settle_(new QTimer(this)), poll_(new QTimer(this))
{
    settle_->setSingleShot(true);
    settle_->setInterval(settleMilliseconds);
    connect(settle_, &QTimer::timeout, this, [this] { fontsDidChange(); });
    const auto changed = [this] { settle_->start(); };
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, changed);
    poll_->setInterval(pollMilliseconds);
    connect(poll_, &QTimer::timeout, this, [this] { poll(); });
    poll_->start();
    watch();
}

QStringList FontChangeNotifier::watchedFolders() const
{
    return watcher_->directories();
}

void FontChangeNotifier::watch()
{
    QStringList folders;
    if (initializedFontconfig())
        if (FcStrList *list = FcConfigGetFontDirs(nullptr)) {
            while (FcChar8 *folder = FcStrListNext(list))
                folders << QString::fromUtf8(reinterpret_cast<const char *>(folder));
            FcStrListDone(list);
        }
    // A fonts folder made later is seen from the folder above it.
    fs::path user = FontInstallationFixer::userFontsFolder();
    std::error_code error;
    while (!user.empty() && user != user.root_path() && !fs::is_directory(user, error))
        user = user.parent_path();
    folders << QString::fromStdString(user.string());

    QStringList existing;
    for (const QString &folder : folders)
        if (QDir(folder).exists() && !existing.contains(folder))
            existing << folder;
    if (!watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    if (!existing.isEmpty())
        watcher_->addPaths(existing);
}

void FontChangeNotifier::poll()
{
    if (initializedFontconfig() && !FcConfigUptoDate(nullptr))
        fontsDidChange();
}

bool FontChangeNotifier::isGathering() const { return settle_->isActive(); }

void FontChangeNotifier::fontsDidChange()
{
    FcInitReinitialize();
    watch();
    FontPickerModel::registeredFontsChanged().send();
}

} // namespace Tessary
