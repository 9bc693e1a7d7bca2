// The main window on the fixture catalogue as a person sees it, in the light
// and the dark appearance: saved as PNG files in build/screenshots for
// review, and probed where the first cells must show their symbols; the
// first launch; the gallery; the inspector with the layers of a drawn
// symbol, its colour menu open and its radio buttons in either appearance.
#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/fonts/WhatsNewWindow.h"
#include "Tessary/shell/annotation/AnnotationArea.h"
#include "Tessary/shell/fontcheck/FontCheckArea.h"
#include "Tessary/shell/gallery/CanvasWrapper.h"
#include "Tessary/shell/gallery/GalleryViewController.h"
#include "Tessary/shell/gallery/OneUpCanvas.h"
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/inspector/InformationInspector.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/shell/list/GlyphListViewController.h"
#include "Tessary/shell/toolbar/ToolbarArea.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/views/LocalizedSymbolView.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "Tessary/tests/support/WindowBrowsers.h"

#include "TessaryShared/editor/AnnotationList.h"
#include "TessaryShared/editor/EditingCanvas.h"
#include "TessaryShared/overlays/RailRoadTieEditor.h"
#include "TessaryShared/overlays/RailRoadTieEditorToolbar.h"
#include "TessaryShared/views/SymbolPreviews.h"
#include "TessaryShared/inspector/AnimatingInspector.h"
#include "TessaryShared/inspector/RenderingInspector.h"
#include "TessaryShared/views/ColorNamePicker.h"
#include "TessaryShared/views/RenderingModePreview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStyleOptionButton>
#include <QTest>
#include <QHeaderView>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <set>

namespace {

using namespace Tessary;
using AppTestSupport::WindowHarness;

using WindowScreenshot = AppTest;

// The window as the application opens it, in an appearance ("light", "dark").
struct AppearanceWindow {
    explicit AppearanceWindow(const char *appearance)
        : harness(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false),
          delegate((harness.defaults->set("AppAppearance", appearance), *harness.defaults), AppDelegate::lightPalette())
    {
        delegate.setWindow(harness.window.get());
        delegate.awake();
        harness.window->awake();
        delegate.applicationWillFinishLaunching();
        harness.show();
        harness.window->activateWindow();
    }
    WindowHarness harness;
    AppDelegate delegate;
};

// How many pixels of the cell's tile differ clearly from the tile's own colour.
int symbolPixels(const QImage &image, const QRect &tile)
{
    const QColor background = image.pixelColor(tile.left() + 6, tile.top() + 6);
    int count = 0;
    for (int y = tile.top() + 8; y < tile.bottom() - 8; ++y)
        for (int x = tile.left() + 8; x < tile.right() - 8; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.lightness() - background.lightness()) > 60)
                ++count;
        }
    return count;
}

// What a person sees on the screen: every window where the display puts it.
QImage screenImage(const std::string &name) { return AppTestSupport::saveScreen(name); }

// Switches the window to the list, saves it, and checks that the first rows
// show their glyphs.
void expectListShowsGlyphs(WindowHarness &harness, const std::string &name)
{
    harness.window->area<ToolbarArea>().chooseDisplayMode(static_cast<int>(DisplayMode::list));
    AppTestSupport::pumpEvents(10);
    AppTestSupport::saveScreenshot(*harness.window, name);
    QTreeView *list = harness.window->browserContainer()->listViewController()->outlineView();
    ASSERT_TRUE(list->isVisible());
    const QImage image = list->viewport()->grab().toImage();
    const double ratio = image.devicePixelRatio();
    for (int row = 0; row < 3; ++row) {
        const QRect cell = list->visualRect(list->model()->index(row, GlyphListViewController::glyphColumn));
        const QRect glyph(QPoint(int(cell.left() * ratio), int(cell.top() * ratio)),
                          QSize(int(cell.width() * ratio), int(cell.height() * ratio)));
        int inked = 0;
        const QColor background = image.pixelColor(glyph.topLeft() + QPoint(1, 1));
        for (int y = glyph.top() + 2; y < glyph.bottom() - 2; ++y)
            for (int x = glyph.left() + 2; x < glyph.right() - 2; ++x)
                inked += std::abs(image.pixelColor(x, y).lightness() - background.lightness()) > 60;
        EXPECT_GT(inked, 10) << name << " row " << row;
    }
}

TEST_F(WindowScreenshot, TheListShowsItsRowsWithTheirGlyphs)
{
    WindowHarness harness(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false);
    harness.showWithMenus(AppDelegate::lightPalette());
    expectListShowsGlyphs(harness, "window-list");
}

TEST_F(WindowScreenshot, TheWindowShowsTheFirstCellsDrawnInLightAndDark)
{
    for (const auto &[appearance, name] : {std::pair{"light", "window-light"}, std::pair{"dark", "window-dark"}}) {
        AppearanceWindow opened(appearance);
        WindowHarness &harness = opened.harness;
        harness.navigation().setSelectedKeys({harness.navigation().filteredKeys()[1]});
        AppTestSupport::pumpEvents(10);
        const auto file = AppTestSupport::saveScreenshot(*harness.window, name);
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_EQ(harness.window->centralWidget()->size(), QSize(1200, 800));

        QListView *grid = AppTestSupport::gridBrowser(*harness.window)->collectionView();
        const QImage image = grid->viewport()->grab().toImage();
        const double ratio = image.devicePixelRatio();
        for (int row = 0; row < 4; ++row) {
            const QRect item = grid->visualRect(grid->model()->index(row, 0));
            const QRect tile(QPoint(int((item.left() + (item.width() - 100) / 2) * ratio), int(item.top() * ratio)),
                             QSize(int(100 * ratio), int(80 * ratio)));
            EXPECT_GT(symbolPixels(image, tile), 30) << appearance << " cell " << row;
        }
        QApplication::setPalette(AppDelegate::lightPalette());
    }
}

