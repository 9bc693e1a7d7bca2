// Scripted tie edits on a fake symbol: the writes each edit makes, its
// messages, and the linked and overridden states of the three masters.
#include "DrawModelFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::DrawModelFixtures;

// The exact text expected when a tie is added away from regular. Messages are compared as whole
// strings, so a change of wording in the model must be repeated here.
const std::string regularOnlyMessage = "Ties can only be added to the regular weight.";

// Builds a tie without going through the model, for tests that store one by hand. Ends are given
// in symbol space and normalized at the same master they are meant for, and the tie gets an id of
// its own.
RailRoadTie tieAt(const FakeSymbol &symbol, TieEnds ends, MainWeight master)
{
    return RailRoadTie(symbol.normalized(ends.first, master), symbol.normalized(ends.second, master));
}

// Checks a stored tie against ends in symbol space. Stored ends are normalized, so they are mapped
// back with the master the tie belongs to; passing another master would compare against the wrong
// outline.
void expectEnds(const Editing &e, const RailRoadTie &tie, TieEnds ends, MainWeight master)
{
    expectNear(e.symbol.inSymbolSpace(tie.start, master), ends.first);
    expectNear(e.symbol.inSymbolSpace(tie.end, master), ends.second);
}

// The counterpart at a master of a regular bar tie crosses the bar at x.
void expectBarTieAt(const Editing &e, const Platform::Uuid &regularID, MainWeight master, double x)
{
    // The expected ends are computed for the same master as the counterpart, because the stroke
    // width, and with it where a crossing starts and ends, differs from weight to weight.
    expectEnds(e, e.counterpart("bar", regularID, master), acrossBar(x, master), master);
}

// One row of the table below. The writes and messages are those of the edit alone, since the loop
// resets both after the set-up; the check then looks at the state the edit left behind.
struct Session {
    const char *name;
    std::function<void(Editing &)> setUp;
    std::function<void(Editing &)> edit;
    int writes;
    std::vector<std::string> messages;
    std::function<void(Editing &)> check;
};

// Ids remembered by a session's set-up for its edit and check.
Platform::Uuid first, second;

