// The gallery's editing canvas in the whole window: Edit ▸ Select All picks
// every subpath of the symbol shown (in that window only), the layer list
// and the canvas share the selection, and ties drawn on the canvas play in
// the inspector's animation tab and are there again after the library is
// opened anew.
#include "Tessary/shell/annotation/AnnotationArea.h"
#include "Tessary/shell/gallery/DrawnSymbolEditingCanvas.h"
#include "Tessary/shell/gallery/GalleryViewController.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "TessaryShared/animation/DrawAnimator.h"
#include "TessaryShared/editor/AnnotationList.h"
#include "TessaryShared/editor/EditingCanvas.h"
#include "TessaryShared/inspector/AnimatingInspector.h"
#include "TessaryShared/overlays/RailRoadTieEditor.h"
#include "TessaryShared/overlays/RailRoadTieEditorToolbar.h"
#include "TessaryShared/overlays/SymbolOverlayViewModel.h"
#include "TessaryShared/views/RenderingModePreview.h"
#include "TessaryShared/tests/views/WidgetDriving.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using AppTestSupport::WindowHarness;
using TessaryShared::AnnotationSelectionSet;

// The window's Select All as its menu item sends it.
void selectAllFromTheMenu(WindowHarness &harness)
{
    QAction *item = harness.window->context().commands().makeItem("selectAll:", harness.window.get());
    item->trigger();
    delete item;
    pumpEvents();
}

void showInGallery(WindowHarness &harness, const TskSymbolPtr &symbol)
{
    NavigationModel &navigation = harness.navigation();
    navigation.setDisplayMode(DisplayMode::gallery);
    navigation.setSidebarSelection(SidebarSelection::allCustomSymbols());
    pumpEvents();
    navigation.setSelectedSymbols({symbol});
    pumpEvents();
}

DrawnSymbolEditingCanvas *editingCanvas(WindowHarness &harness)
{
    return harness.window->shownEditingCanvas();
}

AnnotationSelectionSet selectionIn(WindowHarness &harness)
{
    const auto model = harness.navigation().annotationModel();
    return model ? model->unifiedSelection() : AnnotationSelectionSet{};
}

using GalleryEditingWindow = AppTest;

TEST_F(GalleryEditingWindow, SelectAllPicksEverySubpathOfTheEditedSymbolInItsOwnWindowOnly)
{
    // Two windows over one library, both editing the same symbol.
    auto library = CustomSymbolFixture::RecordingManager::make();
    const auto ring = library->drawn("ring", CustomSymbolFixture::ringAndDotTemplate());
    WindowHarness first(AppTestSupport::fixtureResources(), AppTestSupport::inMemoryMakers(library));
    WindowHarness second(AppTestSupport::fixtureResources(), AppTestSupport::inMemoryMakers(library));
    first.show();
    second.show();
    showInGallery(first, ring);
    showInGallery(second, ring);
    ASSERT_TRUE(editingCanvas(first) && editingCanvas(second));
    EXPECT_EQ(editingCanvas(first)->sessionID(), editingCanvas(second)->sessionID()) << "one symbol, one session";

    // The strip has the focus, as after a click on its cell.
    first.window->browserContainer()->galleryViewController()->focusView()->setFocus();
    selectAllFromTheMenu(first);
    EXPECT_EQ(selectionIn(first).size(), 3u) << "the ring's outline, its hole and the dot";
    EXPECT_TRUE(selectionIn(second).empty()) << "the other window keeps its selection";
    EXPECT_EQ(first.navigation().selectedSymbols(), std::vector<TskSymbolPtr>{ring}) << "no symbols selected instead";

    // Shown in the grid, Select All selects the shown symbols again.
    first.window->browserContainer()->galleryViewController()->focusView()->clearFocus();
    second.navigation().setDisplayMode(DisplayMode::grid);
    pumpEvents();
    EXPECT_FALSE(editingCanvas(second));
    selectAllFromTheMenu(second);
    EXPECT_EQ(second.navigation().selectedKeys().size(), second.navigation().filteredKeys().size());
}

