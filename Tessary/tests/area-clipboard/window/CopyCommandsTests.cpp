// Copies in the assembled window: every form of each symbol, the refusals,
// the missing font, rich text in the selected weight, and image copies.
#include "Tessary/tests/support/WindowCommandsFixture.h"
#include "TessaryShared/tests/catalogue/SampleBundle.h"

#include <QLineF>
#include <QXmlStreamReader>

// One custom symbol in the selection refuses the whole copy: the circle of the first case is not
// copied either, and the clipboard keeps the text "before" it held at the start.
TEST_F(WindowCommands, CopyRefusesCustomSymbolsAndLeavesTheClipboard)
{
    // The number in the message counts the refused symbols, not the selection: one of two gives
    // "Some (1)", two of two give "All (2)".
    struct Case {
        std::vector<TskSymbolPtr> symbols;
        std::string message;
    };
    const Case cases[] = {
        {{systemSymbol("circle"), drawnSymbol()}, "Some (1) of the selected symbols cannot be copied."},
        {{drawnSymbol("a"), derivedSymbol("b")}, "All (2) of the selected symbols cannot be copied."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        clipboard().copySymbols(c.symbols);
        // Taking the alerts in each round keeps one case's alert from being counted in the next.
        const auto alerts = takeAlerts(window());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].first, c.message);
        EXPECT_EQ(alerts[0].second, "Custom symbols cannot be copied.");
        EXPECT_EQ(QApplication::clipboard()->text(), "before");
    }
    // An empty selection is no refusal: it ends without an alert.
    clipboard().copySymbols({});
    EXPECT_TRUE(takeAlerts(window()).empty());
}

TEST_F(WindowCommands, CopyPutsEveryFormOfEachSymbol)
{
    // Copying needs the selected font to be available, so the font is installed before the first
    // copy and checked at once; without it the copy would end in the missing font alert.
    installSymbolFont();
    ASSERT_TRUE(clipboard().selectedFontIsAvailable());
    clipboard().copySymbols({systemSymbol("circle")});
    std::vector<PasteboardItem> items = clipboardItems();
    ASSERT_EQ(items.size(), 1u);
    // The five are SVG, RTF, plain text, the symbol identifier and the system name.
    EXPECT_EQ(items[0].types().size(), 5);
    EXPECT_EQ(items[0].string(systemSymbolNamePasteboardType().mimeType()), "circle");

    // A second copy replaces the first: three items are expected afterwards, not four.
    clipboard().copySymbols({systemSymbol("circle"), systemSymbol("trash"), systemSymbol("magnifyingglass")});
    items = clipboardItems();
    ASSERT_EQ(items.size(), 3u);
    const char *names[] = {"circle", "trash", "magnifyingglass"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_TRUE(items[i].data(PasteboardTypes::svg));
        EXPECT_TRUE(items[i].data(PasteboardTypes::rtf));
        // The expected text is built from the symbol's own scalar, so the test holds whatever
        // character the fixture gives it.
        EXPECT_EQ(items[i].string(PasteboardTypes::plainText),
                  QString::fromStdU32String(std::u32string(1, *systemSymbol(names[i])->privateScalar())));
        EXPECT_EQ(identifierFromPasteboardData(*items[i].data(symbolIdentifierPasteboardType().mimeType())),
                  TskSymbol::Identifier::systemName(names[i]));
    }
    // Plain-text receivers get the three characters.
    EXPECT_EQ(QApplication::clipboard()->text().size(), 3 * 2 + 2);
}

