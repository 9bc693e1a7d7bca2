/*
 * Picks the SVG files out of drag data, keeping in URL order the local URLs that name a regular
 * file whose MIME type is or inherits image/svg+xml.
 */
#include "Tessary/browser/GlyphCollectionController.h"

#include <QMimeDatabase>
#include <QUrl>

#include <system_error>

namespace Tessary {

namespace fs = std::filesystem;

std::vector<fs::path> svgFiles(const QMimeData &data)
{
    std::vector<fs::path> files;
    if (!data.hasUrls())
        return files;
    const QMimeDatabase types;
    for (const QUrl &url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // With an error code, an unreadable path counts as no file instead of throwing.
        std::error_code error;
        if (!fs::is_regular_file(path.toStdString(), error))
            continue;
        if (types.mimeTypeForFile(path).inherits(QStringLiteral("image/svg+xml")))
            files.emplace_back(path.toStdString());
    }
    return files;
}

} // namespace Tessary
