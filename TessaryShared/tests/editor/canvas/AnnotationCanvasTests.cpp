// The subpath canvas on the ring-and-dot symbol, driven with the mouse and
// the keyboard: which subpath takes a click, shift-clicks, rubber bands,
// Select All (only for its own session), drags out, the context menu per
// preset and weight, and surfaces that cannot be drawn on.
#include "TessaryShared/tests/editor/canvas/CanvasFixtures.h"
#include "TessaryShared/tests/views/WidgetDriving.h"
#include "TessaryShared/views/LayerModePickers.h"
#include "TessaryShared/views/SymbolView.h"

#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace TessaryShared {
namespace {

// Sends mouse and key events to a real canvas widget and reads the outcome from the model it
// edits. Most tests build a Canvas, which pairs a fixture model with a shown widget, take points
// from the bounds the canvas reports, and compare the model's selection or layer tree afterwards.
// Events are handled before the sending call returns, whereas changes made on the model or the
// metrics are followed by settle() so that the canvas can catch up. Other tests call the selection
// rules directly as plain functions, or compare the painted canvas with a fresh one.
[[maybe_unused]] const bool widgets = WidgetTesting::installWidgetApplication();

using namespace CanvasFixtures;
using Preset = AnimatingModel::Preset;

// Ring (0 and its hole 1) in layer R, the dot (2) in layer D.
UnifiedSymbolAnnotation ringAndDotLayers()
{
    UnifiedSymbolAnnotation annotation;
    annotation.layerTree = layersTree({{"R", {0, 1}}, {"D", {2}}});
    return annotation;
}

// The canvas is built on a reference to the model, so the model is declared first: members are
// destroyed in reverse order, and the canvas goes before what it refers to.
struct Canvas {
    std::shared_ptr<FixtureModel> model;
    std::unique_ptr<AnnotationCanvas> canvas;

    explicit Canvas(UnifiedSymbolAnnotation annotation = ringAndDotLayers(), Platform::GkPathPtr path = ringAndDot())
        : model(FixtureModel::make(std::move(annotation), std::move(path)))
    {
        // Size and metrics are set before show(), as a hidden canvas puts off its drawing and then
        // does it once for all of them. Without a size and metrics it can draw with, it would
        // report no subpaths, and the point helpers below would have nothing to go by.
        canvas = std::make_unique<AnnotationCanvas>(*model, handler());
        canvas->resize(300, 300);
        canvas->setMetrics(SymbolRenderingMetrics(HaldenWeight::regular, 200, HaldenScale::small));
        canvas->show();
        settle();
    }

    // An index the canvas does not hold gives an empty rectangle, whose edges and centre are all
    // 0. The point helpers would then quietly return the corner of the canvas, so they are of use
    // only with the ring-and-dot symbol.
    QRectF bounds(std::int64_t index) const
    {
        for (const CanvasSubpath &subpath : canvas->subpaths())
            if (subpath.index == SubpathIndex(index))
                return subpath.bounds;
        return {};
    }
    // On the ring's band, in the hole beside the dot, on the dot, off the symbol.
    QPointF onRing() const { return {(bounds(0).left() + bounds(1).left()) / 2, bounds(0).center().y()}; }
    // Halfway between the left edges of the hole and the dot, at the height of the centre: edges
    // at 30 and 45, say, give x = 37.5. Taken from the reported bounds, the point holds at any
    // size or metrics.
    QPointF inHole() const { return {(bounds(1).left() + bounds(2).left()) / 2, bounds(0).center().y()}; }
    QPointF onDot() const { return bounds(2).center(); }
    static QPointF offSymbol() { return {4, 4}; }

    // Qt tells the button that caused an event from the buttons held during it. A move is caused
    // by none, and a release no longer counts the left button as held, which is why click() and
    // band() pass NoButton there. The event goes straight to the widget in its own coordinates and
    // is handled before this returns.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas->mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(canvas.get(), &event);
    }
    void click(QPointF at, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
    }
    // Moves twice, to the middle and then to the end, so that the band is both begun and stretched
    // before the release. From (4, 4) to (30, 4) the first move already covers 13 points.
    void band(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseMove, to, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
    }
    // Goes through the model and not the mouse, so a test can start from a selection that no click
    // would give. The canvas has taken it in once settle() returns.
    void select(AnnotationSelectionSet selection)
    {
        model->setEditedSelection(std::move(selection));
        settle();
    }
    // Asks for a new menu on each call, since its commands depend on the preset, the weight and
    // the selection at that moment. Separators and actions without text are left out, so the
    // result lists named commands only.
    std::vector<QString> menuTitles(std::optional<SubpathIndex> index)
    {
        std::vector<QString> titles;
        for (QAction *action : canvas->contextMenuFor(index)->actions())
            if (!action->isSeparator() && !action->text().isEmpty())
                titles.push_back(action->text());
        return titles;
    }
};

