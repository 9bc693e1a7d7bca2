// A badged symbol in the window as a person meets it: a drawn ring with a
// dot, given the plus badge, shown large in the gallery in multicolor with
// its component editor in the inspector. Saved as window-badge.png and
// window-badge-moved.png; probed where the badge's green platter must be
// drawn, on the canvas and in the inspector's preview, and where it must go
// once a smaller Badge X Offset is typed into its field.
#include "Tessary/shell/componenteditor/DerivedSymbolEditor.h"
#include "Tessary/shell/gallery/GalleryViewController.h"
#include "Tessary/shell/gallery/OneUpCanvas.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/shell/toolbar/ToolbarArea.h"
#include "Tessary/symbols/DerivedSymbol.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/WindowHarness.h"

#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <optional>

namespace {

using namespace Tessary;
using AppTestSupport::WindowHarness;

using BadgeScreenshot = AppTest;

// The green of the plus badge's platter, as against the window's greys and
// the base's tint.
bool green(const QColor &pixel) { return pixel.green() > 120 && pixel.green() - pixel.red() > 50 && pixel.green() - pixel.blue() > 40; }

struct Blob {
    int count = 0;
    double x = 0, y = 0; // the centre of the green pixels, in pixels of the image
};

Blob greenPixels(const QImage &image)
{
    Blob blob;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (green(image.pixelColor(x, y))) {
                ++blob.count;
                blob.x += x;
                blob.y += y;
            }
    if (blob.count) {
        blob.x /= blob.count;
        blob.y /= blob.count;
    }
    return blob;
}

TEST_F(BadgeScreenshot, TheBadgeIsDrawnAndItsXOffsetMovesIt)
{
    WindowHarness harness(AppTestSupport::fixtureResources(), AppTestSupport::testMakers(), false);
    harness.showWithMenus(AppDelegate::lightPalette());

    CustomSymbolManager &library = *harness.models().customSymbolManager;
    const Platform::Uuid base = library.makeNewDrawnSymbol("ring.and.dot", std::nullopt,
                                                           CustomSymbolFixture::ringAndDotTemplate(), true, std::nullopt);
    ASSERT_TRUE(library.symbol(base));
    ASSERT_TRUE(library.derivedSymbolTreatments().contains("badge.plus")) << "the badge templates are in the resources";
    const auto badged = std::dynamic_pointer_cast<DerivedSymbol>(library.symbol(library.makeNewDerivedSymbol(base, "badge.plus")));
    ASSERT_TRUE(badged);

    RightSidebarModel &inspector = *harness.models().rightSidebarModel;
    TessaryShared::RenderingModel rendering = inspector.renderingModel();
    rendering.mode = TessaryShared::RenderingModel::Mode::multicolor;
    inspector.setRenderingModel(rendering);
    harness.window->area<ToolbarArea>().chooseDisplayMode(static_cast<int>(DisplayMode::gallery));
    harness.navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
    AppTestSupport::pumpEvents(10);
    harness.navigation().setSelectedSymbols({badged});
    AppTestSupport::pumpEvents(10);
    AppTestSupport::saveScreenshot(*harness.window, "window-badge");

    GalleryViewController *gallery = harness.window->browserContainer()->galleryViewController();
    ASSERT_TRUE(gallery->isVisible());
    ASSERT_EQ(gallery->canvas().symbol(), badged);
    const QImage canvas = gallery->canvas().grab().toImage();
    const Blob drawn = greenPixels(canvas);
    EXPECT_GT(drawn.count, 300) << "the canvas draws the badge's platter";
    RightSidebarView &sidebar = harness.window->area<InspectorArea>().sidebar();
    ASSERT_TRUE(sidebar.previewBox());
    EXPECT_GT(greenPixels(sidebar.previewBox()->grab().toImage()).count, 10) << "so does the inspector's preview";

    // Badge X Offset typed as 50 % in its field: the badge's centre goes from
    // nine tenths of the advance to the middle.
    auto *editor = dynamic_cast<DerivedSymbolEditor *>(sidebar.lowerPane());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), "Badge");
    const DerivedSymbolEditor::SliderRow *xOffset = editor->sliderRow(DerivedSymbolControlsKey::xOffset);
    ASSERT_NE(xOffset, nullptr);
    ASSERT_NE(xOffset->field, nullptr);
    const int before = xOffset->slider->value();
    xOffset->field->setFocus();
    xOffset->field->selectAll();
    QTest::keyClicks(xOffset->field, "50");
    QTest::keyClick(xOffset->field, Qt::Key_Return);
    AppTestSupport::pumpEvents(10);
    EXPECT_LT(xOffset->slider->value(), before) << "the slider follows the field";
    AppTestSupport::saveScreenshot(*harness.window, "window-badge-moved");

    const Blob moved = greenPixels(gallery->canvas().grab().toImage());
    EXPECT_GT(moved.count, drawn.count / 2) << "the badge is still drawn";
    EXPECT_LT(moved.x, drawn.x - canvas.width() / 8.0) << "and lies well to the left of where it was";
    EXPECT_NEAR(moved.y, drawn.y, canvas.height() / 20.0) << "at the same height";
}

} // namespace
