// The window's frame commands (sidebars, inspector tabs, widening for the
// search field), the font alerts at launch and on request with their way to
// the update sheet, and the About window.
#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/shell/AboutWindow.h"
#include "Tessary/shell/fontcheck/FontCheckArea.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/tests/support/WindowHarness.h"

#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>

#include <fstream>

namespace {

using namespace Tessary;
namespace fs = std::filesystem;
using AppTestSupport::pumpEvents;
using AppTestSupport::WindowHarness;

// Exercises a window in its harness through command strings, area methods and clicks on real
// buttons, then reads the outcome from splitter sizes, geometry, models and message boxes. Effects
// that arrive through the event loop are pumped for before they are checked. The shared
// FontInstallationFixer outlives a single test: tests that need missing or unreadable fonts
// replace it, and the fixture sets a default one again afterwards. Alerts are looked up as
// children of the window, and their buttons by exact title.
class WindowFrameTest : public AppTest {
protected:
    // The fixer is reset for every test, replaced or not, and before the base teardown, so one
    // that points into this test's folders cannot reach the next test.
    void TearDown() override
    {
        FontInstallationFixer::setShared(std::make_unique<FontInstallationFixer>());
        AppTest::TearDown();
    }

    // A closed message box can stay a child of the window until it is deleted, so hidden ones are
    // left out; otherwise the counts of alerts would include old ones.
    static std::vector<QMessageBox *> openAlerts(QWidget &window)
    {
        std::vector<QMessageBox *> alerts;
        for (QMessageBox *alert : window.findChildren<QMessageBox *>())
            if (alert->isVisible())
                alerts.push_back(alert);
        return alerts;
    }
    static QAbstractButton *buttonTitled(QMessageBox &alert, const QString &title)
    {
        for (QAbstractButton *button : alert.buttons())
            if (button->text() == title)
                return button;
        return nullptr;
    }
};

TEST_F(WindowFrameTest, SidebarsToggleAndTabsExpandTheInspector)
{
    WindowHarness harness;
    harness.show();
    WindowController &window = *harness.window;
    const QList<int> before = window.splitView()->sizes();
    // The numbers are splitter columns: 0 for the categories, 2 for the inspector. A collapsed
    // column has size 0, and the second toggle is compared with the whole list, so a middle column
    // that kept the freed width would fail too.
    for (const auto &[toggle, item] : std::vector<std::pair<std::string, int>>{{"toggleCategoriesSidebar:", 0},
                                                                               {"toggleInspectorSidebar:", 2}}) {
        ASSERT_TRUE(window.tryToPerform(toggle));
        EXPECT_EQ(window.splitView()->sizes()[item], 0) << toggle;
        ASSERT_TRUE(window.tryToPerform(toggle));
        EXPECT_EQ(window.splitView()->sizes(), before) << toggle << ": twice restores the columns";
    }

    RightSidebarModel &tabs = *harness.models().rightSidebarModel;
    // The pairs of toggles above left the inspector shown; it is hidden here so that choosing tab
    // 2 has something to expand.
    window.toggleInspectorSidebar();
    window.area<InspectorArea>().chooseSidebarTabMode(2);
    EXPECT_EQ(tabs.sidebarTabMode(), RightSidebarTabMode::animation);
    EXPECT_TRUE(window.isInspectorVisible());
    window.area<InspectorArea>().chooseSidebarTabMode(1);
    EXPECT_TRUE(window.isInspectorVisible()) << "a shown inspector stays shown";
    window.toggleInspectorSidebar();
    // Tags 3 and -1 stand for no tab: the mode still reads color and the inspector, hidden again
    // just before, stays hidden. A tag taken as valid would expand it, as 2 did.
    for (int tag : {3, -1}) {
        window.area<InspectorArea>().chooseSidebarTabMode(tag);
        EXPECT_EQ(tabs.sidebarTabMode(), RightSidebarTabMode::color) << tag;
        EXPECT_FALSE(window.isInspectorVisible()) << tag;
    }
}

// A window closed maximized opens maximized, and leaving that returns it to
// the frame it had before.
TEST_F(WindowFrameTest, AMaximizedWindowOpensMaximizedAndReturnsToItsFrame)
{
    const QRect normal(120, 90, 900, 600);
    {
        // The inner scope destroys the first window before the second is made, so whatever the
        // second one restores has to come from stored state.
        WindowHarness first;
        first.show();
        // The normal frame is set and pumped before maximizing, since it is the frame that
        // showNormal() must bring back later.
        first.window->setGeometry(normal);
        pumpEvents();
        first.window->showMaximized();
        // The window system may apply the maximized state some time after the call, so the state
        // is polled for instead of being read at once.
        ASSERT_TRUE(AppTestSupport::waitUntil([&] { return first.window->isMaximized(); }));
        pumpEvents();
    }
    WindowHarness second;
    second.show();
    pumpEvents();
    EXPECT_TRUE(second.window->isMaximized());
    second.window->showNormal();
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return !second.window->isMaximized(); }));
    pumpEvents();
    // Only the size, 900 by 600, is compared, so a window placed at another position does not fail
    // the test.
    EXPECT_EQ(second.window->geometry().size(), normal.size());
}