TEST(AnnotationCanvas, TheSmallestSubpathUnderThePointTakesTheClick)
{
    Canvas c;
    ASSERT_EQ(c.canvas->subpaths().size(), 3u);
    struct Case {
        const char *name;
        QPointF at;
        std::optional<SubpathIndex> expected;
    };
    // The three squares are nested, so the dot's centre lies in all of them and a point in the
    // hole lies in two. The smallest one wins; otherwise the outer square would take each click on
    // the symbol.
    const std::vector<Case> cases{
        {"ring", c.onRing(), SubpathIndex(0)},
        {"hole", c.inHole(), SubpathIndex(1)},
        {"dot inside both", c.onDot(), SubpathIndex(2)},
        {"off the symbol", Canvas::offSymbol(), std::nullopt},
    };
    for (const Case &k : cases)
        EXPECT_EQ(c.canvas->subpathAt(k.at), k.expected) << k.name;

    c.click(c.onDot());
    EXPECT_EQ(c.model->selection, AnnotationSelectionSet{Sel::subpath("D", 2)});
    // A plain click replaces the selection, so the dot picked before is gone.
    c.click(c.onRing());
    EXPECT_EQ(c.model->selection, AnnotationSelectionSet{Sel::subpath("R", 0)});
}

TEST(AnnotationCanvas, ShiftClicksToggleAndPlainClicksOnNothingClear)
{
    Canvas c;
    c.click(c.onDot());
    c.click(c.onRing(), Qt::ShiftModifier);
    EXPECT_EQ(c.model->selection, (AnnotationSelectionSet{Sel::subpath("D", 2), Sel::subpath("R", 0)}));
    c.click(c.onDot(), Qt::ShiftModifier);
    EXPECT_EQ(c.model->selection, AnnotationSelectionSet{Sel::subpath("R", 0)});
    // The ring is already the whole selection. Had control toggled it as shift does, the selection
    // would now be empty.
    c.click(c.onRing(), Qt::ControlModifier);
    EXPECT_EQ(c.model->selection, AnnotationSelectionSet{Sel::subpath("R", 0)}) << "only shift extends";
    c.click(Canvas::offSymbol());
    EXPECT_TRUE(c.model->selection.empty());
}

TEST(AnnotationCanvas, ASubpathInNoLayerCannotBePicked)
{
    UnifiedSymbolAnnotation annotation;
    annotation.layerTree = layersTree({{"R", {0, 1}}});
    Canvas c(annotation);
    // The hole is selected first so that two outcomes can be told apart: a click beside the symbol
    // would clear it, while a click on a subpath without a layer leaves it alone.
    c.select({Sel::subpath("R", 1)});
    c.click(c.onDot());
    EXPECT_EQ(c.model->selection, AnnotationSelectionSet{Sel::subpath("R", 1)});
    EXPECT_TRUE(c.canvas->dragSelectionFor(SubpathIndex(2)).empty());
}

