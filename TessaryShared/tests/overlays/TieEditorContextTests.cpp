// The tie editor's view-free half: the records it draws each tie from, with
// their cache, and snapping onto alignment guides.
#include "RecordingTieDrawing.h"

#include "TessaryShared/tests/drawmodel/DrawModelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace TessaryShared {

// Tests how the tie editor turns the draw model's answers into one record per tie, when it reuses
// a cached record, and how a pointer snaps to vertices and tie ends. Most tests script a
// RecordingTieDrawing, wrap it with a state in a TieEditorContext and compare the result; one uses
// the real draw model. This printer gives failed comparisons readable text. It must stand in the
// namespace of TieRenderingData, because gtest finds it by argument-dependent lookup.
void PrintTo(const TieRenderingData &data, std::ostream *out)
{
    *out << "{start " << data.isStartTie << ", paired " << data.isPairedPath << ", end " << data.isEndTie
         << ", angles";
    if (data.angles)
        for (double a : *data.angles)
            *out << " " << a;
    else
        *out << " none";
    *out << ", number " << (data.number ? std::to_string(*data.number) : "none") << ", start is closest "
         << data.startIsClosestStart << "}";
}

} // namespace TessaryShared

namespace {

using namespace TessaryShared;
using TessaryShared::OverlayFixtures::RecordingTieDrawing;

// Makes a vertical tie from y 0.2 to y 0.4, in normalised units. The tests tell ties apart by id,
// so copies of one tie stand for the same tie.
RailRoadTie tieAt(double x, RailRoadTieStyle style = RailRoadTieStyle::automatic)
{
    RailRoadTie tie({x, 0.2}, {x, 0.4});
    tie.style = style;
    return tie;
}

// Passing std::nullopt for the layer gives a state with nothing selected. The shown ties are set
// even when the list is empty, which differs from having none.
TieEditorState stateShowing(const std::vector<RailRoadTie> &ties, std::optional<std::string> layer = "bar")
{
    TieEditorState state;
    state.selectedLayerID = std::move(layer);
    state.shownTies = ties;
    return state;
}

TEST(TieRenderingData, FlagsArrowsAndNumbersOfTheShownTies)
{
    const RailRoadTie start = tieAt(0.1), middle = tieAt(0.3), corner = tieAt(0.5, RailRoadTieStyle::corner),
                      last = tieAt(0.7), paired = tieAt(0.9), pairedNext = tieAt(0.95);
    const std::vector<RailRoadTie> ties{start, middle, corner, last, paired, pairedNext};
    RecordingTieDrawing drawing;
    drawing.arrowAngles = TieArrowAngles{{start.id, {360}}, {paired.id, {90, 270}}};
    drawing.pairedTies = {paired.id, pairedNext.id};
    // pairedNext is listed as an end on purpose: its expected record has the end flag off, because
    // being paired takes precedence.
    drawing.endTieList = {last, pairedNext};
    // Numbering restarts in every group; a corner tie is never numbered.
    drawing.numberGroups = {{0, {middle.id, corner.id}}, {1, {last.id}}};
    // A paired tie takes its number from this order instead of the groups, so pairedNext gets 1.
    drawing.pairedOrder = {pairedNext};
    // Set against the default of true, so that the last field of the records shows the drawing was
    // really asked.
    drawing.startIsClosest = false;
    const TieEditorContext editor(drawing, stateShowing(ties));
    DrawRenderingDataModel cache;

    struct Case {
        const char *name;
        RailRoadTie tie;
        TieRenderingData expected;
    };
    // The fields are: starts a run, paired, end tie, arrow angles, number, start is closest. The
    // paired start tie has both of the first two flags and keeps both its angles.
    const Case cases[] = {
        {"start tie", start, {true, false, false, std::vector<double>{360}, std::nullopt, false}},
        {"intermediate tie", middle, {false, false, false, std::nullopt, 1, false}},
        {"corner tie", corner, {false, false, false, std::nullopt, std::nullopt, false}},
        {"end tie", last, {false, false, true, std::nullopt, std::nullopt, false}},
        {"paired start tie", paired, {true, true, false, std::vector<double>{90, 270}, std::nullopt, false}},
        {"paired tie listed as an end", pairedNext, {false, true, false, std::nullopt, 1, false}},
    };
    // The end ties are worked out once for the whole list and passed in, not looked up again for
    // each tie.
    const auto ends = drawing.endTies(ties, "bar");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tieRenderingData(c.tie, ties, "bar", ends, editor, cache), c.expected);
    }
}