TEST_F(DrawModelTest, ScriptedSessionsMakeTheirWritesAndKeepTheMastersLinked)
{
    // The lambdas capture nothing and hand ids on through the two variables above. A session that
    // reads one must assign it in its own set-up or edit, or it would see the id of an earlier
    // session.
    const std::vector<Session> sessions{
        {"adding on regular: one write per master, one linked id",
         [](Editing &) {},
         [](Editing &e) {
             const auto [start, end] = acrossBar(300);
             // A refused add yields an empty optional. It is turned into a default id here, so the
             // refusal shows as a failed comparison in the check instead of an access to a missing
             // value.
             first = e.model.addTie(e.symbol.normalized(start), e.symbol.normalized(end), "bar", regular, e.rendering())
                         .value_or(Platform::Uuid());
         },
         3, {},
         [](Editing &e) {
             // The counts are in the order ultralight, regular, black.
             EXPECT_EQ(e.tieCounts("bar"), (std::array<std::size_t, 3>{1, 1, 1}));
             const RailRoadTie &r = e.symbol.ties("bar", MainWeight::regular)[0];
             EXPECT_EQ(r.id, first);
             for (MainWeight master : {MainWeight::ultralight, MainWeight::black}) {
                 const RailRoadTie &t = e.symbol.ties("bar", master)[0];
                 // The linked id is what ties the three masters together and is shared, while the
                 // id proper differs on each master. Edits made at a master therefore need that
                 // master's own id.
                 EXPECT_EQ(t.linkedID, r.linkedID);
                 EXPECT_NE(t.id, r.id);
                 EXPECT_FALSE(t.isOverridden);
                 // The first tie of a master: both ends carried over.
                 expectEnds(e, t, acrossBar(300, master), master);
             }
             // The two counterparts must differ from each other as well, not just from the regular
             // tie.
             EXPECT_NE(e.symbol.ties("bar", MainWeight::ultralight)[0].id,
                       e.symbol.ties("bar", MainWeight::black)[0].id);
         }},
        {"a later tie: each counterpart's end lies across the stroke from its start",
         [](Editing &e) { e.add("bar", acrossBar(300)); },
         [](Editing &e) {
             // Drawn slanting on regular; the counterparts come out square.
             first = e.model.addTie(e.symbol.normalized({500, -190}), e.symbol.normalized({560, -110}), "bar", regular,
                                    e.rendering())
                         .value_or(Platform::Uuid());
         },
         3, {},
         [](Editing &e) {
             // The regular tie leans from x 500 to x 560. A counterpart that copied both ends, as
             // a master's first tie does, would end near 560; here just the start is carried over
             // and the end is found anew.
             for (MainWeight master : {MainWeight::ultralight, MainWeight::black}) {
                 const RailRoadTie &t = e.counterpart("bar", first, master);
                 const GkPoint start = e.symbol.inSymbolSpace(t.start, master);
                 EXPECT_NEAR(start.x, 500, 0.5);
                 // The end is compared with the start actually found, not with 500, since that
                 // start may itself be off by up to half a unit. The expected y is the bar's far
                 // side at this master's stroke width.
                 expectNear(e.symbol.inSymbolSpace(t.end, master), {start.x, barY + strokeWidth(master) / 2});
             }
         }},
        {"adding on black changes nothing",
         [](Editing &) {},
         [](Editing &e) {
             // The ends are a valid crossing for black, so what the model turns down is the master
             // and not the geometry.
             const auto [start, end] = acrossBar(300, MainWeight::black);
             EXPECT_FALSE(e.model.addTie(e.symbol.normalized(start, MainWeight::black),
                                         e.symbol.normalized(end, MainWeight::black), "bar", black, e.rendering()));
         },
         0, {regularOnlyMessage},
         [](Editing &e) { EXPECT_EQ(e.tieCounts("bar"), (std::array<std::size_t, 3>{0, 0, 0})); }},
        {"adding to a layer without outline segments stores the regular tie only",
         [](Editing &) {},
         [](Editing &e) { EXPECT_FALSE(e.model.addTie({0.2, 0.2}, {0.2, 0.4}, "ghost", regular, e.rendering())); },
         1, {},
         [](Editing &e) { EXPECT_EQ(e.tieCounts("ghost"), (std::array<std::size_t, 3>{0, 1, 0})); }},
        {"moving on regular: the counterparts follow",
         [](Editing &e) { first = e.add("bar", acrossBar(300)); },
         [](Editing &e) {
             e.move("bar", first, acrossBar(500));
         },
         3, {},
         [](Editing &e) {
             // Includes regular, where the tie itself must have moved. Following the regular tie
             // is not an override, so the flag has to stay clear on all three.
             for (MainWeight master : MainWeight::allCases()) {
                 expectBarTieAt(e, first, master, 500);
                 EXPECT_FALSE(e.counterpart("bar", first, master).isOverridden);
             }
         }},
        {"moving on black overrides that tie alone",
         [](Editing &e) { first = e.add("bar", acrossBar(300)); },
         [](Editing &e) {
             // A move away from regular is local to its master, hence the single write.
             e.moveBarTie(first, MainWeight::black, 700);
         },
         1, {},
         [](Editing &e) {
             EXPECT_TRUE(e.counterpart("bar", first, MainWeight::black).isOverridden);
             expectBarTieAt(e, first, MainWeight::black, 700);
             // The other two masters must still be at 300: an override is never passed back to
             // regular or across to the other counterpart.
             for (MainWeight master : {MainWeight::ultralight, MainWeight::regular})
                 expectBarTieAt(e, first, master, 300);
         }},
        {"moving on regular leaves an overridden counterpart in place",
         [](Editing &e) {
             first = e.add("bar", acrossBar(300));
             // Moving the black tie by itself is what marks it as overridden, which the edit on
             // regular then has to respect.
             e.moveBarTie(first, MainWeight::black, 700);
             e.symbol.writes = 0;
         },
         [](Editing &e) { e.move("bar", first, acrossBar(500), MainWeight::regular, true); },
         3, {},
         [](Editing &e) {
             // Ultralight follows to 500 while black stays at 700. The session still expects three
             // writes, so the count tells how many masters were stored, not how many ties moved.
             expectBarTieAt(e, first, MainWeight::ultralight, 500);
             expectBarTieAt(e, first, MainWeight::black, 700);
         }},
        {"resetting follows regular again",
         [](Editing &e) {
             first = e.add("bar", acrossBar(300));
             e.moveBarTie(first, MainWeight::ultralight, 700);
             e.symbol.writes = 0;
         },
         [](Editing &e) {
             // The reset takes the ultralight tie's own id, not the regular one's, together with
             // the metrics of the same master.
             e.model.resetOverriddenTie(e.counterpart("bar", first, MainWeight::ultralight).id, "bar", ultralight,
                                        e.rendering());
         },
         2, {},
         [](Editing &e) {
             // A reset that finds its tie costs two writes, against one in the next session, where
             // the id is unknown.
             const RailRoadTie &t = e.counterpart("bar", first, MainWeight::ultralight);
             EXPECT_FALSE(t.isOverridden);
             // Back at 300, where the regular tie has been all along, with ends fitted to the
             // ultralight stroke and not the 700 of the override.
             expectEnds(e, t, acrossBar(300, MainWeight::ultralight), MainWeight::ultralight);
         }},
        {"resetting a tie the layer lacks writes the unchanged list once",
         [](Editing &e) { first = e.add("bar", acrossBar(300)); },
         [](Editing &e) { e.model.resetOverriddenTie(Platform::Uuid::random(), "bar", black, e.rendering()); },
         1, {}, [](Editing &) {}},
        {"clearing overridden ties resets each one at the metrics' master",
         [](Editing &e) {
             first = e.add("bar", acrossBar(300));
             second = e.add("bar", acrossBar(600));
             // Both black ties are moved off their regular places, from 300 to 400 and from 600 to
             // 800, so that each needs a reset. At two writes a reset this gives the four
             // expected.
             e.moveBarTie(first, MainWeight::black, 400);
             e.moveBarTie(second, MainWeight::black, 800);
             e.symbol.writes = 0;
         },
         [](Editing &e) { e.model.clearAllOverridenTies(black, e.rendering()); },
         4, {},
         [](Editing &e) {
             // Each tie returns to the place of its own regular tie, which shows that the resets
             // are matched by link and do not all take the same position.
             expectBarTieAt(e, first, MainWeight::black, 300);
             expectBarTieAt(e, second, MainWeight::black, 600);
         }},
        {"clearing without overridden ties writes nothing",
         [](Editing &e) { e.add("bar", acrossBar(300)); },
         [](Editing &e) { e.model.clearAllOverridenTies(regular, e.rendering()); },
         0, {}, [](Editing &) {}},
        {"toggling flips the three ties together",
         [](Editing &e) { first = e.add("ring", acrossRing(0)); },
         [](Editing &e) { e.model.toggleDirection(first, "ring", regular, e.rendering()); },
         3, {},
         [](Editing &e) {
             // One call with the regular id must reach the counterparts too, although their ids
             // differ.
             for (MainWeight master : MainWeight::allCases())
                 EXPECT_TRUE(e.counterpart("ring", first, master).pairedPathsInverted);
         }},
        {"toggling twice restores them",
         [](Editing &e) { first = e.add("ring", acrossRing(0)); },
         [](Editing &e) {
             // The flag starts out false, becomes true and then false again. The second call is
             // stored like the first, so three writes each make six.
             e.model.toggleDirection(first, "ring", regular, e.rendering());
             e.model.toggleDirection(first, "ring", regular, e.rendering());
         },
         6, {},
         [](Editing &e) {
             for (MainWeight master : MainWeight::allCases())
                 EXPECT_FALSE(e.counterpart("ring", first, master).pairedPathsInverted);
         }},
        {"toggling off regular does nothing",
         [](Editing &e) { first = e.add("ring", acrossRing(0)); },
         [](Editing &e) {
             // The black counterpart's own id is used, so the call does nothing because of the
             // master and not because the id is unknown there. Unlike adding on black, it reports
             // no message.
             e.model.toggleDirection(e.counterpart("ring", first, MainWeight::black).id, "ring", black, e.rendering());
         },
         0, {}, [](Editing &) {}},
        {"deleting takes the counterparts and the attachments hanging on the tie",
         [](Editing &e) {
             first = e.add("bar", acrossBar(300));
             second = e.add("bar", acrossBar(600));
             // This attachment hangs on both ties and must go when either is deleted. The next one
             // starts and ends on the second tie, so it has to survive the deletion of the first.
             e.model.addAttachment(0, 0, 3, first, second, "dot", regular, e.rendering());
             e.model.addAttachment(0, 0, 3, second, second, "ring", regular, e.rendering());
             e.symbol.writes = 0;
         },
         [](Editing &e) { e.model.deleteTie(first, "bar", regular, e.rendering()); },
         6, {},
         [](Editing &e) {
             EXPECT_EQ(e.tieCounts("bar"), (std::array<std::size_t, 3>{1, 1, 1}));
             for (MainWeight master : MainWeight::allCases()) {
                 // Losing one of its two ties is enough to remove an attachment, even though it
                 // lies in another layer than the tie. The six writes are three for the bar's ties
                 // and three for these attachments.
                 EXPECT_TRUE(e.symbol.section("dot", master).attachments.empty());
                 EXPECT_EQ(e.symbol.section("ring", master).attachments.size(), 1u);
             }
         }},
        {"a run across two subpaths goes with its start tie, other runs stay",
         [](Editing &e) {
             // This layer holds the bar and both ring circles. Ring and bar ties are added by
             // turns, so the run to be deleted is not a stretch of neighbours in the list.
             first = e.add("both", acrossRing(0));
             e.add("both", acrossBar(300));
             e.add("both", acrossRing(120));
             e.add("both", acrossBar(600));
         },
         [](Editing &e) { e.model.deleteTie(first, "both", regular, e.rendering()); },
         6, {},
         [](Editing &e) {
             // Of four ties on each master, the one deleted at 0 degrees takes the one at 120 with
             // it, leaving two.
             EXPECT_EQ(e.tieCounts("both"), (std::array<std::size_t, 3>{2, 2, 2}));
             // Counting alone would not tell which pair was left. The bar's ties start on its top
             // side, half a stroke above its centre line, so this shows that the ring's run is the
             // one that went.
             for (MainWeight master : MainWeight::allCases())
                 for (const RailRoadTie &t : e.symbol.ties("both", master))
                     EXPECT_NEAR(e.symbol.inSymbolSpace(t.start, master).y, barY - strokeWidth(master) / 2, 1e-6);
         }},
        {"a tie alone across two subpaths gets an artificial end tie on every master",
         [](Editing &e) { first = e.add("ring", acrossRing(0)); },
         [](Editing &e) { e.model.addArtificialEndTieIfNeeded(first, "ring", regular, e.rendering()); },
         3, {},
         [](Editing &e) {
             EXPECT_EQ(e.tieCounts("ring"), (std::array<std::size_t, 3>{2, 2, 2}));
             for (MainWeight master : MainWeight::allCases()) {
                 const auto &ties = e.symbol.ties("ring", master);
                 EXPECT_FALSE(ties[0].isArtificialEndTie);
                 EXPECT_TRUE(ties[1].isArtificialEndTie);
                 // The link names the start tie of the same master. Because ids differ between
                 // masters, storing the regular id everywhere would leave the counterparts' links
                 // pointing at nothing in their own lists.
                 EXPECT_EQ(ties[1].articialLinkedStartTieId, ties[0].id);
                 EXPECT_EQ(ties[0].pairedPathsInverted, false);
             }
         }},
        {"a tie that shares its run gets no artificial end tie",
         [](Editing &e) {
             first = e.add("ring", acrossRing(0));
             // A second tie between the same two circles already gives the run an end, so there is
             // nothing to add and nothing is written.
             e.add("ring", acrossRing(90));
         },
         [](Editing &e) { e.model.addArtificialEndTieIfNeeded(first, "ring", regular, e.rendering()); },
         0, {}, [](Editing &) {}},
        {"moving a start tie moves its artificial end tie",
         [](Editing &e) {
             first = e.add("ring", acrossRing(0));
             e.model.addArtificialEndTieIfNeeded(first, "ring", regular, e.rendering());
             e.symbol.writes = 0;
         },
         [](Editing &e) {
             // The six writes are three for the start tie and three for the end tie that is moved
             // after it.
             e.move("ring", first, acrossRing(45));
         },
         6, {},
         [](Editing &e) {
             for (MainWeight master : MainWeight::allCases()) {
                 const auto &ties = e.symbol.ties("ring", master);
                 // The artificial tie lies exactly on its start tie, so the normalized ends are
                 // compared with a much finer tolerance than measured positions.
                 expectNear(ties[1].start, ties[0].start, 1e-9);
                 expectNear(ties[1].end, ties[0].end, 1e-9);
             }
             // The comparisons above would also hold if neither tie had moved; this one pins the
             // pair to the new place at 45 degrees.
             expectEnds(e, e.symbol.ties("ring", MainWeight::regular)[1], acrossRing(45), MainWeight::regular);
         }},
    };
    for (const Session &session : sessions) {
        SCOPED_TRACE(session.name);
        messages().clear();
        // A new symbol for each session, so no ties carry over. The ghost layer names a subpath
        // the outline does not have, and the layer holding both shapes shares its subpaths with
        // the bar and ring layers.
        Editing e({{"bar", {0}}, {"ring", {1, 2}}, {"dot", {3}}, {"ghost", {9}}, {"both", {0, 1, 2}}});
        session.setUp(e);
        // The message list is not part of the symbol and outlives it, so whatever the set-up
        // reported is dropped here, just as its writes are forgotten on the next line.
        messages().clear();
        e.symbol.writes = 0;
        session.edit(e);
        EXPECT_EQ(e.symbol.writes, session.writes);
        EXPECT_EQ(messages(), session.messages);
        session.check(e);
    }
}

