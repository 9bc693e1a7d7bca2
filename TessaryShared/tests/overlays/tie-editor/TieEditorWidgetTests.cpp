// The draw-guide editor driven as a person drives it, offscreen, over the
// recording stand-in of its model: adding ties in a row, selecting, Escape
// and Delete (only while the canvas has the focus), dragging with and
// without Option, the marquee, snapping, numbers and the toolbar by weight.
#include "TieEditorFixtures.h"

#include "TessaryShared/inspector/RenderingInspector.h"
#include "TessaryShared/views/PercentageEditor.h"

#include <QLineEdit>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::TieEditorTesting;

[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

// Two ties of layer "L" across a stroke running left to right: a at x 20,
// b at x 60, both from y 30 to y 50 (view points).
struct TwoTies {
    std::shared_ptr<RecordingTieEditorModel> model = std::make_shared<RecordingTieEditorModel>();
    RailRoadTie a = tieAt({20, 30}, {20, 50});
    RailRoadTie b = tieAt({60, 30}, {60, 50});
    Window w{model};

    explicit TwoTies(SymbolRenderingMetrics metrics = {HaldenWeight::regular, 100, HaldenScale::small})
    {
        model->ties("L") = {a, b};
        model->names = {{a.id, "a"}, {b.id, "b"}};
        w.editor->setMetrics(metrics);
        w.select({AnnotationSelection::layer("L")});
        w.canvas->setFocus();
        settle();
    }
};

TEST(TieEditor, AddModePlacesTiesInARowAndEscapeEndsIt)
{
    TwoTies t;
    t.model->proposal = TieEnds{{0.8, 0.3}, {0.8, 0.5}};
    QTest::mouseClick(t.w.editor->toolbar()->addTiesToggle(), Qt::LeftButton);
    ASSERT_TRUE(t.w.editor->isAddingTies());

    // The ghost follows the pointer; a click adds it where the ghost is.
    t.w.moveTo({85, 42});
    const auto ghost = t.w.editor->ghost();
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->first, QPointF(80, 30));
    t.w.click({85, 42});
    EXPECT_EQ(t.model->changes(), (std::vector<std::string>{"addTie (0.8,0.3) (0.8,0.5) L",
                                                            "addArtificialEndTieIfNeeded id L"}));
    // Still adding; the ghost waits for the pointer to move again, so a
    // second click without a move adds nothing.
    EXPECT_TRUE(t.w.editor->isAddingTies());
    t.w.click({85, 42});
    EXPECT_EQ(t.model->changes().size(), 2u);
    t.w.moveTo({86, 42});
    t.w.click({86, 42});
    EXPECT_EQ(t.model->changes().size(), 4u);

    // Escape on the canvas ends add mode; the next Escape goes on to the canvas.
    t.w.canvas->keys.clear();
    t.w.key(Qt::Key_Escape);
    EXPECT_FALSE(t.w.editor->isAddingTies());
    EXPECT_TRUE(t.w.canvas->keys.empty());
    t.w.key(Qt::Key_Escape);
    EXPECT_EQ(t.w.canvas->keys, std::vector<int>{Qt::Key_Escape});
}

