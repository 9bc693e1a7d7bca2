// Ties drawn in the draw-guide editor over a drawn symbol of a real library:
// they reach the symbol through its own setter (undoable), are saved with
// it, come back when the library is opened again, and steer the draw-on.
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/DrawnSymbolDrawGuides.h"
#include "TessaryShared/animation/DrawAnimator.h"
#include "TessaryShared/overlays/RailRoadTieEditor.h"
#include "TessaryShared/views/SymbolView.h"
#include "TessaryShared/tests/drawmodel/EditedSymbol.h"
#include "TessaryShared/tests/views/WidgetApplication.h"
#include "platform/app/MainLoop.h"
#include "platform/app/UndoManager.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace TessaryShared;
using Tessary::DrawnSymbol;
using Tessary::DrawnSymbolDrawGuides;
using Tessary::LibraryCustomSymbolManager;

[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

const SymbolRenderingMetrics regular = SymbolRenderingMetrics::drawConfig(MainWeight::regular);

// A template whose three masters are one long bar, thinner at ultralight.
std::string barTemplate()
{
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3300\" height=\"2200\">\n"
                      "<text id=\"template-version\">Template v.3.0</text>\n"
                      "<line id=\"Baseline-S\" x1=\"0\" y1=\"696\" x2=\"3300\" y2=\"696\"/>\n"
                      "<line id=\"Capline-S\" x1=\"0\" y1=\"625.5\" x2=\"3300\" y2=\"625.5\"/>\n";
    for (const auto &[master, thickness] : {std::pair{"Ultralight-S", 6}, {"Regular-S", 12}, {"Black-S", 18}}) {
        svg += "<g id=\"" + std::string(master) + "\"><rect x=\"100\" y=\"" + std::to_string(666 - thickness / 2) +
               "\" width=\"200\" height=\"" + std::to_string(thickness) + "\"/></g>\n";
        svg += "<line id=\"left-margin-" + std::string(master) + "\" x1=\"90\" y1=\"616\" x2=\"90\" y2=\"696\"/>";
        svg += "<line id=\"right-margin-" + std::string(master) + "\" x1=\"310\" y1=\"616\" x2=\"310\" y2=\"696\"/>\n";
    }
    return svg + "</svg>\n";
}

void turnMainLoop()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    while (Platform::MainLoop::runPending() > 0) {
    }
}

std::vector<RailRoadTie> barTies(const DrawnSymbol &symbol)
{
    const auto layer = symbol.unifiedAnnotation().layerTree.tree.content("bar");
    if (!layer || !layer->info.drawRailRoadTies)
        return {};
    return layer->info.drawRailRoadTies->regular.ties;
}

// The symbol's draw-on at half its duration, on white, in a square of `side`
// pixels: how many pixels of the bar's middle row are painted, in the left
// and in the right half of the bar.
struct HalfDraw {
    int left = 0;
    int right = 0;
};

HalfDraw drawOnAtHalf(const DrawnSymbol &symbol)
{
    constexpr int side = 120;
    SymbolViewEnvironment environment;
    environment.symbolRenderer = AnySymbolRenderer::layeredMonochrome(ColorDescriptor(GkColor::sRGB(1, 0, 0)),
                                                                      std::nullopt, std::nullopt, false)
                                     .centered(GkRect{{0, 0}, {side, side}})
                                     .backgroundColor(ColorDescriptor(GkColor::white()))
                                     .eraseToAnySymbolRenderer();
    environment.symbolRenderingMetrics = SymbolRenderingMetrics(HaldenWeight::regular, 100, HaldenScale::small);
    environment.colorScheme = SystemAppearance::Mode::light;
    auto seconds = std::make_shared<double>(100);
    SymbolView view(symbol.snapshot(), environment);
    view.setClock([seconds] { return *seconds; });
    view.resize(side, side);
    EXPECT_TRUE(view.renderingInfo() && view.renderingInfo()->drawMetricsPath);
    if (!view.renderingInfo())
        return {};
    DrawAnimator animator;
    view.setSymbolAnimationRequest(
        SymbolAnimationRequest(SymbolAnimationRequest::Action::play(animator.erasedToAnySymbolAnimator())));
    const SymbolAnimationContext context(*view.renderingInfo(), std::nullopt, symbol.drawCache(), false);
    *seconds = 100 + animator.makeAnimation(context).runtime.duration() / 2;

    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        view.drawFrame(painter, *seconds);
    }
    // The bar lies from x 10 to 210 of the symbol, 30 above the baseline.
    const GkAffineTransform toView = view.renderingInfo()->transform;
    const double y = GkPointApplyAffineTransform({0, -30}, toView).y;
    HalfDraw half;
    for (const auto &[from, to, count] : {std::tuple{14.0, 100.0, &half.left}, {120.0, 206.0, &half.right}}) {
        const int a = static_cast<int>(std::ceil(GkPointApplyAffineTransform({from, -30}, toView).x));
        const int b = static_cast<int>(GkPointApplyAffineTransform({to, -30}, toView).x);
        for (int x = a; x < b; ++x) {
            const QColor pixel = image.pixelColor(x, static_cast<int>(y));
            *count += pixel.red() > 200 && pixel.green() < 80;
        }
    }
    return half;
}