TEST_F(WindowFrameTest, WideningForTheSearchFieldStaysOnTheScreen)
{
    WindowHarness harness;
    WindowController &window = *harness.window;
    const QRect screen = window.screen()->availableGeometry();
    // With a minimum size in force, setGeometry would enlarge the 640 by 300 frames of the rows
    // before the command ran.
    window.setMinimumSize(0, 0);
    struct Row {
        QRect frame;
        QRect expected;
    };
    // QRect::right() is left + width - 1, so the 1 makes this the first x past the screen. On a
    // screen from 0 to 1919 it is 1920: the first row starts at 1180, ends at 1820, and must
    // become 800 wide at 1120.
    const int right = screen.right() + 1;
    const std::vector<Row> rows = {
        // 100 inside the right edge: widened and moved left so that it touches it.
        {{right - 100 - 640, screen.top() + 10, 640, 300}, {right - 800, screen.top() + 10, 800, 300}},
        // Far to the right: moved back onto the screen.
        {{right - 50, screen.top(), 640, 300}, {right - 800, screen.top(), 800, 300}},
        // Partly left of the screen: its left edge comes back.
        {{screen.left() - 300, screen.top(), 640, 300}, {screen.left(), screen.top(), 800, 300}},
    };
    for (const Row &row : rows) {
        window.setGeometry(row.frame);
        ASSERT_TRUE(window.tryToPerform("ensureSearchFieldIsVisible:"));
        const QRect result = window.geometry();
        // Screens of 800 or more give 800. On one 700 wide the result is min(800, max(640, 700)) =
        // 700; on one 600 wide the frame keeps its 640, as the command never narrows it.
        EXPECT_EQ(result.width(), std::min(800, std::max(row.frame.width(), screen.width())));
        EXPECT_GE(result.left(), screen.left());
        // The expected frames are all 800 wide, so they can hold only where that fits; on a
        // narrower screen just the width and the left edge are checked.
        if (screen.width() >= 800) {
            EXPECT_EQ(result, row.expected);
        }
    }
}

TEST_F(WindowFrameTest, TheLaunchShowsOneFontAlertThatLeadsToTheUpdateSheet)
{
    // The fixture's family is installed nowhere.
    FontInstallationFixer::setShared(
        std::make_unique<FontInstallationFixer>(AppTestSupport::fixtureResources() / "Fonts", dataHome() / "fonts"));
    WindowHarness harness;
    AppDelegate delegate(*harness.defaults, AppDelegate::lightPalette());
    delegate.setWindow(harness.window.get());
    delegate.awake();
    harness.defaults->set("lastSeenWhatsNewVersion", 8);
    harness.show();
    delegate.applicationDidFinishLaunching();
    EXPECT_TRUE(openAlerts(*harness.window).empty()) << "the check waits until the window is painted";
    pumpEvents();
    const auto alerts = openAlerts(*harness.window);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->text(), "Fonts needed by this application are missing.");
    std::vector<QUrl> opened;
    // The opener is replaced so that the website buttons record their addresses here instead of
    // starting a browser.
    harness.window->context().setUrlOpener([&](const QUrl &url) { opened.push_back(url); });
    harness.defaults->set(fontDownloadPageKey, "https://example.org/fonts");

    QAbstractButton *update = buttonTitled(*alerts[0], "Update Fonts…");
    ASSERT_NE(update, nullptr);
    update->click();
    pumpEvents();
    ASSERT_NE(harness.window->area<FontCheckArea>().fontUpdateSheet(), nullptr);
    EXPECT_TRUE(harness.window->area<FontCheckArea>().fontSheetState().isFontInstallationSheetPresented);
    EXPECT_TRUE(harness.window->area<FontCheckArea>().fontSheetState().isLatestFontVersion) << "no newer fonts: the update mode";
    // Dismissing the sheet must also clear the presented flag, or the state would go on claiming a
    // sheet that is gone.
    harness.window->area<FontCheckArea>().fontUpdateSheet()->reject();
    pumpEvents();
    EXPECT_FALSE(harness.window->area<FontCheckArea>().fontSheetState().isFontInstallationSheetPresented);

    // The second argument picks the alert and the page behind its button: true is the
    // newer-version alert, false leads to the download page set in the defaults above.
    harness.window->area<FontCheckArea>().showFontIssueAlert("issue", true);
    QMessageBox *newer = harness.window->area<FontCheckArea>().fontAlert();
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(newer->text(), "A newer version of Tessary is available.");
    buttonTitled(*newer, "Visit Website")->click();
    harness.window->area<FontCheckArea>().showFontIssueAlert("issue", false);
    buttonTitled(*harness.window->area<FontCheckArea>().fontAlert(), "Visit Website")->click();
    // Exactly two addresses, in click order: the earlier click on the update button must not have
    // opened a page.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], fontAlertWebPage(*harness.defaults, true));
    EXPECT_EQ(opened[1], QUrl("https://example.org/fonts"));
}

