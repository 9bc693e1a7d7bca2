#include "TessaryShared/catalogue/LibraryPackage.h"

#include <QStandardPaths>

namespace TessaryShared {

std::optional<std::filesystem::path> libraryPackagePath()
{
    const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (support.isEmpty())
        return std::nullopt;
    return std::filesystem::path(support.toStdString()) / "com.orthane.Tessary" / "Tessary Library.tessarylibrary";
}

} // namespace TessaryShared
