/*
 * Runs window commands for copying, importing and dropping symbols against a window built by a
 * harness, and checks what reaches the clipboard, the library and the alerts. Tests on
 * WindowCommands replace the custom symbol library with a fake that records the templates it is
 * given, while those on LibraryImport use the library the harness makes by default and look at
 * rows, selection and undo. A smaller group calls the file reader, the SVG check, the alert texts
 * and the placeholder filling directly, without a window. Imports end on the main loop, so a test
 * begins one, calls finishImports and then reads the result. Reading alerts also closes them, so a
 * later reading reports newer ones.
 */
#include "CommandFixtures.h"

#include "Tessary/shell/sidebar/GlyphCategoriesViewController.h"
#include "Tessary/shell/list/GlyphListViewController.h"
#include "Tessary/shell/grid/GlyphGridViewController.h"
#include "Tessary/shell/SymbolBrowserViewController.h"
#include "Tessary/shell/clipboard/ClipboardArea.h"
#include "Tessary/shell/clipboard/ImageFiles.h"
#include "Tessary/views/Pasteboard.h"
#include "Tessary/shell/SingleInstance.h"
#include "Tessary/shell/import/ImportArea.h"
#include "Tessary/shell/import/TemplateImport.h"
#include "Tessary/shell/toolbar/MainToolbar.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "VexillaLib/templates/Template.h"
#include "platform/app/MainLoop.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QScrollBar>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <future>
#include <set>

using namespace Tessary;
using namespace CommandFixtures;
using AppTestSupport::FakeCustomSymbol;
using AppTestSupport::FakeCustomSymbolManager;
namespace fs = std::filesystem;

namespace {

// Built from the source directory given at compile time, so the templates are found whatever the
// working directory of the test run is.
fs::path templates() { return fs::path(TESSARY_SOURCE_DIR) / "Tessary/tests/app-commands/templates"; }

// The alerts the window shows, oldest first; each is closed once read.
std::vector<std::pair<std::string, std::string>> takeAlerts(QWidget &window)
{
    std::vector<std::pair<std::string, std::string>> alerts;
    for (QMessageBox *alert : window.findChildren<QMessageBox *>()) {
        // A closed alert can remain a child of the window until it is deleted. Hidden ones are
        // passed over so that no alert is reported twice.
        if (!alert->isVisible())
            continue;
        alerts.emplace_back(alert->text().toStdString(), alert->informativeText().toStdString());
        // Closing through done() presses no button, so what a button does has to be tested by
        // clicking it, as the font alert and the replacement question are.
        alert->done(QMessageBox::Cancel);
    }
    // Lets work queued by the closing run now, before the next command can put up an alert of its
    // own.
    AppTestSupport::pumpEvents();
    return alerts;
}

// Splits the clipboard back into one item per copied symbol. A clipboard without data gives an
// empty vector, so callers check the size before they index.
std::vector<PasteboardItem> clipboardItems()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data ? pasteboardItems(*data) : std::vector<PasteboardItem>{};
}

// Imports read their files off the main thread: runs the main loop until the
// window has made the symbols of every import begun.
void finishImports(ImportArea &importer)
{
    // A fatal assertion needs a function returning void, and on a timeout it leaves this helper
    // alone: the calling test goes on and fails at its own checks of the result.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return !importer.isImporting(); }));
}

// Fixture with one window per test, a recording library and a private temporary folder for image
// copies. The harness is built in SetUp and not as a plain member, because AppTest::SetUp has to
// run before it.
class WindowCommands : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Tessary::WindowModels::Makers makers = AppTestSupport::testMakers();
        // The maker hands out the fixture's own pointer and ignores the path, so the window and
        // the test look at the same fake library. This must be set before the harness is built
        // from the makers.
        makers.customSymbolManager = [this](const fs::path &) { return library; };
        harness.emplace(AppTestSupport::fixtureResources(), makers);
        // Keeps image copies inside a folder that goes with the test, and lets a test count the
        // folders left there.
        clipboard().setTemporaryFolder(fs::path(temporary.path().toStdString()));
        window().context().setSymbolKindTests(kinds());
        // A known starting text: a test that expects a refused copy checks that it is still there,
        // which also shows that the clipboard was not emptied.
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        // Alerts a test left open are closed while their window still exists.
        takeAlerts(window());
        // The window goes before AppTest::TearDown takes down what it was set up on, and before
        // the font configuration changes under it.
        harness.reset();
        // The environment and fontconfig's loaded configuration belong to the whole process, so
        // both are put back; otherwise later tests would still see the fixture's font as
        // installed.
        if (fontInstalled) {
            qunsetenv("FONTCONFIG_FILE");
            FcInitReinitialize();
        }
        AppTest::TearDown();
    }

    WindowController &window() { return *harness->window; }
    ClipboardArea &clipboard() { return window().area<ClipboardArea>(); }
    ImportArea &importer() { return window().area<ImportArea>(); }
    // The templates the library was given, oldest first.
    const std::vector<FakeCustomSymbolManager::Drawn> &stored() const { return library->drawn; }

    // Makes the fixture's symbol font an installed font, for this test.
    void installSymbolFont()
    {
        // The configuration names the fixture's font folder as its one directory, with a cache
        // below the test's home, so the fonts of the machine do not affect the result and its
        // caches are left alone.
        const fs::path conf = home() / "fonts.conf";
        QFile out(QString::fromStdString(conf.string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString("<?xml version='1.0'?><fontconfig><dir>"
                                            + (AppTestSupport::fixtureResources() / "Fonts").string()
                                            + "</dir><cachedir>" + (home() / "fc-cache").string()
                                            + "</cachedir></fontconfig>"));
        // Closed before fontconfig is told to read it, since buffered text might otherwise not be
        // in the file yet.
        out.close();
        qputenv("FONTCONFIG_FILE", QByteArray::fromStdString(conf.string()));
        // Fontconfig keeps the configuration it has loaded, so changing the variable has no effect
        // until it is initialised again.
        FcInitReinitialize();
        // Set last, and TearDown goes by it: if the file could not be opened, the environment was
        // not touched and nothing needs restoring.
        fontInstalled = true;
    }

    // Declared before the harness, so even without TearDown the folder and the library would
    // outlive the window that uses them, members being destroyed in reverse order.
    QTemporaryDir temporary;
    std::shared_ptr<FakeCustomSymbolManager> library = std::make_shared<FakeCustomSymbolManager>();
    std::optional<AppTestSupport::WindowHarness> harness;
    bool fontInstalled = false;
};

} // namespace

