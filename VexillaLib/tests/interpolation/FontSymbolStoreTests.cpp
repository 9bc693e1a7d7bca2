/*
 * Builds font symbol stores from the fixture fonts and checks the symbols they return against
 * glyphs read straight from the same fonts. Fonts and an optional composition table go into a
 * store, getSymbol yields a simple or compound symbol, and its representations are compared with
 * what fontGlyph or glyphFromFont draws. Expected lengths are written as font units times point
 * size over 2048, the fixtures' units per em. The tests share no state; each one opens its own
 * fonts.
 */
#include "FixtureFonts.h"
#include "SymbolFixtures.h"

#include <gtest/gtest.h>

using namespace SymbolFixtures;

namespace {

// Same elements, points within tolerance.
void expectClose(const Glyph &a, const Glyph &b, double tolerance)
{
    const std::vector<Path::Segment> x = Path::elementList(a.path().path(), false);
    const std::vector<Path::Segment> y = Path::elementList(b.path().path(), false);
    // In a void helper a failed ASSERT returns from the helper only, so the calling test carries
    // on with its next glyph. It also keeps the loop below from indexing past the end of y.
    ASSERT_EQ(x.size(), y.size());
    double worst = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        ASSERT_EQ(x[i].type, y[i].type) << "element " << i;
        // An element's type fixes its number of points, so p is valid for y as well. The measure
        // is the larger of the x and y differences, not the distance: offsets of 0.001 and 0.002
        // count as 0.002.
        for (std::size_t p = 0; p < x[i].points.size(); ++p)
            worst = std::max({worst, std::fabs(x[i].points[p].x - y[i].points[p].x),
                              std::fabs(x[i].points[p].y - y[i].points[p].y)});
    }
    EXPECT_LE(worst, tolerance);
}

// The glyph found depends on the font's own scale as well as on the name, so callers pass a copy
// made with the scale they want.
std::optional<Glyph> fontGlyph(const Font &font, const std::string &symbol)
{
    return glyphFromFont(font, font.gkSymbolGlyph(symbol));
}

} // namespace

TEST(FontSymbolStore, SimpleSymbolsFromTheFonts)
{
    const FontSymbolStore store(FixtureFonts::variableFonts(),
                                FontSymbolStore::readCompositionData(FixtureFonts::open(FixtureFonts::variable())));
    // The store's own answers are false for plus, yet the symbol it returns says true to both
    // questions below; the two levels are not interchangeable.
    EXPECT_FALSE(store.canInterpolate("plus"));
    EXPECT_FALSE(store.canAnnotate("plus"));
    EXPECT_FALSE(store.getSymbol("no.such.symbol"));

    const std::optional<Symbol> plus = store.getSymbol("plus");
    ASSERT_TRUE(plus);
    ASSERT_EQ(plus->kind(), Symbol::Kind::simple);
    const SimpleSymbol &s = *plus->simple();
    EXPECT_EQ(s.name, "plus");
    EXPECT_EQ(s.populatedConfigurations(), Config::publicConfigurations());
    EXPECT_TRUE(s.canInterpolate());
    EXPECT_TRUE(s.canAnnotate);
    EXPECT_EQ(s.scheme(), SimpleSymbol::InterpolationScalars::computed);

    // Each stored glyph is the font's glyph of its scale, with its margins;
    // asked plainly it comes back as stored.
    const Font bold = FixtureFonts::instance(Symbol::Weight::bold);
    const Config boldL(Symbol::Scale::large, Symbol::Weight::bold);
    EXPECT_EQ(*s.storedRepresentation(boldL), *fontGlyph(bold.copyWithLargeScale(), "plus"));
    EXPECT_EQ(*s.representation(boldL, false), *s.storedRepresentation(boldL));
    const Glyph &regular = *s.storedRepresentation(regularS);
    // 100 font units at 100 pt are 100 * 100 / 2048 = 4.8828125 pt, and the advance of 1496 units
    // is 73.046875 pt.
    EXPECT_DOUBLE_EQ(*regular.leftMargin(), 100 * 100.0 / 2048);
    EXPECT_DOUBLE_EQ(regular.xAdvance(), 1496 * 100.0 / 2048);

    // A code-point name reaches the same glyphs through the character map.
    const std::optional<Symbol> byScalar = store.getSymbol("10004C");
    ASSERT_TRUE(byScalar);
    EXPECT_EQ(*byScalar->simple()->storedRepresentation(boldL),
              *store.getSymbol("circle")->simple()->storedRepresentation(boldL));
}

