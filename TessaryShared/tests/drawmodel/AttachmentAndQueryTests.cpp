// Attachments, tie styles and the editor's queries of the draw model.
#include "DrawModelFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <string>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::DrawModelFixtures;

// Checks attachments, tie styles and read queries of the draw model against a fake symbol with a
// bar, a ring and a square. Edits go through the model at one master's metrics, and the tests then
// read every master's stored section back to see what reached it. The symbol's write counter is
// the second measure: an accepted edit costs a fixed number of writes, a refused one none. Adding
// a tie through the fixture sets the counter to 0, so a count covers what follows the last added
// tie.
const std::string regularOnlyMessage = "Attachments can only be added to the regular weight.";

// Two ties across the bar; the dot attached to the first, anchored on the second.
struct Attached : Editing {
    // Both initialisers run after the Editing base is built and in this order, so the tie at 300
    // is stored before the one at 600. They hold the ids of the regular ties; the other masters'
    // ids come from counterpart().
    Platform::Uuid first = add("bar", acrossBar(300));
    Platform::Uuid second = add("bar", acrossBar(600));

    void attachDot(const Platform::Uuid &to, const Platform::Uuid &anchor)
    {
        // The attaching side is layer 0 (the bar) and subpath 0; the shape being attached is
        // subpath 3, the square, stored on layer "dot".
        model.addAttachment(0, 0, 3, to, anchor, "dot", regular, rendering());
    }
    // A tie across the bar at x stored on regular alone, without counterparts.
    RailRoadTie addRegularTieAlone(double x)
    {
        // The ends are computed for the regular stroke, 80 wide: at x = 800 they are (800, -190)
        // and (800, -110).
        const auto [start, end] = acrossBar(x);
        const RailRoadTie tie(symbol.normalized(start), symbol.normalized(end));
        // This is a copy, so the push below changes nothing in the symbol until store() puts the
        // whole section back. Going round the model is what leaves the other masters without a
        // counterpart, and it adds no write to the count.
        RailRoadSection section = symbol.section("bar", MainWeight::regular);
        section.ties.push_back(tie);
        symbol.store("bar", MainWeight::regular, section);
        return tie;
    }
    const std::vector<DrawAttachment> &attachments(const std::string &layerID, MainWeight master) const
    {
        // The reference points into the symbol's own annotation. Copy an element that has to
        // outlive a later edit.
        return symbol.section(layerID, master).attachments;
    }
};

// The three copies share one attachment id, while the tie ids inside them differ by master, each
// found through the linked id of the regular tie.
TEST_F(DrawModelTest, AnAttachmentKeepsOneIdAndAttachesToEachMastersOwnTies)
{
    Attached e;
    e.attachDot(e.first, e.second);
    // One write for each of the three masters.
    EXPECT_EQ(e.symbol.writes, 3);
    // Taken by value, because the second attachDot below replaces the stored element and its id is
    // compared afterwards.
    const DrawAttachment made = e.attachments("dot", MainWeight::regular).at(0);
    EXPECT_EQ(made.attachingLayerIndex, 0);
    EXPECT_EQ(made.attachingSubpathIndex, 0);
    // The symbol-wide index 3 is kept beside the local index 0: the square is the fourth subpath
    // of the symbol but the first of its layer.
    EXPECT_EQ(made.subpathIndices, std::vector<std::int64_t>{3});
    EXPECT_EQ(made.localSubpathIndices, std::vector<std::int64_t>{0});
    EXPECT_EQ(made.localAttachingSubpathIndex, 0);
    for (MainWeight master : MainWeight::allCases()) {
        ASSERT_EQ(e.attachments("dot", master).size(), 1u);
        const DrawAttachment &copy = e.attachments("dot", master)[0];
        EXPECT_EQ(copy.id, made.id);
        EXPECT_EQ(copy.attachingTieId, e.counterpart("bar", e.first, master).id);
        EXPECT_EQ(copy.anchorTieID, e.counterpart("bar", e.second, master).id);
    }
    // The lookup goes by the attaching tie. The second tie is the anchor here, so asking for it
    // finds nothing.
    EXPECT_EQ(e.model.attachment(e.first, regular, e.symbol), made);
    EXPECT_FALSE(e.model.attachment(e.second, regular, e.symbol));

    // A shape carries one attachment: the newest replaces it on every master.
    e.symbol.writes = 0;
    e.attachDot(e.second, e.first);
    // Replacing costs six writes, two for each master, against three for a first attachment.
    EXPECT_EQ(e.symbol.writes, 6);
    for (MainWeight master : MainWeight::allCases()) {
        ASSERT_EQ(e.attachments("dot", master).size(), 1u);
        // The replacement gets a new id, again shared by the masters, so an id remembered from
        // before no longer finds the shape's attachment.
        EXPECT_NE(e.attachments("dot", master)[0].id, made.id);
        EXPECT_EQ(e.attachments("dot", master)[0].id, e.attachments("dot", MainWeight::regular)[0].id);
    }
}