TEST_F(WindowScreenshot, TheInspectorShowsTheSelectedSymbolOnItsTabsInLightAndDark)
{
    for (const char *appearance : {"light", "dark"}) {
        AppearanceWindow opened(appearance);
        WindowHarness &harness = opened.harness;
        const TskSymbolPtr trash = WindowModels::symbol("trash", harness.navigation());
        ASSERT_TRUE(trash);
        harness.navigation().setSelectedSymbols({trash});
        AppTestSupport::pumpEvents(10);
        RightSidebarView &sidebar = harness.window->area<InspectorArea>().sidebar();

        // The information tab: the symbol drawn in the header's box.
        AppTestSupport::saveScreenshot(*harness.window, std::string("inspector-info-") + appearance);
        ASSERT_TRUE(sidebar.previewBox());
        const QImage box = sidebar.previewBox()->grab().toImage();
        EXPECT_GT(symbolPixels(box, box.rect().adjusted(4, 4, -4, -4)), 200) << appearance << ": the header draws the symbol";

        // The rendering tab in palette mode with a red primary colour: the
        // well shows red, and every mode's preview is drawn.
        TessaryShared::RenderingModel rendering = harness.models().rightSidebarModel->renderingModel();
        rendering.mode = TessaryShared::RenderingModel::Mode::palette;
        rendering.primaryColor.colorName = TessaryShared::ColorName::systemRedColor;
        harness.models().rightSidebarModel->setRenderingModel(rendering);
        harness.models().rightSidebarModel->setSidebarTabMode(RightSidebarTabMode::color);
        AppTestSupport::pumpEvents(10);
        AppTestSupport::saveScreenshot(*harness.window, std::string("inspector-rendering-") + appearance);
        // The primary picker's swatch (its well stays for custom colours).
        const QImage swatch = sidebar.renderingInspector().primaryPicker().popUp().grab().toImage();
        int red = 0;
        for (int y = 0; y < swatch.height(); ++y)
            for (int x = 0; x < swatch.width(); ++x) {
                const QColor pixel = swatch.pixelColor(x, y);
                red += pixel.red() > 180 && pixel.green() < 110 && pixel.blue() < 110;
            }
        EXPECT_GT(red, 20) << appearance << ": the swatch shows the primary colour";
        ASSERT_TRUE(sidebar.allModesPreview());
        for (std::size_t cell = 0; cell < 4; ++cell) {
            const QImage image = sidebar.allModesPreview()->cell(cell).grab().toImage();
            EXPECT_GT(symbolPixels(image, image.rect().adjusted(4, 4, -4, -4)), 30) << appearance << " cell " << cell;
        }
        QApplication::setPalette(AppDelegate::lightPalette());
    }
}

// The columns of an image where something is drawn on its background (the
// colour of its last column), differing from it by more than the contrast:
// the first and the last, from a column on.
std::pair<int, int> inkedColumns(const QImage &image, int from = 0, int contrast = 60)
{
    const QColor background = image.pixelColor(image.width() - 1, image.height() / 2);
    int first = -1, last = -1;
    for (int x = std::max(0, from); x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (std::abs(image.pixelColor(x, y).lightness() - background.lightness()) > contrast) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The rendering tab's colour menu, open: every entry shows its swatch and
// its whole name ("Quaternary Label" among them), however narrow the
// button: the name's drawing is as wide as the name drawn alone in the
// menu's font. Saved as inspector-colour-menu.png.
TEST_F(WindowScreenshot, TheColourMenuShowsEveryNameWhole)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the open menu is a window of its own on the screen";
    AppearanceWindow opened("light");
    WindowHarness &harness = opened.harness;
    const TskSymbolPtr trash = WindowModels::symbol("trash", harness.navigation());
    ASSERT_TRUE(trash);
    harness.navigation().setSelectedSymbols({trash});
    TessaryShared::RenderingModel rendering = harness.models().rightSidebarModel->renderingModel();
    rendering.mode = TessaryShared::RenderingModel::Mode::palette;
    harness.models().rightSidebarModel->setRenderingModel(rendering);
    harness.models().rightSidebarModel->setSidebarTabMode(RightSidebarTabMode::color);
    AppTestSupport::pumpEvents(10);
    QComboBox &menu = harness.window->area<InspectorArea>().sidebar().renderingInspector().primaryPicker().popUp();
    ASSERT_TRUE(menu.isVisible());
    menu.showPopup();
    QAbstractItemView *entries = menu.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(entries->window(), 5 * 60 * 1000));
    AppTestSupport::pumpEvents(10);
    screenImage("inspector-colour-menu");
    const QImage shown = entries->viewport()->grab().toImage();
    const double ratio = shown.devicePixelRatio();
    bool quaternary = false;
    for (int row = 0; row < menu.count(); ++row) {
        const QModelIndex entry = entries->model()->index(row, 0);
        const QString title = entry.data().toString();
        if (title.isEmpty())
            continue;
        SCOPED_TRACE(title.toStdString());
        quaternary |= title == QLatin1String("Quaternary Label");
        const QRect item = entries->visualRect(entry).intersected(entries->viewport()->rect());
        ASSERT_FALSE(item.isEmpty());
        const QImage drawn = shown.copy(QRect(QPoint(int(item.left() * ratio), int(item.top() * ratio)),
                                              QSize(int(item.width() * ratio), int(item.height() * ratio))));
        // The swatch (a light one shows only its faint outline), then the name.
        const int swatch = inkedColumns(drawn, 0, 10).first;
        ASSERT_GE(swatch, 0) << "the swatch is drawn";
        const auto [nameStart, nameEnd] = inkedColumns(drawn, swatch + int((menu.iconSize().width() + 1) * ratio));
        ASSERT_GE(nameStart, 0) << "the name is drawn";

        QImage alone(QSize(int((entries->fontMetrics().horizontalAdvance(title) + 20) * ratio), drawn.height()),
                     QImage::Format_ARGB32);
        alone.setDevicePixelRatio(ratio);
        alone.fill(Qt::white);
        QPainter painter(&alone);
        painter.setFont(entries->font());
        painter.setPen(Qt::black);
        painter.drawText(QRectF(4, 0, alone.width() / ratio - 8, alone.height() / ratio), Qt::AlignVCenter, title);
        painter.end();
        const auto [aloneStart, aloneEnd] = inkedColumns(alone);
        EXPECT_GE(nameEnd - nameStart, aloneEnd - aloneStart - 1) << "the name is cut short";
    }
    EXPECT_TRUE(quaternary) << "the menu lists the quaternary label colour";
    menu.hidePopup();
}

