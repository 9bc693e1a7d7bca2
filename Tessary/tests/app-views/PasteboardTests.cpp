// The clipboard's ordered items and their rich text: characters beyond the
// basic plane, font names that cannot break the document, one item or
// several on the clipboard and none.
#include "Tessary/tests/support/AppTest.h"
#include "Tessary/tests/support/RichTextReading.h"
#include "Tessary/views/Pasteboard.h"

#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace Tessary;
using AppTestSupport::ReadRTF;
using AppTestSupport::readRTF;

namespace {

// Tests two paths out of the application: rtfDocument's rich text, parsed back by readRTF, and
// lists of items put on the clipboard. The clipboard tests write with writeToClipboard, look at
// the resulting QMimeData the way a receiver taking one value per type would, then rebuild the
// items from it with pasteboardItems. The clipboard is one object for the whole process, so each
// test puts its own content there before reading.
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
    // U+100000 becomes DBC0 DC00, the lowest pair of its plane, and U+10004C becomes DBC0 DC4C.
    // U+FFFD needs one unit only, but as a signed 16-bit number it is 65533 - 65536 = -3. Braces
    // and backslashes are RTF syntax, and a raw newline is ignored by RTF readers, so all of these
    // must be escaped to come back.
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
        // RTF gives font sizes in half points, so 20 points are read back as 40.
        EXPECT_EQ(read.halfPoints, 40);
    }
    // U+1F600 is D83D DE00: both units above 32767, so both negative.
    EXPECT_NE(rtfDocument(U"\U0001F600", std::nullopt, 20).find("\\u-10179?\\u-8704?"), std::string::npos);
}

TEST(RichText, FontNamesCannotBreakTheDocument)
{
    // Without a font the document names none, and the text must still come through.
    const ReadRTF none = readRTF(rtfDocument(U"x", std::nullopt, 20));
    EXPECT_TRUE(none.font.empty());
    EXPECT_EQ(none.text, u"x");

    // A semicolon ends a name in RTF's font table, so it is dropped and "Sym;bols" reads
    // "Symbols". Braces, the backslash and the accented letter are kept.
    const ReadRTF odd = readRTF(rtfDocument(U"x", RichTextFont{"Sym;bols {Pro}\\ \u00C9", true}, 12));
    EXPECT_EQ(odd.font, u"Symbols {Pro}\\ \u00C9");
    EXPECT_EQ(odd.text, u"x");
    EXPECT_EQ(odd.halfPoints, 24);
}

class Clipboard : public AppTest {};

TEST_F(Clipboard, OneItemKeepsItsTypesAsTheyAre)
{
    // The four bytes are the UTF-8 form of U+10004C, so the text read below must be that single
    // character.
    writeToClipboard({item({{PasteboardTypes::svg, "<svg/>"},
                            {PasteboardTypes::plainText, "\xF4\x80\x81\x8C"},
                            {QStringLiteral("application/x-kind"), "\"circle\""}})});
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(PasteboardTypes::svg), "<svg/>");
    EXPECT_EQ(data->text(), QString::fromStdU32String(U"\U0010004C"));
    EXPECT_EQ(data->data(QStringLiteral("application/x-kind")), "\"circle\"");
    // The list format is for several items only; a single item travels under its plain types.
    EXPECT_FALSE(data->hasFormat(itemListType(PasteboardTypes::svg)));

    const std::vector<PasteboardItem> items = pasteboardItems(*data);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].string(PasteboardTypes::plainText), QString::fromStdU32String(U"\U0010004C"));
}

TEST_F(Clipboard, SeveralItemsAreListedPerTypeAndJoinedAsText)
{
    const QString a = QStringLiteral("file:///tmp/a.png"), b = QStringLiteral("file:///tmp/b%20c.png");
    // The second item has no text and the third no URL. These gaps show whether each value returns
    // to the item it came from.
    writeToClipboard({item({{PasteboardTypes::png, "one"}, {PasteboardTypes::plainText, "a"}, {PasteboardTypes::fileURL, a.toUtf8()}}),
                      item({{PasteboardTypes::png, "two"}, {PasteboardTypes::fileURL, b.toUtf8()}}),
                      item({{PasteboardTypes::png, "three"}, {PasteboardTypes::plainText, "multi\nline"}})});
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Receivers that take one value get the first, text joined, every URL.
    EXPECT_EQ(data->data(PasteboardTypes::png), "one");
    // The item without text adds no empty line: "a" and "multi\nline" are joined by one newline.
    EXPECT_EQ(data->text(), "a\nmulti\nline");
    EXPECT_EQ(data->urls(), (QList<QUrl>{QUrl(a), QUrl(b)}));

    const std::vector<PasteboardItem> items = pasteboardItems(*data);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(*items[1].data(PasteboardTypes::png), "two");
    EXPECT_EQ(*items[2].data(PasteboardTypes::png), "three");
    // A missing type reads as null. Were the gap closed up instead, this item would wrongly
    // receive the third one's text.
    EXPECT_EQ(items[1].data(PasteboardTypes::plainText), nullptr);
    EXPECT_EQ(items[2].string(PasteboardTypes::plainText), "multi\nline");
    // The URL comes back as it was written, with %20 still encoded.
    EXPECT_EQ(items[1].string(PasteboardTypes::fileURL), b);
    EXPECT_EQ(items[2].data(PasteboardTypes::fileURL), nullptr);
}

TEST_F(Clipboard, NoItemsLeaveTheClipboardAlone)
{
    // Text is placed first so that clearing the clipboard would show: an empty list must leave it
    // untouched.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    writeToClipboard({});
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
}
