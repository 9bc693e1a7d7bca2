// The application delegate: the saved appearance and its menu, the launch
// steps, files handed to the program and the flush at the end.
#include "Tessary/tests/support/FakeLibrary.h"
#include "Tessary/tests/support/FirstStart.h"
#include "Tessary/tests/support/WindowHarness.h"

#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/fonts/WhatsNewWindow.h"
#include "Tessary/shell/Application.h"
#include "Tessary/shell/fontcheck/FontCheckArea.h"
#include "Tessary/shell/import/ImportArea.h"
#include "TessaryShared/catalogue/LibraryPackage.h"

#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fstream>

namespace {

using namespace Tessary;
namespace fs = std::filesystem;
using AppTestSupport::WindowHarness;

class AppDelegateTest : public AppTest {
protected:
    // The palette belongs to the application object, which outlives a single test; a dark one left
    // behind would change what the next test sees.
    void TearDown() override
    {
        QApplication::setPalette(AppDelegate::lightPalette());
        AppTest::TearDown();
    }

    // Launches a delegate on the harness's window, as the application does.
    std::unique_ptr<AppDelegate> launch(WindowHarness &harness, QPalette platform = AppDelegate::lightPalette())
    {
        // Callers that keep the delegate declare the harness before it, so the delegate is
        // destroyed before the window and defaults it was given.
        auto delegate = std::make_unique<AppDelegate>(*harness.defaults, platform);
        // The lambdas capture the fixture, and the issue is read when the check runs: a test that
        // wants one sets it before launching.
        delegate->setLaunchChecks({[this] { ++scans; }, [this] { return issue; }, [] { return false; },
                                   [this] { ++whatsNew; }});
        delegate->setWindow(harness.window.get());
        delegate->awake();
        delegate->applicationWillFinishLaunching();
        harness.show();
        delegate->applicationDidFinishLaunching();
        // The font check runs once the window has been painted.
        AppTestSupport::pumpEvents();
        return delegate;
    }

    // Keyed by title, so two items with the same title would fall together; the caller compares
    // the size with 3 to notice that.
    std::map<std::string, bool> checkMarks(const AppDelegate &delegate) const
    {
        std::map<std::string, bool> marks;
        for (QAction *item : delegate.appearanceSubmenu()->actions())
            marks[item->text().toStdString()] = item->isChecked();
        return marks;
    }

