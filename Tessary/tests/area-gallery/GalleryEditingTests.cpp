// The gallery's editing canvas as a person meets it: a drawn symbol of the
// library is edited in place of the one-up canvas, clicks on it pick
// subpaths in the window's annotation model, the window's Select All reaches
// the canvas while it is shown, another symbol gets a fresh editor, and a
// drag of a tie is one undo step that writes nothing back.
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/shell/gallery/CanvasWrapper.h"
#include "Tessary/shell/gallery/OneUpCanvas.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/area-gallery/GalleryHarness.h"
#include "TessaryShared/editor/EditingCanvas.h"
#include "TessaryShared/overlays/RailRoadTieEditor.h"
#include "TessaryShared/overlays/RailRoadTieEditorToolbar.h"
#include "TessaryShared/overlays/SymbolOverlayMenuView.h"
#include "TessaryShared/overlays/SymbolOverlayView.h"
#include "TessaryShared/overlays/SymbolOverlayViewModel.h"
#include "TessaryShared/views/SymbolPreviews.h"
#include "TessaryShared/views/SymbolView.h"

#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using namespace Tessary;
using namespace GalleryTesting;
using TessaryShared::AnnotationSelection;
using TessaryShared::AnnotationSelectionSet;
using TessaryShared::SubpathIndex;

// The tests send mouse events and commands to the gallery and check what arrives in the window's
// annotation model, the inspector's model and the symbol. The usual path is makeDrawn(), then
// select(), which brings up the editing canvas, then clicks in the editor's coordinates. The
// gallery follows the models through queued work, so the helpers pump events after each change.
// The editor exists only while a single drawn symbol is selected and is replaced with the
// selection, so the tests fetch it anew each time.
class GalleryEditing : public GalleryTest {
protected:
    // The manager returns only an ID, so the symbol is looked up after queued work has run. The
    // result is null if the library has no drawn symbol under that ID.
    std::shared_ptr<DrawnSymbol> makeDrawn(const std::string &name,
                                           const std::string &templateData = CustomSymbolFixture::ringAndDotTemplate())
    {
        CustomSymbolManager &library = harness->context->customSymbols();
        const Platform::Uuid uuid = library.makeNewDrawnSymbol(name, std::nullopt, templateData, true, std::nullopt);
        pumpEvents();
        return std::dynamic_pointer_cast<DrawnSymbol>(library.symbol(uuid));
    }
    // The sidebar changes first and gets its own turn of the event loop, so that work it queues
    // cannot replace the selection made after it.
    void select(const std::vector<TskSymbolPtr> &symbols)
    {
        NavigationModel &navigation = harness->navigation();
        navigation.setSidebarSelection(SidebarSelection::allCustomSymbols());
        pumpEvents();
        navigation.setSelectedSymbols(symbols);
        pumpEvents();
    }
    // Null while the one-up canvas is shown. Do not keep the pointer across a change of selection,
    // which can replace the editor.
    CanvasWrapper *editor() const { return gallery->editingCanvas(); }
    // Goes through editor() without a check, so a test must first make sure that there is one.
    TessaryShared::AnnotationCanvas &subpaths() const { return *editor()->editingCanvas().annotationCanvas(); }
    AnnotationSelectionSet annotationSelection()
    {
        // Without a model the result is an empty set too, so an empty selection does not show that
        // a symbol is being edited.
        const auto model = harness->navigation().annotationModel();
        return model ? model->unifiedSelection() : AnnotationSelectionSet{};
    }
    // The middle of a subpath's bounds, in the editor's coordinates.
    QPoint middleOf(const TessaryShared::CanvasSubpath &subpath) const
    {
        // Bounds are in the subpath canvas's coordinates, while click() expects the editor's. For
        // a ring the middle lies in its hole, so this suits filled shapes such as the dot.
        return subpaths().mapTo(editor(), subpath.bounds.center().toPoint());
    }
    // A click where the person sees the point: the window routes it to
    // the topmost widget there.
    void click(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        AppTestSupport::clickThrough(*editor(), at, modifiers);
        pumpEvents();
    }
    void setPreset(TessaryShared::AnimatingModel::Preset preset)
    {
        // The model is copied, changed and set back as a whole; changing the copy alone would not
        // reach the inspector.
        TessaryShared::AnimatingModel model = harness->context->inspectorModel().animatingModel();
        model.setPreset(preset);
        harness->context->inspectorModel().setAnimatingModel(model);
        pumpEvents();
    }
};

