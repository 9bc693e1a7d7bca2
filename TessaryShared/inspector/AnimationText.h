// Texts of the animation panels, looked up in the framework's translations
// with the English text as key; without a translation the key shows.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace TessaryShared {

inline QString animationText(const char *key, const char *comment)
{
    return QCoreApplication::translate("tessaryShared", key, comment);
}

} // namespace TessaryShared