// Without shift the picked set replaces the current one. With shift a single entry is toggled,
// while two or more are only ever added. In "two, shift" the ring's subpath 0 is picked although
// already selected and stays; a toggle would have left only subpath 1 and the dot.
TEST(AnnotationCanvas, PickedSetsApplyByTheShiftTable)
{
    const AnnotationSelectionSet current{Sel::subpath("R", 0), Sel::subpath("R", 1)};
    struct Case {
        const char *name;
        AnnotationSelectionSet picked;
        bool shift;
        AnnotationSelectionSet expected;
    };
    const std::vector<Case> cases{
        {"one", {Sel::subpath("D", 2)}, false, {Sel::subpath("D", 2)}},
        {"one selected, shift", {Sel::subpath("R", 0)}, true, {Sel::subpath("R", 1)}},
        {"one unselected, shift", {Sel::subpath("D", 2)}, true,
         {Sel::subpath("R", 0), Sel::subpath("R", 1), Sel::subpath("D", 2)}},
        {"two", {Sel::subpath("R", 0), Sel::subpath("D", 2)}, false, {Sel::subpath("R", 0), Sel::subpath("D", 2)}},
        {"two, shift", {Sel::subpath("R", 0), Sel::subpath("D", 2)}, true,
         {Sel::subpath("R", 0), Sel::subpath("R", 1), Sel::subpath("D", 2)}},
        {"none", {}, false, {}},
        {"none, shift", {}, true, current},
    };
    for (const Case &k : cases)
        EXPECT_EQ(applyPickedSelection(current, k.picked, k.shift), k.expected) << k.name;
}

TEST(AnnotationCanvas, RubberBandsPickTheSubpathsTheyTouch)
{
    Canvas c;
    struct Case {
        const char *name;
        QPointF to;
        Qt::KeyboardModifiers modifiers;
        AnnotationSelectionSet before;
        AnnotationSelectionSet expected;
    };
    const AnnotationSelectionSet dot{Sel::subpath("D", 2)};
    // A band picks by the outlines it touches on its way from the corner. Ending in the hole it
    // crosses the outer square and the hole but not the dot, so it picks two. Ending on the ring
    // it touches the outer square alone, and with shift a single pick is a toggle: subpath 0 was
    // selected and drops out, which leaves the dot.
    const std::vector<Case> cases{
        {"into the hole", c.inHole(), {}, dot, {Sel::subpath("R", 0), Sel::subpath("R", 1)}},
        {"onto the dot", c.onDot(), {}, {}, {Sel::subpath("R", 0), Sel::subpath("R", 1), Sel::subpath("D", 2)}},
        {"over nothing", QPointF(30, 4), {}, dot, {}},
        {"over nothing, shift", QPointF(30, 4), Qt::ShiftModifier, dot, dot},
        {"onto the ring, shift, deselects the one", c.onRing(), Qt::ShiftModifier,
         {Sel::subpath("R", 0), Sel::subpath("D", 2)}, dot},
        {"into the hole, shift, adds both", c.inHole(), Qt::ShiftModifier, dot,
         {Sel::subpath("R", 0), Sel::subpath("R", 1), Sel::subpath("D", 2)}},
    };
    for (const Case &k : cases) {
        // Each case sets its own selection, so the result of the band before it does not carry
        // over.
        c.select(k.before);
        int changes = 0;
        c.canvas->setDidSelectCanvas([&] { ++changes; });
        c.band(Canvas::offSymbol(), k.to, k.modifiers);
        EXPECT_EQ(c.model->selection, k.expected) << k.name;
        // The release has to end the band itself as well as apply it, leaving neither its
        // rectangle nor the subpaths it touched.
        EXPECT_FALSE(c.canvas->marqueeRect().has_value()) << k.name;
        EXPECT_TRUE(c.canvas->marqueeSubpaths().empty()) << k.name;
        EXPECT_GE(changes, 2) << k.name << ": the band began, moved and ended";
    }
}

TEST(AnnotationCanvas, AShortDragDrawsNoBand)
{
    Canvas c;
    c.select({Sel::subpath("D", 2)});
    int changes = 0;
    c.canvas->setDidSelectCanvas([&] { ++changes; });
    c.mouse(QEvent::MouseButtonPress, Canvas::offSymbol(), Qt::LeftButton);
    // Six points each way, about 8.5 in a straight line, is still too short to begin a band. The
    // press is therefore not yet a drag, and the release counts as a click, which clears the
    // selection.
    c.mouse(QEvent::MouseMove, Canvas::offSymbol() + QPointF(6, 6), Qt::LeftButton);
    EXPECT_FALSE(c.canvas->marqueeRect().has_value());
    EXPECT_EQ(changes, 0);
    c.mouse(QEvent::MouseButtonRelease, Canvas::offSymbol() + QPointF(6, 6), Qt::NoButton);
    EXPECT_TRUE(c.model->selection.empty()) << "it was a click on the empty canvas";
}

