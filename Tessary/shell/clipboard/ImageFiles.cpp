/*
 * Names image files and writes a batch of them into a new temporary folder. A batch succeeds as a
 * whole or leaves no folder behind; on success the folder passes to the caller, who has to remove
 * it.
 */
#include "Tessary/shell/clipboard/ImageFiles.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <system_error>

namespace Tessary {

namespace fs = std::filesystem;

std::string imageFileName(std::string_view symbolName, bool svg, int pixelScale)
{
    const std::string name = sanitizedFileName(symbolName);
    if (svg)
        return name + ".svg";
    if (pixelScale == 1)
        return name + ".png";
    return name + "@" + std::to_string(pixelScale) + "x.png";
}

std::optional<WrittenImageFiles> writeImageFiles(const fs::path &parent, const std::vector<ImageFile> &files,
                                                 std::string &error)
{
    // The X's are replaced with a unique ending, so batches never share a folder.
    QTemporaryDir folder(QString::fromStdString((parent / "Tessary-images-XXXXXX").string()));
    if (!folder.isValid()) {
        error = folder.errorString().toStdString();
        return std::nullopt;
    }
    WrittenImageFiles written;
    written.folder = folder.path().toStdString();
    for (const ImageFile &file : files) {
        // Preferred names come sanitised; a name that is not one plain entry is made one.
        std::string name = file.preferredName;
        if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos
            || name.front() == '.')
            name = sanitizedFileName(name);
        // Compared with the names already written, so two symbols of the same name get separate
        // files.
        name = distinctFileName(name, written.names);
        QFile out(QDir(folder.path()).filePath(QString::fromStdString(name)));
        // NewOnly refuses to overwrite an existing file, and flush() brings out write errors still
        // hidden in the buffer.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(file.data) != file.data.size()
            || !out.flush()) {
            error = out.errorString().toStdString();
            return std::nullopt; // the folder is removed with `folder`
        }
        // One name for each file, in order: callers match them by index.
        written.names.push_back(std::move(name));
    }
    folder.setAutoRemove(false);
    return written;
}

} // namespace Tessary
