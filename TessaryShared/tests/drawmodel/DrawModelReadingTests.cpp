// Reading a symbol's layers through the draw model, and the edit primitives.
#include "DrawModelFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::DrawModelFixtures;

// Checks what the draw model reads from a symbol: layer outlines, the subpath each tie is filed
// on, and the tie proposed for a pointer. It also covers the low-level edits that take a callback
// and write to the symbol passed in. Points enter and leave the model in the unit square, so the
// tests convert them through the fixture and compare in symbol space. Missing layers and metrics
// off the masters are tried throughout and give an empty result or no write.
const SymbolRenderingMetrics medium{HaldenWeight::regular, 1000, HaldenScale::medium};
// Small scale like the masters, but a weight that is none of the three; the medium metrics above
// fail on scale instead.
const SymbolRenderingMetrics thin{HaldenWeight::thin, 1000, HaldenScale::small};

// A write follows from finding the target, not from a change in the data: a callback that does
// nothing still costs one write, and a target that is not found costs none.
TEST_F(DrawModelTest, PrimitivesWriteOnceOrNotAtAll)
{
    Editing e;
    const Platform::Uuid id = e.add("bar", acrossBar(300));
    // The linked id is the same on every master, which is how the second case reaches the black
    // tie from a value read on regular.
    const Platform::Uuid linked = e.symbol.ties("bar", MainWeight::regular)[0].linkedID;
    // Flipping makes repeated edits visible: a second flip on the same master would restore the
    // flag and fail the checks at the end.
    const DrawModel::TieEdit flip = [](RailRoadTie &t) { t.useSmartEndCap = !t.useSmartEndCap; };
    const DrawModel::TiesEdit keep = [](std::vector<RailRoadTie> &) {};
    const DrawModel::AttachmentsEdit keepAttachments = [](std::vector<DrawAttachment> &) {};
    struct Case {
        const char *name;
        std::function<void(AnnotationAccess &)> call;
        int writes;
    };
    // The primitives are const on the model; what they change is the symbol handed to each call.
    const DrawModel &m = e.model;
    const Platform::Uuid unknown = Platform::Uuid::random();
    // Each refused case spoils one thing only. Passing the tie's own id as a linked id, for
    // instance, must find nothing although the tie exists.
    const Case cases[] = {
        {"a tie by id", [&](AnnotationAccess &s) { m.modifyTie(id, "bar", regular, s, flip); }, 1},
        {"a tie by linked id", [&](AnnotationAccess &s) { m.modifyLinkedTie(linked, "bar", black, s, flip); }, 1},
        {"the tie list, unchanged", [&](AnnotationAccess &s) { m.modifyTies("bar", ultralight, s, keep); }, 1},
        {"the attachments, unchanged",
         [&](AnnotationAccess &s) { m.modifyAttachments("dot", regular, s, keepAttachments); }, 1},
        {"a tie the layer lacks", [&](AnnotationAccess &s) { m.modifyTie(unknown, "bar", regular, s, flip); }, 0},
        {"a linked id the layer lacks",
         [&](AnnotationAccess &s) { m.modifyLinkedTie(id, "bar", regular, s, flip); }, 0},
        {"a layer the annotation lacks", [&](AnnotationAccess &s) { m.modifyTies("nowhere", regular, s, keep); }, 0},
        {"attachments of a missing layer",
         [&](AnnotationAccess &s) { m.modifyAttachments("nowhere", regular, s, keepAttachments); }, 0},
        {"medium scale", [&](AnnotationAccess &s) { m.modifyTies("bar", medium, s, keep); }, 0},
        {"a weight between the masters", [&](AnnotationAccess &s) { m.modifyTie(id, "bar", thin, s, flip); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        e.symbol.writes = 0;
        c.call(e.symbol);
        EXPECT_EQ(e.symbol.writes, c.writes);
    }
    EXPECT_TRUE(e.symbol.ties("bar", MainWeight::regular)[0].useSmartEndCap);
    EXPECT_TRUE(e.symbol.ties("bar", MainWeight::black)[0].useSmartEndCap);
    // Ultralight went through the unchanged list alone, so its flag is still off.
    EXPECT_FALSE(e.symbol.ties("bar", MainWeight::ultralight)[0].useSmartEndCap);
}

TEST_F(DrawModelTest, LayerOutlinesAndSnapping)
{
    Editing e;
    auto r = e.rendering();
    // Beside the bar the nearest outline point; nothing for a missing layer
    // or a layer without outline segments.
    const auto snapped = e.model.snappedPoint(e.symbol.normalized({300, -250}), "bar", regular, r);
    ASSERT_TRUE(snapped);
    // The bar's upper edge lies at -150 - 40 = -190, straight below the pointer at x 300.
    expectNear(e.symbol.inSymbolSpace(*snapped), {300, -190});
    EXPECT_FALSE(e.model.snappedPoint({0.5, 0.5}, "nowhere", regular, r));

    // One of the ring's own subpaths, or the whole ring for an index it lacks.
    const auto inner = e.model.constructedPath("ring", 1, regular, r);
    const auto whole = e.model.constructedPath("ring", 7, regular, r);
    ASSERT_TRUE(inner && whole);
    // The index is local to the layer: 1 is the inner circle, radius 150 - 40 = 110, so the length
    // is about 691. The whole ring adds the outer circle of radius 190 and comes to about 1885.
    EXPECT_NEAR(inner->length, 2 * std::numbers::pi * 110, 0.5);
    EXPECT_NEAR(whole->length, 2 * std::numbers::pi * (110 + 190), 1);
    EXPECT_EQ(e.model.constructedPath("ring", std::nullopt, regular, r)->length, whole->length);
    EXPECT_FALSE(e.model.constructedPath("nowhere", std::nullopt, regular, r));

    // Vertices: every element's end point, none for the closes.
    const auto vertices = e.model.pathVertices("ring", regular, r);
    // Five points for each circle, its start and four quarter arcs, so the inner circle begins at
    // index 5.
    ASSERT_EQ(vertices.size(), 10u);
    expectNear(vertices[0], {ringX + 190, ringY});
    expectNear(vertices[1], {ringX, ringY + 190});
    expectNear(vertices[5], {ringX + 110, ringY});
    EXPECT_TRUE(e.model.pathVertices("nowhere", regular, r).empty());
}

// A tie between two subpaths is filed on the lower one, whichever end was stored first. A favoured
// subpath overrides this, and such a tie no longer counts as paired.
TEST_F(DrawModelTest, TiesAreFiledOnTheLayersOwnSubpaths)
{
    Editing e;
    auto r = e.rendering();
    const Platform::Uuid across = e.add("ring", acrossRing(0));
    // Stored inner end first: filed on the outer (lower) subpath, turned round.
    const auto [outer, inner] = acrossRing(90);
    e.add("ring", {inner, outer});
    // Favoured: on the inner subpath (local 1) wherever its ends lie.
    e.add("ring", acrossRing(180), 1);

    const auto &ties = e.symbol.ties("ring", MainWeight::regular);
    EXPECT_TRUE(e.model.isPairedTie(ties[0], "ring", regular, r));
    // Local index 0, the outer circle, even though this tie was stored with its inner end first.
    EXPECT_EQ(e.model.startSubpathIndex(ties[1], "ring", regular, r), 0);
    EXPECT_FALSE(e.model.isPairedTie(ties[2], "ring", regular, r));
    EXPECT_EQ(e.model.startSubpathIndex(ties[2], "ring", regular, r), 1);

    const auto onOuter = e.model.tiesForSubpath("ring", regular, 0, r);
    ASSERT_TRUE(onOuter);
    ASSERT_EQ(onOuter->size(), 2u);
    EXPECT_EQ((*onOuter)[0].id, across);
    // The stored tie begins on the inner circle; the filed copy begins on the outer one.
    expectNear(e.symbol.inSymbolSpace((*onOuter)[1].start), outer);
    EXPECT_EQ(e.model.tiesForSubpath("ring", regular, 1, r)->size(), 1u);
    // An index the ring lacks gives no list at all, not an empty one.
    EXPECT_FALSE(e.model.tiesForSubpath("ring", regular, 5, r));

    const auto table = e.model.tieSubpathData(ties, true, "ring", regular, r);
    EXPECT_EQ(table.size(), 2u);
    // Symbol-space ties need no conversion.
    EXPECT_EQ(e.model.tieSubpathData(e.model.symbolSpaceTies(ties, regular, r), false, "ring", regular, r), table);

    // A layer the annotation lacks, or metrics off the masters: nothing.
    EXPECT_FALSE(e.model.isPairedTie(ties[0], "nowhere", regular, r));
    EXPECT_FALSE(e.model.startSubpathIndex(ties[0], "nowhere", regular, r));
    EXPECT_FALSE(e.model.tiesForSubpath("nowhere", regular, 0, r));
    EXPECT_FALSE(e.model.tiesForSubpath("ring", medium, 0, r));
    // The layer has an entry at medium scale, or at() would throw, so the empty table below is due
    // to the metrics and not to a missing layer.
    const auto stored = e.symbol.annotation().drawRailRoadTiesPerLayer(medium).at("ring").ties;
    EXPECT_TRUE(e.model.tieSubpathData(stored, true, "ring", medium, r).empty());
}

// The first end is the outline point nearest the pointer, and the second lies across the stroke
// from it.
TEST_F(DrawModelTest, ProposedTiesCrossTheStrokeAtThePointer)
{
    Editing e;
    auto r = e.rendering();
    struct Case {
        const char *name;
        std::string layer;
        GkPoint pointer;
        std::optional<std::int64_t> subpath;
        bool snaps;
        TieEnds expected;
    };
    const double outer = ringRadius + 40, inner = ringRadius - 40;
    // Inside the bar, y -120 is 10 from the edge at -110 and 70 from the one at -190, so the tie
    // starts at -110. On the inner circle alone the crossing runs through the centre, from 60
    // degrees to 240.
    const Case cases[] = {
        {"above the bar", "bar", {300, -300}, std::nullopt, false, {{300, -190}, {300, -110}}},
        {"inside the bar", "bar", {620, -120}, std::nullopt, false, {{620, -110}, {620, -190}}},
        {"outside the ring", "ring", onRing(300, 60), std::nullopt, false, {onRing(outer, 60), onRing(inner, 60)}},
        {"in the ring's hole", "ring", onRing(30, 200), std::nullopt, false, {onRing(inner, 200), onRing(outer, 200)}},
        // With one subpath chosen the tie crosses that subpath alone.
        {"on the inner circle alone", "ring", onRing(300, 60), 1, false, {onRing(inner, 60), onRing(inner, 240)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto tie = e.model.proposedTie(e.symbol.normalized(c.pointer), c.layer, c.subpath, c.snaps, regular, r);
        ASSERT_TRUE(tie);
        expectNear(e.symbol.inSymbolSpace(tie->first), c.expected.first);
        expectNear(e.symbol.inSymbolSpace(tie->second), c.expected.second);
    }

    // Snapping turns a slanting crossing to the nearest multiple of 45 degrees.
    const auto slanting =
        e.model.proposedTie(e.symbol.normalized(onRing(250, 80)), "ring", std::nullopt, true, regular, r);
    ASSERT_TRUE(slanting);
    // The pointer at 80 degrees gives a crossing 10 degrees off vertical; the nearest multiple of
    // 45 is 90, so both ends share one x.
    const GkPoint a = e.symbol.inSymbolSpace(slanting->first), b = e.symbol.inSymbolSpace(slanting->second);
    EXPECT_NEAR(a.x, b.x, 1e-6);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(e.model.proposedTie({nan, 0.5}, "bar", std::nullopt, false, regular, r));
    // Finite, but squaring it overflows a double; it is refused like NaN.
    EXPECT_FALSE(e.model.proposedTie({1e308, 0.5}, "bar", std::nullopt, false, regular, r));
    // Off the canvas: farther from the outline than the symbol is large.
    EXPECT_FALSE(e.model.proposedTie({0.5, 3}, "bar", std::nullopt, false, regular, r));
    // A pointer outside the unit square is still accepted while it is near enough.
    EXPECT_TRUE(e.model.proposedTie({0.5, 1.5}, "bar", std::nullopt, false, regular, r));
    EXPECT_FALSE(e.model.proposedTie({0.5, 0.5}, "nowhere", std::nullopt, false, regular, r));

    // The layer exists but names subpath 9, while the outline has 0 to 3, so there is nothing to
    // cross or snap to.
    Editing ghost({{"ghost", {9}}});
    EXPECT_FALSE(ghost.model.proposedTie({0.5, 0.5}, "ghost", std::nullopt, false, regular, ghost.rendering()));
    EXPECT_FALSE(ghost.model.snappedPoint({0.5, 0.5}, "ghost", regular, ghost.rendering()));
}

TEST_F(DrawModelTest, DrawInfoOfTheAnnotation)
{
    Editing e;
    EXPECT_FALSE(e.symbol.annotation().hasDrawInfo());
    RailRoadSection onlyAnAttachment;
    // One attachment on one master is enough to count as draw info, without any tie.
    onlyAnAttachment.attachments.push_back(DrawAttachment{});
    e.symbol.store("dot", MainWeight::black, onlyAnAttachment);
    EXPECT_TRUE(e.symbol.annotation().hasDrawInfo());

    EXPECT_FALSE(e.symbol.annotation().hasVariableDrawInfo());
    // A copy: the layer is taken out, changed and set back there, and the symbol's own annotation
    // stays as it was.
    UnifiedSymbolAnnotation variable = e.symbol.annotation();
    auto layer = *variable.layerTree.layer("ring");
    layer.info.enableVariableDraw = true;
    variable.layerTree.setLayer("ring", layer);
    EXPECT_TRUE(variable.hasVariableDrawInfo());
}

} // namespace