TEST_F(DrawModelTest, DeletingAtAnyMasterKeepsTheMastersMatched)
{
    // Deleting differs from moving and toggling: started from any master, it takes the tie away on
    // all three.
    for (MainWeight master : MainWeight::allCases()) {
        SCOPED_TRACE(static_cast<int>(master));
        Editing e;
        const Platform::Uuid kept = e.add("bar", acrossBar(300));
        const Platform::Uuid gone = e.add("bar", acrossBar(600));
        e.model.addAttachment(0, 0, 3, gone, kept, "dot", regular, e.rendering());
        e.symbol.writes = 0;
        // The id must be the one the tie has on this master, since the counterparts of a regular
        // tie carry ids of their own.
        e.model.deleteTie(e.counterpart("bar", gone, master).id, "bar", metricsOf(master), e.rendering());
        // One write per master, then the attachment on each master.
        EXPECT_EQ(e.symbol.writes, 6);
        EXPECT_EQ(e.tieCounts("bar"), (std::array<std::size_t, 3>{1, 1, 1}));
        for (MainWeight m : MainWeight::allCases()) {
            EXPECT_EQ(e.symbol.ties("bar", m)[0].linkedID, e.symbol.ties("bar", MainWeight::regular)[0].linkedID);
            EXPECT_TRUE(e.symbol.section("dot", m).attachments.empty());
        }
        // The counts and linked ids would match as well if the wrong tie had been removed, so the
        // survivor is checked by its id.
        EXPECT_EQ(e.symbol.ties("bar", MainWeight::regular)[0].id, kept);
    }
}

