#include "Tessary/shell/SingleInstance.h"

#include "Tessary/shell/HandOverMessage.h"

#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

// The bytes of the lock file: the instance holds the first for its life; a
// start holds the second while it decides and, if it is the instance, until
// it listens.
constexpr off_t instanceByte = 0;
constexpr off_t startByte = 1;

// An open-file-description lock on one byte: released when the process ends,
// however it ends.
bool lockByte(int fd, off_t byte, short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

QString instanceFileName()
{
    return QString::fromLatin1(applicationIdentifier.data(), applicationIdentifier.size()) + QStringLiteral("-") +
           QString::number(::getuid());
}

// The user's own runtime folder, where no one else can put a file.
QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return runtime;
    return {};
}

QString settingsDigest(const fs::path &settingsFolder)
{
    const QByteArray folder = QByteArray::fromStdString(settingsFolder.lexically_normal().string());
    return QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
}

// Whether a live instance answers on the socket.
bool answers(const QString &serverName)
{
    QLocalSocket probe;
    probe.connectToServer(serverName);
    const bool connected = probe.waitForConnected(1000);
    probe.abort();
    return connected;
}

} // namespace

QString SingleInstance::serverName(const fs::path &settingsFolder)
{
    const QString name = instanceFileName() + QStringLiteral("-") + settingsDigest(settingsFolder);
    const QString runtime = runtimeFolder();
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

fs::path SingleInstance::lockFile(const fs::path &settingsFolder)
{
    const QString name = instanceFileName() + QStringLiteral("-") + settingsDigest(settingsFolder) + QStringLiteral(".lock");
    const QString runtime = runtimeFolder();
    return runtime.isEmpty() ? settingsFolder / name.toStdString() : fs::path(QDir(runtime).filePath(name).toStdString());
}

bool SingleInstance::handOver(const QString &serverName, const QStringList &files, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(handOverMessage(files));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The instance answers once it has read the message.
    return socket.waitForReadyRead(timeoutMs) && socket.readAll().startsWith("ok");
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const QString &serverName, const fs::path &lockFile,
                                                      const QStringList &files)
{
    std::error_code ignored;
    fs::create_directories(lockFile.parent_path(), ignored);
    // Neither a link nor a FIFO in its place is followed or waited on.
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = EINVAL;
    }
    if (fd < 0) {
        generalLog().error("The instance lock “%s” cannot be used (%s): starts are told apart by their socket only",
                           lockFile.c_str(), std::strerror(errno));
        if (handOver(serverName, files))
            return nullptr;
        return std::unique_ptr<SingleInstance>(new SingleInstance(serverName, nullptr, -1));
    }
    for (;;) {
        lockByte(fd, startByte, F_WRLCK, true);
        if (lockByte(fd, instanceByte, F_WRLCK, false)) {
            std::unique_ptr<SingleInstance> instance(new SingleInstance(serverName, nullptr, fd));
            lockByte(fd, startByte, F_UNLCK, false);
            return instance;
        }
        lockByte(fd, startByte, F_UNLCK, false);
        // The instance listens already and answers from a thread of its own:
        // the wait is long only for one that no longer answers.
        if (handOver(serverName, files, 10000)) {
            ::close(fd);
            return nullptr;
        }
        // The instance holds the lock but does not answer: it is ending.
        generalLog().notice("The running instance does not answer; this start waits for it to end");
        lockByte(fd, instanceByte, F_WRLCK, true);
        lockByte(fd, instanceByte, F_UNLCK, false);
    }
}

SingleInstance::SingleInstance(const QString &serverName, OpenFiles openFiles, QObject *parent)
    : QObject(parent), openFiles_(std::move(openFiles))
{
    listen(serverName);
}

SingleInstance::SingleInstance(const QString &serverName, OpenFiles openFiles, int lockFd)
    : lockFd_(lockFd), openFiles_(std::move(openFiles))
{
    listen(serverName);
}

SingleInstance::~SingleInstance()
{
    if (thread_) {
        QMetaObject::invokeMethod(
            threadContext_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_->quit();
        thread_->wait();
        delete threadContext_;
    }
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

void SingleInstance::listen(const QString &serverName)
{
    thread_ = std::make_unique<QThread>();
    thread_->start();
    threadContext_ = new QObject;
    threadContext_->moveToThread(thread_.get());
    QMetaObject::invokeMethod(
        threadContext_,
        [this, serverName] {
            server_ = new QLocalServer;
            server_->setSocketOptions(QLocalServer::UserAccessOption);
            // Listening with access options puts the new socket in place of
            // any file of that name, a live socket included: someone who
            // answers there keeps it.
            if (!answers(serverName) && !server_->listen(serverName) &&
                server_->serverError() == QAbstractSocket::AddressInUseError) {
                // A socket file of an instance that is gone.
                QLocalServer::removeServer(serverName);
                server_->listen(serverName);
            }
            listening_ = server_->isListening();
            QObject::connect(server_, &QLocalServer::newConnection, server_, [this] { acceptConnection(); });
        },
        Qt::BlockingQueuedConnection);
    if (!listening_)
        generalLog().error("No socket to hear later starts on: %s", qPrintable(serverName));
}

void SingleInstance::setOpenFiles(OpenFiles openFiles)
{
    openFiles_ = std::move(openFiles);
    for (std::vector<fs::path> &files : std::exchange(waiting_, {}))
        receive(std::move(files));
}

void SingleInstance::receive(std::vector<fs::path> files)
{
    if (openFiles_)
        openFiles_(files);
    else
        waiting_.push_back(std::move(files));
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (socket->bytesAvailable() > maximumMessageSize) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(maximumMessageSize);
            if (std::optional<std::vector<fs::path>> files = handedOverFiles(line)) {
                // To the main thread, which opens them once its loop turns;
                // queued before the answer, so the start that gets it knows
                // its files are on their way.
                QMetaObject::invokeMethod(
                    this, [this, files = std::move(*files)]() mutable { receive(std::move(files)); },
                    Qt::QueuedConnection);
            }
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

} // namespace Tessary
