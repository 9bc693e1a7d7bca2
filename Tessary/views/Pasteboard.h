// What the window puts on the clipboard: ordered items of typed data, the
// clipboard's single QMimeData made from them (and read back), and the small
// RTF writer behind the rich-text form of a symbol's character.
//
// The clipboard holds one QMimeData, while a copy may hold several items.
// The mapping (see docs/clipboard.md): each MIME type carries the first item
// that has it, plain text carries every item's text joined by line breaks,
// text/uri-list every item's URL; with two or more items each type also has
// a list type (itemListType) holding a JSON array with one entry per item,
// the data in base64 or null where the item lacks the type.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QMimeData;

namespace Tessary {

namespace PasteboardTypes {
inline const QString svg = QStringLiteral("image/svg+xml");
inline const QString png = QStringLiteral("image/png");
inline const QString rtf = QStringLiteral("text/rtf");
inline const QString plainText = QStringLiteral("text/plain");
inline const QString fileURL = QStringLiteral("text/uri-list");
} // namespace PasteboardTypes

// One item: its representations in the order they were set. Setting a type
// again replaces its data in place.
class PasteboardItem {
public:
    void set(const QString &type, QByteArray data);
    void setString(const QString &type, const QString &text) { set(type, text.toUtf8()); }
    // Null when the item has no such type.
    const QByteArray *data(const QString &type) const;
    std::optional<QString> string(const QString &type) const;
    QStringList types() const;
    bool empty() const { return representations_.empty(); }

private:
    std::vector<std::pair<QString, QByteArray>> representations_;
};

// The list type of a MIME type, used when several items are on the clipboard.
QString itemListType(const QString &type);

// The clipboard's data for the items, in their order; null for no items.
std::unique_ptr<QMimeData> mimeData(const std::vector<PasteboardItem> &items);
// The items in clipboard data: those of the list types when there are any,
// else one item of the plain types.
std::vector<PasteboardItem> pasteboardItems(const QMimeData &data);
// The data of type `type` of each item that has it, in the items' order,
// reading that type alone (no other representation is asked for).
std::vector<QByteArray> pasteboardItemData(const QMimeData &data, const QString &type);
// Replaces the clipboard's contents with the items; nothing for no items.
void writeToClipboard(const std::vector<PasteboardItem> &items);

// The face rich text is set in: the family the system lists it under and
// whether it is one of the family's bold faces. RTF has no weights but bold,
// so a word processor finds a bold face through the family and \b (a name
// such as "Family Bold" is no family it knows, and it falls back to the
// regular face).
struct RichTextFont {
    std::string family;
    bool bold = false;
    friend bool operator==(const RichTextFont &, const RichTextFont &) = default;
};

// An RTF document of the text in one face (none: no font attribute) at a
// point size. Characters outside ASCII are \uN escapes of UTF-16 units
// (signed 16-bit values, so units above 32767 are negative and characters
// above U+FFFF become their surrogate pair), each with a "?" fallback.
std::string rtfDocument(std::u32string_view text, const std::optional<RichTextFont> &font, double pointSize);

} // namespace Tessary