TEST_F(WindowCommands, WithoutTheSymbolFontCopiesOfferTheWebsite)
{
    FontPickerModel &fonts = *harness->models().fontPickerModel;
    // A family that is not installed makes the font unavailable while the symbols themselves stay
    // valid.
    fonts.setSelectedFamily("No Such Family");
    ASSERT_FALSE(clipboard().selectedFontIsAvailable());
    std::vector<QUrl> opened;
    // The opener is replaced so that the click below records its URL here instead of starting a
    // browser.
    window().context().setUrlOpener([&](const QUrl &url) { opened.push_back(url); });

    // Custom symbols are refused first, without asking for the font.
    clipboard().copySymbols({systemSymbol("circle"), drawnSymbol()});
    auto alerts = takeAlerts(window());
    // Exactly one alert, the refusal: had the font been looked up as well, its alert would be here
    // too.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "Some (1) of the selected symbols cannot be copied.");

    // As text, even when nothing could have been copied.
    clipboard().copySymbolsAsText({drawnSymbol(), drawnSymbol()});
    QMessageBox *alert = window().findChild<QMessageBox *>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "All (2) of the selected symbols cannot be copied.");
    // A search backwards from position 0 can match only at the start, so this tests the beginning
    // and leaves the weight and the rest of the text open.
    EXPECT_EQ(alert->informativeText().toStdString().rfind("Font No Such Family with weight ", 0), 0u);
    ASSERT_EQ(alert->buttons().size(), 2);
    // The default button is the one that opens the website; the events are pumped afterwards so
    // that the click's effects have happened before the URLs are counted.
    qobject_cast<QPushButton *>(alert->defaultButton())->click();
    AppTestSupport::pumpEvents();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
}

// The rich text names the face of the weight the font picker shows, as a word
// processor finds it: the family the system lists the face under, and bold
// for the bold faces (RTF knows no other weight).
TEST_F(WindowCommands, CopiedRichTextNamesTheFaceOfTheSelectedWeight)
{
    installSymbolFont();
    FontPickerModel &fonts = *harness->models().fontPickerModel;
    // Semibold is the first weight of this table written as bold; regular and light are written
    // plain.
    const struct {
        TessaryShared::HaldenWeight weight;
        bool bold;
    } cases[] = {{TessaryShared::HaldenWeight::regular, false},
                 {TessaryShared::HaldenWeight::light, false},
                 {TessaryShared::HaldenWeight::semibold, true},
                 {TessaryShared::HaldenWeight::bold, true},
                 {TessaryShared::HaldenWeight::black, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.weight.rawValue()));
        // The weight is changed on the picker's model and not passed to the copy, so the copy has
        // to read the current selection each time.
        fonts.setSelectedWeight(c.weight);
        ASSERT_TRUE(clipboard().selectedFontIsAvailable());
        // Both commands write RTF, and both must name the same face for the same weight.
        for (const bool asText : {false, true}) {
            if (asText)
                clipboard().copySymbolsAsText({systemSymbol("circle")});
            else
                clipboard().copySymbols({systemSymbol("circle")});
            const std::vector<PasteboardItem> items = clipboardItems();
            ASSERT_EQ(items.size(), 1u);
            const std::string rtf = items[0].data(PasteboardTypes::rtf)->toStdString();
            SCOPED_TRACE(rtf);
            // The family stays the same for all five weights; the difference between them shows
            // only in the bold control word checked below.
            EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil Halden Fixture Symbols;}}"), std::string::npos)
                << "the family the system lists, without the weight in its name";
            // \b as a control word of its own, not the start of a longer one.
            const std::size_t text = rtf.find("}}");
            // The body starts at the end of the font table, so a backslash and b inside a font
            // entry cannot be taken for the text's own bold.
            const std::string body = rtf.substr(text);
            bool bold = false;
            // The search goes through every "\b" and looks at the character behind it: a letter
            // means a longer control word, as in "\blue", and is passed over; a space or the end
            // of the text counts as bold.
            for (std::size_t at = body.find("\\b"); at != std::string::npos; at = body.find("\\b", at + 1))
                bold = bold || at + 2 == body.size() || !std::isalpha(static_cast<unsigned char>(body[at + 2]));
            EXPECT_EQ(bold, c.bold);
        }
    }
}

TEST_F(WindowCommands, CopyAsTextAndCopyNames)
{
    installSymbolFont();
    clipboard().copySymbolsAsText({drawnSymbol(), systemSymbol("trash"), systemSymbol("circle")});
    std::vector<PasteboardItem> items = clipboardItems();
    // The drawn symbol is left out without stopping the others, unlike the refusal of an ordinary
    // copy.
    ASSERT_EQ(items.size(), 2u);
    // As text an item has just these two forms: no image, no identifier and no system name.
    EXPECT_EQ(items[0].types(), (QStringList{PasteboardTypes::rtf, PasteboardTypes::plainText}));

    clipboard().copySymbolsAsText({drawnSymbol()});
    EXPECT_EQ(clipboardItems().size(), 2u); // nothing to copy: untouched

    // Names need no font character, so custom symbols take part here, one item for each symbol,
    // and the clipboard's text joins the names with line breaks.
    clipboard().copyNames({systemSymbol("circle"), drawnSymbol("My Symbol")});
    EXPECT_EQ(QApplication::clipboard()->text(), "circle\nMy Symbol");
    items = clipboardItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].string(PasteboardTypes::plainText), "My Symbol");
}

