/*
 * Converts between a list of typed items and the single QMimeData a clipboard holds, and writes
 * text as RTF. With several items, each type is stored in a plain form and also as a list that
 * keeps the items apart. Reading prefers the lists and falls back to the plain forms, so a single
 * item needs no list. An entry's position in a list is its item's index, and this is what lets the
 * separate lists be put together into items again.
 */
#include "Tessary/views/Pasteboard.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tessary {

void PasteboardItem::set(const QString &type, QByteArray data)
{
    for (auto &[existing, value] : representations_)
        if (existing == type) {
            value = std::move(data);
            return;
        }
    representations_.emplace_back(type, std::move(data));
}

// The pointer leads into the item's own storage: a later set() that adds a type may reallocate the
// vector and leave it dangling.
const QByteArray *PasteboardItem::data(const QString &type) const
{
    for (const auto &[existing, value] : representations_)
        if (existing == type)
            return &value;
    return nullptr;
}

std::optional<QString> PasteboardItem::string(const QString &type) const
{
    if (const QByteArray *value = data(type))
        return QString::fromUtf8(*value);
    return std::nullopt;
}

QStringList PasteboardItem::types() const
{
    QStringList types;
    for (const auto &representation : representations_)
        types << representation.first;
    return types;
}

namespace {

const QString listPrefix = QStringLiteral("application/x-com.orthane.tessary.items;type=");

// Every type of the items, in the order of first appearance.
QStringList allTypes(const std::vector<PasteboardItem> &items)
{
    QStringList types;
    for (const PasteboardItem &item : items)
        for (const QString &type : item.types())
            if (!types.contains(type))
                types << type;
    return types;
}

} // namespace

QString itemListType(const QString &type) { return listPrefix + type; }

std::unique_ptr<QMimeData> mimeData(const std::vector<PasteboardItem> &items)
{
    if (items.empty())
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    for (const QString &type : allTypes(items)) {
        QStringList texts;
        QList<QUrl> urls;
        QJsonArray list;
        const QByteArray *first = nullptr;
        for (const PasteboardItem &item : items) {
            const QByteArray *value = item.data(type);
            // The null keeps the positions aligned: if the first item has a PNG and the second has
            // none, the PNG list is one string followed by null.
            list.append(value ? QJsonValue(QString::fromLatin1(value->toBase64())) : QJsonValue());
            if (!value)
                continue;
            // allTypes() yields only types that some item has, so first is set by the end of this
            // loop and can be dereferenced below.
            if (!first)
                first = value;
            if (type == PasteboardTypes::plainText)
                texts << QString::fromUtf8(*value);
            else if (type == PasteboardTypes::fileURL)
                urls << QUrl(QString::fromUtf8(*value));
        }
        // Texts "a" and "b" become "a", a line break and "b". An item's own line breaks look the
        // same as the joins, so only the list type can tell the items apart.
        if (type == PasteboardTypes::plainText)
            data->setText(texts.join(QLatin1Char('\n')));
        else if (type == PasteboardTypes::fileURL)
            data->setUrls(urls);
        else
            data->setData(type, *first);
        if (items.size() > 1)
            data->setData(itemListType(type), QJsonDocument(list).toJson(QJsonDocument::Compact));
    }
    return data;
}

std::vector<PasteboardItem> pasteboardItems(const QMimeData &data)
{
    std::vector<PasteboardItem> items;
    for (const QString &format : data.formats()) {
        if (!format.startsWith(listPrefix))
            continue;
        const QString type = format.mid(listPrefix.size());
        const QJsonDocument list = QJsonDocument::fromJson(data.data(format));
        if (!list.isArray())
            continue;
        const QJsonArray entries = list.array();
        // The lists may differ in length; the items grow to the longest, so lists of two and three
        // entries give three items.
        if (items.size() < static_cast<std::size_t>(entries.size()))
            items.resize(entries.size());
        // An entry that is not a string leaves its item without this type, but the item keeps its
        // place, even if it ends up empty.
        for (qsizetype index = 0; index < entries.size(); ++index)
            if (entries[index].isString())
                items[index].set(type, QByteArray::fromBase64(entries[index].toString().toLatin1()));
    }
    if (!items.empty())
        return items;

    PasteboardItem item;
    for (const QString &format : data.formats()) {
        // Of a URL list only the first URL is kept, as this path makes a single item. Plain text
        // variants with parameters, such as text/plain;charset=utf-8, are left out.
        if (format == PasteboardTypes::plainText)
            item.setString(format, data.text());
        else if (format == PasteboardTypes::fileURL && !data.urls().isEmpty())
            item.setString(format, data.urls().front().toString());
        else if (!format.startsWith(QStringLiteral("text/plain;")))
            item.set(format, data.data(format));
    }
    if (!item.empty())
        items.push_back(std::move(item));
    return items;
}