TEST_F(DrawModelTest, DeletingATieTheLayerLacksWritesTheUnchangedListOnce)
{
    Editing e;
    e.add("bar", acrossBar(300));
    const auto before = e.symbol.annotation();
    e.model.deleteTie(Platform::Uuid::random(), "bar", black, e.rendering());
    EXPECT_EQ(e.symbol.writes, 1);
    // The single write stores what was there before. Code that counts writes cannot take one as a
    // sign that something changed.
    EXPECT_EQ(e.symbol.annotation(), before);
}

TEST_F(DrawModelTest, AFailedInterpolationLeavesThatMasterWithoutACounterpart)
{
    // Black draws the bar as a triangle, one segment short: a tie starting on
    // the bar's closing (left) edge, the fifth segment, has no place there.
    const Outline triangleAtBlack = [](MainWeight master) {
        // Ultralight and regular keep the standard bar, so the failure is confined to one master.
        if (master != MainWeight::black)
            return standardOutline(master);
        Platform::GkMutablePathPtr path;
        // The bar is a move, three lines and a close, five elements in all; this triangle has a
        // move, two lines and a close, which makes four.
        path.moveTo(100, -220);
        path.lineTo(900, -220);
        path.lineTo(900, -80);
        path.close();
        return path.snapshot();
    };
    Editing e({{"bar", {0}}}, triangleAtBlack);
    // The add still returns an id although one counterpart is missing: the regular tie and the
    // ultralight one are stored, which accounts for the two writes.
    EXPECT_TRUE(e.model.addTie(e.symbol.normalized({100, -150}), e.symbol.normalized({200, -190}), "bar", regular,
                               e.rendering()));
    EXPECT_EQ(e.symbol.writes, 2);
    EXPECT_EQ(e.tieCounts("bar"), (std::array<std::size_t, 3>{1, 1, 0}));
    // Stops the test when the count is off, so that the first message is not read from an empty
    // list.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "    First Tie - Interpolation to weight Black failed.\n"
                             "    This will result in a mismatched number of ties.");

    // Once black has a tie of its own, a failure is no longer the first tie's.
    RailRoadSection section;
    // Stored straight into the symbol, since the model does not add ties on black. Its position is
    // of no matter; the list only has to be no longer empty.
    section.ties.push_back(RailRoadTie({0.5, 0.5}, {0.5, 0.6}));
    e.symbol.store("bar", MainWeight::black, section);
    messages().clear();
    // Starts on the left edge again, so black fails for the same reason and just the wording of
    // the message changes.
    e.model.addTie(e.symbol.normalized({100, -160}), e.symbol.normalized({250, -190}), "bar", regular, e.rendering());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "    Interpolation to weight Black failed.\n"
                             "    This will result in a mismatched number of ties.");
}