// The number in the message counts the refused symbols, not the selected ones: one drawn symbol
// beside a system symbol gives "Some (1)", while a drawn and a derived one give "All (2)". A
// single custom symbol is enough to stop the whole copy, including the system symbol next to it.
TEST_F(WindowCommands, CopyRefusesCustomSymbolsAndLeavesTheClipboard)
{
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
        const auto alerts = takeAlerts(window());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].first, c.message);
        EXPECT_EQ(alerts[0].second, "Custom symbols cannot be copied.");
        EXPECT_EQ(QApplication::clipboard()->text(), "before");
    }
    // An empty selection is not a refusal, so it brings up no alert.
    clipboard().copySymbols({});
    EXPECT_TRUE(takeAlerts(window()).empty());
}

TEST_F(WindowCommands, CopyPutsEveryFormOfEachSymbol)
{
    // Has to come before the copy: as the test without the font shows, a missing font leads to an
    // alert and leaves the clipboard as it was.
    installSymbolFont();
    ASSERT_TRUE(clipboard().selectedFontIsAvailable());
    clipboard().copySymbols({systemSymbol("circle")});
    std::vector<PasteboardItem> items = clipboardItems();
    ASSERT_EQ(items.size(), 1u);
    // One symbol is offered in five types. The loop further down looks into four of them by
    // content: SVG, rich text, plain text and the identifier; the symbol name is the one checked
    // next.
    EXPECT_EQ(items[0].types().size(), 5);
    EXPECT_EQ(items[0].string(systemSymbolNamePasteboardType().mimeType()), "circle");

    clipboard().copySymbols({systemSymbol("circle"), systemSymbol("trash"), systemSymbol("magnifyingglass")});
    items = clipboardItems();
    ASSERT_EQ(items.size(), 3u);
    const char *names[] = {"circle", "trash", "magnifyingglass"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_TRUE(items[i].data(PasteboardTypes::svg));
        EXPECT_TRUE(items[i].data(PasteboardTypes::rtf));
        // The plain text is the symbol's private-use character itself, a string of one code point,
        // and not its name.
        EXPECT_EQ(items[i].string(PasteboardTypes::plainText),
                  QString::fromStdU32String(std::u32string(1, *systemSymbol(names[i])->privateScalar())));
        // The identifier is decoded again and compared as a value, which tests the round trip and
        // not the bytes it is stored as.
        EXPECT_EQ(identifierFromPasteboardData(*items[i].data(symbolIdentifierPasteboardType().mimeType())),
                  TskSymbol::Identifier::systemName(names[i]));
    }
    // Plain-text receivers get the three characters.
    EXPECT_EQ(QApplication::clipboard()->text().size(), 3 * 2 + 2);
}

TEST_F(WindowCommands, WithoutTheSymbolFontCopiesOfferTheWebsite)
{
    FontPickerModel &fonts = *harness->models().fontPickerModel;
    // A family that is not installed makes the font check fail without touching the fontconfig
    // setup.
    fonts.setSelectedFamily("No Such Family");
    ASSERT_FALSE(clipboard().selectedFontIsAvailable());
    std::vector<QUrl> opened;
    // Records the address instead of opening it, so the test starts no browser and can count the
    // calls.
    window().context().setUrlOpener([&](const QUrl &url) { opened.push_back(url); });

    // Custom symbols are refused first, without asking for the font.
    clipboard().copySymbols({systemSymbol("circle"), drawnSymbol()});
    auto alerts = takeAlerts(window());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "Some (1) of the selected symbols cannot be copied.");

    // As text, even when nothing could have been copied.
    clipboard().copySymbolsAsText({drawnSymbol(), drawnSymbol()});
    // Looked up directly and not through takeAlerts, which would close the alert before its
    // default button could be clicked.
    QMessageBox *alert = window().findChild<QMessageBox *>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "All (2) of the selected symbols cannot be copied.");
    // Searching backwards from position 0 can match at the start alone, so this is a test for a
    // prefix. The weight that follows is left open.
    EXPECT_EQ(alert->informativeText().toStdString().rfind("Font No Such Family with weight ", 0), 0u);
    ASSERT_EQ(alert->buttons().size(), 2);
    // The default button is the one that opens the address; the click has to reach the opener
    // exactly once and still leave the clipboard alone.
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
    const struct {
        TessaryShared::HaldenWeight weight;
        bool bold;
    } cases[] = {{TessaryShared::HaldenWeight::regular, false},
                 {TessaryShared::HaldenWeight::light, false},
                 {TessaryShared::HaldenWeight::semibold, true},
                 {TessaryShared::HaldenWeight::bold, true},
                 {TessaryShared::HaldenWeight::black, true}};
    for (const auto &c : cases) {
        // Names the weight in failure messages, as the same checks run for five weights and two
        // ways of copying each.
        SCOPED_TRACE(std::string(c.weight.rawValue()));
        fonts.setSelectedWeight(c.weight);
        // Checked again for each weight, because availability depends on the selected face and a
        // missing one would turn the copy into an alert.
        ASSERT_TRUE(clipboard().selectedFontIsAvailable());
        for (const bool asText : {false, true}) {
            if (asText)
                clipboard().copySymbolsAsText({systemSymbol("circle")});
            else
                clipboard().copySymbols({systemSymbol("circle")});
            const std::vector<PasteboardItem> items = clipboardItems();
            ASSERT_EQ(items.size(), 1u);
            const std::string rtf = items[0].data(PasteboardTypes::rtf)->toStdString();
            SCOPED_TRACE(rtf);
            // The family must read the same for every weight. A face name such as one ending in
            // "Semibold" would fail here, since the semicolon has to follow the family at once.
            EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil Halden Fixture Symbols;}}"), std::string::npos)
                << "the family the system lists, without the weight in its name";
            // \b as a control word of its own, not the start of a longer one.
            const std::size_t text = rtf.find("}}");
            const std::string body = rtf.substr(text);
            bool bold = false;
            // Looks at the character after each "\b": a letter means a longer control word, so
            // "\bullet" does not count, while "\b " does. A "\b" at the very end counts too, and
            // testing for the end first keeps the index in range.
            for (std::size_t at = body.find("\\b"); at != std::string::npos; at = body.find("\\b", at + 1))
                bold = bold || at + 2 == body.size() || !std::isalpha(static_cast<unsigned char>(body[at + 2]));
            EXPECT_EQ(bold, c.bold);
        }
    }
}