    // Counts add up over all launches of one test unless the test sets them back itself.
    int scans = 0;
    int whatsNew = 0;
    // Empty by default, which tells the launch that there is no font issue to report.
    std::optional<std::string> issue;
};

TEST_F(AppDelegateTest, TheSavedAppearanceIsAppliedAndChecked)
{
    // Each row is the stored value, whether the palette is then dark, and the title that is
    // checked. The match is exact: "Dark" with a capital, null and a number all end at System,
    // which is light here because launch() passes the light palette as the platform's.
    const std::vector<std::tuple<nlohmann::json, bool, std::string>> cases = {
        {"dark", true, "Dark"},   {"light", false, "Light"}, {"system", false, "System"},
        {"Dark", false, "System"}, {nullptr, false, "System"}, {3, false, "System"},
    };
    for (const auto &[stored, dark, checked] : cases) {
        WindowHarness harness;
        harness.defaults->set("AppAppearance", stored);
        const auto delegate = launch(harness);
        EXPECT_EQ(AppDelegate::isDark(QApplication::palette()), dark) << stored.dump();
        const auto marks = checkMarks(*delegate);
        EXPECT_EQ(marks.size(), 3u);
        // Comparing every mark with the expected title also proves that the other two are off.
        for (const auto &[title, on] : marks)
            EXPECT_EQ(on, title == checked) << stored.dump() << " " << title;
        // The type is tested first because get<std::string>() throws on a value that is not a
        // string, such as null or 3.
        if (!stored.is_string() || !AppDelegate::appearance(stored.get<std::string>())) {
            // A stored null is expected to read back as no value at all, the other unusable values
            // as they were stored.
            EXPECT_EQ(harness.defaults->object("AppAppearance"), stored.is_null() ? std::optional<nlohmann::json>() : std::optional<nlohmann::json>(stored))
                << "nothing is written for a value that is no appearance";
        }
        // Without this the case after "dark" would start with a dark palette and could not tell a
        // light one applied from one left alone.
        QApplication::setPalette(AppDelegate::lightPalette());
    }
}

TEST_F(AppDelegateTest, ChoosingAnAppearanceStoresIt)
{
    WindowHarness harness;
    // A dark platform palette keeps System apart from Light: after Light has been chosen, choosing
    // System has to turn the palette dark again.
    const auto delegate = launch(harness, AppDelegate::darkPalette());
    const auto choose = [&](const std::string &title) {
        for (QAction *item : delegate->appearanceSubmenu()->actions())
            if (item->text().toStdString() == title)
                item->trigger();
    };
    choose("Light");
    EXPECT_EQ(harness.defaults->string("AppAppearance"), "light");
    EXPECT_FALSE(AppDelegate::isDark(QApplication::palette()));
    choose("System");
    EXPECT_EQ(harness.defaults->string("AppAppearance"), "system");
    EXPECT_TRUE(AppDelegate::isDark(QApplication::palette())) << "the platform's palette is dark here";
    EXPECT_EQ(checkMarks(*delegate)["System"], true);
}

TEST_F(AppDelegateTest, LaunchingChecksTheFontsAndShowsWhatsNewUntilVersion8)
{
    // The limit is the number 8: 7.9 still shows the window and 8 no longer does. A missing value
    // and the string "9" count as not seen, though 9 as a number would be enough.
    const std::vector<std::pair<nlohmann::json, int>> cases = {{nullptr, 1}, {7, 1}, {7.9, 1}, {8, 0}, {9.5, 0},
                                                               {"9", 1}};
    for (const auto &[seen, shows] : cases) {
        // This count starts over for each case while scans does not, so scans ends at 6, one for
        // each launch whether or not What's New was shown.
        whatsNew = 0;
        WindowHarness harness;
        harness.defaults->set("lastSeenWhatsNewVersion", seen);
        launch(harness);
        EXPECT_EQ(whatsNew, shows) << seen.dump();
    }
    EXPECT_EQ(scans, static_cast<int>(cases.size()));
}

TEST_F(AppDelegateTest, AtFirstLaunchTheFontAlertWaitsUntilWhatsNewIsClosed)
{
    issue = "Fonts needed";
    WindowHarness harness;
    auto delegate = std::make_unique<AppDelegate>(*harness.defaults, AppDelegate::lightPalette());
    // Set up by hand and not through launch(), because the last check has to open the real What's
    // New window here instead of counting a call.
    delegate->setLaunchChecks({[this] { ++scans; }, [this] { return issue; }, [] { return false; },
                               [&harness] { showWhatsNewWindow(*harness.defaults); }});
    delegate->setWindow(harness.window.get());
    delegate->awake();
    harness.show();
    delegate->applicationDidFinishLaunching();
    AppTestSupport::pumpEvents();
    WhatsNewWindow *whatsNewWindow = WhatsNewWindow::existing();
    ASSERT_NE(whatsNewWindow, nullptr);
    EXPECT_TRUE(whatsNewWindow->isVisible());
    FontCheckArea &fonts = harness.window->area<FontCheckArea>();
    EXPECT_EQ(fonts.fontAlert(), nullptr) << "What's New comes first, alone";

    // The alert is brought up by the closing of What's New, so the events must be pumped before
    // looking for it.
    QTest::keyClick(whatsNewWindow, Qt::Key_Escape);
    AppTestSupport::pumpEvents();
    EXPECT_FALSE(whatsNewWindow->isVisible());
    ASSERT_NE(fonts.fontAlert(), nullptr) << "the alert follows once What's New is closed";
    EXPECT_TRUE(fonts.fontAlert()->isVisible());
    EXPECT_EQ(scans, 1);

    // Seen once, What's New stays away and the alert comes at once.
    scans = 0;
    // The second half is a start with the current version already stored. The issue is still set
    // from above, so the alert is due at once.
    WindowHarness again;
    again.defaults->set("lastSeenWhatsNewVersion", whatsNewVersion);
    auto second = std::make_unique<AppDelegate>(*again.defaults, AppDelegate::lightPalette());
    second->setLaunchChecks({[this] { ++scans; }, [this] { return issue; }, [] { return false; },
                             [&again] { showWhatsNewWindow(*again.defaults); }});
    second->setWindow(again.window.get());
    second->awake();
    again.show();
    second->applicationDidFinishLaunching();
    AppTestSupport::pumpEvents();
    // This is the pointer from the first half, so the window has to outlive its closing; that it
    // is still hidden shows that the second launch did not bring it back.
    EXPECT_FALSE(whatsNewWindow->isVisible());
    EXPECT_NE(again.window->area<FontCheckArea>().fontAlert(), nullptr);
    EXPECT_EQ(scans, 1);
}

// A first start with fonts missing and a template that cannot be imported
// named on the command line: What's New alone, then the font alert, then
// the import's alert, each alone, each with the keys, so that Return
// answers it.
TEST_F(AppDelegateTest, AFirstStartWithATemplateShowsOneDialogAtATimeEachTakingTheKeys)
{
    AppTestSupport::FirstStart start(home());
    ASSERT_TRUE(start.launch());
    const ImportArea &import = start.harness.window->area<ImportArea>();
    // The import has ended before the dialogs are looked at, so an empty list below means its
    // alert is held back and not merely late.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return !import.isImporting(); }));
    AppTestSupport::pumpEvents();

    WhatsNewWindow *whatsNew = WhatsNewWindow::existing();
    ASSERT_NE(whatsNew, nullptr);
    EXPECT_TRUE(whatsNew->isVisible());
    EXPECT_TRUE(start.shownDialogs().empty()) << "What's New comes first, alone";
    QTest::mouseClick(whatsNew->continueButton(), Qt::LeftButton);
    AppTestSupport::pumpEvents();
    EXPECT_FALSE(whatsNew->isVisible());

    // The order of this list is the order demanded: the font alert must be answered before the
    // import's may appear.
    for (const char *message : {AppTestSupport::FirstStart::fontAlertMessage, AppTestSupport::FirstStart::importAlertMessage}) {
        // Asked for anew in each round, since answering one alert is what lets the next one
        // appear.
        const std::vector<QDialog *> shown = start.shownDialogs();
        ASSERT_EQ(shown.size(), 1u) << message << ": one at a time";
        auto *alert = qobject_cast<QMessageBox *>(shown.front());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->text().toStdString(), message);
        // Key presses go to the focus widget, and there is one only while a window of the program
        // is active. The five minutes are an upper bound; the wait returns as soon as the alert is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(alert, 5 * 60 * 1000)) << message << ": it is the active window";
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && alert->isAncestorOf(focus)) << message << ": it has the keys";
        // Answering may delete the alert as well as hide it. The QPointer turns null on deletion,
        // so the check below accepts both without touching a dead object.
        const QPointer<QMessageBox> answered(alert);
        QTest::keyClick(focus, Qt::Key_Return);
        AppTestSupport::pumpEvents();
        EXPECT_TRUE(!answered || !answered->isVisible()) << message << ": Return answers it";
    }
    EXPECT_TRUE(start.shownDialogs().empty());
}

