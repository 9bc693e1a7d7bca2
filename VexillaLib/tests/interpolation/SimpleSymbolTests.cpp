/*
 * Exercises a symbol that stores glyphs by configuration and mixes the others from its
 * Ultralight-S, Regular-S and Black-S masters. A request with no extra deltas normally gets the
 * stored glyph; otherwise the configuration is turned into a light and a bold scalar, the masters
 * are mixed, and the result is scaled about half the cap height. Setting or removing a glyph
 * updates the mutator, so these tests change a symbol and query it straight away. Most expected
 * values come from expectedSquare, which redoes the arithmetic for the square masters
 * independently of the engine.
 */
#include "SymbolFixtures.h"

#include "VexillaLib/symbols/GlyphMutator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SymbolFixtures;

namespace {

// As a fraction of the point size: at 100, the line y = 35.2294921875 is the one that scaling
// leaves in place.
constexpr double half = 0.352294921875;

// The square masters mixed at scalars (l, b) and drawn at scale s: the bounds
// and advance the engine must give.
struct Expected {
    std::vector<double> bounds;
    double advance;
};
Expected expectedSquare(SimpleSymbol::ScalarPair p, double s)
{
    const double side = 40 + p.light * (20 - 40) + p.bold * (60 - 40);
    const double shift = (half - s * half) * 100;
    return {{10 * s, shift, (10 + side) * s, side * s + shift}, (60 + p.light * -20 + p.bold * 20) * s};
}

// The assertions guard the accesses after them: g must hold a glyph before it is read, and box
// gives an empty vector for a glyph without bounds. A failed assertion leaves only this helper, so
// the calling test goes on.
void expectGlyph(const std::optional<Glyph> &g, const Expected &e)
{
    ASSERT_TRUE(g);
    const std::vector<double> b = box(*g);
    ASSERT_EQ(b.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(b[i], e.bounds[i], 1e-9) << "bound " << i;
    EXPECT_NEAR(g->xAdvance(), e.advance, 1e-9);
}

} // namespace

TEST(SimpleSymbol, EmptySymbol)
{
    const SimpleSymbol s("empty");
    EXPECT_EQ(s.id(), "empty");
    EXPECT_FALSE(s.canInterpolate());
    EXPECT_FALSE(s.canAnnotate);
    EXPECT_FALSE(s.hasSmallInterpolatableSources());
    EXPECT_TRUE(s.populatedConfigurations().empty());
    EXPECT_EQ(s.scheme(), SimpleSymbol::InterpolationScalars::computed);
    EXPECT_EQ(s.languageDirection, SimpleSymbol::LanguageDirection::ltr);
    EXPECT_EQ(s.appearance, SimpleSymbol::Appearance::light);
    EXPECT_EQ(s.defaultRenderingMode, RenderingMode::monochrome);
    EXPECT_TRUE(s.defaults.isEmpty());
    EXPECT_FALSE(s.representation(regularS, false));
    EXPECT_FALSE(s.representation(regularS.continuous(), true));
    EXPECT_FALSE(s.representation(regularS, false, 1.2, 0.3, 0.1, 0));
    EXPECT_FALSE(s.interpolatedGlyph(1.0, 0, 0, 0));
    // With no glyphs there are no margins that could differ, so the answer is true.
    EXPECT_TRUE(s.hasUniformMargins());
}

TEST(SimpleSymbol, StoredGlyphsComeBackExactly)
{
    SimpleSymbol s = squareSymbol();
    // Two contours where the masters have one, so mixing could not produce this glyph and getting
    // it back shows that the stored one was used.
    const Glyph medium = glyph({rect(0, 0, 50, 50), rect(5, 5, 10, 10)}, 3, 4);
    s.setRepresentation(medium, regularM);
    ASSERT_TRUE(s.canInterpolate());
    EXPECT_EQ(*s.representation(ultralightS, false), square(20));
    EXPECT_EQ(*s.representation(regularS, false), square(40));
    EXPECT_EQ(*s.representation(blackS, false), square(60));
    EXPECT_EQ(*s.representation(regularM, false), medium);
    EXPECT_EQ(*s.representation(regularM.continuous(), false), medium);
    EXPECT_EQ(s.populatedConfigurations(), (std::vector<Config>{ultralightS, regularS, blackS, regularM}));

    // Rounding happens after the engine.
    const Glyph odd = glyph({rect(0, 0, 40.4, 40.6)}, 10.5, 10);
    // This replaces the regular master. Its fractional sides and left margin give rounding
    // something to change.
    s.setRepresentation(odd, regularS);
    EXPECT_EQ(*s.representation(regularS, true), odd.rounded());

    // Absent removes; the mutator follows at once.
    s.setRepresentation(std::nullopt, blackS);
    // Two masters are not enough: mixing needs all three.
    EXPECT_FALSE(s.canInterpolate());
    EXPECT_FALSE(s.hasSmallInterpolatableSources());
}

// Every public configuration that holds no glyph, and continuous points
// between them, are mixed from the masters with the configuration's scalars
// and scaled about half the cap height.
TEST(SimpleSymbol, InterpolatesEveryConfiguration)
{
    const SimpleSymbol s = squareSymbol();
    for (const Config &c : Config::publicConfigurations()) {
        SCOPED_TRACE(c.description());
        const double scale = c.continuous().scale.rawValue;
        // The masters are stored, so a plain request would return them without mixing.
        if (c == ultralightS || c == regularS || c == blackS)
            continue;
        expectGlyph(s.representation(c, false), expectedSquare(SimpleSymbol::scalars(c), scale));
        // The factor multiplies the scale of the configuration, and it also goes into the scalars
        // together with the weight adjustment.
        const double factor = 1.1, adjustment = 0.3;
        expectGlyph(s.representation(c, false, factor, adjustment),
                    expectedSquare(SimpleSymbol::scalars(c, factor, adjustment), factor * scale));
    }
    // Deltas add to the scalars, and a stored glyph with deltas is mixed.
    const SimpleSymbol::ScalarPair p{0.5, 0};
    expectGlyph(s.representation(regularS, false, 1, 0, 0.5, 0), expectedSquare(p, 1.0));
    const SimpleSymbol::ScalarPair m = SimpleSymbol::scalars(regularM);
    // Scale 1.276 and weight 0 are the continuous form of Regular-M, so its scalars are the base
    // to which 0.1 and 0.2 are added.
    expectGlyph(s.interpolatedGlyph(1.276, 0, 0.1, 0.2), expectedSquare({m.light + 0.1, m.bold + 0.2}, 1.276));

    // A weight between two table weights is never a stored glyph.
    const std::optional<Glyph> between = s.representation(regularS, false, 1, 0.5);
    ASSERT_TRUE(between);
    EXPECT_NE(*between, square(40));
    expectGlyph(between, expectedSquare(SimpleSymbol::scalars(regularS, 1, 0.5), 1.0));
}

TEST(SimpleSymbol, HistoricalScalars)
{
    SimpleSymbol s = squareSymbol();
    s.setScheme(SimpleSymbol::InterpolationScalars::historical);
    // The scheme has to travel with a copy, or the copy would mix the same glyphs with other
    // scalars.
    const SimpleSymbol copy = s;
    EXPECT_EQ(copy.scheme(), SimpleSymbol::InterpolationScalars::historical);

    const SimpleSymbol::ScalarPair p = SimpleSymbol::historicalData().lookup(regularS.continuous(), false);
    // Were the pair (0, 0), mixing would give the stored master again and the next check could not
    // tell the two apart.
    ASSERT_NE(p, (SimpleSymbol::ScalarPair{0, 0}));
    // The stored master is not returned; the deltas do nothing.
    expectGlyph(s.representation(regularS, false), expectedSquare(p, 1.0));
    expectGlyph(s.representation(regularS, false, 1, 0, 0.7, 0.2), expectedSquare(p, 1.0));
    const SimpleSymbol::ScalarPair l = SimpleSymbol::historicalData().lookup(regularL.continuous(), false);
    expectGlyph(s.representation(regularL, false), expectedSquare(l, 1.647));
}

TEST(SimpleSymbol, MarginRules)
{
    // Only Regular-M: itself when asked plainly, nothing else.
    SimpleSymbol onlyMedium("m");
    const Glyph medium = square(50, 5, 7);
    onlyMedium.setRepresentation(medium, regularM);
    EXPECT_EQ(*onlyMedium.representation(regularM, false), medium);
    // Any factor other than 1 would need mixing, and a lone Regular-M provides no masters for it.
    EXPECT_FALSE(onlyMedium.representation(regularM, false, 1.5));
    EXPECT_FALSE(onlyMedium.representation(regularS, false));

    // Only Regular-S without margins: 35/512 of the point size on each side.
    SimpleSymbol bare("bare");
    bare.setRepresentation(square(40, std::nullopt, std::nullopt), regularS);
    const std::optional<Glyph> g = bare.representation(regularS, false);
    ASSERT_TRUE(g);
    // 100 * 35 / 512 = 6.8359375. The outline is moved along, so its left edge sits at the same
    // value.
    EXPECT_DOUBLE_EQ(*g->leftMargin(), 6.8359375);
    EXPECT_DOUBLE_EQ(*g->rightMargin(), 6.8359375);
    EXPECT_DOUBLE_EQ(box(*g)[0], 6.8359375);
    EXPECT_FALSE(bare.canInterpolate());

    // Masters without margins and Regular-M with margins: every glyph carries
    // Regular-M's margins, the outline at the left one.
    SimpleSymbol s("s");
    s.setRepresentation(square(20, std::nullopt, std::nullopt), ultralightS);
    s.setRepresentation(square(40, std::nullopt, std::nullopt), regularS);
    s.setRepresentation(square(60, std::nullopt, std::nullopt), blackS);
    s.setRepresentation(square(50, 5, 7), regularM);
    ASSERT_TRUE(s.canInterpolate());
    EXPECT_FALSE(s.smallSourcesHaveMargins());
    // Regular-L is in the list because it shows that borrowed margins are not scaled: they stay 5
    // and 7 instead of growing by 1.647.
    for (const Config &c : {mediumS, regularS, regularL}) {
        SCOPED_TRACE(c.description());
        const std::optional<Glyph> r = s.representation(c, false);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->leftMargin(), 5);
        EXPECT_EQ(r->rightMargin(), 7);
        EXPECT_DOUBLE_EQ(box(*r)[0], 5);
    }
    // The margined form of a stored glyph: its own margins when it has both.
    EXPECT_EQ(*s.marginedRepresentation(regularM), square(50, 5, 7));
    // Regular-S has no margins of its own and borrows those of Regular-M.
    EXPECT_EQ(s.marginedRepresentation(regularS)->leftMargin(), 5);
    // Medium-S can be mixed but is not stored, and this call covers stored glyphs only.
    EXPECT_FALSE(s.marginedRepresentation(mediumS));
    EXPECT_EQ(s.configurationsWithMargins(), std::vector<Config>{regularM});
}