// The animation tab's radio groups in either appearance: an unselected
// button's ring stands out from the form's background as clearly in dark as
// in light. Saved as inspector-radios-<appearance>.png.
TEST_F(WindowScreenshot, AnUnselectedRadioButtonsRingStandsOutInLightAndDark)
{
    for (const char *appearance : {"light", "dark"}) {
        SCOPED_TRACE(appearance);
        AppearanceWindow opened(appearance);
        WindowHarness &harness = opened.harness;
        const TskSymbolPtr trash = WindowModels::symbol("trash", harness.navigation());
        ASSERT_TRUE(trash);
        harness.navigation().setSelectedSymbols({trash});
        harness.models().rightSidebarModel->setSidebarTabMode(RightSidebarTabMode::animation);
        AppTestSupport::pumpEvents(10);
        AppTestSupport::saveScreenshot(*harness.window, std::string("inspector-radios-") + appearance);
        RightSidebarView &sidebar = harness.window->area<InspectorArea>().sidebar();
        std::vector<QRadioButton *> unselected;
        for (QRadioButton *radio : sidebar.animatingInspector().findChildren<QRadioButton *>())
            if (radio->isVisible() && !radio->isChecked())
                unselected.push_back(radio);
        ASSERT_FALSE(unselected.empty()) << "the form shows an unselected radio button";
        for (QRadioButton *radio : unselected) {
            SCOPED_TRACE(radio->text().toStdString());
            QStyleOptionButton option;
            option.initFrom(radio);
            const QRect indicator = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
            const QImage image = radio->grab().toImage();
            const double ratio = image.devicePixelRatio();
            // The background: the radio's own row beside its indicator, on
            // the palette it is drawn with.
            const QColor background = radio->palette().color(radio->backgroundRole());
            int strongest = 0;
            for (int y = int(indicator.top() * ratio); y <= int(indicator.bottom() * ratio); ++y)
                for (int x = int(indicator.left() * ratio); x <= int(indicator.right() * ratio); ++x)
                    if (image.rect().contains(x, y))
                        strongest = std::max(strongest, std::abs(image.pixelColor(x, y).lightness() - background.lightness()));
            EXPECT_GT(strongest, 50) << "the ring's contrast against the background";
        }
        QApplication::setPalette(AppDelegate::lightPalette());
    }
}

// Every label of the window shows its whole text: none is cut to fewer lines
// than its text needs, none lies outside the window.
void expectEveryLabelWhole(QWidget &window)
{
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty())
            continue;
        SCOPED_TRACE(label->text().toStdString());
        if (label->wordWrap())
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        else
            EXPECT_GE(label->width(), label->sizeHint().width());
        const QRect inWindow(label->mapTo(&window, QPoint(0, 0)), label->size());
        EXPECT_TRUE(window.rect().contains(inWindow));
    }
}

