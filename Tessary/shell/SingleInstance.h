// One running application per user: a second start hands the files named on
// its command line to the running one over a local socket that only the
// same user can reach, and ends.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <vector>

class QLocalServer;

namespace Tessary {

class SingleInstance final : public QObject {
public:
    // The socket name of the instance of a user and settings folder (so
    // that a start with other settings, as tests and benchmarks make, is an
    // instance of its own); in the user's runtime folder when there is one.
    static QString serverName(const std::filesystem::path &settingsFolder);

    // Hands the files (made absolute) to a running instance; whether one
    // took them. Waits at most `timeoutMs` for the instance to answer.
    static bool handOver(const QString &serverName, const QStringList &files, int timeoutMs = 2000);

    // Listens for later starts; each hands its files to `openFiles`. A
    // socket left behind by an instance that ended is replaced.
    SingleInstance(const QString &serverName, std::function<void(const std::vector<std::filesystem::path> &)> openFiles,
                   QObject *parent = nullptr);
    ~SingleInstance() override;

    bool isListening() const;

    // The most a start may send.
    static constexpr qint64 maximumMessageSize = 1024 * 1024;

private:
    void acceptConnection();

    QLocalServer *server_ = nullptr;
    std::function<void(const std::vector<std::filesystem::path> &)> openFiles_;
};

} // namespace Tessary