TEST(SimpleSymbol, CanAnnotateFollowsContourCounts)
{
    SimpleSymbol s("s");
    const Glyph three = glyph({rect(0, 0, 10, 10), rect(20, 0, 10, 10), rect(40, 0, 10, 10)});
    const Glyph four = glyph({rect(0, 0, 10, 10), rect(20, 0, 10, 10), rect(40, 0, 10, 10), rect(60, 0, 10, 10)});
    const std::pair<Config, std::optional<Glyph>> pairs[] = {{ultralightS, three}, {regularS, three}, {blackS, four}};
    // All three go in with one call, and the mismatch does not keep them from being stored.
    s.setRepresentations(pairs);
    EXPECT_FALSE(s.canAnnotate);
    EXPECT_FALSE(s.canInterpolate()); // 3, 3, 4 contours do not mix
    s.setRepresentation(std::nullopt, blackS);
    // The two glyphs left have three contours each. Annotating needs only this agreement, not a
    // full set of masters.
    EXPECT_TRUE(s.canAnnotate);
}

TEST(SimpleSymbol, Summaries)
{
    // The left margin is 10 at the small scale but 10 * 1.647 = 16.47 at the large one.
    EXPECT_FALSE(squareSymbol().hasUniformMargins()); // larger scales scale the margins
    SimpleSymbol onlyMedium("m");
    onlyMedium.setRepresentation(square(50, 5, 7), regularM);
    EXPECT_TRUE(onlyMedium.hasUniformMargins());

    SimpleSymbol s = squareSymbol();
    EXPECT_FALSE(s.hasRotateAnchor());
    EXPECT_FALSE(s.hasClipStrokeKeyframes());
    for (const Config &c : SimpleSymbol::masterConfigurations) {
        // This is a copy, so the changes count only once it is stored again below. Until the last
        // master is done the three disagree about the rotate anchor and cannot be mixed.
        Glyph g = *s.storedRepresentation(c);
        g.setRotateAnchor(Anchor(1, 2));
        Path p = g.path();
        p.setClipStrokeKeyframes(Path::ClipStrokeKeyframeStore({{keyframe(0.5f, 0.1f, 0.6f)}}));
        g.setPath(p);
        s.setRepresentation(g, c);
    }
    // Confirms that the mutator came back once all three masters had the anchor and matching
    // keyframes.
    ASSERT_TRUE(s.canInterpolate());
    EXPECT_TRUE(s.hasRotateAnchor());
    EXPECT_TRUE(s.hasClipStrokeKeyframes());
}