TEST_F(WindowCommands, ImageCopiesWriteOneFolderWithDistinctFiles)
{
    CopyImageOptionsModel &options = clipboard().copyImageOptionsModel();
    options.setPixelScale(2);
    options.setPointSize(32);
    // The circle is given twice on purpose: both copies would want the same file name, and the
    // second must not overwrite the first.
    clipboard().copyImages({systemSymbol("circle"), systemSymbol("circle"), drawnSymbol()});
    std::vector<PasteboardItem> items = clipboardItems();
    ASSERT_EQ(items.size(), 2u); // the drawn symbol has nothing to draw
    // The folder is kept by value to compare with after the second copy, when the model reports
    // another one.
    const auto first = clipboard().previousTempPasteboardURL();
    ASSERT_TRUE(first);
    std::vector<std::string> names;
    for (const PasteboardItem &item : items) {
        EXPECT_EQ(item.types(), (QStringList{PasteboardTypes::png, PasteboardTypes::fileURL}));
        const fs::path file = QUrl(*item.string(PasteboardTypes::fileURL)).toLocalFile().toStdString();
        // All files of one copy lie directly in the one folder that the model reports.
        EXPECT_EQ(file.parent_path(), *first);
        QFile read(QString::fromStdString(file.string()));
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        // The file behind the URL and the PNG in the item are the same bytes, so a receiver gets
        // the same image by either form.
        EXPECT_EQ(read.readAll(), *item.data(PasteboardTypes::png));
        names.push_back(file.filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"circle@2x.png", "circle 2@2x.png"}));

    // SVG copies carry their text; the first folder goes.
    options.setFileFormat(CopyImageOptionsModel::FileFormat::svg);
    clipboard().copyImages({systemSymbol("trash")});
    items = clipboardItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].types(),
              (QStringList{PasteboardTypes::svg, PasteboardTypes::plainText, PasteboardTypes::fileURL}));
    // An SVG has no pixel scale, so its name carries no "@2x" although the scale is still set to
    // 2.
    EXPECT_TRUE(QUrl(*items[0].string(PasteboardTypes::fileURL)).toLocalFile().endsWith("/trash.svg"));
    EXPECT_FALSE(fs::exists(*first));
    EXPECT_NE(clipboard().previousTempPasteboardURL(), first);
    // One folder is left after two copies: the earlier one is removed and not merely forgotten, so
    // copies do not pile up on disk.
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(WindowCommands, ImageCopiesRefuseBitmapsBeyondTheCap)
{
    CopyImageOptionsModel &options = clipboard().copyImageOptionsModel();
    // At 2048 points and scale 10 the bitmap would measure 2048 * 10 = 20480 pixels.
    options.setPointSize(2048);
    options.setPixelScale(10);
    clipboard().copyImages({systemSymbol("circle")});
    const auto alerts = takeAlerts(window());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "The symbol images could not be copied.");
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    // A refused copy leaves no folder behind in the model, so a later copy has nothing of it to
    // clear away.
    EXPECT_FALSE(clipboard().previousTempPasteboardURL());

    // Nothing drawable or nothing selected: nothing changes.
    options.setPixelScale(1);
    clipboard().copyImages({});
    clipboard().copyImages({drawnSymbol()});
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_TRUE(takeAlerts(window()).empty());
}