TEST_F(DrawModelTest, EditsRefuseMetricsOffTheMastersAndPointsThatAreNotFinite)
{
    // Each of the two metrics is off the masters in one respect: the first has a master's weight
    // at the wrong scale, the second the right scale with a weight between the masters.
    const SymbolRenderingMetrics medium{HaldenWeight::regular, 1000, HaldenScale::medium};
    const SymbolRenderingMetrics thin{HaldenWeight::thin, 1000, HaldenScale::small};
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    Editing e;
    const Platform::Uuid id = e.add("bar", acrossBar(300));
    const auto before = e.symbol.annotation();
    auto r = e.rendering();
    EXPECT_FALSE(e.model.addTie({0.3, 0.5}, {0.3, 0.7}, "bar", medium, r));
    // One call has the bad coordinate in the start and the next in the end, so both points have to
    // be tested, for infinity as well as for not-a-number.
    EXPECT_FALSE(e.model.addTie({nan, 0.5}, {0.3, 0.7}, "bar", regular, r));
    EXPECT_FALSE(e.model.addTie({0.3, 0.5}, {inf, 0.7}, "bar", regular, r));
    for (const SymbolRenderingMetrics &m : {medium, thin}) {
        // The id is a real one, so these calls can be stopped only by their metrics and not by a
        // failed lookup.
        e.model.moveTie(id, {0.4, 0.5}, {0.4, 0.7}, "bar", m, r, false);
        e.model.deleteTie(id, "bar", m, r);
        e.model.resetOverriddenTie(id, "bar", m, r);
        e.model.toggleDirection(id, "bar", m, r);
        e.model.removeAllTies("bar", m, r);
        e.model.clearAllOverridenTies(m, r);
    }
    e.model.moveTie(id, {nan, 0.5}, {0.4, 0.7}, "bar", regular, r, false);
    // Even a write of unchanged data would count here, which makes a refusal stricter than an
    // unknown id. The zero also relies on the fixture's add leaving the counter at zero, as
    // nothing here resets it.
    EXPECT_EQ(e.symbol.writes, 0);
    EXPECT_EQ(e.symbol.annotation(), before);
}