TEST_F(WindowFrameTest, ChangedFontsAfterAnUpdateAskForARestartOnce)
{
    WindowHarness harness;
    harness.show();
    FontPickerModel::registeredFontsChanged().send();
    pumpEvents();
    EXPECT_EQ(harness.window->area<FontCheckArea>().fontAlert(), nullptr) << "no update was asked for";
    // The function returns a reference to a shared flag, set here by hand. Handling the next
    // change shows the alert and clears the flag, which is why the third send, after the alert is
    // closed, stays silent.
    fontUpdateRequested() = true;
    FontPickerModel::registeredFontsChanged().send();
    pumpEvents();
    ASSERT_NE(harness.window->area<FontCheckArea>().fontAlert(), nullptr);
    EXPECT_EQ(harness.window->area<FontCheckArea>().fontAlert()->text(), "Fonts Updated");
    EXPECT_FALSE(fontUpdateRequested());
    harness.window->area<FontCheckArea>().fontAlert()->close();
    pumpEvents();
    FontPickerModel::registeredFontsChanged().send();
    pumpEvents();
    EXPECT_EQ(harness.window->area<FontCheckArea>().fontAlert(), nullptr);
}

TEST_F(WindowFrameTest, CheckingTheFontsSaysWhatItFound)
{
    WindowHarness harness;
    harness.show();
    // Nothing to check: all installed.
    ASSERT_TRUE(harness.window->tryToPerform("reloadInstalledFonts:"));
    ASSERT_NE(harness.window->area<FontCheckArea>().fontAlert(), nullptr);
    EXPECT_EQ(harness.window->area<FontCheckArea>().fontAlert()->text(), "All required fonts are installed and up-to-date.");
    EXPECT_EQ(harness.window->area<FontCheckArea>().fontAlert()->windowTitle(), QApplication::applicationDisplayName())
        << "a short title, not the sentence again";
    // One button only: with nothing missing, neither an update nor a website is offered.
    EXPECT_EQ(harness.window->area<FontCheckArea>().fontAlert()->buttons().size(), 1);

    // A font pack that cannot be read is not "all installed".
    fs::create_directories(home() / "Fonts");
    // The manifest exists but is cut off after its first brace, so the check fails on parsing and
    // not on an absent file.
    std::ofstream(home() / "Fonts" / "manifest.json") << "{";
    FontInstallationFixer::setShared(std::make_unique<FontInstallationFixer>(home() / "Fonts", dataHome() / "fonts"));
    harness.window->area<FontCheckArea>().reloadInstalledFonts();
    pumpEvents();
    EXPECT_EQ(harness.window->area<FontCheckArea>().fontAlert()->text(), "The installed fonts could not be checked.");
    EXPECT_EQ(openAlerts(*harness.window).size(), 1u) << "a new alert replaces the earlier one";
}

TEST_F(WindowFrameTest, TheAboutWindowShowsVersionsAndIsMadeOnce)
{
    // Without a build number the parentheses go as well, and a "%@" in the version is plain text:
    // it is neither filled in nor swallowed.
    const std::vector<std::tuple<QString, std::optional<QString>, QString>> lines = {
        {"6.0", "105", "Version 6.0 (105)"}, {"6.0", std::nullopt, "Version 6.0"}, {"%@", "1", "Version %@ (1)"}};
    for (const auto &[version, build, expected] : lines)
        EXPECT_EQ(AboutWindow::versionLine(version, build), expected);

    WindowHarness harness;
    const auto &manifest = harness.models().fontPickerModel->manifest();
    EXPECT_EQ(AboutWindow::fontVersionLine(manifest), QString("Halden Font Version 1.0d0e1"));
    // A copy is renamed, so the model's manifest keeps its name and the label checked further down
    // still finds it. A first managed family with another name yields no line at all.
    TessaryShared::FontPackManifest other = manifest;
    other.managed->front().displayName = "Other";
    EXPECT_EQ(AboutWindow::fontVersionLine(other), std::nullopt);

    AppDelegate delegate(*harness.defaults, AppDelegate::lightPalette());
    EXPECT_EQ(delegate.aboutWindow(), nullptr) << "no window, no About window";
    delegate.setWindow(harness.window.get());
    AboutWindow *about = delegate.aboutWindow();
    ASSERT_NE(about, nullptr);
    // Called twice so that the pointer comparison below would catch a second window being made.
    delegate.aboutApp();
    delegate.aboutApp();
    EXPECT_EQ(delegate.aboutWindow(), about);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->fontVersionLabel()->text(), "Halden Font Version 1.0d0e1");

    // One version for the program: the About window's is the one the built tool gives.
    QProcess tool;
    tool.start(QString::fromUtf8(TESSARY_TOOL_PATH), {QStringLiteral("--version")});
    ASSERT_TRUE(tool.waitForFinished(-1));
    const QString line = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    ASSERT_TRUE(line.startsWith(QStringLiteral("tessary "))) << line.toStdString();
    // The prefix "tessary " is 8 characters long, so mid(8) leaves the bare version: output of
    // "tessary 6.0 (105)" would require the label "Version 6.0 (105)".
    EXPECT_EQ(about->versionLabel()->text().toStdString(), ("Version " + line.mid(8)).toStdString());
}

} // namespace
