// A symbol on the clipboard and in a drag: every form of a system symbol,
// a custom symbol's identifier, the image at the symbol scale, and a drag's
// items made only when asked.
#include "Tessary/tests/support/CommandFixtures.h"

#include "Tessary/views/Pasteboard.h"
#include "Tessary/shell/clipboard/SymbolPasteboard.h"
#include "Tessary/tests/support/AppTest.h"
#include "Tessary/tests/support/RichTextReading.h"

#include <QClipboard>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Tessary;
using AppTestSupport::ReadRTF;
using AppTestSupport::readRTF;

// A system symbol has a font character and a public name, so it can travel as text; a custom
// symbol has neither form and keeps its identifier as the way back to it.
TEST(SymbolItem, SystemSymbolsCarryEveryFormCustomSymbolsTheirIdentifier)
{
    const SymbolImageStyle style;
    const TskSymbolPtr circle = CommandFixtures::systemSymbol("circle");
    const PasteboardItem system = symbolPasteboardItem(*circle, style, RichTextFont{"Halden Symbols"});
    // The list is compared in order, so reordering the forms fails here as much as dropping one.
    EXPECT_EQ(system.types(), (QStringList{PasteboardTypes::svg, PasteboardTypes::rtf, PasteboardTypes::plainText,
                                           symbolIdentifierPasteboardType().mimeType(),
                                           systemSymbolNamePasteboardType().mimeType()}));
    EXPECT_TRUE(system.data(PasteboardTypes::svg)->startsWith("<svg") || system.data(PasteboardTypes::svg)->contains("<svg"));
    // U+10004C lies beyond the 16-bit range, so the QString holds it as two code units; the
    // conversion from UTF-32 builds that pair.
    EXPECT_EQ(system.string(PasteboardTypes::plainText), QString::fromStdU32String(U"\U0010004C"));
    EXPECT_EQ(readRTF(system.data(PasteboardTypes::rtf)->toStdString()).text, u"\U0010004C");
    // The identifier travels as a JSON string, quotes included, while the system name form below
    // is the bare word.
    EXPECT_EQ(*system.data(symbolIdentifierPasteboardType().mimeType()), "\"circle\"");
    EXPECT_EQ(system.string(systemSymbolNamePasteboardType().mimeType()), "circle");

    // Without a font the RTF names none; the text is still there.
    const PasteboardItem fontless = symbolPasteboardItem(*circle, style, std::nullopt);
    EXPECT_TRUE(readRTF(fontless.data(PasteboardTypes::rtf)->toStdString()).font.empty());
    EXPECT_TRUE(fontless.data(PasteboardTypes::plainText));

    const auto custom = AppTestSupport::FakeCustomSymbol::make("mine");
    const PasteboardItem customItem = symbolPasteboardItem(*custom, style, RichTextFont{"Halden Symbols"});
    // A form the item lacks reads as a null pointer, which is why the forms above can be
    // dereferenced only for a system symbol.
    EXPECT_EQ(customItem.data(PasteboardTypes::rtf), nullptr);
    EXPECT_EQ(customItem.data(PasteboardTypes::plainText), nullptr);
    EXPECT_EQ(customItem.data(systemSymbolNamePasteboardType().mimeType()), nullptr);
    EXPECT_EQ(customItem.string(symbolIdentifierPasteboardType().mimeType()),
              QString::fromStdString("\"custom:" + custom->uuid().uuidString() + "\""));
}

TEST(SymbolItem, TheSymbolScaleChangesTheImage)
{
    SymbolImageStyle small, large;
    small.scale = TessaryShared::HaldenScale::small;
    large.scale = TessaryShared::HaldenScale::large;
    const TskSymbolPtr circle = CommandFixtures::systemSymbol("circle");
    // The font is left out of both items, so the scale is the one difference that can change the
    // SVG.
    EXPECT_NE(*symbolPasteboardItem(*circle, small, std::nullopt).data(PasteboardTypes::svg),
              *symbolPasteboardItem(*circle, large, std::nullopt).data(PasteboardTypes::svg));
}

TEST(SymbolItem, DragsMakeTheirItemsWhenAskedAndDrawOnlyForTheImage)
{
    const SymbolImageStyle style;
    const std::vector<TskSymbolPtr> symbols{CommandFixtures::systemSymbol("circle"),
                                            CommandFixtures::systemSymbol("trash")};
    // The two counters tell the cheap making of items, without images, from the one that draws.
    int plain = 0, drawn = 0;
    // The maker captures by reference, so the symbols, the style and the counters must outlive the
    // drag.
    SymbolDragData drag(symbols.size(), [&](bool withImages) {
        ++(withImages ? drawn : plain);
        std::vector<PasteboardItem> items;
        for (const TskSymbolPtr &symbol : symbols)
            items.push_back(symbolPasteboardItem(*symbol, withImages ? &style : nullptr, std::nullopt));
        return items;
    });
    EXPECT_EQ(plain + drawn, 0);
    EXPECT_TRUE(drag.hasFormat(symbolIdentifierPasteboardType().mimeType()));
    EXPECT_EQ(drag.data(symbolIdentifierPasteboardType().mimeType()), "\"circle\"");
    // Two symbols of two UTF-16 units each and one separator between them: 2 * 2 + 1 = 5.
    EXPECT_EQ(drag.text().size(), 2 * 2 + 1);
    // Asking for formats, identifier and text has drawn nothing; the SVG request on the next line
    // is the first that needs images.
    EXPECT_EQ(drawn, 0);
    EXPECT_TRUE(drag.data(PasteboardTypes::svg).contains("<svg"));
    const std::vector<PasteboardItem> items = pasteboardItems(drag);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(identifierFromPasteboardData(*items[1].data(symbolIdentifierPasteboardType().mimeType())),
              TskSymbol::Identifier::systemName("trash"));
    EXPECT_TRUE(items[1].data(PasteboardTypes::svg));
    // Both counts stay at one after several reads, so the drag keeps each set of items once it is
    // made.
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(drawn, 1);
}