TEST(TieEditor, ClicksSelectTiesAndAClickInATiesBoxLeavesAddMode)
{
    TwoTies t;
    t.w.click({20, 40});
    EXPECT_EQ(t.w.editor->activeTieIDs(), std::vector{t.a.id});
    t.w.click({60, 45}, Qt::ShiftModifier);
    EXPECT_EQ(t.w.editor->activeTieIDs(), (std::vector{t.a.id, t.b.id}));
    t.w.click({60, 45});
    EXPECT_EQ(t.w.editor->activeTieIDs(), std::vector{t.b.id});
    // Empty canvas: nothing active, and the canvas gets the click too.
    const int clicks = t.w.canvas->clicks;
    t.w.click({200, 200});
    EXPECT_TRUE(t.w.editor->activeTieIDs().empty());
    EXPECT_EQ(t.w.canvas->clicks, clicks + 1);

    // In add mode a click inside a tie's box (a slanted tie's box is wide)
    // selects it instead of adding.
    const RailRoadTie slanted = tieAt({100, 30}, {140, 70});
    t.model->ties("L").push_back(slanted);
    t.model->proposal = TieEnds{{0.1, 0.1}, {0.1, 0.2}};
    t.w.editor->setAddingTies(true);
    t.w.moveTo({130, 40});
    t.w.click({130, 40});
    EXPECT_EQ(t.w.editor->activeTieIDs(), std::vector{slanted.id});
    EXPECT_FALSE(t.w.editor->isAddingTies());
    EXPECT_TRUE(t.model->changes().empty());
}

TEST(TieEditor, WithoutOneSelectedLayerClicksAndKeysChangeNothing)
{
    for (const std::vector<AnnotationSelection> &selection :
         {std::vector<AnnotationSelection>{},
          std::vector{AnnotationSelection::layer("L"), AnnotationSelection::layer("M")}}) {
        TwoTies t;
        t.w.select(selection);
        EXPECT_TRUE(t.w.editor->tieItems().empty());
        t.w.click({20, 40});
        EXPECT_TRUE(t.w.editor->activeTieIDs().empty());
        t.w.key(Qt::Key_Delete);
        EXPECT_TRUE(t.model->changes().empty());
        EXPECT_EQ(t.w.canvas->keys, std::vector<int>{Qt::Key_Delete});
    }
}

TEST(TieEditor, DeleteRemovesEveryActiveTieOnceInTheOrderTheyWereChosen)
{
    TwoTies t;
    t.w.click({60, 40});
    t.w.click({20, 40}, Qt::ShiftModifier);
    t.w.key(Qt::Key_Backspace);
    EXPECT_EQ(t.model->changes(), (std::vector<std::string>{"deleteTie b", "deleteTie a"}));
    EXPECT_TRUE(t.w.editor->activeTieIDs().empty());
    // Nothing is left to delete: the key goes on to the canvas.
    t.w.key(Qt::Key_Delete);
    EXPECT_EQ(t.model->changes().size(), 2u);
    EXPECT_EQ(t.w.canvas->keys, std::vector<int>{Qt::Key_Delete});
}

TEST(TieEditor, DeletingAStartTieTakesTheFirstArtificialEndTieWithIt)
{
    TwoTies t;
    RailRoadTie artificial = tieAt({90, 30}, {90, 50});
    artificial.isArtificialEndTie = true;
    t.model->ties("L").push_back(artificial);
    t.model->names[artificial.id] = "artificial";
    t.model->recording.arrowAngles = TieArrowAngles{{t.a.id, {0}}};
    t.w.click({20, 40});
    t.w.key(Qt::Key_Delete);
    EXPECT_EQ(t.model->changes(), (std::vector<std::string>{"deleteTie artificial", "deleteTie a"}));
}

TEST(TieEditor, AtUltralightAndBlackDeleteResetsTheActiveTies)
{
    for (const HaldenWeight weight : {HaldenWeight::ultralight, HaldenWeight::black}) {
        TwoTies t({weight, 100, HaldenScale::small});
        t.w.click({20, 40});
        t.w.click({60, 40}, Qt::ShiftModifier);
        t.w.key(Qt::Key_Delete);
        EXPECT_EQ(t.model->changes(), (std::vector<std::string>{"resetOverriddenTie a", "resetOverriddenTie b"}));
    }
}