std::vector<QByteArray> pasteboardItemData(const QMimeData &data, const QString &type)
{
    std::vector<QByteArray> values;
    const QString list = itemListType(type);
    if (data.hasFormat(list)) {
        const QJsonDocument entries = QJsonDocument::fromJson(data.data(list));
        if (entries.isArray()) {
            // Null entries are skipped, so positions in the result are not item indices: a value,
            // a null and a value give two results.
            for (const QJsonValue &entry : entries.array())
                if (entry.isString())
                    values.push_back(QByteArray::fromBase64(entry.toString().toLatin1()));
            // A readable list settles the answer even when it yields no values; the plain form is
            // used only if the list is absent or not a JSON array.
            return values;
        }
    }
    if (data.hasFormat(type))
        values.push_back(data.data(type));
    return values;
}

void writeToClipboard(const std::vector<PasteboardItem> &items)
{
    if (std::unique_ptr<QMimeData> data = mimeData(items)) {
        QClipboard *clipboard = QApplication::clipboard();
        clipboard->clear();
        // The clipboard takes ownership of the data, hence release().
        clipboard->setMimeData(data.release());
    }
}

namespace {

void appendUnit(std::string &rtf, std::uint16_t unit)
{
    rtf += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "?";
}

// Text in RTF: the three control characters escaped, line breaks as
// paragraphs, everything else outside printable ASCII as UTF-16 escapes.
void appendText(std::string &rtf, std::u32string_view text)
{
    for (char32_t scalar : text) {
        if (scalar == U'\\' || scalar == U'{' || scalar == U'}') {
            rtf += '\\';
            rtf += static_cast<char>(scalar);
        } else if (scalar == U'\n') {
            // The space ends the control word and is not shown; without it a following letter
            // would be read as part of the word.
            rtf += "\\par ";
        } else if (scalar >= 0x20 && scalar < 0x7F) {
            rtf += static_cast<char>(scalar);
        } else {
            // Surrogate code points and values above U+10FFFF are not characters, so U+FFFD stands
            // in for them.
            if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF))
                scalar = 0xFFFD;
            if (scalar > 0xFFFF) {
                // For U+1F600 the offset is 0xF600; its upper ten bits are 0x3D and its lower ten
                // 0x200, giving the pair 0xD83D and 0xDE00.
                const char32_t offset = scalar - 0x10000;
                appendUnit(rtf, static_cast<std::uint16_t>(0xD800 + (offset >> 10)));
                appendUnit(rtf, static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)));
            } else {
                appendUnit(rtf, static_cast<std::uint16_t>(scalar));
            }
        }
    }
}

} // namespace

std::string rtfDocument(std::u32string_view text, const std::optional<RichTextFont> &font, double pointSize)
{
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1";
    if (font) {
        // A semicolon would end the font's entry early.
        const QString name = QString::fromStdString(font->family).remove(QLatin1Char(';'));
        rtf += "{\\fonttbl{\\f0\\fnil ";
        // The name is escaped like the text, since a bare brace or backslash would upset the font
        // table's group.
        appendText(rtf, name.toStdU32String());
        rtf += ";}}\\f0";
        if (font->bold)
            rtf += "\\b";
    }
    // \fs counts half points, so 12.5 points become 25. A size of zero or less is raised to 2, and
    // a NaN or infinite size becomes 24; converting those to int would be undefined.
    const double halfPoints = std::isfinite(pointSize) ? std::clamp(std::round(pointSize * 2), 2.0, 32767.0) : 24.0;
    // The closing space separates the size from the text: without it, size 24 before a text
    // starting with "7" would read as 247.
    rtf += "\\fs" + std::to_string(static_cast<int>(halfPoints)) + " ";
    appendText(rtf, text);
    rtf += "}";
    return rtf;
}

} // namespace Tessary