TEST_F(GalleryEditingWindow, TheCanvasAndTheLayerListShareTheSelection)
{
    std::optional<WindowHarness> harness(std::in_place);
    harness->show();
    CustomSymbolManager &library = *harness->models().customSymbolManager;
    const auto ring = std::dynamic_pointer_cast<DrawnSymbol>(library.symbol(library.makeNewDrawnSymbol(
        "ring", std::nullopt, CustomSymbolFixture::ringAndDotTemplate(), true, std::nullopt)));
    ASSERT_TRUE(ring);
    showInGallery(*harness, ring);
    DrawnSymbolEditingCanvas *editor = editingCanvas(*harness);
    ASSERT_TRUE(editor);
    auto *pane = dynamic_cast<AnnotationPane *>(harness->window->area<InspectorArea>().sidebar().lowerPane());
    ASSERT_TRUE(pane && pane->list());
    EXPECT_EQ(pane->model(), editor->model()) << "one annotation model for the list and the canvas";

    TessaryShared::SubpathCanvas &canvas = *editor->editingCanvas().subpathCanvas();
    const TessaryShared::CanvasSubpath dot = canvas.subpaths().back();
    AppTestSupport::clickThrough(*editor, canvas.mapTo(editor, dot.bounds.center().toPoint()));
    pumpEvents();
    ASSERT_EQ(selectionIn(*harness).size(), 1u);
    // The layer's row opened, the subpath's row shows the pick.
    const TessaryShared::AnnotationSelection picked = *selectionIn(*harness).begin();
    TessaryShared::LayerOutline &outline = *pane->list()->outline();
    QTreeWidgetItem *layer = outline.itemFor(picked.layerID());
    ASSERT_NE(layer, nullptr);
    outline.expandItem(layer);
    pumpEvents();
    QTreeWidgetItem *row = outline.itemFor(picked.layerID(), picked.subpathIndex());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isSelected()) << "the outline shows the subpath picked on the canvas";
    EXPECT_EQ(outline.selectedItems().size(), 1);
}

// The bar's draw-on in the animation tab's first preview, at half its
// runtime: how many pixels of the bar's middle row are drawn in its left and
// right parts.
struct HalfDraw {
    int left = 0;
    int right = 0;
    friend bool operator==(const HalfDraw &, const HalfDraw &) = default;
};

HalfDraw playHalfway(WindowHarness &harness, const DrawnSymbol &bar, double &now)
{
    RightSidebarView &sidebar = harness.window->area<InspectorArea>().sidebar();
    QTest::mouseClick(sidebar.animatingInspector().playButton(), Qt::LeftButton);
    pumpEvents();
    EXPECT_TRUE(sidebar.allModesPreview());
    if (!sidebar.allModesPreview())
        return {};
    TessaryShared::SymbolView &view = sidebar.allModesPreview()->symbolView(0);
    const auto animator = harness.models().rightSidebarModel->animatingModel().makeAnimation();
    const auto info = view.renderingInfo();
    const auto start = view.animationStartTime();
    EXPECT_TRUE(animator && info && start);
    if (!animator || !info || !start)
        return {};
    // Half way through the draw itself, after the preview's lead-in.
    const TessaryShared::SymbolAnimationContext context(*info, std::nullopt, bar.drawCache(), false);
    const double played = animator->makeAnimation(context).runtime.duration();
    const double draw = TessaryShared::DrawAnimator().makeAnimation(context).runtime.duration();
    now = *start + played - draw / 2;

    QImage image(view.size() * 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(2, 2);
        view.drawFrame(painter, now);
    }
    const GkRect box = GkPathGetBoundingBox(info->symbolPath.path().get());
    const double y = box.origin.y + box.size.height / 2;
    const QColor background = image.pixelColor(1, 1);
    HalfDraw half;
    for (const auto &[from, to, count] : {std::tuple{0.05, 0.45, &half.left}, {0.55, 0.95, &half.right}}) {
        const GkPoint a = GkPointApplyAffineTransform({box.origin.x + from * box.size.width, y}, info->transform);
        const GkPoint b = GkPointApplyAffineTransform({box.origin.x + to * box.size.width, y}, info->transform);
        for (int x = int(std::ceil(a.x * 2)); x < int(b.x * 2); ++x) {
            const QColor pixel = image.pixelColor(std::clamp(x, 0, image.width() - 1),
                                                  std::clamp(int(a.y * 2), 0, image.height() - 1));
            *count += std::abs(pixel.lightness() - background.lightness()) > 60 || pixel.alpha() != background.alpha();
        }
    }
    return half;
}

std::vector<TessaryShared::RailRoadTie> regularTies(const DrawnSymbol &symbol)
{
    std::vector<TessaryShared::RailRoadTie> ties;
    const auto regular = TessaryShared::SymbolRenderingMetrics::drawConfig(TessaryShared::MainWeight::regular);
    for (const auto &[id, section] : symbol.unifiedAnnotation().drawRailRoadTiesPerLayer(regular))
        ties.insert(ties.end(), section.ties.begin(), section.ties.end());
    return ties;
}