TEST(TieRenderingData, ALonePairedTieHasNoArrowsAndNoLayerNoNumber)
{
    const RailRoadTie paired = tieAt(0.5), other = tieAt(0.6);
    RecordingTieDrawing drawing;
    drawing.arrowAngles = TieArrowAngles{{paired.id, {90}}, {other.id, {0}}};
    drawing.pairedTies = {paired.id};
    DrawRenderingDataModel cache;
    const TieEditorContext alone(drawing, stateShowing({paired}));
    // The drawing does offer an angle of 90 for this tie, but a paired tie shown with no other
    // gets none.
    EXPECT_FALSE(tieRenderingData(paired, std::vector{paired}, "bar", {}, alone, cache).angles);

    // Without a selected layer there is no number, and the start counts as the start.
    drawing.numberGroups = {{0, {other.id}}};
    // Scripted as false, so that the true expected below can come only from the fallback for a
    // missing selection.
    drawing.startIsClosest = false;
    const TieEditorContext unselected(drawing, stateShowing({paired, other}, std::nullopt));
    // The layer name is still passed as an argument; it is the empty selection in the state that
    // withholds the number.
    const auto data = tieRenderingData(other, std::vector{paired, other}, "bar", {}, unselected, cache);
    EXPECT_FALSE(data.number);
    EXPECT_TRUE(data.startIsClosestStart);

    // Without shown ties no tie starts a run.
    TieEditorState hidden = stateShowing({});
    // Clears the optional itself, as opposed to showing an empty list.
    hidden.shownTies.reset();
    const TieEditorContext none(drawing, hidden);
    // A new cache keeps the record made for this tie further up from answering.
    DrawRenderingDataModel fresh;
    const auto unshown = tieRenderingData(paired, std::vector{paired, other}, "bar", {}, none, fresh);
    EXPECT_FALSE(unshown.isStartTie);
    EXPECT_FALSE(unshown.angles);
}

TEST(TieRenderingData, AnUnchangedTieComesFromTheCacheAChangedOneIsComputedAgain)
{
    RailRoadTie first = tieAt(0.1);
    const RailRoadTie second = tieAt(0.3);
    std::vector<RailRoadTie> ties{first, second};
    RecordingTieDrawing drawing;
    drawing.arrowAngles = TieArrowAngles{{first.id, {0}}};
    DrawRenderingDataModel cache;
    const TieEditorContext editor(drawing, stateShowing(ties));

    // The first request fills the cache. The calls are then cleared, so that the next check sees
    // only what the second request asks.
    const auto computed = tieRenderingData(first, ties, "bar", {}, editor, cache);
    EXPECT_FALSE(drawing.calls.empty());
    drawing.calls.clear();
    EXPECT_EQ(tieRenderingData(first, ties, "bar", {}, editor, cache), computed);
    EXPECT_TRUE(drawing.calls.empty());

    // The tie moved: it is a new value in a new array, and even the tie that
    // stayed is computed afresh (once).
    first.start.x = 0.15;
    ties[0] = first;
    drawing.arrowAngles = TieArrowAngles{{first.id, {45}}};
    // A new context is needed because the state holds its own copy of the ties, taken before the
    // move. The cache is the same one as before.
    const TieEditorContext moved(drawing, stateShowing(ties));
    EXPECT_EQ(tieRenderingData(first, ties, "bar", {}, moved, cache).angles, std::vector<double>{45});
    EXPECT_FALSE(drawing.calls.empty());
    drawing.calls.clear();
    // The record is dropped on purpose: what counts is whether the drawing was asked.
    tieRenderingData(second, ties, "bar", {}, moved, cache);
    EXPECT_FALSE(drawing.calls.empty());
    drawing.calls.clear();
    tieRenderingData(second, ties, "bar", {}, moved, cache);
    EXPECT_TRUE(drawing.calls.empty());
}