TEST_F(GalleryEditing, AnAnnotatableDrawnSymbolIsEditedOtherSymbolsAreShown)
{
    const std::shared_ptr<DrawnSymbol> ring = makeDrawn("ring");
    const std::shared_ptr<DrawnSymbol> other = makeDrawn("other");
    ASSERT_TRUE(ring && other);
    const TskSymbolPtr trash = harness->named("trash");
    const auto showSystem = [&] {
        harness->navigation().setSidebarSelection(SidebarSelection::allSystemSymbols());
        pumpEvents();
        harness->navigation().setSelectedSymbols({trash});
        pumpEvents();
    };
    struct Case {
        const char *name;
        std::function<void()> show;
        bool edited;
    };
    // The cases run in this order on the same gallery, so they also test the changes between them:
    // into editing, out of it, and back in after two selections that are not edited.
    for (const Case &c : {Case{"a drawn symbol", [&] { select({ring}); }, true}, Case{"a system symbol", showSystem, false},
                          Case{"two drawn symbols", [&] { select({ring, other}); }, false},
                          Case{"the drawn symbol again", [&] { select({ring}); }, true}}) {
        c.show();
        // Fatal, because the checks for an edited symbol go through editor().
        ASSERT_EQ(editor() != nullptr, c.edited) << c.name;
        EXPECT_EQ(gallery->canvas().isVisible(), !c.edited) << c.name;
        if (!c.edited) {
            // With two drawn symbols selected, the one-up canvas shows the first of them.
            EXPECT_EQ(gallery->canvas().symbol(), harness->navigation().firstSelectedSymbol()) << c.name;
            continue;
        }
        EXPECT_TRUE(editor()->isVisible()) << c.name;
        EXPECT_FALSE(gallery->canvas().symbol()) << c.name << ": the hidden canvas plays nothing";
        // The editor has to end above the strip, not run behind it; y grows downwards.
        EXPECT_LT(editor()->geometry().bottom(), gallery->stripView().geometry().top()) << c.name;
        // Bound to the window's annotation model and the inspector's handler.
        EXPECT_EQ(editor()->model(), harness->navigation().annotationModel()) << c.name;
        EXPECT_EQ(editor()->sessionID(), ring->uuid().uuidString() + "-unified") << c.name;
        // The slots filled: the overlay with the tie editor, its menu, the previews.
        TessaryShared::EditingCanvas &canvas = editor()->editingCanvas();
        EXPECT_EQ(canvas.overlay(), &editor()->overlay()) << c.name;
        EXPECT_EQ(editor()->overlay().tieEditor(), &editor()->tieEditor()) << c.name;
        EXPECT_EQ(canvas.overlayMenu(), &editor()->overlayMenu()) << c.name;
        EXPECT_EQ(canvas.weightPreviews(), &editor()->previews()) << c.name;
        EXPECT_EQ(editor()->tieEditor().keyTarget(), &canvas) << c.name;
        // The overlays lie where the canvas draws the symbol.
        ASSERT_TRUE(subpaths().renderingInfo()) << c.name;
        // The overlays get their transform from the canvas by way of the editor. If either step
        // differed, guides and ties would be drawn beside the symbol.
        EXPECT_TRUE(GkAffineTransformEqualToTransform(editor()->symbolToCanvas(), subpaths().renderingInfo()->transform))
            << c.name;
        EXPECT_TRUE(GkAffineTransformEqualToTransform(editor()->overlay().context().transform,
                                                      editor()->symbolToCanvas()))
            << c.name;
    }
}

