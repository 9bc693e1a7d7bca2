// A symbol as it leaves the window: its image as the window draws it, and
// its clipboard item (SVG at 100 points, the character as rich and plain
// text, the identifier, and the IDE's name for system symbols).
#pragma once

#include "Tessary/views/Pasteboard.h"
#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/rendering/RenderingModel.h"

#include <QMimeData>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tessary {

// How a window draws a symbol's image: the inspector's rendering model with
// the window's appearance, the font picker's weight and the copy-image scale.
struct SymbolImageStyle {
    TessaryShared::RenderingModel renderingModel;
    TessaryShared::HaldenWeight weight = TessaryShared::HaldenWeight::regular;
    TessaryShared::HaldenScale scale = TessaryShared::HaldenScale::medium;

    SymbolRenderingMetrics metrics(double pointSize) const { return {weight, pointSize, scale}; }
};

// The point size of the SVG in a symbol's clipboard item, and of the font
// of its character.
inline constexpr double pasteboardImagePointSize = 100;
inline constexpr double pasteboardCharacterPointSize = 20;

// Adds the rich-text and plain-text forms of the symbol's private-use
// character; nothing for a symbol without one. font: the face of the symbol
// font, none when the font picker has no font (the RTF then names none).
void addCharacterRepresentations(PasteboardItem &item, const TskSymbol &symbol,
                                 const std::optional<RichTextFont> &font);

// The whole item of a symbol. Each form that cannot be made is left out.
// Without a style the item has no image.
PasteboardItem symbolPasteboardItem(const TskSymbol &symbol, const SymbolImageStyle *style,
                                    const std::optional<RichTextFont> &font);
inline PasteboardItem symbolPasteboardItem(const TskSymbol &symbol, const SymbolImageStyle &style,
                                           const std::optional<RichTextFont> &font)
{
    return symbolPasteboardItem(symbol, &style, font);
}

// The data of a drag of symbols. Its items are made when a receiver first
// asks for a type, and drawn only when one asks for the SVG, so a drag of
// many symbols starts at once.
class SymbolDragData final : public QMimeData {
public:
    // Makes the items, with or without their images.
    using MakeItems = std::function<std::vector<PasteboardItem>(bool withImages)>;
    SymbolDragData(std::size_t count, MakeItems makeItems);
    ~SymbolDragData() override;

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    const QMimeData &made(bool withImages) const;

    std::size_t count_;
    MakeItems makeItems_;
    mutable std::unique_ptr<QMimeData> withoutImages_;
    mutable std::unique_ptr<QMimeData> withImages_;
};

} // namespace Tessary
