// The What's New window: shown and marked as seen, one per process, and the
// copied path of the command-line tool with its confirmation.
#include "Tessary/fonts/WhatsNewWindow.h"
#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/tests/support/AppTest.h"

#include <QClipboard>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using namespace Tessary;
using WhatsNewTest = AppTest;

TEST_F(WhatsNewTest, ShowingMarksTheVersionAndReusesTheWindow)
{
    for (const nlohmann::json &stored : {nlohmann::json(nullptr), nlohmann::json(7.5), nlohmann::json(12)}) {
        Platform::UserDefaults defaults(home() / ("defaults-" + stored.dump()));
        if (!stored.is_null())
            defaults.set("lastSeenWhatsNewVersion", stored);
        showWhatsNewWindow(defaults);
        EXPECT_EQ(defaults.number("lastSeenWhatsNewVersion"), whatsNewVersion) << stored.dump();
    }
    WhatsNewWindow *window = WhatsNewWindow::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    window->move(window->pos() + QPoint(13, 7));
    const QPoint moved = window->pos();
    Platform::UserDefaults defaults(home() / "defaults");
    showWhatsNewWindow(defaults);
    EXPECT_EQ(WhatsNewWindow::existing(), window);
    EXPECT_EQ(window->pos(), moved) << "an open window is not moved";
    window->continueButton()->click();
    EXPECT_FALSE(window->isVisible());
    showWhatsNewWindow(defaults);
    EXPECT_EQ(WhatsNewWindow::existing(), window) << "closing only hides it";
    // Escape, typed wherever the focus is in the window, closes it too.
    ASSERT_TRUE(window->isVisible());
    QTest::keyClick(window->copyPathButton(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    window->close();
}

TEST_F(WhatsNewTest, TheCopiedPathReadsBackThroughAShell)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"/opt/Tessary.app/Contents/Executables/tessary", "'/opt/Tessary.app/Contents/Executables/tessary'"},
        {"/home/me/it's/tessary", "'/home/me/it'\\''s/tessary'"},
        {"/a b/$(x)/`y`/tessary", "'/a b/$(x)/`y`/tessary'"},
    };
    for (const auto &[path, quoted] : cases)
        EXPECT_EQ(WhatsNewWindow::shellQuoted(path), quoted) << path.toStdString();

    WhatsNewWindow window;
    window.revertTimer()->setInterval(200);
    window.copyPathButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), WhatsNewWindow::shellQuoted(WhatsNewWindow::cliToolPath()));
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith("/tessary'"));
    EXPECT_TRUE(window.didCopyCLIToolPath());
    QTest::qWait(120);
    window.copyPathButton()->click();
    QTest::qWait(120);
    EXPECT_TRUE(window.didCopyCLIToolPath()) << "the confirmation counts from the last copy";
    QTest::qWait(150);
    EXPECT_FALSE(window.didCopyCLIToolPath());
}

// The path the window copies, as the built application would copy it, names
// the bundle's own tool, which runs.
TEST_F(WhatsNewTest, TheCopiedPathIsTheBundlesToolAndItRuns)
{
    const QString applicationDir = QFileInfo(QStringLiteral(TESSARY_APP_PATH)).absolutePath();
    const QString copied = WhatsNewWindow::shellQuoted(WhatsNewWindow::cliToolPath(applicationDir));
    ASSERT_TRUE(copied.size() > 2 && copied.startsWith('\'') && copied.endsWith('\'')) << copied.toStdString();
    const QString path = copied.mid(1, copied.size() - 2);
    ASSERT_FALSE(path.contains('\'')) << "the build folder's path holds a quote: " << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Contents/Executables/tessary"))) << path.toStdString();
    const QFileInfo tool(path);
    ASSERT_TRUE(tool.isFile() && tool.isExecutable()) << path.toStdString();

    QProcess help;
    help.start(path, {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(-1)) << help.errorString().toStdString();
    EXPECT_EQ(help.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(help.exitCode(), 0) << help.readAllStandardError().toStdString();
    EXPECT_TRUE(help.readAllStandardOutput().contains("tessary")) << "the tool printed no usage";
}

} // namespace