// A first launch with fonts missing: What's New alone on top of the window,
// then, once it is closed, the alert, whole. Without a compositor What's
// New's corners show what lies under them, never black.
TEST_F(WindowScreenshot, TheFirstLaunchShowsOneWindowOnTopAtATime)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the screen is grabbed from a display server";
    WindowHarness harness(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false);
    AppDelegate delegate(*harness.defaults, AppDelegate::lightPalette());
    delegate.setLaunchChecks({[] {}, [] { return std::optional<std::string>("Fonts needed"); }, [] { return false; },
                              [&harness] { showWhatsNewWindow(*harness.defaults); }});
    delegate.setWindow(harness.window.get());
    delegate.awake();
    harness.window->awake();
    harness.show();
    delegate.applicationDidFinishLaunching();
    WhatsNewWindow *whatsNew = WhatsNewWindow::existing();
    ASSERT_NE(whatsNew, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(whatsNew, 5 * 60 * 1000));
    AppTestSupport::pumpEvents(10);
    FontCheckArea &fonts = harness.window->area<FontCheckArea>();
    EXPECT_EQ(fonts.fontAlert(), nullptr) << "What's New comes first, alone";

    const QImage first = screenImage("first-launch-whats-new");
    const QRect shown = whatsNew->frameGeometry();
    const QColor window = whatsNew->palette().window().color();
    // Its left margin, where nothing is drawn over its background.
    const QColor margin = first.pixelColor(shown.left() + 8, shown.center().y());
    EXPECT_LT(std::abs(margin.lightness() - window.lightness()), 8) << "What's New is on top";
    if (harness.window->frameGeometry().contains(shown.topLeft())) {
        EXPECT_GT(first.pixelColor(shown.topLeft()).lightness(), 40) << "no black corner";
    }
    expectEveryLabelWhole(*whatsNew);
    // Whole on the screen, and its edges drawn wherever it lies: over a
    // column of the window's own colour an edgeless window seems cut off
    // where the column begins.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(shown));
    for (QWidget *child : whatsNew->findChildren<QWidget *>())
        if (child->isVisibleTo(whatsNew)) {
            EXPECT_TRUE(whatsNew->rect().contains(QRect(child->mapTo(whatsNew, QPoint(0, 0)), child->size())))
                << child->metaObject()->className() << " " << child->objectName().toStdString();
        }
    const int corner = WhatsNewWindow::cornerRadius;
    const struct {
        const char *edge;
        QPoint from, step, inward;
    } edges[] = {
        {"right", QPoint(shown.right(), shown.top() + corner), QPoint(0, 1), QPoint(-8, 0)},
        {"left", QPoint(shown.left(), shown.top() + corner), QPoint(0, 1), QPoint(8, 0)},
        {"top", QPoint(shown.left() + corner, shown.top()), QPoint(1, 0), QPoint(0, 8)},
        {"bottom", QPoint(shown.left() + corner, shown.bottom()), QPoint(1, 0), QPoint(0, -8)},
    };
    for (const auto &[edge, from, step, inward] : edges) {
        const int length = step.x() ? shown.width() - 2 * corner : shown.height() - 2 * corner;
        int drawn = 0;
        for (int along = 0; along < length; ++along) {
            const QPoint at = from + step * along;
            drawn += std::abs(first.pixelColor(at).lightness() - first.pixelColor(at + inward).lightness()) > 25;
        }
        EXPECT_GT(drawn, length * 9 / 10) << "the " << edge << " edge stands out from the window's background";
    }

    QTest::keyClick(whatsNew, Qt::Key_Escape);
    AppTestSupport::pumpEvents(10);
    ASSERT_NE(fonts.fontAlert(), nullptr) << "the alert follows once What's New is closed";
    QMessageBox *alert = fonts.fontAlert();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert, 5 * 60 * 1000));
    AppTestSupport::pumpEvents(10);
    screenImage("first-launch-font-alert");
    EXPECT_FALSE(whatsNew->isVisible());
    expectEveryLabelWhole(*alert);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(alert->frameGeometry()));
    alert->close();
}

