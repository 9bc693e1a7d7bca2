// One running application per user: the first start takes a lock (held for
// the life of the process) and listens on a local socket that only the same
// user can reach; a later start hands the files named on its command line to
// it and ends.
//
// Starts decide one at a time (a second lock byte serialises the check and
// the listening), so two starts close together never both open a window. The
// socket is served on a thread of its own, so a start is answered while the
// main thread builds the window or saves at quit. A socket file is replaced
// only when nobody answers on it any more: a live one is never removed.
#pragma once

#include "Tessary/shell/HandOverMessage.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QLocalServer;
class QThread;

namespace Tessary {

class SingleInstance final : public QObject {
public:
    using OpenFiles = std::function<void(const std::vector<std::filesystem::path> &)>;

    // The socket name of the instance of a user and settings folder (so
    // that a start with other settings, as tests and benchmarks make, is an
    // instance of its own); in the user's runtime folder when there is one.
    static QString serverName(const std::filesystem::path &settingsFolder);
    // The lock file of that instance: beside the socket in the runtime
    // folder, else in the settings folder.
    static std::filesystem::path lockFile(const std::filesystem::path &settingsFolder);

    // Hands the files (made absolute) to a running instance; whether one
    // took them. Waits at most `timeoutMs` for the instance to answer.
    static bool handOver(const QString &serverName, const QStringList &files, int timeoutMs = 2000);

    // Makes this process the instance, or hands the files to the one that
    // runs. Null when the files were handed over (the start should end);
    // else the instance, listening already: files that later starts hand
    // over before setOpenFiles() wait for it. An instance that holds the
    // lock but no longer answers (it is ending) is waited for, then
    // succeeded. Without a usable lock file, a start that nobody answers
    // becomes the instance.
    static std::unique_ptr<SingleInstance> claim(const QString &serverName, const std::filesystem::path &lockFile,
                                                 const QStringList &files);

    // Listens for later starts without the lock; each hands its files to
    // `openFiles`.
    SingleInstance(const QString &serverName, OpenFiles openFiles, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Where handed-over files go, on the main thread; files that arrived
    // before are handed to it at once.
    void setOpenFiles(OpenFiles openFiles);

    bool isListening() const { return listening_; }
    // Whether this instance holds the user's lock.
    bool holdsLock() const { return lockFd_ >= 0; }

    // The most a start may send.
    static constexpr qint64 maximumMessageSize = maximumHandOverMessageSize;

private:
    SingleInstance(const QString &serverName, OpenFiles openFiles, int lockFd);
    void listen(const QString &serverName);  // on the listening thread
    void acceptConnection();                 // on the listening thread
    void receive(std::vector<std::filesystem::path> files);

    std::unique_ptr<QThread> thread_;
    QObject *threadContext_ = nullptr; // lives in thread_
    QLocalServer *server_ = nullptr;   // lives in thread_
    bool listening_ = false;
    int lockFd_ = -1;
    OpenFiles openFiles_;
    std::vector<std::vector<std::filesystem::path>> waiting_;
};

} // namespace Tessary
