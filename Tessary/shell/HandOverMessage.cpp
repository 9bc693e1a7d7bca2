#include "Tessary/shell/HandOverMessage.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace Tessary {

QByteArray handOverMessage(const QStringList &files)
{
    QJsonArray paths;
    for (const QString &file : files)
        paths.append(QFileInfo(file).absoluteFilePath());
    QByteArray message = QJsonDocument(paths).toJson(QJsonDocument::Compact);
    message.append('\n');
    if (message.size() > maximumHandOverMessageSize)
        message = "[]\n";
    return message;
}

std::optional<std::vector<std::filesystem::path>> handedOverFiles(const QByteArray &line)
{
    const QJsonDocument message = QJsonDocument::fromJson(line);
    if (!message.isArray())
        return std::nullopt;
    std::vector<std::filesystem::path> files;
    for (const QJsonValue &value : message.array()) {
        if (!value.isString())
            continue;
        // A file's own path: not one of the toolkit's resource paths (":/…",
        // absolute to it, relative to the file system), and no NUL, which
        // would end the path early when the file is opened.
        const std::string path = value.toString().toStdString();
        if (!path.starts_with('/') || path.find('\0') != std::string::npos)
            continue;
        files.emplace_back(path);
    }
    return files;
}

} // namespace Tessary
