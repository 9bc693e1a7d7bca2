/*
 * Checks what symbols put on the clipboard and into drags, and that it can be read back. Items
 * holding several types each are written as one set of Qt mime data, then read both as an ordinary
 * receiver would and through pasteboardItems, which restores the separate items. RTF documents are
 * decoded by a small reader, so tests compare text, font and size instead of markup. The last
 * tests build items from symbols, at once or only when a drag is asked for them.
 */
#include "Tessary/tests/support/CommandFixtures.h"

#include "Tessary/views/Pasteboard.h"
#include "Tessary/shell/clipboard/SymbolPasteboard.h"
#include "Tessary/tests/support/AppTest.h"

#include <QClipboard>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Tessary;

namespace {

// What a plain RTF reader takes from a document: the text as UTF-16 units
// (\uN with its fallback skipped), the first font's name and the font size.
struct ReadRTF {
    std::u16string text;
    std::u16string font;
    // RTF gives sizes in half points, so 20 points read as 40.
    int halfPoints = 0;
};

// Goes through the document once. Braces move the depth, control words change the state or add a
// character, and what remains is text or font name. Control words it does not know are dropped.
ReadRTF readRTF(const std::string &rtf)
{
    ReadRTF read;
    int depth = 0, fontTableDepth = -1, fallback = 1, skip = 0;
    auto append = [&](char16_t unit) {
        // Inside the font table, or a group nested in it, characters belong to the font's name.
        // The semicolon only ends an entry there, so it is left out.
        if (fontTableDepth >= 0 && depth >= fontTableDepth) {
            if (unit != u';')
                read.font += unit;
        } else {
            read.text += unit;
        }
    };
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            depth += c == '{' ? 1 : -1;
            // The depth is lowered first, so closing a font's own group returns to the table's
            // depth and stays in the table. Only the brace that closes the table itself goes below
            // it.
            if (fontTableDepth >= 0 && depth < fontTableDepth)
                fontTableDepth = -1;
            continue;
        }
        if (c == '\\') {
            // at() throws if the document ends in a lone backslash, which fails the test instead
            // of reading past the end.
            const char next = rtf.at(i + 1);
            if (next == '\\' || next == '{' || next == '}') {
                append(static_cast<char16_t>(next));
                ++i;
                continue;
            }
            // A control word is a run of letters, then an optional minus and digits. Without
            // digits the number is 0.
            std::size_t end = i + 1;
            while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
                ++end;
            const std::string word = rtf.substr(i + 1, end - i - 1);
            std::size_t numberEnd = end;
            if (numberEnd < rtf.size() && rtf[numberEnd] == '-')
                ++numberEnd;
            while (numberEnd < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[numberEnd])))
                ++numberEnd;
            const int number = numberEnd > end ? std::stoi(rtf.substr(end, numberEnd - end)) : 0;
            i = numberEnd < rtf.size() && rtf[numberEnd] == ' ' ? numberEnd : numberEnd - 1;
            if (word == "u") {
                // RTF writes each UTF-16 unit as a signed 16-bit number. -10179 wraps to 65536 -
                // 10179 = 55357, which is D83D.
                append(static_cast<char16_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(number))));
                // The plain characters that follow stand in for readers without Unicode. Left in,
                // each "?" would show up in the text.
                skip = fallback;
            } else if (word == "uc") {
                fallback = number;
            } else if (word == "fonttbl") {
                // Remembers the depth of the group the table is in, which tells the brace handling
                // above where the table ends.
                fontTableDepth = depth;
            } else if (word == "fs") {
                read.halfPoints = number;
            } else if (word == "par") {
                append(u'\n');
            }
            continue;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        // Cast by way of unsigned char, because a byte above 127 would be sign-extended to a wrong
        // unit where char is signed.
        append(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return read;
}

PasteboardItem item(std::initializer_list<std::pair<QString, QByteArray>> representations)
{
    PasteboardItem made;
    for (const auto &[type, data] : representations)
        made.set(type, data);
    return made;
}

} // namespace