TEST_F(WindowCommands, CopyAsTextAndCopyNames)
{
    installSymbolFont();
    // Unlike a plain copy, a copy as text leaves custom symbols out and takes the rest: three are
    // passed and two items result, each with rich text and plain text alone.
    clipboard().copySymbolsAsText({drawnSymbol(), systemSymbol("trash"), systemSymbol("circle")});
    std::vector<PasteboardItem> items = clipboardItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].types(), (QStringList{PasteboardTypes::rtf, PasteboardTypes::plainText}));

    clipboard().copySymbolsAsText({drawnSymbol()});
    EXPECT_EQ(clipboardItems().size(), 2u); // nothing to copy: untouched

    // Names can be copied for custom symbols too. The clipboard's text joins them with a line
    // break, while each name is also an item of its own.
    clipboard().copyNames({systemSymbol("circle"), drawnSymbol("My Symbol")});
    EXPECT_EQ(QApplication::clipboard()->text(), "circle\nMy Symbol");
    items = clipboardItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].string(PasteboardTypes::plainText), "My Symbol");
}

TEST_F(WindowCommands, ImageCopiesWriteOneFolderWithDistinctFiles)
{
    CopyImageOptionsModel &options = clipboard().copyImageOptionsModel();
    // The scale shows up in the file names below as "@2x"; the point size does not.
    options.setPixelScale(2);
    options.setPointSize(32);
    // The same symbol twice forces a clash of names within one folder, and the drawn symbol tests
    // that one without an image is left out without spoiling the others.
    clipboard().copyImages({systemSymbol("circle"), systemSymbol("circle"), drawnSymbol()});
    std::vector<PasteboardItem> items = clipboardItems();
    ASSERT_EQ(items.size(), 2u); // the drawn symbol has nothing to draw
    // Kept as a copy of the first folder's path, so that it can still be asked for after the next
    // copy has replaced it.
    const auto first = clipboard().previousTempPasteboardURL();
    ASSERT_TRUE(first);
    std::vector<std::string> names;
    for (const PasteboardItem &item : items) {
        EXPECT_EQ(item.types(), (QStringList{PasteboardTypes::png, PasteboardTypes::fileURL}));
        const fs::path file = QUrl(*item.string(PasteboardTypes::fileURL)).toLocalFile().toStdString();
        // Every file lies directly in the one folder of this copy, which is what allows the whole
        // copy to be removed at once later.
        EXPECT_EQ(file.parent_path(), *first);
        QFile read(QString::fromStdString(file.string()));
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        // The image in the clipboard and the file it points to hold the same bytes, so a receiver
        // gets the same picture whichever it takes.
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
    // The vector file carries no scale suffix, although the scale is still set to 2.
    EXPECT_TRUE(QUrl(*items[0].string(PasteboardTypes::fileURL)).toLocalFile().endsWith("/trash.svg"));
    // A new copy removes the folder of the one before it. Together with the count of one folder
    // below, this shows that copies do not pile up.
    EXPECT_FALSE(fs::exists(*first));
    EXPECT_NE(clipboard().previousTempPasteboardURL(), first);
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(WindowCommands, ImageCopiesRefuseBitmapsBeyondTheCap)
{
    CopyImageOptionsModel &options = clipboard().copyImageOptionsModel();
    // At 2048 points and a scale of 10 the nominal size is 2048 × 10 = 20480 pixels, which is over
    // the cap.
    options.setPointSize(2048);
    options.setPixelScale(10);
    clipboard().copyImages({systemSymbol("circle")});
    const auto alerts = takeAlerts(window());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "The symbol images could not be copied.");
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    // No folder is remembered after a refusal, so there is nothing for the next copy to clean up.
    EXPECT_FALSE(clipboard().previousTempPasteboardURL());

    // Nothing drawable or nothing selected: nothing changes.
    options.setPixelScale(1);
    clipboard().copyImages({});
    clipboard().copyImages({drawnSymbol()});
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_TRUE(takeAlerts(window()).empty());
}

TEST_F(WindowCommands, MenusAreValidatedAsTheyOpen)
{
    // The delegate provides the menu bar, so it must be given the window and awakened before the
    // menus are looked up.
    AppDelegate delegate(*harness->defaults, QApplication::palette());
    delegate.setWindow(&window());
    delegate.awake();
    QMenu *edit = nullptr;
    for (QAction *title : window().menuBar()->actions())
        if (title->text() == "&Edit")
            edit = title->menu();
    ASSERT_NE(edit, nullptr);
    // Finds items by their action property, because their titles change with the selection. The
    // result is null where no item has that action, hence the assertion before the first use.
    auto item = [&](const char *action) -> QAction * {
        for (QAction *candidate : edit->actions())
            if (candidate->property("action").toString() == action)
                return candidate;
        return nullptr;
    };
    ASSERT_NE(item("copy:"), nullptr);
    // Emitting the signal stands in for opening the menu. Titles and enabled states are worked out
    // at that moment, so it has to be emitted again after the selection changes.
    emit edit->aboutToShow();
    // With nothing selected the title still reads as for one symbol, and the item is disabled
    // instead of showing a zero.
    EXPECT_EQ(item("copy:")->text(), "Copy 1 Symbol");
    EXPECT_FALSE(item("copy:")->isEnabled());
    EXPECT_FALSE(item("copyImageAs:")->isEnabled());

    harness->navigation().setSelectedSymbols({systemSymbol("circle"), systemSymbol("trash")});
    // The browser takes over the selection on the main loop; the assertion after this makes sure
    // it has done so before the menu is opened again.
    AppTestSupport::pumpEvents();
    ASSERT_EQ(window().visibleBrowserSelection().size(), 2u);
    emit edit->aboutToShow();
    EXPECT_EQ(item("copy:")->text(), "Copy 2 Symbols");
    EXPECT_TRUE(item("copy:")->isEnabled());
    EXPECT_EQ(item("copyImageAs:")->text(), "Copy 2 Symbol Images As");
}

TEST_F(WindowCommands, ImportBatchesSkipShapeGroupsAndStopAtTheFirstError)
{
    const fs::path good = templates() / "good.svg", shapes = templates() / "shape-group.svg",
                   malformed = templates() / "malformed.svg";
    const fs::path binary = fs::path(temporary.path().toStdString()) / "binary.svg";
    {
        QFile out(QString::fromStdString(binary.string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The length is given because the data contains zero bytes: 8 of signature, 4 of length
        // and 4 letters make 16. Without it the array would end before the first zero.
        out.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    }

    // The shape group in the middle is skipped and the batch goes on: two symbols are stored and
    // one alert speaks for the skipped file. The second "good" becomes "good.2", as names are made
    // unique.
    importer().importCustomSymbols({good, shapes, good}, false);
    finishImports(importer());
    auto alerts = takeAlerts(window());
    ASSERT_EQ(stored().size(), 2u) << (alerts.empty() ? "" : alerts[0].first + " " + alerts[0].second);
    EXPECT_EQ(stored()[0].displayName, "good");
    EXPECT_EQ(stored()[1].displayName, "good.2");
    QFile goodFile(QString::fromStdString(good.string()));
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    // The library receives the template byte for byte as it was in the file, not written out anew.
    EXPECT_EQ(QByteArray::fromStdString(stored()[0].svgData), goodFile.readAll());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "Some symbols could not be imported.");
    EXPECT_EQ(harness->navigation().sidebarSelection(), SidebarSelection::allCustomSymbols());

    // The malformed file ends the batch: the binary file is never read.
    library->drawn.clear();
    importer().importCustomSymbols({good, shapes, malformed, binary}, true);
    finishImports(importer());
    // The good file read before the error is kept: a batch that stops is not rolled back. The
    // single alert is about the error, and the skipped shape group gets none of its own.
    EXPECT_EQ(stored().size(), 1u);
    alerts = takeAlerts(window());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "The symbol could not be imported.");

    library->drawn.clear();
    importer().importCustomSymbols({binary}, false);
    finishImports(importer());
    EXPECT_TRUE(stored().empty());
    alerts = takeAlerts(window());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "The file “binary.svg” is not an SVG document.");
}