TEST(TieEditor, KeysTypedIntoATextFieldStayInTheField)
{
    TwoTies t;
    t.w.click({20, 40});
    t.w.editor->setAddingTies(true);
    t.w.field->setText(QStringLiteral("12"));
    t.w.field->setFocus();
    settle();
    t.w.key(Qt::Key_Backspace, t.w.field);
    t.w.key(Qt::Key_Escape, t.w.field);
    EXPECT_EQ(t.w.field->text(), QStringLiteral("1"));
    EXPECT_TRUE(t.model->changes().empty());
    EXPECT_TRUE(t.w.editor->isAddingTies());
    EXPECT_EQ(t.w.editor->activeTieIDs(), std::vector{t.a.id});
}

// The inspector beside the canvas: its threshold field takes Backspace and
// Delete as text editing while a tie is selected on the canvas.
TEST(TieEditor, KeysTypedIntoTheInspectorBesideTheCanvasStayInItsField)
{
    TwoTies t;
    RenderingModel rendering;
    rendering.isVariableColorEnabled = true;
    rendering.variableColorThreshold = Percentage::fromIntValue(40);
    State<RenderingModel> model(rendering);
    auto *inspector = new RenderingInspector(model.binding());
    t.w.window.layout()->addWidget(inspector);
    settle();
    ASSERT_TRUE(t.w.canvas->isVisible());
    ASSERT_TRUE(inspector->thresholdEditor().isVisible());
    t.w.click({20, 40});
    ASSERT_EQ(t.w.editor->activeTieIDs(), std::vector{t.a.id});

    PercentageEditor &field = inspector->thresholdEditor();
    field.setFocus();
    field.setText(QStringLiteral("42"));
    field.setCursorPosition(1);
    settle();
    t.w.key(Qt::Key_Backspace, &field);
    t.w.key(Qt::Key_Delete, &field);
    EXPECT_EQ(field.text(), QString());
    EXPECT_TRUE(t.model->changes().empty());
    EXPECT_EQ(t.w.editor->activeTieIDs(), std::vector{t.a.id});

    // Back on the canvas the same key deletes the selected tie.
    t.w.canvas->setFocus();
    settle();
    t.w.key(Qt::Key_Backspace);
    EXPECT_EQ(t.model->changes(), std::vector<std::string>{"deleteTie a"});
}

TEST(TieEditor, ADragMovesTheTieOnEveryStepAndOptionMovesOneEnd)
{
    TwoTies t;
    bool animationHeldBack = false;
    t.w.editor->disableAnimationCreationChanged = [&](bool on) { animationHeldBack = on; };
    t.model->proposal = TieEnds{{0.3, 0.3}, {0.3, 0.5}};
    // A plain drag of the bar: each step asks for a tie at the pointer.
    QTest::mousePress(t.w.editor, Qt::LeftButton, {}, QPoint(20, 40));
    QMouseEvent small(QEvent::MouseMove, QPointF(25, 40), QPointF(), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(t.w.editor, &small);
    EXPECT_TRUE(t.model->edits.empty()) << "under ten points a press is no drag yet";
    for (const double x : {32.0, 36.0}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 40), QPointF(), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(t.w.editor, &move);
    }
    EXPECT_EQ(t.w.editor->draggingID(), t.a.id);
    EXPECT_TRUE(animationHeldBack);
    QTest::mouseRelease(t.w.editor, Qt::LeftButton, {}, QPoint(36, 40));
    EXPECT_FALSE(t.w.editor->draggingID());
    EXPECT_FALSE(animationHeldBack);
    EXPECT_EQ(t.model->edits,
              (std::vector<std::string>{"proposedTie (0.32,0.4) L favored=none shift=0", "moveTie a (0.3,0.3) (0.3,0.5) final=0",
                                        "proposedTie (0.36,0.4) L favored=none shift=0", "moveTie a (0.3,0.3) (0.3,0.5) final=0"}));

    // Option on an end: that end goes onto the outline, the other stays exactly.
    t.model->edits.clear();
    t.model->recording.outlinePoint = GkPoint{0.75, 0.25};
    const GkPoint bEnd = t.b.end;
    t.w.drag({60, 30}, {{75, 25}}, Qt::AltModifier);
    EXPECT_EQ(t.model->changes(),
              std::vector<std::string>{"moveTie b (0.75,0.25) " + point(bEnd) + " final=1"});
    // Option on the bar: the tie is marked dragged but stays.
    t.model->edits.clear();
    t.w.drag({60, 40}, {{80, 40}}, Qt::AltModifier);
    EXPECT_TRUE(t.model->changes().empty());
    // No proposal: the tie stays where it is.
    t.model->proposal.reset();
    t.w.drag({20, 40}, {{40, 40}});
    EXPECT_TRUE(t.model->changes().empty());
}

