// Tells the application when the fonts the system offers have changed: it
// watches the font folders that fontconfig reads and, on a change (or when
// fontconfig finds its configuration out of date), brings fontconfig up to
// date and sends the fonts-changed notice that the font pickers and the
// installed-font check follow.
#pragma once

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;
class QTimer;

namespace Tessary {

class FontChangeNotifier final : public QObject {
public:
    // How long changes are gathered before the notice goes out.
    static constexpr int settleMilliseconds = 300;
    static constexpr int pollMilliseconds = 10000;

    explicit FontChangeNotifier(QObject *parent = nullptr);

    // Starts loading fontconfig's configuration and font list, and the
    // application's font database from them, on a thread of the
    // application's pool, so that the first to need them (a notifier's
    // watch, the window's first text) finds them loaded instead of loading
    // them on the main thread; once per process.
    static void loadFontconfigAhead();

    // The folders watched: fontconfig's font folders that exist, and the
    // user's fonts folder (or the nearest folder above it that exists).
    QStringList watchedFolders() const;

    // Whether changes seen are being gathered for a notice still to come.
    bool isGathering() const;

    // Reloads fontconfig and sends the notice.
    void fontsDidChange();

private:
    void watch();
    void poll();

    QFileSystemWatcher *watcher_ = nullptr;
    QTimer *settle_ = nullptr;
    QTimer *poll_ = nullptr;
};

} // namespace Tessary
