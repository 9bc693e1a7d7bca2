// Ties drawn in the draw-guide editor over a drawn symbol of a real library:
// they reach the symbol through its own setter (undoable), are saved with
// it, come back when the library is opened again, and steer the draw-on.
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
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
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <memory>
#include <string>

namespace {

using namespace TessaryShared;
using Tessary::DrawnSymbol;
using Tessary::DrawnSymbolDrawGuides;
using Tessary::LibraryCustomSymbolManager;

// Runs as a static initializer, before the test bodies, because widgets need an application
// object. The value itself is not read.
[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

// Ties are stored per metrics, so reading and editing them must use these same metrics. The
// drawing below uses a size of its own.
const SymbolRenderingMetrics regular = SymbolRenderingMetrics::drawConfig(MainWeight::regular);

void turnMainLoop()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Running one pending task may queue another, so the loop goes on until a pass runs none.
    while (Platform::MainLoop::runPending() > 0) {
    }
}

std::vector<RailRoadTie> barTies(const DrawnSymbol &symbol)
{
    // Of whichever layer holds them: a reopened library may name its layers anew.
    std::vector<RailRoadTie> ties;
    for (const auto &[id, section] : symbol.unifiedAnnotation().drawRailRoadTiesPerLayer(regular))
        ties.insert(ties.end(), section.ties.begin(), section.ties.end());
    return ties;
}

// The symbol's draw-on at half its duration, red on white: how many pixels
// of the bar's middle row are painted in the left and in the right part of
// the bar.
struct HalfDraw {
    int left = 0;
    int right = 0;
    // Lets whole draws be compared: the tied one with the untied one, and the one after reopening
    // with the one before.
    friend bool operator==(const HalfDraw &, const HalfDraw &) = default;
};

// Shows the symbol in a view with a hand-set clock, starts the draw-on, moves the clock to half
// its duration and paints one frame into an image. The counts come from that image, so the result
// does not depend on real time.
HalfDraw drawOnAtHalf(const DrawnSymbol &symbol)
{
    constexpr int side = 240;
    SymbolViewEnvironment environment;
    environment.symbolRenderer = AnySymbolRenderer::layeredMonochrome(ColorDescriptor(GkColor::sRGB(1, 0, 0)),
                                                                      std::nullopt, std::nullopt, false)
                                     .centered(GkRect{{0, 0}, {side, side}})
                                     .backgroundColor(ColorDescriptor(GkColor::white()))
                                     .eraseToAnySymbolRenderer();
    environment.symbolRenderingMetrics = SymbolRenderingMetrics(HaldenWeight::regular, 40, HaldenScale::small);
    environment.colorScheme = SystemAppearance::Mode::light;
    // The view's clock holds this same pointer, so a later write to it moves the view's time. 100
    // is only a starting point.
    auto seconds = std::make_shared<double>(100);
    SymbolView view(symbol.snapshot(), environment);
    view.setClock([seconds] { return *seconds; });
    view.resize(side, side);
    view.show();
    const auto bar = symbol.symbolPath(environment.symbolRenderingMetrics);
    EXPECT_TRUE(view.renderingInfo() && view.renderingInfo()->drawMetricsPath && bar);
    // An EXPECT does not stop the function, and an ASSERT cannot be used where a value is
    // returned, so this guard keeps the dereferences below from running on nothing.
    if (!view.renderingInfo() || !bar)
        return {};
    DrawAnimator animator;
    // Must come while the clock still reads 100, since half time is reckoned from there: a
    // duration of 2 seconds would put the frame at 101.
    view.setSymbolAnimationRequest(
        SymbolAnimationRequest(SymbolAnimationRequest::Action::play(animator.erasedToAnySymbolAnimator())));
    const SymbolAnimationContext context(*view.renderingInfo(), std::nullopt, symbol.drawCache(), false);
    *seconds = 100 + animator.makeAnimation(context).runtime.duration() / 2;

    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter lives in a block of its own so that painting has ended before the pixels are
        // read.
        QPainter painter(&image);
        view.drawFrame(painter, *seconds);
    }
    const GkRect box = GkPathGetBoundingBox(bar->path().get());
    const GkAffineTransform toView = view.renderingInfo()->transform;
    const double y = box.origin.y + box.size.height / 2;
    // Maps a fraction of the bar's width, on its middle row, from path to view coordinates: 0 is
    // the left end and 1 the right end.
    const auto at = [&](double fraction) {
        return GkPointApplyAffineTransform({box.origin.x + fraction * box.size.width, y}, toView);
    };
    HalfDraw half;
    // The outer 5 percent and the middle 10 percent are left out, so edge pixels and the border
    // between the halves do not blur the counts.
    for (const auto &[from, to, count] : {std::tuple{0.05, 0.45, &half.left}, {0.55, 0.95, &half.right}}) {
        // Takes whole pixels inside the span: from 100.2 to 140.7 it visits 101 to 139.
        for (int x = static_cast<int>(std::ceil(at(from).x)); x < static_cast<int>(at(to).x); ++x) {
            // Red on white is told by the green channel: white has both channels high, while
            // painted red has little green.
            const QColor pixel = image.pixelColor(std::clamp(x, 0, side - 1), std::clamp(int(at(from).y), 0, side - 1));
            *count += pixel.red() > 200 && pixel.green() < 200;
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
        // The undo manager belongs to the fixture, so it outlives a library that is closed and is
        // shared by one opened later.
        manager->setUndoManager(&undo);
        return manager;
    }

    // A drawn symbol of one layer "bar", drawn in monochrome, over the bar template.
    static Platform::Uuid makeBar(LibraryCustomSymbolManager &manager)
    {
        UnifiedSymbolAnnotation annotation = DrawModelTesting::layeredAnnotation({{"bar", {SubpathIndex(0)}}});
        // The layer is taken out, changed and set back under the same name; the change reaches the
        // annotation through setLayer.
        auto layer = annotation.layerTree.layer("bar");
        layer->info.monochrome = UnifiedLayerInfo::MonochromeMode::draw;
        annotation.layerTree.setLayer("bar", std::move(layer));
        return manager.makeNewDrawnSymbol("Bar", annotation, CustomSymbolFixture::barTemplate(), false, std::nullopt);
    }

    // The tests make their edits without a running event loop, so undo groups are not tied to its
    // turns.
    void SetUp() override { undo.setGroupsByEvent(false); }
    // Runs work that is still queued while the folder and the undo manager exist; both are
    // destroyed with the fixture, after this.
    void TearDown() override { turnMainLoop(); }

    QTemporaryDir temporary;
    Platform::UndoManager undo;
};

TEST_F(DrawGuideEditing, TiesDrawnInTheEditorAreUndoableSavedKeptAcrossARestartAndSteerTheDrawOn)
{
    auto manager = open();
    const auto uuid = makeBar(*manager);
    auto symbol = std::dynamic_pointer_cast<DrawnSymbol>(manager->symbol(uuid));
    ASSERT_TRUE(symbol);
    // Measured before there are ties, as the baseline the tied draw must differ from.
    const HalfDraw untied = drawOnAtHalf(*symbol);

    // The editor over the symbol at regular, the bar 300 view points long.
    const auto bar = symbol->symbolPath(regular);
    ASSERT_TRUE(bar);
    const GkRect box = GkPathGetBoundingBox(bar->path().get());
    const double scale = 300 / box.size.width;
    // Scales the bar and moves its corner to (20, 20). With a box 60 wide the scale is 5 and the
    // bar runs from x = 20 to 320, which leaves a margin of 20 in the widget's 340.
    const GkAffineTransform transform =
        GkAffineTransformMake(scale, 0, 0, scale, 20 - scale * box.origin.x, 20 - scale * box.origin.y);
    auto editor = std::make_unique<RailRoadTieEditor>(SymbolOverlayViewModel::make(),
                                                      DrawnSymbolDrawGuides::editorModel(symbol));
    editor->resize(340, int(box.size.height * scale) + 40);
    editor->setTransform(transform);
    editor->setSelection({AnnotationSelection::layer("bar")});
    editor->show();
    editor->setAddingTies(true);
    // Near the top edge, a tenth of the way in from either end: ties across the bar.
    for (const double fraction : {0.1, 0.9}) {
        // In the view the two points are at x = 20 + 0.1 x 300 = 50 and x = 290.
        const GkPoint at = GkPointApplyAffineTransform(
            {box.origin.x + fraction * box.size.width, box.origin.y + 0.2 * box.size.height}, transform);
        const QPointF p(at.x, at.y);
        QMouseEvent move(QEvent::MouseMove, p, editor->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
        QMouseEvent press(QEvent::MouseButtonPress, p, editor->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent release(QEvent::MouseButtonRelease, p, editor->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, {});
        // sendEvent delivers at once, so both ties are in the symbol when they are read after the
        // loop.
        for (QMouseEvent *event : {&move, &press, &release})
            QCoreApplication::sendEvent(editor.get(), event);
    }
    const std::vector<RailRoadTie> drawn = barTies(*symbol);
    ASSERT_EQ(drawn.size(), 2u);
    // Half way the bar is drawn from one of its ties: that end's part is
    // there, the other end's lags behind it.
    const HalfDraw tied = drawOnAtHalf(*symbol);
    EXPECT_GT(std::max(tied.left, tied.right), 10) << tied.left << " " << tied.right;
    // Which end leads is left open; only the gap counts. 30 and 12 pass, as 30 > 10 and 12 < 25,
    // while 30 and 27 fail.
    EXPECT_LT(std::min(tied.left, tied.right), std::max(tied.left, tied.right) - 5) << tied.left << " " << tied.right;
    EXPECT_NE(tied, untied);

    // Saved, and read back by a library opened again on the same folder.
    turnMainLoop();
    // The order matters: queued writes are first handed on, then waited for, and the main loop
    // turns again for what their completion posted. Reopening earlier could read an old state.
    manager->flushQueuedWrites();
    manager->waitForPendingWrites();
    turnMainLoop();
    // Read before the first manager is let go, so that closing and reopening cannot affect the
    // answer.
    const auto undoable = undo.canUndo();
    manager.reset();
    auto reopened = open();
    const auto back = std::dynamic_pointer_cast<DrawnSymbol>(reopened->symbol(uuid));
    ASSERT_TRUE(back);
    // Compares the ties themselves and their order, not just their number.
    EXPECT_EQ(barTies(*back), drawn);
    const HalfDraw restarted = drawOnAtHalf(*back);
    EXPECT_EQ(restarted, tied);

    // Each edit registered its undo with the window's undo manager.
    EXPECT_TRUE(undoable);
}

TEST_F(DrawGuideEditing, UndoTakesTheEditorsTiesBackOutOfTheSymbol)
{
    auto manager = open();
    const auto uuid = makeBar(*manager);
    auto symbol = std::dynamic_pointer_cast<DrawnSymbol>(manager->symbol(uuid));
    ASSERT_TRUE(symbol);
    // A copy taken before the edit, to hold the undone symbol against.
    const auto before = symbol->unifiedAnnotation();
    const auto model = DrawnSymbolDrawGuides::editorModel(symbol);
    const auto path = symbol->symbolPath(regular);
    ASSERT_TRUE(path);
    const GkRect box = GkPathGetBoundingBox(path->path().get());
    const auto near = path->normalize({box.origin.x + box.size.width / 2, box.origin.y + 0.2 * box.size.height});
    ASSERT_TRUE(near);
    // A proposal changes nothing yet; its two parts are passed to addTie, which makes the edit.
    const auto proposal = model->proposedTie(*near, "bar", std::nullopt, false);
    ASSERT_TRUE(proposal);
    ASSERT_TRUE(model->addTie(proposal->first, proposal->second, "bar", std::nullopt));
    EXPECT_EQ(barTies(*symbol).size(), 1u);
    // Undoes until nothing is left and not just one step. The shared pointer keeps the symbol
    // readable whatever the steps do to the library.
    while (undo.canUndo())
        undo.undo();
    EXPECT_TRUE(barTies(*symbol).empty());
    // The whole annotation must match, so undo may leave no trace beside the removed tie.
    EXPECT_EQ(symbol->unifiedAnnotation(), before);
}

} // namespace