TEST(RichText, CharactersOutsideTheBasicPlaneBecomeSurrogatePairs)
{
    struct Case {
        std::u32string text;
        std::u16string expected;
    };
    // The first three lie outside the basic plane and need two units each. U+FFFD needs one but is
    // above 32767, so it is written as a negative number. Braces and backslashes must be escaped
    // to come back as text, and the line break must come back as one.
    const Case cases[] = {
        {U"\U0001F600", u"\U0001F600"},
        {U"\U00100000", u"\U00100000"},
        {U"\U0010004C", u"\U0010004C"},
        {U"\u00E9\uFFFD", u"\u00E9\uFFFD"},
        {U"a{b}\\c", u"a{b}\\c"},
        {U"two\nlines", u"two\nlines"},
    };
    for (const Case &c : cases) {
        const std::string rtf = rtfDocument(c.text, RichTextFont{"Halden Symbols"}, 20);
        SCOPED_TRACE(rtf);
        // Plain 7-bit text, as RTF must be.
        EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char byte) { return byte > 0 && byte < 0x7F; }));
        const ReadRTF read = readRTF(rtf);
        EXPECT_EQ(read.text, c.expected);
        EXPECT_EQ(read.font, u"Halden Symbols");
        EXPECT_EQ(read.halfPoints, 40);
    }
    // U+1F600 is D83D DE00: both units above 32767, so both negative.
    EXPECT_NE(rtfDocument(U"\U0001F600", std::nullopt, 20).find("\\u-10179?\\u-8704?"), std::string::npos);
}

TEST(RichText, FontNamesCannotBreakTheDocument)
{
    const ReadRTF none = readRTF(rtfDocument(U"x", std::nullopt, 20));
    EXPECT_TRUE(none.font.empty());
    EXPECT_EQ(none.text, u"x");

    // A semicolon would end the entry in the font table, so the name comes back without it. The
    // braces and the backslash come back only if they were escaped. That the text is still "x"
    // shows the table was closed where it should be.
    const ReadRTF odd = readRTF(rtfDocument(U"x", RichTextFont{"Sym;bols {Pro}\\ \u00C9", true}, 12));
    EXPECT_EQ(odd.font, u"Symbols {Pro}\\ \u00C9");
    EXPECT_EQ(odd.text, u"x");
    EXPECT_EQ(odd.halfPoints, 24);
}

class Clipboard : public AppTest {};

TEST_F(Clipboard, OneItemKeepsItsTypesAsTheyAre)
{
    // The four bytes of the plain text are U+10004C in UTF-8, so the text read below must be that
    // one character, not four.
    writeToClipboard({item({{PasteboardTypes::svg, "<svg/>"},
                            {PasteboardTypes::plainText, "\xF4\x80\x81\x8C"},
                            {QStringLiteral("application/x-kind"), "\"circle\""}})});
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(PasteboardTypes::svg), "<svg/>");
    EXPECT_EQ(data->text(), QString::fromStdU32String(U"\U0010004C"));
    EXPECT_EQ(data->data(QStringLiteral("application/x-kind")), "\"circle\"");
    // A single item needs no list beside its types; pasteboardItems makes the item from the plain
    // types alone.
    EXPECT_FALSE(data->hasFormat(itemListType(PasteboardTypes::svg)));

    const std::vector<PasteboardItem> items = pasteboardItems(*data);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].string(PasteboardTypes::plainText), QString::fromStdU32String(U"\U0010004C"));
}

TEST_F(Clipboard, SeveralItemsAreListedPerTypeAndJoinedAsText)
{
    const QString a = QStringLiteral("file:///tmp/a.png"), b = QStringLiteral("file:///tmp/b%20c.png");
    // The items differ on purpose: the second has no text and the third no URL, which shows
    // whether each value finds its way back to its own item.
    writeToClipboard({item({{PasteboardTypes::png, "one"}, {PasteboardTypes::plainText, "a"}, {PasteboardTypes::fileURL, a.toUtf8()}}),
                      item({{PasteboardTypes::png, "two"}, {PasteboardTypes::fileURL, b.toUtf8()}}),
                      item({{PasteboardTypes::png, "three"}, {PasteboardTypes::plainText, "multi\nline"}})});
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Receivers that take one value get the first, text joined, every URL.
    EXPECT_EQ(data->data(PasteboardTypes::png), "one");
    // The item without text adds no empty line to the joined text.
    EXPECT_EQ(data->text(), "a\nmulti\nline");
    EXPECT_EQ(data->urls(), (QList<QUrl>{QUrl(a), QUrl(b)}));

    const std::vector<PasteboardItem> items = pasteboardItems(*data);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(*items[1].data(PasteboardTypes::png), "two");
    EXPECT_EQ(*items[2].data(PasteboardTypes::png), "three");
    // A type the item never had is null, so check the pointer before using it. The gap also keeps
    // the third item's text from moving up to the second.
    EXPECT_EQ(items[1].data(PasteboardTypes::plainText), nullptr);
    // The joined text above could not be split back into items, because this one has a line break
    // of its own. It has to come from the list.
    EXPECT_EQ(items[2].string(PasteboardTypes::plainText), "multi\nline");
    EXPECT_EQ(items[1].string(PasteboardTypes::fileURL), b);
    EXPECT_EQ(items[2].data(PasteboardTypes::fileURL), nullptr);
}