TEST(SimpleSymbol, SlashKeyframesOnEveryStoredGlyph)
{
    SimpleSymbol s = capsuleSymbol();
    // Stores a mixed glyph as a fourth entry, so that the loop below also covers a configuration
    // that is not a master.
    s.setRepresentation(*s.representation(regularM, false), regularM);
    const SimpleSymbol before = s;
    // An empty list adds no keyframes.
    s.synthesizeSlashKeyframes({});
    EXPECT_FALSE(s.hasClipStrokeKeyframes());
    s.synthesizeSlashKeyframes({0});
    for (const auto &[config, g] : s.representations()) {
        // Taken from the copy made before the call and processed alone, so the symbol must give
        // each glyph what the glyph's own method gives.
        Glyph expected = *before.storedRepresentation(config);
        expected.synthesizeSlashKeyframes({0});
        EXPECT_FALSE(g.path().clipStrokeKeyframes().isEmpty()) << config.description();
        EXPECT_EQ(g.path().clipStrokeKeyframes(), expected.path().clipStrokeKeyframes());
    }
    // The mutator is rebuilt: interpolated glyphs carry the keyframes too.
    EXPECT_FALSE(s.representation(mediumS, false)->path().clipStrokeKeyframes().isEmpty());
}

TEST(SimpleSymbol, CopiesAreIndependent)
{
    SimpleSymbol a = squareSymbol();
    SimpleSymbol b = a;
    // Replacing a master in the copy must not reach the original's glyphs.
    b.setRepresentation(square(45), regularS);
    b.name = "other";
    EXPECT_EQ(*a.storedRepresentation(regularS), square(40));
    EXPECT_EQ(*b.storedRepresentation(regularS), square(45));
    EXPECT_EQ(a.name, "square");
}

