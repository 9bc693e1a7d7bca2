// The draw-guide editor over the real draw model, on the draw-model fixture
// (a bar, a ring drawn as two subpaths, a small square "dot"): ties added,
// dragged and deleted by pointer and keys, an attachment linked by a drop,
// previewed through the stroke engine, and released from the tie's menu.
#include "TieEditorFixtures.h"

#include "TessaryShared/overlays/TieContextMenu.h"

#include "TessaryShared/tests/drawmodel/DrawModelFixtures.h"

#include <QMenu>
#include <QMimeData>

#include <cmath>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::TieEditorTesting;
using namespace TessaryShared::DrawModelFixtures;

[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

// Symbol (x, y) at view (x / 2 + 20, y / 2 + 360).
const GkAffineTransform symbolToView = GkAffineTransformMake(0.5, 0, 0, 0.5, 20, 360);

QPointF view(GkPoint p) { return {p.x / 2 + 20, p.y / 2 + 360}; }

struct Drawn {
    std::shared_ptr<FakeSymbol> symbol;
    std::shared_ptr<DrawModelTieEditorModel> model;
    Window w;

    explicit Drawn(const std::string &layer, const std::vector<LayerSpec> &layers = standardLayers)
        : symbol(std::make_shared<FakeSymbol>(layers)),
          model(std::make_shared<DrawModelTieEditorModel>(std::make_shared<const DrawModel>(), OverlayDocument(symbol))),
          w(model, symbolToView, QSize(520, 380))
    {
        w.editor->setMetrics(DrawModelFixtures::regular);
        w.select({AnnotationSelection::layer(layer)});
        w.editor->setSessionID("session");
        w.canvas->setFocus();
        settle();
    }

    std::array<std::size_t, 3> counts(const std::string &layer) const
    {
        return {symbol->ties(layer, MainWeight::ultralight).size(), symbol->ties(layer, MainWeight::regular).size(),
                symbol->ties(layer, MainWeight::black).size()};
    }
    GkPoint inSymbolSpace(GkPoint normalized) const { return symbol->inSymbolSpace(normalized); }

    void addTie(const std::string &layer, TieEnds ends)
    {
        DrawModel().addTie(symbol->normalized(ends.first), symbol->normalized(ends.second), layer,
                           DrawModelFixtures::regular, DrawRenderingData(*symbol));
        w.editor->symbolDidChange();
    }
};

TEST(TieEditorOnTheDrawModel, ABarTieIsAddedDraggedAndDeleted)
{
    Drawn d("bar");
    d.w.editor->setAddingTies(true);
    d.w.moveTo(view({300, -150}));
    d.w.click(view({300, -150}));
    ASSERT_EQ(d.counts("bar"), (std::array<std::size_t, 3>{1, 1, 1}));
    const RailRoadTie added = d.symbol->ties("bar", MainWeight::regular).front();
    const GkPoint start = d.inSymbolSpace(added.start), end = d.inSymbolSpace(added.end);
    EXPECT_NEAR(start.x, 300, 2);
    EXPECT_NEAR(end.x, 300, 2);
    EXPECT_NEAR(std::abs(start.y - end.y), strokeWidth(MainWeight::regular), 2);

    // Dragged by its bar along the stroke, snapping off.
    d.w.editor->setAddingTies(false);
    d.w.drag(view({300, -140}), {view({400, -140}), view({500, -140})});
    const RailRoadTie moved = d.symbol->ties("bar", MainWeight::regular).front();
    EXPECT_NEAR(d.inSymbolSpace(moved.start).x, 500, 2);
    EXPECT_EQ(moved.id, added.id);
    // The counterparts followed.
    EXPECT_GT(d.symbol->inSymbolSpace(d.symbol->ties("bar", MainWeight::black).front().start, MainWeight::black).x, 450);

    d.w.click(view({500, -140}));
    ASSERT_EQ(d.w.editor->activeTieIDs(), std::vector{added.id});
    d.w.key(Qt::Key_Delete);
    EXPECT_EQ(d.counts("bar"), (std::array<std::size_t, 3>{0, 0, 0}));
    EXPECT_TRUE(d.w.editor->activeTieIDs().empty());
}

TEST(TieEditorOnTheDrawModel, ADragWritesTheSymbolOncePerEventForAllThreeMasters)
{
    Drawn d("bar");
    d.addTie("bar", acrossBar(300));
    const auto startOf = [&](MainWeight master) {
        return d.symbol->inSymbolSpace(d.symbol->ties("bar", master).front().start, master).x;
    };
    const double blackBefore = startOf(MainWeight::black);
    const double ultralightBefore = startOf(MainWeight::ultralight);

    // Each symbol write is a save and an undo registration of its own.
    const int before = d.symbol->writes;
    const std::vector<QPointF> moves{view({400, -140}), view({450, -140}), view({500, -140})};
    d.w.drag(view({300, -140}), moves);
    EXPECT_NEAR(startOf(MainWeight::regular), 500, 2);
    EXPECT_GT(startOf(MainWeight::black), blackBefore + 100) << "the counterparts moved in the same writes";
    EXPECT_GT(startOf(MainWeight::ultralight), ultralightBefore + 100);
    EXPECT_GE(d.symbol->writes - before, 1);
    EXPECT_LE(d.symbol->writes - before, static_cast<int>(moves.size()) + 1) << "one write per event, not per master";
}

TEST(TieEditorOnTheDrawModel, ATieAcrossTheTwoSubpathsOfTheRingGetsItsArtificialEnd)
{
    Drawn d("ring");
    d.w.editor->setAddingTies(true);
    const GkPoint onStroke = onRing(ringRadius, 0);
    d.w.moveTo(view(onStroke));
    d.w.click(view(onStroke));
    const auto &ties = d.symbol->ties("ring", MainWeight::regular);
    ASSERT_EQ(ties.size(), 2u);
    EXPECT_FALSE(ties[0].isArtificialEndTie);
    EXPECT_TRUE(ties[1].isArtificialEndTie);
    // The artificial end is never drawn, so the editor shows one tie, a paired one.
    std::size_t drawn = 0;
    for (const TieViewItem &item : d.w.editor->tieItems())
        drawn += !item.tie.isArtificialEndTie;
    EXPECT_EQ(drawn, 1u);
    EXPECT_TRUE(d.w.editor->renderingData(ties[0]).isPairedPath);
}

TEST(TieEditorOnTheDrawModel, TheDotIsAttachedByADropPreviewedAtItsTieAndReleasedFromTheMenu)
{
    Drawn d("bar");
    d.addTie("bar", acrossBar(300));
    d.addTie("bar", acrossBar(700));
    const Platform::Uuid first = d.symbol->ties("bar", MainWeight::regular)[0].id;

    // The dot layer dragged from the annotation editor onto the tie at 300.
    const auto data = pasteboardItem({AnnotationSelection::layer("dot")}, "session");
    QDragMoveEvent move(view({300, -190}).toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    static_cast<QObject *>(d.w.editor)->event(&move);
    ASSERT_EQ(d.w.viewModel->hoveredAttachmentTieID.get(), first);
    QDropEvent drop(view({300, -190}), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    static_cast<QObject *>(d.w.editor)->event(&drop);
    EXPECT_TRUE(drop.isAccepted());
    const auto &attachments = d.symbol->section("dot", MainWeight::regular).attachments;
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments[0].attachingTieId, first);

    // The preview: the dot carried to where the bar's drawing reaches the
    // tie at 300, far left of where the dot is drawn (x 800 to 860).
    const auto previews = d.w.editor->attachmentPreviews();
    ASSERT_EQ(previews.size(), 1u);
    const GkRect box = GkPathGetPathBoundingBox(previews[0].path.get());
    EXPECT_LT(box.origin.x + box.size.width / 2, 500);
    EXPECT_GT(box.size.width, 0);

    // Released from the tie's menu, though the dot's layer holds it.
    std::unique_ptr<QMenu> menu(d.w.editor->makeContextMenu(first));
    ASSERT_TRUE(menu);
    QAction *release = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == TieMenuTexts::releaseAttachment())
            release = action;
    ASSERT_TRUE(release);
    release->trigger();
    for (const MainWeight master : MainWeight::allCases())
        EXPECT_TRUE(d.symbol->section("dot", master).attachments.empty());
    EXPECT_TRUE(d.w.editor->attachmentPreviews().empty());
}

TEST(TieEditorOnTheDrawModel, ALayerWithoutOutlineOrAPointOffTheOutlineAddsNothing)
{
    // A layer over a subpath the symbol does not have: no outline to place ties on.
    Drawn d("ghost", {{"bar", {0}}, {"ghost", {9}}});
    d.w.editor->setAddingTies(true);
    d.w.moveTo({100, 100});
    EXPECT_FALSE(d.w.editor->ghost());
    const int writes = d.symbol->writes;
    d.w.click({100, 100});
    EXPECT_EQ(d.symbol->writes, writes);
}

TEST(AttachmentPreviewTiming, TheCurveIsClampedAndSolvedAtItsFlatEnds)
{
    struct Case {
        double t, y;
    };
    // y(u) = u((0.85u − 0.45)u + 0.6) where 3u² − 2u³ = t; at t = 0.5, u = 0.5.
    const Case cases[] = {{0, 0}, {0.5, 0.29375}, {1, 1}, {1.0001, 1}, {3, 1}, {-0.5, 0}, {NAN, 0}};
    for (const Case c : cases)
        EXPECT_NEAR(attachmentPreviewTiming(c.t), c.y, 1e-6) << c.t;
    // Rising over the whole range, also next to the flat ends.
    double previous = -1;
    for (double t = 0; t <= 1.0; t += 0.001) {
        const double y = attachmentPreviewTiming(t);
        EXPECT_GE(y, previous) << t;
        previous = y;
    }
}

} // namespace