TEST(AnnotationCanvas, ABandInsideALargeSubpathPicksOnlyWhatItTouches)
{
    Canvas c;
    const QRectF ring = c.bounds(0), hole = c.bounds(1), dot = c.bounds(2);
    std::vector<CanvasSubpath> subpaths = c.canvas->subpaths();
    // Asks the picking rule directly for each subpath, without mouse or layers, so that bands can
    // be placed to the point against the outlines.
    auto picks = [&](const QRectF &band) {
        SubpathIndexSet picked;
        for (const CanvasSubpath &subpath : subpaths)
            if (marqueePicks(subpath, band))
                picked.insert(subpath.index);
        return picked;
    };
    // Round the dot, wholly inside the outer square and the hole: only the dot.
    EXPECT_EQ(picks(dot.adjusted(-2, -2, 2, 2)), SubpathIndexSet{2});
    // From the hole across its edge onto the ring: the hole, not the square.
    EXPECT_EQ(picks(QRectF(hole.left() - 3, hole.center().y(), 6, 2)), SubpathIndexSet{1});
    // On the ring's band, touching no outline.
    const QRectF band(ring.left() + 2, ring.center().y() - 2, hole.left() - ring.left() - 4, 4);
    // The band starts 2 points inside the ring's left edge and stops 2 short of the hole's: with
    // edges 20 apart it is 16 wide. It lies on the filled ring but meets no outline, and so picks
    // nothing.
    EXPECT_EQ(picks(band), SubpathIndexSet{});
    EXPECT_EQ(picks(QRectF(0, 0, 3, 3)), SubpathIndexSet{});
}

TEST(AnnotationCanvas, HoverFollowsTheSubpathInFront)
{
    Canvas c;
    // No button is held, so these moves only hover and cannot begin a band. On the dot, which lies
    // inside the other two subpaths, only the dot is reported.
    c.mouse(QEvent::MouseMove, c.onDot(), Qt::NoButton);
    EXPECT_EQ(c.canvas->hoveredSubpaths(), SubpathIndexSet{2});
    c.mouse(QEvent::MouseMove, c.onRing(), Qt::NoButton);
    EXPECT_EQ(c.canvas->hoveredSubpaths(), SubpathIndexSet{0});
    c.mouse(QEvent::MouseMove, Canvas::offSymbol(), Qt::NoButton);
    EXPECT_TRUE(c.canvas->hoveredSubpaths().empty());
}

// The ring-and-dot layers with one layer's info edited.
UnifiedLayerTree withLayerInfo(UnifiedLayerTree tree, const std::string &id, SubpathIndexSet subpaths,
                               const std::function<void(UnifiedLayerInfo &)> &edit)
{
    // Starts from the default info, so the edit is the only difference. The content of the layer
    // is replaced as a whole, which is why its subpaths must be passed again; leaving some out
    // would take them from the layer.
    UnifiedLayerInfo info = UnifiedLayerInfo::defaultValue();
    edit(info);
    tree.tree.setContent(Layer<UnifiedLayerInfo>(info, std::move(subpaths)), id);
    return tree;
}

