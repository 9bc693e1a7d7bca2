#include "Tessary/symbols/LocalizedText.h"

#include <QByteArray>
#include <QCoreApplication>

namespace Tessary {

std::string localized(std::string_view key, const char *)
{
    // The string table has no keys with NUL bytes.
    if (!QCoreApplication::instance() || key.find('\0') != std::string_view::npos)
        return std::string(key);
    const QByteArray text(key.data(), static_cast<qsizetype>(key.size()));
    // The comment is for translators: entries are keyed by the text alone.
    const QString translated = QCoreApplication::translate("Tessary", text.constData());
    // Without an entry the key comes back; keep its bytes as given.
    if (translated == QString::fromUtf8(text))
        return std::string(key);
    return translated.toStdString();
}

std::string formatted(std::string_view format, std::initializer_list<std::string_view> values)
{
    std::string text;
    auto value = values.begin();
    std::size_t from = 0;
    for (std::size_t at = format.find("%@"); at != std::string_view::npos && value != values.end();
         at = format.find("%@", from), ++value) {
        text.append(format.substr(from, at - from)).append(*value);
        from = at + 2;
    }
    return text.append(format.substr(from));
}

std::string localizedCount(std::string_view format, const char *comment, unsigned long count)
{
    std::string text = localized(format, comment);
    if (const auto at = text.find("%lu"); at != std::string::npos)
        text.replace(at, 3, std::to_string(count));
    return text;
}

std::string localizedCount(const CountedText &text, const char *comment, unsigned long count)
{
    return localizedCount(count == 1 ? text.one : text.other, comment, count);
}

QString localizedString(std::string_view key, const char *comment)
{
    return QString::fromStdString(localized(key, comment));
}

} // namespace Tessary