TEST_F(DrawModelTest, OnlyTheFirstOfRepeatedIdsIsEdited)
{
    Editing e;
    const Platform::Uuid id = e.add("bar", acrossBar(300));
    RailRoadSection section = e.symbol.section("bar", MainWeight::regular);
    RailRoadTie twin = tieAt(e.symbol, acrossBar(700), MainWeight::regular);
    // Gives the second tie the id of the first, a state that the model's own adding is not used to
    // produce, and stores it directly.
    twin.id = id;
    section.ties.push_back(twin);
    e.symbol.store("bar", MainWeight::regular, section);

    e.move("bar", id, acrossBar(500));
    e.model.toggleDirection(id, "bar", regular, e.rendering());
    const auto &ties = e.symbol.ties("bar", MainWeight::regular);
    expectEnds(e, ties[0], acrossBar(500), MainWeight::regular);
    EXPECT_TRUE(ties[0].pairedPathsInverted);
    // The twin is compared as a whole, so neither the move to 500 nor the toggle may have touched
    // it.
    EXPECT_EQ(ties[1], twin);

    // Deleting by a repeated id also takes just the first match, leaving the twin as the only tie.
    e.model.deleteTie(id, "bar", regular, e.rendering());
    ASSERT_EQ(e.symbol.ties("bar", MainWeight::regular).size(), 1u);
    EXPECT_EQ(e.symbol.ties("bar", MainWeight::regular)[0], twin);
}

