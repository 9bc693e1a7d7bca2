// The window on a laptop's 1600×1000 screen under the window manager, as a
// person sees it there: the animation defaults that the layer list's
// sliders button opens lie whole on the screen, above the button, in the
// window as it opens and maximized; a first start with a template named on
// the command line shows What's New alone, then each alert alone, in front,
// with the keys. Saved as laptop-*.png in build/screenshots, probed on the
// screen as grabbed from the display.
#include "Tessary/fonts/WhatsNewWindow.h"
#include "Tessary/shell/AppDelegate.h"
#include "Tessary/shell/annotation/AnnotationArea.h"
#include "Tessary/shell/import/ImportArea.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/FirstStart.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "TessaryShared/editor/AnnotationList.h"
#include "TessaryShared/inspector/AnimationOptionsPopover.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using AppTestSupport::WindowHarness;

using LaptopScreen = AppTest;

constexpr int hang = 5 * 60 * 1000; // only a hang ends a wait

// Skips the test unless it runs where it means something: on an X display
// of 1600×1000.
bool onALaptopScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return QGuiApplication::platformName() == QLatin1String("xcb") && screen &&
           screen->geometry().size() == QSize(1600, 1000);
}

// What a person sees: every window where the display puts it.
QImage screenImage(const std::string &name)
{
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const std::filesystem::path folder(TESSARY_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / (name + ".png")).string()));
    return image;
}

// The share of the widget's pixels that the screen shows as the widget
// draws itself: 1 when it lies whole on the screen, uncovered; what lies off
// the screen counts as not shown.
double shownOnScreen(const QImage &screen, QWidget &widget)
{
    const QImage own = widget.grab().toImage();
    const double ratio = own.devicePixelRatio();
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0)) * ratio;
    int same = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            const QPoint at = origin + QPoint(x, y);
            if (!screen.rect().contains(at))
                continue;
            const QColor a = own.pixelColor(x, y), b = screen.pixelColor(at);
            same += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30;
        }
    return own.isNull() ? 0 : double(same) / (double(own.width()) * own.height());
}

std::string describe(const QRect &rect)
{
    return std::to_string(rect.width()) + "×" + std::to_string(rect.height()) + " at " + std::to_string(rect.x()) +
           ", " + std::to_string(rect.y());
}

TEST_F(LaptopScreen, TheAnimationDefaultsOpenWholeAboveTheSlidersButtonInTheWindowAsItOpensAndMaximized)
{
    if (!onALaptopScreen())
        GTEST_SKIP() << "needs an X display of 1600×1000";
    WindowHarness harness(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false);
    harness.showWithMenus(AppDelegate::lightPalette());
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness.window.get(), hang));
    const QRect available = harness.window->screen()->availableGeometry();
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    const TskSymbolPtr ring = library.symbol(library.makeNewDrawnSymbol(
        "ring", std::nullopt, CustomSymbolFixture::ringAndDotTemplate(), true, std::nullopt));
    ASSERT_TRUE(ring);
    harness.navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
    pumpEvents(10);
    harness.navigation().setSelectedSymbols({ring});
    pumpEvents(10);
    for (const bool maximized : {false, true}) {
        const std::string name = maximized ? "laptop-animation-defaults-maximized" : "laptop-animation-defaults";
        SCOPED_TRACE(name);
        if (maximized) {
            harness.window->showMaximized();
            // Maximized by the window manager: the window spans the screen
            // but for the borders it keeps.
            const auto spans = [&] {
                const QRect inside = harness.window->geometry();
                return harness.window->isMaximized() && inside.width() >= available.width() - 8 &&
                       inside.bottom() >= available.bottom() - 8;
            };
            ASSERT_TRUE(QTest::qWaitFor(spans, hang))
                << describe(harness.window->geometry()) << " on " << describe(available);
            pumpEvents(10);
        }
        auto *pane = dynamic_cast<AnnotationPane *>(harness.window->area<InspectorArea>().sidebar().lowerPane());
        ASSERT_TRUE(pane && pane->list());
        TessaryShared::AnnotationList &list = *pane->list();
        QToolButton &sliders = *list.moreButton();
        const QRect button(sliders.mapToGlobal(QPoint(0, 0)), sliders.size());
        ASSERT_TRUE(available.contains(button)) << "the sliders button is on the screen";
        EXPECT_GT(button.bottom(), available.bottom() - 100) << "in the window's bottom trailing corner";

        QTest::mouseClick(&sliders, Qt::LeftButton, {}, sliders.rect().center());
        QWidget *popover = list.morePopover();
        ASSERT_NE(popover, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popover, hang));
        pumpEvents(10);
        auto *defaults = popover->findChild<TessaryShared::AnimationOptionsPopover *>();
        ASSERT_NE(defaults, nullptr);
        const QImage screen = screenImage(name);

        const QRect frame = popover->frameGeometry();
        EXPECT_TRUE(available.contains(frame)) << describe(frame) << " on " << describe(available);
        EXPECT_FALSE(frame.intersects(button)) << "it leaves its button free";
        EXPECT_LE(frame.bottom(), button.top()) << "above it: there is no room below";
        // Probed where a person reads and uses it: the popover whole, its
        // first section's title and the compatibility version at its end,
        // and the button it came from.
        const std::vector<std::pair<const char *, QWidget *>> probes = {
            {"the popover", popover},
            {"its first section", defaults->findChild<QGroupBox *>()},
            {"the compatibility version", defaults->versionPicker()},
            {"the sliders button", &sliders},
        };
        for (const auto &[what, widget] : probes) {
            ASSERT_NE(widget, nullptr) << what;
            EXPECT_GT(shownOnScreen(screen, *widget), 0.97) << what << " is shown on the screen";
        }
        popover->close();
        pumpEvents();
    }
}