// The fonts' named instances at the small scale are the library's own mix of
// the three masters, so the engine working from the static masters alone
// draws what the font draws.
TEST(FontSymbolStore, InterpolationMatchesTheFontsInstances)
{
    // Only ultralight, regular and black are given, so the other six weights of the loop have to
    // be interpolated.
    const FontSymbolStore masters(FixtureFonts::staticMasters(Symbol::Scale::small));
    const FontSymbolStore::Fonts instances = FixtureFonts::variableFonts();
    for (const char *name : {"plus", "circle", "magnifyingglass", "trash", "heart"}) {
        const std::optional<Symbol> symbol = masters.getSymbol(name);
        ASSERT_TRUE(symbol) << name;
        const SimpleSymbol &s = *symbol->simple();
        ASSERT_TRUE(s.canInterpolate()) << name;
        for (Symbol::Weight w : Symbol::Weight::allCases()) {
            SCOPED_TRACE(std::string(name) + " " + w.description());
            // One step is 100 / 2048 / 64, about 0.00076 pt, so the tolerance of 0.002 leaves room
            // for roughly two and a half steps.
            const Config c(Symbol::Scale::small, w);
            // FreeType keeps instance outlines to 1/64 unit: 0.0008 pt at 100 pt.
            expectClose(*s.representation(c, false), *fontGlyph(instances.at(c), name), 0.002);
        }
    }
}

TEST(FontSymbolStore, CompoundSymbolsFromTheCompositionTable)
{
    const Font font = FixtureFonts::open(FixtureFonts::variable());
    const FontSymbolStore store(FixtureFonts::variableFonts(), FontSymbolStore::readCompositionData(font));
    const std::optional<Symbol> symbol = store.getSymbol("plus.circle");
    ASSERT_TRUE(symbol);
    ASSERT_EQ(symbol->kind(), Symbol::Kind::compound);
    const CompoundSymbol &c = *symbol->compound();
    EXPECT_EQ(c.name, "plus.circle");
    EXPECT_EQ(c.base, "circle");
    ASSERT_EQ(c.children.size(), 1u);
    const auto *child = std::get_if<CompoundSymbol::Component::Generic>(&c.children[0].value);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->name, "plus");
    // Each master weight has its own offset for the plus, which moves right from 17.788086 to
    // 19.194336 as the symbol gets heavier.
    EXPECT_EQ(child->transform.ultralight.tx, 17.788086);
    EXPECT_EQ(child->transform.regular.tx, 18.369141);
    EXPECT_EQ(child->transform.black.tx, 19.194336);
    EXPECT_EQ(child->transform.regular.a, 0.6);
    EXPECT_EQ(c.scheme, SimpleSymbol::InterpolationScalars::computed);
    EXPECT_FALSE(store.getSymbol("circle")->compound()); // listed, but not compound

    // The font draws its compound glyphs as their decomposition.
    const SimpleSymbol d = symbol->simpleSymbol(store);
    // Flattening keeps the name of the base, so the result is called circle and not plus.circle.
    EXPECT_EQ(d.name, "circle");
    const int circleContours = int(store.getSymbol("circle")->simple()->storedRepresentation(regularS)->numContours());
    for (Symbol::Weight w : {Symbol::Weight::ultralight, Symbol::Weight::regular, Symbol::Weight::black}) {
        SCOPED_TRACE(w.description());
        const Config config(Symbol::Scale::small, w);
        const Glyph &g = *d.storedRepresentation(config);
        EXPECT_EQ(g.numContours(), circleContours + 1);
        const std::vector<double> ours = box(g);
        // Only the bounds are compared here, not the points; 0.06 pt is about 1.2 font units at
        // 100 pt (0.06 * 2048 / 100).
        const std::vector<double> theirs = box(*fontGlyph(store.fonts().at(config), "plus.circle"));
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(ours[i], theirs[i], 0.06) << "bound " << i;
    }
}