TEST_F(DrawModelTest, MovingFollowsArtificialEndTiesOnceAroundACycle)
{
    // Stored links that loop back (a tie naming itself, two naming each
    // other) end the walk instead of recursing for ever.
    Editing e;
    const Platform::Uuid a = e.add("bar", acrossBar(300));
    const Platform::Uuid b = e.add("bar", acrossBar(600));
    RailRoadSection section = e.symbol.section("bar", MainWeight::regular);
    // The first tie names the second as its start and the second names the first. Moving the first
    // moves the second, whose follower is the first again, and there the walk has to stop.
    section.ties[0].articialLinkedStartTieId = b;
    section.ties[1].articialLinkedStartTieId = a;
    e.symbol.store("bar", MainWeight::regular, section);

    e.move("bar", a, acrossBar(450));
    // Two ties moved once each, with three masters written for each move. A walk that went round
    // again would write more.
    EXPECT_EQ(e.symbol.writes, 6);
    for (const RailRoadTie &tie : e.symbol.ties("bar", MainWeight::regular))
        expectEnds(e, tie, acrossBar(450), MainWeight::regular);

    // The shortest loop, a tie that follows itself. It is set up on black, where a move writes
    // that master alone, so one write means that the tie was moved exactly once.
    section = e.symbol.section("bar", MainWeight::black);
    section.ties[0].articialLinkedStartTieId = section.ties[0].id;
    e.symbol.store("bar", MainWeight::black, section);
    e.symbol.writes = 0;
    e.model.moveTie(section.ties[0].id, {0.5, 0.5}, {0.5, 0.6}, "bar", black, e.rendering(), false);
    EXPECT_EQ(e.symbol.writes, 1);
}

TEST_F(DrawModelTest, AnArtificialEndTieTurnsTheRunWhenItsStartSubpathRunsTheOtherWay)
{
    // The same ring with both circles drawn the other way round.
    const Outline reversedRing = [](MainWeight master) {
        Platform::GkMutablePathPtr path, outer, inner;
        // The circles are made around the origin and shifted to the ring's centre below. The flag
        // goes to the outer one here, so the two still run opposite ways but each against its
        // usual direction.
        DrawGuideFixtures::addCircle(outer, ringRadius + strokeWidth(master) / 2, true);
        DrawGuideFixtures::addCircle(inner, ringRadius - strokeWidth(master) / 2);
        const GkAffineTransform move = GkAffineTransformMakeTranslation(ringX, ringY);
        GkPathAddPath(path.get(), &move, outer.snapshot().get());
        GkPathAddPath(path.get(), &move, inner.snapshot().get());
        return path.snapshot();
    };
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        // The reversed outline holds the ring alone.
        const std::vector<LayerSpec> layers{{"ring", reversed ? SubpathIndexSet{0, 1} : SubpathIndexSet{1, 2}}};
        Editing ring(layers, reversed ? reversedRing : standardOutline);
        const Platform::Uuid id = ring.add("ring", acrossRing(0));
        ring.model.addArtificialEndTieIfNeeded(id, "ring", regular, ring.rendering());
        // Three writes store the end tie on the masters. The reversed ring needs three more
        // because the run is also turned round, as a toggle would do.
        EXPECT_EQ(ring.symbol.writes, reversed ? 6 : 3);
        for (MainWeight master : MainWeight::allCases()) {
            ASSERT_EQ(ring.symbol.ties("ring", master).size(), 2u);
            // The turn is recorded on the start tie of every master, while the standard ring must
            // keep the flag clear.
            EXPECT_EQ(ring.counterpart("ring", id, master).pairedPathsInverted, reversed);
        }
    }
}

} // namespace
