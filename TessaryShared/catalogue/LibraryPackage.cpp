#include "TessaryShared/catalogue/LibraryPackage.h"

#include <QStandardPaths>

namespace TessaryShared {

namespace {
constexpr const char *applicationIdentifier = "com.orthane.Tessary";
}

std::optional<std::filesystem::path> libraryPackagePath()
{
    const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (support.isEmpty())
        return std::nullopt;
    return std::filesystem::path(support.toStdString()) / applicationIdentifier / "Tessary Library.tessarylibrary";
}

std::optional<std::filesystem::path> catalogueCachePath()
{
    // The user's cache folder of this platform is the XDG cache folder.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return std::nullopt;
    return std::filesystem::path(cache.toStdString()) / applicationIdentifier;
}

} // namespace TessaryShared