TEST_F(GalleryEditing, ClicksOnTheCanvasPickSubpathsInTheWindowsAnnotationModel)
{
    const std::shared_ptr<DrawnSymbol> ring = makeDrawn("ring");
    select({ring});
    ASSERT_TRUE(editor());
    ASSERT_EQ(subpaths().subpaths().size(), 3u) << "the ring's outline, its hole and the dot";
    const TessaryShared::CanvasSubpath &outer = subpaths().subpaths().front(); // the largest
    const TessaryShared::CanvasSubpath &dot = subpaths().subpaths().back();    // the smallest
    // A subpath that is in no layer gives an empty layer ID here instead of stopping the test.
    const auto layerOf = [&](SubpathIndex index) {
        // The layers the window edits: a new symbol is shown a default layer.
        const auto model = harness->navigation().annotationModel();
        return TessaryShared::layerIDContainingSubpath(model->editedAnnotation().layerTree, index).value_or("");
    };

    // A click without shift replaces the selection, so exactly the dot is expected.
    click(middleOf(dot));
    EXPECT_EQ(annotationSelection(), (AnnotationSelectionSet{AnnotationSelection::subpath(layerOf(dot.index), dot.index)}));
    // On the ring's left side, away from the hole: shift adds it.
    const QPoint onRing = subpaths().mapTo(editor(), QPointF(outer.bounds.left() + 3, outer.bounds.center().y()).toPoint());
    // Checks that the point really hits the outline, three units in from its left edge, so that a
    // change in the template's shape fails here and not as a puzzling selection.
    ASSERT_EQ(subpaths().subpathAt(QPointF(subpaths().mapFrom(editor(), onRing))), outer.index);
    click(onRing, Qt::ShiftModifier);
    EXPECT_EQ(annotationSelection(),
              (AnnotationSelectionSet{AnnotationSelection::subpath(layerOf(dot.index), dot.index),
                                      AnnotationSelection::subpath(layerOf(outer.index), outer.index)}));
    // Outside the symbol: nothing.
    click(QPoint(5, 5));
    // The click outside had no modifier, and it clears both subpaths at once.
    EXPECT_TRUE(annotationSelection().empty());
}

// The gallery routes the window's Select All to its editing canvas while it
// shows one, and passes it on otherwise.
TEST_F(GalleryEditing, SelectAllGoesToTheEditingCanvasWhileItIsShown)
{
    // performRoute() reports whether the command was taken; false means that it goes on to others.
    // The test therefore checks the answer and the selection separately.
    const CommandRegistry &commands = harness->context->commands();
    harness->navigation().setSelectedSymbols({harness->named("trash")});
    pumpEvents();
    ASSERT_FALSE(editor());
    EXPECT_FALSE(commands.performRoute("selectAll:")) << "no drawn symbol edited: the command goes on";

    const std::shared_ptr<DrawnSymbol> ring = makeDrawn("ring");
    select({ring});
    ASSERT_TRUE(editor());
    EXPECT_TRUE(annotationSelection().empty());
    // The editor still exists while the gallery is hidden, so having an editor is not enough to
    // take the command: the gallery must be visible as well.
    gallery->hide();
    EXPECT_FALSE(commands.performRoute("selectAll:")) << "a hidden gallery takes nothing";
    EXPECT_TRUE(annotationSelection().empty());
    gallery->show();
    pumpEvents();
    EXPECT_TRUE(commands.performRoute("selectAll:"));
    pumpEvents();
    // The expected selection is built from the canvas's own subpaths, each with the layer that
    // holds it. value() throws if a subpath has no layer, so such a subpath cannot slip by.
    AnnotationSelectionSet every;
    for (const TessaryShared::CanvasSubpath &subpath : subpaths().subpaths())
        every.insert(AnnotationSelection::subpath(
            TessaryShared::layerIDContainingSubpath(harness->navigation().annotationModel()->editedAnnotation().layerTree,
                                                    subpath.index)
                .value(),
            subpath.index));
    // Guards the comparison below, which would also pass if both sets were empty.
    EXPECT_EQ(every.size(), 3u);
    EXPECT_EQ(annotationSelection(), every);
}

