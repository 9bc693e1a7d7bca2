// The What's New window: shown and marked as seen, one per process, and the
// copied path of the command-line tool with its confirmation.
#include "Tessary/fonts/WhatsNewWindow.h"
#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/tests/support/AppTest.h"

#include <QClipboard>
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

} // namespace