TEST_F(Clipboard, NoItemsLeaveTheClipboardAlone)
{
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Writing no items does nothing at all; it does not clear what was there.
    writeToClipboard({});
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
}

TEST(SymbolItem, SystemSymbolsCarryEveryFormCustomSymbolsTheirIdentifier)
{
    const SymbolImageStyle style;
    const TskSymbolPtr circle = CommandFixtures::systemSymbol("circle");
    const PasteboardItem system = symbolPasteboardItem(*circle, style, RichTextFont{"Halden Symbols"});
    // The order of the types is compared too, so adding or moving one changes this list.
    EXPECT_EQ(system.types(), (QStringList{PasteboardTypes::svg, PasteboardTypes::rtf, PasteboardTypes::plainText,
                                           symbolIdentifierPasteboardType().mimeType(),
                                           systemSymbolNamePasteboardType().mimeType()}));
    EXPECT_TRUE(system.data(PasteboardTypes::svg)->startsWith("<svg") || system.data(PasteboardTypes::svg)->contains("<svg"));
    EXPECT_EQ(system.string(PasteboardTypes::plainText), QString::fromStdU32String(U"\U0010004C"));
    EXPECT_EQ(readRTF(system.data(PasteboardTypes::rtf)->toStdString()).text, u"\U0010004C");
    // The identifier is a JSON string with its quotes, while the name type below holds the bare
    // name.
    EXPECT_EQ(*system.data(symbolIdentifierPasteboardType().mimeType()), "\"circle\"");
    EXPECT_EQ(system.string(systemSymbolNamePasteboardType().mimeType()), "circle");

    // Without a font the RTF names none; the text is still there.
    const PasteboardItem fontless = symbolPasteboardItem(*circle, style, std::nullopt);
    EXPECT_TRUE(readRTF(fontless.data(PasteboardTypes::rtf)->toStdString()).font.empty());
    EXPECT_TRUE(fontless.data(PasteboardTypes::plainText));

    const auto custom = AppTestSupport::FakeCustomSymbol::make("mine");
    const PasteboardItem customItem = symbolPasteboardItem(*custom, style, RichTextFont{"Halden Symbols"});
    // A font was passed here as well, yet a custom symbol gets no RTF, plain text or system name.
    // Its identifier starts with "custom:" and its UUID follows, which tells it from the name of a
    // system symbol.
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
    // The two styles differ in nothing but the scale, so any difference between the images comes
    // from it.
    EXPECT_NE(*symbolPasteboardItem(*circle, small, std::nullopt).data(PasteboardTypes::svg),
              *symbolPasteboardItem(*circle, large, std::nullopt).data(PasteboardTypes::svg));
}

TEST(SymbolItem, DragsMakeTheirItemsWhenAskedAndDrawOnlyForTheImage)
{
    const SymbolImageStyle style;
    const std::vector<TskSymbolPtr> symbols{CommandFixtures::systemSymbol("circle"),
                                            CommandFixtures::systemSymbol("trash")};
    int plain = 0, drawn = 0;
    // The drag is told the number of symbols at once and makes the items later through this
    // function. The function holds the symbols, the style and the counters by reference, so they
    // are declared first and outlive the drag.
    SymbolDragData drag(symbols.size(), [&](bool withImages) {
        ++(withImages ? drawn : plain);
        std::vector<PasteboardItem> items;
        for (const TskSymbolPtr &symbol : symbols)
            items.push_back(symbolPasteboardItem(*symbol, withImages ? &style : nullptr, std::nullopt));
        return items;
    });
    // Making the drag has not called the function yet.
    EXPECT_EQ(plain + drawn, 0);
    EXPECT_TRUE(drag.hasFormat(symbolIdentifierPasteboardType().mimeType()));
    EXPECT_EQ(drag.data(symbolIdentifierPasteboardType().mimeType()), "\"circle\"");
    // Two characters of two UTF-16 units each and the line break between them make 5.
    EXPECT_EQ(drag.text().size(), 2 * 2 + 1);
    EXPECT_EQ(drawn, 0);
    // The first request for an image makes the items a second time, now drawn.
    EXPECT_TRUE(drag.data(PasteboardTypes::svg).contains("<svg"));
    const std::vector<PasteboardItem> items = pasteboardItems(drag);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(identifierFromPasteboardData(*items[1].data(symbolIdentifierPasteboardType().mimeType())),
              TskSymbol::Identifier::systemName("trash"));
    EXPECT_TRUE(items[1].data(PasteboardTypes::svg));
    // However many types were read above, the items were made once without images and once with
    // them; later requests use what was kept.
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(drawn, 1);
}
