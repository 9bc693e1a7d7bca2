#include "Tessary/fonts/FontChangeNotifier.h"

#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/fonts/FontPickerModel.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QTimer>

#include <fontconfig/fontconfig.h>

namespace Tessary {

namespace fs = std::filesystem;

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
    if (FcInit())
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
    if (FcInit() && !FcConfigUptoDate(nullptr))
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