TEST_F(DrawModelTest, AttachmentsThatCannotBeAddedWriteNothing)
{
    Attached e;
    auto r = e.rendering();
    e.symbol.writes = 0;
    // The layer, subpath and ties are all valid here, so the weight alone causes the refusal. This
    // is the one refusal in the test that logs a message.
    e.model.addAttachment(0, 0, 3, e.first, e.second, "dot", black, r);
    EXPECT_EQ(messages(), std::vector<std::string>{regularOnlyMessage});
    // Cleared so that the last check covers just the silent refusals that follow.
    messages().clear();
    e.model.addAttachment(3, 0, 3, e.first, e.second, "dot", regular, r);  // only three layers
    e.model.addAttachment(-1, 0, 3, e.first, e.second, "dot", regular, r);
    e.model.addAttachment(0, 0, 3, e.first, e.second, "nowhere", regular, r);
    // The weight is regular but the scale is not that of the masters; this is refused without the
    // message about weight.
    const SymbolRenderingMetrics large(HaldenWeight::regular, 1000, HaldenScale::large);
    e.model.addAttachment(0, 0, 3, e.first, e.second, "dot", large, r);
    EXPECT_EQ(e.symbol.writes, 0);
    EXPECT_TRUE(messages().empty());
}

// Each tie reference is resolved by itself: the attaching tie has no counterparts and keeps its
// regular id on every master, while the anchor in the same attachment still maps to each master's
// own tie.
TEST_F(DrawModelTest, AttachmentCopiesWithoutCounterpartsKeepTheRegularTie)
{
    Attached e;
    // A regular tie without counterparts, on a subpath outside the owner layer.
    const RailRoadTie lonely = e.addRegularTieAlone(800);
    // Attaching layer 1 is the ring and subpath 2 its inner circle; the attached subpath 0 belongs
    // to the bar, although the attachment is stored on "ring".
    e.model.addAttachment(1, 2, 0, lonely.id, e.first, "ring", regular, e.rendering());
    for (MainWeight master : MainWeight::allCases()) {
        const DrawAttachment &copy = e.attachments("ring", master).at(0);
        EXPECT_EQ(copy.attachingTieId, lonely.id);
        EXPECT_EQ(copy.anchorTieID, e.counterpart("bar", e.first, master).id);
        // Subpath 0 is not the ring's: its own index; subpath 2 is the ring's second.
        EXPECT_EQ(copy.localSubpathIndices, std::vector<std::int64_t>{0});
        EXPECT_EQ(copy.localAttachingSubpathIndex, 1);
    }
}

// Unlike adding, these two edits are accepted from any of the three masters, and the outcome is
// the same whichever one they start from.
TEST_F(DrawModelTest, RemovingAndReattachingReachEveryMasterFromAnyMaster)
{
    for (MainWeight master : MainWeight::allCases()) {
        SCOPED_TRACE(static_cast<int>(master));
        // A new symbol for each master, since the round ends with the attachment removed.
        Attached e;
        e.attachDot(e.first, e.first);
        // One id is enough for all masters, because the copies of an attachment share it.
        const Platform::Uuid id = e.attachments("dot", MainWeight::regular)[0].id;
        const Platform::Uuid third = e.add("ring", acrossRing(0));

        // The tie is named by the id it has on the master being edited. The model has to find that
        // tie's counterparts, so each copy ends up with its own master's id.
        e.model.reattach(id, e.counterpart("ring", third, master).id, 1, 1, "dot", metricsOf(master), e.rendering());
        EXPECT_EQ(e.symbol.writes, 3);
        for (MainWeight m : MainWeight::allCases()) {
            const DrawAttachment &copy = e.attachments("dot", m).at(0);
            EXPECT_EQ(copy.attachingTieId, e.counterpart("ring", third, m).id);
            // Reattaching moves the attaching side alone; the anchor stays on the bar tie.
            EXPECT_EQ(copy.anchorTieID, e.counterpart("bar", e.first, m).id);
            EXPECT_EQ(copy.attachingLayerIndex, 1);
            EXPECT_EQ(copy.attachingSubpathIndex, 1);
            // Subpath 1 is the ring's outer circle, the first of {1, 2}, hence local index 0.
            EXPECT_EQ(copy.localAttachingSubpathIndex, 0);
        }
        e.symbol.writes = 0;
        e.model.reattach(id, third, 3, 1, "dot", metricsOf(master), e.rendering()); // no fourth layer
        EXPECT_EQ(e.symbol.writes, 0);

        e.model.removeAttachment(id, "dot", metricsOf(master), e.rendering());
        EXPECT_EQ(e.symbol.writes, 3);
        for (MainWeight m : MainWeight::allCases())
            EXPECT_TRUE(e.attachments("dot", m).empty());
    }
}