// After each change the canvas shows exactly what a canvas made fresh for the
// new state shows; only another size or metrics make its subpaths anew, and an
// edit draws again only the layers it changed (the others are composited as
// drawn before).
TEST(AnnotationCanvas, EditsRepaintAsAFreshCanvasAndKeepTheGeometry)
{
    struct Case {
        const char *name;
        std::function<void(Canvas &)> change;
        bool newGeometry;
        std::optional<int> redrawnLayers; // none: the symbol is not drawn again
    };
    // The returned function keeps its own copy of the tree, as it runs long after this call. It
    // replaces only the layer tree and leaves the rest of the annotation as the model has it.
    const auto withTree = [](UnifiedLayerTree tree) {
        return [tree](Canvas &c) {
            UnifiedSymbolAnnotation annotation = c.model->editedAnnotation();
            annotation.layerTree = tree;
            c.model->setEditedAnnotation(std::move(annotation));
        };
    };
    const UnifiedLayerTree twoLayers = ringAndDotLayers().layerTree;
    // Only the order of the root's children changes, not the content of a layer, so both drawings
    // can be kept and merely composited the other way round: 0 layers drawn again.
    UnifiedLayerTree swapped = twoLayers;
    swapped.tree.setChildren({"D", "R"}, swapped.rootID());
    // The counts follow from the layers whose own content differs. When the dot joins R, D is
    // untouched and 1 layer is drawn; removing D leaves R as it was, so 0; a new size or new
    // metrics affects both, so 2.
    const std::vector<Case> cases{
        {"the dot joins the ring's layer", withTree(layersTree({{"R", {0, 1, 2}}, {"D", {2}}})), false, 1},
        {"the hole leaves the ring's layer", withTree(layersTree({{"R", {0}}, {"D", {2}}})), false, 1},
        {"the dot's layer removed", withTree(layersTree({{"R", {0, 1}}})), false, 0},
        {"the layers swap places", withTree(swapped), false, 0},
        {"an eraser over everything added", withTree(withLayerInfo(layersTree({{"R", {0, 1}}, {"D", {2}}, {"E", {0}}}),
                                                                   "E", {0}, [](UnifiedLayerInfo &info) {
                                                                       info.monochrome = UnifiedLayerInfo::MonochromeMode::erase;
                                                                   })),
         false, 1},
        {"the dot's layer erases", withTree(withLayerInfo(twoLayers, "D", {2}, [](UnifiedLayerInfo &info) {
             info.monochrome = UnifiedLayerInfo::MonochromeMode::erase;
         })),
         false, 1},
        {"the dot selected", [](Canvas &c) { c.select({Sel::subpath("D", SubpathIndex(2))}); }, false, std::nullopt},
        {"the ring and the dot selected",
         [](Canvas &c) { c.select({Sel::subpath("R", SubpathIndex(0)), Sel::subpath("D", SubpathIndex(2))}); }, false,
         std::nullopt},
        {"another size", [](Canvas &c) { c.canvas->resize(260, 320); }, true, 2},
        {"other metrics",
         [](Canvas &c) { c.canvas->setMetrics(SymbolRenderingMetrics(HaldenWeight::regular, 150, HaldenScale::small)); },
         true, 2},
    };
    for (const Case &k : cases) {
        Canvas c;
        (void)c.canvas->grab(); // wireframes and layers drawn once before the change
        // The counter is compared with its value before the change, because building the canvas
        // has already raised it.
        const int builds = c.canvas->geometryBuilds();
        k.change(c);
        settle();
        EXPECT_EQ(c.canvas->geometryBuilds() != builds, k.newGeometry) << k.name;
        // Grabbing paints the canvas, so it has to come before the count of redrawn layers is
        // read.
        const QImage edited = c.canvas->grab().toImage();
        // With a selection change the symbol is not drawn again, so there is no new count to
        // check.
        if (k.redrawnLayers) {
            EXPECT_EQ(c.canvas->lastRedrawnLayers(), *k.redrawnLayers) << k.name;
        }

        // Made straight at the final state: nothing drawn before it.
        auto model = FixtureModel::make(c.model->editedAnnotation(), ringAndDot());
        // The fresh canvas has to match in selection, size and metrics too, since each of them
        // alters the picture. Any pixel left over from the state before the change then shows as a
        // difference.
        model->setEditedSelection(c.model->editedSelection());
        AnnotationCanvas fresh(*model, handler());
        fresh.resize(c.canvas->size());
        fresh.setMetrics(c.canvas->metrics());
        EXPECT_EQ(edited, fresh.grab().toImage()) << k.name;
    }
}

