// The gallery's editing canvas in the whole window: Edit ▸ Select All picks
// every subpath of the symbol shown (in that window only), the layer list
// and the canvas share the selection (a subpath picked on the canvas
// scrolls into view in the list), ties drawn on the canvas play in the
// inspector's animation tab and are there again after the library is
// opened anew, a marquee picks ties, a subpath given a layer of its own (by
// a move or a split) or dragged onto another layer in the list leaves the
// ties of the others drawn as before, the rotation
// anchor's edits are undone and redone across the canvas's re-reads, and
// Delete and Backspace delete what has the keyboard focus; Ctrl+Z undoes a
// command of the canvas's menu; a search that keeps the symbol selected keeps
// its editors and what is picked in them. Pointer and keys go to the window as the
// window system sends them, routed by the window itself.
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/shell/annotation/AnnotationArea.h"
#include "Tessary/shell/collections/CollectionsArea.h"
#include "Tessary/shell/gallery/CanvasWrapper.h"
#include "Tessary/shell/gallery/GalleryViewController.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/shell/toolbar/MainToolbar.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/WindowHarness.h"
#include "Tessary/tests/support/WindowBrowsers.h"
#include "TessaryShared/animation/DrawAnimator.h"
#include "TessaryShared/animation/DrawPass.h"
#include "TessaryShared/editor/AnnotationList.h"
#include "TessaryShared/editor/EditingCanvas.h"
#include "TessaryShared/inspector/AnimatingInspector.h"
#include "TessaryShared/overlays/RailRoadTieEditor.h"
#include "TessaryShared/overlays/RailRoadTieEditorToolbar.h"
#include "TessaryShared/overlays/RotationAnchorView.h"
#include "TessaryShared/overlays/SymbolOverlayMenuView.h"
#include "TessaryShared/overlays/SymbolOverlayView.h"
#include "TessaryShared/overlays/SymbolOverlayViewModel.h"
#include "TessaryShared/views/RenderingModePreview.h"
#include "TessaryShared/tests/views/WidgetDriving.h"

#include <QAction>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using AppTestSupport::WindowHarness;
using AppTestSupport::WindowInput;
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

CanvasWrapper *editingCanvas(WindowHarness &harness)
{
    return AppTestSupport::shownEditingCanvas(*harness.window);
}

AnnotationSelectionSet selectionIn(WindowHarness &harness)
{
    const auto model = harness.navigation().annotationModel();
    return model ? model->unifiedSelection() : AnnotationSelectionSet{};
}

// A ring-and-dot drawn symbol made in the window's library and shown in the
// gallery, with the editing canvas and the layer list's pane it gets.
struct EditedRing {
    std::shared_ptr<DrawnSymbol> ring;
    CanvasWrapper *editor = nullptr;
    AnnotationPane *pane = nullptr;
};

EditedRing editRingInGallery(WindowHarness &harness, const std::string &name)
{
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    EditedRing edited;
    edited.ring = std::dynamic_pointer_cast<DrawnSymbol>(library.symbol(library.makeNewDrawnSymbol(
        name, std::nullopt, CustomSymbolFixture::ringAndDotTemplate(), true, std::nullopt)));
    if (!edited.ring)
        return edited;
    showInGallery(harness, edited.ring);
    edited.editor = editingCanvas(harness);
    edited.pane = dynamic_cast<AnnotationPane *>(harness.window->area<InspectorArea>().sidebar().lowerPane());
    return edited;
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
    const auto [ring, editor, pane] = editRingInGallery(*harness, "ring");
    ASSERT_TRUE(ring);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(pane && pane->list());
    EXPECT_EQ(pane->model(), editor->model()) << "one annotation model for the list and the canvas";

    TessaryShared::AnnotationCanvas &canvas = *editor->editingCanvas().annotationCanvas();
    const TessaryShared::CanvasSubpath dot = canvas.subpaths().back();
    AppTestSupport::clickThrough(*editor, canvas.mapTo(editor, dot.bounds.center().toPoint()));
    pumpEvents();
    ASSERT_EQ(selectionIn(*harness).size(), 1u);
    // The layer's row opened, the subpath's row shows the pick.
    const TessaryShared::AnnotationSelection picked = *selectionIn(*harness).begin();
    TessaryShared::AnnotationOutlineViewController &outline = *pane->list()->outline();
    QTreeWidgetItem *layer = outline.itemFor(picked.layerID());
    ASSERT_NE(layer, nullptr);
    outline.expandItem(layer);
    pumpEvents();
    QTreeWidgetItem *row = outline.itemFor(picked.layerID(), picked.subpathIndex());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isSelected()) << "the outline shows the subpath picked on the canvas";
    EXPECT_EQ(outline.selectedItems().size(), 1);
}

