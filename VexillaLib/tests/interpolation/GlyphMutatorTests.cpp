/*
 * Checks how three master glyphs become a regular glyph plus a light and a bold delta, and how two
 * scalars then rebuild the glyphs between them. The masters go in as regular, light, bold; make
 * gives nothing when their structure differs, and otherwise extractGlyph adds the scaled deltas to
 * the regular master. The later tests work one level lower, on RawGlyph values that a transform or
 * a delta changes in place. The expected numbers rely on the fixtures' default point size of 100
 * and margins of 10.
 */
#include "SymbolFixtures.h"

#include "VexillaLib/symbols/GlyphMutator.h"
#include "VexillaLib/symbols/KeyframeMutator.h"

#include <gtest/gtest.h>

#include <functional>

using namespace SymbolFixtures;
using GlyphMutator = SimpleSymbol::GlyphMutator;

namespace {

// Has one line more than rect, while the contour count and the kind of segment stay the same.
Path pentagon(double side)
{
    Path p;
    p.move({0, 0});
    p.addLine({side, 0});
    p.addLine({side, side});
    p.addLine({side / 2, side * 1.5});
    p.addLine({0, side});
    p.closeSubpath();
    return p;
}

// Keeps rect's sequence of move, three segments and close, but the second segment is a curve, so
// an element's type differs and not the number of elements.
Path roundedSquare(double side)
{
    Path p;
    p.move({0, 0});
    p.addLine({side, 0});
    p.addQuadCurve({side, side}, {side * 1.2, side / 2});
    p.addLine({0, side});
    p.closeSubpath();
    return p;
}

} // namespace

TEST(GlyphMutator, IdenticalMastersGiveTheRegularGlyph)
{
    Glyph g = glyph({rect(0, 0, 40, 40), rect(5, 5, 10, 10)});
    g.setRotateAnchor(Anchor(3, 4));
    const auto m = GlyphMutator::make(g, g, g);
    ASSERT_TRUE(m);
    for (Gk::Vector d : m->deltaGlyphLight().deltas)
        EXPECT_EQ(d, Gk::Vector(0, 0));
    for (double d : m->deltaGlyphBold().miscDeltas)
        EXPECT_EQ(d, 0);
    // With zero deltas the scalars have no effect, not even a negative one.
    EXPECT_EQ(m->extractGlyph({0.7, -0.3}, std::nullopt)->path(), g.path());
    // Scalars (0, 0) without transform: the regular master itself.
    EXPECT_EQ(*m->extractGlyph({0, 0}, std::nullopt), g);
}

TEST(GlyphMutator, MixesOutlineMetricsAndAnchors)
{
    Glyph light = square(20), regular = square(40), bold = square(60);
    light.setRotateAnchor(Anchor(10, 10));
    regular.setRotateAnchor(Anchor(20, 20));
    bold.setRotateAnchor(Anchor(30, 40));
    light.setDrawAttachmentData({{0.25f, 0.0f, Anchor(0, 0)}});
    regular.setDrawAttachmentData({{0.5f, 0.0f, Anchor(4, 4)}});
    bold.setDrawAttachmentData({{1.0f, 0.5f, Anchor(8, 12)}});
    const auto m = GlyphMutator::make(regular, light, bold);
    ASSERT_TRUE(m);
    const std::optional<Glyph> g = m->extractGlyph({0.5, 0.25}, std::nullopt);
    ASSERT_TRUE(g);
    // side 40 - 0.5 * 20 + 0.25 * 20 = 35
    EXPECT_EQ(box(*g), (std::vector<double>{10, 0, 45, 35}));
    // The advance mixes like the outline: 60 - 0.5 * 20 + 0.25 * 20 = 55.
    EXPECT_DOUBLE_EQ(g->xAdvance(), 55);
    // x is 20 + 0.5 * (10 - 20) + 0.25 * (30 - 20) = 17.5, and y is 20 - 5 + 0.25 * 20 = 20.
    EXPECT_EQ(g->rotateAnchor(), Anchor(17.5, 20));
    ASSERT_EQ(g->drawAttachmentData().size(), 1u);
    // Each scaled delta becomes a float before it is added, and the sum repeats those steps
    // because the comparison is exact: 0.5 - 0.125 + 0.125 = 0.5.
    EXPECT_EQ(g->drawAttachmentData()[0].progress, 0.5f + float(-0.25 * 0.5) + float(0.5 * 0.25));
    EXPECT_EQ(g->drawAttachmentData()[0].startProgress, float(0.5 * 0.25));
    EXPECT_EQ(g->drawAttachmentData()[0].anchor, Anchor(3, 4));
}