TEST_F(LaptopScreen, AFirstStartWithATemplateShowsWhatsNewThenEachAlertAloneInFrontWithTheKeys)
{
    if (!onALaptopScreen())
        GTEST_SKIP() << "needs an X display of 1600×1000";
    AppTestSupport::FirstStart start(home());
    ASSERT_TRUE(start.launch());
    WhatsNewWindow *whatsNew = WhatsNewWindow::existing();
    ASSERT_NE(whatsNew, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(whatsNew, hang));
    const ImportArea &import = start.harness.window->area<ImportArea>();
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return !import.isImporting(); }));
    pumpEvents(10);

    const QImage first = screenImage("laptop-first-start-whats-new");
    EXPECT_TRUE(start.shownDialogs().empty()) << "What's New comes first, alone";
    EXPECT_GT(shownOnScreen(first, *whatsNew), 0.95) << "in front";
    QTest::mouseClick(whatsNew->continueButton(), Qt::LeftButton);

    const struct {
        const char *message;
        const char *screenshot;
    } alerts[] = {
        {AppTestSupport::FirstStart::fontAlertMessage, "laptop-first-start-font-alert"},
        {AppTestSupport::FirstStart::importAlertMessage, "laptop-first-start-import-alert"},
    };
    for (const auto &[message, screenshot] : alerts) {
        SCOPED_TRACE(message);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !start.shownDialogs().empty(); }, hang));
        const std::vector<QDialog *> shown = start.shownDialogs();
        ASSERT_EQ(shown.size(), 1u) << "one at a time";
        auto *alert = qobject_cast<QMessageBox *>(shown.front());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->text().toStdString(), message);
        // The window manager made it the window that takes the keys.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == alert->windowHandle(); }, hang));
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && alert->isAncestorOf(focus)) << "its button has the focus";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert, hang));
        pumpEvents(10);
        const QImage image = screenImage(screenshot);
        EXPECT_FALSE(whatsNew->isVisible());
        EXPECT_GT(shownOnScreen(image, *alert), 0.95) << "in front, whole";
        const QPointer<QMessageBox> answered(alert);
        QTest::keyClick(focus, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answered || !answered->isVisible(); }, hang)) << "Return answers it";
    }
    pumpEvents(10);
    EXPECT_TRUE(start.shownDialogs().empty());
}

} // namespace