TEST_F(AppDelegateTest, CheckInstalledFontsFollowsTheItemAboveItAfterASeparator)
{
    WindowHarness harness;
    const auto delegate = launch(harness);
    QAction *above = delegate->aboveUpdateMenuItem();
    ASSERT_NE(above, nullptr);
    QMenu *menu = nullptr;
    // The item is not asked for its menu; the menu is found by searching each menu of the bar for
    // the one that contains it.
    for (QAction *title : harness.window->menuBar()->actions())
        if (title->menu()->actions().contains(above))
            menu = title->menu();
    ASSERT_NE(menu, nullptr);
    const auto items = menu->actions();
    const qsizetype at = items.indexOf(above);
    // Guards the two lookups below: with the item at index 2 there must be at least 5 entries for
    // 3 and 4 to exist.
    ASSERT_GE(items.size(), at + 3);
    EXPECT_TRUE(items[at + 1]->isSeparator());
    EXPECT_EQ(items[at + 2]->text(), "Check Installed Fonts…");
    EXPECT_EQ(delegate->viewMenu()->actions().last()->menu(), delegate->appearanceSubmenu());
}

TEST_F(AppDelegateTest, OnlyExistingSvgFilesAreOpened)
{
    WindowHarness harness;
    const auto delegate = launch(harness);
    // The stream is a temporary that closes at the end of the statement, so the content is on disk
    // before openFiles looks at it. The two names also check that the case of the extension does
    // not matter.
    for (const char *name : {"a.svg", "b.SVG"})
        std::ofstream(home() / name) << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    std::ofstream(home() / "c.png") << "\x89PNG\r\n\x1a\n";
    // One usable file is enough for true, even with a png beside it. A missing svg, command line
    // options, a folder and an empty list give false.
    const std::vector<std::pair<std::vector<fs::path>, bool>> cases = {
        {{home() / "a.svg", home() / "b.SVG", home() / "c.png"}, true},
        {{home() / "c.png"}, false},
        {{home() / "missing.svg", "--platform", "-style=fusion"}, false},
        {{home()}, false},
        {{}, false},
    };
    for (const auto &[paths, taken] : cases)
        EXPECT_EQ(delegate->openFiles(paths), taken) << (paths.empty() ? "" : paths.front().string());

    // This delegate never gets a window. The same a.svg was accepted above, so the missing window
    // is the one reason left for the refusal.
    AppDelegate windowless(*harness.defaults, QApplication::palette());
    EXPECT_FALSE(windowless.openFiles({home() / "a.svg"}));
}