TEST_F(GalleryEditing, AnotherSymbolGetsAFreshEditor)
{
    const std::shared_ptr<DrawnSymbol> first = makeDrawn("first");
    const std::shared_ptr<DrawnSymbol> second = makeDrawn("second");
    // Set before the symbol is selected, so the editor comes up with draw on already chosen, and
    // the click below is enough to show the tie editor.
    setPreset(TessaryShared::AnimatingModel::Preset::drawOn);
    select({first});
    ASSERT_TRUE(editor());
    click(middleOf(subpaths().subpaths().back()));
    ASSERT_FALSE(annotationSelection().empty());
    ASSERT_TRUE(editor()->tieEditor().isVisible()) << "draw on with a selection edits the draw guides";
    // Gives the first editor some state of its own, a selection and the mode for adding ties, so
    // that the checks on the second symbol can tell a fresh editor from a reused one.
    QTest::mouseClick(editor()->tieEditor().toolbar()->addTiesToggle(), Qt::LeftButton);
    pumpEvents();
    ASSERT_TRUE(editor()->tieEditor().isAddingTies());
    // Kept as a copy, since the editor it comes from is replaced by the next selection.
    const std::string firstSession = editor()->sessionID();

    select({second});
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->model()->customSymbol(), second);
    EXPECT_NE(editor()->sessionID(), firstSession);
    EXPECT_FALSE(editor()->tieEditor().isAddingTies());
    EXPECT_TRUE(editor()->tieEditor().activeTieIDs().empty());
    EXPECT_TRUE(annotationSelection().empty());
    EXPECT_FALSE(editor()->tieEditor().isVisible()) << "nothing selected, no draw guides to edit";
    // Select All reaches the new canvas.
    EXPECT_TRUE(harness->context->commands().performRoute("selectAll:"));
    pumpEvents();
    EXPECT_EQ(annotationSelection().size(), 3u);

    // Selecting a system symbol takes the editor away altogether. Coming back to the first symbol
    // must then restore neither its mode nor its selection.
    harness->navigation().setSidebarSelection(SidebarSelection::allSystemSymbols());
    harness->navigation().setSelectedSymbols({harness->named("trash")});
    pumpEvents();
    EXPECT_FALSE(editor());
    select({first});
    ASSERT_TRUE(editor());
    EXPECT_FALSE(editor()->tieEditor().isAddingTies()) << "the first symbol's editor starts afresh";
    EXPECT_TRUE(annotationSelection().empty());
}

