/*
 * Builds the clipboard item of one symbol, and serves a drag of several from items made on demand.
 * symbolPasteboardItem() gathers the forms a symbol yields. SymbolDragData starts with just a
 * count and a callback; its overrides go through made(), which runs the callback for the variant
 * asked for, with or without images, and keeps the result for later requests.
 */
#include "Tessary/shell/clipboard/SymbolPasteboard.h"

#include "TessaryShared/drawing/SymbolImages.h"

#include <QUrl>

#include <nlohmann/json.hpp>

namespace Tessary {

void addCharacterRepresentations(PasteboardItem &item, const TskSymbol &symbol,
                                 const std::optional<RichTextFont> &font)
{
    const std::optional<SymbolMetadata> metadata = symbol.systemMetadata();
    if (!metadata)
        return;
    const std::optional<char32_t> scalar = metadata->privateScalar();
    if (!scalar)
        return;
    const std::u32string character(1, *scalar);
    item.set(PasteboardTypes::rtf,
             QByteArray::fromStdString(rtfDocument(character, font, pasteboardCharacterPointSize)));
    item.setString(PasteboardTypes::plainText, QString::fromStdU32String(character));
}

PasteboardItem symbolPasteboardItem(const TskSymbol &symbol, const SymbolImageStyle *style,
                                    const std::optional<RichTextFont> &font)
{
    PasteboardItem item;
    if (style)
        if (const auto svg = TessaryShared::SymbolImages::makeSVGData(symbol, style->renderingModel,
                                                                       style->metrics(pasteboardImagePointSize)))
            item.set(PasteboardTypes::svg, *svg);
    addCharacterRepresentations(item, symbol, font);
    const TskSymbol::Identifier identifier = symbol.id();
    try {
        item.set(symbolIdentifierPasteboardType().mimeType(), pasteboardData(identifier));
    } catch (const nlohmann::json::exception &) {
        // A name that is not UTF-8 has no identifier form.
    }
    if (const auto name = identifier.systemName())
        item.set(systemSymbolNamePasteboardType().mimeType(), QByteArray::fromStdString(*name));
    return item;
}

SymbolDragData::SymbolDragData(std::size_t count, MakeItems makeItems)
    : count_(count), makeItems_(std::move(makeItems))
{
}

SymbolDragData::~SymbolDragData() = default;

const QMimeData &SymbolDragData::made(bool withImages) const
{
    std::unique_ptr<QMimeData> &data = withImages ? withImages_ : withoutImages_;
    // An empty object replaces a null result, so the returned reference is valid and the next
    // request does not run the callback again.
    if (!data) {
        data = mimeData(makeItems_(withImages));
        if (!data)
            data = std::make_unique<QMimeData>();
    }
    return *data;
}

QStringList SymbolDragData::formats() const
{
    // The SVG types are listed from the count alone, because asking the variant with images would
    // draw them just to name its formats. If no SVG could be made, retrieveData() answers that
    // type with an invalid variant.
    QStringList formats{PasteboardTypes::svg};
    if (count_ > 1)
        formats << itemListType(PasteboardTypes::svg);
    for (const QString &format : made(false).formats())
        if (!formats.contains(format))
            formats << format;
    return formats;
}

bool SymbolDragData::hasFormat(const QString &mimeType) const { return formats().contains(mimeType); }

QVariant SymbolDragData::retrieveData(const QString &mimeType, QMetaType type) const
{
    const bool image = mimeType == PasteboardTypes::svg || mimeType == itemListType(PasteboardTypes::svg);
    const QMimeData &data = made(image);
    if (!data.hasFormat(mimeType))
        return {};
    // QMimeData::urls() asks for the URLs as a variant list, while data() gives raw bytes, so the
    // list is built here.
    if (mimeType == PasteboardTypes::fileURL && type.id() == QMetaType::QVariantList) {
        QVariantList urls;
        for (const QUrl &url : data.urls())
            urls << url;
        return urls;
    }
    return data.data(mimeType);
}

} // namespace Tessary