TEST(AnnotationCanvas, AHiddenCanvasRendersOnceForEveryChangeBeforeItIsSeen)
{
    // Set up before it is shown, as a window lays out a new canvas: sized,
    // given metrics and a renderer, sized again.
    const std::shared_ptr<FixtureModel> model = FixtureModel::make(ringAndDotLayers(), ringAndDot());
    AnnotationCanvas canvas(*model, handler());
    // These first values are soon replaced. A canvas that drew at each call would have counted
    // several builds by the time it is asked.
    canvas.resize(100, 30);
    canvas.setMetrics(SymbolRenderingMetrics(HaldenWeight::regular, 20, HaldenScale::small));
    canvas.setRenderer(SymbolViewEnvironment::defaultSymbolRenderer());
    canvas.resize(300, 300);
    canvas.setMetrics(SymbolRenderingMetrics(HaldenWeight::regular, 200, HaldenScale::small));
    // Asked, it answers for what it holds now, drawn once.
    ASSERT_TRUE(canvas.renderingInfo());
    EXPECT_EQ(canvas.subpaths().size(), 3u);
    EXPECT_EQ(canvas.geometryBuilds(), 1);
    canvas.show();
    settle();
    EXPECT_EQ(canvas.geometryBuilds(), 1) << "showing it draws nothing again";

    // Shown, each change of size draws at once.
    canvas.resize(320, 320);
    // Checked without settle(): on a shown canvas the build is part of the resize.
    EXPECT_EQ(canvas.geometryBuilds(), 2);

    // Hidden again, the changes wait for the canvas to be shown.
    canvas.hide();
    canvas.setMetrics(SymbolRenderingMetrics(HaldenWeight::bold, 200, HaldenScale::small));
    canvas.resize(340, 340);
    canvas.show();
    settle();
    // Two changes were made while it was hidden, the weight and the size, and together they cost
    // one build: 2 + 1 = 3. The weight read below shows that this build used the latest metrics.
    EXPECT_EQ(canvas.geometryBuilds(), 3);
    EXPECT_EQ(canvas.renderingInfo()->symbolPath.metrics().weight, HaldenWeight::bold);
}

TEST(AnnotationCanvas, HighlightWidthsFollowTheTable)
{
    struct Case {
        bool force, selected, hovered;
        std::optional<double> width;
    };
    // When forced, a selected subpath gets 3 whether hovered or not, and hovering alone gives no
    // highlight. Otherwise selection gives 5 and hovering 3, and both together give their sum, 8.
    const std::vector<Case> cases{
        {true, true, false, 3}, {true, true, true, 3}, {true, false, true, std::nullopt},
        {false, true, true, 8}, {false, true, false, 5}, {false, false, true, 3},
        {false, false, false, std::nullopt},
    };
    for (const Case &k : cases)
        EXPECT_EQ(subpathHighlightWidth(k.force, k.selected, k.hovered), k.width)
            << k.force << k.selected << k.hovered;
}

TEST(AnnotationCanvas, SelectAllReachesOnlyTheFocusedCanvas)
{
    // Both canvases show the same symbol in equal layers, but each has its own model. A Select All
    // that reached too far would therefore show up in the second model.
    Canvas first, second;
    second.canvas->setSessionID("0F0F0F0F-0000-4000-8000-000000000002-unified");

    // The window's Select All while the canvas has the focus.
    first.canvas->setFocus();
    QTest::keySequence(first.canvas.get(), QKeySequence::SelectAll);
    EXPECT_EQ(first.model->selection,
              (AnnotationSelectionSet{Sel::subpath("R", 0), Sel::subpath("R", 1), Sel::subpath("D", 2)}));
    EXPECT_TRUE(second.model->selection.empty()) << "another canvas's symbol";
}

TEST(AnnotationCanvas, SelectAllWithoutLayersSelectsNothing)
{
    Canvas c(UnifiedSymbolAnnotation{});
    // Selects a layer the tree does not have, so the selection is not empty beforehand and the
    // test can see it replaced. With no layers there is no subpath entry to put in its place.
    c.select({Sel::layer("gone")});
    c.canvas->selectAllSubpaths();
    EXPECT_TRUE(c.model->selection.empty());
}

TEST(AnnotationCanvas, DraggingTakesTheSelectionOnlyWhenItHoldsTheSubpath)
{
    Canvas c;
    c.select({Sel::subpath("R", 0), Sel::subpath("R", 1)});
    // Subpath 1 is part of the selection, so the drag takes both selected entries. The dot is not,
    // so it is dragged alone and the selection stays behind.
    EXPECT_EQ(c.canvas->dragSelectionFor(SubpathIndex(1)), c.model->selection);
    EXPECT_EQ(c.canvas->dragSelectionFor(SubpathIndex(2)), AnnotationSelectionSet{Sel::subpath("D", 2)});
    EXPECT_EQ(c.model->selection.size(), 2u) << "dragging leaves the selection";

    const auto data = c.canvas->dragDataFor(SubpathIndex(0));
    EXPECT_EQ(readSelection(data.get(), c.model->editingSessionID()), c.model->selection);
    c.canvas->setSessionID("");
    EXPECT_EQ(readSelection(c.canvas->dragDataFor(SubpathIndex(0)).get(), ""), c.model->selection)
        << "without a session the drag carries the empty one";
}