TEST(GlyphMutator, MastersThatCannotBeMixed)
{
    const Glyph regular = square(40);
    const std::pair<const char *, std::function<void(Glyph &)>> cases[] = {
        {"contour count", [](Glyph &g) { g = glyph({rect(0, 0, 40, 40), rect(50, 0, 5, 5)}); }},
        {"one more point", [](Glyph &g) { g = glyph({pentagon(40)}); }},
        {"element types", [](Glyph &g) { g = glyph({roundedSquare(40)}); }},
        {"point size", [](Glyph &g) { g = glyph({rect(0, 0, 40, 40)}, 10, 10, 50); }},
        {"rotate anchor", [](Glyph &g) { g.setRotateAnchor(Anchor(1, 1)); }},
        {"attachment count", [](Glyph &g) { g.setDrawAttachmentData({{0.5f, 0, Anchor(0, 0)}}); }},
        {"base anchor", [](Glyph &g) { g.setAnchors({std::nullopt, Anchor(1, 1), {}}); }},
        {"slash", [](Glyph &g) { g.setSlash(SlashGuide{{0, 0}, {40, 40}}); }},
    };
    for (const auto &[what, change] : cases) {
        SCOPED_TRACE(what);
        // A plain square of side 60 mixes with the regular one, so each refusal comes from the
        // change made next.
        Glyph other = square(60);
        change(other);
        // The changed glyph stands in as the bold master here and as the light one below.
        EXPECT_FALSE(GlyphMutator::isInterpolatable(regular, regular, other));
        EXPECT_FALSE(GlyphMutator::make(regular, other, regular));
    }
    // A slash on two masters of three: a delta alone would read the missing one as zero points.
    Glyph slashed = square(40), lightSlashed = square(20);
    slashed.setSlash(SlashGuide{{0, 0}, {40, 40}});
    lightSlashed.setSlash(SlashGuide{{0, 0}, {20, 20}});
    EXPECT_FALSE(GlyphMutator::isInterpolatable(slashed, lightSlashed, square(60)));
    // The pairwise delta is made although one side has no slash, so the refusal above has to come
    // from comparing all three masters.
    EXPECT_TRUE(DeltaGlyph::make(slashed.raw(), square(60).raw()));
}

TEST(GlyphMutator, KeyframesOnlyFromCompatibleStores)
{
    const auto withStore = [](double side, const Path::ClipStrokeKeyframeStore &store) {
        Glyph g = square(side);
        Path p = g.path();
        p.setClipStrokeKeyframes(store);
        g.setPath(p);
        return g;
    };
    const Path::ClipStrokeKeyframeStore one({{keyframe(0.5f, 0.1f, 0.6f)}});
    const Path::ClipStrokeKeyframeStore two({{keyframe(0.2f, 0.1f, 0.6f), keyframe(0.7f, 0.2f, 0.7f)}});

    const auto compatible = GlyphMutator::make(withStore(40, one), withStore(20, one), withStore(60, one));
    ASSERT_TRUE(compatible);
    EXPECT_TRUE(compatible->keyframeMutator());

    const Glyph regular = withStore(40, one);
    // The light store has two keyframes where the others have one. That costs only the keyframe
    // mutator: the outlines still mix, and the result carries the regular master's store
    // unchanged.
    const auto m = GlyphMutator::make(regular, withStore(20, two), withStore(60, one));
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->keyframeMutator());
    EXPECT_EQ(m->extractGlyph({0.4, 0.2}, std::nullopt)->path().clipStrokeKeyframes(), one);
}