// Typing in the search field sets the selection again at every key; while
// the edited symbol stays selected, its annotation model, the layer list and
// the canvas made for it stay, and so does the subpath picked on the canvas.
TEST_F(GalleryEditingWindow, ASearchThatKeepsTheSymbolSelectedKeepsItsEditorsAndThePick)
{
    std::optional<WindowHarness> harness(std::in_place);
    harness->show();
    const auto [ring, editor, pane] = editRingInGallery(*harness, "zorbring");
    ASSERT_TRUE(ring);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(pane && pane->list());
    TessaryShared::AnnotationList *list = pane->list();
    const std::shared_ptr<AnnotationModel> model = harness->navigation().annotationModel();
    ASSERT_TRUE(model);
    TessaryShared::AnnotationCanvas &canvas = *editor->editingCanvas().annotationCanvas();
    const TessaryShared::CanvasSubpath dot = canvas.subpaths().back();
    AppTestSupport::clickThrough(*editor, canvas.mapTo(editor, dot.bounds.center().toPoint()));
    pumpEvents();
    const AnnotationSelectionSet picked = selectionIn(*harness);
    ASSERT_EQ(picked.size(), 1u);

    QLineEdit *field = harness->window->toolbar()->searchField();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    for (const char key : std::string("zorb")) {
        SCOPED_TRACE(std::string("typed ") + key);
        QTest::keyClick(field, key);
        pumpEvents();
        ASSERT_EQ(harness->navigation().selectedSymbols(), std::vector<TskSymbolPtr>{ring})
            << "the search still shows the symbol, selected";
        EXPECT_EQ(harness->navigation().annotationModel(), model) << "the same model";
        EXPECT_EQ(editingCanvas(*harness), editor) << "the canvas is not made anew";
        EXPECT_EQ(harness->window->area<InspectorArea>().sidebar().lowerPane(), pane);
        EXPECT_EQ(pane->list(), list) << "the layer list is not made anew";
        EXPECT_EQ(selectionIn(*harness), picked) << "the subpath stays picked";
    }
    EXPECT_EQ(harness->navigation().searchString(), "zorb");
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
    CanvasWrapper *editor = editingCanvas(*harness);
    ASSERT_TRUE(editor);
    TessaryShared::AnnotationCanvas &canvas = *editor->editingCanvas().annotationCanvas();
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

// A window with its menus (so the Edit menu's shortcuts are there), active,
// showing a drawn bar in the gallery with the inspector on its animation tab.
// (Or another drawn symbol, made of the template given.)
struct BarWindow {
    explicit BarWindow(const std::string &templateData = CustomSymbolFixture::barTemplate())
    {
        harness.showWithMenus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(harness.window.get(), 5 * 60 * 1000));
        CustomSymbolManager &library = *harness.models().customSymbolManager;
        bar = std::dynamic_pointer_cast<DrawnSymbol>(library.symbol(
            library.makeNewDrawnSymbol("bar", std::nullopt, templateData, true, std::nullopt)));
        EXPECT_TRUE(bar);
        showInGallery(harness, bar);
        QTest::mouseClick(&sidebar().tabButton(RightSidebarTabMode::animation), Qt::LeftButton);
        pumpEvents();
    }

    RightSidebarView &sidebar() { return harness.window->area<InspectorArea>().sidebar(); }
    CanvasWrapper *editor() { return editingCanvas(harness); }
    void choosePreset(const char *title)
    {
        WidgetTesting::chooseItem(*sidebar().animatingInspector().presetMenu(), QString::fromLatin1(title));
        pumpEvents();
        // The canvas takes no edits while the preview it started plays.
        ASSERT_TRUE(editor());
        ASSERT_TRUE(AppTestSupport::waitUntil([&] { return editor()->overlayModel()->isAnimating.get() != true; }));
    }
    // The layers the window shows and edits: a new symbol is shown a default one.
    std::size_t layerCount()
    {
        const auto &model = harness.navigation().annotationModel();
        return model ? model->editedAnnotation().layerTree.layerSet().layers.size() : 0;
    }
    QMessageBox *deleteAlert() const { return harness.window->area<CollectionsArea>().deleteConfirmation(); }

    // Draw On with the bar picked on the canvas and a tie near each end of
    // it, added as a person adds them.
    void addTwoTies()
    {
        choosePreset("Draw On");
        CanvasWrapper &canvas = *editor();
        TessaryShared::AnnotationCanvas &subpaths = *canvas.editingCanvas().annotationCanvas();
        ASSERT_EQ(subpaths.subpaths().size(), 1u);
        const QRectF box = subpaths.subpaths().front().bounds;
        input.click(subpaths, box.center());
        TessaryShared::RailRoadTieEditor &ties = canvas.tieEditor();
        ASSERT_TRUE(ties.isVisible());
        input.click(*ties.toolbar()->addTiesToggle(), ties.toolbar()->addTiesToggle()->rect().center());
        ASSERT_TRUE(ties.isAddingTies());
        const QRectF shown = box.intersected(QRectF(subpaths.rect()));
        for (const double fraction : {0.15, 0.85}) {
            const QPointF point(shown.left() + fraction * shown.width(), shown.top() + 0.3 * shown.height());
            input.move(ties, ties.mapFrom(&subpaths, point));
            ASSERT_TRUE(ties.ghost()) << "the ghost tie follows the pointer";
            input.click(ties, ties.mapFrom(&subpaths, point));
        }
        ASSERT_EQ(regularTies(*bar).size(), 2u);
        input.key(Qt::Key_Escape);
        ASSERT_FALSE(ties.isAddingTies());
    }

    // A click on the thumbnail of the bar's layer's row in the layer list,
    // which takes the focus and picks the layer.
    void pickTheLayerByItsRow()
    {
        auto *pane = dynamic_cast<AnnotationPane *>(sidebar().lowerPane());
        ASSERT_TRUE(pane && pane->list());
        TessaryShared::AnnotationOutlineViewController &outline = *pane->list()->outline();
        auto *row = dynamic_cast<TessaryShared::LayerOutlineCell *>(outline.rowFor(outline.topLevelItem(0)));
        ASSERT_TRUE(row && row->thumbnail());
        input.click(*row->thumbnail(), row->thumbnail()->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), &outline);
        const AnnotationSelectionSet picked = selectionIn(harness);
        ASSERT_EQ(picked.size(), 1u);
        ASSERT_EQ(picked.begin()->kind(), TessaryShared::AnnotationSelection::Case::layer);
    }

    WindowHarness harness;
    WindowInput input{*harness.window};
    std::shared_ptr<DrawnSymbol> bar;
};