TEST(AnnotationCanvas, ContextMenuPerPresetAndWeight)
{
    const QString move = "Move Selection to New Layer", split = "Split Selection into New Layers",
                  reset = "Reset Guide Points", overridden = "Reset Overriden Ties",
                  anchor = "Center Rotation Anchor on Layer";
    struct Case {
        std::optional<Preset> preset;
        HaldenWeight weight;
        bool selected;
        std::vector<QString> titles;
    };
    // The commands add up from separate conditions. A selection brings the move and split
    // commands. The draw presets add the guide point reset at regular and the tie reset at
    // ultralight and black, but neither at medium. The rotation anchor appears here for rotate at
    // ultralight with a selection, not at semibold.
    const std::vector<Case> cases{
        {Preset::drawOn, HaldenWeight::regular, true, {move, split, reset}},
        {Preset::drawOff, HaldenWeight::regular, false, {reset}},
        {Preset::drawOn, HaldenWeight::black, false, {overridden}},
        {Preset::drawOff, HaldenWeight::ultralight, true, {move, split, overridden}},
        {Preset::drawOn, HaldenWeight::medium, true, {move, split}},
        {Preset::rotate, HaldenWeight::ultralight, true, {move, split, anchor}},
        {Preset::rotate, HaldenWeight::regular, false, {}},
        {Preset::rotate, HaldenWeight::semibold, true, {move, split}},
        {Preset::bounce, HaldenWeight::black, true, {move, split}},
        {std::nullopt, HaldenWeight::regular, false, {}},
    };
    UnifiedSymbolAnnotation annotation = ringAndDotLayers();
    UnifiedLayerInfo info = infoOfNode(annotation.layerTree, "D");
    // The dot's layer gets an overridden tie at both ends of the weight range, the two weights at
    // which the table expects the command that resets such ties.
    for (MainWeight master : {MainWeight::ultralight, MainWeight::black}) {
        RailRoadTie overriddenTie = tie();
        overriddenTie.isOverridden = true;
        info.drawRailRoadTies[master].ties.push_back(overriddenTie);
    }
    // The info edited above is a copy, so it must be written back into the tree before the
    // canvases are made from the annotation.
    setInfoOfNode(annotation.layerTree, info, "D");
    for (const Case &k : cases) {
        Canvas c(annotation);
        c.canvas->setAnimationPreset(k.preset);
        c.canvas->setMetrics(SymbolRenderingMetrics(k.weight, 200, HaldenScale::small));
        if (k.selected)
            c.select({Sel::subpath("D", 2)});
        EXPECT_EQ(c.menuTitles(std::nullopt), k.titles) << int(k.weight) << " " << k.selected;
    }
}

TEST(AnnotationCanvas, MenuCommandsEditTheAnnotation)
{
    // With this in place the layer made by the command has a known name, N1, that the checks below
    // can rely on.
    CountingIDs ids;
    UnifiedSymbolAnnotation annotation = ringAndDotLayers();
    giveTies(annotation, {"R", "D"});
    Canvas c(annotation);
    c.canvas->setAnimationPreset(Preset::drawOn);
    c.select({Sel::subpath("R", 1)});
    // Fetches the menu anew each time, as the command before may have changed what it offers. A
    // title that is not there returns false, so the test stops at that command instead of failing
    // later on its effects.
    auto trigger = [&](const QString &title) {
        for (QAction *action : c.canvas->contextMenuFor(SubpathIndex(1))->actions())
            if (action->text() == title) {
                action->trigger();
                return true;
            }
        return false;
    };
    ASSERT_TRUE(trigger("Move Selection to New Layer"));
    EXPECT_EQ(childrenOf(c.model->tree()), (std::vector<std::string>{"R", "D", "N1"})) << "the root's last child";
    // The selection follows the moved subpath into its new layer. An entry still naming R would
    // point to a layer that no longer holds subpath 1.
    EXPECT_EQ(c.model->selection, AnnotationSelectionSet{Sel::subpath("N1", 1)});
    EXPECT_EQ(tieCount(c.model->tree(), "D"), 1u);
    // The selection is now in N1, yet the tie of D goes as well: this command is not limited to
    // the selected layers.
    ASSERT_TRUE(trigger("Reset Guide Points"));
    EXPECT_EQ(tieCount(c.model->tree(), "D"), 0u);
}