TEST(TieRenderingData, TheDrawModelsAnswersForThreeTiesAcrossABar)
{
    using namespace TessaryShared::DrawModelFixtures;
    Editing e;
    const Platform::Uuid t30 = e.add("bar", acrossBar(300));
    const Platform::Uuid t50 = e.add("bar", acrossBar(500));
    const Platform::Uuid t70 = e.add("bar", acrossBar(700));
    // Reads the ties back from the symbol, so they carry the ids that add returned. Their order
    // matters below, where the first is taken to be the one at 300.
    const std::vector<RailRoadTie> ties = e.symbol.ties("bar", MainWeight::regular);
    const DrawModelTieEditorDrawing drawing(e.model, e.rendering(), regular);
    const TieEditorContext editor(drawing, stateShowing(ties));
    const auto ends = drawing.endTies(ties, "bar");
    DrawRenderingDataModel cache;
    const auto record = [&](const Platform::Uuid &id) {
        // The result is used without a check for the end, so the id must belong to one of these
        // ties.
        const auto tie = std::find_if(ties.begin(), ties.end(), [&](const RailRoadTie &t) { return t.id == id; });
        return tieRenderingData(*tie, ties, "bar", ends, editor, cache);
    };
    // Which end of the start tie counts as its start is the draw model's to say.
    const bool t30Forward = e.model.isTieForward(ties[0], ties, "bar", regular, e.rendering());
    EXPECT_EQ(record(t30),
              (TieRenderingData{true, false, false, std::vector<double>{360}, std::nullopt, t30Forward}));
    // The middle tie of three is the only one with a number: the start tie carries an arrow
    // instead and the end tie its flag.
    EXPECT_EQ(record(t50), (TieRenderingData{false, false, false, std::nullopt, 1, true}));
    EXPECT_EQ(record(t70), (TieRenderingData{false, false, true, std::nullopt, std::nullopt, true}));
}

// --- Snapping ---------------------------------------------------------------

// View space is symbol space moved right by 10: the normalised point (x, y)
// lies at (100x + 10, 100y - 100).
TieEditorState snapping(std::optional<std::vector<RailRoadTie>> secondary = std::nullopt)
{
    // Builds a state in which snapping is on and a layer is selected, so a test needs to switch
    // off only the condition it is about.
    TieEditorState state;
    state.selectedLayerID = "bar";
    state.shouldSnap = true;
    state.transform = GkAffineTransformMakeTranslation(10, 0);
    state.secondaryTies = std::move(secondary);
    return state;
}

TEST(TieSnapping, TheGuidesAreTheLayersVerticesThenTheOtherLayersTies)
{
    RecordingTieDrawing drawing;
    drawing.vertices = {{0, -50}, {40, -50}};
    const RailRoadTie other({0.5, 0.5}, {0.5, 0.7});
    const auto guides = TieEditorContext(drawing, snapping(std::vector{other})).snapGuidePoints();
    ASSERT_EQ(guides.size(), 3u);
    // std::get throws if the guide is of the other kind, so these lines check the order of the
    // kinds as well as the values. The vertices at 0 and 40 move right by 10 to 10 and 50.
    EXPECT_EQ(std::get<SnapGuideVertex>(guides[0].type).point.x, 10);
    EXPECT_EQ(std::get<SnapGuideVertex>(guides[1].type).point.x, 50);
    const auto tie = std::get<SnapGuideTie>(guides[2].type);
    // The normalised start (0.5, 0.5) is (50, -50) in symbol space and (60, -50) in view space;
    // the end's y is 0.7 * 100 - 100 = -30.
    EXPECT_EQ(tie.start.x, 60);
    EXPECT_EQ(tie.start.y, -50);
    EXPECT_EQ(tie.end.y, -30);
    EXPECT_NE(guides[0].id, guides[1].id);

    TieEditorState unselected = snapping(std::vector{other});
    unselected.selectedLayerID.reset();
    // With no layer selected the other layer's ties are dropped too, not just the vertices.
    EXPECT_TRUE(TieEditorContext(drawing, unselected).snapGuidePoints().empty());
}