TEST_F(WindowCommands, FilesHandedToTheApplicationImportOnlySVG)
{
    AppDelegate delegate(*harness->defaults, QApplication::palette());
    delegate.setWindow(&window());
    const fs::path png = fs::path(temporary.path().toStdString()) / "b.png";
    // Opening for writing creates an empty file, and the temporary object closes it again at the
    // end of the statement.
    QFile(QString::fromStdString(png.string())).open(QIODevice::WriteOnly);
    // The result is true although one of the two files is no SVG. The other file is dropped
    // without an alert, unlike a wrong file given to the importer itself.
    EXPECT_TRUE(delegate.openFiles({templates() / "good.svg", png}));
    finishImports(importer());
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].displayName, "good");
    EXPECT_TRUE(takeAlerts(window()).empty());
}

TEST_F(WindowCommands, TheImportPanelHandsItsFilesOver)
{
    int shown = 0;
    // Stands in for the file dialog: the first call answers as if cancelled, the second with one
    // file. This covers the menu command and the direct call in a single test.
    importer().setImportPanel([&](QWidget *) -> std::optional<std::vector<fs::path>> {
        ++shown;
        return shown == 1 ? std::nullopt : std::optional(std::vector<fs::path>{templates() / "good.svg"});
    });
    ASSERT_TRUE(window().tryToPerform("importCustomSymbol:"));
    // A cancelled panel begins no import, so there is nothing to wait for here.
    EXPECT_TRUE(stored().empty());
    importer().showImportPanel();
    finishImports(importer());
    EXPECT_EQ(stored().size(), 1u);
}