// The font alert and the update sheet it leads to, under the window
// manager: the alert's title bar names the application rather than cutting
// its message, and the sheet's installation step wraps whole inside the
// list, naming the folder of the application's font files and the fonts
// folder the check reads. Saved as font-alert.png and font-update-sheet.png.
TEST_F(WindowScreenshot, TheFontAlertAndItsUpdateSheetShowTheirTextsWhole)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the title bar is drawn by a window manager";
    // The fixture's family is installed nowhere.
    FontInstallationFixer::setShared(
        std::make_unique<FontInstallationFixer>(AppTestSupport::fixtureResources() / "Fonts", dataHome() / "fonts"));
    WindowHarness harness;
    harness.show();
    FontCheckArea &fonts = harness.window->area<FontCheckArea>();
    FontInstallationFixer::shared().scanInstalledFonts();
    fonts.showFontIssueAlert("issue", false);
    QMessageBox *alert = fonts.fontAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert, 5 * 60 * 1000));
    AppTestSupport::pumpEvents(10);
    screenImage("font-alert");
    expectEveryLabelWhole(*alert);
    EXPECT_EQ(alert->text(), "Fonts needed by this application are missing.");
    EXPECT_NE(alert->windowTitle(), alert->text());
    EXPECT_FALSE(alert->windowTitle().isEmpty());
    // The title with room for the window manager's buttons on either side.
    EXPECT_LE(alert->fontMetrics().horizontalAdvance(alert->windowTitle()) + 120, alert->width())
        << alert->windowTitle().toStdString();

    QAbstractButton *update = nullptr;
    for (QAbstractButton *button : alert->buttons())
        if (button->text() == "Update Fonts…")
            update = button;
    ASSERT_NE(update, nullptr);
    update->click(); // the alert closes and goes
    AppTestSupport::pumpEvents(10);
    QDialog *sheet = fonts.fontUpdateSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet, 5 * 60 * 1000));
    auto *list = sheet->findChild<QTreeWidget *>(QStringLiteral("fontStatusList"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->topLevelItemCount(), 0);
    list->topLevelItem(0)->setExpanded(true);
    AppTestSupport::pumpEvents(10);
    screenImage("font-update-sheet");
    expectEveryLabelWhole(*sheet);

    const QString folder = QString::fromStdString(FontInstallationFixer::shared().fontsDestinationURL().string());
    const QList<QLabel *> steps = list->findChildren<QLabel *>(QStringLiteral("installationStep"));
    ASSERT_FALSE(steps.empty()) << "the family needs a manual step";
    for (QLabel *step : steps) {
        SCOPED_TRACE(step->text().toStdString());
        ASSERT_TRUE(step->isVisible());
        EXPECT_TRUE(step->text().endsWith(folder)) << "the folder the check reads";
        EXPECT_TRUE(step->text().contains(QString::fromStdString(
            FontInstallationFixer::shared().applicationFontsFolder().lexically_normal().string())))
            << "the folder of the font files it installs";
        EXPECT_FALSE(step->text().contains("~/.local/share/fonts"));
        // Whole inside the list's visible width, its last line drawn.
        const QRect shown(step->mapTo(list->viewport(), QPoint(0, 0)), step->size());
        EXPECT_LE(shown.right(), list->viewport()->width()) << "not cut at the list's edge";
        EXPECT_GE(step->height(), step->heightForWidth(step->width()));
        const QImage image = step->grab().toImage();
        const double ratio = image.devicePixelRatio();
        const QColor background = image.pixelColor(0, 0);
        int lastLine = 0;
        for (int y = int(image.height() - step->fontMetrics().height() * ratio); y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                lastLine += std::abs(image.pixelColor(x, y).lightness() - background.lightness()) > 40;
        EXPECT_GT(lastLine, 20) << "the fonts folder's line is drawn";
    }
    sheet->reject();
}

// The gallery: the selected symbol large on the canvas, the strip of the
// others below it, and the inspector's animation tab beside them.
TEST_F(WindowScreenshot, TheGalleryShowsTheSelectedSymbolLargeAboveTheStrip)
{
    AppearanceWindow opened("light");
    WindowHarness &harness = opened.harness;
    const TskSymbolPtr trash = WindowModels::symbol("trash", harness.navigation());
    ASSERT_TRUE(trash);
    harness.window->area<ToolbarArea>().chooseDisplayMode(static_cast<int>(DisplayMode::gallery));
    harness.navigation().setSelectedSymbols({trash});
    harness.models().rightSidebarModel->setSidebarTabMode(RightSidebarTabMode::animation);
    AppTestSupport::pumpEvents(10);
    AppTestSupport::saveScreenshot(*harness.window, "window-gallery");

    GalleryViewController *gallery = harness.window->browserContainer()->galleryViewController();
    ASSERT_TRUE(gallery->isVisible());
    EXPECT_EQ(gallery->canvas().symbol(), trash);
    // The canvas draws the symbol large in its middle.
    const QImage canvas = gallery->canvas().grab().toImage();
    const double ratio = canvas.devicePixelRatio();
    const QRect middle(int(canvas.width() / 4), int(canvas.height() / 4), int(canvas.width() / 2),
                       int(canvas.height() / 2));
    const int large = symbolPixels(canvas, middle);
    EXPECT_GT(large, 4000) << "the symbol fills the canvas's middle";
    EXPECT_LT(symbolPixels(canvas, QRect(0, 0, int(56 * ratio), int(56 * ratio))), 5)
        << "the corners stay clear";

    // The strip below shows the cells on screen drawn, in one row.
    QListView *strip = harness.window->browserContainer()->stripViewController()->collectionView();
    ASSERT_TRUE(strip->isVisible());
    EXPECT_GE(gallery->stripView().geometry().top(), gallery->canvas().geometry().bottom());
    const QImage cells = strip->viewport()->grab().toImage();
    int drawn = 0;
    for (int row = 0; row < strip->model()->rowCount(); ++row) {
        const QRect item = strip->visualRect(strip->model()->index(row, 0));
        const QRect symbolArea(QPoint(item.left() + (item.width() - 100) / 2, item.top()), QSize(100, 80));
        if (!strip->viewport()->rect().contains(symbolArea))
            continue;
        const QRect tile(QPoint(int(symbolArea.left() * ratio), int(symbolArea.top() * ratio)),
                         QSize(int(100 * ratio), int(80 * ratio)));
        EXPECT_GT(symbolPixels(cells, tile), 30) << "strip cell " << row;
        ++drawn;
    }
    EXPECT_GE(drawn, 4) << "a row of cells across the strip";
    EXPECT_TRUE(harness.window->area<InspectorArea>().sidebar().animatingInspector().isVisible());
}

// The resources of the build tree's sample catalogue, or of the folder named by
// $TESSARY_CATALOGUE_RESOURCES.
std::filesystem::path sampleCatalogueResources()
{
    if (const char *named = std::getenv("TESSARY_CATALOGUE_RESOURCES"); named && *named)
        return named;
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
           "../Tessary.app/Contents/Resources";
}

// The sample catalogue of the build tree (or of $TESSARY_CATALOGUE_RESOURCES),
// when there is one: the window as it opens on it, for review.
TEST_F(WindowScreenshot, TheWindowOnTheSampleCatalogue)
{
    const std::filesystem::path resources = sampleCatalogueResources();
    if (!std::filesystem::exists(resources / "Fonts/manifest.json"))
        GTEST_SKIP() << "no sample catalogue in this build";
    WindowHarness harness(resources, AppTestSupport::testMakers(), false);
    harness.showWithMenus(AppDelegate::lightPalette());
    AppTestSupport::pumpEvents(10);
    AppTestSupport::saveScreenshot(*harness.window, "window-catalogue");
    QListView *grid = AppTestSupport::gridBrowser(*harness.window)->collectionView();
    const QImage image = grid->viewport()->grab().toImage();
    const QRect item = grid->visualRect(grid->model()->index(0, 0));
    const double ratio = image.devicePixelRatio();
    const QRect tile(QPoint(int((item.left() + (item.width() - 100) / 2) * ratio), int(item.top() * ratio)),
                     QSize(int(100 * ratio), int(80 * ratio)));
    EXPECT_GT(symbolPixels(image, tile), 30);

    // Down where long names wrap, every cell stays in its column.
    const int count = grid->model()->rowCount();
    const auto wide = std::find_if(harness.navigation().filteredKeys().begin(), harness.navigation().filteredKeys().end(),
                                   [&](const SymbolKey &key) {
                                       const auto found = harness.navigation().symbolsByKey().find(key);
                                       return found != harness.navigation().symbolsByKey().end() &&
                                              found->second->name() == "arrow.circle.left.fill";
                                   });
    if (wide != harness.navigation().filteredKeys().end()) {
        const int row = static_cast<int>(wide - harness.navigation().filteredKeys().begin());
        grid->scrollTo(grid->model()->index(row, 0), QAbstractItemView::PositionAtCenter);
        AppTestSupport::pumpEvents(10);
        AppTestSupport::saveScreenshot(*harness.window, "window-catalogue-wide-names");
    }
    std::set<int> lefts;
    for (int row = 0; row < count; ++row)
        lefts.insert(grid->visualRect(grid->model()->index(row, 0)).left());
    const int columns = std::max(1, grid->viewport()->width() / std::max(1, grid->gridSize().width()));
    EXPECT_LE(lefts.size(), static_cast<std::size_t>(columns)) << "a cell left its column";
    expectListShowsGlyphs(harness, "window-catalogue-list");
}

// How many pixels of the image differ clearly from its top-left pixel.
int inkedPixels(const QImage &image)
{
    const QColor background = image.pixelColor(0, 0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += std::abs(image.pixelColor(x, y).lightness() - background.lightness()) > 60;
    return count;
}

// The information tab and the list on the sample catalogue, as a designer
// meets them: availability with the old names, one right-to-left form, the
// Unicode column filled, sorted by its header and the Available column whole.
// Saved as info-<symbol>.png and list-unicode.png.
TEST_F(WindowScreenshot, TheInformationTabAndTheListOnTheSampleCatalogue)
{
    const std::filesystem::path resources = sampleCatalogueResources();
    if (!std::filesystem::exists(resources / "Fonts/manifest.json"))
        GTEST_SKIP() << "no sample catalogue in this build";
    WindowHarness harness(resources, AppTestSupport::testMakers(), false);
    harness.showWithMenus(AppDelegate::lightPalette());
    AppTestSupport::pumpEvents(10);
    NavigationModel &navigation = harness.navigation();
    const auto named = [&](const std::string &name) -> TskSymbolPtr {
        for (const auto &[key, symbol] : navigation.symbolsByKey())
            if (symbol && symbol->name() == name)
                return symbol;
        return nullptr;
    };
    RightSidebarView &sidebar = harness.window->area<InspectorArea>().sidebar();
    harness.models().rightSidebarModel->setSidebarTabMode(RightSidebarTabMode::info);
    const auto show = [&](const TskSymbolPtr &symbol) {
        navigation.setSelectedSymbols({symbol});
        AppTestSupport::pumpEvents(10);
        AppTestSupport::saveScreenshot(*harness.window, "info-" + symbol->name());
        return sidebar.informationView();
    };

    // Availability: the current name, then every old name the catalogue keeps.
    std::vector<TskSymbolPtr> probed;
    for (const char *name : {"heart", "circle", "battery.full"})
        if (const TskSymbolPtr symbol = named(name))
            probed.push_back(symbol);
    ASSERT_FALSE(probed.empty()) << "the sample catalogue has heart and circle";
    const auto symbolOf = [&](const SymbolKey &key) -> TskSymbolPtr {
        const auto found = navigation.symbolsByKey().find(key);
        return found == navigation.symbolsByKey().end() ? nullptr : found->second;
    };
    for (const SymbolKey &key : navigation.filteredKeys()) {
        const TskSymbolPtr symbol = symbolOf(key);
        if (symbol && symbol->systemMetadata() && !symbol->systemMetadata()->aliases().empty()) {
            probed.push_back(symbol);
            break;
        }
    }
    for (const TskSymbolPtr &symbol : probed) {
        SCOPED_TRACE(symbol->name());
        InspectorInformationView *information = show(symbol);
        ASSERT_TRUE(information);
        QTreeWidget *names = information->availabilityList();
        ASSERT_TRUE(names) << "the tab shows the availability the list shows";
        ASSERT_TRUE(names->isVisible());
        EXPECT_EQ(names->topLevelItem(0)->text(0).toStdString(), symbol->name());
        std::size_t aliases = 0;
        for (const auto &alias : symbol->systemMetadata()->aliases())
            aliases += alias.availability.has_value();
        EXPECT_EQ(static_cast<std::size_t>(names->topLevelItemCount()), 1 + aliases);
        EXPECT_GT(inkedPixels(names->grab().toImage()), 50) << "the rows are drawn";
    }

    // A symbol with both a mirror image and a right-to-left glyph of its own.
    for (const SymbolKey &key : navigation.filteredKeys()) {
        const TskSymbolPtr symbol = symbolOf(key);
        if (!symbol)
            continue;
        const std::vector<SymbolVariant> variants = symbol->variants();
        const bool mirror = std::any_of(variants.begin(), variants.end(), [](const SymbolVariant &v) { return v.isRtlMirror(); });
        const bool own = std::any_of(variants.begin(), variants.end(), [](const SymbolVariant &v) { return v.isRtlCustom(); });
        if (!mirror || !own)
            continue;
        SCOPED_TRACE(symbol->name());
        InspectorInformationView *information = show(symbol);
        ASSERT_TRUE(information && information->localizationSection());
        std::vector<std::string> labels;
        for (QWidget *row : information->localizationSection()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            labels.push_back(row->objectName().toStdString());
            auto *view = dynamic_cast<LocalizedSymbolView *>(row);
            ASSERT_TRUE(view) << labels.back();
            EXPECT_GT(inkedPixels(view->drawing().grab().toImage()), 30) << labels.back() << " draws its symbol";
        }
        EXPECT_EQ(labels, (std::vector<std::string>{"Left-to-Right", "Right-to-Left"}));
        break;
    }

    // The list, sorted by its Unicode column's header.
    harness.window->area<ToolbarArea>().chooseDisplayMode(static_cast<int>(DisplayMode::list));
    AppTestSupport::pumpEvents(10);
    QTreeView *list = harness.window->browserContainer()->listViewController()->outlineView();
    QHeaderView *header = list->header();
    const QPoint unicodeHeader(header->sectionViewportPosition(GlyphListViewController::unicodeColumn) +
                                   header->sectionSize(GlyphListViewController::unicodeColumn) / 2,
                               header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, unicodeHeader);
    AppTestSupport::pumpEvents(10);
    AppTestSupport::saveScreenshot(*harness.window, "list-unicode");
    EXPECT_EQ(header->sortIndicatorSection(), GlyphListViewController::unicodeColumn);
    QString previous;
    for (int row = 0; row < 4; ++row) {
        const QString unicode =
            list->model()->index(row, GlyphListViewController::unicodeColumn).data().toString();
        EXPECT_TRUE(unicode.startsWith(QStringLiteral("U+"))) << row << ": symbols with a code point come first";
        EXPECT_LE(previous, unicode) << row;
        previous = unicode;
    }
    // The Available column is as wide as its texts: the list scrolls sideways to the code points.
    list->scrollTo(list->model()->index(0, GlyphListViewController::unicodeColumn));
    AppTestSupport::pumpEvents(10);
    AppTestSupport::saveScreenshot(*harness.window, "list-unicode-column");
    const QRect unicodeCell = list->visualRect(list->model()->index(0, GlyphListViewController::unicodeColumn));
    EXPECT_GT(inkedPixels(list->viewport()->grab(unicodeCell).toImage()), 10) << "the code point is drawn";
    const QFontMetrics metrics(list->font());
    for (int row = 0; row < 8; ++row) {
        const QModelIndex available = list->model()->index(row, GlyphListViewController::availableColumn);
        EXPECT_LE(metrics.horizontalAdvance(available.data().toString()) + 8, list->visualRect(available).width())
            << "the availability of row " << row << " is whole";
    }
}

// Pixels of the image whose colour is clearly that hue (red or blue).
int huePixels(const QImage &image, bool red)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int own = red ? pixel.red() : pixel.blue();
            const int other = red ? pixel.blue() : pixel.red();
            count += own > 150 && own - pixel.green() > 60 && own - other > 60;
        }
    return count;
}