// The subpaths of an SVG path's data as this window writes it (absolute
// commands, numbers between them), each as its points, control points
// included.
std::vector<std::vector<QPointF>> svgSubpaths(const QString &data)
{
    std::vector<std::vector<QPointF>> subpaths;
    const QStringList tokens = data.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString &token = tokens[i];
        if (token == QLatin1String("M"))
            subpaths.emplace_back();
        // The length alone is not enough: a coordinate such as "0" is also one character, and must
        // be read as a number.
        if (token.size() == 1 && token[0].isLetter())
            continue;
        // A pair needs its second number and an open subpath; a lone last number, or numbers
        // before the first M, are dropped.
        if (i + 1 < tokens.size() && !subpaths.empty()) {
            subpaths.back().emplace_back(token.toDouble(), tokens[i + 1].toDouble());
            ++i;
        }
    }
    return subpaths;
}

// Whether every point lies on one straight line (to the thousandth the SVG writes).
bool onOneLine(const std::vector<QPointF> &points)
{
    const QPointF first = points.front();
    // The point farthest from the first gives the longest baseline, so rounding of the coordinates
    // turns the line's direction as little as possible.
    QPointF far = first;
    for (const QPointF &p : points)
        if (QLineF(first, p).length() > QLineF(first, far).length())
            far = p;
    const double length = QLineF(first, far).length();
    // Returning here also keeps the division by the length below away from zero.
    if (length < 0.002)
        return true;
    return std::all_of(points.begin(), points.end(), [&](const QPointF &p) {
        const QPointF d = p - first, axis = (far - first) / length;
        // The cross product with the unit axis is the distance from the line. From (0,0) to (10,0)
        // the axis is (1,0); the point (5,3) gives 5 * 0 - 3 * 1 = -3, so it lies 3 away and the
        // points are not on one line.
        return std::abs(d.x() * axis.y() - d.y() * axis.x()) < 0.002;
    });
}

// On the sample catalogue, whose heart and circle keep a layer collapsed to a
// point at the regular weight: Copy and Copy Image as SVG write only subpaths
// that enclose something, and every layer that has some.
TEST_F(WindowCommands, SVGCopiesOfTheSampleCatalogueHoldNoSubpathThatEnclosesNothing)
{
    const auto resources = SampleBundle::resources();
    if (!resources)
        GTEST_SKIP() << "no sample catalogue in this build";
    openOn(*resources);
    installSymbolFont(*resources / "Fonts");
    NavigationModel &navigation = *harness->models().navigationModel;
    std::vector<TskSymbolPtr> symbols;
    for (const char *name : {"heart", "circle", "trash"})
        if (const TskSymbolPtr symbol = WindowModels::symbol(name, navigation))
            symbols.push_back(symbol);
    // A name the catalogue lacks is skipped in the loop above, so the count is what notices it.
    ASSERT_EQ(symbols.size(), 3u);
    // The commands below are performed by name and take their symbols from this selection.
    navigation.setSelectedSymbols(symbols);
    AppTestSupport::pumpEvents();
    CopyImageOptionsModel &options = clipboard().copyImageOptionsModel();
    // This concerns the image copy; the ordinary copy carries SVG among its forms in any case.
    options.setFileFormat(CopyImageOptionsModel::FileFormat::svg);
    for (const char *command : {"copy:", "copyImage:"}) {
        SCOPED_TRACE(command);
        // Without the clearing, a second command that copied nothing would pass on the items of
        // the first.
        QApplication::clipboard()->clear();
        ASSERT_TRUE(window().context().commands().perform(command));
        const std::vector<PasteboardItem> items = clipboardItems();
        ASSERT_EQ(items.size(), symbols.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(symbols[i]->name());
            const QByteArray *svg = items[i].data(PasteboardTypes::svg);
            ASSERT_TRUE(svg);
            QXmlStreamReader reader(*svg);
            int paths = 0;
            // The reader also reports the end after a parse error, so broken XML ends the loop
            // instead of holding it.
            while (!reader.atEnd())
                if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("path")) {
                    ++paths;
                    const auto subpaths = svgSubpaths(reader.attributes().value(QLatin1String("d")).toString());
                    // A layer that lost all its subpaths must be left out as a whole; a path
                    // element with empty data fails here.
                    EXPECT_FALSE(subpaths.empty()) << "a path of nothing";
                    for (const auto &points : subpaths)
                        EXPECT_FALSE(onOneLine(points)) << reader.attributes().value(QLatin1String("d")).toString().toStdString();
                }
            // At least one path must have been seen, or an SVG without any would pass the checks
            // above unexamined.
            EXPECT_GE(paths, 1);
        }
    }
}
