/*
 * Looks texts up through the application's translators and falls back to the text the caller gave
 * when there is no application or no entry.
 */
#include "TessaryShared/views/LocalizedText.h"

#include <QByteArray>
#include <QCoreApplication>

namespace TessaryShared {

QString frameworkText(const char *english, const char *)
{
    if (!QCoreApplication::instance())
        return QString::fromUtf8(english);
    return QCoreApplication::translate("tessaryShared", english);
}

QString applicationText(std::string_view key, const QString &fallback, const char *)
{
    if (!QCoreApplication::instance() || key.find('\0') != std::string_view::npos)
        return fallback;
    // translate() needs a zero-terminated string, which a string_view does not promise, hence the
    // copy.
    const QByteArray text(key.data(), static_cast<qsizetype>(key.size()));
    const QString translated = QCoreApplication::translate("Tessary", text.constData());
    // Without an entry the key comes back.
    return translated == QString::fromUtf8(text) ? fallback : translated;
}

} // namespace TessaryShared
