// The window's commands in a whole window over the fixture catalogue and a
// library in memory: its clipboard in a temporary folder, the templates the
// imports read, the alerts it shows.
#pragma once

#include "Tessary/tests/support/CommandFixtures.h"

#include "Tessary/shell/sidebar/GlyphCategoriesViewController.h"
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

inline fs::path templates() { return fs::path(TESSARY_SOURCE_DIR) / "Tessary/tests/area-import/templates"; }

// The alerts the window shows, oldest first; each is closed once read.
inline std::vector<std::pair<std::string, std::string>> takeAlerts(QWidget &window)
{
    std::vector<std::pair<std::string, std::string>> alerts;
    for (QMessageBox *alert : window.findChildren<QMessageBox *>()) {
        if (!alert->isVisible())
            continue;
        alerts.emplace_back(alert->text().toStdString(), alert->informativeText().toStdString());
        alert->done(QMessageBox::Cancel);
    }
    AppTestSupport::pumpEvents();
    return alerts;
}

inline std::vector<PasteboardItem> clipboardItems()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data ? pasteboardItems(*data) : std::vector<PasteboardItem>{};
}

// Imports read their files off the main thread: runs the main loop until the
// window has made the symbols of every import begun.
inline void finishImports(ImportArea &importer)
{
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return !importer.isImporting(); }));
}

class WindowCommands : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        openOn(AppTestSupport::fixtureResources());
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }
    // A window of its own on the catalogue of these resources, in place of the fixture's.
    void openOn(const fs::path &resources)
    {
        harness.reset();
        Tessary::WindowModels::Makers makers = AppTestSupport::testMakers();
        makers.customSymbolManager = [this](const fs::path &) { return library; };
        harness.emplace(resources, makers);
        clipboard().setTemporaryFolder(fs::path(temporary.path().toStdString()));
        window().context().setSymbolKindTests(kinds());
    }
    void TearDown() override
    {
        takeAlerts(window());
        harness.reset();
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

    // Makes the fixture's symbol font (or the fonts of another folder) an
    // installed font, for this test.
    void installSymbolFont(const fs::path &fonts = AppTestSupport::fixtureResources() / "Fonts")
    {
        const fs::path conf = home() / "fonts.conf";
        QFile out(QString::fromStdString(conf.string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString("<?xml version='1.0'?><fontconfig><dir>"
                                            + fonts.string()
                                            + "</dir><cachedir>" + (home() / "fc-cache").string()
                                            + "</cachedir></fontconfig>"));
        out.close();
        qputenv("FONTCONFIG_FILE", QByteArray::fromStdString(conf.string()));
        FcInitReinitialize();
        fontInstalled = true;
    }

    QTemporaryDir temporary;
    std::shared_ptr<FakeCustomSymbolManager> library = std::make_shared<FakeCustomSymbolManager>();
    std::optional<AppTestSupport::WindowHarness> harness;
    bool fontInstalled = false;
};

} // namespace