TessaryShared::UnifiedLayerInfo coloured(const TessaryShared::ColorName &name)
{
    auto info = TessaryShared::UnifiedLayerInfo::defaultValue();
    info.multicolor = TessaryShared::UnifiedLayerInfo::MulticolorInfo(name, TessaryShared::Percentage::oneHundred);
    return info;
}

// A ring and a dot in the window's library, annotated as a red and a blue layer.
std::shared_ptr<DrawnSymbol> colouredRingAndDot(WindowHarness &harness)
{
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    const auto symbol = std::dynamic_pointer_cast<DrawnSymbol>(library.symbol(library.makeNewDrawnSymbol(
        "ring.and.dot", std::nullopt, CustomSymbolFixture::ringAndDotTemplate(), true, std::nullopt)));
    if (!symbol)
        return nullptr;
    using Layer = TessaryShared::Layer<TessaryShared::UnifiedLayerInfo>;
    TessaryShared::UnifiedSymbolAnnotation annotation;
    annotation.layerTree.tree.setContent(Layer(coloured(TessaryShared::ColorName::systemRedColor), {0, 1}), "ring");
    annotation.layerTree.tree.setContent(Layer(coloured(TessaryShared::ColorName::systemBlueColor), {2}), "dot");
    annotation.layerTree.tree.setChildren({"ring", "dot"}, annotation.layerTree.rootID());
    symbol->setUnifiedAnnotation(annotation);
    return symbol;
}