// Delete and Backspace act on what has the focus: the layer row in the
// list, the tie on the canvas; only in the browser do they ask to delete
// the symbol.
TEST_F(GalleryEditingWindow, DeleteAndBackspaceDeleteWhatHasTheFocus)
{
    enum class Focus { layerRow, tie, browser };
    struct Case {
        const char *name;
        Focus focus;
        Qt::Key key;
    };
    for (const Case &c : {Case{"layer row, Delete", Focus::layerRow, Qt::Key_Delete},
                          Case{"layer row, Backspace", Focus::layerRow, Qt::Key_Backspace},
                          Case{"tie, Delete", Focus::tie, Qt::Key_Delete},
                          Case{"tie, Backspace", Focus::tie, Qt::Key_Backspace},
                          Case{"browser, Delete", Focus::browser, Qt::Key_Delete}}) {
        SCOPED_TRACE(c.name);
        BarWindow w;
        ASSERT_TRUE(w.editor());
        ASSERT_EQ(w.layerCount(), 1u);
        std::size_t ties = 0;
        switch (c.focus) {
        case Focus::layerRow: {
            auto *pane = dynamic_cast<AnnotationPane *>(w.sidebar().lowerPane());
            ASSERT_TRUE(pane && pane->list());
            TessaryShared::AnnotationOutlineViewController &outline = *pane->list()->outline();
            ASSERT_GT(outline.topLevelItemCount(), 0);
            // On the row's thumbnail, clear of its controls.
            auto *row = dynamic_cast<TessaryShared::LayerOutlineCell *>(outline.rowFor(outline.topLevelItem(0)));
            ASSERT_TRUE(row && row->thumbnail());
            w.input.click(*row->thumbnail(), row->thumbnail()->rect().center());
            ASSERT_EQ(QApplication::focusWidget(), &outline);
            ASSERT_EQ(selectionIn(w.harness).size(), 1u);
            break;
        }
        case Focus::tie: {
            w.addTwoTies();
            if (HasFatalFailure())
                return;
            TessaryShared::RailRoadTieEditor &editor = w.editor()->tieEditor();
            w.input.click(editor, editor.tieItems().front().midpoint());
            ASSERT_EQ(editor.activeTieIDs().size(), 1u);
            ties = 2;
            break;
        }
        case Focus::browser:
            w.harness.window->browserContainer()->galleryViewController()->focusView()->setFocus();
            pumpEvents();
            break;
        }
        w.input.key(c.key);
        if (c.focus == Focus::browser) {
            ASSERT_NE(w.deleteAlert(), nullptr) << "Delete in the browser deletes symbols";
            EXPECT_EQ(w.deleteAlert()->text(), "Are you sure you want to delete 1 custom symbol?");
            w.deleteAlert()->reject();
            pumpEvents();
            continue;
        }
        EXPECT_EQ(w.deleteAlert(), nullptr) << "not a word about deleting the symbol";
        EXPECT_TRUE(w.harness.models().customSymbolManager->symbol(w.bar->uuid())) << "the symbol stays";
        EXPECT_EQ(w.layerCount(), c.focus == Focus::layerRow ? 0u : 1u);
        EXPECT_EQ(regularTies(*w.bar).size(), c.focus == Focus::tie ? ties - 1 : ties);
        // Return after the key, as a person confirming an alert would, changes nothing more.
        w.input.key(Qt::Key_Return);
        EXPECT_TRUE(w.harness.models().customSymbolManager->symbol(w.bar->uuid()));
    }
}

// A marquee dragged from the empty canvas over both ties of the picked layer
// makes both active and keeps the layer picked, whether it was picked on the
// canvas or by its row in the layer list; Delete then removes them.
TEST_F(GalleryEditingWindow, AMarqueeOverTiesPicksThem)
{
    for (const bool byRow : {false, true}) {
        SCOPED_TRACE(byRow ? "layer picked by its row" : "layer picked on the canvas");
        BarWindow w;
        w.addTwoTies();
        if (HasFatalFailure())
            return;
        if (byRow) {
            w.pickTheLayerByItsRow();
            if (HasFatalFailure())
                return;
        }
        const AnnotationSelectionSet picked = selectionIn(w.harness);
        TessaryShared::RailRoadTieEditor &editor = w.editor()->tieEditor();
        const std::vector<TessaryShared::TieViewItem> items = editor.tieItems();
        ASSERT_EQ(items.size(), 2u);
        QRectF around;
        for (const auto &item : items)
            around = around.united(QRectF(item.start, item.end).normalized());
        const QPointF from = around.topLeft() - QPointF(15, 15), to = around.bottomRight() + QPointF(15, 15);
        TessaryShared::AnnotationCanvas &canvas = *w.editor()->editingCanvas().annotationCanvas();
        ASSERT_FALSE(canvas.subpathAt(canvas.mapFrom(w.editor(), editor.mapTo(w.editor(), from.toPoint()))))
            << "the marquee starts on the empty canvas";
        w.input.drag(editor, from, to);
        EXPECT_EQ(editor.activeTieIDs().size(), 2u);
        EXPECT_EQ(selectionIn(w.harness), picked) << "the layer stays picked";
        w.input.key(Qt::Key_Delete);
        EXPECT_TRUE(regularTies(*w.bar).empty());
    }
}