TEST_F(GalleryEditing, ADragOfATieIsOneUndoStep)
{
    const std::shared_ptr<DrawnSymbol> bar = makeDrawn("bar", CustomSymbolFixture::barTemplate());
    ASSERT_TRUE(bar);
    setPreset(TessaryShared::AnimatingModel::Preset::drawOn);
    select({bar});
    ASSERT_TRUE(editor());
    // A single subpath means that one click picks the whole bar.
    ASSERT_EQ(subpaths().subpaths().size(), 1u);
    const QRectF box = subpaths().subpaths().front().bounds;
    // The tie editor shows only with a subpath selected, so the bar is picked first.
    click(subpaths().mapTo(editor(), box.center().toPoint()));
    TessaryShared::RailRoadTieEditor &ties = editor()->tieEditor();
    ASSERT_TRUE(ties.isVisible());
    ties.setAddingTies(true);
    // A point a fifth of the way in from the bar's left and top edges. It is used in the tie
    // editor's coordinates as it stands, which relies on that editor lying exactly over the
    // subpath canvas.
    const QPointF near(box.left() + 0.2 * box.width(), box.top() + 0.2 * box.height());
    // A move with no button held comes before the click, as a real pointer would arrive, so the
    // tie editor knows where the pointer is.
    QMouseEvent hover(QEvent::MouseMove, near, ties.mapToGlobal(near), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&ties, &hover);
    QTest::mouseClick(&ties, Qt::LeftButton, {}, near.toPoint());
    pumpEvents();
    ties.setAddingTies(false);
    // Gathers the ties of all layers at the regular weight from the symbol itself, not from what
    // the overlay draws. The result is a copy, so one taken before the drag stays as it was.
    const auto regularTies = [&] {
        std::vector<TessaryShared::RailRoadTie> found;
        const auto regular = TessaryShared::SymbolRenderingMetrics::drawConfig(TessaryShared::MainWeight::regular);
        for (const auto &[id, section] : bar->unifiedAnnotation().drawRailRoadTiesPerLayer(regular))
            found.insert(found.end(), section.ties.begin(), section.ties.end());
        return found;
    };
    ASSERT_EQ(regularTies().size(), 1u);
    const TessaryShared::RailRoadTie added = regularTies().front();
    const UnifiedSymbolAnnotation beforeDrag = bar->unifiedAnnotation();
    Platform::UndoManager &undo = harness->context->undoManager();
    // Adding the tie may leave work in the queue. It runs before the undo stack is cleared, so
    // that none of its steps land there during the drag and are counted with it.
    pumpEvents();
    undo.removeAllActions();

    // Every annotation the symbol takes on, as the save path gets it.
    std::vector<UnifiedSymbolAnnotation> written;
    // The subscription lasts as long as this object is held. It is declared after the vector it
    // fills, so it ends first. The count of zero below also relies on the publisher not sending
    // its current value on subscribing.
    const Platform::Cancellable writes =
        bar->unifiedAnnotationPublisher().sink([&](const UnifiedSymbolAnnotation &value) { written.push_back(value); });

    // Along the bar by its middle, through several events.
    ASSERT_FALSE(ties.tieItems().empty());
    // Copied before the press, because the item moves with the drag and every later position is
    // measured from this point.
    const QPointF grip = ties.tieItems().front().midpoint();
    QTest::mousePress(&ties, Qt::LeftButton, {}, grip.toPoint());
    // Each offset is from the starting point and not from the move before, so the whole drag is 80
    // and not the sum of the four.
    for (const double dx : {20.0, 40.0, 60.0, 80.0}) {
        const QPointF at = grip + QPointF(dx, 0);
        QMouseEvent move(QEvent::MouseMove, at, ties.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&ties, &move);
        pumpEvents(); // each move its own turn of the main loop
    }
    // Released where the last move ended, so the release adds no movement of its own.
    QTest::mouseRelease(&ties, Qt::LeftButton, {}, (grip + QPointF(80, 0)).toPoint());
    pumpEvents();
    ASSERT_EQ(regularTies().size(), 1u);
    EXPECT_GT(regularTies().front().start.x, added.start.x + 0.05) << "the tie moved along the bar";
    EXPECT_FALSE(harness->context->inspectorModel().animatingModel().disableAnimationCreation)
        << "animations are made again after the drag";
    ASSERT_FALSE(written.empty());
    // A drag that wrote its starting state back, even for a moment between two moves, would leave
    // that annotation in the list.
    EXPECT_EQ(std::count(written.begin(), written.end(), beforeDrag), 0)
        << "the annotation before the drag is never written back";
    EXPECT_EQ(written.back(), bar->unifiedAnnotation());
    // The check of the record on disk applies only when the window uses the library's own manager;
    // with another one it is skipped.
    if (auto *library = dynamic_cast<LibraryCustomSymbolManager *>(&harness->context->customSymbols())) {
        // Queued writes are started first and then waited for. Opening the file earlier could find
        // the record from before the drag.
        library->flushQueuedWrites();
        library->waitForPendingWrites();
        std::ifstream record(library->customSymbolsURL() / (bar->uuid().uuidString() + ".customsymbol") /
                             "CustomSymbol.json");
        const std::string text((std::istreambuf_iterator<char>(record)), std::istreambuf_iterator<char>());
        // Builds a second symbol from the text in the file, so the ties compared below come from
        // the record and not from the symbol in memory.
        const auto reread = DrawnSymbol::make(bar->uuid(), DrawnSymbolInfo::decoded(text), bar->templateSVG(), nullptr);
        ASSERT_TRUE(reread);
        const auto regular = TessaryShared::SymbolRenderingMetrics::drawConfig(TessaryShared::MainWeight::regular);
        std::vector<TessaryShared::RailRoadTie> stored;
        for (const auto &[id, section] : reread->unifiedAnnotation().drawRailRoadTiesPerLayer(regular))
            stored.insert(stored.end(), section.ties.begin(), section.ties.end());
        ASSERT_EQ(stored.size(), 1u);
        // The coordinates have been through text, so they are compared within a tiny tolerance.
        EXPECT_NEAR(stored.front().start.x, regularTies().front().start.x, 1e-9) << "the record holds where the drag ended";
        EXPECT_NEAR(stored.front().end.x, regularTies().front().end.x, 1e-9);
    }

    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    pumpEvents();
    EXPECT_EQ(bar->unifiedAnnotation(), beforeDrag) << "one undo puts the tie back where the drag found it";
    // The stack was empty before the drag, so nothing may be left after a single undo. A step for
    // each move would leave three more.
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    pumpEvents();
    EXPECT_GT(regularTies().front().start.x, added.start.x + 0.05);
}