TEST(FontSymbolStore, PlaceholdersAndNames)
{
    CompositionStore table;
    const GkAffineTransform half = GkAffineTransformMake(0.5, 0, 0, 0.5, 10, 10);
    // C1 and P1 are component keys, not glyph names; the map given to the store turns them into
    // circle and plus. The first component becomes the base, the second the first child.
    const GlyphCompositionEntry combo{CompositionAnchorStore::empty, {{"C1", {}}, {"P1", half}}, true};
    // The same entry stands for all three masters, so their component counts agree; differing
    // counts would make the symbol not compound.
    table.entries["combo"] = {combo, combo, combo};
    const FontSymbolStore store(FixtureFonts::staticMasters(Symbol::Scale::medium), table,
                                {{"C1", "circle"}, {"P1", "plus"}}, {"secret.placeholder"});

    const std::optional<Symbol> combined = store.getSymbol("combo");
    ASSERT_TRUE(combined && combined->compound());
    EXPECT_EQ(combined->compound()->base, "circle");
    EXPECT_EQ(*combined->compound()->children[0].name(), "plus");

    // Placeholders draw the placeholder glyph, which has no scale variants.
    const std::optional<Symbol> secret = store.getSymbol("secret.placeholder");
    ASSERT_TRUE(secret);
    const Font regular = FixtureFonts::open(FixtureFonts::staticMaster("Regular"));
    EXPECT_EQ(*secret->simple()->storedRepresentation(regularM),
              *glyphFromFont(regular, regular.gkGlyph("confidential.placeholder")));
    // Without the placeholder list the same name yields a different glyph, which shows that the
    // list and not the font caused the substitution.
    EXPECT_NE(*FontSymbolStore(FixtureFonts::staticMasters(Symbol::Scale::medium))
                   .getSymbol("secret.placeholder")
                   ->simple()
                   ->storedRepresentation(regularM),
              *secret->simple()->storedRepresentation(regularM));
}

// A cycle in the table, or masters that list different numbers of components,
// make a symbol not compound: the fonts' own glyphs where there are any.
TEST(FontSymbolStore, BrokenCompositionTables)
{
    const Font font = FixtureFonts::open(FixtureFonts::badComposition());
    const std::optional<CompositionStore> table = FontSymbolStore::readCompositionData(font);
    // The table itself decodes, so the fallbacks below come from its content and not from a failed
    // read.
    ASSERT_TRUE(table);
    ASSERT_TRUE(table->entries.at("ring.cycle").isCompound());
    const FontSymbolStore store(FixtureFonts::variableFonts(FixtureFonts::badComposition()), table);

    const std::optional<Symbol> cyclic = store.getSymbol("plus.circle");
    ASSERT_TRUE(cyclic);
    EXPECT_EQ(cyclic->kind(), Symbol::Kind::simple);
    EXPECT_TRUE(cyclic->simple()->canInterpolate());
    EXPECT_FALSE(store.getSymbol("ring.cycle")); // no glyphs of its own

    const std::optional<Symbol> mismatched = store.getSymbol("trash");
    ASSERT_TRUE(mismatched);
    EXPECT_EQ(mismatched->kind(), Symbol::Kind::simple);
    EXPECT_EQ(mismatched->simple()->populatedConfigurations().size(), 27u);

    // Tables that do not decode are no tables.
    EXPECT_FALSE(FontSymbolStore::readCompositionData(FixtureFonts::open(FixtureFonts::own("bad-sycp.ttf"))));
    EXPECT_FALSE(FontSymbolStore::readCompositionData(FixtureFonts::open(FixtureFonts::staticMaster("Regular"))));
}

TEST(FontSymbolStore, GlyphFromFont)
{
    const Font font = FixtureFonts::open(FixtureFonts::staticMaster("Regular"));
    EXPECT_FALSE(glyphFromFont(font, 0)); // .notdef draws nothing here
    EXPECT_FALSE(glyphFromFont(font, 60000));
    // A glyph index does not depend on the size, so one looked up at 100 pt is valid for the 50 pt
    // copy.
    const std::optional<Glyph> g = glyphFromFont(font.copy(50), font.gkGlyph("plus.small"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->pointSize(), 50);
    EXPECT_DOUBLE_EQ(*g->leftMargin(), 100 * 50.0 / 2048);
    // The right margin is the advance less the outline's right edge: 1496 - 1396 = 100 units, or
    // 2.44140625 pt at 50 pt, the same as the left.
    EXPECT_DOUBLE_EQ(*g->rightMargin(), (1496 - 1396) * 50.0 / 2048);
    EXPECT_EQ(g->numContours(), 1);
}