// The layer of a subpath as the symbol stores it.
std::optional<TessaryShared::Layer<TessaryShared::UnifiedLayerInfo>>
layerHolding(const TessaryShared::UnifiedSymbolAnnotation &annotation, TessaryShared::SubpathIndex index)
{
    for (const auto &[id, layer] : annotation.layerTree.layers(annotation.layerTree.rootID()))
        if (layer.subpathIndices.contains(index))
            return layer;
    return std::nullopt;
}

// The subpath of the symbol that the draw-on draws each tie on at a master,
// rendered with the inspector's renderer; the ties by name, their linked ids
// named in `names`.
using DrawnOn = std::map<std::string, std::int64_t>;
DrawnOn drawnOn(WindowHarness &harness, const DrawnSymbol &symbol, TessaryShared::MainWeight master,
                const std::map<Platform::Uuid, std::string> &names)
{
    const auto info = harness.models().rightSidebarModel->renderingModel().render(
        symbol, TessaryShared::SymbolRenderingMetrics::drawConfig(master));
    if (!info) {
        ADD_FAILURE() << "no rendering";
        return {};
    }
    const TessaryShared::DrawSpec::DrawPassResult pass =
        TessaryShared::DrawSpec::drawPass(*info, *symbol.drawCache(), nullptr);
    DrawnOn result;
    for (const auto &[layer, data] : pass.layerDataByIndex) {
        const TessaryShared::SubpathIndexSet *shape =
            info->constructedLayerSet().layers.at(static_cast<std::size_t>(layer)).shape.subpathIndicesIfAny();
        const std::vector<TessaryShared::SubpathIndex> indices(shape->begin(), shape->end());
        for (const TessaryShared::DrawSpec::SubpathData &subpath : data.subpaths)
            for (const auto &drawn : subpath.keyFrameData)
                for (const TessaryShared::RailRoadTie &tie : subpath.ties)
                    if (tie.id == drawn.tieID)
                        result.emplace(names.contains(tie.linkedID) ? names.at(tie.linkedID) : "another tie",
                                       indices.at(static_cast<std::size_t>(subpath.subpathIndex)).rawValue);
    }
    return result;
}

// The ring-and-dot symbol in the window under Draw On, with ties on the
// ring's outline (two), on its hole and on the dot inside the hole, each
// placed with its subpath picked on the canvas as a person places them.
struct TiedRing {
    BarWindow w{CustomSymbolFixture::ringAndDotTemplate()};
    TessaryShared::AnnotationCanvas *subpaths = nullptr;
    TessaryShared::RailRoadTieEditor *ties = nullptr;
    QRectF outline, hole, dot;
    // In the hole, left of the dot: where a click picks the hole.
    QPointF inHole;
    // The ties' linked ids, by the names the checks use.
    std::map<Platform::Uuid, std::string> names;
    // Where the draw-on draws each tie with every subpath in the ring's layer.
    const DrawnOn placed{{"outline's first", 0}, {"outline's second", 0}, {"hole's", 1}, {"dot's", 2}};

    // A click where a person sees the point of the canvas.
    void click(QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        if (ties->isVisible())
            w.input.click(*ties, ties->mapFrom(subpaths, at), button);
        else
            w.input.click(*subpaths, at, button);
    }