// A ring and a dot annotated as two coloured layers, in the layer list below
// the rendering tab in multicolor: saved as inspector-layers.png, and probed
// where the rows' thumbnails and swatches must draw their layers' colours.
TEST_F(WindowScreenshot, TheInspectorShowsTheLayersOfADrawnSymbol)
{
    AppearanceWindow opened("light");
    WindowHarness &harness = opened.harness;

    const auto symbol = colouredRingAndDot(harness);
    ASSERT_TRUE(symbol);

    TessaryShared::RenderingModel rendering = harness.models().rightSidebarModel->renderingModel();
    rendering.mode = TessaryShared::RenderingModel::Mode::multicolor;
    harness.models().rightSidebarModel->setRenderingModel(rendering);
    harness.models().rightSidebarModel->setSidebarTabMode(RightSidebarTabMode::color);
    harness.navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
    AppTestSupport::pumpEvents(10);
    harness.navigation().setSelectedSymbols({symbol});
    AppTestSupport::pumpEvents(10);

    RightSidebarView &sidebar = harness.window->area<InspectorArea>().sidebar();
    auto *pane = dynamic_cast<AnnotationPane *>(sidebar.lowerPane());
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->list(), nullptr);
    // The split gives the layers the lower half of the column.
    const int height = sidebar.split().height();
    sidebar.split().setSizes({height / 2, height - height / 2});
    AppTestSupport::pumpEvents(10);
    const auto file = AppTestSupport::saveScreenshot(*harness.window, "inspector-layers");
    EXPECT_TRUE(std::filesystem::exists(file)) << file;

    TessaryShared::AnnotationOutlineViewController &outline = *pane->list()->outline();
    ASSERT_EQ(outline.topLevelItemCount(), 2);
    for (const auto &[id, red] : {std::pair{"ring", true}, std::pair{"dot", false}}) {
        SCOPED_TRACE(id);
        auto *row = dynamic_cast<TessaryShared::LayerOutlineCell *>(outline.rowFor(outline.itemFor(id)));
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->isVisible());
        const QImage image = row->grab().toImage();
        EXPECT_GT(huePixels(image, red), 20) << "the thumbnail and the swatch draw the layer's colour";
    }
}

