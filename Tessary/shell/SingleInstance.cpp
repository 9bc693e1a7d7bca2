#include "Tessary/shell/SingleInstance.h"

#include "Tessary/symbols/LocalizedText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace Tessary {

QString SingleInstance::serverName(const std::filesystem::path &settingsFolder)
{
    const QByteArray folder = QByteArray::fromStdString(settingsFolder.lexically_normal().string());
    const QByteArray digest = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    const QString name = QString::fromLatin1(applicationIdentifier.data(), applicationIdentifier.size())
                         + QStringLiteral("-") + QString::number(::getuid()) + QStringLiteral("-")
                         + QString::fromLatin1(digest);
    // The user's own runtime folder, where no one else can put a socket of that name.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return QDir(runtime).filePath(name);
    return name;
}

bool SingleInstance::handOver(const QString &serverName, const QStringList &files, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QJsonArray paths;
    for (const QString &file : files)
        paths.append(QFileInfo(file).absoluteFilePath());
    QByteArray message = QJsonDocument(paths).toJson(QJsonDocument::Compact);
    message.append('\n');
    if (message.size() > maximumMessageSize)
        message = "[]\n"; // only brings the running window forward
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The instance answers once it has read the message.
    return socket.waitForReadyRead(timeoutMs) && socket.readAll().startsWith("ok");
}

SingleInstance::SingleInstance(const QString &serverName,
                               std::function<void(const std::vector<std::filesystem::path> &)> openFiles,
                               QObject *parent)
    : QObject(parent), server_(new QLocalServer(this)), openFiles_(std::move(openFiles))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverName)) {
        // A socket file of an instance that is gone.
        QLocalServer::removeServer(serverName);
        server_->listen(serverName);
    }
    connect(server_, &QLocalServer::newConnection, this, [this] { acceptConnection(); });
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isListening() const { return server_->isListening(); }

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > maximumMessageSize) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(maximumMessageSize);
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            const QJsonDocument message = QJsonDocument::fromJson(line);
            if (!message.isArray())
                return;
            std::vector<std::filesystem::path> files;
            for (const QJsonValue &value : message.array())
                if (value.isString() && QDir::isAbsolutePath(value.toString()))
                    files.emplace_back(value.toString().toStdString());
            if (openFiles_)
                openFiles_(files);
        });
    }
}

} // namespace Tessary