TEST_F(GalleryEditingWindow, TiesDrawnOnTheCanvasPlayInTheAnimationTabAndStayAfterAReload)
{
    std::optional<WindowHarness> harness(std::in_place);
    harness->show();
    auto now = std::make_shared<double>(1000);
    harness->window->context().animationClock().setTimeSource([now] { return *now; });
    CustomSymbolManager &library = *harness->models().customSymbolManager;
    const Platform::Uuid uuid =
        library.makeNewDrawnSymbol("bar", std::nullopt, CustomSymbolFixture::barTemplate(), true, std::nullopt);
    const auto bar = std::dynamic_pointer_cast<DrawnSymbol>(library.symbol(uuid));
    ASSERT_TRUE(bar);
    showInGallery(*harness, bar);

    // Draw On, chosen in the animation tab.
    RightSidebarView &sidebar = harness->window->area<InspectorArea>().sidebar();
    QTest::mouseClick(&sidebar.tabButton(RightSidebarTabMode::animation), Qt::LeftButton);
    pumpEvents();
    WidgetTesting::chooseItem(*sidebar.animatingInspector().presetMenu(), QStringLiteral("Draw On"));
    pumpEvents();
    const HalfDraw untied = playHalfway(*harness, *bar, *now);
    EXPECT_GT(untied.left + untied.right, 0) << "the bar is drawn half way";

    // On the canvas: the bar picked, add mode on, two ties clicked in.
    DrawnSymbolEditingCanvas *editor = editingCanvas(*harness);
    ASSERT_TRUE(editor);
    TessaryShared::SubpathCanvas &canvas = *editor->editingCanvas().subpathCanvas();
    ASSERT_EQ(canvas.subpaths().size(), 1u);
    const QRectF box = canvas.subpaths().front().bounds;
    AppTestSupport::clickThrough(*editor, canvas.mapTo(editor, box.center().toPoint()));
    pumpEvents();
    TessaryShared::RailRoadTieEditor &tieEditor = editor->tieEditor();
    ASSERT_TRUE(tieEditor.isVisible()) << "draw on with the bar picked edits its draw guides";
    // The canvas takes no edits while the preview it started plays.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return editor->overlayModel()->isAnimating.get() != true; }));
    QTest::mouseClick(tieEditor.toolbar()->addTiesToggle(), Qt::LeftButton);
    pumpEvents();
    ASSERT_TRUE(tieEditor.isAddingTies());
    // Near either end of the part of the bar the canvas shows (it runs wider).
    const QRectF shown = box.intersected(QRectF(canvas.rect()));
    for (const double fraction : {0.1, 0.9}) {
        const QPoint at = canvas.mapTo(editor, QPointF(shown.left() + fraction * shown.width(),
                                                       shown.top() + 0.2 * shown.height()).toPoint());
        AppTestSupport::moveThrough(*editor, at); // the ghost of the tie follows the pointer
        AppTestSupport::clickThrough(*editor, at);
        pumpEvents();
    }
    ASSERT_EQ(regularTies(*bar).size(), 2u);

    const HalfDraw tied = playHalfway(*harness, *bar, *now);
    EXPECT_NE(tied, untied) << "the new ties steer the draw-on";
    EXPECT_LT(std::min(tied.left, tied.right), std::max(tied.left, tied.right) - 5)
        << "drawn from one tie, the other end lags: " << tied.left << " " << tied.right;

    // With a tie chosen, a Backspace typed in the inspector's text field
    // edits the field, not the ties.
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return editor->overlayModel()->isAnimating.get() != true; }));
    QTest::mouseClick(tieEditor.toolbar()->addTiesToggle(), Qt::LeftButton);
    pumpEvents();
    ASSERT_FALSE(tieEditor.isAddingTies());
    ASSERT_FALSE(tieEditor.tieItems().empty());
    AppTestSupport::clickThrough(*editor, tieEditor.mapTo(editor, tieEditor.tieItems().front().midpoint().toPoint()));
    pumpEvents();
    ASSERT_EQ(tieEditor.activeTieIDs().size(), 1u);
    // The delay's field shows once the preview repeats.
    WidgetTesting::chooseItem(*sidebar.animatingInspector().repeatPicker(), 1);
    pumpEvents();
    QLineEdit *field = sidebar.animatingInspector().delayField();
    ASSERT_TRUE(field && field->isVisible());
    field->setFocus();
    field->setText(QStringLiteral("12"));
    field->setCursorPosition(2);
    QTest::keyClick(field, Qt::Key_Backspace);
    pumpEvents();
    EXPECT_EQ(field->text(), QStringLiteral("1"));
    EXPECT_EQ(regularTies(*bar).size(), 2u) << "no tie deleted";

    // Saved with the symbol: there again when the library is opened anew.
    pumpEvents();
    harness.reset();
    harness.emplace();
    harness->show();
    const auto reopened = std::dynamic_pointer_cast<DrawnSymbol>(harness->models().customSymbolManager->symbol(uuid));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(regularTies(*reopened).size(), 2u);
}

} // namespace