TEST(TemplateFiles, HostileFilesAreRefusedBeforeParsing)
{
    QTemporaryDir folder;
    const fs::path root = folder.path().toStdString();
    // Uses a non-fatal check because the lambda returns a path, and a fatal assertion would need a
    // void return.
    auto write = [&](const char *name, const QByteArray &data) {
        QFile out(QString::fromStdString((root / name).string()));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
        return root / name;
    };
    // Starts like a proper SVG, so the size alone is a reason to refuse it.
    const fs::path huge = write("huge.svg", "<svg xmlns='http://www.w3.org/2000/svg'>");
    QFile::resize(QString::fromStdString(huge.string()), 50 * 1024 * 1024); // sparse
    // Two links that point at each other cannot be resolved to a file. Each can be created before
    // its target exists.
    fs::create_symlink(root / "loop-b.svg", root / "loop-a.svg");
    fs::create_symlink(root / "loop-a.svg", root / "loop-b.svg");
    fs::create_directory(root / "folder.svg");
    struct Case {
        fs::path file;
        std::string message;
    };
    // The kind and size of a file are dealt with as well as its content: a link loop reads as not
    // found, a folder as not a file, and an empty file as not SVG. The HTML case contains an svg
    // element, but not as its first one.
    const Case cases[] = {
        {huge, "The file “huge.svg” is too large to be a symbol template."},
        {root / "loop-a.svg", "The file “loop-a.svg” could not be found."},
        {root / "folder.svg", "“folder.svg” is not a file."},
        {root / "missing.svg", "The file “missing.svg” could not be found."},
        {write("binary.svg", QByteArray("GIF89a\0\0", 8)), "The file “binary.svg” is not an SVG document."},
        {write("html.svg", "<html><svg/></html>"), "The file “html.svg” is not an SVG document."},
        {write("empty.svg", ""), "The file “empty.svg” is not an SVG document."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        try {
            readTemplateFile(c.file);
            // Reached when nothing was thrown, which would mean the file was accepted. An
            // exception of another type is not caught here and fails the test as well.
            ADD_FAILURE() << "read";
        } catch (const TemplateFileError &error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(TemplateFiles, SVGIsRecognisedByItsFirstElement)
{
    struct Case {
        QByteArray data;
        bool svg;
    };
    // What may come before the root element is skipped: a byte order mark, spaces, the XML
    // declaration, comments and a document type, even with entities inside. After that the
    // element's local name must be exactly "svg", so "svg:svg" passes and "svgx" does not. Text
    // before the element, or a declaration that does not end, is refused.
    const Case cases[] = {
        {"<svg/>", true},
        {"\xEF\xBB\xBF  <?xml version='1.0'?>\n<!-- made by hand -->\n<svg xmlns='x'>", true},
        {"<!DOCTYPE svg [<!ENTITY a 'aaaa'><!ENTITY b '&a;&a;&a;'>]><svg>&b;</svg>", true},
        {"<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' 'x.dtd'><svg/>", true},
        {"<svg:svg xmlns:svg='http://www.w3.org/2000/svg'/>", true},
        {"<svgx/>", false},
        {"text <svg/>", false},
        {"<?xml version='1.0'", false},
        {QByteArray("<svg>\0</svg>", 12), false},
    };
    for (const Case &c : cases) {
        // Prints the data of the failing case. The one with the zero byte needs its length of 12
        // given, 5 + 1 + 6, or the array would end at "<svg>" and pass.
        SCOPED_TRACE(c.data.toStdString());
        EXPECT_EQ(looksLikeSVG(c.data), c.svg);
    }
}

TEST_F(WindowCommands, EntitiesAreNeverExpanded)
{
    // A document type with an internal subset is not looked into; parsed
    // without it, the file is no template and the import says so.
    const fs::path file = fs::path(temporary.path().toStdString()) / "entities.svg";
    QFile out(QString::fromStdString(file.string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The version text consists of the entity alone. Expanded, it would be 6 × 10 = 60 letters.
    out.write("<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;'>]>"
              "<svg xmlns='http://www.w3.org/2000/svg'><text id='template-version'>&b;</text></svg>");
    out.close();
    importer().importCustomSymbols({file}, false);
    finishImports(importer());
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(takeAlerts(window()).size(), 1u);
}

TEST_F(WindowCommands, ASecondStartHandsItsFilesToTheFirst)
{
    // The name comes from the settings folder, which lies in the test's own home, so the test does
    // not reach an instance running outside it.
    const QString name = SingleInstance::serverName(home() / "config");
    std::vector<std::vector<fs::path>> received;
    SingleInstance instance(name, [&](const std::vector<fs::path> &files) { received.push_back(files); });
    ASSERT_TRUE(instance.isListening());
    // Runs on a second thread because the handover waits for an answer that this thread's event
    // loop has to give. Called here directly, it would keep that loop from running.
    auto handed = std::async(std::launch::async, [name] {
        return SingleInstance::handOver(name, {QStringLiteral("relative.svg"), QStringLiteral("/abs/b.svg")});
    });
    // Takes turns between waiting briefly and running events. Waiting for the future alone would
    // leave the listener without a chance to answer.
    while (handed.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        AppTestSupport::pumpEvents(1);
    EXPECT_TRUE(handed.get());
    AppTestSupport::pumpEvents();
    ASSERT_EQ(received.size(), 1u);
    ASSERT_EQ(received[0].size(), 2u);
    // Relative paths are made absolute on the way, because the receiving process may have another
    // working directory than the one that was started with them.
    EXPECT_TRUE(received[0][0].is_absolute());
    EXPECT_EQ(received[0][1], "/abs/b.svg");

    // Another settings folder is another instance: nobody answers.
    EXPECT_FALSE(SingleInstance::handOver(SingleInstance::serverName(home() / "other"), {}, 200));
}

TEST(TemplateFiles, ValidationProblemsAreListedInTheAlert)
{
    using VexillaLib::TemplateValidationError;
    using VexillaLib::TemplateValidationWarning;
    VexillaLib::TemplateValidationResult result;
    // Filled by hand and not by validating a template, so the test depends on the layout of the
    // alert and not on what the validator finds.
    result.errors = {TemplateValidationError::errorMissingTemplateVersion(),
                     TemplateValidationError::errorMissingRegularMediumSymbol()};
    const std::string errors = result.errors[0].localizedDescription() + "\n" + result.errors[1].localizedDescription();

    // With no warnings present the text ends after the errors; there is no empty "Warnings:" line.
    ImportAlert alert = importErrorAlert(VexillaLib::Template::Error::invalidSymbol(result));
    EXPECT_EQ(alert.message, "The symbol could not be imported.");
    EXPECT_EQ(alert.informativeText, "Errors: " + errors);

    result.warnings = {TemplateValidationWarning::warningMissingMargins()};
    // The second error kind goes through the same layout, and its warnings follow on a line of
    // their own after the errors.
    alert = importErrorAlert(VexillaLib::Template::Error::couldNotDecode(result));
    EXPECT_EQ(alert.informativeText,
              "Errors: " + errors + "\nWarnings: " + result.warnings[0].localizedDescription());

    // Other errors tell their own text.
    alert = importErrorAlert(VexillaLib::Template::Error::fontNotFound());
    EXPECT_EQ(alert.message, VexillaLib::Template::Error::fontNotFound().what());
    EXPECT_EQ(alert.informativeText, "");
    // An exception from outside the template code is shown by its what() text as the message
    // itself, in place of the general sentence.
    alert = importErrorAlert(std::runtime_error("disk on fire"));
    EXPECT_EQ(alert.message, "disk on fire");
}

namespace {

// Needs no set-up of its own. Each test builds its harness locally, so it can also decide when the
// window is destroyed.
class LibraryImport : public AppTest {};

TEST_F(LibraryImport, TheApplicationsLibraryKeepsImportedTemplatesAsDrawnSymbols)
{
    AppTestSupport::WindowHarness harness;
    WindowController &window = *harness.window;
    window.area<ImportArea>().importCustomSymbols({templates() / "good.svg"}, false);
    finishImports(window.area<ImportArea>());
    AppTestSupport::pumpEvents();
    EXPECT_TRUE(takeAlerts(window).empty());

    CustomSymbolManager &library = *harness.models().customSymbolManager;
    ASSERT_EQ(library.knownUUIDs().size(), 1u);
    // Taking the first identifier is valid because the assertion above has shown that there is
    // exactly one.
    const TskSymbolPtr symbol = library.symbol(*library.knownUUIDs().begin());
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->name(), "good");
    EXPECT_TRUE(dynamic_cast<const DrawnSymbol *>(symbol.get())) << "an imported template is a drawn symbol";
    EXPECT_EQ(harness.navigation().selectedSymbols(), std::vector<TskSymbolPtr>{symbol}) << "the new symbol is shown";

    // Templates dropped on the sidebar are taken and imported; one that does
    // not import makes no symbol and says why.
    EXPECT_TRUE(window.categoriesSidebar()->importDroppedTemplates({templates() / "malformed.svg"}));
    finishImports(window.area<ImportArea>());
    EXPECT_EQ(library.knownUUIDs().size(), 1u);
    EXPECT_EQ(takeAlerts(window).size(), 1u);
    EXPECT_TRUE(window.categoriesSidebar()->importDroppedTemplates({templates() / "good.svg"}));
    finishImports(window.area<ImportArea>());
    EXPECT_EQ(library.knownUUIDs().size(), 2u);
}

// The first row the view shows at its top edge.
QModelIndex topShownRow(QAbstractItemView &view)
{
    // Probes the viewport from the top edge down in steps of 2 and across in steps of 4 pixels,
    // since the very corner may lie in a margin between grid cells. It gives the item's index in
    // column 0, so results can be compared whatever column was hit.
    for (int y = 0; y < view.viewport()->height(); y += 2)
        for (int x = 0; x < view.viewport()->width(); x += 4)
            if (const QModelIndex index = view.indexAt(QPoint(x, y)); index.isValid())
                return index.siblingAtColumn(0);
    // An invalid index when no probe met an item, as in an empty view.
    return {};
}

// A template dropped on the browser while it shows the custom symbols, in
// the grid and in the list: the view's model gains the one new row in its
// place and is not reset, the row at the top of the scrolled view stays
// there, and the new symbol is shown selected.
TEST_F(LibraryImport, AnImportInsertsItsRowAndKeepsWhatTheBrowserShows)
{
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "Symbol 021 new.svg";
    fs::copy_file(templates() / "good.svg", file);
    const std::string svg = [] {
        std::ifstream in(templates() / "good.svg", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    AppTestSupport::WindowHarness harness;
    // The window must be shown: the views are asked for their visibility and scroll position,
    // which depend on a laid-out window.
    harness.show();
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    for (int index = 0; index < 80; ++index) {
        char name[16];
        // Three digits with leading zeros make the order by name the same as the order by number.
        std::snprintf(name, sizeof name, "Symbol %03d", index);
        library.makeNewDrawnSymbol(name, std::nullopt, svg, true, std::nullopt);
    }
    harness.navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
    for (const DisplayMode mode : {DisplayMode::grid, DisplayMode::list}) {
        SCOPED_TRACE(mode == DisplayMode::grid ? "grid" : "list");
        harness.navigation().setDisplayMode(mode);
        AppTestSupport::pumpEvents();
        SymbolBrowserViewController &browsers = *harness.window->browserContainer();
        QAbstractItemView &view = mode == DisplayMode::grid
                                      ? static_cast<QAbstractItemView &>(*harness.window->symbolBrowser()->collectionView())
                                      : *browsers.listViewController()->outlineView();
        ASSERT_TRUE(view.isVisible());
        QAbstractItemModel &model = *view.model();
        ASSERT_EQ(model.rowCount(), 80);
        // The name is in column 0 of the grid's model but in column 1 of the list's. The index
        // returned is for column 0 in both cases, to match topShownRow and selectedRows.
        const auto rowNamed = [&](const std::string &name) {
            for (int row = 0; row < model.rowCount(); ++row)
                if (model.index(row, mode == DisplayMode::grid ? 0 : 1).data().toString().toStdString() == name)
                    return model.index(row, 0);
            return QModelIndex();
        };
        const QModelIndex top = rowNamed("Symbol 020");
        ASSERT_TRUE(top.isValid());
        view.scrollTo(top, QAbstractItemView::PositionAtTop);
        AppTestSupport::pumpEvents();
        ASSERT_EQ(topShownRow(view), top);
        // The view must really be scrolled. At position 0 a view that jumped back to its start
        // could not be told from one that kept its place.
        ASSERT_GT(view.verticalScrollBar()->value(), 0);
        const int scrolled = view.verticalScrollBar()->value();

        // The spies are made after the view is filled and scrolled, so they count what the import
        // causes and nothing before it.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        ImportArea &importer = harness.window->area<ImportArea>();
        importer.importCustomSymbols({file}, true);
        finishImports(importer);
        AppTestSupport::pumpEvents();
        EXPECT_TRUE(takeAlerts(*harness.window).empty());

        EXPECT_EQ(resets.count(), 0) << "the rows are not refilled";
        ASSERT_EQ(model.rowCount(), 81);
        const QModelIndex made = rowNamed("Symbol 021 new");
        ASSERT_TRUE(made.isValid());
        // Rows count from 0, so "Symbol 021" is row 21 and "Symbol 021 new" sorts right after it,
        // at row 22. The top row, "Symbol 020", lies above the insertion and keeps its number.
        EXPECT_EQ(made.row(), 22);
        ASSERT_EQ(inserts.count(), 1);
        // The arguments of the signal are the parent, the first row and the last row. An invalid
        // parent means the top level, and equal rows mean that one row was inserted.
        EXPECT_FALSE(inserts[0][0].toModelIndex().isValid());
        EXPECT_EQ(inserts[0][1].toInt(), made.row());
        EXPECT_EQ(inserts[0][2].toInt(), made.row());

        EXPECT_EQ(topShownRow(view), rowNamed("Symbol 020")) << "the view keeps its place";
        EXPECT_EQ(view.verticalScrollBar()->value(), scrolled);
        const QModelIndexList selected = view.selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.front(), made) << "the new symbol is shown selected";
        EXPECT_EQ(harness.navigation().selectedSymbols().size(), 1u);
        EXPECT_EQ(harness.navigation().selectedSymbols().front()->name(), "Symbol 021 new");

        // Undone, the next browser starts from the same library.
        harness.window->undoManager().undo();
        AppTestSupport::pumpEvents();
        ASSERT_EQ(library.knownUUIDs().size(), 80u);
    }
}

// A template of three masters of `shapes` small squares each, the way large
// templates come from drawing programs: one path element per shape.
std::string manyShapesTemplate(int shapes)
{
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3300\" height=\"2200\" "
                      "viewBox=\"0 0 3300 2200\">\n<text id=\"template-version\">Template v.3.0</text>\n"
                      "<line id=\"Baseline-S\" x1=\"0\" y1=\"696\" x2=\"3300\" y2=\"696\"/>\n"
                      "<line id=\"Capline-S\" x1=\"0\" y1=\"625.5\" x2=\"3300\" y2=\"625.5\"/>\n";
    // The number is the left edge of each master. Its margins are drawn at that x and 80 further
    // right, and the shapes lie in between.
    const std::pair<const char *, double> masters[] = {{"Ultralight-S", 400}, {"Regular-S", 1400}, {"Black-S", 2400}};
    char buffer[256];
    for (const auto &[name, x] : masters) {
        svg += std::string("<g id=\"") + name + "\">\n";
        for (int i = 0; i < shapes; ++i) {
            // Lays the squares out 100 to a row, 0.7 apart across and 0.6 down. Shape 250 is in
            // column 50 of row 2, at x + 4 + 35 and 625.5 + 1.2 = 626.7. For 10000 shapes the last
            // row starts at 684.9, still above the baseline at 696.
            std::snprintf(buffer, sizeof buffer, "<path d=\"M%.2f %.2fh0.4v0.4h-0.4z\"/>\n", x + 4 + (i % 100) * 0.7,
                          625.5 + (i / 100) * 0.6);
            svg += buffer;
        }
        svg += "</g>\n";
        // Both margin lines are written in one go; with the longest master name they come to fewer
        // than 200 characters, within the buffer of 256.
        std::snprintf(buffer, sizeof buffer,
                      "<line id=\"left-margin-%s\" x1=\"%.1f\" y1=\"600\" x2=\"%.1f\" y2=\"696\"/>\n"
                      "<line id=\"right-margin-%s\" x1=\"%.1f\" y1=\"600\" x2=\"%.1f\" y2=\"696\"/>\n",
                      name, x, x, name, x + 80, x + 80);
        svg += buffer;
    }
    return svg + "</svg>\n";
}

TEST_F(LibraryImport, TheWindowAnswersWhileALargeTemplateIsRead)
{
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "many.svg";
    { std::ofstream(file) << manyShapesTemplate(10000); }
    AppTestSupport::WindowHarness harness;
    harness.show();
    WindowController &window = *harness.window;
    ImportArea &importer = window.area<ImportArea>();
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    std::vector<std::string> events;
    auto finished = importer.importDidFinish().sink([&] { events.push_back("imported"); });

    // Work queued for the main loop before the import begins runs before the
    // import ends, and finds the window answering: busy, nothing made yet,
    // and the search field taking keys.
    QLineEdit &search = *window.toolbar()->searchField();
    // Posted before the import is begun, so it is ahead of whatever the import queues. It refers
    // to locals of the test, which are still alive because it runs inside finishImports.
    Platform::MainLoop::post([&] {
        events.push_back("answered");
        EXPECT_TRUE(importer.isImporting());
        EXPECT_EQ(window.cursor().shape(), Qt::BusyCursor) << "the window shows it is busy";
        EXPECT_TRUE(library.knownUUIDs().empty());
        QTest::keyClicks(&search, "tra");
        EXPECT_EQ(harness.navigation().searchString(), "tra");
        // Select all and delete empty the search field again, so no search is left over when the
        // imported symbol is checked.
        QTest::keyClick(&search, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&search, Qt::Key_Backspace);
    });
    importer.importCustomSymbols({file}, false);
    // No event has been handled yet, so neither entry can be there unless the import itself ran
    // the main loop.
    EXPECT_TRUE(events.empty()) << "the import returns before the file is read";
    finishImports(importer);
    EXPECT_EQ(events, (std::vector<std::string>{"answered", "imported"}));
    EXPECT_TRUE(takeAlerts(window).empty());
    EXPECT_NE(window.cursor().shape(), Qt::BusyCursor);

    ASSERT_EQ(library.knownUUIDs().size(), 1u);
    const auto symbol = std::dynamic_pointer_cast<DrawnSymbol>(library.symbol(*library.knownUUIDs().begin()));
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->name(), "many");
    EXPECT_EQ(harness.navigation().selectedSymbols(), std::vector<TskSymbolPtr>{symbol});
}

TEST_F(LibraryImport, BatchesArriveInTheOrderTheyBeganAndEachIsOneStepToUndo)
{
    AppTestSupport::WindowHarness harness;
    WindowController &window = *harness.window;
    ImportArea &importer = window.area<ImportArea>();
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    QTemporaryDir folder;
    const fs::path large = fs::path(folder.path().toStdString()) / "large.svg";
    { std::ofstream(large) << manyShapesTemplate(2000); }
    // The symbols each batch made (shown selected), by name: names are made
    // unique in the order the symbols are stored.
    std::vector<std::set<std::string>> batches;
    auto finished = importer.importDidFinish().sink([&] {
        // A set, because what matters is which symbols a batch selected and not the order in which
        // the selection lists them.
        std::set<std::string> names;
        for (const TskSymbolPtr &symbol : harness.navigation().selectedSymbols())
            names.insert(symbol->name());
        batches.push_back(names);
    });
    // The large batch first: the small one after it waits for it.
    importer.importCustomSymbols({large, templates() / "good.svg"}, false);
    importer.importCustomSymbols({templates() / "good.svg"}, false);
    finishImports(importer);
    // The suffix reveals the order: the first batch got the plain name "good". Had the small batch
    // been stored first, that name would be its own and the large batch would hold "good.2".
    EXPECT_EQ(batches, (std::vector<std::set<std::string>>{{"large", "good"}, {"good.2"}}));
    ASSERT_EQ(library.knownUUIDs().size(), 3u);

    Platform::UndoManager &undo = window.undoManager();
    ASSERT_TRUE(undo.canUndo());
    // The counts go from 3 to 2 to 0. The first batch held two symbols and goes in a single step.
    undo.undo();
    EXPECT_EQ(library.knownUUIDs().size(), 2u) << "the second batch goes alone";
    undo.undo();
    EXPECT_TRUE(library.knownUUIDs().empty());
}

TEST_F(LibraryImport, ClosingTheWindowCallsOffAnImportUnderWay)
{
    QTemporaryDir folder;
    std::vector<fs::path> files;
    for (int i = 0; i < 4; ++i) {
        // Four files of 3 × 5000 paths each, so that the window is likely to close while they are
        // still being read.
        files.push_back(fs::path(folder.path().toStdString()) / ("many-" + std::to_string(i) + ".svg"));
        std::ofstream(files.back()) << manyShapesTemplate(5000);
    }
    auto harness = std::make_unique<AppTestSupport::WindowHarness>();
    harness->window->area<ImportArea>().importCustomSymbols(files, false);
    // Destroys the window without waiting for the import, which is the point of the test;
    // finishImports is left out on purpose.
    harness.reset();
    // What was read arrives after the window has gone, and is dropped: the
    // library opened again holds no symbol of the batch, or all of it where
    // it was read and stored before the window went.
    AppTestSupport::pumpEvents();
    AppTestSupport::WindowHarness again;
    const std::size_t kept = again.models().customSymbolManager->knownUUIDs().size();
    // Both ends are allowed because the outcome depends on timing. What must not appear is a count
    // from 1 to 3, a batch stored in part.
    EXPECT_TRUE(kept == 0 || kept == files.size()) << kept;
}

} // namespace

namespace {

// The caller owns the result; the tests put it into a unique_ptr at once. The files are offered as
// local file URLs, in the order given.
QMimeData *fileDrop(const std::vector<fs::path> &files)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const fs::path &file : files)
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    data->setUrls(urls);
    return data;
}

// Answers the replacement question with the button of that title.
void answerReplacement(QWidget &window, const QString &button)
{
    // Found by object name, so another open alert is not mistaken for the question. If it is
    // absent or hidden, the assertion leaves this helper and the calling test continues.
    auto *question = window.findChild<QMessageBox *>(QStringLiteral("replaceTemplateAlert"));
    ASSERT_TRUE(question && question->isVisible());
    for (QAbstractButton *candidate : question->buttons())
        if (candidate->text() == button)
            candidate->click();
    // Runs what the click has queued, so that callers can compare the template straight away.
    AppTestSupport::pumpEvents();
}

TEST_F(LibraryImport, ADropOntoADrawnSymbolReplacesItsTemplateAfterAsking)
{
    AppTestSupport::WindowHarness harness;
    WindowController &window = *harness.window;
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    // The first symbol of the window serves as a target that is not custom; the assertion guards
    // against it being missing or of the wrong kind.
    const TskSymbolPtr system = harness.navigation().symbol(0);
    ASSERT_TRUE(system && system->id().kind() != TskSymbol::Identifier::Case::customUUID);
    ImportArea &importer = window.area<ImportArea>();
    importer.importCustomSymbols({templates() / "good.svg"}, false);
    finishImports(importer);
    AppTestSupport::pumpEvents();
    const auto drawn = std::dynamic_pointer_cast<DrawnSymbol>(library.symbol(*library.knownUUIDs().begin()));
    ASSERT_TRUE(drawn);
    const std::string before = drawn->templateSVG();

    QTemporaryDir folder;
    const fs::path replacement = fs::path(folder.path().toStdString()) / "Other Name.svg";
    std::string text = before;
    // A comment before the closing tag makes the text differ from the old one while the drawing
    // stays the same, so the two can be told apart by their bytes.
    text.insert(text.rfind("</svg>"), "<!-- drawn again -->");
    { std::ofstream(replacement) << text; }
    const std::unique_ptr<QMimeData> two(fileDrop({replacement, templates() / "good.svg"}));

    // Onto a system symbol nothing is taken.
    EXPECT_FALSE(importer.canAcceptSymbolFileDrop(*two, system));
    EXPECT_TRUE(importer.canAcceptSymbolFileDrop(*two, drawn));

    // "Cancel" changes nothing; "Replace" takes the first file only.
    ASSERT_TRUE(importer.acceptSymbolFileDrop(*two, drawn));
    answerReplacement(window, QStringLiteral("Cancel"));
    EXPECT_EQ(drawn->templateSVG(), before);
    ASSERT_TRUE(importer.acceptSymbolFileDrop(*two, drawn));
    answerReplacement(window, QStringLiteral("Replace"));
    // Equal to the text of the first file. The second file of the drop, good.svg, would have
    // brought back the text without the added comment.
    EXPECT_EQ(drawn->templateSVG(), text);
    EXPECT_EQ(drawn->templateName(), "Other Name.svg");
    EXPECT_TRUE(drawn->hasConcreteSource());
    EXPECT_EQ(library.knownUUIDs().size(), 1u) << "a replacement makes no new symbol";
    harness.window->undoManager().undo();
    EXPECT_EQ(drawn->templateSVG(), before) << "the replacement is undoable";

    // A template made with symbol components is refused before asking.
    const std::unique_ptr<QMimeData> shapes(fileDrop({templates() / "shape-group.svg"}));
    ASSERT_TRUE(importer.acceptSymbolFileDrop(*shapes, drawn));
    // Compares the whole list of alerts, so a replacement question that was open as well would
    // show up as a second entry and fail the test.
    EXPECT_EQ(takeAlerts(window), (std::vector<std::pair<std::string, std::string>>{
                                      {"The template could not be imported.",
                                       "Templates created using symbol components cannot be imported back into the "
                                       "Tessary app."}}));
}

TEST(LocalizedText, PlaceholdersAreFilledInOrderAndValuesStayAsTheyAre)
{
    struct Case {
        const char *format;
        std::initializer_list<std::string_view> values;
        const char *expected;
    };
    // Values go in from left to right and are not searched again: the "%@" inside "a %@ b" stays,
    // and "c" goes to the second placeholder of the format. Values left over are ignored, and a
    // placeholder without a value remains as it is.
    for (const Case &c : {Case{"Errors: %@\nWarnings: %@", {"a %@ b", "c"}, "Errors: a %@ b\nWarnings: c"},
                          Case{"%@%@", {"x", "y"}, "xy"}, Case{"no placeholder", {"x"}, "no placeholder"},
                          Case{"%@ and %@", {"one"}, "one and %@"}, Case{"“%@”", {""}, "“”"}})
        EXPECT_EQ(Tessary::formatted(c.format, c.values), c.expected) << c.format;
}

} // namespace