TEST(SimpleSymbol, LanguageDirectionText)
{
    EXPECT_EQ(languageDirectionFromRawValue("left-to-right"), SimpleSymbol::LanguageDirection::ltr);
    EXPECT_EQ(languageDirectionFromRawValue("right-to-left"), SimpleSymbol::LanguageDirection::rtl);
    // The text must match exactly: another case or the short enumerator name gives no value.
    EXPECT_EQ(languageDirectionFromRawValue("Left-to-right"), std::nullopt);
    EXPECT_EQ(languageDirectionFromRawValue("ltr"), std::nullopt);
    EXPECT_EQ(rawValue(SimpleSymbol::LanguageDirection::rtl), "right-to-left");
}

// Scales and weights come from callers' settings; numbers that are not finite
// give no glyph rather than one with NaN points.
TEST(SimpleSymbol, NumbersThatAreNotFinite)
{
    const SimpleSymbol s = squareSymbol();
    const double nan = std::nan(""), inf = INFINITY;
    // Naming std::pair in the first entry fixes the element type, which lets the others be plain
    // braces.
    for (const auto &[scale, weight] : {std::pair{nan, 0.0}, {1.0, nan}, {inf, 0.0}, {1.0, -inf}}) {
        const std::optional<Glyph> g = s.interpolatedGlyph(scale, weight, 0, 0);
        // Either outcome passes here, no glyph or one with bounds. The two checks after the loop
        // are stricter and demand no glyph for a NaN delta or factor.
        if (g) {
            EXPECT_TRUE(g->bounds()) << scale << " " << weight;
        }
    }
    EXPECT_FALSE(s.interpolatedGlyph(1.0, 0, nan, 0));
    EXPECT_FALSE(s.representation(regularS, false, nan, 0));
}

TEST(SimpleSymbolDeathTest, MiniScaleStops)
{
    const SimpleSymbol s = squareSymbol();
    // The call runs in a child process, which must end with this text on its error output. The
    // cast drops the result, which is of no interest here.
    EXPECT_DEATH((void)s.representation(Config(Symbol::Scale::mini, Symbol::Weight::regular), false),
                 "Mini scale not supported");
}
