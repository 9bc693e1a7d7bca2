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
    // Return and Enter continue, whether the focus is on Continue (where the
    // window opens with it), on another button or on the window itself.
    for (QWidget *target : {static_cast<QWidget *>(window->continueButton()),
                            static_cast<QWidget *>(window->copyPathButton()), static_cast<QWidget *>(window)})
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                             std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
            showWhatsNewWindow(defaults);
            ASSERT_TRUE(window->isVisible());
            QTest::keyClick(target, key, modifiers);
            EXPECT_FALSE(window->isVisible()) << target->objectName().toStdString() << " " << key;
        }
    EXPECT_EQ(window->focusWidget(), window->continueButton());
    window->close();
}

// The window is cut to its rounded shape instead of painting transparent
// corners, which a screen without a compositor shows black, and it does not
// float above every other window (the alerts that follow it must be seen).
TEST_F(WhatsNewTest, TheWindowIsShapedAndNotKeptAboveOthers)
{
    Platform::UserDefaults defaults(home() / "defaults");
    showWhatsNewWindow(defaults);
    WhatsNewWindow *window = WhatsNewWindow::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    const QRegion shape = window->mask();
    const QRect r = window->rect();
    ASSERT_FALSE(shape.isEmpty());
    for (const QPoint inside : {r.center(), QPoint(r.center().x(), 1), QPoint(1, r.center().y()),
                                QPoint(r.right() - 1, r.center().y()), QPoint(r.center().x(), r.bottom() - 1)})
        EXPECT_TRUE(shape.contains(inside)) << inside.x() << "," << inside.y();
    for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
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
    QTimer *revert = window.revertTimer();
    revert->setTimerType(Qt::PreciseTimer); // its remaining time read to the millisecond
    window.copyPathButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), WhatsNewWindow::shellQuoted(WhatsNewWindow::cliToolPath()));
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith("/tessary'"));
    EXPECT_TRUE(window.didCopyCLIToolPath());
    // The confirmation counts from the last copy: a second copy starts the
    // time again, whenever it comes.
    const int first = revert->remainingTime();
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return revert->remainingTime() < first - 50; }));
    const int before = revert->remainingTime();
    window.copyPathButton()->click();
    EXPECT_GT(revert->remainingTime(), before);
    EXPECT_TRUE(window.didCopyCLIToolPath());
    revert->setInterval(1);
    window.copyPathButton()->click();
    EXPECT_TRUE(AppTestSupport::waitUntil([&] { return !window.didCopyCLIToolPath(); }));
}

// The path the window copies, as the built application would copy it, names
// the bundle's own tool, which runs.
TEST_F(WhatsNewTest, TheCopiedPathIsTheBundlesToolAndItRuns)
{
    const QString applicationDir = QFileInfo(QString::fromUtf8(TESSARY_APP_PATH)).absolutePath();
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