TEST_F(AppDelegateTest, QuittingFlushesTheCustomSymbolWrites)
{
    auto manager = std::make_shared<AppTestSupport::FakeCustomSymbolManager>();
    WindowModels::Makers makers = AppTestSupport::testMakers();
    // The maker hands out the manager the test holds as well, whatever the folder, so its counters
    // can be read after the quit.
    makers.customSymbolManager = [manager](const fs::path &) { return manager; };
    WindowHarness harness(AppTestSupport::fixtureResources(), makers);
    const auto delegate = launch(harness);
    // Called directly, without ending an event loop, so the counts below come from this one call.
    delegate->applicationWillTerminate();
    EXPECT_EQ(manager->flushes, 1);
    EXPECT_EQ(manager->waits, 1);
    // The manager has to share the window's undo manager, the same object and not an equal one.
    EXPECT_EQ(manager->undoManager(), &harness.window->undoManager());
}

} // namespace

namespace {

TEST_F(AppDelegateTest, QuittingWaitsForTheCollectionWrites)
{
    WindowHarness harness;
    const auto delegate = launch(harness);
    // No fake here: the harness's default manager writes real files, which are looked for below.
    UserSymbolCollectionsManager &collections = *harness.models().userSymbolCollectionsManager;
    std::vector<Platform::Uuid> made;
    for (int count = 0; count < 20; ++count)
        made.push_back(collections.makeCollection());
    // No events are pumped between making the collections and this call, nor after it, so all the
    // files must be there by the time it returns.
    delegate->applicationWillTerminate();
    const fs::path folder = *TessaryShared::libraryPackagePath() / "Collections";
    for (const Platform::Uuid &uuid : made)
        EXPECT_TRUE(fs::exists(folder / (uuid.uuidString() + ".json")));
    std::ifstream organizer(folder / "Folders.json");
    const std::string text((std::istreambuf_iterator<char>(organizer)), {});
    // The last collection made is the one that a list written too early would lack.
    EXPECT_NE(text.find(made.back().uuidString()), std::string::npos);
}

TEST_F(AppDelegateTest, TerminationSignalsQuitThroughTheMainLoop)
{
    // Installed once for all three rounds, so the handling must still work after an earlier signal
    // has ended the main loop.
    quitOnTerminationSignals(*QCoreApplication::instance());
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        int quits = 0;
        // The lambda refers to the local counter of this round, which is why it is disconnected
        // before the round ends.
        const QMetaObject::Connection connection =
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [&quits] { ++quits; });
        // Raised from a timer so that the signal arrives while exec() is running; a quit asked for
        // before the loop starts would have no effect on it.
        QTimer::singleShot(0, [signal] { ::raise(signal); });
        QTimer giveUp;
        giveUp.setSingleShot(true);
        // Ends a hanging loop with code 1, so the expectation of 0 below tells a quit by signal
        // from giving up.
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(5 * 60 * 1000); // only a hang ends it
        EXPECT_EQ(QCoreApplication::exec(), 0) << signal;
        EXPECT_EQ(quits, 1) << signal;
        QObject::disconnect(connection);
    }
    // Signal handlers belong to the whole process, so the default actions are put back for the
    // tests that run after this one.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::signal(signal, SIG_DFL);
}

} // namespace