TEST(AnnotationCanvas, TheSubpathMenuEditsTheModeOfItsLayer)
{
    auto model = FixtureModel::make(ringAndDotLayers());
    AnnotationCanvas canvas(*model, handler(UnifiedAnnotationHandler::ControlsMode::hierarchical));
    canvas.resize(300, 300);
    // This canvas is built by hand and never shown, so it is told to read the model before its
    // menu is asked for.
    canvas.reread();
    QMenu *menu = canvas.contextMenuFor(SubpathIndex(2));
    ASSERT_FALSE(menu->actions().isEmpty());
    // The picker sits inside the menu as a child widget and has no command title to search by, so
    // it is found by its type.
    auto *picker = menu->findChild<HierarchicalPicker *>();
    ASSERT_NE(picker, nullptr);
    WidgetTesting::chooseItem(*picker, 1); // Secondary
    EXPECT_EQ(infoOfNode(model->tree(), "D").hierarchical, UnifiedLayerInfo::UnifiedHierarchyLevel::secondary);
    // The ring's layer must keep its default level, which shows that the choice went to the layer
    // of subpath 2 alone.
    EXPECT_EQ(infoOfNode(model->tree(), "R").hierarchical, UnifiedLayerInfo::defaultValue().hierarchical);
}

TEST(AnnotationCanvas, SurfacesThatCannotBeDrawnOnTakeNoInput)
{
    struct Case {
        const char *name;
        std::function<void(AnnotationCanvas &)> spoil;
    };
    // The last case scales x by 0, so the determinant is 0 × 1 = 0 and a point on the canvas
    // cannot be mapped back to one on the symbol.
    const std::vector<Case> cases{
        {"zero size", [](AnnotationCanvas &c) { c.resize(0, 0); }},
        {"point size 0", [](AnnotationCanvas &c) { c.setMetrics({HaldenWeight::regular, 0, HaldenScale::small}); }},
        {"point size not a number",
         [](AnnotationCanvas &c) { c.setMetrics({HaldenWeight::regular, std::nan(""), HaldenScale::small}); }},
        {"a transform that cannot be inverted",
         [](AnnotationCanvas &c) {
             c.setRenderer(SymbolViewEnvironment::defaultSymbolRenderer()
                               .transform(GkAffineTransformMakeScale(0, 1))
                               .eraseToAnySymbolRenderer());
         }},
    };
    for (const Case &k : cases) {
        Canvas c;
        // The canvas works and has a selection before it is spoiled, so what it held from the good
        // state has to be dropped as well.
        c.select({Sel::subpath("D", 2)});
        k.spoil(*c.canvas);
        settle();
        EXPECT_FALSE(c.canvas->renderingInfo().has_value()) << k.name;
        EXPECT_TRUE(c.canvas->subpaths().empty()) << k.name;
        c.click(QPointF(150, 150));
        c.canvas->selectAllSubpaths();
        // Both outcomes are accepted, a cleared selection or the one from before. What must not
        // happen is that a subpath gets picked that the canvas cannot show.
        EXPECT_TRUE(c.model->selection.empty() || c.model->selection == AnnotationSelectionSet{Sel::subpath("D", 2)})
            << k.name;
        c.canvas->grab(); // paints nothing, without failing
    }
}

TEST(AnnotationCanvas, ASubpathWithoutAreaIsHarmless)
{
    UnifiedSymbolAnnotation annotation;
    annotation.layerTree = layersTree({{"L", {0}}});
    Canvas c(annotation, flatPath());
    ASSERT_EQ(c.canvas->subpaths().size(), 1u);
    EXPECT_EQ(c.canvas->subpaths().front().area, 0);
    // The band covers nearly the whole 300 × 300 canvas, so it runs over the flat subpath wherever
    // that was placed.
    c.band(Canvas::offSymbol(), QPointF(296, 296));
    c.click(QPointF(150, 150));
    c.canvas->grab();
    // Whether the flat subpath is picked is left open, and an empty selection passes too. Anything
    // that is selected must be that subpath, and the layer tree must come out unchanged.
    for (const AnnotationSelection &entry : c.model->selection)
        EXPECT_EQ(entry, Sel::subpath("L", 0));
    EXPECT_EQ(c.model->tree(), annotation.layerTree);
}

} // namespace
} // namespace TessaryShared