// A drawn ring and dot edited in the gallery while Draw On is chosen: the
// ring picked, a tie added across its stroke, the draw-guide editor with its
// toolbar over the symbol, the previews per weight along the bottom. Saved
// as window-editing-canvas.png; probed for the symbol's colours, the
// overlay's own pixels and the previews' glyphs.
TEST_F(WindowScreenshot, TheGalleryEditsADrawnSymbolUnderItsOverlayAboveItsPreviews)
{
    AppearanceWindow opened("light");
    WindowHarness &harness = opened.harness;

    const auto symbol = colouredRingAndDot(harness);
    ASSERT_TRUE(symbol);

    RightSidebarModel &inspector = *harness.models().rightSidebarModel;
    TessaryShared::RenderingModel rendering = inspector.renderingModel();
    rendering.mode = TessaryShared::RenderingModel::Mode::multicolor;
    inspector.setRenderingModel(rendering);
    TessaryShared::AnimatingModel animating = inspector.animatingModel();
    animating.setPreset(TessaryShared::AnimatingModel::Preset::drawOn);
    inspector.setAnimatingModel(animating);
    inspector.setSidebarTabMode(RightSidebarTabMode::animation);
    harness.window->area<ToolbarArea>().chooseDisplayMode(static_cast<int>(DisplayMode::gallery));
    harness.navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
    AppTestSupport::pumpEvents(10);
    harness.navigation().setSelectedSymbols({symbol});
    AppTestSupport::pumpEvents(10);

    CanvasWrapper *editor = AppTestSupport::shownEditingCanvas(*harness.window);
    ASSERT_NE(editor, nullptr);
    TessaryShared::AnnotationCanvas &canvas = *editor->editingCanvas().annotationCanvas();
    ASSERT_EQ(canvas.subpaths().size(), 3u);
    const QRectF ring = canvas.subpaths().front().bounds;
    // The ring's left side, a quarter down: picked, then a tie across it.
    const QPoint onRing = canvas.mapTo(editor, QPointF(ring.left() + 0.05 * ring.width(), ring.top() + 0.3 * ring.height()).toPoint());
    AppTestSupport::clickThrough(*editor, onRing);
    AppTestSupport::pumpEvents(10);
    TessaryShared::RailRoadTieEditor &ties = editor->tieEditor();
    ASSERT_TRUE(ties.isVisible());
    const QImage withoutTie = editor->grab().toImage();
    QTest::mouseClick(ties.toolbar()->addTiesToggle(), Qt::LeftButton);
    AppTestSupport::moveThrough(*editor, onRing);
    AppTestSupport::pumpEvents(2);
    AppTestSupport::clickThrough(*editor, onRing);
    AppTestSupport::pumpEvents(10);
    ASSERT_EQ(ties.tieItems().size(), 1u);
    const auto file = AppTestSupport::saveScreenshot(*harness.window, "window-editing-canvas");
    EXPECT_TRUE(std::filesystem::exists(file)) << file;

    const QImage image = editor->grab().toImage();
    const double ratio = image.devicePixelRatio();
    EXPECT_GT(huePixels(image, true), 400) << "the ring drawn red";
    EXPECT_GT(huePixels(image, false), 30) << "the dot drawn blue";
    // The overlay draws the tie over the ring: pixels around it change.
    const QPointF tie = ties.mapTo(editor, ties.tieItems().front().midpoint());
    int changed = 0;
    for (int dy = -12; dy <= 12; ++dy)
        for (int dx = -12; dx <= 12; ++dx) {
            const QPoint p(int((tie.x() + dx) * ratio), int((tie.y() + dy) * ratio));
            if (image.rect().contains(p) && withoutTie.rect().contains(p))
                changed += image.pixelColor(p) != withoutTie.pixelColor(p);
        }
    EXPECT_GT(changed, 20) << "the tie is drawn over the symbol";
    EXPECT_TRUE(ties.toolbar()->isVisible());
    // The previews along the bottom, each with its glyph.
    TessaryShared::SymbolPreviews &previews = editor->previews();
    ASSERT_TRUE(previews.isVisible());
    EXPECT_GE(previews.geometry().top(), editor->height() / 2);
    for (const auto weight : TessaryShared::SymbolPreviews::weights) {
        QWidget *preview = previews.preview(weight);
        ASSERT_NE(preview, nullptr);
        const QImage box = preview->grab().toImage();
        EXPECT_GT(huePixels(box, true), 10) << "the preview draws the ring";
    }
}

} // namespace