TEST(TieEditor, TheMarqueeAddsTiesWithAnEndInside)
{
    TwoTies t;
    t.w.click({60, 40});
    t.w.viewModel->marqueeSelectionRect.set(GkRect{{10, 45}, {20, 20}});
    EXPECT_EQ(t.w.editor->activeTieIDs(), (std::vector{t.b.id, t.a.id}));
    t.w.viewModel->marqueeSelectionRect.set(std::nullopt);
    EXPECT_EQ(t.w.editor->activeTieIDs().size(), 2u);
    // A rectangle that holds no end adds nothing.
    t.w.click({200, 200});
    t.w.viewModel->marqueeSelectionRect.set(GkRect{{30, 35}, {20, 10}});
    EXPECT_TRUE(t.w.editor->activeTieIDs().empty());
}

TEST(TieEditor, SnappingPullsTheGhostOntoAVertexAndHidesOtherLayersTies)
{
    TwoTies t;
    t.model->ties("M") = {tieAt({200, 30}, {200, 50})};
    t.model->recording.outlinePoint = GkPoint{0.52, 0.41};
    t.model->recording.vertices = {{50, -60}}; // view (50, 40)
    t.model->proposal = TieEnds{{0.5, 0.3}, {0.5, 0.5}};
    t.w.editor->setAddingTies(true);

    t.w.moveTo({57, 44});
    EXPECT_EQ(t.w.editor->hoverLocation(), QPointF(57, 44));
    EXPECT_EQ(t.w.editor->secondaryItems().size(), 1u);
    EXPECT_FALSE(t.w.editor->snapPointsView()->isVisible());

    QTest::mouseClick(t.w.editor->toolbar()->snapToggle(), Qt::LeftButton);
    ASSERT_TRUE(t.w.editor->shouldSnap());
    t.w.moveTo({57, 44});
    EXPECT_EQ(t.w.editor->hoverLocation(), QPointF(50, 40));
    EXPECT_TRUE(t.w.editor->secondaryItems().empty());
    EXPECT_TRUE(t.w.editor->snapPointsView()->isVisible());
    // One dot for the vertex, one line for the other layer's tie.
    EXPECT_EQ(t.w.editor->snapPointsView()->snapGuidePoints().size(), 2u);
    // Far from every guide the pointer stays as it is.
    t.model->recording.outlinePoint = GkPoint{1.5, 1.5};
    t.w.moveTo({150, 150});
    EXPECT_EQ(t.w.editor->hoverLocation(), QPointF(150, 150));
}

TEST(TieEditor, NumbersShowOnlyWhileSwitchedOn)
{
    TwoTies t;
    // A new tie changes the layer's ties, so every record is made afresh.
    const RailRoadTie c = tieAt({40, 30}, {40, 50});
    t.model->ties("L").push_back(c);
    t.model->recording.numberGroups = {{0, {t.b.id, c.id, t.a.id}}};
    const auto numbers = [&] {
        std::vector<std::optional<std::int64_t>> result;
        for (const TieViewItem &item : t.w.editor->tieItems())
            result.push_back(item.number);
        return result;
    };
    EXPECT_EQ(numbers(), (std::vector<std::optional<std::int64_t>>(3)));
    QTest::mouseClick(t.w.editor->toolbar()->tieNumbersToggle(), Qt::LeftButton);
    EXPECT_EQ(numbers(), (std::vector<std::optional<std::int64_t>>{3, 1, 2}));
}