    void placeTies()
    {
        using TessaryShared::SubpathIndex;
        w.choosePreset("Draw On");
        ASSERT_TRUE(w.editor());
        CanvasWrapper &canvas = *w.editor();
        subpaths = canvas.editingCanvas().annotationCanvas();
        ties = &canvas.tieEditor();
        const auto bounds = [&](int index) {
            for (const TessaryShared::CanvasSubpath &subpath : subpaths->subpaths())
                if (subpath.index == SubpathIndex(index))
                    return subpath.bounds;
            ADD_FAILURE() << "no subpath " << index;
            return QRectF();
        };
        outline = bounds(0), hole = bounds(1), dot = bounds(2);
        ASSERT_TRUE(outline.contains(hole) && hole.contains(dot));
        // On the ring's band, left of the hole: above it and below it; in the
        // hole, left of the dot and in its corner (a tie there keeps clear of
        // the dot); the dot's middle.
        const double band = (outline.left() + hole.left()) / 2;
        const QPointF above(band, (outline.top() + hole.top()) / 2), below(band, (hole.bottom() + outline.bottom()) / 2);
        inHole = QPointF(hole.left() + 0.15 * hole.width(), hole.center().y());
        const QPointF holeCorner(hole.left() + 0.12 * hole.width(), hole.top() + 0.12 * hole.height());
        // The subpath picked, then a tie added at each point as a person adds them.
        const auto place = [&](QPointF pick, std::initializer_list<QPointF> points) {
            click(pick);
            ASSERT_TRUE(ties->isVisible());
            w.input.click(*ties->toolbar()->addTiesToggle(), ties->toolbar()->addTiesToggle()->rect().center());
            ASSERT_TRUE(ties->isAddingTies());
            for (const QPointF &point : points) {
                w.input.move(*ties, ties->mapFrom(subpaths, point));
                ASSERT_TRUE(ties->ghost()) << "the ghost tie follows the pointer";
                w.input.click(*ties, ties->mapFrom(subpaths, point));
            }
            w.input.key(Qt::Key_Escape);
            ASSERT_FALSE(ties->isAddingTies());
        };
        for (const auto &[pick, points] : {std::pair{above, std::initializer_list<QPointF>{above, below}},
                                           {inHole, {holeCorner}},
                                           {dot.center(), {dot.center()}}}) {
            place(pick, points);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        // The ties by the subpath each was placed for, by linked id.
        std::map<std::int64_t, std::vector<Platform::Uuid>> byPick;
        for (const TessaryShared::RailRoadTie &tie : regularTies(*w.bar))
            byPick[tie.favoredSubpathIndex.value_or(-1)].push_back(tie.linkedID);
        ASSERT_EQ(byPick[0].size(), 2u);
        ASSERT_EQ(byPick[1].size(), 1u);
        ASSERT_EQ(byPick[2].size(), 1u);
        names = {{byPick[0][0], "outline's first"}, {byPick[0][1], "outline's second"}, {byPick[1][0], "hole's"},
                 {byPick[2][0], "dot's"}};
        for (const TessaryShared::MainWeight master : TessaryShared::MainWeight::allCases())
            ASSERT_EQ(drawnOn(master), placed) << "master " << int(master);
    }

    DrawnOn drawnOn(TessaryShared::MainWeight master) { return ::drawnOn(w.harness, *w.bar, master, names); }

    // The ties of a layer at a master: their names and favoured subpaths.
    std::map<std::string, std::int64_t> favoured(const TessaryShared::Layer<TessaryShared::UnifiedLayerInfo> &layer,
                                                 TessaryShared::MainWeight master) const
    {
        std::map<std::string, std::int64_t> result;
        for (const TessaryShared::RailRoadTie &tie : layer.info.drawRailRoadTies[master].ties)
            result.emplace(names.contains(tie.linkedID) ? names.at(tie.linkedID) : "another tie",
                           tie.favoredSubpathIndex.value_or(-1));
        return result;
    }

    // The symbol's record on disk, once the library wrote it.
    TessaryShared::UnifiedSymbolAnnotation stored()
    {
        CustomSymbolManager &library = *w.harness.models().customSymbolManager;
        library.flushQueuedWrites();
        library.waitForPendingWrites();
        std::ifstream in(dynamic_cast<LibraryCustomSymbolManager &>(library).customSymbolsURL() /
                         (w.bar->uuid().uuidString() + ".customsymbol") / "CustomSymbol.json");
        const DrawnSymbolInfo record = DrawnSymbolInfo::decoded(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        EXPECT_TRUE(record.annotations.unifiedTree);
        return record.annotations.unifiedTree.value_or(TessaryShared::UnifiedSymbolAnnotation());
    }

    // The item of the canvas's menu over the point, triggered.
    void chooseOnTheCanvas(QPointF at, const QString &title)
    {
        click(at, Qt::RightButton);
        ASSERT_TRUE(AppTestSupport::waitUntil([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }));
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == title)
                chosen = action;
        ASSERT_NE(chosen, nullptr) << title.toStdString();
        chosen->trigger();
        menu->close();
        pumpEvents();
    }

    void undo()
    {
        QAction *item = w.harness.window->context().commands().makeItem("undo:", w.harness.window.get());
        item->trigger();
        delete item;
        pumpEvents();
    }
};

// The hole, whose index lies below the dot's, picked on the canvas and given
// a layer of its own by the canvas's Move Selection to New Layer, the layer
// list's New Layer, or the canvas's Split Selection into New Layers. The
// ring's layer keeps the outline's and the dot's ties on every master, the
// dot's renumbered for the smaller layer, also on disk, and the draw-on draws
// each of them on its own subpath; the hole's tie goes with the hole, into
// the split's copy of the ring's layer, or away with a move, whose new layer
// starts without any. One undo brings back every tie as it was.
TEST_F(GalleryEditingWindow, GivingASubpathANewLayerKeepsTheTiesOfTheSubpathsThatStay)
{
    using TessaryShared::MainWeight;
    using TessaryShared::SubpathIndex;
    enum class Command { canvasMove, listNewLayer, canvasSplit };
    for (const Command command : {Command::canvasMove, Command::listNewLayer, Command::canvasSplit}) {
        const bool split = command == Command::canvasSplit;
        SCOPED_TRACE(command == Command::canvasMove     ? "the canvas's Move Selection to New Layer"
                     : command == Command::listNewLayer ? "the layer list's New Layer"
                                                        : "the canvas's Split Selection into New Layers");
        TiedRing r;
        r.placeTies();
        if (HasFatalFailure())
            return;
        const TessaryShared::UnifiedSymbolAnnotation beforeTheEdit = r.w.bar->unifiedAnnotation();

        // The hole picked on the canvas, then given its layer.
        r.click(r.inHole);
        ASSERT_EQ(selectionIn(r.w.harness).size(), 1u);
        ASSERT_EQ(selectionIn(r.w.harness).begin()->subpathIndex(), SubpathIndex(1));
        if (command == Command::listNewLayer) {
            auto *pane = dynamic_cast<AnnotationPane *>(r.w.sidebar().lowerPane());
            ASSERT_TRUE(pane && pane->list());
            QMenu *menu = pane->list()->addButton()->menu();
            QAction *newLayer = nullptr;
            for (QAction *action : menu->actions())
                if (action->text() == "New Layer")
                    newLayer = action;
            ASSERT_NE(newLayer, nullptr);
            newLayer->trigger();
            pumpEvents();
        } else {
            r.chooseOnTheCanvas(r.inHole, split ? "Split Selection into New Layers" : "Move Selection to New Layer");
            if (HasFatalFailure())
                return;
        }

        const auto check = [&](const TessaryShared::UnifiedSymbolAnnotation &annotation, const char *where) {
            SCOPED_TRACE(where);
            const auto ring = layerHolding(annotation, SubpathIndex(0));
            const auto hole = layerHolding(annotation, SubpathIndex(1));
            ASSERT_TRUE(ring && hole);
            EXPECT_EQ(ring->subpathIndices, TessaryShared::SubpathIndexSet({0, 2}));
            EXPECT_EQ(hole->subpathIndices, TessaryShared::SubpathIndexSet({1}));
            for (const MainWeight master : MainWeight::allCases()) {
                EXPECT_EQ(r.favoured(*ring, master), (std::map<std::string, std::int64_t>{
                                                         {"outline's first", 0}, {"outline's second", 0}, {"dot's", 1}}))
                    << "master " << int(master) << ": the outline's ties and the dot's, now the layer's second";
                if (split) {
                    EXPECT_EQ(r.favoured(*hole, master), (std::map<std::string, std::int64_t>{{"hole's", 0}}))
                        << "master " << int(master) << ": the split's layer keeps the tie of its subpath";
                }
            }
            if (!split) {
                EXPECT_TRUE(hole->info.drawRailRoadTies.isEmpty()) << "the new layer starts without ties";
            }
        };
        check(r.w.bar->unifiedAnnotation(), "the symbol");
        DrawnOn after{{"outline's first", 0}, {"outline's second", 0}, {"dot's", 2}};
        if (split)
            after.emplace("hole's", 1);
        for (const MainWeight master : MainWeight::allCases())
            EXPECT_EQ(r.drawnOn(master), after) << "master " << int(master);
        check(r.stored(), "its record");

        r.undo();
        EXPECT_EQ(r.w.bar->unifiedAnnotation(), beforeTheEdit) << "one undo brings every tie back";
        for (const MainWeight master : MainWeight::allCases())
            EXPECT_EQ(r.drawnOn(master), r.placed) << "master " << int(master);
    }
}

// What the drag an object starts carries: the offscreen display ends every
// drag at once, dropping nothing, and the drag is then deleted; what it
// carried is kept here to be dropped where the pointer lets go, as the
// window system would drop it.
class StartedDrag : public QObject {
public:
    explicit StartedDrag(QObject &source) { source.installEventFilter(this); }
    // Null until a drag ended.
    const QMimeData *data() const { return data_.get(); }
    Qt::DropActions actions() const { return actions_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Watched from when it is made (not yet a drag then) until it goes.
        if (event->type() == QEvent::ChildAdded)
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        if (event->type() == QEvent::DeferredDelete)
            if (const auto *drag = qobject_cast<QDrag *>(watched); drag && drag->mimeData()) {
                data_ = std::make_unique<QMimeData>();
                for (const QString &format : drag->mimeData()->formats())
                    data_->setData(format, drag->mimeData()->data(format));
                actions_ = drag->supportedActions();
            }
        return false;
    }

private:
    std::unique_ptr<QMimeData> data_;
    Qt::DropActions actions_;
};

// A row of the outline dragged with the mouse, pressed at `from` in it (a
// point of the viewport) and let go at `to`; whether the outline took the
// drop.
bool dragInTheOutline(WindowInput &input, TessaryShared::AnnotationOutlineViewController &outline, QPoint from,
                      QPoint to)
{
    QWindow *window = input.window.windowHandle();
    const QPoint start = input.at(*outline.viewport(), from), end = input.at(*outline.viewport(), to);
    StartedDrag started(outline);
    QTest::mouseMove(window, start);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    constexpr int steps = 8;
    for (int step = 1; step <= steps && !started.data(); ++step)
        QTest::mouseMove(window, start + (end - start) * step / steps);
    QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    if (!started.data()) {
        ADD_FAILURE() << "the outline started no drag";
        return false;
    }
    const QMimeData &data = *started.data();
    QDragEnterEvent enter(to, started.actions(), &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(outline.viewport(), &enter);
    QDragMoveEvent move(to, started.actions(), &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(outline.viewport(), &move);
    bool taken = false;
    if (move.isAccepted()) {
        QDropEvent drop(QPointF(to), started.actions(), &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(outline.viewport(), &drop);
        taken = drop.isAccepted();
    }
    pumpEvents();
    return taken;
}

// The id of the layer that holds the subpath.
std::string layerIDHolding(const TessaryShared::UnifiedSymbolAnnotation &annotation, TessaryShared::SubpathIndex index)
{
    for (const auto &[id, layer] : annotation.layerTree.identifiedLayers())
        if (layer.subpathIndices.contains(index))
            return id;
    return {};
}

// The dot split off the ring on the canvas (taking its tie into its layer),
// then, in the layer list, the hole's row dragged out of the ring's layer
// onto the dot's layer. The ring's layer keeps the outline's ties, the dot's
// layer its dot's tie, renumbered behind the hole that joined it, also on
// disk, and the draw-on draws each on its own subpath at every master; the
// hole's tie goes with the hole, as a move takes it. One undo puts back the
// annotation as the split left it.
TEST_F(GalleryEditingWindow, ASubpathDraggedOntoAnotherLayerKeepsTheTiesOfTheSubpathsThatStay)
{
    using TessaryShared::MainWeight;
    using TessaryShared::SubpathIndex;
    TiedRing r;
    r.placeTies();
    if (HasFatalFailure())
        return;
    r.click(r.dot.center());
    ASSERT_EQ(selectionIn(r.w.harness), (AnnotationSelectionSet{TessaryShared::AnnotationSelection::subpath(
                                             layerIDHolding(r.w.bar->unifiedAnnotation(), SubpathIndex(2)), 2)}));
    // The menu of the dot, off its tie (whose own menu opens over it).
    r.chooseOnTheCanvas(QPointF(r.dot.left() + 0.12 * r.dot.width(), r.dot.top() + 0.12 * r.dot.height()),
                        "Split Selection into New Layers");
    if (HasFatalFailure())
        return;
    const TessaryShared::UnifiedSymbolAnnotation split = r.w.bar->unifiedAnnotation();
    const std::string ringID = layerIDHolding(split, SubpathIndex(0)), dotID = layerIDHolding(split, SubpathIndex(2));
    ASSERT_NE(ringID, dotID);
    for (const MainWeight master : MainWeight::allCases())
        ASSERT_EQ(r.drawnOn(master), r.placed) << "master " << int(master) << ": the split draws every tie as before";

    // The hole picked on the canvas, which shows its row in the list; that
    // row dragged onto the dot's layer.
    r.click(r.inHole);
    auto *pane = dynamic_cast<AnnotationPane *>(r.w.sidebar().lowerPane());
    ASSERT_TRUE(pane && pane->list());
    TessaryShared::AnnotationOutlineViewController &outline = *pane->list()->outline();
    QTreeWidgetItem *holeRow = outline.itemFor(ringID, SubpathIndex(1));
    ASSERT_TRUE(holeRow && holeRow->isSelected());
    auto *holeCell = dynamic_cast<TessaryShared::SubpathOutlineCell *>(outline.rowFor(holeRow));
    ASSERT_TRUE(holeCell);
    const QPoint onHoleTitle = holeCell->title()->mapTo(outline.viewport(), holeCell->title()->rect().center());
    QTreeWidgetItem *dotRow = outline.itemFor(dotID);
    ASSERT_TRUE(dotRow);
    ASSERT_TRUE(dragInTheOutline(r.w.input, outline, onHoleTitle, outline.visualItemRect(dotRow).center()));

    const auto check = [&](const TessaryShared::UnifiedSymbolAnnotation &annotation, const char *where) {
        SCOPED_TRACE(where);
        const auto ring = layerHolding(annotation, SubpathIndex(0));
        const auto dot = layerHolding(annotation, SubpathIndex(2));
        ASSERT_TRUE(ring && dot);
        EXPECT_EQ(ring->subpathIndices, TessaryShared::SubpathIndexSet({0}));
        EXPECT_EQ(dot->subpathIndices, TessaryShared::SubpathIndexSet({1, 2}));
        for (const MainWeight master : MainWeight::allCases()) {
            EXPECT_EQ(r.favoured(*ring, master),
                      (std::map<std::string, std::int64_t>{{"outline's first", 0}, {"outline's second", 0}}))
                << "master " << int(master);
            EXPECT_EQ(r.favoured(*dot, master), (std::map<std::string, std::int64_t>{{"dot's", 1}}))
                << "master " << int(master) << ": the dot is the layer's second now";
        }
    };
    check(r.w.bar->unifiedAnnotation(), "the symbol");
    for (const MainWeight master : MainWeight::allCases())
        EXPECT_EQ(r.drawnOn(master), (DrawnOn{{"outline's first", 0}, {"outline's second", 0}, {"dot's", 2}}))
            << "master " << int(master);
    check(r.stored(), "its record");

    r.undo();
    EXPECT_EQ(r.w.bar->unifiedAnnotation(), split) << "one undo step";
}

// The anchor of the regular weight, as the symbol stores it.
std::optional<GkPoint> storedAnchor(const DrawnSymbol &symbol)
{
    return symbol.unifiedAnnotation().normalizedRotationAnchorPoint(TessaryShared::HaldenWeight::regular);
}

// Each edit of the rotation anchor (a drag, the reset, an entry in its
// fields) is undone and redone by the window's commands, also after the
// canvas read its symbol again for another weight.
TEST_F(GalleryEditingWindow, AnchorEditsAreUndoneAndRedoneAfterTheCanvasReadsItsSymbolAgain)
{
    enum class Edit { drag, reset, typed };
    for (const auto &[name, edit] : {std::pair{"drag", Edit::drag}, {"reset", Edit::reset}, {"typed", Edit::typed}}) {
        SCOPED_TRACE(name);
        BarWindow w;
        w.choosePreset("Rotate");
        if (HasFatalFailure())
            return;
        CanvasWrapper &canvas = *w.editor();
        auto &menu = canvas.overlayMenu();
        ASSERT_TRUE(menu.isVisible()) << "rotate by layer at the regular weight shows the control strip";
        w.input.click(*menu.rotationAnchorToggle(), menu.rotationAnchorToggle()->rect().center());
        TessaryShared::RotationPointView &point = *canvas.overlay().rotationPointView();
        ASSERT_TRUE(point.showsAnchor());
        const auto anchor = [&point]() -> QWidget & { return *point.anchorCircle(); };
        const auto dragAnchor = [&](QPointF by) {
            const QPointF centre = anchor().rect().center();
            w.input.drag(anchor(), centre, centre + by);
        };
        if (edit == Edit::reset)
            dragAnchor({40, 25}); // off the centre, for the reset to move it

        const std::optional<GkPoint> before = storedAnchor(*w.bar);
        switch (edit) {
        case Edit::drag:
            dragAnchor({40, 25});
            break;
        case Edit::reset:
            w.input.click(*menu.resetButton(), menu.resetButton()->rect().center());
            break;
        case Edit::typed: {
            w.input.doubleClick(anchor(), anchor().rect().center());
            auto *popover = point.anchorCircle()->popover();
            ASSERT_NE(popover, nullptr);
            popover->xField()->selectAll();
            QTest::keyClicks(popover->xField(), "20");
            QTest::keyClick(popover->xField(), Qt::Key_Return);
            pumpEvents();
            break;
        }
        }
        const std::optional<GkPoint> after = storedAnchor(*w.bar);
        ASSERT_TRUE(before && after);
        ASSERT_FALSE(before->x == after->x && before->y == after->y) << "the edit moved the anchor";

        // Another weight and back: the canvas reads its symbol anew.
        FontPickerModel &fonts = *w.harness.models().fontPickerModel;
        fonts.setSelectedWeight(TessaryShared::HaldenWeight::black);
        pumpEvents();
        fonts.setSelectedWeight(TessaryShared::HaldenWeight::regular);
        pumpEvents();

        const auto perform = [&](const char *command) {
            QAction *item = w.harness.window->context().commands().makeItem(command, w.harness.window.get());
            item->trigger();
            delete item;
            pumpEvents();
        };
        perform("undo:");
        const std::optional<GkPoint> undone = storedAnchor(*w.bar);
        ASSERT_TRUE(undone);
        EXPECT_DOUBLE_EQ(undone->x, before->x);
        EXPECT_DOUBLE_EQ(undone->y, before->y);
        perform("redo:");
        const std::optional<GkPoint> redone = storedAnchor(*w.bar);
        ASSERT_TRUE(redone);
        EXPECT_DOUBLE_EQ(redone->x, after->x);
        EXPECT_DOUBLE_EQ(redone->y, after->y);
    }
}

// A grid of squares: as many subpaths as asked, in one layer.
std::string gridTemplate(int columns, int rows)
{
    std::string shapes;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            shapes += "<rect x=\"" + std::to_string(100 + column * 3.5) + "\" y=\"" +
                      std::to_string(626 + row * 3.5) + "\" width=\"2.5\" height=\"2.5\"/>";
    return CustomSymbolFixture::templateOfShapes(shapes, 90, 110 + columns * 3.5);
}

// A subpath picked on the canvas far down a long list of subpaths: its
// layer opens in the list and its row scrolls into view.
TEST_F(GalleryEditingWindow, ASubpathPickedOnTheCanvasScrollsIntoViewInTheLayerList)
{
    WindowHarness harness;
    harness.show();
    CustomSymbolManager &library = *harness.models().customSymbolManager;
    const auto grid = std::dynamic_pointer_cast<DrawnSymbol>(
        library.symbol(library.makeNewDrawnSymbol("grid", std::nullopt, gridTemplate(20, 20), true, std::nullopt)));
    ASSERT_TRUE(grid);
    showInGallery(harness, grid);
    CanvasWrapper *editor = editingCanvas(harness);
    ASSERT_TRUE(editor);
    TessaryShared::AnnotationCanvas &canvas = *editor->editingCanvas().annotationCanvas();
    ASSERT_EQ(canvas.subpaths().size(), 400u);
    const auto last = std::max_element(canvas.subpaths().begin(), canvas.subpaths().end(),
                                       [](const auto &a, const auto &b) { return a.index.rawValue < b.index.rawValue; });
    WindowInput input{*harness.window};
    input.click(canvas, last->bounds.center());
    ASSERT_EQ(selectionIn(harness).size(), 1u);

    auto *pane = dynamic_cast<AnnotationPane *>(harness.window->area<InspectorArea>().sidebar().lowerPane());
    ASSERT_TRUE(pane && pane->list());
    TessaryShared::AnnotationOutlineViewController &outline = *pane->list()->outline();
    const TessaryShared::AnnotationSelection picked = *selectionIn(harness).begin();
    QTreeWidgetItem *row = outline.itemFor(picked.layerID(), picked.subpathIndex());
    ASSERT_NE(row, nullptr) << "the layer opened";
    EXPECT_TRUE(row->isSelected());
    const QRect shown = outline.visualItemRect(row);
    EXPECT_TRUE(shown.top() >= 0 && shown.bottom() <= outline.viewport()->height())
        << "the row is in sight in the list: " << shown.top() << " of " << outline.viewport()->height();
}

// Ctrl+Z right after a command chosen with the pointer from the canvas's
// context menu over the shape (the menu that holds the layer's mode picker)
// undoes it, as Edit ▸ Undo does, with the layer picked in the list as the
// canvas's note asks.
TEST_F(GalleryEditingWindow, CtrlZUndoesACommandFromTheCanvasMenu)
{
    BarWindow w;
    w.addTwoTies();
    if (HasFatalFailure())
        return;
    w.pickTheLayerByItsRow();
    if (HasFatalFailure())
        return;
    TessaryShared::RailRoadTieEditor &editor = w.editor()->tieEditor();
    TessaryShared::AnnotationCanvas &canvas = *w.editor()->editingCanvas().annotationCanvas();
    // On the bar, clear of its ties.
    const QRectF bar = canvas.subpaths().front().bounds.intersected(QRectF(canvas.rect()));
    const QPointF onBar = editor.mapFrom(&canvas, QPointF(bar.center().x(), bar.center().y()));
    w.input.click(editor, onBar, Qt::RightButton);
    ASSERT_TRUE(AppTestSupport::waitUntil([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QAction *reset = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == QStringLiteral("Reset Guide Points"))
            reset = action;
    ASSERT_NE(reset, nullptr);
    // Chosen with the pointer, as a person chooses it.
    const QPoint at = menu->actionGeometry(reset).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    pumpEvents();
    ASSERT_FALSE(QApplication::activePopupWidget());
    ASSERT_TRUE(regularTies(*w.bar).empty()) << "the guide points are reset";
    w.input.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(regularTies(*w.bar).size(), 2u) << "Ctrl+Z brings the ties back";
}

} // namespace