// The cases run in order on one symbol, and the checks after the loop read their combined result,
// so a case added here must not undo an earlier one.
TEST_F(DrawModelTest, StylesAndEndCapsAreSetOnRegularAndCopiedToCounterparts)
{
    Attached e;
    // Stored after the two linked ties, which makes it index 2 of the regular list.
    const RailRoadTie lonely = e.addRegularTieAlone(800);
    auto r = e.rendering();
    struct Case {
        const char *name;
        std::function<void()> call;
        int writes;
    };
    // A tie without counterparts still costs three writes, so the count does not tell whether
    // another master's tie changed; the loops at the end check that.
    const Case cases[] = {
        {"style on a linked tie", [&] { e.model.setStyle(RailRoadTieStyle::corner, e.first, "bar", regular, r); }, 3},
        {"end cap on a linked tie", [&] { e.model.setUseSmartEndCap(true, e.second, "bar", regular, r); }, 3},
        {"style on a tie without counterparts",
         [&] { e.model.setStyle(RailRoadTieStyle::endPoint, lonely.id, "bar", regular, r); }, 3},
        {"style off regular",
         [&] {
             // The id exists on black, so this call is refused for its metrics and not for an
             // unknown tie. The corner style set by the first case therefore survives.
             const Platform::Uuid blackTie = e.counterpart("bar", e.first, MainWeight::black).id;
             e.model.setStyle(RailRoadTieStyle::standard, blackTie, "bar", black, r);
         },
         0},
        {"end cap for a tie regular lacks",
         [&] { e.model.setUseSmartEndCap(false, Platform::Uuid::random(), "bar", regular, r); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        e.symbol.writes = 0;
        c.call();
        EXPECT_EQ(e.symbol.writes, c.writes);
    }
    // These refusals are silent, unlike adding an attachment off regular.
    EXPECT_TRUE(messages().empty());
    for (MainWeight master : MainWeight::allCases()) {
        EXPECT_EQ(e.counterpart("bar", e.first, master).style, RailRoadTieStyle::corner);
        EXPECT_TRUE(e.counterpart("bar", e.second, master).useSmartEndCap);
    }
    EXPECT_EQ(e.symbol.ties("bar", MainWeight::regular)[2].style, RailRoadTieStyle::endPoint);
    for (MainWeight master : {MainWeight::ultralight, MainWeight::black})
        for (const RailRoadTie &tie : e.symbol.ties("bar", master))
            EXPECT_NE(tie.style, RailRoadTieStyle::endPoint);
}

// Ties at equal distance go to the earlier layer. Both ties have their midpoint at (400, -150), 70
// units from the pointer used below.
TEST_F(DrawModelTest, NearestTieIsTheFirstAmongEqualsInLayerOrder)
{
    // Run with either direction in the first layer, so that the winner cannot depend on which way
    // a tie points.
    for (const bool reversedFirst : {false, true}) {
        Editing e;
        auto r = e.rendering();
        // With no ties stored there is no nearest one.
        EXPECT_FALSE(e.model.nearestTieID({0.5, 0.5}, regular, r));
        // Two ties with the same midpoint, one in each layer.
        const RailRoadTie forward(e.symbol.normalized({400, -190}), e.symbol.normalized({400, -110}));
        const RailRoadTie backward(forward.end, forward.start);
        RailRoadSection bar, ring;
        bar.ties.push_back(reversedFirst ? backward : forward);
        ring.ties.push_back(reversedFirst ? forward : backward);
        e.symbol.store("bar", MainWeight::regular, bar);
        e.symbol.store("ring", MainWeight::regular, ring);
        EXPECT_EQ(e.model.nearestTieID(e.symbol.normalized({470, -150}), regular, r), bar.ties[0].id);
        // A NaN coordinate gives no tie, even with two stored.
        EXPECT_FALSE(e.model.nearestTieID({std::numeric_limits<double>::quiet_NaN(), 0}, regular, r));
    }
}

// The ring owns subpaths {1, 2}, so symbol index 2 is local 1 and local 0 is symbol index 1. An
// index the layer does not own passes through unchanged, whereas a missing layer gives no value.
TEST_F(DrawModelTest, SubpathsAreNumberedWithinTheirLayer)
{
    Editing e;
    // Taken before the ties are added, yet the queries below see them: one rendering serves across
    // edits here.
    auto r = e.rendering();
    const Platform::Uuid barTie = e.add("bar", acrossBar(300));
    const Platform::Uuid ringTie = e.add("ring", acrossRing(0));
    const auto &ties = e.symbol.ties("ring", MainWeight::regular);

    EXPECT_EQ(e.model.layerSubpathIndices("ring", 2, regular, r), 1);
    EXPECT_EQ(e.model.layerSubpathIndices("ring", 0, regular, r), 0); // not the ring's: itself
    EXPECT_EQ(e.model.layerSubpathIndices("ring", 12, regular, r), 12);
    EXPECT_FALSE(e.model.layerSubpathIndices("nowhere", 1, regular, r));

    EXPECT_EQ(e.model.symbolSubpathIndex(ties[0], "ring", regular, r), 1);
    EXPECT_EQ(e.model.symbolSubpathIndex(e.symbol.ties("bar", MainWeight::regular)[0], "bar", regular, r), 0);
    EXPECT_FALSE(e.model.symbolSubpathIndex(ties[0], "nowhere", regular, r));

    // A favoured subpath is stored within the layer (the ring's inner circle
    // is its subpath 1) and read symbol-wide (subpath 2) where all subpaths
    // of the symbol are involved.
    e.add("ring", acrossRing(180), 1);
    const TieSubpathTable all = e.model.allTieSubpathData(regular, r);
    // Subpaths 0, 1 and 2 carry ties; the square, subpath 3, has none and so no entry.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.at(0).at(0).tie.id, barTie);
    EXPECT_EQ(all.at(1).at(0).tie.id, ringTie);
    EXPECT_EQ(all.at(2).at(0).startIndex, 2);
    EXPECT_EQ(e.model.symbolSubpathIndex(e.symbol.ties("ring", MainWeight::regular)[1], "ring", regular, r), 2);
}

// A layer lists its subpaths that have no ties yet, by symbol-wide index, and drops out once none
// is left.
TEST_F(DrawModelTest, UntiedSubpathsByLayer)
{
    Editing e;
    auto r = e.rendering();
    auto layers = e.model.subpathsByLayer(regular, r);
    EXPECT_EQ(layers.size(), 3u);

    e.add("bar", acrossBar(300));
    e.add("ring", acrossRing(0));
    layers = e.model.subpathsByLayer(regular, r);
    EXPECT_FALSE(layers.contains("bar"));
    ASSERT_TRUE(layers.contains("ring"));
    // A tie across the ring counts for the outer circle, where it starts, so the inner circle, 2,
    // is still untied.
    EXPECT_EQ(layers.at("ring").size(), 1u);
    EXPECT_TRUE(layers.at("ring").contains(2));
    EXPECT_TRUE(layers.at("dot").contains(3));

    e.add("ring", acrossRing(180), 1);
    EXPECT_FALSE(e.model.subpathsByLayer(regular, r).contains("ring"));
    // Metrics off the masters see no ties: all three layers are back, although the bar and ring
    // are fully tied on regular.
    EXPECT_TRUE(e.model.subpathsByLayer({HaldenWeight::regular, 1000, HaldenScale::medium}, r).size() == 3u);
}

// The answer depends on the subpath a tie lies on, not on being named in the attachment. The
// second bar tie is neither attaching nor anchor, yet it turns true once the dot attaches to the
// bar.
TEST_F(DrawModelTest, AttachmentTiesShareARunWithTheAttachingSubpath)
{
    Attached e;
    const Platform::Uuid ringTie = e.add("ring", acrossRing(0));
    auto r = e.rendering();
    EXPECT_FALSE(e.model.isAttachmentTie(e.second, "bar", regular, r));
    e.attachDot(e.first, e.first);
    EXPECT_TRUE(e.model.isAttachmentTie(e.second, "bar", regular, r));
    EXPECT_FALSE(e.model.isAttachmentTie(ringTie, "ring", regular, r));
    EXPECT_FALSE(e.model.isAttachmentTie(Platform::Uuid::random(), "bar", regular, r));
}

TEST_F(DrawModelTest, EndTiesNumbersAndDirections)
{
    Editing e;
    auto r = e.rendering();
    e.add("bar", acrossBar(300));
    const Platform::Uuid t50 = e.add("bar", acrossBar(500));
    const Platform::Uuid t70 = e.add("bar", acrossBar(700));
    // A copy, so it still holds the old style after setStyle below; the later numbering check
    // reads the symbol again for that reason.
    const std::vector<RailRoadTie> ties = e.symbol.ties("bar", MainWeight::regular);

    // Drawn from the first tie to the right: the last one ends the run.
    const auto ends = e.model.endTies(ties, "bar", regular, r);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], ties[2]);
    EXPECT_TRUE(e.model.endTies(ties, "nowhere", regular, r).empty());

    // Numbered after the start tie, each once; corner ties are not numbered.
    using Numbers = std::map<std::int64_t, std::vector<Platform::Uuid>>;
    EXPECT_EQ(e.model.tieNumbering(ties, "bar", regular, r), (Numbers{{0, {t50, t70}}}));
    const std::vector<RailRoadTie> light = e.symbol.ties("bar", MainWeight::ultralight);
    // The ids are those of the list passed in, here ultralight's own ties.
    EXPECT_EQ(e.model.tieNumbering(light, "bar", ultralight, r),
              (Numbers{{0, {light[1].id, light[2].id}}}));
    e.model.setStyle(RailRoadTieStyle::corner, t50, "bar", regular, r);
    EXPECT_EQ(e.model.tieNumbering(e.symbol.ties("bar", MainWeight::regular), "bar", regular, r),
              (Numbers{{0, {t70}}}));
    EXPECT_TRUE(e.model.tieNumbering(ties, "bar", {HaldenWeight::regular, 1000, HaldenScale::medium}, r).empty());

    // Forward: the end lies farther along the outline from the run's start.
    EXPECT_TRUE(e.model.isTieForward(ties[1], ties, "bar", regular, r));
    // Swapping the ends keeps the id, so the turned tie can replace the original in the list and
    // still be looked up.
    RailRoadTie turned = ties[1];
    std::swap(turned.start, turned.end);
    std::vector<RailRoadTie> withTurned = ties;
    withTurned[1] = turned;
    EXPECT_FALSE(e.model.isTieForward(turned, withTurned, "bar", regular, r));
    // Without a layer there is no outline to measure along, and the answer falls back to forward,
    // even for the turned tie.
    EXPECT_TRUE(e.model.isTieForward(turned, withTurned, "nowhere", regular, r));
    // All ties at once answer as each one alone.
    const auto forward = e.model.forwardTies(withTurned, "bar", regular, r);
    ASSERT_EQ(forward.size(), 3u);
    for (const RailRoadTie &tie : withTurned)
        EXPECT_EQ(forward.at(tie.id), e.model.isTieForward(tie, withTurned, "bar", regular, r));
    EXPECT_TRUE(e.model.forwardTies(withTurned, "nowhere", regular, r).at(turned.id));
}