TEST(GlyphMutator, ScaleTransform)
{
    const double s = 1.647, half = 0.352294921875;
    RawGlyph raw = glyph({rect(0, 0, 40, half * 100)}).raw();
    raw.rotateAnchor = Anchor(10, half * 100);
    raw.slash = SlashGuide{{0, half * 100}, {10, 0}};
    const RawGlyph before = raw;
    // The second value is a vertical shift in units of the point size. For y = 35.2294921875
    // scaling by 1.647 adds about 22.79 and the shift takes the same amount away, while x is
    // scaled about 0.
    apply(raw, GlyphTransform{s, half * (1 - s)});
    // The line y = half * pointSize stays where it is.
    EXPECT_NEAR(raw.rotateAnchor->y(), half * 100, 1e-12);
    EXPECT_NEAR(raw.slash->p0.y, half * 100, 1e-12);
    EXPECT_DOUBLE_EQ(raw.rotateAnchor->x(), 10 * s);
    EXPECT_DOUBLE_EQ(raw.xAdvance, before.xAdvance * s);
    EXPECT_EQ(raw.pointSize, before.pointSize);
    EXPECT_EQ(raw.ascender, before.ascender);
    EXPECT_EQ(raw.descender, before.descender);
    EXPECT_DOUBLE_EQ(raw.path.points[2].x, before.path.points[2].x * s);
}

TEST(GlyphMutator, MiscValuesAndShortDeltaLists)
{
    RawGlyph raw = square(40).raw();
    raw.rotateAnchor = Anchor(1, 2);
    raw.drawAttachmentData = {{0.1f, 0.2f, Anchor(3, 4)}};
    raw._anchors = CompositionAnchorStore{NamedAnchor{"top", {5, 6}}, Anchor(7, 8), {{"b", Anchor(11, 12)}, {"a", Anchor(9, 10)}}};
    // applyMiscDeltas reads its numbers in this same order, so the two must change together.
    // Override anchors go by name: "a" comes before "b" although it is listed second.
    EXPECT_EQ(miscValues(raw),
              (std::vector<double>{1, 2, 0.1f, 0.2f, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // Three numbers: the rotate anchor moves, the attachment (four needed) and
    // everything after it stay.
    RawGlyph shortened = raw;
    // The factor 2 gives 1 + 2 * 1 = 3 and 2 + 2 * 1 = 4. The third number is left over and is not
    // used in part.
    applyMiscDeltas(shortened, {1, 1, 1}, 2);
    EXPECT_EQ(shortened.rotateAnchor, Anchor(3, 4));
    EXPECT_EQ(shortened.drawAttachmentData, raw.drawAttachmentData);
    EXPECT_EQ(shortened._anchors, raw._anchors);

    // Progress values add in single precision.
    RawGlyph full = raw;
    applyMiscDeltas(full, std::vector<double>(14, 0.1), 1);
    EXPECT_EQ(full.drawAttachmentData[0].progress, 0.1f + float(0.1));
    EXPECT_EQ(full._anchors->overrideAnchors.at("a"), Anchor(9.1, 10.1));
}

TEST(GlyphMutator, AbsentAnchorStoreBecomesEmpty)
{
    RawGlyph raw = square(40).raw();
    raw._anchors.reset();
    const std::optional<DeltaGlyph> d = DeltaGlyph::make(raw, raw);
    ASSERT_TRUE(d);
    RawGlyph moved = raw;
    apply(moved, *d, 0.5);
    EXPECT_EQ(moved._anchors, CompositionAnchorStore::empty);
    EXPECT_TRUE(moved.encode().contains("_anchors"));
    RawGlyph scaled = raw;
    apply(scaled, GlyphTransform{1.276, 0});
    EXPECT_EQ(scaled._anchors, CompositionAnchorStore::empty);
}