TEST(TieSnapping, SnappedPoints)
{
    // The outline point under every pointer lies at view (40, -50).
    const GkPoint outline{0.3, 0.5};
    const RailRoadTie tie({0.5, 0.2}, {0.9, 0.7}); // view (60, -80) to (100, -30)
    const RailRoadTie nearTie({0.35, 0.2}, {0.6, 0.3}); // start x 45: 5 from the outline point
    struct Case {
        const char *name;
        std::vector<GkPoint> vertices; // symbol space
        std::vector<RailRoadTie> secondary;
        GkPoint pointer;
        std::optional<GkPoint> expected;
    };
    // Distances are measured from the outline point (40, -50), not from the pointer (38, -45). The
    // first vertex lies at view (55, -60), about 18 away, so it wins both coordinates. A vertex
    // exactly 20 away still snaps, one at 20.5 does not. In the last case the tie's start x and
    // end y are each 20 away and do not snap, so a tie end must be closer than a vertex.
    const Case cases[] = {
        {"a vertex within 20 points of the outline point", {{45, -60}}, {}, {38, -45}, GkPoint{55, -60}},
        {"a vertex 20 points away", {{10, -50}}, {}, {38, -45}, GkPoint{20, -50}},
        {"a vertex beyond 20 points", {{9.5, -50}}, {}, {38, -45}, std::nullopt},
        // A tie end aligns one coordinate and keeps the pointer's other.
        {"a tie's start x", {}, {nearTie}, {38, -45}, GkPoint{45, -45}},
        {"a tie's end y", {}, {RailRoadTie({0.9, 0.1}, {0.9, 0.58})}, {38, -45}, GkPoint{38, -42}},
        {"the nearer candidate wins", {{32, -50}}, {nearTie}, {38, -45}, GkPoint{42, -50}},
        {"equal distances: the vertex listed first", {{35, -50}}, {nearTie}, {38, -45}, GkPoint{45, -50}},
        {"far from every guide", {{90, -90}}, {tie}, {38, -45}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new drawing for each case keeps one case's vertices out of the next.
        RecordingTieDrawing drawing;
        drawing.outlinePoint = outline;
        drawing.vertices = c.vertices;
        const TieEditorContext editor(drawing, snapping(c.secondary));
        const auto snapped = editor.snappedPoint(c.pointer);
        // Stops the test when one side has a point and the other has not, so that reading both
        // below is sound.
        ASSERT_EQ(snapped.has_value(), c.expected.has_value());
        if (snapped) {
            EXPECT_DOUBLE_EQ(snapped->x, c.expected->x);
            EXPECT_DOUBLE_EQ(snapped->y, c.expected->y);
        }
    }
}

TEST(TieSnapping, NoSnapWhenOffUnselectedOrWithoutAnOutlinePoint)
{
    RecordingTieDrawing drawing;
    // This vertex lies at view (40, -50), exactly on the outline point. It would snap if nothing
    // stood in the way, so each refusal comes from the one condition that was changed.
    drawing.vertices = {{30, -50}};
    drawing.outlinePoint = GkPoint{0.3, 0.5};
    TieEditorState off = snapping();
    off.shouldSnap = false;
    EXPECT_FALSE(TieEditorContext(drawing, off).snappedPoint({40, -50}));
    TieEditorState unselected = snapping();
    unselected.selectedLayerID.reset();
    EXPECT_FALSE(TieEditorContext(drawing, unselected).snappedPoint({40, -50}));
    // Vertices alone are not enough: without an outline point there is nothing to measure from,
    // even with the pointer right on a vertex.
    drawing.outlinePoint.reset();
    EXPECT_FALSE(TieEditorContext(drawing, snapping()).snappedPoint({40, -50}));
}

} // namespace