TEST_F(GalleryEditing, ThePlayingAnimationCoversTheStillSymbolWhileItRuns)
{
    select({makeDrawn("ring")});
    ASSERT_TRUE(editor());
    TessaryShared::SymbolView &playback = editor()->playback();
    EXPECT_FALSE(playback.isVisible());

    TessaryShared::AnimatingModel model = harness->context->inspectorModel().animatingModel();
    model.setPreset(TessaryShared::AnimatingModel::Preset::bounce);
    // The request is made on this local copy before the model is handed over, so its ID can be
    // compared below with the one that is played.
    model.commit();
    harness->context->inspectorModel().setAnimatingModel(model);
    pumpEvents();
    ASSERT_EQ(editor()->overlayModel()->isAnimating.get(), true);
    EXPECT_TRUE(playback.isVisible());
    // The same ID shows that the editor plays the inspector's request and not one of its own.
    EXPECT_EQ(playback.environment().symbolAnimationRequest.id, model.request().id);
    EXPECT_TRUE(playback.holdsFrameSubscription()) << "it plays on the window's clock";
    // The wireframes belong to the still symbol and would stay in place under the moving one.
    EXPECT_TRUE(subpaths().settings().hideWireframePaths);
    EXPECT_TRUE(editor()->overlay().isVisible()) << "the overlays stay over the playing symbol";

    // Once the overlays report the end, the still symbol and its wireframes are back.
    editor()->overlayModel()->stopAnimationTimer();
    // Stopping the timer by hand stands for the end of the animation, so the test need not wait
    // for it to play out.
    pumpEvents();
    EXPECT_FALSE(playback.isVisible());
    // Hiding the view is not enough: it must also let go of the clock, or it would go on being
    // called for every frame.
    EXPECT_FALSE(playback.holdsFrameSubscription());
    EXPECT_FALSE(subpaths().settings().hideWireframePaths);
}

} // namespace