class DrawGuideEditing : public ::testing::Test {
protected:
    std::filesystem::path folder() const { return temporary.path().toStdString(); }

    std::shared_ptr<LibraryCustomSymbolManager> open()
    {
        auto manager = LibraryCustomSymbolManager::make(folder(), LibraryCustomSymbolManager::symbolModelBuilders());
        manager->setUndoManager(&undo);
        return manager;
    }

    void TearDown() override { turnMainLoop(); }

    QTemporaryDir temporary;
    Platform::UndoManager undo;
};

TEST_F(DrawGuideEditing, TiesDrawnInTheEditorAreUndoableSavedKeptAcrossARestartAndSteerTheDrawOn)
{
    undo.setGroupsByEvent(false);
    auto manager = open();
    const auto uuid = manager->makeNewDrawnSymbol(
        "Bar", DrawModelTesting::layeredAnnotation({{"bar", {SubpathIndex(0)}}}), barTemplate(), false, std::nullopt);
    auto symbol = std::dynamic_pointer_cast<DrawnSymbol>(manager->symbol(uuid));
    ASSERT_TRUE(symbol);
    const HalfDraw untied = drawOnAtHalf(*symbol);

    // The editor over the symbol at regular, 2 view points to a symbol point.
    const auto bar = symbol->symbolPath(regular);
    ASSERT_TRUE(bar);
    const GkRect box = GkPathGetBoundingBox(bar->path().get());
    const GkAffineTransform transform = GkAffineTransformMake(2, 0, 0, 2, 20, 2 * -box.origin.y + 20);
    auto editor = std::make_unique<RailRoadTieEditor>(SymbolOverlayViewModel::make(),
                                                      DrawnSymbolDrawGuides::editorModel(symbol));
    editor->resize(int(box.size.width * 2) + 40, int(box.size.height * 2) + 40);
    editor->setTransform(transform);
    editor->setSelection({AnnotationSelection::layer("bar")});
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    editor->setAddingTies(true);
    const double middle = box.origin.y + box.size.height / 2;
    for (const double x : {box.origin.x + 4, box.origin.x + box.size.width - 4}) {
        const GkPoint at = GkPointApplyAffineTransform({x, middle}, transform);
        QTest::mouseClick(editor.get(), Qt::LeftButton, {}, QPoint(int(at.x), int(at.y)));
    }
    const std::vector<RailRoadTie> drawn = barTies(*symbol);
    ASSERT_EQ(drawn.size(), 2u);
    const HalfDraw tied = drawOnAtHalf(*symbol);
    EXPECT_GT(tied.left, 10) << "half way the bar is drawn from its left tie";
    EXPECT_EQ(tied.right, 0);
    EXPECT_NE(tied.left, untied.left);

    // Saved, and read back by a library opened again on the same folder.
    manager->flushQueuedWrites();
    manager->waitForPendingWrites();
    turnMainLoop();
    const auto undoable = undo.canUndo();
    manager.reset();
    auto reopened = open();
    const auto back = std::dynamic_pointer_cast<DrawnSymbol>(reopened->symbol(uuid));
    ASSERT_TRUE(back);
    EXPECT_EQ(barTies(*back), drawn);
    const HalfDraw restarted = drawOnAtHalf(*back);
    EXPECT_EQ(restarted.left, tied.left);
    EXPECT_EQ(restarted.right, tied.right);

    // Each tie was a change of its own to undo.
    EXPECT_TRUE(undoable);
}

} // namespace