// The ties are stored at 0, 200 and 70 degrees, so the expected order, 70 then 200, differs from
// the order of storing. The start tie at 0 is not listed.
TEST_F(DrawModelTest, PairedTiesAreOrderedFromTheRunsStartTie)
{
    Editing e;
    auto r = e.rendering();
    e.add("ring", acrossRing(0));
    const Platform::Uuid late = e.add("ring", acrossRing(200));
    const Platform::Uuid early = e.add("ring", acrossRing(70));
    e.model.addArtificialEndTie(e.symbol.ties("ring", MainWeight::regular)[0], "ring", regular, r);

    const auto &ties = e.symbol.ties("ring", MainWeight::regular);
    const auto order = e.model.pairedTieOrder(ties[1], ties, "ring", regular, r);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].id, early);
    EXPECT_EQ(order[1].id, late);

    // Ultralight ties take their regular ties' order.
    const auto &light = e.symbol.ties("ring", MainWeight::ultralight);
    // The tie passed is the third of the list, where the regular query passed the second; the
    // order comes out the same.
    const auto lightOrder = e.model.pairedTieOrder(light[2], light, "ring", ultralight, r);
    ASSERT_EQ(lightOrder.size(), 2u);
    EXPECT_EQ(lightOrder[0].id, e.counterpart("ring", early, MainWeight::ultralight).id);
    EXPECT_EQ(lightOrder[1].id, e.counterpart("ring", late, MainWeight::ultralight).id);
    EXPECT_TRUE(e.model.pairedTieOrder(ties[1], ties, "nowhere", regular, r).empty());
}

} // namespace