TEST(TieEditor, TheToolbarOffersItsTogglesByWeight)
{
    struct Case {
        HaldenWeight weight;
        bool add, snap;
    };
    const Case cases[] = {{HaldenWeight::regular, true, true},     {HaldenWeight::ultralight, false, true},
                          {HaldenWeight::black, false, true},      {HaldenWeight::medium, false, false},
                          {HaldenWeight::thin, false, false},      {HaldenWeight::heavy, false, false}};
    TwoTies t;
    auto &toolbar = *t.w.editor->toolbar();
    for (const Case &c : cases) {
        t.w.editor->setMetrics({c.weight, 100, HaldenScale::small});
        settle();
        EXPECT_EQ(toolbar.addTiesToggle()->isVisible(), c.add) << c.weight.rawValue();
        EXPECT_EQ(toolbar.snapToggle()->isVisible(), c.snap) << c.weight.rawValue();
        EXPECT_EQ(toolbar.tieNumbersToggle()->isVisible(), c.snap) << c.weight.rawValue();
    }
    // A weight change ends add mode and clears the active ties.
    t.w.editor->setMetrics({HaldenWeight::regular, 100, HaldenScale::small});
    t.w.click({20, 40});
    t.w.editor->setAddingTies(true);
    t.w.editor->setMetrics({HaldenWeight::black, 100, HaldenScale::small});
    EXPECT_FALSE(t.w.editor->isAddingTies());
    EXPECT_TRUE(t.w.editor->activeTieIDs().empty());

    // A subpath its layer does not hold: the add toggle is there but off,
    // no ties are shown, and choosing it ends add mode.
    t.w.editor->setMetrics({HaldenWeight::regular, 100, HaldenScale::small});
    t.w.editor->setAddingTies(true);
    t.w.select({AnnotationSelection::subpath("L", SubpathIndex(7))});
    settle();
    EXPECT_TRUE(toolbar.addTiesToggle()->isVisible());
    EXPECT_FALSE(toolbar.addTiesToggle()->isEnabled());
    EXPECT_FALSE(t.w.editor->isAddingTies());
    EXPECT_TRUE(t.w.editor->tieItems().empty());
}

TEST(TieEditor, ASelectedSubpathShowsOnlyItsTiesAndFavoursItself)
{
    TwoTies t;
    t.model->heldSubpaths = {{"L", 3}};
    t.model->subpathTies = std::vector{t.b};
    t.model->ties("M") = {tieAt({200, 30}, {200, 50})};
    t.w.select({AnnotationSelection::subpath("L", SubpathIndex(3))});
    const auto items = t.w.editor->tieItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].tie.id, t.b.id);
    EXPECT_TRUE(t.w.editor->secondaryItems().empty());
    t.model->proposal = TieEnds{{0.5, 0.3}, {0.5, 0.5}};
    t.w.editor->setAddingTies(true);
    t.w.moveTo({120, 40});
    EXPECT_TRUE(t.w.editor->ghost());
    ASSERT_FALSE(t.model->edits.empty());
    EXPECT_EQ(t.model->edits.back(), "proposedTie (1.2,0.4) L favored=3 shift=0");
}

TEST(TieEditor, WhileAnAnimationPlaysTheEditorIsHiddenAndTakesNoClicks)
{
    TwoTies t;
    t.w.viewModel->isAnimating.set(true);
    settle();
    EXPECT_FALSE(t.w.editor->toolbar()->isVisible());
    t.w.click({20, 40});
    EXPECT_TRUE(t.w.editor->activeTieIDs().empty());
    t.w.viewModel->isAnimating.set(false);
    settle();
    EXPECT_TRUE(t.w.editor->toolbar()->isVisible());
    t.w.click({20, 40});
    EXPECT_EQ(t.w.editor->activeTieIDs(), std::vector{t.a.id});
}

} // namespace
